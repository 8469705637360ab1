/*
 * Keeps one process-wide callback that receives a sale's number; handing a sale over calls it, or
 * returns false while none is set.
 */
#include "sales/venda_nfce.h"

namespace cavoro {
namespace {
std::function<bool(const QString&)>& receptor() {
    static std::function<bool(const QString&)> f;
    return f;
}
}  // namespace

bool entregaVendaNfce(const QString& numero) { return receptor() ? receptor()(numero) : false; }
void defineEntregaVendaNfce(std::function<bool(const QString&)> f) { receptor() = std::move(f); }

}  // namespace cavoro
