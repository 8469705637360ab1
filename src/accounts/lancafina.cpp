#include "accounts/lancafina.h"

#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "cash/formas_regras.h"

#include <functional>
#include <optional>

namespace cavoro::caixa {
namespace {

// The payments that carry an amount, each checked before anything is written.
std::vector<Pagamento> comValor(const std::vector<Pagamento>& pagamentos) {
    std::vector<Pagamento> out;
    for (const Pagamento& p : pagamentos) {
        if (p.valor.isEmpty()) continue;
        const auto v = Money::parse(p.valor);
        if (!v)
            throw DbError(QStringLiteral("Valor inválido na forma de pagamento %1: \"%2\". Nada foi lançado.")
                              .arg(p.forma, p.valor));
        if (!v->isZero()) out.push_back(p);
    }
    return out;
}

using Caixa = std::function<Lancamento(const Pagamento&)>;
// A receivable to add, or nullopt when nothing is left to receive.
using Conta = std::function<std::optional<receber::ContaReceber>(const Pagamento&)>;

void posta(Db& livro, Db& contas, const Db& formas, const std::vector<Pagamento>& pagamentos,
           const Caixa& noCaixa, const Conta& aReceber, Postagem& feito) {
    for (const Pagamento& p : pagamentos) {
        switch (formas::roteia(formas, p.forma)) {
        case formas::Destino::Caixa: feito.caixa << lancacaixa(livro, noCaixa(p)); break;
        case formas::Destino::Receber:
            if (const auto c = aReceber(p)) feito.receber << receber::incluiConta(contas, *c);
            break;
        case formas::Destino::Nenhum: break;
        }
    }
}

}  // namespace

Postagem lancafina(UnidadeDeTrabalho& uow, const Db& formas, const QString& numero, const QString& cliente,
                   const std::vector<Pagamento>& pagamentos, bool regravacao) {
    if (numero.isEmpty()) throw DbError(QStringLiteral("Venda sem número: nada foi lançado."));
    const std::vector<Pagamento> usados = comValor(pagamentos);
    Db& livro = uow[arq::cavoro18()];
    Db& contas = uow[arq::cavoro7()];
    Postagem feito;
    // Every earlier posting of a re-saved sale goes once, before the first new one: two
    // "Receber" methods give two receivables, and a changed method or client leaves no old
    // posting beside the new one.
    // What the client already paid on settled receivables stays paid: it covers the new
    // "Receber" amounts first.
    Money coberto;
    if (regravacao) {
        feito.removidosCaixa = removeLancamentosVenda(livro, numero);
        feito.removidosReceber = receber::removeContasVenda(contas, numero);
        const receber::Quitadas q = receber::contasVendaQuitadas(contas, numero);
        feito.quitadas = q.quantas;
        coberto = q.valor;
    }
    posta(
        livro, contas, formas, usados,
        [&](const Pagamento& p) { return lancamentoVenda(numero, p.forma, p.valor); },
        [&](const Pagamento& p) -> std::optional<receber::ContaReceber> {
            Money valor = Money::fromText(p.valor);
            const Money usado = coberto < valor ? coberto : valor;
            coberto -= usado;
            valor -= usado;
            if (valor <= Money()) return std::nullopt;
            receber::ContaReceber c =
                receber::contaDaVenda(numero, cliente, usado.isZero() ? p.valor : valor.format(u"###,##0.00"));
            if (p.vencimento.isValid()) c.vencimento = p.vencimento;
            return c;
        },
        feito);
    return feito;
}

Postagem lancafina(const QString& numero, const QString& cliente, const std::vector<Pagamento>& pagamentos) {
    const Db formas = Db::open(arq::cavoro10());
    UnidadeDeTrabalho uow({&arq::cavoro18(), &arq::cavoro7()});
    Postagem feito = lancafina(uow, formas, numero, cliente, pagamentos, true);
    uow.commit();
    return feito;
}

Postagem lancaServico(UnidadeDeTrabalho& uow, const Db& formas, const QString& numeroOS, const QString& cliente,
                      const std::vector<Pagamento>& pagamentos) {
    if (numeroOS.isEmpty()) throw DbError(QStringLiteral("Ordem de serviço sem número: nada foi lançado."));
    const std::vector<Pagamento> usados = comValor(pagamentos);
    Db& livro = uow[arq::cavoro18()];
    Db& contas = uow[arq::cavoro7()];
    Postagem feito;
    feito.removidosCaixa = removeLancamentosServico(livro, numeroOS);
    feito.removidosReceber = receber::removeContasServico(contas, numeroOS);
    posta(
        livro, contas, formas, usados,
        [&](const Pagamento& p) { return lancamentoServico(numeroOS, p.forma, p.valor); },
        [&](const Pagamento& p) -> std::optional<receber::ContaReceber> {
            return receber::contaDoServico(numeroOS, cliente, p.valor);
        },
        feito);
    return feito;
}

}  // namespace cavoro::caixa
