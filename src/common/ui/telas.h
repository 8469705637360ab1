#pragma once
// The screen registry: each area registers how its screens open, by the screen's form name
// ("clientes_inicial", "venda", "entrada_estoque" ...), in src/<area>/telas.cpp; the menus, the
// shell and other areas open them by name, without including the area's forms. A screen that no
// area registered (its area is not built yet) opens nothing.
#include <QString>
#include <QStringList>
#include <QMetaType>
#include <QVariantMap>
#include <functional>

namespace cavoro {

// How a screen opens: shows it (with the arguments the caller gives: a product code, a recipient
// ...) and answers whether something was shown.
using AbreTela = std::function<bool(const QVariantMap& args)>;

// Registers (or, with an empty function, removes) the opener of screen `nome`.
void registraTela(const QString& nome, AbreTela abre);
bool telaRegistrada(const QString& nome);
// The names of every registered screen, in alphabetical order.
QStringList telasRegistradas();

// Opens screen `nome`; false when nothing was shown (no area registered it, or it declined).
bool abreTela(const QString& nome, const QVariantMap& args = {});

// A command that opens a screen, as the menus and the register side menu run it: the rights check
// of `area` ("ACESSO"; none when `area` is empty), the hourglass when asked, then the screen; when
// nothing was shown the pointer comes back. True when a screen was shown.
bool abreComDireito(const QString& area, bool comAmpulheta, const QString& nome, const QVariantMap& args = {});
// The same around any opener (a menu's own sub-menu).
bool abreComDireito(const QString& area, bool comAmpulheta, const std::function<bool()>& abre);

// Tests take every screen over: the function receives the screen's name and arguments and its
// answer is abreTela's. nullptr gives the registered openers back.
using InterceptadorTelas = std::function<bool(const QString& nome, const QVariantMap& args)>;
void defineInterceptadorTelas(InterceptadorTelas f);
// The same for tests that only look at the name.
void defineInterceptadorAbridores(std::function<bool(const QString& nome)> f);

}  // namespace cavoro

// A callback passed in a screen's arguments ("aoGravar": what runs after the screen saved).
Q_DECLARE_METATYPE(std::function<void()>)
