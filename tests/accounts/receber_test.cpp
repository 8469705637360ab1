// The receivables record: numbering, the rows of each writer, rewriting, and the open totals.
#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "common/clock.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::receber;

namespace {

// A code with no row gives an empty list, so a comparison against the twelve expected texts fails
// instead of crashing. A null column comes out as empty text here, the same as an empty string.
QStringList linha(const Db& db, const QString& cd) {
    const auto r = db.first(QStringLiteral("SELECT * FROM cada WHERE cd = ?"), {cd});
    if (!r) return {};
    QStringList out;
    for (const char* c : {"cd", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10", "A11"})
        out << r->text(QString::fromLatin1(c));
    return out;
}

}  // namespace

TEST(ContasReceber, CadaEscritorGravaSuaLinhaSobOProximoCodigo) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro7());
    // An empty client is stored as "Consumidor", and the amount keeps the text it was given.
    EXPECT_EQ(incluiConta(db, contaDaVenda("000123", "", "1.234,56")), "000001");
    EXPECT_EQ(linha(db, "000001"), QStringList({"000001", "17/12/2026", "Receber", "000123", "1.234,56", "Consumidor", "",
                                                "", "", "0", "", "Venda - 000123"}));
    // The row above shows A8 as empty text either way, so the null of a receivable not yet paid
    // needs its own look at the column.
    EXPECT_TRUE(db.first("SELECT a8 FROM cada WHERE cd = '000001'")->value("a8").isNull());

    // The next code follows the highest one in the file, whatever that row's status: after 000001
    // and 000041 comes 000042, and the gap between them stays unfilled.
    db.insert("cada", {{"cd", "000041"}, {"a2", "Recebido"}});
    EXPECT_EQ(incluiConta(db, contaDoServico("000045", "Maria", "70")), "000042");
    EXPECT_EQ(linha(db, "000042"), QStringList({"000042", "17/12/2026", "Receber", "000045", "70", "Maria", "", "", "",
                                                "0", "", "Serviço - 000045"}));
    // Called without a connection, it still continues the same numbering. An order's receivable
    // carries the date passed in, not today's, and its description holds the client's name instead
    // of the order's number.
    EXPECT_EQ(incluiConta(contaDoPedido("000300", "Obras Silva", QDate(2027, 1, 15), "150,5")), "000043");
    EXPECT_EQ(linha(db, "000043"), QStringList({"000043", "15/01/2027", "Receber", "000300", "150,5", "Obras Silva", "",
                                                "", "", "0", "", "Obra: Obras Silva"}));
}

TEST(ContasReceber, RegravarGuardaOCodigoEEscreveCadaColuna) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro7());
    const QString cd = incluiConta(db, contaDaVenda("000010", "Ana", "50,00"));
    // Built anew, not read back from the file: the record carries no code of its own here, so the
    // rewrite is told which row to replace.
    ContaReceber c = contaDaVenda("000010", "Ana", "50,00");
    c.status = kQuitada;
    c.recebidoEm = QDate(2026, 12, 20);
    c.valorRecebido = "50,00";
    c.obs = "pago\nem dinheiro";
    c.grupo = "Vendas";
    c.boleto = "123";
    regravaConta(db, cd, c);
    EXPECT_EQ(linha(db, cd), QStringList({"000001", "17/12/2026", "Recebido", "000010", "50,00", "Ana", "pago\nem dinheiro",
                                          "Vendas", "20/12/2026", "50,00", "123", "Venda - 000010"}));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada").toInt(), 1);
}

TEST(ContasReceber, TotalEmAbertoSoContaReceber) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro7());
    EXPECT_EQ(totalEmAberto(db).format(), "0,00");
    incluiConta(db, contaDaVenda("000001", "Ana", "150"));
    incluiConta(db, contaDaVenda("000002", "Ana", "150,5"));
    incluiConta(db, contaDoPedido("000003", "Bia", QDate(2027, 1, 31), "1.234,56"));
    ContaReceber quitada = contaDaVenda("000004", "Ana", "999,00");
    quitada.status = kQuitada;
    incluiConta(db, quitada);
    // A status that is neither open nor settled: the total has to pick the open rows, as merely
    // leaving out the settled ones would add these 888,00.
    ContaReceber outra = contaDaVenda("000005", "Ana", "888,00");
    outra.status = "Cancelada";
    incluiConta(db, outra);
    // 150 + 150,50 + 1.234,56 = 1.535,06, from amounts stored with differing decimals.
    EXPECT_EQ(totalEmAberto(db).format(), "1.535,06");
    EXPECT_EQ(totalEmAberto().format(), "1.535,06");
    // Both ends of the period count: a single day finds the two sales dated on it, 150 + 150,50,
    // and the next period reaches the order dated on its last day.
    EXPECT_EQ(totalEmAberto(db, QDate(2026, 12, 17), QDate(2026, 12, 17)).format(), "300,50");
    EXPECT_EQ(totalEmAberto(db, QDate(2026, 12, 18), QDate(2027, 1, 31)).format(), "1.234,56");
}

TEST(ContasReceber, RemocaoDaVendaLevaSoAsAbertasDela) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro7());
    incluiConta(db, contaDaVenda("000001", "Ana", "10"));
    incluiConta(db, contaDaVenda("000001", "Bia", "20"));
    ContaReceber quitada = contaDaVenda("000001", "Ana", "30");
    quitada.status = kQuitada;
    incluiConta(db, quitada);
    incluiConta(db, contaDaVenda("000002", "Ana", "40"));
    incluiConta(db, contaDoPedido("000001", "Ana", hoje(), "50"));  // an order of the same number
    // The two open rows go although their clients differ. The settled one, the other sale's and
    // the order's remain.
    EXPECT_EQ(removeContasVenda(db, "000001"), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada").toInt(), 3);
}

TEST(ContasReceber, RemocaoDoPedidoLevaSoAsAbertasDoCronogramaDele) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro7());
    incluiConta(db, contaDoPedido("000001", "Ana", hoje(), "10"));
    // The description of this row reads "Obra: Bia" and the first one's "Obra: Ana", so the
    // removal, given only the number, cannot depend on one client's name.
    incluiConta(db, contaDoPedido("000001", "Bia", hoje().addDays(30), "10"));  // the client changed since
    ContaReceber paga = contaDoPedido("000001", "Ana", hoje(), "10");
    paga.status = kQuitada;
    incluiConta(db, paga);
    incluiConta(db, contaDaVenda("000001", "Ana", "20"));  // a sale of the same number
    incluiConta(db, contaDoPedido("000002", "Ana", hoje(), "30"));
    EXPECT_EQ(removeContasPedido(db, "000001"), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada").toInt(), 3);
}
