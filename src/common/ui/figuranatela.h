#pragma once
// The bottom line of a list worked out off the screen's thread (common/figuras.h) and put into
// its labels when ready.
#include "common/figuras.h"

#include <QLabel>
#include <functional>
#include <vector>

namespace cavoro {

// Asks for the figure; each line of its text goes into one label, in order, the last label taking
// what is left. The result is dropped
// when `atual` says the screen shows another list by then. A failure clears the labels and is
// shown through the one error path.
void mostraFiguraNosRotulos(const PedidoDeFigura& pedido, QObject* dono, std::vector<QLabel*> rotulos,
                            std::function<bool()> atual);

}  // namespace cavoro
