// The birthday list and the greeting's e-mail text and click-to-chat address.
#include "agenda/niver_regras.h"
#include "common/db.h"
#include "registers/arquivos.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

using namespace cavoro;

// Checks the birthday module in two parts. The first test fills the client table and reads it back
// through the list for one day and the lookup by code, so the order of the inserts and the blank
// fields of some rows decide what it expects. The second needs no table: it passes phone texts
// straight to the link builder and compares whole addresses.
TEST(Niver, ListsTheClientsBornOnTheDay) {
    test::Ambiente amb;
    Db c = Db::open(arq::cavoro2());
    c.insert("cada", {{"cd", "000001"}, {"A1", "Zé"}, {"d", "17"}, {"m", "12"}, {"A3", "9 8765-4321"}, {"A16", "(11)"}, {"A5", "ze@x.com"}});
    c.insert("cada", {{"cd", "000002"}, {"A1", "Sem data"}});
    c.insert("cada", {{"cd", "000003"}, {"A1", "Bissexto"}, {"d", "29"}, {"m", "02"}});
    c.insert("cada", {{"cd", "000004"}, {"A1", "Ana"}, {"d", "17"}, {"m", "12"}});
    c.insert("cada", {{"cd", "000005"}, {"A1", "Maio"}, {"d", "17"}, {"m", "05"}});
    // No day or month here: this row serves only the phone check, with an area code in A16 and a
    // number that already carries one.
    c.insert("cada", {{"cd", "000006"}, {"A1", "Com DDI"}, {"A16", "11"}, {"A3", "+55 11 98765-4321"}});
    const auto l = niver::doDia("17", "12");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].nome, "Zé");  // table order
    EXPECT_EQ(l[0].diaMes, "17/12");
    EXPECT_EQ(l[1].cd, "000004");
    // A 29 February birthday is not moved to the 28th.
    EXPECT_EQ(niver::doDia("28", "02").size(), 0u);
    EXPECT_EQ(niver::doDia("29", "02").size(), 1u);
    // Clients 000002 and 000006 have no birth date, yet blank arguments must not match them.
    EXPECT_TRUE(niver::doDia("", "").empty());
    ASSERT_EQ(niver::doDia("17", "05").size(), 1u);  // the same day of another month
    EXPECT_EQ(niver::doDia("17", "05")[0].nome, "Maio");

    const auto s = niver::cliente("000001");
    ASSERT_TRUE(s);
    // A16 and A3 are joined with nothing between them.
    EXPECT_EQ(s->fone, "(11)9 8765-4321");
    EXPECT_EQ(s->email, "ze@x.com");
    EXPECT_FALSE(niver::cliente("000099"));
    EXPECT_EQ(niver::cliente("000006")->fone, "+55 11 98765-4321");  // its own codes: no area code before
    EXPECT_EQ(niver::textoEmail("Zé"), "\r\nAos cuidados de: \r\nZé\r\n   \r\n" + niver::kFrase);
}

TEST(Niver, GreetingLinkCarriesTheDigitsAndTheEncodedText) {
    const QString base = "https://api.whatsapp.example";
    // Percent-encoded UTF-8: "á" is %C3%A1, a line feed %0A.
    const QString texto =
        "&text=Ol%C3%A1.%20Tudo%20bem%3F%20%0AQue%20a%20alegria%20da%20celebra%C3%A7%C3%A3o%20do%20seu%20aniversario%20se%20"
        "fa%C3%A7a%20presente%20em%20todos%20os%20dias%20do%20seu%20novo%20ano%21%20Parabens%21%0A";
    struct Caso { QString fone; QString phone; };
    // 019 99999-0000 loses its leading zero, then gains 55: 5519999990000.
    const std::vector<Caso> casos{
        {"(11) 9 8765-4321", "5511987654321"},
        {"019 99999-0000", "5519999990000"},
        {"11 98765-4321 ramal 2", "55119876543212"},
        {"011 98765-4321", "5511987654321"},
        // Written with its country code: 55 once.
        {"+55 11 98765-4321", "5511987654321"},
        {" +55 (11) 98765-4321", "5511987654321"},
    };
    // The base address with or without a "/" at its end.
    for (const QString& b : {base, base + "/", base + "//"})
        for (const Caso& c : casos)
            EXPECT_EQ(niver::endereco(b, c.fone).toString(QUrl::FullyEncoded), base + "/send?phone=" + c.phone + texto)
                << b.toStdString() << " " << c.fone.toStdString();
    // Spaces and the hyphen go, but the parentheses stay.
    EXPECT_EQ(niver::limpaFone("(11) 9 8765-4321"), "(11)987654321");
    // Zeros alone count as no number, like an empty text.
    for (const QString& semDigitos : {QString(), QString("(--) "), QString("000")})
        EXPECT_TRUE(niver::endereco(base, semDigitos).isEmpty());
}
