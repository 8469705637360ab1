// The stock screens offscreen: the editor's lines and totals, its save with its questions and
// refusals, the NF-e import onto it, the payment, the movement list and the quick movement.
#include "accounts/arquivos.h"
#include "accounts/contas.h"
#include "registers/arquivos.h"
#include "registers/historico.h"
#include "reports/relatorios_regras.h"
#include "cash/arquivos.h"
#include "catalogue/arquivos.h"
#include "catalogue/caixavalor.h"
#include "catalogue/estoque.h"
#include "catalogue/produtos_telas.h"
#include "common/db.h"
#include "common/ui/rights.h"
#include "common/ui/telas.h"
#include "stock/arquivos.h"
#include "stock/entrada_estoque.h"
#include "stock/estoque_grava.h"
#include "stock/estoque_inicial.h"
#include "stock/estoque_pagamento.h"
#include "stock/frmnfe.h"
#include "common/ui/regradata.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <functional>
#include <map>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

void sai(QWidget* w) {
    QFocusEvent ev(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &ev);
}

void descarregaTudo() {
    descarrega<estoque_grava>();
    descarrega<estoque_inicial>();
    descarrega<estoque_pagamento>();
    descarrega<FrmNFe>();
    descarrega<entrada_estoque>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Tela {
    test::Ambiente amb;
    Tela() { descarregaTudo(); }
    ~Tela() {
        descarregaTudo();
        Sessao::atual().limpa();
        escolheXml() = nullptr;
    }
    test::ScriptedDialogs& d() { return amb.dialogos(); }
};

// A user who may not do `operacao` of "ESTOQUE".
void semDireito(const QString& operacao) {
    Sessao::atual().defineUsuario("Ana");
    Sessao::atual().preencheGrade({{"ESTOQUE", operacao, "NÃO"}});
}

void lanca(estoque_grava& e, const QString& q, const QString& nome, const QString& valor) {
    e.D1->setText(q);
    e.D2->setEditText(nome);
    e.D3->setText(valor);
    e.adicionaLinha();
}

int linhasMovimento() { return Db::open(arq::cavoro17()).scalar("SELECT COUNT(*) FROM cada").toInt(); }

}  // namespace

TEST(EstoqueGravaTela, LinesAndTotals) {
    Tela t;
    estoque_grava& e = form<estoque_grava>();
    EXPECT_EQ(e.A3->currentText(), "Entrada");
    EXPECT_EQ(e.MM->text(), "0");
    t.d().respostas = {true, true, false};
    lanca(e, "2", "Caneta", "10,00");
    lanca(e, "", "Lápis", "5,50");  // an emptied quantity is 1
    lanca(e, "1", "Não confirmado", "1,00");
    EXPECT_EQ(t.d().textos(), (QStringList{"Confirma lançamento?", "Confirma lançamento?", "Confirma lançamento?"}));
    ASSERT_EQ(e.Grid1->rowCount(), 2);
    EXPECT_EQ(e.Grid1->texto(1, 0), "1");
    EXPECT_EQ(e.Grid1->texto(1, 4), "5,50");
    EXPECT_EQ(e.VV1->text(), "25,50");
    EXPECT_EQ(e.VV5->text(), "25,50");
    EXPECT_EQ(e.D2->currentText(), "Não confirmado");  // answered No: the entry fields keep their contents

    // Leaving freight, taxes and discount applies the formula.
    e.VV2->setText("3");
    sai(e.VV2);
    e.VV3->setText("1,5");
    sai(e.VV3);
    e.VV4->setText("2");
    sai(e.VV4);
    EXPECT_EQ(e.VV5->text(), "28,00");
    e.VV2->setText("");
    sai(e.VV2);
    EXPECT_EQ(e.VV2->text(), "0,00");
    EXPECT_EQ(e.VV5->text(), "25,00");

    // A line taken back goes into the entry fields and out of both totals.
    e.tiraLinha(0);
    EXPECT_EQ(e.D1->text(), "2");
    EXPECT_EQ(e.D2->currentText(), "Caneta");
    EXPECT_EQ(e.D3->text(), "10,00");
    EXPECT_EQ(e.VV1->text(), "5,50");
    EXPECT_EQ(e.VV5->text(), "5,00");
    ASSERT_EQ(e.Grid1->rowCount(), 1);

    // Leaving the value with a product and a zero value asks nothing; a quantity that is no number
    // is refused when the line is added.
    t.d().mensagens.clear();
    e.D2->setEditText("Caneta");
    e.D3->setText("0,00");
    sai(e.D3);
    EXPECT_TRUE(t.d().mensagens.empty());
    t.d().respostas = {true};
    lanca(e, ",", "Caneta", "1,00");
    EXPECT_EQ(t.d().ultima(), "A quantidade digitada não é um número.");
    EXPECT_EQ(e.Grid1->rowCount(), 1);

    // The header boxes' leaving rules.
    e.A1->setEditText("  D'Ávila \"ME\" ");
    sai(e.A1);
    EXPECT_EQ(e.A1->currentText(), "DÁvila ME ");
    // The operation is one of its two: "saida" is "Saída", any other text refused, never an entry.
    e.A3->setEditText("saida");
    sai(e.A3);
    EXPECT_EQ(e.A3->currentText(), "Saída");
    t.d().mensagens.clear();
    e.A3->setEditText("Devolução");
    e.grava();
    EXPECT_EQ(t.d().textos(), QStringList{"Escolha na lista a operação: Entrada ou Saída."});
    EXPECT_EQ(e.A3->currentText(), "Devolução");
    EXPECT_EQ(e.NR->text(), "");
}

