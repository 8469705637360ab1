// The client and supplier screens: entered, found, navigated, listed, deleted, with their rights.
#include "common/cadastro.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/rights.h"
#include "registers/arquivos.h"
#include "registers/clientes.h"
#include "registers/fornecedores.h"
#include "registers/pessoas.h"
#include "registers/registros.h"
#include "common/ui/telas.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Leaves a box as Tab or Enter would: its leaving rule runs.
void sai(QWidget* w) {
    QFocusEvent ev(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &ev);
}

void digita(QLineEdit* e, const QString& t) {
    e->setText(t);
    sai(e);
}

void descarregaTudo() {
    descarrega<clientes_grava>();
    descarrega<clientes_inicial>();
    descarrega<fornecedores_grava>();
    descarrega<fornecedores_inicial>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Limpeza {
    Limpeza() { descarregaTudo(); }
    ~Limpeza() { descarregaTudo(); }
};

void assina(std::vector<Direito> d) {
    Sessao::atual().defineUsuario("ANA");
    Sessao::atual().preencheGrade(std::move(d));
}

QString recusa() { return mensagemRecusa("ANA"); }

QStringList coluna(const Grade* g, int c) {
    QStringList l;
    for (int r = 0; r < g->rowCount(); ++r) l << g->texto(r, c);
    return l;
}

}  // namespace

TEST(ClientesGrava, EntersWithBoxRulesSavesAndFindsByDocument) {
    test::Ambiente amb;
    Limpeza limpeza;
    auto& d = amb.dialogos();
    clientes_grava& e = form<clientes_grava>();
    EXPECT_EQ(e.D1->text(), "17/12/2026");
    EXPECT_EQ(e.tb->text(), "1");
    EXPECT_EQ(e.NR->text(), "");
    EXPECT_EQ(e.SSTab1->tabText(2), "Histórico      ");

    digita(e.A1, "  Maria D'Ávila \"Mãe\" ");
    EXPECT_EQ(e.A1->text(), "Maria DÁvila Mãe ");
    e.A3->setText("3333-4444");
    digita(e.a16, "011");  // the area code with its trunk zero is kept whole
    EXPECT_EQ(e.a16->text(), "011");
    digita(e.A13, "11222333000181");
    EXPECT_EQ(e.A13->text(), "11.222.333/0001-81");
    digita(e.A13, e.A13->text());  // leaving it again keeps it
    EXPECT_EQ(e.A13->text(), "11.222.333/0001-81");
    digita(e.A14, "123456789012");
    EXPECT_EQ(e.A14->text(), "");
    EXPECT_EQ(d.ultima(), kMsgCpfErrado);
    digita(e.A14, "12345678901");
    EXPECT_EQ(e.A14->text(), "123.456.789-01");
    digita(e.d, "5");
    digita(e.m, "11");
    e.tb->setText("3");
    e.A15->setPlainText("linha 1\nlinha 2");
    d.mensagens.clear();
    d.respostas = {false};
    e.grava();
    EXPECT_EQ(d.textos(), QStringList({"Operação realizada com sucesso.", "Deseja limpar a tela para um novo cadastro?"}));
    EXPECT_EQ(e.NR->text(), "000001");
    EXPECT_EQ(contaClientes(), 1);
    auto r = leRegistro(arq::cavoro2(), "000001");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text("A1"), "Maria DÁvila Mãe ");
    EXPECT_EQ(r->text("a13"), "11.222.333/0001-81");
    EXPECT_EQ(r->text("a14"), "123.456.789-01");
    EXPECT_EQ(r->text("A16"), "011");
    EXPECT_EQ(r->text("d"), "05");
    EXPECT_EQ(r->text("TB"), "3");
    EXPECT_EQ(r->text("A15"), "linha 1\nlinha 2");
    EXPECT_EQ(r->date("data"), QDate(2026, 12, 17));

    // A further save replaces the same row; then Yes clears the screen for a new client.
    e.A4->setText("9999");
    d.respostas = {true};
    e.grava();
    EXPECT_EQ(contaClientes(), 1);
    EXPECT_EQ(leRegistro(arq::cavoro2(), "000001")->text("a4"), "9999");
    EXPECT_EQ(e.NR->text(), "");
    EXPECT_EQ(e.A1->text(), "");
    EXPECT_EQ(e.tb->text(), "1");
    EXPECT_EQ(e.D1->text(), "17/12/2026");

    // A name of blanks is emptied when left, and the save refuses it.
    digita(e.A1, "   ");
    d.mensagens.clear();
    e.grava();
    EXPECT_EQ(d.textos(), QStringList({"O campo [Nome], não pode ficar em branco."}));
    EXPECT_EQ(contaClientes(), 1);

    digita(e.A1, "João");
    digita(e.A14, "98765432100");
    d.respostas = {true};
    e.grava();
    EXPECT_EQ(contaClientes(), 2);

    // Look-ups: the typed text compared as it is.
    d.mensagens.clear();
    e.A14->clear();
    e.Image13->click();
    EXPECT_EQ(d.textos(), QStringList({"Para pesquisar digite o CPF antes."}));
    e.A14->setText("123.456.789-01");
    e.Image13->click();
    EXPECT_EQ(e.NR->text(), "000001");
    EXPECT_EQ(e.A1->text(), "Maria DÁvila Mãe ");
    EXPECT_EQ(e.D1->text(), "17/12/2026");
    // Fourteen digits not yet formatted find nothing, and the shown client is reloaded.
    e.A1->setText("typed and not saved");
    e.A13->setText("11222333000181");
    e.Image12->click();
    EXPECT_EQ(e.NR->text(), "000001");
    EXPECT_EQ(e.A1->text(), "Maria DÁvila Mãe ");
    EXPECT_EQ(e.A13->text(), "11.222.333/0001-81");
    // A new client being typed: a look-up that finds nothing changes nothing.
    d.respostas = {true};
    e.limpa();
    e.A3->setText("0000");
    e.Image10->click();
    EXPECT_EQ(e.NR->text(), "");
    EXPECT_EQ(e.A3->text(), "0000");
    e.A3->setText("3333-4444");
    e.Image10->click();
    EXPECT_EQ(e.NR->text(), "000001");
}

