// The register rules shared by every register: save, carry-over, numbering, lookup, navigation,
// searches and deletion, on the clients file.
#include "common/cadastro.h"
#include "registers/arquivos.h"
#include "registers/pessoas.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Saves a client under an empty code, which makes gravaRegistro pick the next number itself, and
// returns that code. The name goes first in the field list and the extra columns follow it.
QString novo(const QString& nome, const Fields& extra = {}) {
    Fields f{{"A1", nome}};
    f.insert(f.end(), extra.begin(), extra.end());
    return gravaRegistro(arq::cavoro2(), QString(), f);
}

}  // namespace

TEST(Cadastro, NumbersReplacesAndKeepsUnwrittenColumns) {
    // The codes expected below start at 000001, so they hold only while the register begins empty;
    // the count of zero checks that first.
    test::Ambiente amb;
    EXPECT_EQ(contaClientes(), 0);
    // The date goes in as day/month/year text: 05/03/2024 is read back further down as 5 March,
    // not 3 May.
    EXPECT_EQ(novo("ANA", {{"A3", "3333"}, {"data", "05/03/2024"}, {"TB", "2"}}), "000001");
    EXPECT_EQ(novo("BETO"), "000002");
    EXPECT_EQ(contaClientes(), 2);

    // A save of the same code replaces the row: the columns it names change, the others stay.
    EXPECT_EQ(gravaRegistro(arq::cavoro2(), "000001", {{"A1", "ANA MARIA"}, {"A4", "4444"}}), "000001");
    EXPECT_EQ(contaClientes(), 2);
    const auto r = leRegistro(arq::cavoro2(), "000001");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text("a1"), "ANA MARIA");
    EXPECT_EQ(r->text("a3"), "3333");
    EXPECT_EQ(r->text("a4"), "4444");
    EXPECT_EQ(r->text("tb"), "2");
    EXPECT_EQ(r->date("data"), QDate(2024, 3, 5));

    // A code deleted meanwhile is written again under the same code.
    const Carimbo listado = test::linhaListada(arq::cavoro2(), "000002");
    // Deletion takes the stamp of the row as it was listed, not a bare code, so using the same
    // stamp a second time throws instead of passing silently.
    apagaRegistro(arq::cavoro2(), listado);
    EXPECT_THROW(apagaRegistro(arq::cavoro2(), listado), RegistroMudou);  // gone already
    EXPECT_EQ(gravaRegistro(arq::cavoro2(), "000002", {{"A1", "BETO"}}), "000002");
    // Writing 000002 again fills its old place and uses up no further number, so the next new
    // client gets 000003.
    EXPECT_EQ(novo("CAIO"), "000003");
}

TEST(Cadastro, FailedSaveLeavesTheOldRowAndTakesNoCode) {
    test::Ambiente amb;
    novo("ANA", {{"A3", "3333"}});
    // A column the file does not have makes the insert fail after the delete: all of it rolls back.
    EXPECT_THROW(gravaRegistro(arq::cavoro2(), "000001", {{"A1", "X"}, {"naoexiste", "1"}}), DbError);
    const auto r = leRegistro(arq::cavoro2(), "000001");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text("a1"), "ANA");
    EXPECT_EQ(r->text("a3"), "3333");
    // The same failure on a new record must not use up a number: the count stays at 1 and the next
    // client becomes 000002, not 000003.
    EXPECT_THROW(gravaRegistro(arq::cavoro2(), QString(), {{"naoexiste", "1"}}), DbError);
    EXPECT_EQ(contaClientes(), 1);
    EXPECT_EQ(novo("BIA"), "000002");
}

TEST(Cadastro, LookupAndSearchesIgnoreCaseAndAccentsAndTakeTextLiterally) {
    test::Ambiente amb;
    // Each row serves a search below: upper and mixed case, accents with an apostrophe, a percent
    // sign and an underscore. Their codes are 000001 to 000004 in this order.
    novo("MARIA DA SILVA", {{"A6", "Rua das Flores"}, {"A14", "123.456.789-01"}});
    novo("Ana Maria", {{"A6", "Av. Brasil"}});
    novo("José D'Ávila", {{"A6", "Rua 100% Feliz"}});
    novo("Joao_x");

    EXPECT_EQ(procuraCodigo(arq::cavoro2(), "A14", "123.456.789-01"), "000001");
    EXPECT_EQ(procuraCodigo(arq::cavoro2(), "A14", "12345678901"), "");  // compared as typed
    EXPECT_EQ(procuraCodigo(arq::cavoro2(), "A1", "jose d'avila"), "000003");
    EXPECT_EQ(procuraCodigo(arq::cavoro2(), "A1", "jose"), "");  // no partial match

    const auto nomes = [](const std::vector<Row>& rs) {
        QStringList l;
        for (const Row& r : rs) l << r.text("a1");
        return l;
    };
    // The rows come back sorted by the searched column, not by code: 000002 stands before 000001
    // here.
    EXPECT_EQ(nomes(pesquisaParte(arq::cavoro2(), "a1", "maria")), QStringList({"Ana Maria", "MARIA DA SILVA"}));
    // The text differs from the stored name in both case and accents, and its apostrophe has to be
    // matched as an ordinary character.
    EXPECT_EQ(nomes(pesquisaParte(arq::cavoro2(), "a1", "JOSÉ d'a")), QStringList({"José D'Ávila"}));
    EXPECT_EQ(nomes(pesquisaParte(arq::cavoro2(), "a6", "100%")), QStringList({"José D'Ávila"}));
    // Taken as a wildcard, the underscore would let "o_" match the "os" in José as well; as plain
    // text it is found in one name only.
    EXPECT_EQ(nomes(pesquisaParte(arq::cavoro2(), "a1", "o_")), QStringList({"Joao_x"}));
    EXPECT_TRUE(pesquisaParte(arq::cavoro2(), "a6", "Silva").empty());  // the street only
    EXPECT_EQ(nomes(todosRegistros(arq::cavoro2(), "a1")),
              QStringList({"Ana Maria", "Joao_x", "José D'Ávila", "MARIA DA SILVA"}));
    // A column argument that is more than a column name ends in DbError, unlike a text that merely
    // finds nothing.
    EXPECT_THROW(pesquisaParte(arq::cavoro2(), "a1; drop table cada", "x"), DbError);
}