TEST(EstoqueGravaTela, AfterALineTheQuantityIsSelectedAndEveryHeadingShowsItsStart) {
    Tela t;
    estoque_grava& e = form<estoque_grava>();
    e.show();
    e.activateWindow();
    QApplication::processEvents();
    // The question takes the window's activation away while the line is added, as a real dialog
    // does; the focus comes back with the window.
    QWidget outra;
    outra.show();
    outra.activateWindow();
    QApplication::processEvents();
    t.d().respostas = {true};
    lanca(e, "3", "Caneta", "2,00");
    e.activateWindow();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_EQ(e.Grid1->rowCount(), 1);
    EXPECT_EQ(e.D1->text(), "1");
    EXPECT_EQ(e.D1->selectedText(), "1");  // typing 50 gives 50, never 150

    // A heading whose column is narrower than its title still shows the title's start.
    e.resize(900, 600);
    QApplication::processEvents();
    const QHeaderView* h = e.Grid1->horizontalHeader();
    for (int c = 0; c < h->count(); ++c) {
        const QString titulo = e.Grid1->model()->headerData(c, Qt::Horizontal).toString();
        if (h->sectionSize(c) < h->fontMetrics().horizontalAdvance(titulo))
            EXPECT_TRUE(h->defaultAlignment() & Qt::AlignLeft) << titulo.trimmed().toStdString();
    }
}

TEST(EstoqueGravaTela, ProductLookupsFillTheLine) {
    Tela t;
    {
        Db db = Db::open(arq::cavoro6());
        db.insert("cada", {{"CD", "000007"}, {"A1", "2"}, {"A3", "Caderno"}, {"A10", "12,30"}});
        db.insert("cada", {{"CD", "000008"}, {"A1", "1"}, {"A3", "Borracha"}, {"A10", "1,10"}});
    }
    estoque_grava& e = form<estoque_grava>();
    EXPECT_EQ(e.D2->itemText(0), "Borracha");  // products in internal-code order
    e.D4->setText("000007");
    sai(e.D4);
    EXPECT_EQ(e.D2->currentText(), "Caderno");
    EXPECT_EQ(e.D3->text(), "12,30");
    e.D2->setEditText("BORRACHA");
    sai(e.D2);
    EXPECT_EQ(e.D4->text(), "000008");
    EXPECT_EQ(e.D3->text(), "1,10");
    e.D4->setText("999999");
    sai(e.D4);
    EXPECT_EQ(e.D4->text(), "999999");
    EXPECT_EQ(e.D3->text(), "1,10");
}

