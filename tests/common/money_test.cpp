#include "common/money.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using cavoro::Money;

TEST(Money, ParseBrazilianText) {
    struct Case { const char* text; std::int64_t units; } ok[] = {
        {"1.234,56", 12345600}, {"2,5", 25000}, {"13,7389", 137389}, {"0,00005", 0}, {"0,00015", 2},
        {"-3,10", -31000}, {"", 0}, {"  7 ", 70000}, {"1.000.000", 10000000000},
    };
    for (const auto& c : ok) {
        auto m = Money::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(m) << c.text;
        EXPECT_EQ(m->units(), c.units) << c.text;
    }
    for (const char* bad : {"abc", "1,2,3", "R$ 5", "-", ","}) EXPECT_FALSE(Money::parse(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(Money::fromText(QStringLiteral("xyz")), Money());
    EXPECT_EQ(Money::parsePoint(QStringLiteral("1234.5"))->units(), 12345000);
}

TEST(Money, FormatPatterns) {
    auto m = [](const char* t) { return Money::fromText(QString::fromUtf8(t)); };
    EXPECT_EQ(m("1234,5").format(), "1.234,50");
    EXPECT_EQ(m("0").format(), "0,00");
    EXPECT_EQ(m("0").format(u"###,###.00"), ",00");
    EXPECT_EQ(m("1234567,891").format(u"#,##0.00"), "1.234.567,89");
    EXPECT_EQ(m("-1234,5").format(), "-1.234,50");
    // Format rounds half away from zero.
    EXPECT_EQ(m("0,125").format(), "0,13");
    EXPECT_EQ(m("-0,125").format(), "-0,13");
    EXPECT_EQ(m("2,5").format(u"0"), "3");
    EXPECT_EQ(m("1234,5").toPoint(2), "1234.50");
    EXPECT_EQ(m("2,5").toPointTrim(), "2.5");
    EXPECT_EQ(m("3").toPointTrim(), "3");
    EXPECT_EQ(m("0,5").toPointTrim(2), "0.50");
    EXPECT_EQ(m("-0,004").format(), "0,00");
    EXPECT_EQ(m("-0,5").format(u"###,###.00"), "-,50");
    EXPECT_EQ(m("1234567,891").format(u"0.00"), "1234567,89");
    EXPECT_EQ(m("922337203685477,5807").format(), "922.337.203.685.477,58");
    EXPECT_EQ(m("-922337203685477,5807").format(u"0.00"), "-922337203685477,58");
    EXPECT_EQ(m("-2,5").toPoint(0), "-3");
    EXPECT_EQ(m("2,5").toPoint(6), "2.500000");
    EXPECT_EQ(m("-0,0005").toPointTrim(), "-0.0005");
}

TEST(Money, ArithmeticAndRounding) {
    auto m = [](const char* t) { return Money::fromText(QString::fromUtf8(t)); };
    EXPECT_EQ(m("0,125").rounded(2), m("0,12"));  // half to even
    EXPECT_EQ(m("0,135").rounded(2), m("0,14"));
    EXPECT_EQ(m("0,125").rounded(2, Money::Rounding::HalfAwayFromZero), m("0,13"));
    EXPECT_EQ(m("2,5") * m("3,33"), m("8,325"));
    EXPECT_EQ(m("1,2345") * m("1,5"), m("1,8518"));  // 1,85175 to even
    EXPECT_EQ(m("10") / m("3"), m("3,3333"));
    EXPECT_EQ(m("10") / Money(), Money());
    EXPECT_EQ(m("200").percent(m("12,5")), m("25"));
    // A line's total: the exact product rounded once to the cent, half away from zero.
    for (const auto& [q, u, total] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"1,5", "1,3633", "2,04"},     // 2,04495: never 2,0450 first, then 2,05
             {"1,005", "2,99", "3,00"},     // 3,00495
             {"2,5", "3,33", "8,33"},       // 8,325 exactly half: away from zero
             {"-1", "0,005", "-0,01"},
             {"3", "1.234,5678", "3.703,70"}}) {
        EXPECT_EQ(Money::totalLinha(m(q), m(u)), m(total)) << q << " x " << u;
    }
    // Sums of many cents stay exact.
    Money s;
    for (int i = 0; i < 1000; ++i) s += m("0,1");
    EXPECT_EQ(s, m("100"));
    // A binary number from outside is read through its shortest decimal text.
    EXPECT_EQ(Money::fromStoredNumber(0.1 + 0.2), m("0,3"));
    EXPECT_EQ(Money::fromStoredNumber(1234.5), m("1.234,5"));
}

