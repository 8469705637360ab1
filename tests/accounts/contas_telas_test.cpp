// The receivables list and editor on the offscreen platform: a receivable entered, settled with
// its cash-book credit and found by name and by a period across a year boundary, in calendar
// order; a status typed and saved at once with the picture; the list's totals over the rows the
// sale, an order and a service order wrote; the account groups in both instances.
#include "common/carimbo.h"
#include "accounts/arquivos.h"
#include "accounts/contas.h"
#include "accounts/contas_telas.h"
#include "accounts/receber_regras.h"
#include "cash/arquivos.h"
#include "catalogue/caixavalor.h"
#include "common/avisos.h"
#include "common/ui/rights.h"
#include "common/figuras.h"
#include "common/ui/telas.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

class ContasTelas : public ::testing::Test {
protected:
    void TearDown() override {
        descarrega<receber_grupo>();
        descarrega<pagar_grupo>();
        descarrega<receber_grava>();
        descarrega<receber_inicial>();
        descarrega<pagar_grava>();
        QApplication::processEvents();
    }
    static QStringList linha(const Grade* g, int r) {
        QStringList l;
        for (int c = 2; c < g->columnCount(); ++c) l << g->texto(r, c);
        return l;
    }
    static QStringList itens(const QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    test::Ambiente amb;
};

// The two ledgers' list, editor, file and kind.
struct Livro {
    std::function<ListaContas&()> lista;
    std::function<EditorContas&()> editor;
    const FileLayout& arquivo;
    const contas::TipoConta& tipo;
};
std::vector<Livro> livros() {
    return {
        {[]() -> ListaContas& { return form<receber_inicial>(); }, []() -> EditorContas& { return form<receber_grava>(); },
         arq::cavoro7(), contas::receber()},
        {[]() -> ListaContas& { return form<pagar_inicial>(); }, []() -> EditorContas& { return form<pagar_grava>(); },
         arq::cavoro8(), contas::pagar()},
    };
}

// Saves an account, lists it alone and opens it in the editor from the list; its code.
QString abreConta(const Livro& c, const contas::Conta& conta) {
    const QString cd = contas::grava(c.tipo, {}, conta, contas::Lancar::Nao, {}).codigo;
    ListaContas& l = c.lista();
    EXPECT_EQ(l.Grid1->rowCount(), 1);
    emit l.Grid1->duploClique(0, 0);
    return cd;
}

}  // namespace