TEST(ClientesGrava, NavigationRightsAndSideMenu) {
    test::Ambiente amb;
    Limpeza limpeza;
    auto& d = amb.dialogos();
    for (const char* n : {"ANA", "BIA", "CAIO"}) gravaRegistro(arq::cavoro2(), {}, {{"A1", n}});
    clientes_grava& e = form<clientes_grava>();
    e.A1->setText("typed");
    e.Command10->click();  // new record: previous does nothing
    EXPECT_EQ(e.A1->text(), "typed");
    e.Command9->click();
    EXPECT_EQ(e.NR->text(), "000001");
    EXPECT_EQ(e.A1->text(), "ANA");
    e.Command11->click();
    EXPECT_EQ(e.A1->text(), "BIA");
    e.Command12->click();
    EXPECT_EQ(e.A1->text(), "CAIO");
    e.A1->setText("changed");
    e.Command11->click();  // on the last: nothing reloads
    EXPECT_EQ(e.A1->text(), "changed");
    e.Command10->click();
    EXPECT_EQ(e.A1->text(), "BIA");
    EXPECT_TRUE(d.mensagens.empty());

    // Tab from the last box of "Dados" brings "Outros" to the front.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(e.A12, &tab);
    EXPECT_EQ(e.SSTab1->currentIndex(), 1);

    // A user who may not save: the refusal alone, even with an empty name.
    assina({{"CLIENTES", "GRAVAR", "NÃO"}, {"FORNECEDORES", "ACESSO", "NÃO"}});
    e.A1->clear();
    e.grava();
    EXPECT_EQ(d.textos(), QStringList({recusa()}));
    EXPECT_EQ(contaClientes(), 3);

    // F2 refused: the editor stays with its content; F1 closes it.
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    EXPECT_TRUE(e.teclaForm(&f2));
    EXPECT_TRUE(carregado<clientes_grava>());
    EXPECT_FALSE(carregado<fornecedores_inicial>());
    EXPECT_EQ(e.NR->text(), "000002");
    Sessao::atual().limpa();
    // With nobody signed in F2 opens the supplier list and closes the client editor.
    EXPECT_TRUE(e.teclaForm(&f2));
    EXPECT_TRUE(carregado<fornecedores_inicial>());
    EXPECT_FALSE(carregado<clientes_grava>());
}

