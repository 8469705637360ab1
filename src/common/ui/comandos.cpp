/*
 * Works on tables of commands: finds a row by key, picture name or counter name, wires widgets to
 * rows and runs a command through abreComDireito. The lookups return a pointer into the table
 * given, or null when nothing matches, so the table must outlive the pointer. ligaComandos only
 * reports the row number clicked; running it is up to the callback.
 */
#include "common/ui/comandos.h"

#include "common/ui/menubase.h"
#include "common/ui/telas.h"

#include <QAbstractButton>

namespace cavoro {

bool executa(const Comando& c) {
    // An action takes precedence over the screen when a row has both.
    if (c.acao) return abreComDireito(c.area, c.ampulheta, c.acao);
    return abreComDireito(c.area, c.ampulheta, c.tela);
}

const Comando* comandoDaTecla(const Comandos& tabela, int tecla) {
    // Zero stands for no key; without this test a row that has none would match it. With
    // duplicates the first row wins.
    if (tecla == 0) return nullptr;
    for (const Comando& c : tabela)
        if (c.tecla == tecla) return &c;
    return nullptr;
}

const Comando* comandoDaFigura(const Comandos& tabela, const QString& figura) {
    if (figura.isEmpty()) return nullptr;
    for (const Comando& c : tabela)
        if (c.figura == figura) return &c;
    return nullptr;
}

const Comando* comandoDoContador(const Comandos& tabela, const QString& contador) {
    if (contador.isEmpty()) return nullptr;
    for (const Comando& c : tabela)
        if (c.contador == contador) return &c;
    return nullptr;
}

QString nomeDaTecla(int tecla) {
    // The function key codes are consecutive, so Key_F5 - Key_F1 + 1 gives 5. Other keys give an
    // empty name.
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F35) return QStringLiteral("F%1").arg(tecla - Qt::Key_F1 + 1);
    return {};
}

// Every descendant of dono bearing the name is wired, so widgets may share one. Call it once per
// table: a second call would make each click run twice.
void ligaComandos(QWidget* dono, const Comandos& tabela, const std::function<void(int)>& roda) {
    const auto liga = [&](const QString& nome, int i) {
        if (nome.isEmpty()) return;
        for (QWidget* w : dono->findChildren<QWidget*>(nome)) {
            // The callback and the row number are copied because the connection outlives this
            // call; with dono as context it ends when dono is destroyed.
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                QObject::connect(b, &QAbstractButton::clicked, dono, [roda, i] { roda(i); });
            else if (auto* r = qobject_cast<Rotulo*>(w))
                QObject::connect(r, &Rotulo::clicado, dono, [roda, i] { roda(i); });
        }
    };
    for (int i = 0; i < int(tabela.size()); ++i) {
        liga(tabela[i].figura, i);
        liga(tabela[i].contador, i);
    }
}

Figura* figuraLateral(QWidget* pai, const QString& objeto, const QString& legenda, int tecla, int topoTwips,
                      const QString& cor, const QString& corSob) {
    auto* b = new Figura(objeto, legenda + QStringLiteral("   |  ") + nomeDaTecla(tecla), pai);
    b->setGeometry(px(240), px(topoTwips), px(3885), px(870));
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; text-align: left;"
                                    " padding-left: 14px; font: bold 12pt 'Verdana'; }")
                         .arg(cor) +
                     (corSob.isEmpty() ? QString() : QStringLiteral("QPushButton:hover { background: %1; }").arg(corSob)));
    return b;
}

}  // namespace cavoro