TEST_F(ContasTelas, ContaLancadaQuitadaComCreditoNoCaixaEAchadaPorNomeEPeriodo) {
    QStringList recalculados;  // committed changes of the receivables (the finance menu's n1 follows them)
    Observacao contas{{arq::cavoro7().fileName}, [&](const QString&) { recalculados << "n1"; }};
    receber_grava& ed = form<receber_grava>();
    // Three accounts, typed out of calendar order, one of them in the next year.
    struct Nova {
        const char *vence, *valor, *cliente, *descritivo;
    };
    for (const Nova& n : {Nova{"05/01/2027", "300,00", "José D'Ávila", "Parcela 2"},
                          Nova{"20/12/2026", "150,00", "JOSÉ D'ÁVILA", "Parcela 1"},
                          Nova{"10/01/2027", "99,00", "Maria", "Outra"}}) {
        ed.A1->setText(n.vence);
        ed.A4->setText(n.valor);
        ed.A5->setEditText(n.cliente);
        ed.A11->setText(n.descritivo);
        amb.dialogos().respostas = {true};
        ed.grava();
    }
    EXPECT_EQ(recalculados, QStringList({"n1", "n1", "n1"}));
    EXPECT_EQ(receber::totalEmAberto().format(), "549,00");

    // Settling the second one: the question first, then the account and its credit together.
    ed.NR->setText("000002");
    ed.busca();
    EXPECT_EQ(ed.A11->text(), "Parcela 1");
    ed.a2->setEditText("Recebido");
    ed.A8->setText("17/12/2026");
    ed.A9->setText("150,00");
    ed.A10->setText("778899");
    ed.A3->setText("NF \"12\"");
    amb.dialogos().mensagens.clear();
    amb.dialogos().respostas = {true, false};
    ed.grava();
    EXPECT_EQ(amb.dialogos().textos(), QStringList({"Deseja créditar o caixa?", "Operação realizada com sucesso.",
                                                    "Deseja limpar a tela para um novo cadastro?"}));
    EXPECT_EQ(ed.NR->text(), "000002");
    {
        const Db livro = Db::open(arq::cavoro18());
        const auto r = livro.first("SELECT * FROM cada");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text("tp"), "CRÉDITO");
        EXPECT_EQ(r->text("DESCRITIVO"), "Parcela 1");
        EXPECT_EQ(r->text("DOCUMENTO"), "NF 12");
        EXPECT_EQ(r->text("FORMA"), "778899");
        EXPECT_EQ(r->text("valor"), "150,00");
        EXPECT_EQ(r->text("data"), "17/12/2026");
    }
    EXPECT_EQ(receber::totalEmAberto().format(), "399,00");
    // Saving it again names the credit the book already holds; No posts nothing more.
    amb.dialogos().respostas = {false, false};
    ed.grava();
    EXPECT_EQ(amb.dialogos().textos().at(3),
              "O caixa já tem o crédito desta conta: R$ 150,00 em 17/12/2026. Deseja créditar o caixa de novo?");
    EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT COUNT(*) FROM cada").toInt(), 1);

    // The list: by a part of the name in any case and by a period across the new year, in
    // calendar order; the settled account's status cell alone is green.
    receber_inicial& l = form<receber_inicial>();
    EXPECT_EQ(l.Grid1->rowCount(), 0);
    EXPECT_EQ(l.NR->text(), "0 contas. -  Total recebido = R$ 0    Total a receber = R$ 0");
    l.A1->setText("josé d'");
    l.pesquisaNome();
    ASSERT_EQ(l.Grid1->rowCount(), 2);
    EXPECT_EQ(linha(l.Grid1, 0), QStringList({"20/12/2026", "Parcela 1 / JOSÉ D'ÁVILA", "Recebido", "150,00", "000002"}));
    EXPECT_EQ(linha(l.Grid1, 1), QStringList({"05/01/2027", "Parcela 2 / José D'Ávila", "Receber", "300,00", "000001"}));
    EXPECT_EQ(l.Grid1->fundo(0, 4), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_NE(l.Grid1->fundo(1, 4), QColor(0xC0, 0xFF, 0xC0));
    aguardaFiguras();
    QCoreApplication::processEvents();
    EXPECT_EQ(l.NR->text(), "2 contas. -  Total recebido = R$ 150,00    Total a receber = R$ 300,00");
    l.D1->setText("15/12/2026");
    l.D2->setText("09/01/2027");
    l.pesquisaData();
    ASSERT_EQ(l.Grid1->rowCount(), 2);
    EXPECT_EQ(l.Grid1->texto(0, 6), "000002");
    EXPECT_EQ(l.Grid1->texto(1, 6), "000001");
    EXPECT_EQ(l.Grid1->fundo(0, 4), QColor(0xC0, 0xFF, 0xC0));
    aguardaFiguras();
    QCoreApplication::processEvents();
    EXPECT_EQ(l.NR->text(), "2 contas. -  Total recebido = R$ 150,00    Total a receber = R$ 300,00");
    l.D1->setText("21/12/2026");
    l.pesquisaData();
    EXPECT_EQ(l.Grid1->rowCount(), 1);
    aguardaFiguras();
    QCoreApplication::processEvents();
    EXPECT_EQ(l.NR->text(), "1 contas. -  Total recebido = R$ 0    Total a receber = R$ 300,00");
    l.D1->setText("15/12/2026");
    l.pesquisaData();

    // Deleting from the list, behind its right, recomputes the menu's total.
    Sessao::atual().defineUsuario("ANA");
    Sessao::atual().preencheGrade({{"CONTAS A  RECEBER", "APAGAR", "NÃO"}});
    emit l.Grid1->duploClique(1, 1);
    EXPECT_EQ(amb.dialogos().ultima(), mensagemRecusa("ANA"));
    EXPECT_EQ(l.Grid1->rowCount(), 2);
    Sessao::atual().limpa();
    recalculados.clear();
    amb.dialogos().respostas = {true};
    emit l.Grid1->duploClique(1, 1);
    EXPECT_EQ(amb.dialogos().ultima(), "Confirma EXCLUSÃO da conta? Parcela 2 / José D'Ávila");
    EXPECT_EQ(l.Grid1->rowCount(), 1);
    EXPECT_EQ(recalculados, QStringList({"n1"}));
    EXPECT_EQ(receber::totalEmAberto().format(), "99,00");
}

