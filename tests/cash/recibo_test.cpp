// Stand-alone receipts on the offscreen platform: typed, saved, listed with their count and total,
// printed to PDF through the report layout (its text checked), deleted behind the right.
#include "cash/arquivos.h"
#include "cash/recibo_grava.h"
#include "cash/recibo_inicial.h"
#include "cash/recibo_regras.h"
#include "catalogue/caixavalor.h"
#include "common/figuras.h"
#include "common/ui/releitura.h"
#include "common/ui/rights.h"
#include "reports/arquivos.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

class Recibos : public ::testing::Test {
protected:
    void TearDown() override {
        descarrega<recibo_grava>();
        descarrega<recibo_inicial>();
        QApplication::processEvents();
    }
    test::Ambiente amb;
};

void digita(recibo_grava& ed, const QString& valor, const QString& pagador, const QString& referente) {
    ed.A1->setText(valor);
    ed.A2->setText("cento e cinquenta reais");
    ed.A3->setEditText(pagador);
    ed.A4->setText(referente);
    ed.A10->setText("NF-77");
    ed.A6->setPlainText("linha 1\nlinha 2");
    ed.A7->setEditText("MARIA");
}

}  // namespace

TEST_F(Recibos, NovoCadastroComecaVazioENuncaTrocaOPagadorDeUmRecibo) {
    recibo_grava& ed = form<recibo_grava>();
    digita(ed, "150,00", "João", "Conserto");
    amb.dialogos().respostas = {false};
    ed.grava();
    ASSERT_EQ(ed.NR->text(), "000001");
    EXPECT_GE(ed.NR->width(), 60);  // the code of the receipt on screen can be read
    recibo_inicial& l = form<recibo_inicial>();
    l.Image14->click();
    EXPECT_TRUE(ed.NR->text().isEmpty());
    EXPECT_EQ(ed.A1->text(), "0,00");
    EXPECT_TRUE(ed.A3->currentText().isEmpty());
    EXPECT_TRUE(ed.A4->text().isEmpty());
    digita(ed, "80,00", "Ana", "Aluguel");
    amb.dialogos().respostas = {false};
    ed.grava();
    EXPECT_EQ(ed.NR->text(), "000002");
    EXPECT_EQ(Db::open(arq::cavoro9()).scalar("SELECT A3 FROM cada WHERE cd = '000001'").toString(), "João");
}

TEST_F(Recibos, GravadoListadoImpressoEmPdfEApagado) {
    recibo_grava& ed = form<recibo_grava>();
    // The value first, then the payer.
    ed.grava();
    ed.A1->setText("0,01");
    ed.grava();
    EXPECT_EQ(amb.dialogos().textos(), QStringList({"O campo [Valor], não pode ficar em branco.",
                                                    "O campo [Recebemos de], não pode ficar em branco."}));
    digita(ed, "150,00", "João D'Ávila", "Conserto do portão");
    amb.dialogos().respostas = {false};
    ed.grava();
    EXPECT_EQ(ed.NR->text(), "000001");
    ed.A1->setText("150,00");
    amb.dialogos().respostas = {true};
    ed.grava();  // the same receipt again: still one row
    digita(ed, "1.000,00", "Ana", "Aluguel");
    amb.dialogos().respostas = {true};
    ed.grava();
    EXPECT_EQ(Db::open(arq::cavoro9()).scalar("SELECT COUNT(*) FROM cada").toInt(), 2);

    recibo_inicial& l = form<recibo_inicial>();
    l.nome->setText("Padaria São João");
    ASSERT_EQ(l.Grid1->rowCount(), 2);
    aguardaFiguras();
    EXPECT_EQ(l.NR->text(), "2 recibos. -  Total R$ 1.150,00");
    EXPECT_EQ(l.Grid1->texto(0, 2), "  ");
    l.A1->setText("joão d'");
    l.pesquisaNome();
    ASSERT_EQ(l.Grid1->rowCount(), 1);
    EXPECT_EQ(l.Grid1->texto(0, 4), "João D'Ávila");
    l.D1->setText("18/12/2026");
    l.D2->setText("31/12/2026");
    l.pesquisaData();
    aguardaFiguras();
    EXPECT_EQ(l.NR->text(), "0 recibos. -  Total R$ 0");
    l.verTodos();
    aguardaFiguras();

    // The print: the question, the scratch row, the layout to PDF.
    QFile::copy(test::pastaFonte() + "/resources/programa/recibo.rpt", amb.arquivo("recibo.rpt"));
    const QString pdf = amb.arquivo("recibo.pdf");
    ASSERT_TRUE(l.imprimir("000001", pdf)) << amb.dialogos().ultima().toStdString();
    const Db rascunho = Db::open(arq::cavoro12());
    EXPECT_EQ(rascunho.scalar("SELECT COUNT(*) FROM cada").toInt(), 1);
    EXPECT_EQ(rascunho.scalar("SELECT a9 FROM cada").toString(), "MARIA");
    EXPECT_EQ(rascunho.scalar("SELECT empe1 FROM cada").toString(), "Padaria São João");
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* t : {"Padaria São João", "RECIBO", "000001", "150,00", "João D'Ávila", "cento e cinquenta reais",
                          "Conserto do portão", "NF-77", "17/12/2026", "MARIA", "Recebido por"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains("linha 1"));  // the notes are not printed

    // Deletion behind the right; the row leaves the grid, the count line stays.
    Sessao::atual().defineUsuario("ANA");
    Sessao::atual().preencheGrade({{"RECIBO AVULSO", "APAGAR", "NÃO"}});
    emit l.Grid1->duploClique(0, 1);
    EXPECT_EQ(amb.dialogos().ultima(), mensagemRecusa("ANA"));
    Sessao::atual().limpa();
    amb.dialogos().respostas = {true};
    emit l.Grid1->duploClique(0, 1);
    EXPECT_EQ(amb.dialogos().ultima(), "Confirma EXCLUSÃO do recibo? João D'Ávila");
    EXPECT_EQ(l.Grid1->rowCount(), 1);
    EXPECT_EQ(l.NR->text(), "2 recibos. -  Total R$ 1.150,00");
    EXPECT_EQ(Db::open(arq::cavoro9()).scalar("SELECT COUNT(*) FROM cada").toInt(), 1);

    // Editing opens the receipt in the editor.
    emit l.Grid1->duploClique(0, 0);
    EXPECT_EQ(form<recibo_grava>().NR->text(), "000002");
    EXPECT_EQ(form<recibo_grava>().A3->currentText(), "Ana");
}