TEST(Cadastro, TenNewestHighestFirst) {
    test::Ambiente amb;
    for (int i = 1; i <= 12; ++i) novo(QStringLiteral("C%1").arg(i));
    const auto r = dezMaisNovos(arq::cavoro2());
    // The size is asserted, not just expected, because front() and back() on an empty vector are
    // undefined. Of codes 000001 to 000012 the two lowest drop out, so the last row is 000003.
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r.front().text("cd"), "000012");
    EXPECT_EQ(r.back().text("cd"), "000003");
}

TEST(Cadastro, NavigationInCodeOrder) {
    test::Ambiente amb;
    const FileLayout& f = arq::cavoro2();
    // Empty register: first and last still load (nothing found), previous and next with a code too.
    EXPECT_TRUE(navega(f, Movimento::Primeiro, "").carrega);
    // With no rows to move to, the code passed in comes back unchanged.
    EXPECT_EQ(navega(f, Movimento::Ultimo, "000007").nr, "000007");
    EXPECT_FALSE(navega(f, Movimento::Anterior, "").carrega);
    EXPECT_FALSE(navega(f, Movimento::Proximo, "").carrega);

    for (int i = 1; i <= 10; ++i) novo(QStringLiteral("C%1").arg(i));
    // Leaves a gap, so that stepping has to find the nearest existing code: 000004 goes on to
    // 000006, and back again.
    apagaRegistro(f, test::linhaListada(f, "000005"));

    struct Caso {
        Movimento m;
        QString de;
        bool carrega;
        QString para;
    };
    const Caso casos[] = {
        {Movimento::Primeiro, "", true, "000001"},
        {Movimento::Ultimo, "", true, "000010"},
        {Movimento::Primeiro, "000001", true, "000001"},
        {Movimento::Proximo, "000009", true, "000010"},
        {Movimento::Anterior, "000010", true, "000009"},
        {Movimento::Proximo, "000004", true, "000006"},
        {Movimento::Anterior, "000006", true, "000004"},
        {Movimento::Anterior, "000001", false, ""},
        {Movimento::Proximo, "000010", false, ""},
        {Movimento::Anterior, "", false, ""},
        {Movimento::Proximo, "", false, ""},
        // The record shown was deleted: next shows the first, previous keeps the code.
        {Movimento::Proximo, "000005", true, "000001"},
        {Movimento::Anterior, "000005", true, "000005"},
    };
    for (const Caso& c : casos) {
        const Passo p = navega(f, c.m, c.de);
        EXPECT_EQ(p.carrega, c.carrega) << int(c.m) << " from " << c.de.toStdString();
        // The target code counts only when the move loads a record, so the empty targets in the
        // table are never compared.
        if (c.carrega) EXPECT_EQ(p.nr, c.para) << int(c.m) << " from " << c.de.toStdString();
    }
}

TEST(Pessoas, BoxRules) {
    // Both kinds of quote and the leading blanks go, while the trailing blank stays.
    EXPECT_EQ(limpaNome("  D'Av\"ila "), "DAvila ");
    EXPECT_EQ(limpaNome("   "), "");

    // An empty box is a valid value and returns empty text; a refused one returns no value at all.
    // Blanks alone are refused, not treated as empty.
    EXPECT_EQ(formataCnpj(""), QString(""));
    EXPECT_EQ(formataCnpj("11222333000181"), QString("11.222.333/0001-81"));
    EXPECT_EQ(formataCnpj("11.222.333/0001-81"), QString("11.222.333/0001-81"));
    EXPECT_FALSE(formataCnpj("12345678901"));
    EXPECT_FALSE(formataCnpj("   "));

    EXPECT_EQ(formataCpf("12345678901"), QString("123.456.789-01"));
    // A CPF with its punctuation has 11 digits plus 3 marks, so 14 characters pass unchanged even
    // when they are all digits. Twelve fit neither length and are refused.
    EXPECT_EQ(formataCpf("12345678901234"), QString("12345678901234"));  // 14 characters stay
    EXPECT_FALSE(formataCpf("123456789012"));

    // A single digit gets a leading zero, but an empty text stays empty and does not turn into
    // "00".
    EXPECT_EQ(doisDigitos("5"), "05");
    EXPECT_EQ(doisDigitos("00"), "00");
    EXPECT_EQ(doisDigitos("45"), "45");
    EXPECT_EQ(doisDigitos(""), "");
}
