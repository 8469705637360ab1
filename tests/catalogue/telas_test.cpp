/*
 * Drives the category registers, the quick stock entry and the value box as a user would, then
 * checks both the widgets and the data files behind them. Each test begins with a test::Ambiente,
 * which answers questions from `respostas` and records the messages shown. The forms come from
 * form<T>() and pass their result to the caller through a hook set beforehand: `alvo` for the
 * registers, `aoGravar` for the stock entry. Closing a form unloads it, so a later use has to ask
 * for it again.
 */
#include "catalogue/caixavalor.h"
#include "catalogue/categorias.h"
#include "catalogue/estoque.h"
#include "catalogue/produtos_categoria.h"
#include "common/db.h"
#include "stock/arquivos.h"
#include "stock/entrada_estoque.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace cavoro;

TEST(TelasCategoria, SaveDeleteAndHandOver) {
    test::Ambiente amb;
    gravaCategoria("Bebidas");
    QComboBox editor;
    editor.setEditable(true);
    editor.addItem("velha");
    editor.setEditText("velha");

    auto& f = form<produtos_categoria>();
    // Set before any save, because grava() refills this combo box and clears its text, and fecha()
    // writes the chosen name into it.
    f.alvo = &editor;
    EXPECT_EQ(f.Grid1->rowCount(), 1);
    f.grava();
    EXPECT_EQ(amb.dialogos().ultima(), "O campo [Grupo], não pode ficar em branco.");

    f.a1->setEditText("d'Água");
    f.grava();
    EXPECT_EQ(amb.dialogos().ultima(), "Operação realizada com sucesso.");
    // Differs from the stored name only in case: the save reports success, yet the list keeps one
    // entry with the first spelling.
    f.a1->setEditText("BEBIDAS");
    f.grava();
    EXPECT_EQ(amb.dialogos().ultima(), "Operação realizada com sucesso.");
    EXPECT_EQ(categorias(), QStringList({"Bebidas", "d'Água"}));
    // The editor's box now lists every category and is empty; so is the register's box.
    EXPECT_EQ(editor.count(), 2);
    EXPECT_EQ(editor.currentText(), "");
    EXPECT_EQ(f.a1->currentText(), "");
    EXPECT_EQ(f.Grid1->rowCount(), 2);

    // Answers are used in order: the first apaga(1) is refused and keeps the row, the second
    // deletes it.
    amb.dialogos().respostas = {false, true};
    f.apaga(1);
    EXPECT_EQ(amb.dialogos().ultima(), "Confirma exclusão? - d'Água");
    EXPECT_EQ(categorias().size(), 2);
    f.apaga(1);
    EXPECT_EQ(categorias(), QStringList({"Bebidas"}));

    // Typed again because the save emptied the box, and fecha() hands over what the box holds.
    f.a1->setEditText("Bebidas");
    f.fecha();
    EXPECT_EQ(editor.currentText(), "Bebidas");
    EXPECT_FALSE(carregado<produtos_categoria>());
}

TEST(TelasCategoria, SubcategoryRegister) {
    test::Ambiente amb;
    gravaCategoria("Bebidas");
    gravaSubcategoria("Sucos", "Bebidas");
    QComboBox editor;
    editor.setEditable(true);
    auto& f = form<produtos_subcategoria>();
    f.alvo = &editor;
    EXPECT_EQ(f.X->count(), 1);
    f.a1->setEditText("Refrigerantes");
    f.grava();
    EXPECT_EQ(amb.dialogos().ultima(), "O campo [Categoria], não pode ficar em branco.");
    f.X->setEditText("Bebidas");
    f.a1->setEditText("Refrigerantes");
    f.grava();
    EXPECT_EQ(subcategoriasDe("Bebidas"), QStringList({"Sucos", "Refrigerantes"}));
    EXPECT_EQ(editor.count(), 2);
    EXPECT_EQ(f.X->currentText(), "Bebidas");

    // A double click answered No leaves the row's names, and closing hands the subcategory over.
    amb.dialogos().respostas = {false};
    // Row 1 is "Sucos" although subcategoriasDe() lists it first, so a grid row is not an index
    // into that list.
    f.apaga(1);
    EXPECT_EQ(f.a1->currentText(), "Sucos");
    f.fecha();
    EXPECT_EQ(editor.currentText(), "Sucos");
}

TEST(EntradaEstoque, SavesOneMovementAndHandsBack) {
    test::Ambiente amb;
    auto& f = form<entrada_estoque>();
    bool chamado = false;
    f.aoGravar = [&] { chamado = true; };
    f.D4->setText("000005");
    f.D2->setText("Caneta azul");
    f.D1->setText("");
    f.grava();  // empty quantity: nothing
    EXPECT_TRUE(amb.dialogos().mensagens.empty());
    f.D1->setText("5");
    f.grava();
    EXPECT_EQ(amb.dialogos().ultima(), "Operação realizada com sucesso.");
    EXPECT_TRUE(chamado);
    EXPECT_FALSE(carregado<entrada_estoque>());

    // The successful save unloaded the first form, so a new reference is taken.
    auto& g = form<entrada_estoque>();
    g.D4->setText("000005");
    g.D1->setText("1,5");
    // Makes the movement an exit, so the 1,5 is subtracted.
    g.Option2->setChecked(true);
    g.grava();
    // Money counts ten-thousandths: 5 - 1,5 = 3,5, which is 35000 units.
    EXPECT_EQ(estoqueAtual("000005"), Money::fromUnits(35000));
    Db db = Db::open(arq::cavoro17());
    const auto rows = db.query("SELECT * FROM cada ORDER BY cd");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text("cd"), "000001");
    EXPECT_EQ(rows[1].text("cd"), "000002");
    EXPECT_EQ(rows[0].text("documento"), "000005 - 17/12/2026");
    EXPECT_EQ(rows[0].text("fornecedor"), "Entrada pelo cadastro.");
    EXPECT_EQ(rows[1].text("fornecedor"), "Saída pelo cadastro.");
    EXPECT_EQ(rows[0].date("data"), QDate(2026, 12, 17));
    EXPECT_EQ(rows[0].text("descricao"), "Caneta azul");
}

TEST(CaixaValor, KeysDisplayAndDefault) {
    test::Ambiente amb;
    QWidget janela;
    auto* c = new CaixaValor("A10", "0,00", true, &janela);
    auto* outra = new QLineEdit(&janela);
    janela.show();
    // Focus changes reach the boxes only while their window is active.
    QApplication::setActiveWindow(&janela);
    outra->setFocus();
    QApplication::processEvents();
    c->setText("1500");
    EXPECT_EQ(c->textoMostrado(), "1.500,00");
    c->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(c->textoMostrado(), "1500");
    c->selectAll();
    // The letter is dropped, the dot becomes the decimal comma and the second comma is refused,
    // leaving 12,34.
    QTest::keyClicks(c, "12a.3,4");
    EXPECT_EQ(c->text(), "12,34");
    c->clear();
    outra->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(c->text(), "0,00");
    // A record stored without the value: passing through the box leaves it empty.
    c->clear();
    // The box is already empty on entry here, unlike the earlier clear made while it had the
    // focus, so the default is not put in.
    c->setFocus();
    QApplication::processEvents();
    outra->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(c->text(), "");
}