TEST(ClientesInicial, NewestTenSearchesStripesEditAndDelete) {
    test::Ambiente amb;
    Limpeza limpeza;
    auto& d = amb.dialogos();
    const char* nomes[] = {"MARIA DA SILVA", "Ana Maria", "José D'Ávila", "Pedro", "Paula", "Rui",
                           "Sara",           "Tiago",     "Úrsula",       "Vera",  "Xavier", "Zeca"};
    for (const char* n : nomes)
        gravaRegistro(arq::cavoro2(), {}, {{"A1", n}, {"A3", "11"}, {"A4", ""}, {"A6", QString("Rua ") + n}});
    gravaRegistro(arq::cavoro2(), "000004", {{"A1", "Pedro"}, {"A3", ""}, {"A4", "22"}, {"A13", "11.222.333/0001-81"}});

    EXPECT_TRUE(abreClientes());
    clientes_inicial& l = form<clientes_inicial>();
    EXPECT_EQ(l.nr->text(), "12 cadastrados.");
    ASSERT_EQ(l.Grid1->rowCount(), 10);
    EXPECT_EQ(l.Grid1->texto(0, 4), "000012");
    EXPECT_EQ(l.Grid1->texto(9, 4), "000003");
    EXPECT_EQ(l.Grid1->texto(8, 3), " 22");   // no first phone: a blank, then the second
    EXPECT_EQ(l.Grid1->texto(9, 3), "11 ");   // no second phone: a trailing blank
    EXPECT_EQ(l.Grid1->texto(8, 5), "11.222.333/0001-81");
    EXPECT_EQ(l.Grid1->fundo(1, 3), kCorZebra);
    EXPECT_NE(l.Grid1->fundo(0, 3), kCorZebra);

    // Searches: any position, any case, accents ignored; the count label stays.
    l.A1->setText("maria");
    l.Image13->click();
    EXPECT_EQ(coluna(l.Grid1, 2), QStringList({"Ana Maria", "MARIA DA SILVA"}));
    l.A1->setText("jose d'a");
    l.Image13->click();
    EXPECT_EQ(coluna(l.Grid1, 2), QStringList({"José D'Ávila"}));
    l.A2->setText("ursula");
    l.Image11->click();
    EXPECT_EQ(coluna(l.Grid1, 2), QStringList({"Úrsula"}));
    l.A3->setText("1");
    l.Image6->click();
    EXPECT_EQ(l.Grid1->rowCount(), 11);
    l.A3->setText("22");  // only the first phone is searched
    l.Image6->click();
    EXPECT_EQ(l.Grid1->rowCount(), 0);
    l.A2->clear();
    l.Image11->click();
    EXPECT_EQ(d.ultima(), "Digite uma parte do endereço antes de pesquisar.");
    l.Image12->click();
    EXPECT_EQ(l.Grid1->rowCount(), 12);
    EXPECT_EQ(l.Grid1->texto(0, 2), "Ana Maria");
    EXPECT_EQ(l.nr->text(), "12 cadastrados.");

    // The edit picture opens the client in the editor; a data column only copies the name.
    const int pedro = int(coluna(l.Grid1, 2).indexOf("Pedro"));
    l.duploClique(pedro, 0);
    ASSERT_TRUE(carregado<clientes_grava>());
    EXPECT_EQ(form<clientes_grava>().NR->text(), "000004");
    EXPECT_EQ(form<clientes_grava>().A13->text(), "11.222.333/0001-81");
    l.duploClique(0, 3);
    EXPECT_EQ(l.A1->text(), "Ana Maria");
    EXPECT_EQ(contaClientes(), 12);

    // Delete: the rights check, the warning, the question with the name; No keeps everything.
    d.mensagens.clear();
    d.respostas = {false};
    l.duploClique(pedro, 1);
    EXPECT_EQ(d.textos(), QStringList({"ATENÇÃO - AVISO DE  EXCLUSÃO.", "Confirma EXCLUSÃO do cliente? Pedro"}));
    EXPECT_EQ(d.mensagens[0].icone, Icone::Informacao);
    EXPECT_EQ(contaClientes(), 12);
    EXPECT_EQ(l.Grid1->rowCount(), 12);

    assina({{"CLIENTES", "APAGAR", "NÃO"}, {"CLIENTES", "EDITAR", "NÃO"}});
    d.mensagens.clear();
    l.duploClique(pedro, 1);
    l.duploClique(pedro, 0);
    EXPECT_EQ(d.textos(), QStringList({recusa(), recusa()}));
    Sessao::atual().limpa();

    d.respostas = {true};
    l.duploClique(pedro, 1);
    EXPECT_EQ(contaClientes(), 11);
    EXPECT_FALSE(leRegistro(arq::cavoro2(), "000004"));
    EXPECT_EQ(l.A1->text(), "");
    EXPECT_EQ(l.nr->text(), "11 cadastrados.");
    EXPECT_EQ(l.Grid1->rowCount(), 10);
    // The editor that showed the deleted client is cleared: nothing stale is left to save over it.
    clientes_grava& e = form<clientes_grava>();
    EXPECT_EQ(e.NR->text(), "");
    EXPECT_EQ(e.A1->text(), "");

    // Refused access: nothing opens.
    descarregaTudo();
    assina({{"CLIENTES", "ACESSO", "NÃO"}});
    EXPECT_FALSE(abreClientes());
    EXPECT_FALSE(carregado<clientes_inicial>());
}

