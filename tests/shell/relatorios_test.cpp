#include "shell/apoio.h"

#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::test;

TEST(Relatorios, ElevenReportsModalNoRightsCheck) {
    Ambiente amb;
    Registro reg;
    // The reports menu checks no right itself, whatever the grid says.
    entra("ANA", {{"RELATÓRIOS", "NÃO"}, {"VENDAS", "NÃO"}});
    QString nomeEmpresa = QStringLiteral("Padaria Pão Quente");
    defineNomeDoPrincipal([&] { return nomeEmpresa; });
    relatorios& r = mostraMenu<relatorios>();
    EXPECT_EQ(r.nome->text(), "Padaria Pão Quente");

    const std::pair<Figura*, QString> botoes[] = {
        {r.Image6, "rela1"},  {r.Image10, "rela2"}, {r.Image8, "rela3"},  {r.Image12, "rela10"},
        {r.Image15, "rela4"}, {r.Image16, "rela5"}, {r.Image20, "rela11"}, {r.Image17, "rela9"},
        {r.Image18, "rela6"}, {r.Image13, "rela7"}, {r.Image14, "rela8"},
    };
    for (const auto& [botao, alvo] : botoes) {
        reg.abertos.clear();
        botao->click();
        EXPECT_EQ(reg.abertos, QStringList{alvo});
        // Only the sales report gets the hourglass; it puts the pointer back itself.
        EXPECT_EQ(ampulhetaAtiva(), alvo == u"rela3") << alvo.toStdString();
        cursorNormal();
        EXPECT_TRUE(carregado<relatorios>());
    }
    EXPECT_TRUE(amb.dialogos().mensagens.empty());

    // The name is copied at load: a later change reaches the reports only after a new load.
    nomeEmpresa = QStringLiteral("Outro Nome");
    tecla(r, Qt::Key_Escape);
    EXPECT_EQ(reg.principal, 1);
    EXPECT_EQ(mostraMenu<relatorios>().nome->text(), "Padaria Pão Quente");
    clica(r.barra);
    EXPECT_EQ(mostraMenu<relatorios>().nome->text(), "Outro Nome");
    // A report form not built yet leaves the pointer normal.
    reg.resposta = false;
    form<relatorios>().Image8->click();
    EXPECT_FALSE(ampulhetaAtiva());
}
