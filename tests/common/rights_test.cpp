/*
 * Checks which operations the rights grid allows, first through permitido with the user and grid
 * passed in, then through direito, which works from the current Sessao and shows a message on
 * refusal. A signed-in user is refused only where a row matches module and operation exactly and
 * says NÃO; a missing row allows.
 */
#include "common/ui/rights.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

using namespace cavoro;

TEST(Rights, RuleTable) {
    const std::vector<Direito> grade = {
        {"VENDAS", "ACESSO", "SIM"},
        {"  ", "", ""},
        {"CAIXA", "ACESSO", "SIM"},
        {"CAIXA", "ACESSO", "NÃO"},          // a later NÃO refuses
        {"CLIENTES", "APAGAR", "Não"},       // another spelling allows
        {"CONTAS A  RECEBER", "ACESSO", "NÃO"},
    };
    struct Case { QString user, modulo, op; bool allowed; } cases[] = {
        {"", "CAIXA", "ACESSO", true},                    // nobody signed in
        {"ANA", "VENDAS", "ACESSO", true},
        {"ANA", "VENDAS", "APAGAR", true},                // no row
        {"ANA", "CAIXA", "ACESSO", false},
        {"ANA", "CLIENTES", "APAGAR", true},
        {"ANA", "CONTAS A  RECEBER", "ACESSO", false},
        {"ANA", "CONTAS A RECEBER", "ACESSO", true},      // one blank never matches
        {"ANA", "caixa", "ACESSO", true},                 // case counts
        {"ANA", "  ", "", true},                          // a separator row is no right
    };
    for (const auto& c : cases)
        EXPECT_EQ(permitido(c.user, grade, c.modulo, c.op), c.allowed)
            << c.user.toStdString() << " " << c.modulo.toStdString() << " " << c.op.toStdString();
    // An empty grid refuses nothing, even to a signed-in user.
    EXPECT_TRUE(permitido("ANA", {}, "CAIXA", "ACESSO"));
}

TEST(Rights, RefusalShowsMessageEachTime) {
    test::Ambiente amb;
    Sessao::atual().defineUsuario("MARIA");
    Sessao::atual().preencheGrade({{"VENDAS", "APAGAR", "NÃO"}});
    EXPECT_TRUE(direito("VENDAS", "ACESSO"));
    EXPECT_TRUE(amb.dialogos().mensagens.empty());
    EXPECT_FALSE(direito("VENDAS", "APAGAR"));
    // The refused call is repeated because each refusal must add its own message, giving the two
    // counted below; the allowed ACESSO call added none.
    EXPECT_FALSE(direito("VENDAS", "APAGAR"));
    ASSERT_EQ(amb.dialogos().mensagens.size(), 2u);
    EXPECT_EQ(amb.dialogos().mensagens[0].texto, "Aviso:\r\nMARIA\r\nSua senha não permite a operação, verifique.");
    EXPECT_EQ(amb.dialogos().mensagens[0].icone, Icone::Informacao);
    EXPECT_TRUE(amb.dialogos().mensagens[0].titulo.isEmpty());
}
