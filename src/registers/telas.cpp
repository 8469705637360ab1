#include "registers/telas.h"

#include "common/ui/telas.h"
#include "registers/clientes.h"
#include "registers/fornecedores.h"

namespace cavoro {

void registraTelasCadastros() {
    // The lists fill themselves and put the normal pointer back as their name box takes the focus.
    registraTela(QStringLiteral("clientes_inicial"), [](const QVariantMap&) {
        form<clientes_inicial>().abre();
        return true;
    });
    registraTela(QStringLiteral("fornecedores_inicial"), [](const QVariantMap&) {
        form<fornecedores_inicial>().abre();
        return true;
    });
}

}  // namespace cavoro
