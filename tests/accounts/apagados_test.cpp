// Receivables and cash-book postings that go as part of another write (a sale saved again or
// deleted, an order's schedule changed or the order deleted, a service order paid again or
// deleted) are announced deleted once that write commits, as a deletion from a list is: the
// editor showing one is cleared.
#include "accounts/arquivos.h"
#include "accounts/contas_telas.h"
#include "cash/arquivos.h"
#include "cash/caixa_grava.h"
#include "cash/formas_regras.h"
#include "catalogue/caixavalor.h"
#include "common/carimbo.h"
#include "common/db.h"
#include "orders/arquivos.h"
#include "orders/pedido_regras.h"
#include "sales/arquivos.h"
#include "sales/venda_grava.h"
#include "sales/venda_pesquisa_regras.h"
#include "sales/venda_regras.h"
#include "service_orders/arquivos.h"
#include "service_orders/ordemdeservico_pagamento.h"
#include "service_orders/ordemdeservico_regras.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// The payments below lean on this routing: a "Cartão" part is posted to the cash book (Caixa) and
// a "Boleto" part to the receivables (Receber), so the form picked for a payment decides which
// file gains or loses a row.
void cadastraFormas() {
    Db db = Db::open(arq::cavoro10());
    formas::gravaForma(db, QStringLiteral("Cartão"), QStringLiteral("Caixa"));
    formas::gravaForma(db, QStringLiteral("Boleto"), QStringLiteral("Receber"));
}

Venda venda() {
    Venda v;
    v.cli = QStringLiteral("Maria");
    v.adicionaLinha(QStringLiteral("000001"), QStringLiteral("Caneta"), QStringLiteral("000001"), QStringLiteral("4"),
                    Money::fromText(u"25,00"));
    return v;  // 100,00
}

// The parts in grade should add up to the sale's 100,00. A1 takes the form of the last part, so
// grade must not be empty: {Boleto 60,00, Cartão 40,00} gives "Cartão".
Fechamento pagamento(const Venda& v, std::vector<LinhaPagamento> grade) {
    Fechamento f = Fechamento::novo(v.vlr, {});
    f.grade = std::move(grade);
    f.A1 = f.grade.back().forma;
    f.a7 = QStringLiteral("ANA");
    return f;
}

// Every receivable and cash-book row stored now, as "file code".
QStringList guardados() {
    // The file name in front keeps equal codes of the two files apart, and matches the text the
    // observer builds in the test below.
    QStringList l;
    for (const FileLayout* f : {&arq::cavoro7(), &arq::cavoro18()})
        for (const Row& r : Db::open(*f).query("SELECT cd FROM cada")) l << f->fileName + u' ' + r.text("cd");
    return l;
}

// Reads both stamps as stored at the moment of the call, as a screen that has just loaded the
// order would hold them. The payment is read first because that call fills pagamentos, which the
// return copies. The order must exist, since leOrdem's result is dereferenced unchecked.
os::OrdemCarregada carregada(const QString& nr) {
    Carimbo pagamentos;
    os::pagamentoDaOrdem(nr, "0,00", {}, &pagamentos);
    return {os::leOrdem(nr)->carimbo, pagamentos};
}

}  // namespace