TEST_F(ContasTelas, StatusDigitadoEGravadoPelaFiguraPassaPelaRegraDaCaixa) {
    receber_grava& ed = form<receber_grava>();
    struct Caso {
        const char *digitado, *gravado;
    };
    // "recebido" pasted and saved with the picture is the settled word; a text that names neither
    // word is refused there, the keyboard in the box and nothing written.
    for (const Caso& c : {Caso{"recebido", "Recebido"}, Caso{"Recebido", "Recebido"}, Caso{"", "Receber"},
                          Caso{"Pago", nullptr}}) {
        ed.limpa();
        ed.A4->setText("10,00");
        ed.A5->setEditText("Ana");
        ed.A9->setText("10,00");
        ed.a2->setEditText(c.digitado);
        amb.dialogos().mensagens.clear();
        // The settled one is asked about the cash book too.
        amb.dialogos().respostas = c.gravado && QString(c.gravado) == "Recebido" ? std::deque<bool>{false, false} : std::deque<bool>{false};
        if (!c.gravado) amb.dialogos().respostas.clear();
        ed.grava();
        const QString cd = ed.NR->text();
        if (!c.gravado) {
            EXPECT_EQ(cd, "");
            EXPECT_EQ(amb.dialogos().textos(), QStringList{"Escolha na lista o status: Receber ou Recebido."});
            EXPECT_EQ(ed.focusWidget(), ed.a2);
            continue;
        }
        EXPECT_EQ(Db::open(arq::cavoro7()).scalar("SELECT a2 FROM cada WHERE cd = ?", {cd}).toString(), c.gravado)
            << c.digitado;
    }
    // The checks, in their order: the amount, the client, then what a settled one received;
    // nothing written.
    ed.limpa();
    amb.dialogos().mensagens.clear();
    ed.grava();
    ed.A4->setText("1,00");
    ed.grava();
    ed.A5->setEditText("Ana");
    ed.a2->setEditText("Recebido");
    ed.grava();
    EXPECT_EQ(amb.dialogos().textos(), QStringList({"O campo [Valor], não pode ficar em branco.",
                                                    "O campo [Nome do cliente], não pode ficar em branco.",
                                                    "O campo [Valor recebido], não pode ficar em branco."}));
    EXPECT_EQ(ed.SSTab1->currentIndex(), 1);
    EXPECT_EQ(ed.focusWidget(), ed.A9);
    EXPECT_EQ(Db::open(arq::cavoro7()).scalar("SELECT COUNT(*) FROM cada").toInt(), 3);
}

