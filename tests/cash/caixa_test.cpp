// The cash book: numbering, the columns of every writer's posting, rewriting an entry, and the
// totals of the finance screens.
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "common/clock.h"
#include "testkit/testkit.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace cavoro;
using namespace cavoro::caixa;

namespace {

// Gives the code and the seven other columns as text, in the order the expected lists use. A code
// with no row gives an empty list, which fails the comparison instead of reading a missing row.
QStringList linha(const Db& db, const QString& cd) {
    const auto r = db.first(QStringLiteral("SELECT * FROM cada WHERE cd = ?"), {cd});
    if (!r) return {};
    QStringList out;
    for (const char* c : {"cd", "TP", "DESCRITIVO", "DOCUMENTO", "FORMA", "VALOR", "DATA", "origem"})
        out << r->text(QString::fromLatin1(c));
    return out;
}

qint64 linhas(const Db& db) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toLongLong(); }

}  // namespace

TEST(LivroCaixa, CadaEscritorGravaAsSeteColunasSobOProximoCodigo) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro18());
    struct Caso {
        Lancamento l;
        QStringList esperado;
    };
    const QTime hora(9, 5, 7);
    // The order of the cases matters: all go into one table, so each expected code is one more
    // than the last. Values stay as written, "150,5" and "900" included. A settlement puts its
    // third argument, "7788", in FORMA, and only the sale and the service carry an origin.
    const std::vector<Caso> casos = {
        {lancamentoVenda("000123", "Dinheiro", "1.234,56"),
         {"000001", "CRÉDITO", "Venda - 000123", "000123", "Dinheiro", "1.234,56", "17/12/2026", "VENDA"}},
        {lancamentoServico("000045", "Cartão", "80,00"),
         {"000002", "CRÉDITO", "Serviço - 000045", "000045", "Cartão", "80,00", "17/12/2026", "SERVICO"}},
        {lancamentoAbertura(hora, "100,00"), {"000003", "CRÉDITO", "Abertura CX 09:05:07", "", "", "100,00", "17/12/2026", ""}},
        {lancamentoFechamento(hora, "0,00"), {"000004", "DÉBITO", "Fecha CX 09:05:07", "", "", "0,00", "17/12/2026", ""}},
        {lancamentoQuitacao("Venda - 000123", "000123", "7788", "150,5"),
         {"000005", "CRÉDITO", "Venda - 000123", "000123", "7788", "150,5", "17/12/2026", ""}},
        {lancamentoPagamento("Aluguel", "NF 9", "", "900"), {"000006", "DÉBITO", "Aluguel", "NF 9", "", "900", "17/12/2026", ""}},
        {lancamentoEstoque("Fornecedor D'Ávila", "000007", "55,10"),
         {"000007", "DÉBITO", "Fornecedor D'Ávila", "000007", "", "55,10", "17/12/2026", ""}},
    };
    for (const Caso& c : casos) {
        const QString cd = lancacaixa(db, c.l);
        EXPECT_EQ(cd, c.esperado.first());
        EXPECT_EQ(linha(db, cd), c.esperado);
    }
}

TEST(LivroCaixa, OProximoCodigoSegueOMaiorDeQualquerEscritorEAPropriaAbertura) {
    test::Ambiente amb;
    {
        Db db = Db::open(arq::cavoro18());
        // Written straight to the table with just three columns, to show that numbering follows
        // the highest code present, whoever wrote it: 000041 gives 000042, and that opening in
        // turn gives 000043.
        db.insert("cada", {{"cd", "000041"}, {"tp", kCredito}, {"valor", "1"}});
    }
    // The one-call form opens the file itself.
    EXPECT_EQ(lancacaixa(lancamentoAbertura(QTime(8, 0), "10,00")), "000042");
    EXPECT_EQ(lancacaixa(lancamentoVenda("000001", "Pix", "5,00")), "000043");
}

TEST(LivroCaixa, OperacaoInvalidaNaoGravaNada) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro18());
    // The near misses matter most: the operation must match in case and accent, so "crédito" and
    // "CREDITO" are refused like the empty text.
    for (const QString tp : {"crédito", "CREDITO", "", "Entrada"}) {
        Lancamento l = lancamentoAbertura(QTime(8, 0), "1,00");
        // The posting is built valid and only tp is replaced, so the error can come from nothing
        // else.
        l.tp = tp;
        EXPECT_THROW(lancacaixa(db, l), DbError) << tp.toStdString();
    }
    EXPECT_EQ(linhas(db), 0);
}

TEST(LivroCaixa, DentroDaTransacaoDoChamadorSoValeComOCommitDele) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro18());
    {
        Transaction tx(db);
        EXPECT_EQ(lancacaixa(db, lancamentoVenda("000001", "Dinheiro", "10,00")), "000001");
        // The second posting gets 000002 because numbering on the same connection already counts
        // the uncommitted first one.
        EXPECT_EQ(lancacaixa(db, lancamentoVenda("000001", "Pix", "5,00")), "000002");
        // Another connection sees nothing yet; without the commit it all goes away.
        const Db outro = Db::open(arq::cavoro18());
        EXPECT_EQ(linhas(outro), 0);
    }
    // The Transaction went out of scope without commit(), which undid both postings.
    EXPECT_EQ(linhas(db), 0);
    {
        Transaction tx(db);
        lancacaixa(db, lancamentoVenda("000001", "Dinheiro", "10,00"));
        tx.commit();
    }
    EXPECT_EQ(linhas(db), 1);
}

