/*
 * Checks the shared helpers for coding text, filtering typed keys, converting dates and amounts,
 * and verifying document numbers, with fixed inputs and exact results. Tests call a helper
 * directly; the ones that depend on today's date or on dialogs first build a test::Ambiente, which
 * sets the clock or collects the messages shown.
 */
#include "common/ui/procedures.h"
#include "common/cp1252.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

using namespace cavoro;

TEST(Codifica, RoundTripAndEdges) {
    const QString k = kChaveEmpresa;
    EXPECT_EQ(codifica(k, "", 1), "");
    EXPECT_EQ(codifica(k, "", 2), "");
    // Mode 1 encodes and 2 decodes; mode 3 gives an empty text even for non-empty input.
    EXPECT_EQ(codifica(k, "abc", 3), "");
    // Every code 0..254 comes back; 255 comes back as 0.
    QString all;
    // Code 255 stays out because the shift wraps by 255, so it encodes like 0: with the key letter
    // "A", 255 + 65 - 255 = 65 and 0 + 65 = 65.
    for (int c = 0; c < 255; ++c) all.append(cp1252::fromByte(static_cast<unsigned char>(c)));
    EXPECT_EQ(codifica(k, codifica(k, all, 1), 2), all);
    EXPECT_EQ(codifica(k, codifica(k, QString(QChar(0xFF)), 1), 2), QString(QChar(0)));
    // The key's last letter never takes part.
    EXPECT_EQ(codifica("ABC", "Loja São João", 1), codifica("ABZ", "Loja São João", 1));
    // The three-letter key uses letters 1, 2, 1, 2 ...: "A"(65)+1, "B"(66)+1.
    EXPECT_EQ(codifica("ABC", QString(QChar(1)) + QChar(1) + QChar(1), 1), "BCB");
    // Wrap by 255, not 256: 250 + 66 ("B") = 316 - 255 = 61 ("=").
    EXPECT_EQ(codifica("B", QString(QChar(250)), 1), "=");
    // Decoding wraps the other way: 61 - 66 = -5, and -5 + 255 = 250.
    EXPECT_EQ(codifica("B", "=", 2), QString(QChar(250)));
}

TEST(Sonumero, Keys) {
    struct Case { QString text; int key; int expected; } cases[] = {
        {"125", '.', ','}, {"125", ',', ','}, {"12,5", '.', 0}, {"12,5", ',', 0},
        {"", '-', 0}, {"", 'a', 0}, {"", ' ', 0}, {"", 13, 0}, {"12", 8, 8}, {"", '7', '7'},
    };
    for (const Case& c : cases) {
        // sonumero rewrites its key argument as well as returning the result, so each case works
        // on a copy and checks both; 0 means the key is dropped.
        int k = c.key;
        EXPECT_EQ(sonumero(c.text, k), c.expected) << c.text.toStdString() << " key " << c.key;
        EXPECT_EQ(k, c.expected);
    }
}

TEST(Datasql, Forms) {
    test::Ambiente amb(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    // Empty text takes the date of the environment's clock, set above.
    EXPECT_EQ(datasql(""), "12/16/2026");
    EXPECT_EQ(datasql("16122026"), "12/16/2026");
    EXPECT_EQ(datasql("16/12/2026"), "12/16/2026");
    EXPECT_EQ(datasql("16/12/202"), "");
    EXPECT_EQ(datasql("31/02/2026"), "");
}

TEST(Diasdomes, MonthLengths) {
    EXPECT_EQ(diasdomes(QStringLiteral("01/02/2024")), 29);
    EXPECT_EQ(diasdomes(QStringLiteral("01/02/2023")), 28);
    EXPECT_EQ(diasdomes(QStringLiteral("15/12/2026")), 31);
    EXPECT_EQ(diasdomes(QStringLiteral("01/02/1900")), 28);
    EXPECT_EQ(diasdomes(QStringLiteral("01/02/2000")), 29);
}

TEST(TextProcedures, Table) {
    EXPECT_EQ(tiraacento("Ação Ñandu"), "Acao Ñandu");
    EXPECT_EQ(tiraacento("ÀÉÎÕÜçÿ"), "AEIOUcÿ");
    EXPECT_EQ(tiraacentoxml("Ação & Cia"), "Acao e Cia");
    // Ñ loses its tilde here, while tiraacento keeps it.
    EXPECT_EQ(tiraacentoxml("Ö Ñ ì"), "Ö N ì");
    EXPECT_EQ(limpadoc("123.456.789-09"), "12345678909");
    EXPECT_EQ(limpadoc("(11) 9999-0000"), "1199990000");
    EXPECT_EQ(limpadoc("12.345.678/0001-95"), "12345678000195");
    EXPECT_EQ(valorponto("1.234,56"), "1234.56");
    EXPECT_EQ(valorponto("0,5"), "0.5");
    EXPECT_EQ(valorponto(""), "0");
    EXPECT_EQ(valorponto("  "), "0");
    EXPECT_EQ(valorponto("abc"), "0");
    EXPECT_EQ(formatavalor(QVariant()), "");
    EXPECT_EQ(formatavalor(0), "0,00");
    EXPECT_EQ(formatavalor(1234.5), "1.234,50");
    EXPECT_EQ(formatavalor(QStringLiteral("1234,567")), "1.234,57");
}

TEST(Validacpf, CheckDigits) {
    test::Ambiente amb;
    EXPECT_EQ(validacpf("12345678909"), "True");
    EXPECT_EQ(validacpf("12345678900"), "False");
    // Equal digits pass on the arithmetic alone: the weights 10 to 2 sum to 54, and 540 mod 11 =
    // 1, the first check digit. validacnpj refuses such a number.
    EXPECT_EQ(validacpf("11111111111"), "True");
    EXPECT_TRUE(amb.dialogos().mensagens.empty());
    EXPECT_EQ(validacpf("1234a678909"), "");
    ASSERT_EQ(amb.dialogos().mensagens.size(), 1u);
}

TEST(Validacnpj, CheckDigits) {
    EXPECT_TRUE(validacnpj("11222333000181"));
    EXPECT_FALSE(validacnpj("11222333000180"));
    EXPECT_FALSE(validacnpj("11111111111111"));
    EXPECT_FALSE(validacnpj("1122233300018"));
}

TEST(Cp1252, UndefinedBytesRoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    // Five byte values, such as 0x81, have no character in Windows-1252, yet they must survive
    // decoding and encoding.
    EXPECT_EQ(cp1252::encode(cp1252::decode(all)), all);
    EXPECT_EQ(cp1252::toByte(QChar(0x20AC)), 0x80);
    EXPECT_EQ(cp1252::encode(QStringLiteral("ã€✓")), QByteArray("\xE3\x80?"));
}