TEST_F(ContasTelas, NovaContaComecaVaziaENuncaGravaSobreAContaMostrada) {
    for (const Livro& c : livros()) {
        const QString velha = abreConta(c, {"17/12/2026", "500,00", "NF 1", c.tipo.quitada, "Geladeira", "Ana", "",
                                            "17/12/2026", "500,00", "", ""});
        ListaContas& l = c.lista();
        EditorContas& ed = c.editor();
        ASSERT_EQ(ed.NR->text(), velha);
        EXPECT_GE(ed.NR->width(), 60);  // the code of the loaded account can be read
        ed.SSTab1->setCurrentIndex(1);
        l.Image14->click();
        EXPECT_TRUE(ed.NR->text().isEmpty());
        EXPECT_EQ(ed.SSTab1->currentIndex(), 0);
        EXPECT_EQ(ed.focusWidget(), ed.A1);
        EXPECT_EQ(ed.A4->text(), "0,00");
        EXPECT_EQ(ed.A9->text(), "0,00");
        EXPECT_TRUE(ed.a2->currentText().isEmpty());
        EXPECT_TRUE(ed.A5->currentText().isEmpty());
        EXPECT_TRUE(ed.A11->text().isEmpty());
        ed.A4->setText("80,00");
        ed.A5->setEditText("Bia");
        amb.dialogos().respostas = {false};
        ed.grava();
        EXPECT_NE(ed.NR->text(), velha);
        const Db db = Db::open(c.arquivo);
        EXPECT_EQ(db.scalar("SELECT a2 || ' ' || a4 || ' ' || a5 FROM cada WHERE cd = ?", {velha}).toString(),
                  c.tipo.quitada + " 500,00 Ana");
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada").toInt(), 2);
        // With a new account half typed, the picture keeps what was typed.
        ed.A4->setText("80,00");
        ed.NR->clear();
        l.Image14->click();
        EXPECT_EQ(ed.A4->text(), "80,00");
    }
    descarrega<pagar_inicial>();
}

TEST_F(ContasTelas, TotaisDaListaSobreAsContasDaVendaDoPedidoEDaOrdemDeServico) {
    const QDate hoje(2026, 12, 17);
    Db db = Db::open(arq::cavoro7());
    receber::incluiConta(db, receber::contaDaVenda("000010", "Ana", "1.234,56"));
    receber::incluiConta(db, receber::contaDoPedido("000003", "Bruno", hoje, "100,5"));
    receber::incluiConta(db, receber::contaDoServico("000007", "Carla", "80"));
    receber::ContaReceber quitada = receber::contaDaVenda("000011", "Dora", "20,00");
    quitada.status = receber::kQuitada;
    receber::incluiConta(db, quitada);
    receber::ContaReceber outra = receber::contaDaVenda("000012", "Eva", "5,00");
    outra.status = "Cancelada";  // counted, in neither total
    receber::incluiConta(db, outra);
    receber::incluiConta(db, receber::contaDoPedido("000003", "Bruno", hoje.addDays(30), "100,5"));

    receber_inicial& l = form<receber_inicial>();  // due today on opening
    EXPECT_EQ(l.Grid1->rowCount(), 5);
    EXPECT_EQ(l.NR->text(), "5 contas. -  Total recebido = R$ 20,00    Total a receber = R$ 1.415,06");
    EXPECT_EQ(l.Grid1->texto(1, 3), "Obra: Bruno / Bruno");
    l.verTodos();
    EXPECT_EQ(l.Grid1->rowCount(), 6);
    EXPECT_EQ(l.Grid1->texto(5, 2), "16/01/2027");
    // The totals of every account come from one aggregate, off the screen's thread.
    EXPECT_EQ(l.NR->text(), "…");
    aguardaFiguras();
    EXPECT_EQ(l.NR->text(), "6 contas. -  Total recebido = R$ 20,00    Total a receber = R$ 1.515,56");
}