// Nothing wraps: a result out of range is an error (a DbError, so a save's handler shows it and
// its transaction writes nothing), at both ends of the range and for every operator.
TEST(Money, OverflowIsAnErrorNeverAWrap) {
    const Money max = Money::fromUnits(Money::kMax);
    const Money quinhentosTri = Money::fromInt(500'000'000'000'000);
    const Money um = Money::fromUnits(1);
    const std::vector<std::pair<const char*, std::function<Money()>>> estouram{
        {"a + b", [&] { return quinhentosTri + quinhentosTri; }},
        {"+= ", [&] { Money s = quinhentosTri; s += quinhentosTri; return s; }},
        {"a - b", [&] { return -max - um; }},
        {"-= ", [&] { Money s = -quinhentosTri; s -= quinhentosTri; return s; }},
        {"a * b", [&] { return quinhentosTri * Money::fromInt(2); }},
        {"a * n", [&] { return quinhentosTri * 3; }},
        {"a / b", [&] { return quinhentosTri / Money::fromUnits(10); }},
        {"percent", [&] { return quinhentosTri.percent(Money::fromInt(300)); }},
        {"fromInt", [&] { return Money::fromInt(Money::kMax / 1000); }},
        {"fromUnits", [&] { return Money::fromUnits(INT64_MIN); }},
        {"parse", [&] { return *Money::parse(u"922.337.203.685.478"); }},
        {"parse -", [&] { return *Money::parse(u"-99999999999999999999999,5"); }},
        {"fromText", [&] { return Money::fromText(u"1000000000000000"); }},
        {"parsePoint", [&] { return *Money::parsePoint(u"922337203685477.5808"); }},
        {"fromStoredNumber", [&] { return Money::fromStoredNumber(1e18); }},
    };
    for (const auto& [nome, conta] : estouram) {
        EXPECT_THROW(conta(), cavoro::ValorForaDoLimite) << nome;
        try {
            conta();
        } catch (const cavoro::DbError& e) {
            EXPECT_TRUE(e.mensagem.startsWith("Valor fora do limite")) << nome;
        }
    }
    // The ends of the range themselves are values.
    EXPECT_EQ((max - um + um), max);
    EXPECT_EQ(-max, Money::fromUnits(-Money::kMax));
    EXPECT_EQ(Money::parse(u"922.337.203.685.477,5807"), max);
    EXPECT_EQ(Money::parse(u"-922.337.203.685.477,5807"), -max);
    EXPECT_EQ(max.format(), "922.337.203.685.477,58");
}

// An amount typed in reais and cents: a lone comma is no number, a third decimal and a negative
// amount are refused, blank is zero (the caller decides on zero).
TEST(Money, AmountsTypedInCents) {
    using cavoro::FalhaValor;
    const std::vector<std::pair<const char*, FalhaValor>> casos{
        {"35,50", FalhaValor::Nenhuma},     {"1.234,5", FalhaValor::Nenhuma},  {"", FalhaValor::Nenhuma},
        {"7", FalhaValor::Nenhuma},         {",", FalhaValor::NaoNumero},      {"abc", FalhaValor::NaoNumero},
        {"0,005", FalhaValor::Centavos},    {"0,003550", FalhaValor::Centavos}, {"-5,00", FalhaValor::Negativo},
        {"99999999999999999999", FalhaValor::ForaDoLimite},
    };
    for (const auto& [texto, falha] : casos)
        EXPECT_EQ(cavoro::confereCentavos(QString::fromUtf8(texto)), falha) << texto;
    EXPECT_TRUE(cavoro::mensagemFalhaValor(FalhaValor::Nenhuma).isEmpty());
    EXPECT_EQ(cavoro::mensagemFalhaValor(FalhaValor::NaoNumero), "O valor digitado não é um número.");
}

// Products that reach the cent rounded once, from the exact value: an approximate tax, and a line
// total from the texts a supplier's file writes (any number of decimals).
TEST(Money, ExactProductsRoundOnceToTheCent) {
    auto m = [](const char* t) { return Money::fromText(QString::fromUtf8(t)); };
    EXPECT_EQ(m("11,61").percentCentavo(m("17,70")), m("2,05"));  // 2,05497, not 2,0550 then 2,06
    EXPECT_EQ(m("0,48").percentCentavo(m("17,70")), m("0,08"));   // 0,08496
    EXPECT_EQ(m("0,05").percentCentavo(m("10")), m("0,01"));      // half away from zero
    for (const auto& [q, u, total] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"1000", "0.0333333333", "33,33"},  // not 1000 x 0,0333
             {"5000", "0.0123456789", "61,73"},  // not 5000 x 0,0123
             {"2.5", "3.33", "8,33"},            // 8,325: half away from zero
             {"1.2345", "3.33335", "4,12"},
             {"0.0001", "0.0000000001", "0,00"},
             {"0", "10.50", "0,00"}}) {
        const auto t = Money::totalLinhaPonto(QString::fromLatin1(q), QString::fromLatin1(u));
        ASSERT_TRUE(t) << q << " x " << u;
        EXPECT_EQ(*t, m(total)) << q << " x " << u;
    }
    for (const char* nao : {"1,5", "1e2", "-1", "", ".", "1.2.3", "NaN"})
        EXPECT_FALSE(Money::totalLinhaPonto(QString::fromLatin1(nao), u"1")) << nao;
    EXPECT_THROW(Money::totalLinhaPonto(u"1000000000", u"1000000000"), cavoro::ValorForaDoLimite);
}

