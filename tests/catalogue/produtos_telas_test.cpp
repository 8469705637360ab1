#include "common/carimbo.h"
#include "catalogue/caixavalor.h"
#include "catalogue/categorias.h"
#include "catalogue/fotos.h"
#include "catalogue/produtos_categoria.h"
#include "catalogue/produtos_telas.h"
#include "catalogue/servicos_telas.h"
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "common/figuras.h"
#include "common/ui/rights.h"
#include "sales/arquivos.h"
#include "stock/entrada_estoque.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

void descarregaTudo() {
    descarrega<produtos_grava>();
    descarrega<produtos_inicial>();
    descarrega<servicos_grava>();
    descarrega<servicos_inicial>();
    descarrega<produtos_categoria>();
    descarrega<produtos_subcategoria>();
    descarrega<entrada_estoque>();
    QCoreApplication::processEvents();
}

struct Limpeza {
    EscolheArquivo dialogo = escolheFoto();
    Limpeza() { descarregaTudo(); }
    ~Limpeza() {
        descarregaTudo();
        escolheFoto() = dialogo;
    }
};

void espera() {
    aguardaFiguras();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void sai(QWidget* de, QWidget* para) {
    de->setFocus();
    espera();
    para->setFocus();
    espera();
}

QStringList coluna(const Grade* g, int c) {
    QStringList l;
    for (int r = 0; r < g->rowCount(); ++r) l << g->texto(r, c);
    return l;
}

}  // namespace

