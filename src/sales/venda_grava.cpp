#include "sales/venda_grava.h"

#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "catalogue/arquivos.h"
#include "common/clock.h"
#include "common/contadores.h"
#include "common/db.h"
#include "sales/arquivos.h"

namespace cavoro {
namespace {

QString ate50(const QString& t) { return t.left(50); }

}  // namespace

std::vector<caixa::Pagamento> pagamentosDaGrade(const std::vector<LinhaPagamento>& grade) {
    std::vector<caixa::Pagamento> out;
    for (const LinhaPagamento& l : grade)
        if (!l.valor.isEmpty()) out.push_back({l.forma, l.valor});
    return out;
}

VendaGravada gravaVenda(const Venda& v, const Fechamento& f) {
    if (v.linhas.empty()) throw DbError(QStringLiteral("A venda não tem itens."));
    Db itens = Db::open(arq::cavoro13());
    Db pagtos = Db::open(arq::cavoro24());
    const Db produtos = Db::open(arq::cavoro6());
    Db livro = Db::open(arq::cavoro18());
    Db contas = Db::open(arq::cavoro7());
    const Db formas = Db::open(arq::cavoro10());

    const QDate dia = hoje();
    const QString cliente = v.cli.isEmpty() ? kConsumidor : v.cli;
    const std::vector<caixa::Pagamento> pagamentos = pagamentosDaGrade(f.grade);

    // The sale files first, then the cash book and the receivables, always in this order.
    Transaction ti(itens);
    Transaction tp(pagtos);
    VendaGravada g;
    if (v.orca.isEmpty()) {
        g.numero = itens.nextCode(QStringLiteral("cada"), QStringLiteral("doc"));
    } else {
        g.numero = v.orca;
        itens.exec(QStringLiteral("DELETE FROM cada WHERE doc = ?"), {g.numero});
    }

    const Fields cabecalho{
        {QStringLiteral("doc"), g.numero},
        {QStringLiteral("data"), dia},
        {QStringLiteral("cpf"), v.cpf},
        {QStringLiteral("tel"), v.tel},
        {QStringLiteral("tab"), v.tb},
        {QStringLiteral("cliente"), ate50(cliente)},
        {QStringLiteral("obs"), QString()},
        {QStringLiteral("forma"), f.A1},
        {QStringLiteral("vende"), f.a7},
        {QStringLiteral("totalorca"), f.tt},
        {QStringLiteral("dd1"), f.DD1},
        {QStringLiteral("dd2"), f.DD2},
        {QStringLiteral("dd3"), f.VLR},
        {QStringLiteral("E1"), ate50(v.entrega.rua)},
        {QStringLiteral("E2"), ate50(v.entrega.numero)},
        {QStringLiteral("E3"), ate50(v.entrega.bairro)},
        {QStringLiteral("E4"), ate50(v.entrega.cidade)},
        {QStringLiteral("E5"), ate50(v.entrega.uf)},
        {QStringLiteral("E6"), ate50(v.entrega.cep)},
        {QStringLiteral("E7"), ate50(v.entrega.referencia)},
        {QStringLiteral("E8"), ate50(v.entrega.obs)},
    };
    for (const LinhaVenda& l : v.linhas) {
        Fields r = cabecalho;
        const bool servico = l.codigo.startsWith(u'S');
        r.emplace_back(QStringLiteral("item"), l.item);
        r.emplace_back(QStringLiteral("codigo"), l.codigo);
        r.emplace_back(QStringLiteral("TP"), servico ? QStringLiteral("S") : QStringLiteral("P"));
        r.emplace_back(QStringLiteral("produto"), ate50(l.produto));
        r.emplace_back(QStringLiteral("quantidade"), l.quantidade);
        r.emplace_back(QStringLiteral("unitario"), l.unitario);
        r.emplace_back(QStringLiteral("total"), l.total);
        r.emplace_back(QStringLiteral("cd"), l.cd);
        if (!servico) {
            const auto p = produtos.first(QStringLiteral("SELECT A10 FROM cada WHERE CD = ? LIMIT 1"), {l.codigo});
            if (p) r.emplace_back(QStringLiteral("custo"), p->text(QStringLiteral("A10")));
        }
        itens.insert(QStringLiteral("cada"), r);
    }

    // The payment rows carry the sale's totals and discount too: a reopened sale restores them
    // and the cash book's day view totals the discounts from them.
    pagtos.exec(QStringLiteral("DELETE FROM cada WHERE nrvenda = ?"), {g.numero});
    for (const LinhaPagamento& p : f.grade) {
        if (p.valor.isEmpty()) continue;
        pagtos.insert(QStringLiteral("cada"), {{QStringLiteral("nrvenda"), g.numero},
                                               {QStringLiteral("data"), dia},
                                               {QStringLiteral("forma"), p.forma},
                                               {QStringLiteral("valor"), p.valor},
                                               {QStringLiteral("recebido"), p.recebido},
                                               {QStringLiteral("totalorca"), f.tt},
                                               {QStringLiteral("dd1"), f.DD1},
                                               {QStringLiteral("dd2"), f.DD2},
                                               {QStringLiteral("dd3"), f.VLR}});
    }

    Transaction tl(livro);
    Transaction tc(contas);
    g.postagem = caixa::lancafina(livro, contas, formas, g.numero, cliente, pagamentos);
    ti.commit();
    tp.commit();
    tl.commit();
    tc.commit();
    recalculaContador(QStringLiteral("inicio"), QStringLiteral("n4"));
    return g;
}

}  // namespace cavoro
