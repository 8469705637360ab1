#pragma once
// The menus and side screens go back to the main window, and copy its company name into their
// headings, without depending on how it is built: the main window registers how it is shown and
// how its name is read, and the others call mostraPrincipal() and nomeDoPrincipal().
#include <QString>
#include <functional>
#include <optional>

namespace cavoro {

void defineMostraPrincipal(std::function<void()> mostra);
// Shows the main window (does nothing before one registered itself).
void mostraPrincipal();

// How the main window's company name is read: the reader answers nullopt while no main window is
// loaded (tests may register a plain name). nullptr removes it.
void defineNomeDoPrincipal(std::function<std::optional<QString>()> le);
// The company name of the main window; without one, the name of the settings record ("" when it
// has no row). A settings file that cannot be read throws its DbError.
QString nomeDoPrincipal();

// How the company name is read without a main window: the settings area registers the reading of
// its settings record (a file that cannot be read throws its DbError). Without one: "".
void defineNomeDaEmpresa(std::function<QString()> le);

// A form that changed the company name tells the main window, which registered how its heading
// takes the new name (nothing happens while no main window is loaded).
void defineEscreveNomeDoPrincipal(std::function<void(const QString& nome)> escreve);
void escreveNomeDoPrincipal(const QString& nome);

}  // namespace cavoro
