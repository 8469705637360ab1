#include "stock/telas.h"

#include "common/ui/telas.h"
#include "stock/entrada_estoque.h"

namespace cavoro {

void registraTelasEstoque() {
    registraTela(QStringLiteral("entrada_estoque"), [](const QVariantMap& a) {
        form<entrada_estoque>().abre(a.value(QStringLiteral("codigo")).toString(),
                                     a.value(QStringLiteral("descricao")).toString(),
                                     a.value(QStringLiteral("aoGravar")).value<std::function<void()>>());
        return true;
    });
}

}  // namespace cavoro