TEST(LivroCaixa, LancamentoRegravadoGuardaOCodigoAOrigemEODia) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro18());
    const QString cd = lancacaixa(db, lancamentoVenda("000010", "Dinheiro", "10,00"));
    // A second entry stands by to show that the rewrite touches one row and adds none: the count
    // below must stay at 2.
    lancacaixa(db, lancamentoAbertura(QTime(8, 0), "1,00"));
    // The clock moves three days on, so the 17/12/2026 expected below proves that the rewrite
    // keeps the stored day instead of stamping the current one.
    fixaRelogio(QDateTime(QDate(2026, 12, 20), QTime(11, 0)));
    Lancamento l = lancamentoVenda("000010", "Dinheiro", "12,00");
    l.origem.clear();  // the entry editor does not know it
    regravaLancamento(db, cd, l);
    // The new value, "12,00", is taken over, but the empty origin does not erase the stored
    // "VENDA".
    EXPECT_EQ(linha(db, cd),
              QStringList({"000001", "CRÉDITO", "Venda - 000010", "000010", "Dinheiro", "12,00", "17/12/2026", "VENDA"}));
    EXPECT_EQ(linhas(db), 2);
    // An entry deleted meanwhile is added again under its code.
    db.exec("DELETE FROM cada WHERE cd = ?", {cd});
    regravaLancamento(db, cd, lancamentoPagamento("Luz", "", "", "30,00"));
    EXPECT_EQ(linha(db, cd).mid(0, 2), QStringList({"000001", "DÉBITO"}));
}

TEST(LivroCaixa, SaldoEMovimentoDoDia) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro18());
    // With no rows the balance is zero, both on a given connection and in the form that opens the
    // file itself.
    EXPECT_EQ(saldoCaixa(db), Money());
    EXPECT_EQ(saldoCaixa().format(), "0,00");
    lancacaixa(db, lancamentoVenda("000001", "Dinheiro", "1.234,56"));
    lancacaixa(db, lancamentoAbertura(QTime(8, 0), "150,5"));
    lancacaixa(db, lancamentoFechamento(QTime(18, 0), "100"));
    // Moves the clock to the next day, so the stock posting falls on the 18th and the earlier ones
    // stay on the 17th.
    fixaRelogio(QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
    lancacaixa(db, lancamentoEstoque("Fornecedor", "000001", "0,06"));
    // A row written by other means with a time of day still counts on its day.
    db.insert("cada", {{"cd", "000099"}, {"tp", kCredito}, {"valor", "1,00"}, {"data", QDateTime(QDate(2026, 12, 17), QTime(23, 59))}});

    // Credits 1.234,56 + 150,50 + 1,00 = 1.386,06; debits 100,00 + 0,06 = 100,06; the balance is
    // 1.286,00. The two days below split the same rows.
    EXPECT_EQ(saldoCaixa(db).format(), "1.286,00");
    const MovimentoDia dia17 = movimentoDoDia(db, QDate(2026, 12, 17));
    EXPECT_EQ(dia17.creditos.format(), "1.386,06");
    EXPECT_EQ(dia17.debitos.format(), "100,00");
    const MovimentoDia dia18 = movimentoDoDia(db, QDate(2026, 12, 18));
    EXPECT_EQ(dia18.creditos.format(), "0,00");
    // The day's balance is its own credits less its own debits, 0,00 - 0,06. Nothing is carried
    // over from the 17th.
    EXPECT_EQ(dia18.saldo().format(), "-0,06");
}

// A balance beyond the money range is an error with its message, never a wrapped negative.
TEST(LivroCaixa, SaldoForaDoLimiteEErroNuncaVoltaNegativo) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro18());
    lancacaixa(db, lancamentoVenda("000001", "Dinheiro", "500.000.000.000.000,00"));
    EXPECT_EQ(saldoCaixa(db).format(), "500.000.000.000.000,00");
    // Each value fits alone and is accepted when posted; only the sum, 1.000.000.000.000.000,00,
    // passes the limit. The error therefore belongs to the totals, not to the posting.
    lancacaixa(db, lancamentoVenda("000002", "Dinheiro", "500.000.000.000.000,00"));
    // Both ways of adding up are tried, the whole balance and the credits of one day, since each
    // must report the overflow.
    for (const auto& conta : std::vector<std::function<Money()>>{[&] { return saldoCaixa(db); },
                                                                 [&] { return movimentoDoDia(db, QDate(2026, 12, 17)).creditos; }}) {
        try {
            const Money m = conta();
            // Reached only if a total came back instead of an error; the value is printed to show
            // what it turned into.
            ADD_FAILURE() << m.format().toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.mensagem.contains("Valor fora do limite")) << e.mensagem.toStdString();
        }
    }
}

TEST(LivroCaixa, DuasCopiasDoProgramaNuncaTomamOMesmoCodigo) {
    test::Ambiente amb;
    // Opens the file once before the threads start, so they compete over the numbering and not
    // over its first opening.
    Db::open(arq::cavoro18());
    auto copia = [](const QString& forma) {
        for (int i = 0; i < 40; ++i) {
            // Each posting opens its own connection, as separate copies of the program would, and
            // no Db is shared between the threads.
            Db db = Db::open(arq::cavoro18());
            lancacaixa(db, lancamentoVenda("000001", forma, "1,00"));
        }
    };
    std::thread a(copia, QStringLiteral("Dinheiro")), b(copia, QStringLiteral("Pix"));
    a.join();
    b.join();
    const Db db = Db::open(arq::cavoro18());
    QSet<QString> codigos;
    for (const Row& r : db.query("SELECT cd FROM cada")) codigos.insert(r.text("cd"));
    // The set drops repeated codes, so 2 threads x 40 postings give 80 only if no code was taken
    // twice. With numbering from 000001, the last must be 000080.
    EXPECT_EQ(codigos.size(), 80);
    EXPECT_TRUE(codigos.contains("000080"));
}
