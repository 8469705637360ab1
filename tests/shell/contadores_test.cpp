/*
 * Checks the figures worked out for one day from stored records, and the rules for the notice
 * built on such figures. The ContadoresDoDia tests each build an Ambiente, store records on and
 * around the day, and pass the day to the counters as an argument. The Avisos tests need no stored
 * data: they call the text, slide and date functions directly.
 */
#include "apoio_inicio.h"
#include "shell/avisomsn.h"
#include "shell/inicio_regras.h"
#include "shell/totais.h"

#include <gtest/gtest.h>

using namespace cavoro;

namespace {
// The literal texts "17/12/2026" and "16/12/2026" below mean this day and the one before, so they
// must change with it.
const QDate kHoje(2026, 12, 17);
}

TEST(ContadoresDoDia, EachDocumentCountsOnceWhateverItsLines) {
    test::Ambiente amb;
    EXPECT_EQ(textoTotal(vendasDoDia(kHoje)), QStringLiteral("0,00"));
    EXPECT_EQ(textoTotal(servicosDoDia(kHoje)), QStringLiteral("0,00"));

    test::venda(QStringLiteral("000001"), QDateTime(kHoje, QTime(9, 15)), QStringLiteral("100,00"), 3);
    // Only the first two sales count: 100,00 + 1.134,50 = 1.234,50. Adding each total once per
    // line, 3 and 5 times, would give 5.972,50.
    test::venda(QStringLiteral("000002"), kHoje, QStringLiteral("1.134,50"), 5);
    test::venda(QStringLiteral("000003"), kHoje.addDays(-1), QStringLiteral("999,99"), 2);  // yesterday
    // Midnight is the first instant of the next day; a range that included its end would add these
    // 7,00.
    test::venda(QStringLiteral("000004"), QDateTime(kHoje.addDays(1), QTime(0, 0)), QStringLiteral("7,00"), 1);
    EXPECT_EQ(textoTotal(vendasDoDia(kHoje)), QStringLiteral("1.234,50"));

    test::ordem(QStringLiteral("000010"), kHoje, QStringLiteral("50,00"), 2);
    // A date stored as text counts like a real date: 50,00 + 0,25 = 50,25.
    test::ordem(QStringLiteral("000011"), QStringLiteral("17/12/2026"), QStringLiteral("0,25"), 1);
    test::ordem(QStringLiteral("000012"), QStringLiteral("16/12/2026"), QStringLiteral("80,00"), 4);
    EXPECT_EQ(textoTotal(servicosDoDia(kHoje)), QStringLiteral("50,25"));
}

TEST(ContadoresDoDia, PayablesDueTodayAndStillOpen) {
    test::Ambiente amb;
    // Starting at -1 proves that the call writes the count even when nothing is due.
    int n = -1;
    EXPECT_EQ(textoTotal(pagarDoDia(kHoje, &n)), QStringLiteral("0,00"));
    EXPECT_EQ(n, 0);
    test::conta(QStringLiteral("17/12/2026"), QStringLiteral("Pagar"), QStringLiteral("1.000,10"));
    test::conta(kHoje, QStringLiteral("Pagar"), QStringLiteral("234,40"));
    test::conta(kHoje, QStringLiteral("Paga"), QStringLiteral("500,00"));             // already paid
    test::conta(kHoje.addDays(1), QStringLiteral("Pagar"), QStringLiteral("70,00"));  // tomorrow
    // 1.000,10 + 234,40 = 1.234,50, from two records; "Paga" must not pass for "Pagar".
    EXPECT_EQ(textoTotal(pagarDoDia(kHoje, &n)), QStringLiteral("1.234,50"));
    EXPECT_EQ(n, 2);

    EXPECT_EQ(compromissosDoDia(kHoje), 0);
    test::compromisso(kHoje);
    test::compromisso(QStringLiteral("17/12/2026"));
    test::compromisso(kHoje.addDays(-7));
    EXPECT_EQ(compromissosDoDia(kHoje), 2);
}

TEST(ContadoresDoDia, BirthdayMatchesDayAndMonthOfAnyYear) {
    test::Ambiente amb(QDateTime(QDate(2026, 12, 5), QTime(8, 0)));
    EXPECT_FALSE(aniversarianteNoDia(QDate(2026, 12, 5)));
    test::cliente(QStringLiteral("5"), QStringLiteral("12"));   // one digit never matches the fifth
    test::cliente(QStringLiteral("12"), QStringLiteral("05"));  // day and month swapped
    EXPECT_FALSE(aniversarianteNoDia(QDate(2026, 12, 5)));
    test::cliente(QStringLiteral("05"), QStringLiteral("12"));
    EXPECT_TRUE(aniversarianteNoDia(QDate(2026, 12, 5)));
    // The year asked for plays no part: the client stored as 05 and 12 matches in 1999 too.
    EXPECT_TRUE(aniversarianteNoDia(QDate(1999, 12, 5)));
}

TEST(Avisos, GreetingTexts) {
    const QString q = QStringLiteral("\r\n");
    // With both counts at zero the text has its own wording; otherwise a zero count drops just its
    // own line.
    struct Caso { int a, p; QString texto; } casos[] = {
        {0, 0, "Olá," + q + q + q + "Hoje não temos compromissos agendados" + q + "e nem contas para pagar." + q + q +
                   "Tenha um ótimo dia de trabalho."},
        {2, 1, "Olá," + q + q + "Passando para lembrar." + q + q + " 2 compromisso(s) agendado(s)." + q + q +
                   " 1 conta(s) para pagar." + q + q + "Tenha um ótimo dia de trabalho."},
        {3, 0, "Olá," + q + q + "Passando para lembrar." + q + q + " 3 compromisso(s) agendado(s)." + q + q +
                   "Tenha um ótimo dia de trabalho."},
        {0, 12, "Olá," + q + q + "Passando para lembrar." + q + q + " 12 conta(s) para pagar." + q + q +
                    "Tenha um ótimo dia de trabalho."},
    };
    for (const Caso& c : casos) EXPECT_EQ(textoAvisos(c.a, c.p), c.texto) << c.a << "/" << c.p;
}

TEST(Avisos, SlideOutCounterRoundsHalfToEven) {
    std::vector<int> seq;
    // The loop ends only because every step goes down: 100, 98, 96 and so on to 2, whose next
    // value is 0.
    for (int p = 100; p >= 1; p = avisomsn::proximoPasso(p)) seq.push_back(p);
    // ASSERT stops the test here, so the indexes below are not read from a shorter vector.
    ASSERT_EQ(seq.size(), 50u);  // 50 moves down, closed at the 51st tick
    EXPECT_EQ(seq[1], 98);
    EXPECT_EQ(seq[2], 96);
    EXPECT_EQ(avisomsn::proximoPasso(2), 0);
    EXPECT_EQ(avisomsn::proximoPasso(3), 2);  // 1,5 goes to 2
}

TEST(Avisos, ShortDateGuardWantsTenCharacters) {
    EXPECT_TRUE(dataCurtaAceita(QStringLiteral("16/12/2026")));
    EXPECT_FALSE(dataCurtaAceita(QStringLiteral("16/12/26")));
    // The trailing space makes eleven characters, so the guard must not trim before it measures.
    EXPECT_FALSE(dataCurtaAceita(QStringLiteral("12/16/2026 ")));
}
