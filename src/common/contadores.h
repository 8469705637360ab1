#pragma once
// Counters that forms show (today's sales on the main window, client count on a menu...) are
// computed when their form loads. A save or delete elsewhere asks for the counter again through
// this hook, without knowing the form: the form registers how it recomputes its counters.
#include <QString>
#include <functional>

namespace cavoro {

// How a form recomputes one of its counters, given the counter's name ("n1"...).
using RecalculoContador = std::function<void(const QString& rotulo)>;

// Registers (or, with an empty function, removes) the recomputing of a form's counters.
void registraRecalculo(const QString& form, RecalculoContador recalculo);

// Asks form `form` to compute its counter `rotulo` again from the data files. Nothing happens
// when no such form registered.
void recalculaContador(const QString& form, const QString& rotulo);

}  // namespace cavoro
