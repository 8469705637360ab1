// The payment step without a window: booking amounts, the rest, the change, the credit sale rule,
// the discounts and the checks before finishing.
#include "sales/venda_fecha_regras.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

using namespace cavoro;

namespace {

Fechamento cem() {
    Fechamento f = Fechamento::novo(QStringLiteral("100,00"), {"Cartão", "Dinheiro", "FIADO"});
    f.a7 = QStringLiteral("ANA");
    return f;
}

ResultadoLancamento lanca(Fechamento& f, const QString& forma, QString valor, const QString& cli = QStringLiteral("João")) {
    f.A1 = forma;
    auto r = lancaValor(f, valor, cli, true);
    f.recalculaResta();
    return r;
}

}  // namespace

TEST(VendaFecha, OWholeRestBookedThenNothingMore) {
    Fechamento f = cem();
    f.recalculaResta();
    EXPECT_EQ(f.resta, "100,00");
    QString a2 = f.resta;  // entering the amount box offers the rest
    f.A1 = QStringLiteral("Dinheiro");
    EXPECT_TRUE(lancaValor(f, a2, "Consumidor", true).lancado);
    f.recalculaResta();
    EXPECT_EQ(f.grade[1].valor, "100,00");
    EXPECT_EQ(f.resta, ",00");
    auto r = lanca(f, "Cartão", "10,00");
    EXPECT_EQ(r.mensagem, kMsgValorTotalLancado);
    EXPECT_TRUE(f.grade[0].valor.isEmpty());
    EXPECT_EQ(podeFinalizar(f), FaltaFinalizar::Nada);
}

TEST(VendaFecha, ASecondAmountOnAMethodReplacesTheFirst) {
    Fechamento f = cem();
    lanca(f, "Dinheiro", "30,00");
    lanca(f, "Dinheiro", "20,00");
    EXPECT_EQ(f.grade[1].valor, "20,00");
    EXPECT_EQ(f.resta, "80,00");
    removeValor(f, 1);
    f.recalculaResta();
    EXPECT_TRUE(f.grade[1].valor.isEmpty());
    EXPECT_EQ(f.resta, "100,00");
    EXPECT_EQ(podeFinalizar(f), FaltaFinalizar::Pagamento);
}

TEST(VendaFecha, ChangeIsShownAndNothingBookedAboveTheTotal) {
    Fechamento f = cem();
    auto r = lanca(f, "Dinheiro", "150,00");
    EXPECT_TRUE(r.lancado);
    EXPECT_EQ(f.grade[1].valor, "100,00");
    EXPECT_EQ(r.mensagem, "Valor Total R$ 100,00\nValor Recebido R$ 150,00\nValor de troco: R$ 50,00");

    // Part paid by card: the cash covers only the rest, and the change is on the rest.
    Fechamento g = cem();
    lanca(g, "Cartão", "30,00");
    r = lanca(g, "Dinheiro", "100,00");
    EXPECT_EQ(g.grade[1].valor, "70,00");
    EXPECT_EQ(r.mensagem, "Valor Total R$ 70,00\nValor Recebido R$ 100,00\nValor de troco: R$ 30,00");
    // What was handed over is kept beside the amount (the fiscal note declares the change).
    EXPECT_EQ(g.grade[1].recebido, "100,00");
    EXPECT_TRUE(g.grade[0].recebido.isEmpty());
    EXPECT_EQ(g.somaLancada(), Money::fromInt(100));
    EXPECT_EQ(g.resta, ",00");
    removeValor(g, 1);
    EXPECT_TRUE(g.grade[1].recebido.isEmpty());
}

TEST(VendaFecha, FiadoNeedsANamedClient) {
    Fechamento f = cem();
    for (const char* ninguem : {"Consumidor", "", "   "}) {  // an emptied client box is nobody too
        auto r = lanca(f, "FIADO", "100,00", ninguem);
        EXPECT_EQ(r.mensagem, kMsgFiadoSemCliente) << ninguem;
        EXPECT_FALSE(r.lancado);
    }
    EXPECT_TRUE(f.grade[2].valor.isEmpty());
    auto r = lanca(f, "FIADO", "100,00", "Maria");
    EXPECT_TRUE(r.lancado);
    EXPECT_EQ(f.grade[2].valor, "100,00");
}