TEST(ClientesInicial, EmptyRegisterAndNoRowLimit) {
    test::Ambiente amb;
    Limpeza limpeza;
    abreClientes();
    clientes_inicial& l = form<clientes_inicial>();
    EXPECT_EQ(l.nr->text(), "0 cadastrados.");
    EXPECT_EQ(l.Grid1->rowCount(), 0);
    {
        Db db = Db::open(arq::cavoro2());
        Transaction tx(db);
        for (int i = 1; i <= 33000; ++i)
            db.insert("cada", {{"cd", QString::number(i).rightJustified(6, u'0')}, {"A1", QStringLiteral("C%1").arg(i)}});
        tx.commit();
    }
    l.Image12->click();
    EXPECT_EQ(l.Grid1->rowCount(), 33000);
}

TEST(ClientesInicial, CountFollowsASaveAndADeleteInTheEditor) {
    test::Ambiente amb;
    Limpeza limpeza;
    auto& d = amb.dialogos();
    abreClientes();
    clientes_inicial& l = form<clientes_inicial>();
    EXPECT_EQ(l.nr->text(), "0 cadastrados.");
    clientes_grava& e = form<clientes_grava>();
    digita(e.A1, "Maria");
    d.respostas = {false};
    e.grava();
    ASSERT_EQ(contaClientes(), 1);
    EXPECT_EQ(l.nr->text(), "1 cadastrados.");
    ASSERT_EQ(l.Grid1->rowCount(), 1);
    EXPECT_EQ(l.Grid1->texto(0, 2), "Maria");
    d.respostas = {true};
    l.duploClique(0, 1);
    EXPECT_EQ(contaClientes(), 0);
    EXPECT_EQ(l.nr->text(), "0 cadastrados.");
    EXPECT_EQ(l.Grid1->rowCount(), 0);
}

