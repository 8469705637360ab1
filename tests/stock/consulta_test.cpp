// The price lookup: every list with the catalogue's one stock rule, its filters and limits, the
// screen's keys and hand-overs, and the detail pop-up finding the product by its code.
#include "catalogue/arquivos.h"
#include "catalogue/caixavalor.h"
#include "catalogue/estoque.h"
#include "common/db.h"
#include "common/ui/rights.h"
#include "common/ui/telas.h"
#include "orders/arquivos.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "stock/arquivos.h"
#include "stock/consultafrm.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::consulta;

namespace {

void produto(const QString& cd, const QString& nome, const QString& barras, const QString& categoria,
             const QString& interno = {}, const QString& check1 = "0", const QVariant& check2 = "0") {
    Db db = Db::open(arq::cavoro6());
    db.insert("cada", {{"CD", cd}, {"A1", interno}, {"A2", barras}, {"A3", nome}, {"A5", categoria},
                       {"A12", "1234,5"}, {"A13", "10"}, {"A15", "Observação de " + nome}, {"f1", ""},
                       {"Check1", check1}, {"Check2", check2}});
}

// Product 000001 "Água mineral": entries 5, sales 2, a closed service-order line 1, an order
// line 1 (whatever the order's status), exits 0,5; and rows that must not count.
void fixture() {
    produto("000001", "Água mineral", "7891000100103", "Bebidas", "20", "1");
    produto("000002", "Biscoito", "7892000200204", "Mercearia", "10");
    produto("000003", "Café", "", "Mercearia", "9", "1");
    produto("000004", "Oculto", "7893000", "Bebidas", "1", "1", "1");
    produto("000005", "Sem marca", "7894000", "Bebidas", "2", "1", QVariant());
    {
        Db m = Db::open(arq::cavoro17());
        m.insert("cada", {{"cd", "000001"}, {"codigo", "000001"}, {"qtda", "5"}, {"operacao", "Entrada"}});
        m.insert("cada", {{"cd", "000002"}, {"codigo", "000001"}, {"qtda", "0,5"}, {"operacao", "Saída"}});
        m.insert("cada", {{"cd", "000003"}, {"codigo", "000002"}, {"qtda", "7"}, {"operacao", "Entrada"}});
    }
    {
        Db v = Db::open(arq::cavoro13());
        v.insert("cada", {{"doc", "000001"}, {"codigo", "000001"}, {"quantidade", "2"}});
        v.insert("cada", {{"doc", "000001"}, {"codigo", "000003"}, {"quantidade", "3"}});
    }
    {
        Db os = Db::open(arq::cavoro14());
        os.insert("cada", {{"cd", "000001"}, {"codigo", "000001"}, {"qtda", "1"}, {"s23", "Fechada"}, {"tp", "P"}});
        os.insert("cada", {{"cd", "000002"}, {"codigo", "000001"}, {"qtda", "4"}, {"s23", "Aberta"}, {"tp", "P"}});
    }
    {
        Db p = Db::open(arq::cavoro74());
        p.insert("cada", {{"CD", "000009"}, {"A3", "000001"}, {"A1", "1"}});
    }
}

QStringList nomes(const std::vector<Linha>& l) {
    QStringList out;
    for (const Linha& x : l) out << x.nome;
    return out;
}

}  // namespace

TEST(Consulta, EveryListShowsTheCatalogueStockRule) {
    test::Ambiente amb;
    fixture();
    const std::vector<std::vector<Linha>> listas = {primeiros(30), primeiros(10), porNome("a"), porBarras("789"),
                                                    porCategoria("bebidas"), porCategoria("Mercearia"), promocao()};
    int vistos = 0;
    for (const auto& l : listas)
        for (const Linha& x : l) {
            EXPECT_EQ(x.estoque, textoQuantidade(estoqueAtual(x.cd))) << x.nome.toStdString();
            ++vistos;
        }
    EXPECT_GT(vistos, 8);
    const Linha agua = porNome("agua").at(0);
    EXPECT_EQ(agua.estoque, "0,5");  // 5 - (2 + 1 + 1 + 0,5), also when found by a typed name
    EXPECT_EQ(agua.preco1, "1.234,50");
    EXPECT_EQ(agua.preco2, "10,00");
    EXPECT_EQ(agua.barras, "7891000100103");
    EXPECT_EQ(porNome("Biscoito").at(0).estoque, "7");
    EXPECT_EQ(porNome("Café").at(0).estoque, "-3");
}