TEST(VendaFecha, UnknownMethodZeroAndEmptyAmounts) {
    Fechamento f = cem();
    f.A1 = QStringLiteral("Cheque");
    QString a2 = QStringLiteral("10,00");
    auto r = lancaValor(f, a2, "Maria", false);
    EXPECT_EQ(r.mensagem, "Forma de pagamento não  cadastrada.");
    EXPECT_TRUE(f.A1.isEmpty());
    EXPECT_EQ(a2, "0");
    a2.clear();
    f.A1 = QStringLiteral("Dinheiro");
    r = lancaValor(f, a2, "Maria", true);
    EXPECT_FALSE(r.lancado);
    EXPECT_TRUE(r.mensagem.isEmpty());
    EXPECT_EQ(a2, "0,00");
}

TEST(VendaFecha, DiscountByPercentAndByValue) {
    Fechamento f = cem();
    EXPECT_TRUE(descontoPercentual(f, "10").isEmpty());
    EXPECT_EQ(f.DD2, "10,00");
    EXPECT_EQ(f.tt, "90,00");
    EXPECT_TRUE(descontoValor(f, "5,00").isEmpty());
    EXPECT_EQ(f.tt, "95,00");
    EXPECT_EQ(f.DD1, "10");
    descontoValor(f, "0,00");
    EXPECT_EQ(f.tt, "100,00");
    descontoPercentual(f, "");
    EXPECT_EQ(f.DD1, "00");
    EXPECT_EQ(f.tt, "100,00");
}

TEST(VendaFecha, PercentRoundsHalfAwayFromZero) {
    struct Caso { const char* total; const char* pct; const char* dd2; const char* tt; };
    for (const Caso& c : {Caso{"33,35", "10", "3,34", "30,01"},   // 3,335 rounds up
                          Caso{"0,05", "10", "0,01", "0,04"},     // 0,005 rounds up
                          Caso{"19,99", "15", "3,00", "16,99"},   // 2,9985
                          Caso{"1.234,56", "7", "86,42", "1.148,14"}}) {
        Fechamento f = Fechamento::novo(QString::fromUtf8(c.total), {"Dinheiro"});
        descontoPercentual(f, QString::fromUtf8(c.pct));
        EXPECT_EQ(f.DD2, QString::fromUtf8(c.dd2)) << c.total;
        EXPECT_EQ(f.tt, QString::fromUtf8(c.tt)) << c.total;
    }
}

// A refused discount leaves the payment as it was before the typing: the discount, the total and
// the rest accepted before, never a discount dropped under amounts already booked.
TEST(VendaFecha, ARefusedDiscountKeepsWhatWasAccepted) {
    Fechamento f = cem();
    EXPECT_EQ(descontoValor(f, "150,00"), kMsgDescontoMaior);
    EXPECT_EQ(descontoValor(f, "-1,00"), kMsgDescontoMaior);
    EXPECT_EQ(descontoPercentual(f, "120"), kMsgDescontoMaior);
    EXPECT_EQ(QStringList({f.DD1, f.DD2, f.tt, f.resta}), QStringList({"00", "0,00", "100,00", "100,00"}));

    // 77,70 with 10 % off, the 69,93 booked on credit; 20,00 off is refused.
    Fechamento g = Fechamento::novo(QStringLiteral("77,70"), {"Dinheiro", "FIADO"});
    g.a7 = QStringLiteral("ANA");
    EXPECT_EQ(descontoPercentual(g, "10"), "");
    lanca(g, "FIADO", "69,93");
    for (const char* valor : {"20,00", "100,00"}) {
        EXPECT_FALSE(descontoValor(g, valor).isEmpty());
        EXPECT_EQ(QStringList({g.DD1, g.DD2, g.tt, g.resta}), QStringList({"10", "7,77", "69,93", ",00"})) << valor;
    }
    EXPECT_FALSE(descontoPercentual(g, "50").isEmpty());
    EXPECT_EQ(QStringList({g.DD1, g.DD2, g.tt, g.resta}), QStringList({"10", "7,77", "69,93", ",00"}));
    EXPECT_EQ(podeFinalizar(g), FaltaFinalizar::Nada);
    EXPECT_EQ(perguntaFaltaLancar(g), "");

    // A plain cash sale paid whole: a discount under the cash is refused, the rest stays nothing.
    Fechamento h = cem();
    lanca(h, "Dinheiro", "100,00");
    EXPECT_FALSE(descontoPercentual(h, "10").isEmpty());
    EXPECT_EQ(QStringList({h.DD1, h.DD2, h.tt, h.resta}), QStringList({"00", "0,00", "100,00", ",00"}));
}