// A sale's discount shared over its lines: in proportion, largest remainder, ties to the earlier
// line; the shares add up to the amount and none is negative or above its line.
TEST(Money, AmountSharedOverLinesExactly) {
    auto m = [](const char* t) { return Money::fromText(QString::fromUtf8(t)); };
    auto linhas = [&](std::initializer_list<const char*> l) {
        std::vector<Money> v;
        for (const char* t : l) v.push_back(m(t));
        return v;
    };
    auto repete = [&](int n, const char* t) { return std::vector<Money>(size_t(n), m(t)); };
    const auto confere = [](Money valor, const std::vector<Money>& l, const std::vector<Money>& partes, const std::string& nome) {
        ASSERT_EQ(partes.size(), l.size()) << nome;
        Money soma, total;
        for (size_t i = 0; i < l.size(); ++i) {
            EXPECT_FALSE(partes[i].isNegative()) << nome << " line " << i;
            EXPECT_LE(partes[i], std::max(l[i], Money())) << nome << " line " << i;
            EXPECT_EQ(partes[i], partes[i].rounded(2)) << nome << " line " << i;
            soma += partes[i];
            total += std::max(l[i], Money());
        }
        EXPECT_EQ(soma, std::clamp(valor, Money(), total)) << nome;
    };
    std::vector<Money> dezCentavos = repete(10, "0,25");
    std::vector<Money> noveEUm = repete(9, "1,00");
    noveEUm.push_back(m("0,01"));
    struct Caso {
        const char* nome;
        Money valor;
        std::vector<Money> linhas, partes;
    };
    const Caso casos[] = {
        {"ten lines of 0,25 with 0,05 off", m("0,05"), dezCentavos,
         linhas({"0,01", "0,01", "0,01", "0,01", "0,01", "0", "0", "0", "0", "0"})},
        {"33,33 + 33,33 + 33,34 sold for 99,99", m("0,01"), linhas({"33,33", "33,33", "33,34"}), linhas({"0", "0", "0,01"})},
        {"the whole sale", m("12,50"), linhas({"10,00", "2,50"}), linhas({"10,00", "2,50"})},
        {"a line of 0,01 among lines of 1,00", m("0,05"), noveEUm,
         linhas({"0,01", "0,01", "0,01", "0,01", "0,01", "0", "0", "0", "0", "0"})},
        {"10 % of 10,00 + 3,33 + 3,34", m("1,67"), linhas({"10,00", "3,33", "3,34"}), linhas({"1,00", "0,33", "0,34"})},
        {"a tie goes to the earlier line", m("0,01"), linhas({"1,00", "1,00"}), linhas({"0,01", "0"})},
        {"a line of nothing takes nothing", m("1,00"), linhas({"0", "3,00", "-1,00", "1,00"}), linhas({"0", "0,75", "0", "0,25"})},
        {"more than the lines is cut to them", m("9,00"), linhas({"2,00", "3,00"}), linhas({"2,00", "3,00"})},
        {"below zero shares nothing", m("-1,00"), linhas({"2,00", "3,00"}), linhas({"0", "0"})},
        {"no lines", m("1,00"), {}, {}},
    };
    for (const Caso& c : casos) {
        const std::vector<Money> p = cavoro::reparteCentavos(c.valor, c.linhas);
        EXPECT_EQ(p, c.partes) << c.nome;
        confere(c.valor, c.linhas, p, c.nome);
    }
    // Many odd sales: the rule's promises hold for each.
    std::mt19937 gerador(46);
    for (int n = 0; n < 2000; ++n) {
        std::vector<Money> l(size_t(1 + gerador() % 12));
        Money soma;
        for (Money& x : l) soma += (x = Money::fromUnits(std::int64_t(gerador() % (n % 3 == 0 ? 300 : 100000)) * 100));
        const Money valor = Money::fromUnits(std::int64_t(gerador() % (soma.units() / 100 + 2)) * 100);
        confere(valor, l, cavoro::reparteCentavos(valor, l), "random sale " + std::to_string(n));
    }
}
