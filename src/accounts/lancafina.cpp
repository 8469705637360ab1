#include "accounts/lancafina.h"

#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "cash/escrita.h"
#include "cash/formas_regras.h"
#include "sales/arquivos.h"

#include <functional>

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
using Conta = std::function<receber::ContaReceber(const Pagamento&)>;

void posta(Db& livro, Db& contas, const Db& formas, const std::vector<Pagamento>& pagamentos,
           const Caixa& noCaixa, const Conta& aReceber, Postagem& feito) {
    for (const Pagamento& p : pagamentos) {
        switch (formas::roteia(formas, p.forma)) {
        case formas::Destino::Caixa: feito.caixa << lancacaixa(livro, noCaixa(p)); break;
        case formas::Destino::Receber: feito.receber << receber::incluiConta(contas, aReceber(p)); break;
        case formas::Destino::Nenhum: break;
        }
    }
}

}  // namespace

Postagem lancafina(Db& livro, Db& contas, const Db& formas, const QString& numero, const QString& cliente,
                   const std::vector<Pagamento>& pagamentos) {
    if (numero.isEmpty()) throw DbError(QStringLiteral("Venda sem número: nada foi lançado."));
    const std::vector<Pagamento> usados = comValor(pagamentos);
    Escrita noCaixa(livro);
    Escrita nasContas(contas);
    Postagem feito;
    // Every earlier posting goes once, before the first new one: two "Receber" methods give two
    // receivables, and a changed method or client leaves no old posting beside the new one.
    feito.removidosCaixa = removeLancamentosVenda(livro, numero);
    feito.removidosReceber = receber::removeContasVenda(contas, numero);
    posta(
        livro, contas, formas, usados,
        [&](const Pagamento& p) { return lancamentoVenda(numero, p.forma, p.valor); },
        [&](const Pagamento& p) { return receber::contaDaVenda(numero, cliente, p.valor); }, feito);
    noCaixa.commit();
    nasContas.commit();
    return feito;
}

Postagem lancafina(const QString& numero, const QString& cliente, const std::vector<Pagamento>& pagamentos) {
    Db livro = Db::open(arq::cavoro18());
    Db contas = Db::open(arq::cavoro7());
    const Db formas = Db::open(arq::cavoro10());
    return lancafina(livro, contas, formas, numero, cliente, pagamentos);
}

Postagem relancaVenda(const QString& numero) {
    std::vector<Pagamento> pagamentos;
    QString cliente;
    bool existe = false;
    {
        const Db itens = Db::open(arq::cavoro13());
        if (const auto r = itens.first(QStringLiteral("SELECT cliente FROM cada WHERE doc = ? ORDER BY rowid LIMIT 1"),
                                       {numero})) {
            cliente = r->text(QStringLiteral("cliente"));
            existe = true;
        }
        const Db pagos = Db::open(arq::cavoro24());
        pagos.forEach(QStringLiteral("SELECT forma, valor FROM cada WHERE nrvenda = ? ORDER BY rowid"), {numero},
                      [&](const Row& r) {
                          pagamentos.push_back({r.text(QStringLiteral("forma")), r.text(QStringLiteral("valor"))});
                          existe = true;
                      });
    }
    if (!existe) return {};
    return lancafina(numero, cliente, pagamentos);
}

Postagem lancaServico(Db& livro, Db& contas, const Db& formas, const QString& numeroOS, const QString& cliente,
                      const std::vector<Pagamento>& pagamentos) {
    if (numeroOS.isEmpty()) throw DbError(QStringLiteral("Ordem de serviço sem número: nada foi lançado."));
    const std::vector<Pagamento> usados = comValor(pagamentos);
    Escrita noCaixa(livro);
    Escrita nasContas(contas);
    Postagem feito;
    feito.removidosCaixa = removeLancamentosServico(livro, numeroOS);
    feito.removidosReceber = receber::removeContasServico(contas, numeroOS);
    posta(
        livro, contas, formas, usados,
        [&](const Pagamento& p) { return lancamentoServico(numeroOS, p.forma, p.valor); },
        [&](const Pagamento& p) { return receber::contaDoServico(numeroOS, cliente, p.valor); }, feito);
    noCaixa.commit();
    nasContas.commit();
    return feito;
}

}  // namespace cavoro::caixa