// A search on screen stays on screen: a save in the editor runs it again, with the new count.
TEST(ClientesInicial, ASearchOnScreenIsRunAgainAfterASave) {
    test::Ambiente amb;
    Limpeza limpeza;
    auto& d = amb.dialogos();
    abreClientes();
    clientes_inicial& l = form<clientes_inicial>();
    clientes_grava& e = form<clientes_grava>();
    digita(e.A1, "Maria");
    d.respostas = {true};
    e.grava();
    l.A2->setText("Flores");
    l.pesquisa(1);
    EXPECT_EQ(l.Grid1->rowCount(), 0);
    digita(e.A1, "João");
    e.A6->setText("Rua das Flores");
    d.respostas = {false};
    e.grava();
    EXPECT_EQ(coluna(l.Grid1, 2), QStringList({"João"}));
    EXPECT_EQ(l.nr->text(), "2 cadastrados.");
    l.Image12->click();
    digita(e.A1, "Ana");
    e.NR->clear();
    d.respostas = {false};
    e.grava();
    EXPECT_EQ(coluna(l.Grid1, 2), QStringList({"Ana", "João", "Maria"}));
}

// The phone boxes hold a nine-digit mobile with its dash, the document boxes a formatted CNPJ and
// CPF, in both editors.
TEST(EditorPessoa, PhoneAndDocumentBoxesShowTheirNumbersWhole) {
    test::Ambiente amb;
    Limpeza limpeza;
    for (EditorPessoa* e : {static_cast<EditorPessoa*>(&form<clientes_grava>()),
                            static_cast<EditorPessoa*>(&form<fornecedores_grava>())}) {
        e->show();
        for (int aba : {0, 1}) {
            e->SSTab1->setCurrentIndex(aba);
            QCoreApplication::processEvents();
        }
        const std::pair<QLineEdit*, QString> casos[] = {{e->a16, "011"},
                                                        {e->A3, "99999-0000"},
                                                        {e->A4, "99999-0000"},
                                                        {e->A13, "11.222.333/0001-81"},
                                                        {e->A14, "123.456.789-09"}};
        for (const auto& [c, t] : casos)
            EXPECT_GT(c->width() - 8, c->fontMetrics().horizontalAdvance(t))
                << e->objectName().toStdString() << "." << c->objectName().toStdString();
    }
}

TEST(Fornecedores, EnteredFoundHistoryDeletedAndSideMenu) {
    test::Ambiente amb;
    Limpeza limpeza;
    auto& d = amb.dialogos();
    fornecedores_grava& e = form<fornecedores_grava>();
    EXPECT_EQ(e.findChild<QLineEdit*>("D1"), nullptr);
    digita(e.A1, " D'Ávila Peças");
    EXPECT_EQ(e.A1->text(), " D'Ávila Peças");  // the supplier's name has no leaving rule
    e.A10->setText("PARANA");
    e.A11->setText("123456789012");
    digita(e.A13, "11222333000181");
    d.respostas = {false};
    e.grava();
    EXPECT_EQ(e.NR->text(), "000001");
    EXPECT_EQ(contaFornecedores(), 1);
    auto r = leRegistro(arq::cavoro3(), "000001");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text("A10"), "PARANA");
    EXPECT_EQ(r->text("A11"), "123456789012");
    EXPECT_FALSE(r->has("TB"));

    d.respostas = {true};
    e.limpa();
    e.A13->setText("11.222.333/0001-81");
    e.Image12->click();
    EXPECT_EQ(e.NR->text(), "000001");
    EXPECT_EQ(e.A1->text(), " D'Ávila Peças");

    // History: empty name refused; the editor's grid lists the kinds.
    e.A1->clear();
    d.mensagens.clear();
    e.Command1->click();
    EXPECT_EQ(d.textos(), QStringList({"O campo [Nome], não pode ficar em branco."}));
    e.busca();
    e.Command1->click();
    EXPECT_EQ(e.Grid1->rowCount(), 0);

    // Side menu: F1 opens the client list and leaves the editor loaded; F2 closes it.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier), f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    e.teclaForm(&f1);
    EXPECT_TRUE(carregado<clientes_inicial>());
    EXPECT_TRUE(carregado<fornecedores_grava>());
    e.teclaForm(&f2);
    EXPECT_FALSE(carregado<fornecedores_grava>());

    // The list: search, delete with the supplier's question.
    EXPECT_TRUE(abreFornecedores());
    fornecedores_inicial& l = form<fornecedores_inicial>();
    EXPECT_EQ(l.nr->text(), "1 cadastrados.");
    EXPECT_EQ(l.Grid1->columnCount(), 5);
    l.A1->setText("d'avila pe");
    l.Image10->click();
    ASSERT_EQ(l.Grid1->rowCount(), 1);
    EXPECT_EQ(l.Grid1->texto(0, 4), "000001");
    // F2 on the list does nothing.
    EXPECT_TRUE(l.teclaForm(&f2));
    EXPECT_TRUE(carregado<fornecedores_inicial>());
    d.mensagens.clear();
    d.respostas = {true};
    l.duploClique(0, 1);
    EXPECT_EQ(d.textos(), QStringList({"ATENÇÃO - AVISO DE  EXCLUSÃO.", "Confirma EXCLUSÃO do fornecedor?  D'Ávila Peças"}));
    EXPECT_EQ(contaFornecedores(), 0);
    EXPECT_EQ(l.nr->text(), "0 cadastrados.");
}

