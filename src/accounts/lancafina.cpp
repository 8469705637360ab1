#include "accounts/lancafina.h"

#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "cash/formas_regras.h"
#include "common/clock.h"

#include <algorithm>

#include <QMap>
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
            if (const auto c = aReceber(p)) feito.receber << receber::incluiConta(contas, livro, *c);
            break;
        case formas::Destino::Nenhum: break;
        }
    }
}

// The net of a service order's cash-book rows per method (credits less debits), of the days
// before `antesDe` when it is valid, of every day otherwise.
std::vector<std::pair<QString, Money>> liquidoServico(const Db& livro, const QString& numeroOS, const QDate& antesDe) {
    std::vector<std::pair<QString, Money>> out;
    const auto de = [&](const QString& forma) -> Money& {
        for (auto& [f, v] : out)
            if (f == forma) return v;
        out.emplace_back(forma, Money());
        return out.back().second;
    };
    QString sql = QStringLiteral("SELECT FORMA, tp, valor FROM cada WHERE DOCUMENTO = ? AND DESCRITIVO = ? AND origem = ?");
    Params p{numeroOS, descritivoServico(numeroOS), kOrigemServico};
    if (antesDe.isValid()) {
        sql += QStringLiteral(" AND data < ?");
        p.push_back(antesDe);
    }
    livro.forEach(sql + QStringLiteral(" ORDER BY cd"), p, [&](const Row& r) {
        const Money v = r.money(QStringLiteral("valor"));
        Money& m = de(r.text(QStringLiteral("FORMA")));
        m = r.text(QStringLiteral("tp")) == kDebito ? m - v : m + v;
    });
    return out;
}

// The amounts of the payments routed to "Receber", per method.
QMap<QString, Money> aReceberPorForma(const Db& formas, const std::vector<Pagamento>& pagamentos) {
    QMap<QString, Money> m;
    for (const Pagamento& p : pagamentos)
        if (!Money::fromText(p.valor).isZero() && formas::roteia(formas, p.forma) == formas::Destino::Receber)
            m[p.forma] += Money::fromText(p.valor);
    return m;
}

}  // namespace

std::vector<std::pair<QString, Money>> caixaDoServico(const Db& livro, const QString& numeroOS) {
    return liquidoServico(livro, numeroOS, QDate());
}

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
                      const std::vector<Pagamento>& pagamentos, const std::vector<Pagamento>& anteriores) {
    if (numeroOS.isEmpty()) throw DbError(QStringLiteral("Ordem de serviço sem número: nada foi lançado."));
    const std::vector<Pagamento> usados = comValor(pagamentos);
    Db& livro = uow[arq::cavoro18()];
    Db& contas = uow[arq::cavoro7()];
    const QString descritivo = descritivoServico(numeroOS);
    const QDate dia = hoje();
    Postagem feito;

    std::vector<Pagamento> noCaixa, aReceber;
    for (const Pagamento& p : usados) {
        switch (formas::roteia(formas, p.forma)) {
        case formas::Destino::Caixa: noCaixa.push_back(p); break;
        case formas::Destino::Receber: aReceber.push_back(p); break;
        case formas::Destino::Nenhum: break;
        }
    }

    // The cash book. What earlier days took for the order stays on those days; today's postings of
    // an earlier confirmation are replaced; each method then posts only the difference between
    // what it takes now and what earlier days hold for it (a debit when it now takes less).
    std::vector<std::pair<QString, Money>> antes = liquidoServico(livro, numeroOS, dia);  // earlier days
    const auto antesDe = [&](const QString& forma) -> Money& {
        for (auto& [f, v] : antes)
            if (f == forma) return v;
        antes.emplace_back(forma, Money());
        return antes.back().second;
    };
    feito.removidosCaixa = removeLancamentosServico(livro, numeroOS, dia);
    const auto posta = [&](const QString& forma, const Money& agora, const QString& texto) {
        const Money diferenca = agora - antesDe(forma);
        if (diferenca.isZero()) return;
        Lancamento l = lancamentoServico(numeroOS, forma,
                                         antesDe(forma).isZero() ? texto : Money(diferenca < Money() ? -diferenca : diferenca).format(u"###,##0.00"));
        if (diferenca < Money()) l.tp = kDebito;
        feito.caixa << lancacaixa(livro, l);
    };
    QStringList postadas;
    for (const Pagamento& p : noCaixa) {
        posta(p.forma, Money::fromText(p.valor), p.valor);
        postadas << p.forma;
    }
    for (const auto& [forma, valor] : std::vector(antes))
        if (!postadas.contains(forma)) posta(forma, Money(), QString());

    // The receivables. Settled ones stay and count as paid: they cover the "Receber" amounts
    // first (the client never owes twice). An open receivable of an earlier confirmation that
    // still stands for an amount owed (same amount, same client) is kept with its due date; the
    // others go, and only what is owed beyond them is added.
    const receber::Quitadas q = receber::contasServicoQuitadas(contas, numeroOS);
    feito.quitadas = q.quantas;
    Money coberto = q.valor;
    // Each by its row: an older file may hold an open receivable's code on another client's
    // receivable too, which stays.
    struct Aberta {
        qint64 linha;
        QString cliente;
        Money valor;
        bool fica = false;
    };
    std::vector<Aberta> abertas;
    contas.forEach(QStringLiteral("SELECT rowid, A4, A5 FROM cada WHERE A3 = ? AND A11 = ? AND A2 = ? ORDER BY cd, rowid"),
                   {numeroOS, descritivo, receber::kAberta}, [&](const Row& r) {
                       abertas.push_back({r.integer(QStringLiteral("rowid")), r.text(QStringLiteral("A5")),
                                          r.money(QStringLiteral("A4"))});
                   });
    // Nothing owed changed since the last confirmation: the receivables are left as they stand,
    // the amount or due date an owner gave one of them included.
    if (aReceberPorForma(formas, usados) == aReceberPorForma(formas, anteriores) &&
        std::all_of(abertas.begin(), abertas.end(), [&](const Aberta& a) { return a.cliente == cliente; }))
        return feito;
    std::vector<receber::ContaReceber> novas;
    for (const Pagamento& p : aReceber) {
        Money valor = Money::fromText(p.valor);
        const Money usado = coberto < valor ? coberto : valor;
        coberto -= usado;
        valor -= usado;
        if (valor <= Money()) continue;
        const auto igual = std::find_if(abertas.begin(), abertas.end(), [&](const Aberta& a) {
            return !a.fica && a.valor == valor && a.cliente == cliente;
        });
        if (igual != abertas.end()) {
            igual->fica = true;
            continue;
        }
        novas.push_back(receber::contaDoServico(numeroOS, cliente, usado.isZero() ? p.valor : valor.format(u"###,##0.00")));
    }
    for (const Aberta& a : abertas) {
        if (a.fica) continue;
        feito.removidosReceber +=
            contas.apagaAnunciando(QStringLiteral("cada"), QStringLiteral("cd"), QStringLiteral("rowid = ?"), {a.linha});
    }
    for (const receber::ContaReceber& c : novas) feito.receber << receber::incluiConta(contas, livro, c);
    return feito;
}

}  // namespace cavoro::caixa