// "Ver todos" of both ledgers over many accounts: pages as the list scrolls, in due-date then code
// order, settled status cells marked; the totals line as the whole list's running totals give it.
TEST_F(ContasTelas, VerTodosPorPaginasNasDuasInstancias) {
    struct Caso {
        const contas::TipoConta& t;
        std::function<ListaContas&()> lista;
    };
    for (const Caso& c : {Caso{contas::receber(), []() -> ListaContas& { return form<receber_inicial>(); }},
                          Caso{contas::pagar(), []() -> ListaContas& { return form<pagar_inicial>(); }}}) {
        {
            Db db = Db::open(c.t.arquivo());
            Transaction tx(db);
            for (int i = 0; i < 430; ++i)
                db.insert("cada", {{"cd", QString::number(1000 - i).rightJustified(6, u'0')},
                                   {"a1", i % 50 == 0 ? QVariant() : QVariant(QDate(2026, 1, 1).addDays(i % 37))},
                                   {"a2", i % 3 ? c.t.aberta : c.t.quitada}, {"a4", i % 7 ? "10,10" : "0,005"},
                                   {"a5", "Nome"}, {"a11", "Conta"}});
            tx.commit();
        }
        const contas::Lista todas = contas::todas(c.t);
        ListaContas& l = c.lista();
        l.verTodos();
        EXPECT_EQ(l.Grid1->rowCount(), 200);
        while (l.Grid1->temMais()) l.Grid1->leMais();
        ASSERT_EQ(l.Grid1->rowCount(), 430);
        for (int r = 0; r < 430; ++r) {
            ASSERT_EQ(l.Grid1->texto(r, 6), todas.linhas[size_t(r)].codigo);
            ASSERT_EQ(l.Grid1->fundo(r, 4).isValid(), todas.linhas[size_t(r)].quitada);
        }
        aguardaFiguras();
        EXPECT_EQ(l.NR->text(), todas.rotulo(c.t));

        // An empty name box lists every account with a name, a page at a time as well.
        l.A1->clear();
        l.pesquisaNome();
        EXPECT_EQ(l.Grid1->rowCount(), 200);
        while (l.Grid1->temMais()) l.Grid1->leMais();
        ASSERT_EQ(l.Grid1->rowCount(), 430);
        EXPECT_EQ(l.Grid1->texto(429, 6), todas.linhas.back().codigo);
        aguardaFiguras();
        EXPECT_EQ(l.NR->text(), todas.rotulo(c.t));
    }
}

TEST_F(ContasTelas, GruposNasDuasInstancias) {
    struct Caso {
        std::function<EditorContas&()> editor;
        std::function<GrupoContas&()> grupos;
        const FileLayout& arquivo;
    };
    const std::vector<Caso> casos = {
        {[]() -> EditorContas& { return form<receber_grava>(); }, []() -> GrupoContas& { return form<receber_grupo>(); },
         arq::cavoro20()},
        {[]() -> EditorContas& { return form<pagar_grava>(); }, []() -> GrupoContas& { return form<pagar_grupo>(); },
         arq::cavoro19()},
    };
    for (const Caso& c : casos) {
        EditorContas& ed = c.editor();
        amb.dialogos().aoModal = [&](QWidget* w) {
            auto* g = qobject_cast<GrupoContas*>(w);
            ASSERT_NE(g, nullptr);
            g->grava();  // empty: refused
            for (const char* n : {"Luz", "Aluguel", "luz", "D'Água"}) {
                g->A1->setEditText(n);
                g->grava();
            }
            EXPECT_EQ(g->Grid1->rowCount(), 3);
            EXPECT_EQ(itens(ed.a7), QStringList({"Aluguel", "D'Água", "Luz"}));
            g->apaga(0);
            EXPECT_EQ(itens(ed.a7), QStringList({"D'Água", "Luz"}));
            g->A1->setEditText("Luz");
            QTest::keyClick(g, Qt::Key_Escape);
        };
        amb.dialogos().mensagens.clear();
        ed.abreGrupos();
        EXPECT_EQ(amb.dialogos().textos().first(), "O campo [Grupo], não pode ficar em branco.");
        EXPECT_EQ(amb.dialogos().textos().count("Operação realizada com sucesso."), 4);
        EXPECT_EQ(ed.a7->currentText(), "Luz");
        const Db db = Db::open(c.arquivo);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada").toInt(), 2);
        // Opening and closing at once empties the editor's group box.
        amb.dialogos().aoModal = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); };
        ed.abreGrupos();
        EXPECT_EQ(ed.a7->currentText(), "");
    }
}

