#pragma once
// The hand-over of a saved sale to the NFC-e: the output form's NFC-e button calls it with the
// sale's number. The NFC-e area connects it to its item list; until then it does nothing.
#include <QString>
#include <functional>

namespace cavoro {

// Hands the saved sale over to the NFC-e; false when nobody took it.
bool entregaVendaNfce(const QString& numero);
// The NFC-e area installs its receiver here (nullptr removes it).
void defineEntregaVendaNfce(std::function<bool(const QString& numero)> f);

}  // namespace cavoro
