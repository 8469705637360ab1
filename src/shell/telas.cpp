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
#include "shell/importar.h"
#include "shell/suporte_backup.h"
#include "stock/telas.h"
#include "store/telas.h"

namespace cavoro {

void registraTelasShell() {
    registraTela(QStringLiteral("suporte_backup"), [](const QVariantMap&) { return abreBackup(); });
    registraTela(QStringLiteral("importacao"), [](const QVariantMap&) {
        importaDoSistemaAnterior();  // ends the program when done
        return true;
    });
}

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
