#include "shell/abridores.h"

#include "cash/caixa_inicial.h"
#include "catalogue/produtos_telas.h"
#include "catalogue/servicos_telas.h"
#include "common/forms.h"
#include "common/rights.h"
#include "common/telafinanceira.h"
#include "fiscal/nfe_inicio.h"
#include "registers/clientes.h"
#include "registers/fornecedores.h"
#include "sales/venda.h"
#include "settings/empresa.h"
#include "settings/usuarios_inicial.h"
#include "shell/importar.h"
#include "shell/suporte_backup.h"

#include <optional>

namespace cavoro {
namespace {

std::function<bool(const QString&)>& interceptador() {
    static std::function<bool(const QString&)> f;
    return f;
}

// Intercepted (tests): the interceptor's answer; otherwise nullopt and the opener goes on.
std::optional<bool> intercepta(const QString& alvo) {
    if (interceptador()) return interceptador()(alvo);
    return std::nullopt;
}

// A screen of another area shown not modally, in front.
void mostraNaFrente(QWidget& w) {
    w.show();
    w.raise();
    w.activateWindow();
}

}  // namespace

bool abreComDireito(const QString& area, bool comAmpulheta, const std::function<bool()>& abre) {
    if (!area.isEmpty() && !direito(area, QStringLiteral("ACESSO"))) return false;
    if (comAmpulheta) ampulheta();
    const bool aberto = abre();
    if (!aberto && comAmpulheta) cursorNormal();
    return aberto;
}

void defineInterceptadorAbridores(std::function<bool(const QString&)> f) { interceptador() = std::move(f); }

#define INTERCEPTA(alvo)                                               \
    if (auto r = intercepta(QStringLiteral(alvo))) return *r;

bool abreConsultafrm() {
    INTERCEPTA("consultafrm");
    return false;  // the price lookup comes with the stock area
}
bool abrePedido() {
    INTERCEPTA("pedido");
    return false;  // the order list comes with the orders area
}
bool abreVenda() {
    INTERCEPTA("venda");
    mostraVenda();
    return true;
}
bool abreOrdemdeservico() {
    INTERCEPTA("ordemdeservico");
    return false;  // the service-order list comes with the service-orders area
}
bool abreNfeInicio() {
    INTERCEPTA("nfe_inicio");
    form<nfe_inicio>().show();
    return true;
}
bool abreEstoqueInicial() {
    INTERCEPTA("estoque_inicial");
    return false;  // the stock-movement list comes with the stock area
}
bool abreAgendaInicial() {
    INTERCEPTA("agenda_inicial");
    return false;  // the appointment list comes with the agenda area
}
bool abreSms() {
    INTERCEPTA("sms");
    return false;  // the ordering-app form comes with the store area
}
bool abreLojaInicial() {
    INTERCEPTA("loja_inicial");
    return false;  // the online-store menu comes with the store area
}
bool abreRela(int n) {
    if (auto r = intercepta(QStringLiteral("rela") + QString::number(n))) return *r;
    switch (n) {
    default: return false;  // the report forms rela1 to rela11 come with the reports area
    }
}
bool abreCaixaInicial() {
    INTERCEPTA("caixa_inicial");
    mostraCaixaInicial();
    return true;
}
bool abreBoleto() {
    INTERCEPTA("boleto");
    return false;  // the bank-slip form comes with the accounts area
}
bool abreFluxo() {
    INTERCEPTA("fluxo");
    return false;  // the cash-flow view comes with the accounts area
}
bool abrePagarInicial() {
    INTERCEPTA("pagar_inicial");
    return false;  // the payables list comes with the accounts area
}
bool abreReceberInicial() {
    INTERCEPTA("receber_inicial");
    return false;  // the receivables list comes with the accounts area
}
bool abreReciboInicial() {
    INTERCEPTA("recibo_inicial");
    return false;  // the receipts list comes with the cash area
}
bool abreNiverx() {
    INTERCEPTA("niverx");
    return false;  // the birthday list comes with the agenda area
}
bool abreResultados() {
    INTERCEPTA("resultados");
    return false;  // the results screen comes with the reports area
}
bool abreClientesInicial() {
    INTERCEPTA("clientes_inicial");
    // The list fills itself and puts the normal pointer back as its name box takes the focus.
    form<clientes_inicial>().abre();
    return true;
}
bool abreFornecedoresInicial() {
    INTERCEPTA("fornecedores_inicial");
    form<fornecedores_inicial>().abre();
    return true;
}
bool abreProdutosInicial() {
    INTERCEPTA("produtos_inicial");
    form<produtos_inicial>().abre();
    return true;
}
bool abreServicosInicial() {
    INTERCEPTA("servicos_inicial");
    form<servicos_inicial>().abre();
    return true;
}
bool abreUsuariosInicial() {
    INTERCEPTA("usuarios_inicial");
    mostraNaFrente(form<usuarios_inicial>());
    return true;
}
bool abreEmpresa() {
    INTERCEPTA("empresa");
    mostraNaFrente(form<empresa>());
    return true;
}
bool abreSuporteBackup() {
    INTERCEPTA("suporte_backup");
    return abreBackup();
}
bool abreImportacao() {
    INTERCEPTA("importacao");
    importaDoSistemaAnterior();  // ends the program when done
    return true;
}

void registraTelasFinanceiras() {
    defineAbreTelaFinanceira([](const QString& tela) {
        static const std::pair<const char*, bool (*)()> kTelas[] = {
            {"caixa_inicial", abreCaixaInicial}, {"fluxo", abreFluxo},
            {"pagar_inicial", abrePagarInicial}, {"receber_inicial", abreReceberInicial},
            {"recibo_inicial", abreReciboInicial}, {"resultados", abreResultados},
            {"boleto", abreBoleto},
        };
        for (const auto& [nome, abre] : kTelas)
            if (tela == QLatin1String(nome)) return abre();
        return false;
    });
}

}  // namespace cavoro