// The rest shown is the total less what is booked after every step, not only once the method box
// takes the focus again.
TEST(VendaFecha, TheRestIsAlwaysTheTotalLessTheBooked) {
    Fechamento f = cem();
    f.A1 = QStringLiteral("Dinheiro");
    QString a2 = QStringLiteral("50,00");
    lancaValor(f, a2, "Maria", true);
    EXPECT_EQ(f.resta, "50,00");
    descontoPercentual(f, "10");
    EXPECT_EQ(f.resta, "40,00");
    descontoValor(f, "20,00");
    EXPECT_EQ(f.resta, "30,00");
    descontoPercentual(f, "00");
    EXPECT_EQ(f.resta, "50,00");
    removeValor(f, 1);
    EXPECT_EQ(f.resta, "100,00");
}

TEST(VendaFecha, FinishNeedsASellerAndAPayment) {
    Fechamento f = cem();
    f.a7.clear();
    EXPECT_EQ(podeFinalizar(f), FaltaFinalizar::Vendedor);
    f.a7 = QStringLiteral("ANA");
    EXPECT_EQ(podeFinalizar(f), FaltaFinalizar::Pagamento);
    lanca(f, "Dinheiro", "40,00");  // part unpaid is accepted, once the user says so
    EXPECT_EQ(podeFinalizar(f), FaltaFinalizar::Nada);
    EXPECT_EQ(perguntaFaltaLancar(f),
              "Ainda restam R$ 60,00 sem pagamento lançado. Deseja finalizar a venda assim mesmo?");
    lanca(f, "Cartão", "60,00");
    EXPECT_EQ(perguntaFaltaLancar(f), "");
    // A sale of zero cannot be finished: nothing can be booked.
    Fechamento z = Fechamento::novo(QStringLiteral("0,00"), {"Dinheiro"});
    z.a7 = QStringLiteral("ANA");
    auto r = lanca(z, "Dinheiro", "10,00");
    EXPECT_EQ(r.mensagem, kMsgValorTotalLancado);
    EXPECT_EQ(podeFinalizar(z), FaltaFinalizar::Pagamento);
}

// Amounts booked, then the total lowered under them (a reopened sale whose line was removed): the
// finish is refused with the change shown, as booking shows it.
TEST(VendaFecha, FinishRefusesAmountsAboveATotalLoweredAfterThem) {
    Fechamento f = cem();
    lanca(f, "Dinheiro", "100,00");
    f.VLR = f.tt = QStringLiteral("80,00");
    f.recalculaResta();
    EXPECT_EQ(f.resta, "-20,00");
    EXPECT_EQ(podeFinalizar(f), FaltaFinalizar::Excede);
    EXPECT_EQ(mensagemExcede(f),
              "Valor Total R$ 80,00\nValor Recebido R$ 100,00\nValor de troco: R$ 20,00\n" + kMsgValoresPassam);
    f.VLR = f.tt = QStringLiteral("100,00");
    EXPECT_EQ(podeFinalizar(f), FaltaFinalizar::Nada);
}
