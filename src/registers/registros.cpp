#include "registers/registros.h"

#include "common/cadastro_telas.h"
#include "common/forms.h"
#include "common/rights.h"
#include "registers/clientes.h"
#include "registers/fornecedores.h"

namespace cavoro {

bool abreClientes() {
    if (!direito(QStringLiteral("CLIENTES"), QStringLiteral("ACESSO"))) return false;
    ampulheta();
    form<clientes_inicial>().abre();
    return true;
}

bool abreFornecedores() {
    if (!direito(QStringLiteral("FORNECEDORES"), QStringLiteral("ACESSO"))) return false;
    ampulheta();
    form<fornecedores_inicial>().abre();
    return true;
}

bool abreEntradaRegistro(int n) {
    switch (n) {
    case 1: return abreClientes();
    case 2: return abreFornecedores();
    case 3: return abreTela(QStringLiteral("PRODUTOS"), QStringLiteral("produtos_inicial"), true);
    case 4: return abreTela(QStringLiteral("SERVIÇOS"), QStringLiteral("servicos_inicial"), false);
    case 5: return abreTela(QStringLiteral("USUÁRIOS"), QStringLiteral("usuarios_inicial"), false);
    case 6: return abreTela(QStringLiteral("EMPRESA"), QStringLiteral("empresa"), false);
    default: return false;
    }
}

// No-op until the registers menu's counter hook is merged: recalculaContador("cadastros", "n1").
void avisaContagemClientes() {}
// No-op until the registers menu's counter hook is merged: recalculaContador("cadastros", "n3").
void avisaContagemFornecedores() {}

}  // namespace cavoro
