#include "agenda/arquivos.h"
#include "common/figuras.h"
#include "common/ui/procedures.h"
#include "shell/apoio.h"
#include "stock/arquivos.h"

#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::test;

namespace {
void item(const QString& cd, const QString& data, const QString& op, const QString& forn, const QString& doc,
          const QString& produto) {
    Db::open(arq::cavoro17()).insert(QStringLiteral("cada"), {{"cd", cd},
                                                             {"data", data},
                                                             {"operacao", op},
                                                             {"fornecedor", forn},
                                                             {"documento", doc},
                                                             {"codigo", produto}});
}
void empresa(const QString& nome, const QString& x10) {
    Db::open(arq::cavoro1())
        .update(QStringLiteral("empresa"), {{"nome", codifica(kChaveEmpresa, nome, 1)}, {"x10", x10}}, {}, {});
}
}  // namespace

TEST(Operacional, CountsAppointmentsAndStockDocuments) {
    Ambiente amb;
    Registro reg;
    operacional& vazio = form<operacional>();
    aguardaFiguras();
    EXPECT_EQ(vazio.n1->text(), "0");
    EXPECT_EQ(vazio.n2->text(), "0");
    EXPECT_EQ(vazio.nome->text(), "");
    descarrega<operacional>();

    Db ag = Db::open(arq::cavoro16());
    ag.insert(QStringLiteral("cada"), {{"data", "17/12/2026"}});
    ag.insert(QStringLiteral("cada"), {{"data", "01/01/2020"}});
    // One document of three item rows counts once; each header difference makes another document.
    item("000001", "10/12/2026", "Entrada", "ACME", "123", "000001");
    item("000001", "10/12/2026", "Entrada", "ACME", "123", "000002");
    item("000001", "10/12/2026", "Entrada", "ACME", "123", "000003");
    item("000001", "10/12/2026", "Entrada", "OUTRO", "123", "000001");
    item("000001", "11/12/2026", "Entrada", "ACME", "123", "000001");
    item("000002", "10/12/2026", "Saída", "", "", "000001");
    EXPECT_EQ(contaDocumentosEstoque(), 4);
    // The stock documents' count is kept by their file: it stands with the menu.
    operacional& o = form<operacional>();
    EXPECT_EQ(o.n1->text(), "2");
    EXPECT_EQ(o.n2->text(), "4");

    // A saved appointment or stock document shows at once while the menu is loaded.
    ag.insert(QStringLiteral("cada"), {{"data", "18/12/2026"}});
    EXPECT_EQ(o.n1->text(), "3");
    item("000003", "11/12/2026", "Entrada", "", "", "000001");
    EXPECT_EQ(o.n2->text(), "5");
    // Not loaded, nothing loads for a save; the next load counts.
    descarrega<operacional>();
    ag.insert(QStringLiteral("cada"), {{"data", "19/12/2026"}});
    EXPECT_FALSE(carregado<operacional>());
    EXPECT_EQ(form<operacional>().n1->text(), "4");
    EXPECT_EQ(form<operacional>().n2->text(), "5");
}

TEST(Operacional, AppTestRightsAndPages) {
    Ambiente amb;
    Registro reg;
    empresa("Mercado São João", "");
    entra("ANA", {{"SMS", "SIM"}, {"ESTOQUE", "NÃO"}, {"RELATÓRIOS", "NÃO"}});
    operacional& o = mostraMenu<operacional>();
    EXPECT_EQ(o.nome->text(), "Mercado São João");

    // No app account: its own refusal, no rights message, even for a user holding SMS.
    o.Image5->click();
    EXPECT_EQ(amb.dialogos().textos(), QStringList{kAplicativoNaoConfigurado});
    EXPECT_EQ(amb.dialogos().mensagens[0].icone, Icone::Nenhum);
    // An id entered meanwhile has no effect until the menu loads again.
    Db::open(arq::cavoro1()).exec(QStringLiteral("UPDATE empresa SET x10 = ?"), {QStringLiteral("77")});
    tecla(o, Qt::Key_F3);
    EXPECT_EQ(amb.dialogos().mensagens.size(), 2u);
    clica(o.barra);
    ASSERT_FALSE(carregado<operacional>());
    operacional& p = mostraMenu<operacional>();
    tecla(p, Qt::Key_F3);
    EXPECT_EQ(reg.abertos, QStringList{"sms"});

    // Stock refused from the key, the button, the tile and its count; pointer untouched.
    amb.dialogos().mensagens.clear();
    tecla(p, Qt::Key_F1);
    p.Image4->click();
    clica(p.Image6);
    clica(p.n2);
    EXPECT_EQ(amb.dialogos().mensagens.size(), 4u);
    EXPECT_FALSE(ampulhetaAtiva());
    // Agenda from the tile and the count; the store on F4 (key only); the menu stays open.
    clica(p.Image8);
    clica(p.n1);
    tecla(p, Qt::Key_F4);
    EXPECT_EQ(reg.abertos, (QStringList{"sms", "agenda_inicial", "agenda_inicial", "loja_inicial"}));
    EXPECT_TRUE(carregado<operacional>());

    // Reports refused; the support menu has no right to check.
    tecla(p, Qt::Key_F5);
    EXPECT_FALSE(carregado<relatorios>());
    tecla(p, Qt::Key_F6);
    EXPECT_TRUE(carregado<suporte_menu>());
    EXPECT_TRUE(carregado<operacional>());

    // The resale page: No opens nothing, Yes opens the https address.
    amb.dialogos().mensagens.clear();
    amb.dialogos().respostas = {false, true};
    tecla(p, Qt::Key_F7);
    EXPECT_TRUE(reg.paginas.isEmpty());
    tecla(p, Qt::Key_F7);
    ASSERT_EQ(reg.paginas.size(), 1);
    EXPECT_EQ(reg.paginas[0].toString(), enderecoPadrao(Endereco::RevendaEmail));
    EXPECT_EQ(reg.paginas[0].scheme(), "https");
    EXPECT_EQ(amb.dialogos().mensagens[0].texto, kConfirmaInternet);
    EXPECT_EQ(amb.dialogos().mensagens[0].icone, Icone::Pergunta);
    EXPECT_TRUE(amb.dialogos().mensagens[0].titulo.isEmpty());

    // Esc brings the main window forward and leaves the menu loaded.
    tecla(p, Qt::Key_Escape);
    EXPECT_EQ(reg.principal, 1);
    EXPECT_TRUE(carregado<operacional>());
}

TEST(Operacional, ReportsMenuOpensWhenAllowed) {
    Ambiente amb;
    Registro reg;
    tecla(mostraMenu<operacional>(), Qt::Key_F5);
    EXPECT_TRUE(carregado<relatorios>());
    EXPECT_TRUE(form<relatorios>().isVisible());
}
