#include "service_orders/ordemdeservico_pagamento.h"

#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "cash/arquivos.h"
#include "common/clock.h"
#include "sales/venda_grava.h"
#include "service_orders/arquivos.h"

namespace cavoro::os {

Fechamento pagamentoDaOrdem(const QString& numero, const QString& total, const QStringList& formas, Carimbo* pagamentos) {
    Fechamento f = Fechamento::novo(total, formas);
    const Db pagos = Db::open(arq::cavoro24x());
    std::vector<Row> lidas;
    pagos.forEach(QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada WHERE nrvenda = ? ORDER BY rowid"),
                  {numero}, [&](const Row& r) {
                      lidas.push_back(r);
                      const int i = f.linhaDa(r.text(QStringLiteral("forma")));
                      if (i >= 0) f.grade[size_t(i)].valor = r.money(QStringLiteral("valor")).format(u"###,###.00");
                  });
    if (pagamentos) *pagamentos = Carimbo::deLinhas(pagos, QStringLiteral("cada"), QStringLiteral("nrvenda"), numero, lidas);
    f.recalculaResta();
    return f;
}

Recebimento confirmaPagamento(const QString& numero, const QString& cliente, const std::vector<LinhaPagamento>& grade,
                              const OrdemCarregada& carregada) {
    if (numero.isEmpty()) throw DbError(QStringLiteral("Ordem de serviço sem número: nada foi lançado."));
    const std::vector<caixa::Pagamento> pagamentos = pagamentosDaGrade(grade);
    const Db formas = Db::open(arq::cavoro10());

    // The payments, the cash book and the receivables in one unit of work: all or none, and only
    // for the order (and its earlier payment) as the window has them.
    UnidadeDeTrabalho uow({&arq::cavoro14(), &arq::cavoro24x(), &arq::cavoro18(), &arq::cavoro7()});
    carregada.ordem.confere(uow[arq::cavoro14()], numero);
    Db& pagos = uow[arq::cavoro24x()];
    carregada.pagamentos.confereParte(pagos, numero);
    pagos.exec(QStringLiteral("DELETE FROM cada WHERE nrvenda = ?"), {numero});
    for (const caixa::Pagamento& p : pagamentos)
        pagos.insert(QStringLiteral("cada"), {{QStringLiteral("data"), hoje()},
                                              {QStringLiteral("nrvenda"), numero},
                                              {QStringLiteral("forma"), p.forma},
                                              {QStringLiteral("valor"), p.valor}});
    Recebimento r;
    r.postagem = caixa::lancaServico(uow, formas, numero, cliente, pagamentos);
    r.quitadas = r.postagem.quitadas;
    uow.commit();
    return r;
}

}  // namespace cavoro::os
