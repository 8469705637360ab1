#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "sales/arquivos.h"
#include "common/figuras.h"
#include "shell/apoio.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::test;

namespace {

void conta(const FileLayout& l, const QString& status, const QString& valor) {
    Db::open(l).insert(QStringLiteral("cada"), {{"a2", status}, {"a4", valor}, {"a1", "17/12/2026"}});
}
void lancamento(const QString& tp, const QString& valor) {
    Db::open(arq::cavoro18()).insert(QStringLiteral("cada"), {{"tp", tp}, {"valor", valor}});
}
void itemVenda(const QString& doc, const QString& total) {
    Db::open(arq::cavoro13()).insert(QStringLiteral("cada"), {{"doc", doc}, {"data", "10/11/2025"}, {"totalorca", total}});
}

}  // namespace

TEST(Financeiro, TotalsOverWholeHistory) {
    Ambiente amb;
    Registro reg;
    // Empty files: every total is "0,00".
    EXPECT_EQ(textoTotal(receber::totalEmAberto()), "0,00");
    EXPECT_EQ(textoTotal(caixa::saldoCaixa()), "0,00");
    EXPECT_EQ(textoTotal(totalVendas()), "0,00");

    conta(arq::cavoro7(), "Receber", "1.500,00");
    conta(arq::cavoro7(), "Receber", "250,00");
    conta(arq::cavoro7(), "Recebido", "999,00");
    conta(arq::cavoro8(), "Pagar", "1234,5");
    conta(arq::cavoro8(), "Paga", "10,00");
    lancamento("CRÉDITO", "100,00");
    lancamento("DÉBITO", "200,00");
    lancamento("DÉBITO", "50,00");
    // One sale of three item lines counts once; a second sale adds its own total.
    itemVenda("000001", "90,00");
    itemVenda("000001", "90,00");
    itemVenda("000001", "90,00");
    itemVenda("000002", "10,50");

    financeiro& f = form<financeiro>();
    EXPECT_FALSE(f.isVisible());
    aguardaFiguras();
    EXPECT_EQ(f.n1->text(), "1.750,00");
    EXPECT_EQ(f.n2->text(), "1.234,50");
    EXPECT_EQ(f.N3->text(), "-150,00");
    EXPECT_EQ(f.n4->text(), "100,50");
    EXPECT_TRUE(amb.dialogos().mensagens.empty());
}

TEST(Financeiro, RefusalMatrixAndUnloadAfterOpening) {
    Ambiente amb;
    Registro reg;
    // One blank in the key is another area: it must not refuse the receivables.
    entra("MARIA", {{"CONTAS A  RECEBER", "NÃO"}, {"CONTAS A RECEBER", "SIM"}, {"CAIXA", "SIM"},
                    {"RESULTADOS", "NÃO"}, {"FLUXO DE CAIXA", "Não"}});
    financeiro& f = mostraMenu<financeiro>();
    const QString recusa = mensagemRecusa("MARIA");

    const std::vector<std::function<void()>> receber = {
        [&] { tecla(f, Qt::Key_F4); }, [&] { f.Image7->click(); }, [&] { clica(f.Image14); }, [&] { clica(f.n1); }};
    for (const auto& gatilho : receber) {
        amb.dialogos().mensagens.clear();
        gatilho();
        ASSERT_EQ(amb.dialogos().textos(), QStringList{recusa});
        EXPECT_EQ(amb.dialogos().mensagens[0].icone, Icone::Informacao);
        EXPECT_FALSE(ampulhetaAtiva());
        EXPECT_TRUE(carregado<financeiro>());
    }
    amb.dialogos().mensagens.clear();
    tecla(f, Qt::Key_F6);
    clica(f.Image12);
    EXPECT_EQ(amb.dialogos().textos(), (QStringList{recusa, recusa}));
    // A click on n4 does nothing at all.
    clica(f.n4);
    EXPECT_TRUE(reg.abertos.isEmpty());
    EXPECT_EQ(amb.dialogos().mensagens.size(), 2u);

    // "Não" is not "NÃO": allowed. F7 opens the cash flow as F2 does; each opening unloads.
    tecla(f, Qt::Key_F7);
    EXPECT_EQ(reg.abertos, QStringList{"fluxo"});
    EXPECT_FALSE(carregado<financeiro>());
    tecla(mostraMenu<financeiro>(), Qt::Key_F3);
    EXPECT_TRUE(ampulhetaAtiva());  // the payables list puts the pointer back itself
    cursorNormal();
    clica(mostraMenu<financeiro>().N3);
    tecla(mostraMenu<financeiro>(), Qt::Key_F5);
    EXPECT_EQ(reg.abertos, (QStringList{"fluxo", "pagar_inicial", "caixa_inicial", "recibo_inicial"}));
    cursorNormal();

    // A screen not built yet: nothing visible happens, the menu stays and the pointer is normal.
    reg.resposta = false;
    financeiro& g = mostraMenu<financeiro>();
    tecla(g, Qt::Key_F3);
    EXPECT_TRUE(carregado<financeiro>());
    EXPECT_FALSE(ampulhetaAtiva());
}

