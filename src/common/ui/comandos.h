#pragma once
// Menus described by a table: one row per command (its picture in the side column, caption, key,
// the rights area checked with "ACESSO", the hourglass, the screen it opens by name and the counter
// whose tile runs it too). The menus, the register side menu, the finance side menu and the main
// window build their pictures and keys from their table; nobody writes a connect list or an
// F-key switch of their own.
#include "common/ui/forms.h"

#include <QString>
#include <functional>
#include <vector>

namespace cavoro {

struct Comando {
    QString figura;    // its picture in the side column ("Image4"); empty: the key alone
    QString legenda;   // caption drawn in the picture
    int tecla = 0;     // Qt::Key_F1 ...; 0: no key
    QString area;      // rights area checked with "ACESSO"; empty: no check
    bool ampulheta = false;  // the hourglass before the screen (the screen puts the pointer back)
    QString tela;      // the screen opened by name (common/ui/telas.h)
    QString contador;  // the counter label of its tile ("n1"): a click on the tile runs the command
    // A command that is not a plain screen (a sub-menu, an outside program): runs after the rights
    // check and the hourglass in place of the screen, and answers whether something was shown.
    std::function<bool()> acao = {};
};
using Comandos = std::vector<Comando>;

// Runs a command: the rights check, the hourglass, the screen (or the action); when nothing was
// shown the pointer comes back. True when something was shown.
bool executa(const Comando& c);
// The row of key `tecla` (nullptr: none). Only the key code counts: Shift+F3 is F3.
const Comando* comandoDaTecla(const Comandos& tabela, int tecla);
// The row whose picture is `figura` or whose tile shows counter `contador`.
const Comando* comandoDaFigura(const Comandos& tabela, const QString& figura);
const Comando* comandoDoContador(const Comandos& tabela, const QString& contador);
// "F1" for Qt::Key_F1.
QString nomeDaTecla(int tecla);

// Ties the controls of a form that places them itself to its table: each row's picture (a button
// or a clickable label named `figura`) and its counter label (`contador`) run `roda(row)`.
void ligaComandos(QWidget* dono, const Comandos& tabela, const std::function<void(int linha)>& roda);

// A picture of a side column: caption and key drawn in it ("Caixa   |  F1"), 3885 × 870 twips at
// 240 twips from the left and `topoTwips` from the top, in `cor` (white text; `corSob`, when given,
// under the mouse).
Figura* figuraLateral(QWidget* pai, const QString& objeto, const QString& legenda, int tecla, int topoTwips,
                      const QString& cor, const QString& corSob = {});

}  // namespace cavoro