TEST(ProdutosGrava, EnterSaveAndEditAProduct) {
    test::Ambiente amb;
    Limpeza limpeza;
    gravaCategoria("Bebidas");
    gravaCategoria("Açougue");
    gravaSubcategoria("Refrigerantes", "Bebidas");
    gravaSubcategoria("Sucos", "Bebidas");

    produtos_grava& e = form<produtos_grava>();
    // A freshly loaded editor.
    EXPECT_EQ(e.A10->text(), "0,00");
    EXPECT_EQ(e.A11->text(), "0");
    EXPECT_EQ(e.estoque->text(), "0");
    EXPECT_EQ(e.D1->text(), "17/12/2026");
    EXPECT_EQ(e.NR->text(), "");
    EXPECT_EQ(e.A9->currentText(), "");
    ASSERT_EQ(e.A5->count(), 2);
    EXPECT_EQ(e.A5->itemText(0), "Açougue");

    e.mostra();
    espera();
    ASSERT_TRUE(e.isActiveWindow());
    e.A3->setText("  Refri 'Cola'");
    sai(e.A3, e.A4);
    EXPECT_EQ(e.A3->text(), "Refri Cola");
    e.A10->setText("10,33");
    e.A11->setText("33");
    sai(e.A11, e.A12);
    EXPECT_EQ(e.A12->text(), "13,7389");
    EXPECT_EQ(e.A12->textoMostrado(), "13,7389");  // it has the focus
    e.A13->setFocus();
    espera();
    EXPECT_EQ(e.A12->textoMostrado(), "13,74");
    // Entering the status box empty puts "Ativo" in it.
    e.SSTab1->setCurrentIndex(1);
    e.A9->setFocus();
    espera();
    EXPECT_EQ(e.A9->currentText(), "Ativo");
    e.A5->setEditText("Bebidas");
    sai(e.A5, e.A6);
    EXPECT_EQ(e.A6->count(), 2);
    e.A6->setEditText("Refrigerantes");
    e.Check2->setChecked(true);

    // The photo needs a saved product.
    escolheFoto() = [](const QString&, const QString&) -> std::optional<QString> {
        ADD_FAILURE() << "dialog opened";
        return std::nullopt;
    };
    e.buscaFoto();
    EXPECT_EQ(amb.dialogos().ultima(), "Antes de adicionar a foto grave o produto.");

    amb.dialogos().respostas = {false};
    e.grava();
    EXPECT_EQ(amb.dialogos().textos(), QStringList({"Antes de adicionar a foto grave o produto.",
                                                   "Operação realizada com sucesso.",
                                                   "Deseja limpar a tela para um novo cadastro?"}));
    EXPECT_EQ(e.NR->text(), "000001");
    {
        Db db = Db::open(arq::cavoro6());
        const auto r = db.first("SELECT * FROM cada");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text("A12"), "13,7389");
        EXPECT_EQ(r->text("A5"), "Bebidas");
        EXPECT_EQ(r->text("A6"), "Refrigerantes");
        EXPECT_EQ(r->text("A9"), "Ativo");
        EXPECT_EQ(r->text("Check2"), "1");
        EXPECT_EQ(r->text("estoque"), "0");
    }

    // Photo: a cancelled dialog changes nothing; a file over the limit is refused; a good one is stored.
    QDir(amb.pasta()).mkdir("origem");
    QImage img(25, 28, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(amb.arquivo("origem/foto.jpg"), "JPG"));
    {
        QFile f(amb.arquivo("origem/grande.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(int(kLimiteFoto) + 1, 'x'));
    }
    e.F1->setText("anterior.jpg");
    escolheFoto() = [](const QString&, const QString&) -> std::optional<QString> { return std::nullopt; };
    e.buscaFoto();
    EXPECT_EQ(e.F1->text(), "anterior.jpg");
    escolheFoto() = [&](const QString&, const QString&) -> std::optional<QString> { return amb.arquivo("origem/grande.jpg"); };
    e.buscaFoto();
    EXPECT_EQ(amb.dialogos().ultima(), "Atenção a foto não pode ser maior que 1 mb, verifique.");
    EXPECT_EQ(e.F1->text(), "");
    escolheFoto() = [&](const QString&, const QString&) -> std::optional<QString> { return amb.arquivo("origem/foto.jpg"); };
    e.buscaFoto();
    EXPECT_EQ(e.F1->text(), "000001_1.jpg");
    EXPECT_FALSE(e.IMG1->pixmap().isNull());
    EXPECT_FALSE(caminhoFoto("000001_1.jpg").isEmpty());

    // A quick entry of 5 shows the new figures at once.
    amb.dialogos().aoModal = [](QWidget* w) {
        auto* f = qobject_cast<entrada_estoque*>(w);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->D4->text(), "000001");
        EXPECT_EQ(f->D2->text(), "Refri Cola");
        EXPECT_EQ(f->D1->text(), "0");
        f->D1->setText("5");
        f->grava();
    };
    e.movimentoRapido();
    EXPECT_EQ(e.esto2->text(), "5");
    EXPECT_EQ(e.estoque->text(), "5");
    {
        Db v = Db::open(arq::cavoro13());
        v.insert("cada", {{"codigo", "000001"}, {"quantidade", "1,5"}});
    }
    e.Image14->click();
    EXPECT_EQ(e.esto1->text(), "1,5");
    EXPECT_EQ(e.estoque->text(), "3,5");

    // Saved again with the photo: the row keeps one code and gets the photo name and the stock shown.
    {
        Db db = Db::open(arq::cavoro6());
        db.exec("UPDATE cada SET x1 = '5102'");
    }
    // Changed by another program since this editor saved it: the save says so and writes nothing.
    e.grava();
    EXPECT_EQ(amb.dialogos().ultima(), kMsgRegistroAlterado);
    EXPECT_EQ(Db::open(arq::cavoro6()).scalar("SELECT COALESCE(f1, '') FROM cada").toString(), "");
    // Loaded again, the photo and the stock figures taken again: saved.
    e.busca();
    e.buscaFoto();
    e.Image14->click();
    amb.dialogos().respostas = {true};
    e.grava();
    EXPECT_EQ(e.NR->text(), "");  // cleared for a new product
    EXPECT_EQ(e.A12->text(), "0,00");
    {
        Db db = Db::open(arq::cavoro6());
        const auto rows = db.query("SELECT * FROM cada");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].text("f1"), "000001_1.jpg");
        EXPECT_EQ(rows[0].text("estoque"), "3,5");
        EXPECT_EQ(rows[0].text("x1"), "5102");
    }

    // Loading it again: the photo shows, the stock row is back to "0", and leaving the category
    // box unchanged keeps the subcategory while its list is refilled.
    e.NR->setText("000001");
    e.busca();
    EXPECT_EQ(e.A3->text(), "Refri Cola");
    EXPECT_EQ(e.estoque->text(), "0");
    EXPECT_FALSE(e.IMG1->pixmap().isNull());
    EXPECT_TRUE(e.Check2->isChecked());
    e.SSTab1->setCurrentIndex(1);
    sai(e.A5, e.A6);
    EXPECT_EQ(e.A6->currentText(), "Refrigerantes");
    EXPECT_EQ(e.A6->count(), 2);
    e.A5->setFocus();
    espera();
    e.A5->setEditText("Açougue");
    e.A6->setFocus();
    espera();
    EXPECT_EQ(e.A6->currentText(), "");
    EXPECT_EQ(e.A6->count(), 0);

    // The searches: an unknown internal code reloads the product shown, without a message.
    e.A1->setText("nada");
    const size_t antes = amb.dialogos().mensagens.size();
    e.procuraInterno();
    EXPECT_EQ(amb.dialogos().mensagens.size(), antes);
    EXPECT_EQ(e.A1->text(), "");
    EXPECT_EQ(e.A5->currentText(), "Bebidas");
    e.a2->clear();
    e.procuraBarras();
    EXPECT_EQ(amb.dialogos().ultima(), "Para pesquisar digite o código de barras.");
}

