#include "stock/telas.h"

#include "common/ui/dialogs.h"
#include "common/ui/telas.h"
#include "stock/consultafrm.h"
#include "stock/entrada_estoque.h"
#include "stock/estoque_grava.h"
#include "stock/estoque_inicial.h"
#include "stock/frmnfe.h"

namespace cavoro {

void registraTelasEstoque() {
    registraTela(QStringLiteral("entrada_estoque"), [](const QVariantMap& a) {
        form<entrada_estoque>().abre(a.value(QStringLiteral("codigo")).toString(),
                                     a.value(QStringLiteral("descricao")).toString(),
                                     a.value(QStringLiteral("aoGravar")).value<std::function<void()>>());
        return true;
    });
    // The list puts the normal pointer back as its first date box takes the focus.
    registraTela(QStringLiteral("estoque_inicial"), [](const QVariantMap&) {
        mostraEstoqueInicial();
        return true;
    });
    registraTela(QStringLiteral("estoque_grava"), [](const QVariantMap&) {
        form<estoque_grava>().mostra();
        return true;
    });
    // The lookup puts the normal pointer back when it has listed its first products.
    registraTela(QStringLiteral("consultafrm"), [](const QVariantMap&) {
        mostraConsulta();
        return true;
    });
    registraTela(QStringLiteral("consulta_indi"), [](const QVariantMap& a) {
        form<consulta_indi>().abre(a.value(QStringLiteral("codigo")).toString(), a.value(QStringLiteral("nome")).toString());
        return true;
    });
    registraTela(QStringLiteral("FrmNFe"), [](const QVariantMap&) {
        dialogs().modal(&form<FrmNFe>());
        return true;
    });
}

}  // namespace cavoro