TEST(ApagadosPorOutraGravacao, CadaContaELancamentoQueSaiEAnunciado) {
    test::Ambiente amb;
    cadastraFormas();
    QStringList anunciados;
    ObservacaoApagados obs([&](const QString& arquivo, const QString&, const QString& cd, qint64) {
        // Other files' deletions are left out, as guardados() lists these two alone.
        if (arquivo == arq::cavoro7().fileName || arquivo == arq::cavoro18().fileName) anunciados << arquivo + u' ' + cd;
    });

    // The sale, the order and the service order's number are captured by reference and carried
    // from one case to the next, so the cases depend on their order.
    Venda v = venda();
    pedidos::Pedido p;
    p.D1 = "17/12/2026";
    p.OO[1] = "01- Emitido";
    p.OO[2] = "JOSÉ";
    p.OO[3] = "Ana";
    p.itens = {*pedidos::item("2", "Tijolo", "000001", "UN", "12,50")};
    p.V2 = p.V4 = "25,00";
    const auto receberNoPedido = [&] {
        p.parcelas = {pedidos::parcela("20/12/2026", "25", "Entrada", pedidos::kReceber)};
        pedidos::grava(p);
    };
    QString ordem;
    const auto recebeOrdem = [&](const char* forma) {
        // carregada runs again on each call, so paying a second time starts from the stamps the
        // first payment left.
        os::confirmaPagamento(ordem, "Ana", {{forma, "50,00"}}, carregada(ordem));
    };
    const auto ordemRecebidaEmBoleto = [&] {
        ordem = os::gravaOrdem({}, {{"A1", "Ana"}, {"s23", "Aberta"}, {"vv5", "50,00"}},
                               {*os::novaLinha("1", "000003", "Troca de tela", "50", os::kServico)});
        recebeOrdem("Boleto");
    };

    struct Caso {
        const char* nome;
        std::function<void()> prepara, remove;
    };
    // Each prepara leaves at least one ledger row for remove to take away. "venda apagada"
    // prepares nothing: it deletes the sale the case before it saved, whose card credit of 100,00
    // is still stored.
    const std::vector<Caso> casos{
        {"venda regravada",
         [&] {
             const VendaGravada g = gravaVenda(v, pagamento(v, {{"Boleto", "60,00"}, {"Cartão", "40,00"}}));
             // With the number and stamp of the first save, the next gravaVenda rewrites this sale
             // instead of adding another.
             v.orca = g.numero;
             v.carimbo = g.carimbo;
         },
         [&] { gravaVenda(v, pagamento(v, {{"Cartão", "100,00"}})); }},
        {"venda apagada", [] {}, [&] { apagaVenda(test::documentoListado(arq::cavoro13(), v.orca, "doc")); }},
        {"pedido regravado sem a parcela", receberNoPedido,
         [&] {
             p.parcelas.clear();
             pedidos::grava(p);
         }},
        {"pedido apagado", receberNoPedido, [&] { pedidos::apaga(test::documentoListado(arq::cavoro70x(), p.NR, "CD"), true); }},
        {"ordem recebida de outro modo", ordemRecebidaEmBoleto, [&] { recebeOrdem("Cartão"); }},
        {"ordem apagada", ordemRecebidaEmBoleto, [&] { os::apagaOrdem(test::documentoListado(arq::cavoro14(), ordem), true); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        const QStringList antes = guardados();
        // Whatever prepara announced is dropped; only what remove does counts.
        anunciados.clear();
        c.remove();
        const QStringList depois = guardados();
        // Rows there before and gone after; those remove itself adds, such as the new card credit,
        // do not enter.
        QStringList sairam;
        for (const QString& x : antes)
            if (!depois.contains(x)) sairam << x;
        // Without this, a case that removed nothing would pass by comparing two empty lists.
        EXPECT_FALSE(sairam.isEmpty());
        // Sorted because the order of announcement does not matter; a row announced twice still
        // fails the comparison.
        anunciados.sort();
        sairam.sort();
        EXPECT_EQ(anunciados, sairam);
    }
}

// The receivable and the credit of a sale on their editors; the sale saved again paid otherwise:
// both editors are cleared, nothing of the removed records left to save again.
TEST(ApagadosPorOutraGravacao, EditorDeUmaContaOuLancamentoQueAVendaRegravadaTiraELimpo) {
    test::Ambiente amb;
    cadastraFormas();
    Venda v = venda();
    const VendaGravada g = gravaVenda(v, pagamento(v, {{"Boleto", "60,00"}, {"Cartão", "40,00"}}));
    // Checked with ASSERT because front() below needs an element in each list.
    ASSERT_EQ(g.postagem.receber.size(), 1);
    ASSERT_EQ(g.postagem.caixa.size(), 1);
    receber_grava& conta = form<receber_grava>();
    conta.NR->setText(g.postagem.receber.front());
    conta.busca();
    EXPECT_EQ(conta.A4->text(), "60,00");
    caixa_grava& lancamento = form<caixa_grava>();
    lancamento.NR->setText(g.postagem.caixa.front());
    lancamento.busca();
    EXPECT_EQ(lancamento.a2->text(), "Venda - " + g.numero);

    v.orca = g.numero;
    v.carimbo = g.carimbo;
    gravaVenda(v, pagamento(v, {{"Cartão", "100,00"}}));
    // No events are processed after the save, so the editors must already be cleared when
    // gravaVenda returns.
    EXPECT_TRUE(conta.NR->text().isEmpty());
    EXPECT_EQ(conta.A4->text(), "0,00");
    EXPECT_TRUE(lancamento.NR->text().isEmpty());
    EXPECT_TRUE(lancamento.a2->text().isEmpty());
    descarrega<receber_grava>();
    descarrega<caixa_grava>();
    // Runs deletions still pending from the unloading now, while amb exists, as no event loop is
    // running here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
