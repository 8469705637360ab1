// The purchase history across the sale, service-order and stock files.
#include "common/db.h"
#include "registers/historico.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "stock/arquivos.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Writes the row straight to the sales file, so a test controls each name, date and value exactly
// as stored.
void venda(const QString& cliente, const QString& data, const QString& doc, const QString& produto, const QVariant& unitario) {
    Db db = Db::open(arq::cavoro13());
    db.insert("cada", {{"cliente", cliente}, {"data", data}, {"doc", doc}, {"produto", produto}, {"unitario", unitario}});
}

// Service orders keep the same facts under other columns: the expected rows take the description
// from s1 and the value from vv5.
void ordem(const QString& cliente, const QString& data, const QString& cd, const QString& problema, const QString& total) {
    Db db = Db::open(arq::cavoro14());
    db.insert("cada", {{"a1", cliente}, {"data", data}, {"cd", cd}, {"s1", problema}, {"vv5", total}});
}

void estoque(const QString& fornecedor, const QString& data, const QString& cd, const QString& descricao, const QString& valor,
             const QString& operacao) {
    Db db = Db::open(arq::cavoro17());
    db.insert("cada", {{"fornecedor", fornecedor}, {"data", data}, {"cd", cd}, {"descricao", descricao},
                       {"valor", valor}, {"operacao", operacao}});
}

// Flattens each row to "data|numero|descricao|valor|tipo", so one list comparison checks both the
// fields and the row order. An empty value shows as two bars side by side.
QStringList linhas(const std::vector<LinhaHistorico>& h) {
    QStringList l;
    for (const auto& x : h) l << QStringList{x.data, x.numero, x.descricao, x.valor, x.tipo}.join(u'|');
    return l;
}

}  // namespace

TEST(Historico, KindsInOrderEachByRealDate) {
    test::Ambiente amb;
    // Dates typed in an order where text order and day order differ (02/01/2025 after 31/12/2024).
    venda("José D'Ávila", "02/01/2025", "000010", "CABO USB", "1234,5");
    // Upper case and no accent, yet expected under "José D'Ávila". It shares date and number with
    // the next sale, and the two are expected in insertion order.
    venda("JOSE D'AVILA", "31/12/2024", "000007", "MOUSE", "0");
    venda("José D'Ávila", "31/12/2024", "000007", "TECLADO", "0,5");
    venda("Outro", "01/01/2020", "000001", "NADA", "1");
    // A longer name that starts with the searched one must stay out, so a prefix is not a match.
    venda("José D'Ávila Filho", "01/01/2020", "000002", "NADA", "1");
    ordem("josé d'ávila", "15/06/2024", "000003", "Não liga", "250");
    // An exact repeat of the row above; both are expected, so equal rows are not merged.
    ordem("josé d'ávila", "15/06/2024", "000003", "Não liga", "250");
    ordem("josé d'ávila", "01/02/2023", "000001", "Tela quebrada", "");
    estoque("José D'Ávila", "10/10/2020", "000004", "PAPEL A4", "12,3", "Saída");
    estoque("José D'Ávila", "09/10/2020", "000002", "TONER", "1.000,00", "Entrada");

    // Dates order rows only within a kind: the order of 01/02/2023 comes after the sale of
    // 02/01/2025.
    const QStringList cliente = linhas(historicoCompras("José D'Ávila", false));
    EXPECT_EQ(cliente, QStringList({
                           "31/12/2024|000007|MOUSE|,00|Venda",
                           "31/12/2024|000007|TECLADO|,50|Venda",
                           "02/01/2025|000010|CABO USB|1.234,50|Venda",
                           "01/02/2023|000001|Tela quebrada||Serviço",
                           "15/06/2024|000003|Não liga|250,00|Serviço",
                           "15/06/2024|000003|Não liga|250,00|Serviço",
                       }));

    // The supplier editor adds the stock documents, entries and exits alike, after the others.
    const QStringList fornecedor = linhas(historicoCompras("José D'Ávila", true));
    // Stops here on a wrong size, since at(6) and at(7) below need eight rows.
    ASSERT_EQ(fornecedor.size(), 8);
    EXPECT_EQ(fornecedor.mid(0, 6), cliente);
    EXPECT_EQ(fornecedor.at(6), "09/10/2020|000002|TONER|1.000,00|Estoque");
    EXPECT_EQ(fornecedor.at(7), "10/10/2020|000004|PAPEL A4|12,30|Estoque");

    EXPECT_TRUE(historicoCompras("Ninguém", true).empty());
    EXPECT_TRUE(historicoCompras("   ", true).empty());
}

TEST(Historico, ValueFormat) {
    EXPECT_EQ(valorHistorico("1234,5"), "1.234,50");
    EXPECT_EQ(valorHistorico("0"), ",00");
    EXPECT_EQ(valorHistorico("0,5"), ",50");
    // Existing thousands dots are accepted, and the third decimal goes: 891 becomes 89.
    EXPECT_EQ(valorHistorico("1.234.567,891"), "1.234.567,89");
    // Empty stays empty rather than becoming ",00", which keeps a missing total distinct from
    // zero.
    EXPECT_EQ(valorHistorico(""), "");
    // Text that is not a number comes back unchanged.
    EXPECT_EQ(valorHistorico("abc"), "abc");
}
