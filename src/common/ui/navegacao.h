#pragma once
// The record navigation of every editor: the four arrow buttons and the one step through a file's
// records (common/cadastro.h `navega`), run through the error path. An editor builds its buttons
// with botoesNavegacao (or keeps buttons of its own look) and calls navegaRegistro from them.
#include "common/cadastro.h"

#include <QSize>
#include <QString>
#include <functional>
#include <tuple>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace cavoro {

// The four small arrow buttons (first, previous, next, last: Command9 to Command12), taking no
// focus, `tamanho` pixels (a zero height: the natural height; an empty size: the natural size),
// added to `destino` when given; a
// click calls `passo`.
struct BotoesNavegacao {
    QPushButton *Command9, *Command10, *Command11, *Command12;
    // For std::tie(Command9, Command10, Command11, Command12) = botoesNavegacao(...).botoes().
    std::tuple<QPushButton*, QPushButton*, QPushButton*, QPushButton*> botoes() const {
        return {Command9, Command10, Command11, Command12};
    }
};
BotoesNavegacao botoesNavegacao(QWidget* pai, const std::function<void(Movimento)>& passo,
                                QSize tamanho = QSize(44, 0), QBoxLayout* destino = nullptr);

// A navigation button: the step from the record `atual` (empty: a new one being typed) through
// `arquivo` in the order of `coluna`; when the step loads a record, `carrega(codigo)` runs (the
// editor puts the code in its box and loads it). A data error is shown with `falha` as its first
// line. True when `carrega` ran.
bool navegaRegistro(const FileLayout& arquivo, Movimento m, const QString& atual,
                    const std::function<void(const QString& codigo)>& carrega,
                    const QString& coluna = QStringLiteral("cd"), const QString& falha = {});
// The same for an editor of one-row records standing on the row `linha` (navegaLinha):
// `carrega(codigo, linha)` loads the row the step names.
bool navegaLinhaRegistro(const FileLayout& arquivo, Movimento m, const QString& atual, qint64 linha,
                         const std::function<void(const QString& codigo, qint64 linha)>& carrega, const QString& falha = {});

}  // namespace cavoro
