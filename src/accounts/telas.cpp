/*
 * Registers the accounts screens by name, so that opening one shows its form.
 */
#include "accounts/telas.h"

#include "accounts/contas_telas.h"
#include "accounts/fluxo.h"
#include "accounts/boleto.h"
#include "common/ui/telas.h"

namespace cavoro {

namespace {
// The form is fetched when the screen is opened, not at registration; the parameters passed are
// ignored.
template <class F>
void registra(const char* nome) {
    registraTela(QString::fromLatin1(nome), [](const QVariantMap&) {
        form<F>().mostra();
        return true;
    });
}
}  // namespace

void registraTelasContas() {
    registra<receber_inicial>("receber_inicial");
    registra<receber_grava>("receber_grava");
    registra<pagar_inicial>("pagar_inicial");
    registra<pagar_grava>("pagar_grava");
    registra<fluxo>("fluxo");
    registra<boleto>("boleto");
}

}  // namespace cavoro