// "Ver todos" and a search that lists every receipt read their rows a page at a time as the list
// scrolls; the count and total cover every receipt, each row keeps its pictures.
TEST_F(Recibos, VerTodosLePorPaginas) {
    {
        Db db = Db::open(arq::cavoro9());
        Transaction tx(db);
        for (int i = 1; i <= 450; ++i)
            db.insert("cada", {{"cd", QString::number(i).rightJustified(6, u'0')},
                               {"data", QDate(2026, 1, 1).addDays(450 - i)},  // the newest code the oldest day
                               {"A1", i == 7 ? "1.234,5" : "10,00"},
                               {"A3", QStringLiteral("Pagador %1").arg(i % 3)}});
        tx.commit();
    }
    const QString rotulo = "450 recibos. -  Total R$ 5.724,50";
    recibo_inicial& l = form<recibo_inicial>();
    l.verTodos();
    EXPECT_EQ(l.Grid1->rowCount(), 200);
    EXPECT_EQ(l.Grid1->texto(0, 6), "000450");
    EXPECT_EQ(l.Grid1->texto(0, 3), "01/01/2026");
    while (l.Grid1->temMais()) l.Grid1->leMais();
    ASSERT_EQ(l.Grid1->rowCount(), 450);
    EXPECT_EQ(l.Grid1->texto(449, 6), "000001");
    EXPECT_EQ(l.Grid1->texto(443, 5), "1.234,50");
    EXPECT_EQ(l.Grid1->texto(449, 2), "  ");  // the print picture's cell
    aguardaFiguras();
    QCoreApplication::processEvents();
    EXPECT_EQ(l.NR->text(), rotulo);

    // An empty payer box lists them all too, by payer then code.
    l.A1->clear();
    l.pesquisaNome();
    EXPECT_EQ(l.Grid1->rowCount(), 200);
    while (l.Grid1->temMais()) l.Grid1->leMais();
    ASSERT_EQ(l.Grid1->rowCount(), 450);
    EXPECT_EQ(l.Grid1->texto(0, 4), "Pagador 0");
    EXPECT_EQ(l.Grid1->texto(0, 6), "000003");
    EXPECT_EQ(l.Grid1->texto(449, 4), "Pagador 2");
    aguardaFiguras();
    QCoreApplication::processEvents();
    EXPECT_EQ(l.NR->text(), rotulo);

    // A period: only its days, with their own count.
    l.D1->setText("01/01/2026");
    l.D2->setText("02/01/2026");
    l.pesquisaData();
    ASSERT_EQ(l.Grid1->rowCount(), 2);
    EXPECT_EQ(l.Grid1->texto(0, 6), "000450");
    aguardaFiguras();
    QCoreApplication::processEvents();
    EXPECT_EQ(l.NR->text(), "2 recibos. -  Total R$ 20,00");

    // Brought back after a receipt of the period was saved elsewhere: the same search, read again.
    Db::open(arq::cavoro9()).insert("cada", {{"cd", "000451"}, {"data", QDate(2026, 1, 2)}, {"A1", "5,00"}, {"A3", "Outro"}});
    releSeMudou(&l);
    ASSERT_EQ(l.Grid1->rowCount(), 3);
    EXPECT_EQ(l.Grid1->texto(2, 6), "000451");
    aguardaFiguras();
    QCoreApplication::processEvents();
    EXPECT_EQ(l.NR->text(), "3 recibos. -  Total R$ 25,00");
}

// An older file holding one code on two receipts: each line prints its own receipt.
TEST_F(Recibos, CadaLinhaDeUmCodigoRepetidoImprimeOSeuRecibo) {
    {
        Db db = Db::open(arq::cavoro9());
        for (const char* pagador : {"Ana", "Bruno"})
            db.insert("cada", {{"cd", "000003"}, {"data", QDate(2026, 12, 17)}, {"A1", "10,00"}, {"A3", pagador}});
    }
    recibo_inicial& l = form<recibo_inicial>();
    l.verTodos();
    ASSERT_EQ(l.Grid1->rowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto linhas = recibo::linhasImpressao("000003", "Loja", l.Grid1->carimbo(i).linha());
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0].text("a3"), l.Grid1->texto(i, 4));
    }
}