TEST(EstoqueGravaTela, SaveQuestionsRefusalsAndSuccess) {
    Tela t;
    estoque_grava& e = form<estoque_grava>();

    // Refused right: nothing asked, nothing written, the margin box untouched.
    semDireito("GRAVAR");
    e.MM->setText("");
    e.grava();
    EXPECT_EQ(t.d().textos(), QStringList{mensagemRecusa("Ana")});
    EXPECT_EQ(e.MM->text(), "");
    Sessao::atual().limpa();

    // Empty grid, zero margin: the margin notice, the question, then the refusal.
    t.d().mensagens.clear();
    t.d().respostas = {true};
    e.grava();
    EXPECT_EQ(t.d().textos(), (QStringList{"Não foi registrado a margem para o valor de venda.", "Confirma movimentação?",
                                           "Lance o produto antes de  gravar."}));
    EXPECT_EQ(e.MM->text(), "0");

    // No supplier: refused after the question, no code taken.
    t.d().respostas = {true};
    lanca(e, "3", "Cola branca", "2,00");
    e.MM->setText("30");
    t.d().mensagens.clear();
    t.d().respostas = {true};
    e.grava();
    EXPECT_EQ(t.d().textos(), (QStringList{"Confirma movimentação?", "O campo [Nome], não pode ficar em branco."}));
    EXPECT_EQ(e.NR->text(), "");

    // A margin that is no number is refused before anything is written.
    e.A1->setEditText("Atacado");
    e.MM->setText("3O");
    t.d().mensagens.clear();
    t.d().respostas = {true};
    e.grava();
    EXPECT_TRUE(t.d().ultima().contains("margem"));
    EXPECT_EQ(linhasMovimento(), 0);

    // Saved: the code shown, the stock counted, the screen kept when asked not to clear.
    e.MM->setText("30");
    t.d().mensagens.clear();
    t.d().respostas = {true, false};
    e.grava();
    EXPECT_EQ(t.d().textos(), (QStringList{"Confirma movimentação?", "Operação realizada com sucesso.",
                                           "Deseja limpar a tela para uma nova movimentação?"}));
    EXPECT_EQ(e.NR->text(), "000001");
    EXPECT_EQ(e.nrx->text(), "000001");
    EXPECT_EQ(estoqueAtual("000001"), Money::fromInt(3));

    // Saved again and cleared.
    t.d().respostas = {true, true};
    e.grava();
    EXPECT_EQ(linhasMovimento(), 1);
    EXPECT_EQ(e.NR->text(), "");
    EXPECT_EQ(e.Grid1->rowCount(), 0);
    EXPECT_EQ(e.VV5->text(), "0,00");
    EXPECT_EQ(e.MM->text(), "30");

    // Browsing loads it back as stored.
    e.navega(Movimento::Ultimo);
    EXPECT_EQ(e.NR->text(), "000001");
    EXPECT_EQ(e.A1->currentText(), "Atacado");
    EXPECT_EQ(e.Grid1->texto(0, 3), "2,00");
}