TEST(ProdutosGrava, RefusalsAndCategoryRegisters) {
    test::Ambiente amb;
    Limpeza limpeza;
    produtos_grava& e = form<produtos_grava>();
    e.grava();
    EXPECT_EQ(amb.dialogos().ultima(), "O campo [Nome do produto], não pode ficar em branco.");
    e.movimentoRapido();
    EXPECT_EQ(amb.dialogos().ultima(), "Primeiro grave o produto.");

    Sessao::atual().defineUsuario("ANA");
    Sessao::atual().preencheGrade({{"PRODUTOS", "GRAVAR", "NÃO"}});
    e.A3->setText("Caneta");
    e.grava();
    EXPECT_EQ(amb.dialogos().ultima(), mensagemRecusa("ANA"));
    EXPECT_EQ(e.NR->text(), "");

    // The category register rewrites the editor's list and hands the typed name back.
    amb.dialogos().aoModal = [](QWidget* w) {
        auto* f = qobject_cast<produtos_categoria*>(w);
        ASSERT_TRUE(f);
        f->a1->setEditText("Papelaria");
        f->grava();
        f->a1->setEditText("Papelaria");
        f->fecha();
    };
    e.abreCategorias();
    EXPECT_EQ(e.A5->currentText(), "Papelaria");
    EXPECT_EQ(e.A5->count(), 1);
}

TEST(ProdutosInicial, ListEditAndDelete) {
    test::Ambiente amb;
    Limpeza limpeza;
    {
        Db db = Db::open(arq::cavoro6());
        for (int i = 1; i <= 12; ++i)
            db.insert("cada", {{"CD", QString::number(i).rightJustified(6, u'0')}, {"A3", QStringLiteral("Item %1").arg(i, 2, 10, QChar(u'0'))},
                               {"A10", "2"}, {"A12", "1500"}, {"A16", "1"}, {"A5", i % 2 ? "Bebidas" : "Doces"}});
    }
    gravaCategoria("Bebidas");
    produtos_inicial& l = form<produtos_inicial>();
    l.abre();
    espera();
    EXPECT_EQ(l.Grid1->rowCount(), 10);
    EXPECT_EQ(l.NR->text(), "12 cadastrados. - Total em estoque = R$ 0,00");
    EXPECT_EQ(l.Grid1->texto(0, 3), "0");
    EXPECT_EQ(l.Grid1->texto(0, 5), "1.500,00");
    EXPECT_EQ(l.Grid1->fundo(0, 3), QColor(255, 128, 128));
    EXPECT_EQ(l.A5->count(), 1);
    // The search box keeps its light yellow after the focus leaves it.
    l.A5->setFocus();
    espera();
    EXPECT_EQ(l.A1->palette().color(QPalette::Base), kCorFoco);

    l.porCategoria();
    EXPECT_EQ(amb.dialogos().ultima(), "Selecione a categoria antes de pesquisar.");
    l.A5->setEditText("Doces");
    l.porCategoria();
    EXPECT_EQ(l.Grid1->rowCount(), 6);
    l.verTodos();
    EXPECT_EQ(l.Grid1->rowCount(), 12);
    l.semEstoque();
    EXPECT_EQ(l.NR->text(), "12 cadastrados. - Total em estoque = R$ 0,00");
    l.A1->setText("item 1");
    l.pesquisa();
    EXPECT_EQ(coluna(l.Grid1, 2), QStringList({"Item 10", "Item 11", "Item 12"}));

    // Edit picture: the editor opens on the product.
    l.duploClique(1, 0);
    ASSERT_TRUE(carregado<produtos_grava>());
    EXPECT_EQ(form<produtos_grava>().NR->text(), "000011");
    EXPECT_EQ(form<produtos_grava>().A3->text(), "Item 11");

    // Delete picture: warning, question, deletion, first fill again.
    amb.dialogos().respostas = {true};
    l.duploClique(1, 1);
    EXPECT_EQ(amb.dialogos().textos().mid(amb.dialogos().textos().size() - 2),
              QStringList({"ATENÇÃO - AVISO DE  EXCLUSÃO.", "Confirma EXCLUSÃO do produto? Item 11"}));
    aguardaFiguras();
    EXPECT_EQ(l.NR->text(), "11 cadastrados. - Total em estoque = R$ 0,00");
    EXPECT_EQ(l.A1->text(), "");
}

