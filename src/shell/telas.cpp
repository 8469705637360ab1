/*
 * Connects screen names to the functions that open them, so that one area can open another's
 * screen without including its class. The shell registers its own menus, the backup screen and the
 * import; a second function runs the registration of every area listed in it, the shell last. The
 * support menu depends on this when it opens "suporte_backup" by name.
 */
#include "shell/telas.h"

#include "accounts/telas.h"
#include "agenda/telas.h"
#include "cash/telas.h"
#include "catalogue/telas.h"
#include "common/ui/telas.h"
#include "fiscal/telas.h"
#include "orders/telas.h"
#include "registers/telas.h"
#include "reports/telas.h"
#include "sales/telas.h"
#include "service_orders/telas.h"
#include "settings/telas.h"
#include "common/ui/menubase.h"
#include "shell/importar.h"
#include "shell/relatorios.h"
#include "shell/suporte_menu.h"
#include "shell/relatorios.h"
#include "shell/suporte_menu.h"
#include "shell/suporte_backup.h"
#include "stock/telas.h"
#include "store/telas.h"

namespace cavoro {

void registraTelasShell() {
    // The sub-menus, for the screens of other areas that offer them.
    const auto menu = [](auto mostra) {
        // Adapts a plain call to the form the registry takes: the parameters are ignored and the
        // result is true.
        return [mostra](const QVariantMap&) {
            mostra();
            return true;
        };
    };
    registraTela(QStringLiteral("relatorios"), menu([] { mostraMenu<relatorios>(); }));
    registraTela(QStringLiteral("suporte_menu"), menu([] { mostraMenu<suporte_menu>(); }));
    // The sub-menus other areas' menus open (the store menu's side column).
    registraTela(QStringLiteral("relatorios"), [](const QVariantMap&) {
        mostraMenu<relatorios>();
        return true;
    });
    registraTela(QStringLiteral("suporte_menu"), [](const QVariantMap&) {
        mostraMenu<suporte_menu>();
        return true;
    });
    // Passes on the result of abreBackup(), which the support menu tests before it unloads itself.
    registraTela(QStringLiteral("suporte_backup"), [](const QVariantMap&) { return abreBackup(); });
    registraTela(QStringLiteral("importacao"), [](const QVariantMap&) {
        importaDoSistemaAnterior();  // ends the program when done
        return true;
    });
}

// An area added to the program needs its registration call here, or its screens will be missing
// from the names set up at the start.
void registraTodasAsTelas() {
    registraTelasConfiguracoes();
    registraTelasCadastros();
    registraTelasCatalogo();
    registraTelasEstoque();
    registraTelasVendas();
    registraTelasCaixa();
    registraTelasContas();
    registraTelasFiscal();
    registraTelasAgenda();
    registraTelasPedidos();
    registraTelasOrdensServico();
    registraTelasRelatorios();
    registraTelasLoja();
    registraTelasShell();
}

}  // namespace cavoro
