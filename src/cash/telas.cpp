/*
 * Ties the name of each cash screen to the code that shows it, so that menus can open a screen
 * without knowing its class. registraTelasCaixa must run before one of these names is asked for.
 * The two till screens open as modal dialogs, the others as ordinary windows.
 */
#include "cash/telas.h"

#include "cash/caixa_abrecx.h"
#include "cash/caixa_grava.h"
#include "cash/caixa_inicial.h"
#include "cash/recibo_grava.h"
#include "cash/recibo_inicial.h"
#include "catalogue/caixavalor.h"
#include "common/ui/dialogs.h"
#include "common/ui/telas.h"

namespace cavoro {

void registraTelasCaixa() {
    registraTela(QStringLiteral("caixa_inicial"), [](const QVariantMap&) {
        mostraCaixaInicial();
        return true;
    });
    registraTela(QStringLiteral("caixa_grava"), [](const QVariantMap&) {
        form<caixa_grava>().mostra();
        return true;
    });
    registraTela(QStringLiteral("recibo_inicial"), [](const QVariantMap&) {
        form<recibo_inicial>().mostra();
        return true;
    });
    registraTela(QStringLiteral("recibo_grava"), [](const QVariantMap&) {
        form<recibo_grava>().mostra();
        return true;
    });
    registraTela(QStringLiteral("caixa_abrecx"), [](const QVariantMap&) {
        dialogs().modal(&form<caixa_abrecx>());
        return true;
    });
    // The only entry here that uses its arguments: "valor" fills A1 before the dialog opens, and
    // without it A1 is left as it stands.
    registraTela(QStringLiteral("caixa_fechacx"), [](const QVariantMap& args) {
        caixa_fechacx& f = form<caixa_fechacx>();
        if (args.contains(QStringLiteral("valor"))) f.A1->setText(args.value(QStringLiteral("valor")).toString());
        dialogs().modal(&f);
        return true;
    });
}

}  // namespace cavoro
