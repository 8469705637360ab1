/*
 * Builds the arrow buttons and turns a movement into a loaded record. A click only reports its
 * Movimento to the caller's function; the two navigation functions work out the target record
 * inside tenta() and then hand it to the editor's own loading function.
 */
#include "common/ui/navegacao.h"

#include "common/ui/erros.h"
#include "common/ui/icones.h"

#include <QBoxLayout>
#include <QPushButton>

namespace cavoro {

BotoesNavegacao botoesNavegacao(QWidget* pai, const std::function<void(Movimento)>& passo, QSize tamanho,
                                QBoxLayout* destino) {
    const auto botao = [&](const char* nomeBotao, const QIcon& seta, const QString& dica, Movimento m) {
        auto* b = new QPushButton(pai);
        b->setObjectName(QString::fromLatin1(nomeBotao));
        poeIcone(b, seta, dica);
        b->setFocusPolicy(Qt::NoFocus);
        // The default 44 by 0 fixes the width alone; a width of 0 fixes nothing, whatever the
        // height.
        if (tamanho.width() > 0 && tamanho.height() > 0) b->setFixedSize(tamanho);
        else if (tamanho.width() > 0) b->setFixedWidth(tamanho.width());
        // `passo` is captured by copy because the click comes long after this call has returned.
        QObject::connect(b, &QPushButton::clicked, pai, [passo, m] { passo(m); });
        if (destino) destino->addWidget(b);
        return b;
    };
    BotoesNavegacao n;
    n.Command9 = botao("Command9", iconePrimeiro(), QStringLiteral("Primeiro"), Movimento::Primeiro);
    n.Command10 = botao("Command10", iconeAnterior(), QStringLiteral("Anterior"), Movimento::Anterior);
    n.Command11 = botao("Command11", iconeProximo(), QStringLiteral("Próximo"), Movimento::Proximo);
    n.Command12 = botao("Command12", iconeUltimo(), QStringLiteral("Último"), Movimento::Ultimo);
    return n;
}

bool navegaRegistro(const FileLayout& arquivo, Movimento m, const QString& atual,
                    const std::function<void(const QString&)>& carrega, const QString& coluna, const QString& falha) {
    Passo p;
    // Only the step runs inside tenta(); an error thrown by `carrega` reaches the caller without
    // `falha`. A step that names no record to load also gives false.
    if (!tenta(falha, [&] { p = navega(arquivo, m, atual, coluna); }) || !p.carrega) return false;
    carrega(p.nr);
    return true;
}

bool navegaLinhaRegistro(const FileLayout& arquivo, Movimento m, const QString& atual, qint64 linha,
                         const std::function<void(const QString&, qint64)>& carrega, const QString& falha) {
    Passo p;
    if (!tenta(falha, [&] { p = navegaLinha(arquivo, m, atual, linha); }) || !p.carrega) return false;
    carrega(p.nr, p.linha);
    return true;
}

}  // namespace cavoro
