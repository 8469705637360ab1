#include "registers/registros.h"

#include "common/contadores.h"
#include "shell/abridores.h"

namespace cavoro {
namespace {

struct EntradaRegistro {
    const char* area;
    bool ampulheta;
    bool (*abre)();
};
const EntradaRegistro kEntradas[] = {
    {"CLIENTES", true, abreClientesInicial},  {"FORNECEDORES", true, abreFornecedoresInicial},
    {"PRODUTOS", true, abreProdutosInicial},  {"SERVIÇOS", false, abreServicosInicial},
    {"USUÁRIOS", false, abreUsuariosInicial}, {"EMPRESA", false, abreEmpresa},
};

}  // namespace

bool abreEntradaRegistro(int n) {
    if (n < 1 || n > 6) return false;
    const EntradaRegistro& e = kEntradas[n - 1];
    return abreComDireito(QString::fromUtf8(e.area), e.ampulheta, e.abre);
}

bool abreClientes() { return abreEntradaRegistro(1); }
bool abreFornecedores() { return abreEntradaRegistro(2); }

void avisaContagemClientes() { recalculaContador(QStringLiteral("cadastros"), QStringLiteral("n1")); }
void avisaContagemFornecedores() { recalculaContador(QStringLiteral("cadastros"), QStringLiteral("n3")); }

}  // namespace cavoro