TEST(Servicos, EditorAndList) {
    test::Ambiente amb;
    Limpeza limpeza;
    servicos_grava& e = form<servicos_grava>();
    EXPECT_EQ(e.A4->text(), "0,00");
    e.A1->setText("Instalação");
    e.A5->setText("1500");
    e.A4->clear();
    amb.dialogos().respostas = {false};
    e.grava();
    EXPECT_EQ(e.NR->text(), "000001");
    EXPECT_EQ(e.A4->text(), "0");
    e.NR->setText("000001");
    e.busca();
    EXPECT_EQ(e.A5->text(), "1.500,00");
    EXPECT_EQ(e.A4->text(), "0,00");

    servicos_inicial& l = form<servicos_inicial>();
    l.abre();
    espera();
    EXPECT_EQ(l.Grid1->rowCount(), 1);
    EXPECT_EQ(l.Grid1->texto(0, 3), "1.500,00");
    EXPECT_EQ(l.nr->text(), "1 cadastrados.");
    amb.dialogos().respostas = {true};
    l.duploClique(0, 1);
    EXPECT_EQ(amb.dialogos().ultima(), "Confirma EXCLUSÃO do serviço? Instalação");
    EXPECT_EQ(l.Grid1->rowCount(), 0);
}

// "Novo produto" / "Novo Cadastro" after a saved record was left with Esc: the editor starts
// empty and the new record takes a new code; the saved one stays as it was.
TEST(ProdutosTelas, NewAfterALoadedRecordNeverSavesOverIt) {
    test::Ambiente amb;
    Limpeza limpeza;
    produtos_grava& p = form<produtos_grava>();
    servicos_grava& s = form<servicos_grava>();
    produtos_inicial& lp = form<produtos_inicial>();
    servicos_inicial& ls = form<servicos_inicial>();
    struct Caso {
        const FileLayout& arquivo;
        const char* coluna;
        EditorCadastro& editor;
        QLineEdit* nome;
        QPushButton* novo;
    };
    for (const Caso& k : {Caso{arq::cavoro6(), "A3", p, p.A3, lp.Image14}, Caso{arq::cavoro4(), "A1", s, s.A1, ls.Image14}}) {
        k.nome->setText("Velho");
        amb.dialogos().respostas = {false, false, false};
        k.editor.grava();
        ASSERT_EQ(k.editor.NR->text(), "000001");
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        k.editor.teclaForm(&esc);
        k.novo->click();
        EXPECT_TRUE(k.editor.NR->text().isEmpty());
        EXPECT_TRUE(k.nome->text().isEmpty());
        k.nome->setText("Novo");
        amb.dialogos().respostas = {false, false, false};
        k.editor.grava();
        EXPECT_EQ(k.editor.NR->text(), "000002");
        const Db db = Db::open(k.arquivo);
        const QString sql = QStringLiteral("SELECT %1 FROM cada WHERE cd = ?").arg(k.coluna);
        EXPECT_EQ(db.scalar(sql, {QStringLiteral("000001")}).toString(), "Velho");
        EXPECT_EQ(db.scalar(sql, {QStringLiteral("000002")}).toString(), "Novo");
    }
}

// The list follows the register: a save in the editor, or a product deleted anywhere, shows the
// view on screen again with its totals line (a search stays the search).
TEST(ProdutosInicial, TotalsLineAndViewFollowASaveInTheEditor) {
    test::Ambiente amb;
    Limpeza limpeza;
    produtos_inicial& l = form<produtos_inicial>();
    l.abre();
    espera();
    EXPECT_EQ(l.NR->text(), "0 cadastrados. - Total em estoque = R$ 0");
    produtos_grava& e = form<produtos_grava>();
    e.novo();
    espera();
    EXPECT_EQ(e.focusWidget(), e.A3);  // a new product is typed from its name
    e.A3->setText("Arroz");
    amb.dialogos().respostas = {false};
    e.grava();
    aguardaFiguras();
    EXPECT_EQ(l.NR->text(), "1 cadastrados. - Total em estoque = R$ 0,00");
    EXPECT_EQ(coluna(l.Grid1, 2), QStringList({"Arroz"}));

    l.A1->setText("feij");
    l.pesquisa();
    EXPECT_EQ(l.Grid1->rowCount(), 0);
    e.limpa();
    e.A3->setText("Feijão");
    amb.dialogos().respostas = {false};
    e.grava();
    EXPECT_EQ(coluna(l.Grid1, 2), QStringList({"Feijão"}));
    EXPECT_EQ(l.NR->text(), "1 cadastrados. - Total em estoque = R$ 0,00");
    apagaProduto(e.NR->text());
    EXPECT_EQ(l.Grid1->rowCount(), 0);
    aguardaFiguras();
    EXPECT_EQ(l.NR->text(), "0 cadastrados. - Total em estoque = R$ 0");
}