TEST(Financeiro, BroughtBackAfterEscShowsTheFilesAsTheyAreNow) {
    Ambiente amb;
    Registro reg;
    conta(arq::cavoro7(), "Receber", "10,00");
    itemVenda("000001", "5,00");
    // Nothing loads the menu while it is not shown.
    conta(arq::cavoro7(), "Receber", "10,00");
    EXPECT_FALSE(carregado<financeiro>());

    financeiro& f = mostraMenu<financeiro>();
    aguardaFiguras();
    EXPECT_EQ(f.n1->text(), "20,00");
    EXPECT_EQ(f.n4->text(), "5,00");
    tecla(f, Qt::Key_Escape);
    EXPECT_EQ(reg.principal, 1);
    EXPECT_TRUE(carregado<financeiro>());
    // New sales meanwhile show when the menu is brought back, without a new load step.
    itemVenda("000002", "7,00");
    aguardaFiguras();
    EXPECT_EQ(f.n4->text(), "5,00");
    EXPECT_EQ(&mostraMenu<financeiro>(), &f);
    aguardaFiguras();
    EXPECT_EQ(f.n4->text(), "12,00");
    // The open receivables stay current while the menu is loaded.
    conta(arq::cavoro7(), "Receber", "1,00");
    EXPECT_EQ(f.n1->text(), "21,00");
    // The top bar unloads; the next showing computes again.
    clica(f.barra);
    EXPECT_FALSE(carregado<financeiro>());
    itemVenda("000003", "1,00");
    financeiro& g = mostraMenu<financeiro>();
    aguardaFiguras();
    EXPECT_EQ(g.n4->text(), "13,00");
}

TEST(Financeiro, UnreadableFileSaysSoAndLeavesItsTotalEmpty) {
    Ambiente amb;
    Registro reg;
    {
        QFile f(amb.arquivo("cavoro7.Mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    lancamento("CRÉDITO", "3,00");
    financeiro& f = form<financeiro>();
    aguardaFiguras();
    EXPECT_EQ(f.n1->text(), "");
    EXPECT_EQ(f.N3->text(), "3,00");
    ASSERT_EQ(amb.dialogos().mensagens.size(), 1u);
    EXPECT_TRUE(amb.dialogos().ultima().contains("cavoro7.Mdb")) << amb.dialogos().ultima().toStdString();
}

// A total of millions keeps its leading digits: the counter's font gets smaller until it fits.
TEST(Financeiro, MillionsKeepEveryDigit) {
    Ambiente amb;
    Registro reg;
    lancamento("CRÉDITO", "5.333.320,00");
    conta(arq::cavoro7(), "Receber", "12,00");
    financeiro& f = mostraMenu<financeiro>();
    aguardaFiguras();
    ASSERT_EQ(f.N3->text(), "5.333.320,00");
    for (QLabel* l : {f.N3, f.n1}) {
        l->ensurePolished();
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->contentsRect().width()) << l->text().toStdString();
    }
    // A small figure keeps the design's size.
    EXPECT_EQ(f.n1->font().pointSize(), 18);
    EXPECT_LT(f.N3->font().pointSize(), 18);
}