TEST(Telas, SideMenuEntriesOfOtherRegistersGoThroughTheirOwners) {
    test::Ambiente amb;
    Limpeza limpeza;
    int mostrados = 0;
    bool registrado = true;  // whether the product list's opener shows it
    defineInterceptadorAbridores([&](const QString& alvo) {
        if (alvo != "produtos_inicial" || !registrado) return false;
        ++mostrados;
        return true;
    });
    EXPECT_TRUE(abreEntradaRegistro(3));
    EXPECT_EQ(mostrados, 1);
    assina({{"PRODUTOS", "ACESSO", "NÃO"}});
    EXPECT_FALSE(abreEntradaRegistro(3));
    EXPECT_EQ(amb.dialogos().ultima(), recusa());
    EXPECT_EQ(mostrados, 1);
    Sessao::atual().limpa();
    registrado = false;
    EXPECT_FALSE(abreEntradaRegistro(3));  // nobody registered: nothing opens
    EXPECT_FALSE(QApplication::overrideCursor());
    defineInterceptadorAbridores(nullptr);
}

TEST(ClientesGrava, FailedSaveShowsAnErrorAndNoSuccess) {
    test::Ambiente amb;
    Limpeza limpeza;
    {
        QFile f(amb.arquivo("cavoro2.Mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));  // not a database
    }
    clientes_grava& e = form<clientes_grava>();
    e.A1->setText("ANA");
    e.grava();
    ASSERT_EQ(amb.dialogos().mensagens.size(), 1u);
    EXPECT_TRUE(amb.dialogos().ultima().startsWith("Não foi possível gravar o cadastro; nada foi alterado."));
    EXPECT_EQ(e.NR->text(), "");
}

namespace {

void espera() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void tecla(int key, const QString& texto = {}) {
    QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &k);
    espera();
}

void escreve(const QString& t) {
    for (const QChar c : t) tecla(0, QString(c));
}

}  // namespace

TEST(ClientesGrava, KeyboardOnAnActiveWindow) {
    test::Ambiente amb;
    Limpeza limpeza;
    clientes_grava& e = form<clientes_grava>();
    e.mostra();
    espera();
    ASSERT_TRUE(e.isActiveWindow());
    e.A1->setFocus();
    espera();
    escreve("  O'Neil");
    tecla(Qt::Key_Return, "\r");  // Enter moves on and runs the name's leaving rule
    EXPECT_EQ(e.A1->text(), "ONeil");
    EXPECT_EQ(QApplication::focusWidget(), e.a2);

    // Enter from the last box of "Dados" brings "Outros" to the front; the CNPJ box drops letters.
    e.A12->setFocus();
    espera();
    tecla(Qt::Key_Return, "\r");
    EXPECT_EQ(e.SSTab1->currentIndex(), 1);
    ASSERT_EQ(QApplication::focusWidget(), e.A13);
    escreve("11a222333000181");
    tecla(Qt::Key_Return, "\r");
    EXPECT_EQ(e.A13->text(), "11.222.333/0001-81");
    EXPECT_EQ(QApplication::focusWidget(), e.A14);

    // A tab click moves the focus: "Dados" to the name, "Outros" to the CNPJ.
    emit e.SSTab1->tabBarClicked(0);
    espera();
    EXPECT_EQ(QApplication::focusWidget(), e.A1);
    emit e.SSTab1->tabBarClicked(1);
    espera();
    EXPECT_EQ(QApplication::focusWidget(), e.A13);
    emit e.SSTab1->tabBarClicked(2);
    espera();
    EXPECT_EQ(e.SSTab1->currentIndex(), 2);

    // Enter in the notes starts a new line.
    e.SSTab1->setCurrentIndex(1);
    e.A15->setFocus();
    espera();
    escreve("a");
    tecla(Qt::Key_Return, "\r");
    escreve("b");
    EXPECT_EQ(e.A15->toPlainText(), "a\nb");
    EXPECT_EQ(QApplication::focusWidget(), e.A15);
    EXPECT_TRUE(amb.dialogos().mensagens.empty());
}

TEST(ClientesInicial, FocusOfTheNameBoxFillsTheNewestTen) {
    test::Ambiente amb;
    Limpeza limpeza;
    abreClientes();
    clientes_inicial& l = form<clientes_inicial>();
    espera();
    ASSERT_TRUE(l.isActiveWindow());
    EXPECT_EQ(l.Grid1->rowCount(), 0);
    gravaRegistro(arq::cavoro2(), {}, {{"A1", "NOVO"}});
    EXPECT_EQ(l.Grid1->rowCount(), 1);  // a saved record is listed at once
    l.Grid1->limpa();
    l.A2->setFocus();
    espera();
    EXPECT_EQ(l.Grid1->rowCount(), 0);
    l.A1->setText("qualquer");
    l.A1->setFocus(Qt::MouseFocusReason);
    espera();
    EXPECT_EQ(l.Grid1->rowCount(), 1);
    EXPECT_EQ(l.nr->text(), "1 cadastrados.");
    // Enter never searches: it moves on.
    tecla(Qt::Key_Return, "\r");
    EXPECT_EQ(QApplication::focusWidget(), l.A2);
    // The empty-name message gives the focus back to the name box, which fills again.
    l.A1->clear();
    gravaRegistro(arq::cavoro2(), {}, {{"A1", "OUTRO"}});
    l.Image13->click();
    espera();
    EXPECT_EQ(amb.dialogos().ultima(), "Digite uma parte do nome antes de pesquisar.");
    EXPECT_EQ(QApplication::focusWidget(), l.A1);
    EXPECT_EQ(l.Grid1->rowCount(), 2);
}

// A press anywhere on the title band of a register form closes it.
TEST(Telas, PressOnTheBandClosesTheForm) {
    test::Ambiente amb;
    Limpeza l;
    for (TelaCadastro* tela : std::initializer_list<TelaCadastro*>{&form<clientes_inicial>(), &form<fornecedores_grava>()}) {
        EXPECT_TRUE(tela->nome->testAttribute(Qt::WA_TransparentForMouseEvents));
        QMouseEvent ev(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tela->Image1, &ev);
        EXPECT_TRUE(tela->descarregado()) << tela->objectName().toStdString();
    }
}

// "Novo Cadastro" after a saved record was left with Esc: the editor starts empty and the new
// record takes a new code; the saved one stays as it was.
TEST(Telas, NewAfterALoadedRecordNeverSavesOverIt) {
    test::Ambiente amb;
    Limpeza limpeza;
    struct Caso {
        const FileLayout& arquivo;
        ListaCadastro& lista;
        EditorCadastro& editor;
        QLineEdit* nome;
    };
    clientes_grava& c = form<clientes_grava>();
    fornecedores_grava& f = form<fornecedores_grava>();
    for (const Caso& k : {Caso{arq::cavoro2(), form<clientes_inicial>(), c, c.A1},
                          Caso{arq::cavoro3(), form<fornecedores_inicial>(), f, f.A1}}) {
        gravaRegistro(k.arquivo, {}, {{"A1", "Velho"}});
        k.editor.NR->setText("000001");
        k.editor.busca();
        k.editor.mostra();
        ASSERT_EQ(k.nome->text(), "Velho");
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        k.editor.teclaForm(&esc);
        k.lista.Image14->click();
        EXPECT_TRUE(k.editor.NR->text().isEmpty());
        EXPECT_TRUE(k.nome->text().isEmpty());
        k.nome->setText("Novo");
        amb.dialogos().respostas = {false, false};
        k.editor.grava();
        EXPECT_EQ(k.editor.NR->text(), "000002");
        EXPECT_EQ(leRegistro(k.arquivo, "000001")->text("A1"), "Velho");
        EXPECT_EQ(leRegistro(k.arquivo, "000002")->text("A1"), "Novo");
        // An editor that shows an unsaved record keeps what was typed.
        k.editor.limpa();
        k.nome->setText("Digitado");
        k.lista.Image14->click();
        EXPECT_EQ(k.nome->text(), "Digitado");
    }
}

// The CPF box of both editors shows a whole formatted CPF.
TEST(EditorPessoa, CpfBoxShowsAWholeCpf) {
    test::Ambiente amb;
    Limpeza l;
    for (EditorPessoa* e : std::initializer_list<EditorPessoa*>{&form<clientes_grava>(), &form<fornecedores_grava>()}) {
        SCOPED_TRACE(e->objectName().toStdString());
        e->show();
        QApplication::processEvents();
        e->SSTab1->setCurrentIndex(1);
        QApplication::processEvents();
        EXPECT_GE(e->A14->contentsRect().width(),
                  e->A14->fontMetrics().horizontalAdvance(QStringLiteral("529.982.247-25")) + 4);
        e->hide();
    }
}

// An older file holds one client code on two clients: a look-up by phone opens the client whose
// phone it is, a save from there rewrites that client alone, and the arrows reach each of them.
TEST(ClientesGrava, ALookUpOpensTheClientFoundNotAnotherOfItsCode) {
    test::Ambiente amb;
    Limpeza limpeza;
    Db db = Db::open(arq::cavoro2());
    db.insert("cada", {{"cd", "000007"}, {"A1", "Ana"}, {"A3", "1111-1111"}});
    db.insert("cada", {{"cd", "000007"}, {"A1", "Bruno"}, {"A3", "2222-2222"}});
    clientes_grava& e = form<clientes_grava>();
    e.A3->setText("2222-2222");
    e.Image10->click();
    EXPECT_EQ(e.NR->text(), "000007");
    EXPECT_EQ(e.A1->text(), "Bruno");
    e.A4->setText("9999");
    amb.dialogos().respostas = {false};
    e.grava();
    EXPECT_EQ(db.scalar("SELECT a4 FROM cada WHERE a1 = 'Bruno'").toString(), "9999");
    EXPECT_TRUE(db.scalar("SELECT a4 FROM cada WHERE a1 = 'Ana'").isNull());

    db.insert("cada", {{"cd", "000008"}, {"A1", "Carla"}});
    QStringList vistos;
    e.Command9->click();
    for (int i = 0; i < 3; ++i) {
        vistos << e.NR->text() + u' ' + e.A1->text();
        e.Command11->click();
    }
    EXPECT_EQ(vistos, (QStringList{"000007 Ana", "000007 Bruno", "000008 Carla"}));
}
