#include "testkit/testkit.h"

#include "common/figuras.h"

#include "common/db.h"

#include "common/clock.h"
#include "common/programfolder.h"
#include "common/ui/rights.h"
#include "shell/telas.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>

namespace cavoro::test {

void ScriptedDialogs::mensagem(const QString& texto, Icone icone, const QString& titulo) {
    mensagens.push_back({texto, icone, titulo, false});
}

bool ScriptedDialogs::pergunta(const QString& texto, const QString& titulo) {
    mensagens.push_back({texto, Icone::Pergunta, titulo, true});
    if (respostas.empty()) {
        ADD_FAILURE() << "unexpected question: " << texto.toStdString();
        return false;
    }
    const bool r = respostas.front();
    respostas.pop_front();
    return r;
}

std::optional<QString> ScriptedDialogs::entrada(const QString& texto, const QString& titulo, const QString&, bool) {
    mensagens.push_back({texto, Icone::Nenhum, titulo, true});
    if (entradas.empty()) {
        ADD_FAILURE() << "unexpected input box: " << texto.toStdString();
        return std::nullopt;
    }
    auto r = entradas.front();
    entradas.pop_front();
    return r;
}

void ScriptedDialogs::modal(QWidget* form) {
    if (aoModal) aoModal(form);
}

QStringList ScriptedDialogs::textos() const {
    QStringList out;
    for (const Mensagem& m : mensagens) out << m.texto;
    return out;
}

Ambiente::Ambiente(const QDateTime& agora) {
    definePastaPrograma(dir_.path());
    auto d = std::make_unique<ScriptedDialogs>();
    dialogs_ = d.get();
    anterior_ = instalaDialogs(std::move(d));
    Sessao::atual().limpa();
    fixaRelogio(agora);
    registraTodasAsTelas();  // a test that replaced a screen's opener leaves it to itself
}

Ambiente::~Ambiente() {
    // Figures still worked out off the screen's thread read this folder's files: they end first.
    aguardaFiguras();
    // The folder goes with the test: so do the connections the data layer kept on its files.
    fechaConexoesGuardadas(dir_.path());
    instalaDialogs(std::move(anterior_));
    Sessao::atual().limpa();
    fixaRelogio(QDateTime());
}

void cola(QWidget* caixa, const QString& texto) {
    if (auto* e = qobject_cast<QLineEdit*>(caixa)) e->selectAll();
    QGuiApplication::clipboard()->setText(texto);
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(caixa, &tecla);
}

QString pastaFonte() {
    const QString p = qEnvironmentVariable("CAVORO_SOURCE");
    return p.isEmpty() ? QStringLiteral(CAVORO_SOURCE_DIR) : p;
}

QString pastaShared() {
    QString p = qEnvironmentVariable("CAVORO_SHARED");
    if (p.isEmpty()) p = QStringLiteral(CAVORO_SOURCE_DIR "/../shared");
    QFileInfo fi(p);
    if (!fi.isDir() || !QFileInfo(p + QStringLiteral("/nfe-schemas")).exists()) return {};
    return fi.canonicalFilePath();
}

}  // namespace cavoro::test
