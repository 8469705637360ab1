/*
 * Brings back, checks and stores how a service order was paid. The split lives in the payments
 * file under the order number; the cash book and the receivables are posted from it by
 * caixa::lancaServico. Confirming can take two calls: when the first would lower an amount in the
 * cash book, it writes nothing and returns the reductions, perguntaReducao words them for the
 * user, and a second call with them as aceitas goes through.
 */
#include "service_orders/ordemdeservico_pagamento.h"

#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "cash/arquivos.h"
#include "cash/formas_regras.h"
#include "common/clock.h"
#include "sales/venda_grava.h"
#include "service_orders/arquivos.h"

#include <algorithm>

namespace cavoro::os {

Fechamento pagamentoDaOrdem(const QString& numero, const QString& total, const QStringList& formas) {
    Fechamento f = Fechamento::novo(total, formas);
    const Db pagos = Db::open(arq::cavoro24x());
    pagos.forEach(QStringLiteral("SELECT forma, valor FROM cada WHERE nrvenda = ? ORDER BY rowid"), {numero},
                  [&](const Row& r) {
                      // A stored method that is not in the current list gives a negative index,
                      // and its amount is not shown.
                      const int i = f.linhaDa(r.text(QStringLiteral("forma")));
                      if (i >= 0) f.grade[size_t(i)].valor = r.money(QStringLiteral("valor")).format(u"###,###.00");
                  });
    // The amounts above went straight into the grid, so what is still open has to be worked out
    // again afterwards.
    f.recalculaResta();
    return f;
}

// One sentence for each amount, then the question. With 25,00 in the book and 15,00 typed it says
// the amount goes down to R$ 15,00; with nothing left it says the receipt removes it from the cash
// book.
QString perguntaReducao(const std::vector<Reducao>& reducoes) {
    QStringList linhas;
    for (const Reducao& r : reducoes)
        linhas << QStringLiteral("O caixa já tem R$ %1 em %2 desta ordem de serviço; este recebimento o %3.")
                      .arg(r.noCaixa.format(u"###,##0.00"), r.forma,
                           r.fica.isZero() ? QStringLiteral("retira do caixa")
                                           : QStringLiteral("diminui para R$ ") + r.fica.format(u"###,##0.00"));
    linhas << QStringLiteral("Deseja diminuir o valor lançado no caixa?");
    return linhas.join(u'\n');
}

Recebimento confirmaPagamento(const QString& numero, const QString& cliente, const std::vector<LinhaPagamento>& grade,
                              const std::vector<Reducao>& aceitas) {
    // The number is the key under which rows are deleted and written below, so an empty one is
    // refused before any file is opened.
    if (numero.isEmpty()) throw DbError(QStringLiteral("Ordem de serviço sem número: nada foi lançado."));
    const std::vector<caixa::Pagamento> pagamentos = pagamentosDaGrade(grade);
    const Db formas = Db::open(arq::cavoro10());

    // The payments, the cash book and the receivables in one unit of work: all or none.
    UnidadeDeTrabalho uow({&arq::cavoro24x(), &arq::cavoro18(), &arq::cavoro7()});
    Recebimento r;
    // What the cash book holds for the order is read under the unit's lock: what the user was
    // asked about is what would change.
    for (const auto& [forma, noCaixa] : caixa::caixaDoServico(uow[arq::cavoro18()], numero)) {
        // An amount of zero or less in the book leaves nothing to lower, so the method needs no
        // question.
        if (noCaixa <= Money()) continue;
        // Only payments of this method that are routed to the cash book now are counted. If the
        // method has since been routed elsewhere, fica stays zero and the whole amount counts as
        // removed.
        Money fica;
        for (const caixa::Pagamento& p : pagamentos)
            if (p.forma == forma && formas::roteia(formas, forma) == formas::Destino::Caixa) fica += Money::fromText(p.valor);
        // An acceptance matches on method, book amount and remaining amount together. If the book
        // went from 25,00 to 30,00 after the question, the old answer no longer fits and the
        // reduction is returned again.
        const Reducao red{forma, noCaixa, fica};
        if (fica < noCaixa && std::find(aceitas.begin(), aceitas.end(), red) == aceitas.end()) r.reducoes.push_back(red);
    }
    if (!r.reducoes.empty()) return r;  // the unit is dropped: nothing written

    Db& pagos = uow[arq::cavoro24x()];
    std::vector<caixa::Pagamento> anteriores;
    // The earlier split has to be read before the delete below, because lancaServico is given both
    // the old and the new payments.
    pagos.forEach(QStringLiteral("SELECT forma, valor FROM cada WHERE nrvenda = ? ORDER BY rowid"), {numero},
                  [&](const Row& l) { anteriores.push_back({l.text(QStringLiteral("forma")), l.text(QStringLiteral("valor"))}); });
    pagos.exec(QStringLiteral("DELETE FROM cada WHERE nrvenda = ?"), {numero});
    for (const caixa::Pagamento& p : pagamentos)
        pagos.insert(QStringLiteral("cada"), {{QStringLiteral("data"), hoje()},
                                              {QStringLiteral("nrvenda"), numero},
                                              {QStringLiteral("forma"), p.forma},
                                              {QStringLiteral("valor"), p.valor}});
    r.postagem = caixa::lancaServico(uow, formas, numero, cliente, pagamentos, anteriores);
    r.quitadas = r.postagem.quitadas;
    // The replaced split and the postings become permanent only here; an exception before this
    // line leaves all three files as they were.
    uow.commit();
    return r;
}

}  // namespace cavoro::os
