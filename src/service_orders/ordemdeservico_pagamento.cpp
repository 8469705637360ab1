#include "service_orders/ordemdeservico_pagamento.h"

#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "cash/arquivos.h"
#include "common/clock.h"
#include "sales/venda_grava.h"
#include "service_orders/arquivos.h"

namespace cavoro::os {

Fechamento pagamentoDaOrdem(const QString& numero, const QString& total, const QStringList& formas) {
    Fechamento f = Fechamento::novo(total, formas);
    const Db pagos = Db::open(arq::cavoro24x());
    pagos.forEach(QStringLiteral("SELECT forma, valor FROM cada WHERE nrvenda = ? ORDER BY rowid"), {numero},
                  [&](const Row& r) {
                      const int i = f.linhaDa(r.text(QStringLiteral("forma")));
                      if (i >= 0) f.grade[size_t(i)].valor = r.money(QStringLiteral("valor")).format(u"###,###.00");
                  });
    f.recalculaResta();
    return f;
}

Recebimento confirmaPagamento(const QString& numero, const QString& cliente, const std::vector<LinhaPagamento>& grade) {
    if (numero.isEmpty()) throw DbError(QStringLiteral("Ordem de serviço sem número: nada foi lançado."));
    const std::vector<caixa::Pagamento> pagamentos = pagamentosDaGrade(grade);
    Db pagos = Db::open(arq::cavoro24x());
    Db livro = Db::open(arq::cavoro18());
    Db contas = Db::open(arq::cavoro7());
    const Db formas = Db::open(arq::cavoro10());

    // The payments file first, then the cash book and the receivables, always in this order.
    Transaction tp(pagos);
    pagos.exec(QStringLiteral("DELETE FROM cada WHERE nrvenda = ?"), {numero});
    for (const caixa::Pagamento& p : pagamentos)
        pagos.insert(QStringLiteral("cada"), {{QStringLiteral("data"), hoje()},
                                              {QStringLiteral("nrvenda"), numero},
                                              {QStringLiteral("forma"), p.forma},
                                              {QStringLiteral("valor"), p.valor}});
    Transaction tl(livro);
    Transaction tc(contas);
    Recebimento r;
    r.postagem = caixa::lancaServico(livro, contas, formas, numero, cliente, pagamentos);
    r.quitadas = receber::contasServicoQuitadas(contas, numero);
    tp.commit();
    tl.commit();
    tc.commit();
    return r;
}

}  // namespace cavoro::os