TEST(EstoqueGravaTela, ImportStartsANewDocumentOrChangesNothing) {
    CAVORO_PRECISA_SHARED();
    Tela t;
    estoque_grava& e = form<estoque_grava>();
    t.d().respostas = {true, true, false};
    lanca(e, "1", "Item antigo", "1,00");
    e.A1->setEditText("Fornecedor antigo");
    e.MM->setText("10");
    e.grava();
    ASSERT_EQ(e.NR->text(), "000001");

    // A damaged file: a message, the loaded document as it was, the import closed.
    QFile::copy(test::pastaShared() + "/nfe-samples/nfe55-nfeProc-homologacao-RS-2018.xml", t.amb.arquivo("nota.xml"));
    {
        QFile f(t.amb.arquivo("quebrada.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<nfeProc><NFe><infNFe>");
    }
    QString escolhido = t.amb.arquivo("quebrada.xml");
    escolheXml() = [&](const QString&, const QString&) -> std::optional<QString> { return escolhido; };
    t.d().aoModal = [](QWidget* w) { qobject_cast<FrmNFe*>(w)->Command12->click(); };
    t.d().mensagens.clear();
    e.importaXml();
    EXPECT_TRUE(t.d().ultima().contains("não é um XML válido"));
    EXPECT_FALSE(carregado<FrmNFe>());
    EXPECT_EQ(e.NR->text(), "000001");
    EXPECT_EQ(e.Grid1->texto(0, 2), "Item antigo");

    // A good note on a loaded document starts a new one: saving it never replaces the old.
    escolhido = t.amb.arquivo("nota.xml");
    e.importaXml();
    EXPECT_EQ(e.NR->text(), "");
    EXPECT_EQ(e.A1->currentText(), "UMA RAZAO SOCIAL DE TESTE QUALQUER");
    EXPECT_EQ(e.a2->text(), "26");
    ASSERT_EQ(e.Grid1->rowCount(), 1);
    EXPECT_EQ(e.Grid1->texto(0, 6), "SEM GTIN");
    EXPECT_EQ(e.VV5->text(), "500,00");
    EXPECT_EQ(e.MM->text(), "10");
    t.d().respostas = {true, false};
    e.grava();
    EXPECT_EQ(e.NR->text(), "000002");
    EXPECT_EQ(estoque::leDocumento("000001")->linhas.at(0).descricao, "Item antigo");

    // A cancelled file dialog changes nothing.
    escolheXml() = [](const QString&, const QString&) -> std::optional<QString> { return std::nullopt; };
    e.importaXml();
    EXPECT_EQ(e.NR->text(), "000002");
}

TEST(EstoqueGravaTela, ANameWithQuotesKeepsOneProductThroughImportEditAndImport) {
    Tela t;
    // A supplier's note and a line typed by hand, both with names the product editor cleans.
    {
        QFile f(t.amb.arquivo("nota.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe><ide><nNF>77</nNF></ide>"
                "<emit><CNPJ>12345678000195</CNPJ><xNome>Ferragens Sul</xNome></emit>"
                "<det nItem=\"1\"><prod><cProd>P-14</cProd><xProd>Parafuso 1/4\" inox</xProd><NCM>73181500</NCM>"
                "<qCom>100.0000</qCom><vUnCom>0.35</vUnCom></prod></det></infNFe></NFe></nfeProc>");
    }
    escolheXml() = [&](const QString&, const QString&) -> std::optional<QString> { return t.amb.arquivo("nota.xml"); };
    t.d().aoModal = [](QWidget* w) { qobject_cast<FrmNFe*>(w)->Command12->click(); };
    const auto importaEGrava = [&] {
        estoque_grava& e = form<estoque_grava>();
        e.importaXml();
        e.MM->setText("40");
        t.d().respostas = {true, true};
        e.grava();
    };
    importaEGrava();
    {
        estoque_grava& e = form<estoque_grava>();
        t.d().respostas = {true, true, true};
        lanca(e, "10", "Pão d'água", "0,50");
        e.A1->setEditText("Padaria");
        e.grava();
    }
    ASSERT_EQ(Db::open(arq::cavoro6()).scalar("SELECT COUNT(*) FROM cada").toInt(), 2);

    // Each product opened in the product editor, its name box left and saved.
    for (const QString cd : {"000001", "000002"}) {
        produtos_grava& p = form<produtos_grava>();
        p.NR->setText(cd);
        p.busca();
        p.A3->setFocus();
        sai(p.A3);
        t.d().respostas = {false};
        p.grava();
    }
    descarrega<produtos_grava>();
    const auto nomes = [] {
        QStringList l;
        for (const Row& r : Db::open(arq::cavoro6()).query("SELECT A3 FROM cada ORDER BY CD")) l << r.text("A3");
        return l;
    };
    EXPECT_EQ(nomes(), (QStringList{"Parafuso 1/4 inox", "Pão dágua"}));

    // The next delivery and the next typed line find them: still two products, and the stock of
    // each counts both movements.
    importaEGrava();
    EXPECT_EQ(form<estoque_grava>().Grid1->rowCount(), 0);  // cleared after the save
    {
        estoque_grava& e = form<estoque_grava>();
        e.D2->setEditText("Pão d'água");
        sai(e.D2);
        EXPECT_EQ(e.D4->text(), "000002");
        t.d().respostas = {true, true, true};
        lanca(e, "5", "Pão d'água", "0,50");
        e.A1->setEditText("Padaria");
        e.grava();
    }
    EXPECT_EQ(nomes(), (QStringList{"Parafuso 1/4 inox", "Pão dágua"}));
    EXPECT_EQ(estoqueAtual("000001"), Money::fromInt(200));
    EXPECT_EQ(estoqueAtual("000002"), Money::fromInt(15));
}

// Every row of the movement file, every column, in the order stored.
QStringList movimentos() {
    QStringList l;
    for (const Row& r : Db::open(arq::cavoro17()).query("SELECT * FROM cada ORDER BY rowid")) {
        QStringList c;
        for (int i = 0; i < r.size(); ++i) c << r.value(i).toString();
        l << c.join(u'|');
    }
    return l;
}

// A supplier's unit value of ten decimals, imported and saved, then opened again: saved unchanged,
// or with its line taken back and added again, the document keeps every value it was stored with
// (no format of the screen written back over the unit value or the totals), and a typed value keeps
// the decimals typed.
TEST(EstoqueGravaTela, AStoredDocumentKeepsItsValuesWhenSavedUnchanged) {
    Tela t;
    {
        QFile f(t.amb.arquivo("nota.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe><ide><nNF>1000</nNF></ide>"
                "<emit><xNome>Distribuidora Sul</xNome></emit>"
                "<det nItem=\"1\"><prod><cProd>P1</cProd><xProd>Parafuso</xProd><qCom>1000.0000</qCom>"
                "<vUnCom>0.0333333333</vUnCom></prod></det></infNFe></NFe></nfeProc>");
    }
    escolheXml() = [&](const QString&, const QString&) -> std::optional<QString> { return t.amb.arquivo("nota.xml"); };
    t.d().aoModal = [](QWidget* w) { qobject_cast<FrmNFe*>(w)->Command12->click(); };
    form<estoque_grava>().importaXml();
    form<estoque_grava>().MM->setText("30");
    t.d().respostas = {true, false};
    form<estoque_grava>().grava();
    const QStringList gravado = movimentos();
    ASSERT_EQ(gravado.size(), 1);
    EXPECT_TRUE(gravado[0].contains("|0,0333333333|")) << gravado[0].toStdString();
    EXPECT_TRUE(gravado[0].contains("|33,33|")) << gravado[0].toStdString();
    descarregaTudo();

    const auto abre = [] {
        descarregaTudo();
        estoque_grava& e = form<estoque_grava>();
        e.NR->setText("000001");
        e.busca();
        return &e;
    };
    // Shown with four decimals, the line at its stored total; saved as it is, a day later: nothing moves.
    t.amb.dialogos().respostas = {true, false};
    estoque_grava* e = abre();
    EXPECT_EQ(e->Grid1->texto(0, 3), "0,0333");
    EXPECT_EQ(e->Grid1->texto(0, 4), "33,33");
    estoque::grava(e->documento(), e->MM->text(), QDate(2026, 12, 18));
    EXPECT_EQ(movimentos(), gravado);
    e->grava();
    EXPECT_EQ(movimentos(), gravado);
    e = abre();
    EXPECT_EQ(e->Grid1->texto(0, 4), "33,33");

    // The line taken back and added again unchanged: the totals as they were, every value stored alike.
    e->tiraLinha(0);
    EXPECT_EQ(e->VV1->text(), "0,00");
    t.d().respostas = {true, true, false};
    e->adicionaLinha();
    EXPECT_EQ(e->Grid1->texto(0, 4), "33,33");
    EXPECT_EQ(e->VV1->text(), "33,33");
    EXPECT_EQ(e->VV5->text(), "33,33");
    e->grava();
    EXPECT_EQ(movimentos(), gravado);

    // A typed unit value keeps its decimals (shown with four); its line total is worked from all of them.
    t.d().respostas = {true, true, false};
    lanca(*e, "3", "Arruela", "0,12345");
    EXPECT_EQ(e->Grid1->texto(1, 3), "0,1235");
    EXPECT_EQ(e->Grid1->texto(1, 4), "0,37");
    EXPECT_EQ(e->VV1->text(), "33,70");
    e->grava();
    EXPECT_EQ(estoque::leDocumento("000001")->linhas.at(1).unitario, "0,12345");
    EXPECT_EQ(estoque::leDocumento("000001")->linhas.at(0).unitario, "0,0333333333");
}

// A product renamed after an entry was saved: the entry opened again and saved unchanged, with only
// its freight changed, or with its line taken back and added again as it was, still points at that
// product (no product made from the old name, its stock where it was), and every value the user did
// not change stays as stored.
TEST(EstoqueGravaTela, AStoredLineKeepsItsProductWhenTheProductWasRenamed) {
    Tela t;
    estoque_grava& nova = form<estoque_grava>();
    nova.A1->setEditText("Atacado");
    nova.MM->setText("30");
    t.d().respostas = {true};
    lanca(nova, "10", "Parafuso", "2,00");
    t.d().respostas = {true, false};
    nova.grava();
    ASSERT_EQ(nova.NR->text(), "000001");
    // Saved on an earlier day; the product renamed since.
    Db::open(arq::cavoro17()).exec("UPDATE cada SET data = ?", {QDate(2026, 12, 1)});
    Db::open(arq::cavoro6()).update("cada", {{"A3", "Parafuso inox"}}, "CD = ?", {"000001"});
    const QStringList guardado = movimentos();
    ASSERT_EQ(guardado.size(), 1);
    const QStringList colunas = Db::open(arq::cavoro17()).query("SELECT * FROM cada").at(0).names();
    // The stored row with the columns an edit changes replaced.
    const auto com = [&](std::map<QString, QString> mudou) {
        QStringList c = guardado[0].split(u'|');
        for (const auto& [coluna, valor] : mudou) c[colunas.indexOf(coluna)] = valor;
        return QStringList{c.join(u'|')};
    };
    const auto doDia = [] { return Db::open(arq::cavoro17()).scalar("SELECT COUNT(*) FROM cada WHERE data = ?", {QDate(2026, 12, 17)}).toInt(); };

    struct Caso {
        const char* nome;
        std::function<void(estoque_grava&)> edita;
        QStringList esperado;
    };
    // In this order: a save that writes nothing leaves the file for the next case as it was.
    const std::vector<Caso> casos{
        {"saved unchanged", [](estoque_grava&) {}, guardado},
        {"line taken back and added again", [&](estoque_grava& e) {
             e.tiraLinha(0);
             t.d().respostas = {true};
             e.adicionaLinha();
         }, guardado},
        {"freight changed", [](estoque_grava& e) {
             e.VV2->setText("5,00");
             sai(e.VV2);
         }, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        descarregaTudo();
        estoque_grava& e = form<estoque_grava>();
        e.NR->setText("000001");
        e.busca();
        c.edita(e);
        t.d().mensagens.clear();
        t.d().respostas = {true, false};
        e.grava();
        EXPECT_EQ(t.d().ultima(), "Deseja limpar a tela para uma nova movimentação?");
        if (!c.esperado.isEmpty()) {
            EXPECT_EQ(movimentos(), c.esperado);
        } else {
            // Rewritten on the day of the save with the new freight and total, the rest as stored.
            const int data = int(colunas.indexOf("data"));
            QStringList agora = movimentos();
            ASSERT_EQ(agora.size(), 1);
            QStringList campos = agora[0].split(u'|');
            campos[data] = guardado[0].split(u'|')[data];
            EXPECT_EQ(QStringList{campos.join(u'|')}, com({{"vv2", "5,00"}, {"vv5", "25,00"}}));
            EXPECT_EQ(doDia(), 1);
        }
        EXPECT_EQ(Db::open(arq::cavoro6()).scalar("SELECT group_concat(CD || ' ' || A3) FROM cada").toString(),
                  "000001 Parafuso inox");
        EXPECT_EQ(estoqueAtual("000001"), Money::fromInt(10));
    }
    // A line whose description is typed again is tied by its name, as every typed line is.
    const auto digitaESalva = [&](const QString& descricao) {
        estoque_grava& e = form<estoque_grava>();
        e.tiraLinha(0);
        e.D2->setEditText(descricao);
        t.d().respostas = {true, true, false};
        e.adicionaLinha();
        e.grava();
        return Db::open(arq::cavoro17()).scalar("SELECT codigo || ' ' || descricao FROM cada").toString();
    };
    EXPECT_EQ(digitaESalva("Parafuso inox"), "000001 Parafuso inox");
    EXPECT_EQ(digitaESalva("Parafuso sextavado"), "000002 Parafuso sextavado");
    EXPECT_EQ(estoqueAtual("000001"), Money());
}

// One supplier, one name: picked from the editor's list it is stored as its register keeps it, a
// typed one loses its quotes, and every look-up by the supplier's name (its purchase history, its
// payables, the movement list and the payment's check) finds the documents and payables stored
// under either spelling.
TEST(EstoqueGravaTela, ASupplierPickedFromTheListKeepsItsNameAndEveryLookUpFindsBothSpellings) {
    Tela t;
    Db::open(arq::cavoro3()).insert("cada", {{"cd", "000001"}, {"A1", "Distribuidora D'ávila"}});
    // A document and a payable of an earlier version, stored under the typed rule's spelling.
    const estoque::Gravado antigo =
        estoque::grava({.fornecedor = "Distribuidora Dávila", .documento = "7", .operacao = "Entrada",
                        .linhas = {{"1", "", "Cola", "2,00", "", "", ""}}},
                       "10", QDate(2026, 12, 10));
    ASSERT_EQ(estoque::lancaPagamento("Distribuidora Dávila", "7", {{estoque::kContasAPagar, "24/12/2026", "2,00"}}), 1);

    estoque_grava& e = form<estoque_grava>();
    ASSERT_TRUE(e.A1->findText("Distribuidora D'ávila") >= 0);
    e.A1->setEditText("Distribuidora D'ávila");
    sai(e.A1);
    EXPECT_EQ(e.A1->currentText(), "Distribuidora D'ávila");
    e.A1->setEditText(" Outra D'ávila");
    sai(e.A1);
    EXPECT_EQ(e.A1->currentText(), "Outra Dávila");  // typed, not picked: the box's rule
    e.A1->setCurrentIndex(e.A1->findText("Distribuidora D'ávila"));
    e.a2->setText("8");
    t.d().respostas = {true, true, false};
    lanca(e, "2", "Cola", "2,00");
    e.grava();
    ASSERT_EQ(e.NR->text(), "000002");
    EXPECT_EQ(estoque::leDocumento("000002")->fornecedor, "Distribuidora D'ávila");

    // The history of the supplier's register name lists both documents.
    const std::vector<LinhaHistorico> h = historicoCompras("Distribuidora D'ávila", true);
    QStringList docs;
    for (const LinhaHistorico& l : h) docs << l.numero;
    EXPECT_EQ(docs, (QStringList{antigo.cd, "000002"}));
    EXPECT_EQ(historicoCompras("distribuidora davila", true).size(), 2u);

    // The movement list's search by either spelling.
    for (const QString parte : {"D'ávila", "Dávila"}) {
        LeitorPaginado l = estoque::leitorDoFornecedor(parte);
        EXPECT_EQ(l.proxima(10).size(), 2u) << parte.toStdString();
    }
    // Its payables, in the payables list and the report by supplier, and the payment's check.
    EXPECT_TRUE(estoque::jaLancado("Distribuidora D'ávila", "7"));
    EXPECT_EQ(contas::leitorDoNome(contas::pagar(), "D'ávila").proxima(10).size(), 1u);
    EXPECT_EQ(relat::contas(relat::Livro::Pagar, {}, {QDate(2026, 12, 1), QDate(2026, 12, 31)}, relat::FiltroConta::Nome,
                            "Distribuidora D'ávila")
                  .size(),
              1u);
}

TEST(EstoquePagamentoTela, LinesPostAndASecondPaymentAsksFirst) {
    Tela t;
    estoque_grava& e = form<estoque_grava>();
    e.A1->setEditText("Atacado");
    e.a2->setText("NF 9");
    e.VV5->setText("1.234,56");
    int aberturas = 0;
    t.d().aoModal = [&](QWidget* w) {
        auto* p = qobject_cast<estoque_pagamento*>(w);
        ASSERT_TRUE(p);
        ++aberturas;
        EXPECT_EQ(p->a2->text(), "1.234,56");
        EXPECT_EQ(p->total->text(), "1.234,56");
        // A destination that names neither is refused, never posted to the cash book.
        p->A1->setEditText("contas a receber");
        p->adicionaLinha();
        EXPECT_EQ(t.d().ultima(), "Escolha na lista o destino do pagamento: CAIXA ou CONTAS A PAGAR.");
        EXPECT_EQ(p->Grid1->rowCount(), 0);
        t.d().mensagens.pop_back();
        p->A1->setEditText("contas");  // typed as a beginning, in any case
        p->A8->setText("24/12/2026");
        sai(p->a2);  // leaving the amount adds the line
        p->A1->setEditText("CAIXA");
        p->a2->setText("0,00");
        p->adicionaLinha();  // a zero amount adds nothing
        p->a2->setText("10,00");
        p->adicionaLinha();
        ASSERT_EQ(p->Grid1->rowCount(), 2);
        EXPECT_EQ(p->Grid1->texto(0, 0), "CONTAS A PAGAR");
        EXPECT_EQ(p->Grid1->texto(0, 1), "24/12/2026");
        EXPECT_EQ(p->Grid1->texto(0, 2), "1.234,56");
        p->finaliza();
    };
    e.paga();
    EXPECT_TRUE(t.d().mensagens.empty());
    EXPECT_EQ(Db::open(arq::cavoro8()).scalar("SELECT COUNT(*) FROM cada").toInt(), 1);
    EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT COUNT(*) FROM cada").toInt(), 1);

    // The same supplier document again: asked first; No posts nothing.
    t.d().respostas = {false};
    e.paga();
    ASSERT_EQ(t.d().mensagens.size(), 1u);
    EXPECT_TRUE(t.d().mensagens[0].pergunta);
    EXPECT_TRUE(t.d().ultima().contains("Atacado"));
    EXPECT_EQ(Db::open(arq::cavoro8()).scalar("SELECT COUNT(*) FROM cada").toInt(), 1);
    t.d().respostas = {true};
    e.paga();
    EXPECT_EQ(Db::open(arq::cavoro8()).scalar("SELECT COUNT(*) FROM cada").toInt(), 2);
    EXPECT_EQ(aberturas, 3);
}

TEST(EstoqueInicialTela, ListsEditsAndDeletesByColumn) {
    Tela t;
    const estoque::Gravado a =
        estoque::grava({"", "Atacado", "1", "Entrada", "1,00", "0,00", "0,00", "0,00", "1,00", {{"1", "", "X", "1,00"}}},
                       "0", QDate(2026, 12, 17));
    estoque::grava({"", "Antigo", "2", "Entrada", "1,00", "0,00", "0,00", "0,00", "1,00", {{"1", "", "X", "1,00"}}}, "0",
                   QDate(2026, 12, 1));
    ASSERT_TRUE(abreTela("estoque_inicial"));
    estoque_inicial& l = form<estoque_inicial>();
    EXPECT_TRUE(l.isVisible());
    ASSERT_EQ(l.Grid1->rowCount(), 1);  // today's documents
    EXPECT_EQ(l.Grid1->texto(0, 6), a.cd);
    l.Image12->click();
    ASSERT_EQ(l.Grid1->rowCount(), 2);
    EXPECT_EQ(l.Grid1->texto(0, 4), "Antigo");
    EXPECT_NE(l.Grid1->fundo(1, 2), l.Grid1->fundo(0, 2));
    // The supplier and product-code searches (an empty text finds every document) leave their
    // lines unstriped.
    for (QPushButton* b : {l.Image13, l.Image6}) {
        b->click();
        ASSERT_EQ(l.Grid1->rowCount(), 2);
        EXPECT_EQ(l.Grid1->texto(0, 4), "Antigo");
        EXPECT_EQ(l.Grid1->fundo(1, 2), l.Grid1->fundo(0, 2));
    }

    // Edit column: the document in the editor.
    l.duploClique(0, 0);
    ASSERT_TRUE(carregado<estoque_grava>());
    EXPECT_EQ(form<estoque_grava>().NR->text(), "000002");
    EXPECT_EQ(form<estoque_grava>().A1->currentText(), "Antigo");
    // "Nova entrada" clears the saved document first.
    l.novaEntrada();
    EXPECT_EQ(form<estoque_grava>().NR->text(), "");

    // Delete column: the warning, the question with the supplier; No keeps it, Yes deletes it.
    t.d().respostas = {false};
    l.duploClique(0, 1);
    EXPECT_EQ(t.d().textos(), (QStringList{"ATENÇÃO - AVISO DE  EXCLUSÃO.", "Confirma EXCLUSÃO da movimentação? Antigo"}));
    EXPECT_EQ(l.A1->text(), "Antigo");
    EXPECT_EQ(l.Grid1->rowCount(), 2);
    t.d().respostas = {true};
    l.duploClique(0, 1);
    EXPECT_EQ(l.Grid1->rowCount(), 1);
    EXPECT_FALSE(estoque::leDocumento("000002"));

    // A refused right deletes nothing.
    semDireito("APAGAR");
    t.d().mensagens.clear();
    l.duploClique(0, 1);
    EXPECT_EQ(t.d().textos(), QStringList{mensagemRecusa("Ana")});
    EXPECT_TRUE(estoque::leDocumento(a.cd));

    // A day the calendar does not have is refused before the period list runs, never read as
    // today; an empty box is today.
    l.D1->setText("31/02/2026");
    l.D2->setText("17/12/2026");
    l.Image10->click();
    EXPECT_EQ(t.d().ultima(), kMsgDataInvalida);
    EXPECT_EQ(l.D1->text(), "31/02/2026");
    l.D1->clear();
    l.Image10->click();
    EXPECT_EQ(l.D1->text(), "17/12/2026");
    EXPECT_EQ(l.Grid1->rowCount(), 1);
}

TEST(EstoqueTelas, PastedNumbersAreReadAsTyped) {
    Tela t;
    // The editor's quantity, value and freight.
    estoque_grava& e = form<estoque_grava>();
    test::cola(e.D1, "2.5");
    test::cola(e.D3, "10.50");
    EXPECT_EQ(e.D1->text(), "2,5");
    EXPECT_EQ(e.D3->text(), "10,50");
    t.d().respostas = {true};
    e.adicionaLinha();
    ASSERT_EQ(e.Grid1->rowCount(), 1);
    EXPECT_EQ(e.Grid1->texto(0, 0), "2,5");
    EXPECT_EQ(e.Grid1->texto(0, 4), "26,25");
    test::cola(e.VV2, "1.234,56");  // a figure as the program shows it keeps its value
    sai(e.VV2);
    EXPECT_EQ(e.VV5->text(), "1.260,81");

    // The quick movement moves the stock by 2,5, never 25.
    {
        entrada_estoque& f = form<entrada_estoque>();
        f.D4->setText("000001");
        f.D2->setText("Caneta");
        test::cola(f.D1, "2.5");
        f.grava();
        EXPECT_EQ(t.d().ultima(), "Operação realizada com sucesso.");
        EXPECT_EQ(estoqueAtual("000001"), Money::fromUnits(25000));
    }

    // The payment's amount.
    t.d().aoModal = [&](QWidget* w) {
        auto* p = qobject_cast<estoque_pagamento*>(w);
        ASSERT_TRUE(p);
        p->A1->setEditText("CAIXA");
        test::cola(p->a2, "10.50");
        p->adicionaLinha();
        ASSERT_EQ(p->Grid1->rowCount(), 1);
        EXPECT_EQ(p->Grid1->texto(0, 2), "10,50");
    };
    e.paga();
}

TEST(EntradaEstoqueTela, RightsAndAQuantityThatIsNoNumber) {
    Tela t;
    entrada_estoque& f = form<entrada_estoque>();
    f.D4->setText("000001");
    f.D2->setText("Caneta");
    semDireito("GRAVAR");
    f.D1->setText("2");
    f.grava();
    EXPECT_EQ(t.d().textos(), QStringList{mensagemRecusa("Ana")});
    EXPECT_TRUE(carregado<entrada_estoque>());
    Sessao::atual().limpa();
    f.D1->setText(",");
    f.grava();
    EXPECT_EQ(t.d().ultima(), "A quantidade digitada não é um número.");
    EXPECT_EQ(linhasMovimento(), 0);
    f.D1->setText("2,5");
    f.grava();
    EXPECT_EQ(t.d().ultima(), "Operação realizada com sucesso.");
    EXPECT_EQ(estoqueAtual("000001"), Money::fromUnits(25000));
}