// One caption reads "Vendas     Entradas  Saídas" over the three stock figures: each figure
// stands under its own word.
TEST(ProdutosGrava, StockFiguresStandUnderTheirWords) {
    test::Ambiente amb;
    Limpeza limpeza;
    produtos_grava& e = form<produtos_grava>();
    e.show();
    espera();
    QLabel* legenda = nullptr;
    for (QLabel* l : e.findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Vendas     Entradas  Saídas")) legenda = l;
    ASSERT_TRUE(legenda);
    const QFontMetrics fm(legenda->font());
    const int x0 = legenda->mapTo(&e, QPoint(0, 0)).x();
    const struct {
        QLineEdit* caixa;
        const char* antes;
    } casos[] = {{e.esto1, ""}, {e.esto2, "Vendas     "}, {e.esto3, "Vendas     Entradas  "}};
    for (const auto& c : casos) {
        const int x = c.caixa->mapTo(&e, QPoint(0, 0)).x() - x0;
        EXPECT_NEAR(x, fm.horizontalAdvance(QString::fromUtf8(c.antes)), 3) << c.caixa->objectName().toStdString();
    }
}

// The product screens' buttons without a caption carry a drawn picture (never a symbol glyph a
// font may lack) and a tooltip saying what they do.
TEST(ProdutosTelas, ButtonsWithoutACaptionCarryAPictureAndATooltip) {
    test::Ambiente amb;
    Limpeza limpeza;
    produtos_grava& e = form<produtos_grava>();
    produtos_inicial& l = form<produtos_inicial>();
    for (QPushButton* b : {static_cast<QPushButton*>(l.Image6), static_cast<QPushButton*>(e.Image14),
                           static_cast<QPushButton*>(e.Image13), static_cast<QPushButton*>(e.Image15)}) {
        EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
    }
    EXPECT_EQ(e.Command44->toolTip(), "Remove a foto");  // the small blank button beside the photo name
}

// "Ver todos" over many products: the first page at once, the rest as the list scrolls, each row
// with the stock and low-stock mark of the whole list's rule; the line's total when ready, the same
// as the whole list's and as the first ten's.
TEST(ProdutosInicial, VerTodosReadsPagesWithTheirStock) {
    test::Ambiente amb;
    Limpeza limpeza;
    {
        Db db = Db::open(arq::cavoro6());
        Transaction tx(db);
        for (int i = 1; i <= 450; ++i)
            db.insert("cada", {{"CD", QString::number(i).rightJustified(6, u'0')}, {"A3", QStringLiteral("Produto %1").arg(i % 97)},
                               {"A10", "1,25"}, {"A16", "2"}});
        tx.commit();
        Db v = Db::open(arq::cavoro13());
        for (int i = 1; i <= 450; i += 7) v.insert("cada", {{"codigo", QString::number(i).rightJustified(6, u'0')}, {"quantidade", "-3"}});
    }
    const ListaProdutos todos = listaProdutos(VisaoProdutos::Todos);
    produtos_inicial& l = form<produtos_inicial>();
    l.abre();
    espera();
    const QString primeiros = l.NR->text();
    l.verTodos();
    EXPECT_EQ(l.Grid1->rowCount(), 100);
    espera();
    EXPECT_EQ(l.NR->text(), todos.totais);
    EXPECT_EQ(primeiros, todos.totais);
    while (l.Grid1->temMais()) l.Grid1->leMais();
    ASSERT_EQ(l.Grid1->rowCount(), 450);
    for (int r = 0; r < 450; ++r) {
        const LinhaProduto& p = todos.linhas[size_t(r)];
        ASSERT_EQ(l.Grid1->texto(r, 6), p.cd);
        ASSERT_EQ(l.Grid1->texto(r, 3), p.estoque);
        ASSERT_EQ(l.Grid1->fundo(r, 3) == QColor(255, 128, 128), p.abaixoDoIdeal) << r;
    }
}