TEST_F(ContasTelas, QuitacaoQueFalhaNaoDeixaNemAContaNemOCredito) {
    receber_grava& ed = form<receber_grava>();
    ed.A4->setText("50,00");
    ed.A5->setEditText("Ana");
    amb.dialogos().respostas = {false};
    ed.grava();
    {
        Db livro = Db::open(arq::cavoro18());
        livro.exec("CREATE TRIGGER falha BEFORE INSERT ON cada BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    }
    ed.a2->setEditText("Recebido");
    ed.A9->setText("50,00");
    amb.dialogos().mensagens.clear();
    amb.dialogos().respostas = {true};
    ed.grava();
    ASSERT_EQ(amb.dialogos().mensagens.size(), 2u);
    EXPECT_TRUE(amb.dialogos().ultima().startsWith("Não foi possível gravar a conta; nada foi alterado."));
    EXPECT_EQ(Db::open(arq::cavoro7()).scalar("SELECT a2 FROM cada").toString(), "Receber");
    EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
}

// The editor acts only on the account it loaded: another copy's change makes its save say so and
// write nothing; the list's deletion of the account clears it, so nothing stale is left to save.
TEST_F(ContasTelas, OEditorSoGravaAContaQueCarregouEAExclusaoOLimpa) {
    // Lists and editors open fresh on this test's folder.
    descarrega<receber_inicial>();
    descarrega<pagar_inicial>();
    descarrega<receber_grava>();
    descarrega<pagar_grava>();
    for (const Livro& c : livros()) {
        const QString cd = abreConta(c, {"17/12/2026", "500,00", "NF 1", c.tipo.aberta, "Geladeira", "Ana", "", "",
                                         "0,00", "", ""});
        ListaContas& l = c.lista();
        EditorContas& ed = c.editor();
        ASSERT_EQ(ed.NR->text(), cd);

        // Another copy lowers the amount meanwhile: this editor's save is refused, the other kept.
        Db::open(c.arquivo).exec("UPDATE cada SET a4 = '450,00' WHERE cd = ?", {cd});
        ed.A11->setText("Geladeira nova");
        amb.dialogos().mensagens.clear();
        ed.grava();
        EXPECT_EQ(amb.dialogos().ultima(), kMsgRegistroAlterado);
        EXPECT_EQ(Db::open(c.arquivo).scalar("SELECT a11 || ' ' || a4 FROM cada WHERE cd = ?", {cd}).toString(),
                  "Geladeira 450,00");

        // Loaded again, saved twice from the same screen: its own save never trips the next one.
        ed.busca();
        for (const char* d : {"Geladeira 2", "Geladeira 3"}) {
            ed.A11->setText(d);
            amb.dialogos().respostas = {false};
            ed.grava();
        }
        EXPECT_EQ(Db::open(c.arquivo).scalar("SELECT a11 FROM cada WHERE cd = ?", {cd}).toString(), "Geladeira 3");

        // The list still shows the account as first listed: its line deletes nothing.
        amb.dialogos().respostas = {true};
        emit l.Grid1->duploClique(0, 1);
        EXPECT_EQ(amb.dialogos().ultima(), kMsgRegistroAlterado);
        EXPECT_EQ(Db::open(c.arquivo).scalar("SELECT COUNT(*) FROM cada").toInt(), 1);

        // Listed again and deleted while the editor shows it: the editor is cleared.
        l.verTodos();
        amb.dialogos().respostas = {true};
        emit l.Grid1->duploClique(0, 1);
        EXPECT_EQ(Db::open(c.arquivo).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
        EXPECT_TRUE(ed.NR->text().isEmpty());
        EXPECT_TRUE(ed.A11->text().isEmpty());
        EXPECT_EQ(ed.A4->text(), "0,00");
    }
}

// The editor's own key (F4 on the receivable, F3 on the payable) closes it and brings its list
// back showing the file as it is now: the account settled meanwhile is listed settled.
TEST_F(ContasTelas, TeclaDoEditorTrazAListaComOArquivoComoEstaAgora) {
    struct Caso {
        const contas::TipoConta& t;
        const char* tela;
        Qt::Key tecla;
        std::function<ListaContas&()> lista;
        std::function<QWidget&()> editor;
        std::function<bool()> editorCarregado;
    };
    for (const Caso& c : {Caso{contas::receber(), "receber_inicial", Qt::Key_F4,
                               []() -> ListaContas& { return form<receber_inicial>(); },
                               []() -> QWidget& { return form<receber_grava>(); }, [] { return carregado<receber_grava>(); }},
                          Caso{contas::pagar(), "pagar_inicial", Qt::Key_F3,
                               []() -> ListaContas& { return form<pagar_inicial>(); },
                               []() -> QWidget& { return form<pagar_grava>(); }, [] { return carregado<pagar_grava>(); }}}) {
        Db(Db::open(c.t.arquivo())).insert("cada", {{"cd", "000001"}, {"a1", QDate(2026, 12, 17)}, {"a2", c.t.aberta},
                                                     {"a4", "10,00"}, {"a5", "Ana"}, {"a11", "Conta"}});
        ASSERT_TRUE(abreTela(QString::fromLatin1(c.tela)));
        ListaContas& l = c.lista();
        ASSERT_EQ(l.Grid1->texto(0, 4), c.t.aberta) << c.tela;
        QWidget& ed = c.editor();
        ed.show();
        Db(Db::open(c.t.arquivo())).exec("UPDATE cada SET a2 = ? WHERE cd = '000001'", {c.t.quitada});
        QTest::keyClick(&ed, c.tecla);
        QApplication::processEvents();
        EXPECT_FALSE(c.editorCarregado()) << c.tela;
        EXPECT_EQ(l.Grid1->texto(0, 4), c.t.quitada) << c.tela;
        descarrega<pagar_inicial>();
        descarrega<receber_inicial>();
        QApplication::processEvents();
    }
}

// Both lists left open and brought back by their key (F3, F4) after an account was written
// elsewhere show it; the listing stays the one on screen (a search by name keeps its name).
TEST_F(ContasTelas, ListaTrazidaDeVoltaMostraOArquivoComoEstaAgora) {
    struct Caso {
        const contas::TipoConta& t;
        const char* tela;
        std::function<ListaContas&()> lista;
    };
    for (const Caso& c : {Caso{contas::receber(), "receber_inicial", []() -> ListaContas& { return form<receber_inicial>(); }},
                          Caso{contas::pagar(), "pagar_inicial", []() -> ListaContas& { return form<pagar_inicial>(); }}}) {
        const auto conta = [&](const QString& cd, const QString& nome) {
            Db db = Db::open(c.t.arquivo());
            db.insert("cada", {{"cd", cd}, {"a1", QDate(2026, 12, 17)}, {"a2", c.t.aberta}, {"a4", "10,00"}, {"a5", nome},
                               {"a11", "Conta"}});
        };
        conta("000001", "Ana");
        ASSERT_TRUE(abreTela(QString::fromLatin1(c.tela)));
        ListaContas& l = c.lista();
        ASSERT_EQ(l.Grid1->rowCount(), 1) << c.tela;
        conta("000002", "Bruno");
        ASSERT_TRUE(abreTela(QString::fromLatin1(c.tela)));
        EXPECT_EQ(l.Grid1->rowCount(), 2) << c.tela;
        EXPECT_TRUE(l.NR->text().startsWith("2 contas.")) << l.NR->text().toStdString();

        l.A1->setText("Ana");
        l.pesquisaNome();
        aguardaFiguras();
        ASSERT_EQ(l.Grid1->rowCount(), 1);
        l.A1->setText("Bruno");  // typed, not searched
        conta("000003", "Ana Maria");
        ASSERT_TRUE(abreTela(QString::fromLatin1(c.tela)));
        aguardaFiguras();
        EXPECT_EQ(l.Grid1->rowCount(), 2) << c.tela;
        EXPECT_EQ(l.Grid1->texto(1, 6), "000003");
        descarrega<pagar_inicial>();
        descarrega<receber_inicial>();
    }
}