TEST(Consulta, FiltersOrdersAndLimits) {
    test::Ambiente amb;
    fixture();
    // Only check2 "0": the hidden product and the one without the flag never show.
    EXPECT_EQ(nomes(primeiros(30)), (QStringList{"Água mineral", "Biscoito", "Café"}));
    EXPECT_EQ(nomes(porBarras("789")), (QStringList{"Água mineral", "Biscoito"}));
    EXPECT_TRUE(porBarras("").empty());
    EXPECT_TRUE(porBarras(" ").empty());
    EXPECT_EQ(nomes(porCategoria("MERCEARIA")), (QStringList{"Biscoito", "Café"}));  // internal code as text: "10" < "9"
    EXPECT_TRUE(porCategoria("Merc").empty());
    EXPECT_EQ(nomes(promocao()), (QStringList{"Água mineral", "Café"}));
    EXPECT_EQ(nomes(porNome("'")), QStringList{});
    // Ties at the limit all come.
    produto("000010", "Biscoito", "", "", "", "0");
    EXPECT_EQ(nomes(primeiros(2)), (QStringList{"Água mineral", "Biscoito", "Biscoito"}));
    EXPECT_EQ(nomes(primeiros(1)), QStringList{"Água mineral"});
}

TEST(ConsultaTela, ListsKeysAndHandOvers) {
    test::Ambiente amb;
    fixture();
    ASSERT_TRUE(abreTela("consultafrm"));
    QStringList abertos;
    defineInterceptadorAbridores([&](const QString& nome) {
        abertos << nome;
        return true;
    });
    consultafrm& c = form<consultafrm>();
    ASSERT_EQ(c.Grid1->rowCount(), 3);
    EXPECT_EQ(c.Grid1->texto(0, 2), "0,5");

    // F4 with the barcode box empty leaves the list; with a text, the barcode list.
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    c.teclaForm(&f4);
    EXPECT_EQ(c.Grid1->rowCount(), 3);
    c.A2->setText("7892");
    c.teclaForm(&f4);
    ASSERT_EQ(c.Grid1->rowCount(), 1);
    EXPECT_EQ(c.Grid1->texto(0, 1), "Biscoito");

    // The category list asks for a category first.
    c.pesquisaCategoria();
    EXPECT_EQ(amb.dialogos().ultima(), "Selecione a categoria antes de pesquisar.");
    EXPECT_EQ(c.Grid1->rowCount(), 1);

    // F2 refused: the lookup stays open; F3 allowed: the sale opens and the lookup closes.
    Sessao::atual().defineUsuario("Ana");
    Sessao::atual().preencheGrade({{"ORÇAMENTO", "ACESSO", "NÃO"}});
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    c.teclaForm(&f2);
    EXPECT_EQ(amb.dialogos().ultima(), mensagemRecusa("Ana"));
    EXPECT_TRUE(carregado<consultafrm>());
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    c.teclaForm(&f3);
    EXPECT_EQ(abertos.back(), "venda");
    EXPECT_FALSE(carregado<consultafrm>());
    Sessao::atual().limpa();
    defineInterceptadorAbridores(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ConsultaTela, TwoProductsOfOneNameOpenTheirOwnDetail) {
    test::Ambiente amb;
    produto("000001", "Caneta", "111", "", "A");
    produto("000002", "caneta", "222", "", "B");
    {
        Db m = Db::open(arq::cavoro17());
        m.insert("cada", {{"cd", "000001"}, {"codigo", "000002"}, {"qtda", "4"}, {"operacao", "Entrada"}});
    }
    ASSERT_TRUE(abreTela("consultafrm"));
    consultafrm& c = form<consultafrm>();
    ASSERT_EQ(c.Grid1->rowCount(), 2);
    QStringList vistos;
    amb.dialogos().aoModal = [&](QWidget* w) {
        auto* d = qobject_cast<consulta_indi*>(w);
        ASSERT_TRUE(d);
        vistos << d->NR->text() + "|" + d->A1->text() + "|" + d->estoque->text() + "|" + d->F1->text() + "|" +
                      d->A12->text();
        d->descarrega();
    };
    c.detalhe(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    c.detalhe(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(vistos, (QStringList{"000001|A|0|Sem foto|1234,5", "000002|B|4|Sem foto|1234,5"}));

    // A photo of the product's file name in "fotos" (the folder's letter case does not matter).
    {
        QDir(amb.pasta()).mkdir("Fotos");
        QImage foto(40, 30, QImage::Format_RGB32);
        foto.fill(Qt::red);
        ASSERT_TRUE(foto.save(amb.pasta() + "/Fotos/caneta.jpg"));
        Db db = Db::open(arq::cavoro6());
        db.exec("UPDATE cada SET f1 = 'caneta.jpg' WHERE CD = '000002'");
    }
    amb.dialogos().aoModal = [&](QWidget* w) {
        auto* d = qobject_cast<consulta_indi*>(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->F1->text(), "caneta.jpg");
        EXPECT_FALSE(d->IMG1->pixmap().isNull());
    };
    c.detalhe(1);

    // A name typed into the pop-up loads that product; one that matches nothing keeps the last.
    consulta_indi& d = form<consulta_indi>();
    d.NR->setText("000001");
    d.A3->setText("CANETA");
    d.carregaProduto();
    EXPECT_EQ(d.NR->text(), "000001");
    d.A3->setText("Nada disso");
    d.carregaProduto();
    EXPECT_EQ(d.A1->text(), "A");
    descarrega<consulta_indi>();
    descarrega<consultafrm>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
