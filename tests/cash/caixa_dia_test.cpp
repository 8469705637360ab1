// The cash book of a day, its entry editor and the till, on the offscreen platform: the day's
// totals, takings per method and discount total on a day with sales, manual entries and the till;
// an edit that keeps the entry's other columns; deletion behind its right; a failed save; the
// summary's raw bytes through a private print server; two program processes posting at once.
#include "cash/arquivos.h"
#include "cash/caixa_abrecx.h"
#include "cash/caixa_dia.h"
#include "cash/caixa_grava.h"
#include "cash/caixa_inicial.h"
#include "cash/caixa_regras.h"
#include "accounts/lancafina.h"
#include "catalogue/caixavalor.h"
#include "common/clock.h"
#include "common/figuras.h"
#include "common/ui/impressao.h"
#include "common/programfolder.h"
#include "common/ui/rights.h"
#include "common/ui/telafinanceira.h"
#include "common/ui/telas.h"
#include "reports/servidor_cups.h"
#include "sales/arquivos.h"
#include "common/ui/regradata.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <random>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::caixa;

namespace {

const QDate kHoje(2026, 12, 17);

// A sale's payment rows as the sale's save writes them (the discount on every row).
void pagamentoVenda(Db& pg, const QString& venda, const QString& forma, const QString& valor, const QString& desconto,
                    const QDate& dia = kHoje) {
    pg.insert("cada", {{"nrvenda", venda}, {"data", dia}, {"forma", forma}, {"valor", valor}, {"dd2", desconto}});
}

// The fixture day: two sales paid by three methods (one on credit), an older sale, a method no
// longer in the table, manual entries, the till's opening. Posting as the sale does.
void diaDeMovimento() {
    Db formas = Db::open(arq::cavoro10());
    formas.insert("cada", {{"nome", "Cartão"}, {"a1", "Caixa"}});
    Db pg = Db::open(arq::cavoro24());
    pagamentoVenda(pg, "000001", "Dinheiro", "100,00", "10,00");
    pagamentoVenda(pg, "000001", "Cartão", "50,50", "10,00");
    pagamentoVenda(pg, "000002", "FIADO", "30,00", "2,50");
    pagamentoVenda(pg, "000002", "Cheque", "9,99", "2,50");  // no such method any more
    pagamentoVenda(pg, "000003", "Dinheiro", "999,00", "5,00", kHoje.addDays(-1));
    lancafina("000001", "Consumidor", {{"Dinheiro", "100,00"}, {"Cartão", "50,50"}});
    lancafina("000002", "Ana", {{"FIADO", "30,00"}});
    lancacaixa(lancamentoAbertura(QTime(8, 0), "200,00"));
    lancacaixa(Lancamento{kDebito, "Café", "", "Dinheiro", "12,30"});
}

QStringList linhaGrade(const Grade* g, int r) {
    QStringList l;
    for (int c = 1; c < g->columnCount(); ++c) l << g->texto(r, c);
    return l;
}

class CaixaTelas : public ::testing::Test {
protected:
    void TearDown() override {
        descarrega<caixa_grava>();
        descarrega<caixa_inicial>();
        descarrega<caixa_abrecx>();
        descarrega<caixa_fechacx>();
        QApplication::processEvents();
    }
    test::Ambiente amb;
};

}  // namespace

TEST_F(CaixaTelas, DiaComVendasLancamentosEAberturaEFechamentoDoCaixa) {
    diaDeMovimento();
    caixa_inicial& v = form<caixa_inicial>();
    EXPECT_EQ(v.D1->text(), "17/12/2026");
    ASSERT_EQ(v.Grid1->rowCount(), 4);
    EXPECT_EQ(linhaGrade(v.Grid1, 0), QStringList({" ", "Venda - 000001", "000001", "100,00", "", "Dinheiro", "000001"}));
    EXPECT_EQ(linhaGrade(v.Grid1, 3), QStringList({" ", "Café", "", "", "12,30", "Dinheiro", "000004"}));
    EXPECT_EQ(v.T1->text(), "350,50");
    EXPECT_EQ(v.T2->text(), "12,30");
    EXPECT_EQ(v.T3->text(), "338,20");
    // Every method has a row, in name order; the vanished method's payment counts nowhere.
    std::vector<QStringList> recebe;
    for (int r = 0; r < v.Gridrece->rowCount(); ++r) recebe.push_back({v.Gridrece->texto(r, 0), v.Gridrece->texto(r, 1)});
    EXPECT_EQ(recebe, (std::vector<QStringList>{{"Cartão", "50,50"}, {"Dinheiro", "100,00"}, {"FIADO", "30,00"}}));
    EXPECT_EQ(v.Label4->text(), "Total Vendas  R$: 180,50");
    // Each sale's discount once, though it stands on each of its payment rows.
    EXPECT_EQ(v.Label5->text(), "Total Descontos  R$: 12,50");

    // The closing proposes the balance shown and posts it as a debit; the list is read again.
    amb.dialogos().aoModal = [](QWidget* w) {
        auto* f = qobject_cast<caixa_fechacx*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->A1->text(), "338,20");
        QTest::mouseClick(f->Command28, Qt::LeftButton);
    };
    QTest::mouseClick(v.Image13, Qt::LeftButton);
    ASSERT_EQ(v.Grid1->rowCount(), 5);
    EXPECT_EQ(linhaGrade(v.Grid1, 4), QStringList({" ", "Fecha CX 10:00:00", "", "", "338,20", "", "000005"}));
    EXPECT_EQ(v.T3->text(), "0,00");

    // An opening typed by the user; the close box writes nothing.
    amb.dialogos().aoModal = [](QWidget* w) {
        auto* f = qobject_cast<caixa_abrecx*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->A1->text(), "0,00");
        f->A1->setText("1.234,56");
        QTest::mouseClick(f->Command28, Qt::LeftButton);
    };
    QTest::mouseClick(v.Image12, Qt::LeftButton);
    amb.dialogos().aoModal = [](QWidget* w) { w->close(); };
    QTest::mouseClick(v.Image12, Qt::LeftButton);
    EXPECT_EQ(v.Grid1->rowCount(), 6);
    EXPECT_EQ(v.T1->text(), "1.585,06");
    EXPECT_EQ(v.T3->text(), "1.234,56");

    // Another date lists only its entries; "Ver todos" every entry in code order.
    v.D1->setText("16/12/2026");
    QTest::mouseClick(v.Image10, Qt::LeftButton);
    EXPECT_EQ(v.Grid1->rowCount(), 0);
    EXPECT_EQ(v.T3->text(), "0,00");
    EXPECT_EQ(v.Label4->text(), "Total Vendas  R$: 999,00");
    QTest::mouseClick(v.Image6, Qt::LeftButton);
    EXPECT_EQ(v.Grid1->rowCount(), 6);
    EXPECT_EQ(v.Grid1->texto(5, 7), "000006");
    // A half-typed date is refused by the search, which lists nothing new; an empty box is today.
    v.D1->setText("12/");
    QTest::mouseClick(v.Image10, Qt::LeftButton);
    EXPECT_EQ(amb.dialogos().ultima(), kMsgDataInvalida);
    EXPECT_EQ(v.D1->text(), "12//");
    v.D1->clear();
    QTest::mouseClick(v.Image10, Qt::LeftButton);
    EXPECT_EQ(v.D1->text(), "17/12/2026");
    EXPECT_EQ(v.Grid1->rowCount(), 6);
}

TEST_F(CaixaTelas, FechamentoNuncaPropoeRetiradaNegativaENovoCadastroComecaVazio) {
    for (const auto& [saldo, proposta] : std::vector<std::pair<QString, QString>>{
             {"338,20", "338,20"}, {"1.234,56", "1.234,56"}, {"-965,70", "0,00"}, {"0,00", "0,00"}, {"", "0,00"}})
        EXPECT_EQ(retiradaProposta(saldo), proposta) << saldo.toStdString();

    lancacaixa(lancamentoAbertura(QTime(8, 0), "100,00"));
    lancacaixa(Lancamento{kDebito, "Fornecedor", "", "Dinheiro", "1.065,70"});
    caixa_inicial& v = form<caixa_inicial>();
    EXPECT_EQ(v.T3->text(), "-965,70");
    amb.dialogos().aoModal = [](QWidget* w) {
        auto* f = qobject_cast<caixa_fechacx*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->A1->text(), "0,00");
        w->close();
    };
    QTest::mouseClick(v.Image13, Qt::LeftButton);
    EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT COUNT(*) FROM cada").toInt(), 2);

    // "Novo Cadastro" after an entry was opened: an empty entry with no code.
    emit v.Grid1->duploClique(0, 0);
    caixa_grava& ed = form<caixa_grava>();
    ASSERT_EQ(ed.NR->text(), "000001");
    QTest::mouseClick(v.Image14, Qt::LeftButton);
    EXPECT_TRUE(ed.NR->text().isEmpty());
    EXPECT_TRUE(ed.a2->text().isEmpty());
    EXPECT_EQ(ed.A5->text(), "0,00");
    EXPECT_EQ(ed.A1->currentText(), kCredito);
    ed.a2->setText("Troco");
    ed.A5->setText("5,00");
    amb.dialogos().respostas = {false};
    ed.grava();
    EXPECT_EQ(ed.NR->text(), "000003");
    EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT valor FROM cada WHERE cd = '000001'").toString(), "100,00");
}

// The finance side menu on the day view and the entry editor: every key and picture against the
// one table of targets, the form's own target, the rights check and the hourglass.
TEST_F(CaixaTelas, MenuLateralFinanceiro) {
    QStringList abertos;
    bool ampulhetaAoAbrir = false;
    defineInterceptadorAbridores([&](const QString& tela) {
        abertos << tela;
        ampulhetaAoAbrir = QApplication::overrideCursor() != nullptr;
        cursorNormal();
        return true;
    });
    const QStringList alvos = {"caixa_inicial", "fluxo", "pagar_inicial", "receber_inicial",
                               "recibo_inicial", "resultados", "boleto"};
    struct Caso {
        const char* forma;
        std::function<TelaFinanceira&()> abre;
        std::function<bool()> aberta;
        QStringList figuras;
    };
    const std::vector<Caso> casos = {
        {"caixa_inicial", []() -> TelaFinanceira& { return form<caixa_inicial>(); }, [] { return carregado<caixa_inicial>(); },
         {"Image11", "Image4", "Image5", "Image7", "Image8", "Image9", "Image3"}},
        {"caixa_grava", []() -> TelaFinanceira& { return form<caixa_grava>(); }, [] { return carregado<caixa_grava>(); },
         {"Image3", "Image4", "Image5", "Image7", "Image8", "Image9", "Image12"}},
    };
    for (const Caso& c : casos) {
        for (int i = 0; i < 7; ++i) {
            for (bool porTecla : {true, false}) {
                abertos.clear();
                TelaFinanceira& f = c.abre();
                Figura* fig = f.findChild<Figura*>(c.figuras[i]);
                ASSERT_NE(fig, nullptr) << c.forma << " " << c.figuras[i].toStdString();
                if (porTecla) QTest::keyClick(&f, Qt::Key(Qt::Key_F1 + i), i == 1 ? Qt::ShiftModifier : Qt::NoModifier);
                else QTest::mouseClick(fig, Qt::LeftButton);
                const std::string onde = std::string(c.forma) + " F" + std::to_string(i + 1) + (porTecla ? " key" : " picture");
                if (i == 0) {
                    // The form's own target: nothing on the day view; the editor closes and brings
                    // the day view beneath it back in front.
                    const bool dia = QString(c.forma) == "caixa_inicial";
                    EXPECT_EQ(abertos, dia ? QStringList() : QStringList{"caixa_inicial"}) << onde;
                    EXPECT_FALSE(ampulhetaAoAbrir) << onde;
                    EXPECT_EQ(c.aberta(), dia) << onde;
                } else {
                    EXPECT_EQ(abertos, QStringList{alvos[i]}) << onde;
                    EXPECT_EQ(ampulhetaAoAbrir, i >= 2 && i <= 4) << onde;
                    EXPECT_FALSE(c.aberta()) << onde;
                }
                QApplication::processEvents();
            }
        }
    }
    // A refused right keeps the form and opens nothing; a right spelt otherwise does not refuse.
    Sessao::atual().defineUsuario("MARIA");
    Sessao::atual().preencheGrade({{"RESULTADOS", "ACESSO", "NÃO"}, {"CONTAS A RECEBER", "ACESSO", "NÃO"}});
    abertos.clear();
    caixa_inicial& v = form<caixa_inicial>();
    QTest::keyClick(&v, Qt::Key_F6);
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_TRUE(carregado<caixa_inicial>());
    EXPECT_EQ(amb.dialogos().ultima(), mensagemRecusa("MARIA"));
    QTest::keyClick(&v, Qt::Key_F4);
    EXPECT_EQ(abertos, QStringList{"receber_inicial"});
    // Esc leaves the form loaded; the header band closes it.
    caixa_inicial& w = form<caixa_inicial>();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(carregado<caixa_inicial>());
    QTest::mouseClick(w.Image1, Qt::LeftButton);
    EXPECT_FALSE(carregado<caixa_inicial>());
    defineInterceptadorAbridores(nullptr);
}

TEST_F(CaixaTelas, EdicaoGuardaAsOutrasColunasEODia) {
    lancafina("000009", "", {{"Dinheiro", "10,00"}});
    Db::open(arq::cavoro18()).exec("UPDATE cada SET data = ?", {QDate(2026, 12, 1)});
    caixa_inicial& v = form<caixa_inicial>();
    v.D1->setText("01/12/2026");
    QTest::mouseClick(v.Image10, Qt::LeftButton);
    ASSERT_EQ(v.Grid1->rowCount(), 1);
    emit v.Grid1->duploClique(0, 0);
    caixa_grava& ed = form<caixa_grava>();
    EXPECT_EQ(ed.NR->text(), "000001");
    EXPECT_EQ(ed.dt->text(), "01/12/2026");
    EXPECT_EQ(ed.a2->text(), "Venda - 000009");
    ed.A5->setText("12,00");
    ed.A1->setEditText("crédito");  // a kind typed in lower case is that kind
    amb.dialogos().respostas = {false};
    QTest::mouseClick(ed.Image6, Qt::LeftButton);
    EXPECT_EQ(amb.dialogos().textos(),
              QStringList({"Operação realizada com sucesso.", "Deseja limpar a tela para um novo cadastro?"}));
    const Db livro = Db::open(arq::cavoro18());
    const Row r = *livro.first("SELECT * FROM cada");
    EXPECT_EQ(livro.scalar("SELECT COUNT(*) FROM cada").toInt(), 1);
    EXPECT_EQ(r.text("valor"), "12,00");
    EXPECT_EQ(r.text("tp"), "CRÉDITO");
    EXPECT_EQ(r.text("DOCUMENTO"), "000009");
    EXPECT_EQ(r.text("origem"), "VENDA");  // the sale still finds its posting on a re-save
    // An edit never moves an entry to another day: its day still lists it, with the new value.
    EXPECT_EQ(r.date("data"), QDate(2026, 12, 1));
    EXPECT_EQ(ed.dt->text(), "01/12/2026");
    QTest::mouseClick(v.Image10, Qt::LeftButton);
    ASSERT_EQ(v.Grid1->rowCount(), 1);
    EXPECT_EQ(v.T1->text(), "12,00");
    v.D1->defineData(kHoje);
    QTest::mouseClick(v.Image10, Qt::LeftButton);
    EXPECT_EQ(v.Grid1->rowCount(), 0);
}

// The day view takes each total as shown (two decimals) after every addition: three credits of
// 0,005 that an earlier version stored show 0,03. Typed money is in cents from now on, so the
// entry editor refuses such a value and the views never part again.
TEST_F(CaixaTelas, TotaisDoDiaComoMostradosAposCadaSomaEValorEmCentavos) {
    for (int i = 0; i < 3; ++i) lancacaixa(Lancamento{kCredito, "Troco", "", "", "0,005"});
    lancacaixa(Lancamento{kDebito, "Gás", "", "", "0,005"});
    const Db livro = Db::open(arq::cavoro18());
    const ListaCaixa l = lancamentosDoDia(livro, kHoje);
    EXPECT_EQ(l.creditos.format(), "0,03");
    EXPECT_EQ(l.debitos.format(), "0,01");
    EXPECT_EQ(l.saldo().format(), "0,02");
    EXPECT_EQ(confereEntrada({kCredito, "Troco", "", "", "0,005"}), Recusa::ValorEmCentavos);
    EXPECT_EQ(confereEntrada({kCredito, "Troco", "", "", "0,01"}), Recusa::Nenhuma);
}

TEST_F(CaixaTelas, EditorRecusaValorAntesDoDescritivoEGravaNovoSobOProximoCodigo) {
    lancacaixa(lancamentoAbertura(QTime(8, 0), "5,00"));
    caixa_grava& ed = form<caixa_grava>();
    struct Caso {
        QString valor, descritivo, mensagem;
    };
    const std::vector<Caso> recusas = {
        {"0,00", "", "O campo [Valor], não pode ficar em branco."},
        {"", "x", "O campo [Valor], não pode ficar em branco."},
        {",", "x", "O campo [Valor], não pode ficar em branco."},
        {"3,00", "", "O campo [Descritivo], não pode ficar em branco."},
    };
    for (const Caso& c : recusas) {
        amb.dialogos().mensagens.clear();
        ed.A5->setText(c.valor);
        ed.a2->setText(c.descritivo);
        ed.grava();
        EXPECT_EQ(amb.dialogos().textos(), QStringList{c.mensagem}) << c.valor.toStdString();
    }
    ed.a2->setText("  ");
    ed.A4->setEditText("Vale");  // a method not in the list is stored as typed
    ed.A1->setEditText("DÉBITO");
    amb.dialogos().respostas = {true};
    ed.grava();
    EXPECT_EQ(ed.NR->text(), "");  // cleared for a new entry
    const Row r = *Db::open(arq::cavoro18()).first("SELECT * FROM cada WHERE cd = '000002'");
    EXPECT_EQ(r.text("tp"), "DÉBITO");
    EXPECT_EQ(r.text("FORMA"), "Vale");
    EXPECT_EQ(r.text("DESCRITIVO"), "  ");

    // Stepping in code order; previous on the first and next on the last change nothing.
    ed.Command9->click();
    EXPECT_EQ(ed.NR->text(), "000001");
    ed.Command10->click();
    EXPECT_EQ(ed.NR->text(), "000001");
    ed.Command11->click();
    EXPECT_EQ(ed.NR->text(), "000002");
    EXPECT_EQ(ed.A4->currentText(), "Vale");
    ed.Command11->click();
    EXPECT_EQ(ed.NR->text(), "000002");
    // Next from an entry deleted meanwhile shows the first.
    Db::open(arq::cavoro18()).exec("DELETE FROM cada WHERE cd = '000002'");
    ed.Command11->click();
    EXPECT_EQ(ed.NR->text(), "000001");
}

TEST_F(CaixaTelas, GravacaoQueFalhaDeixaALinhaAntigaEMostraOErro) {
    const QString cd = lancacaixa(Lancamento{kCredito, "Troco", "", "", "10,00"});
    {
        Db livro = Db::open(arq::cavoro18());
        livro.exec("CREATE TRIGGER falha BEFORE UPDATE ON cada BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    }
    caixa_grava& ed = form<caixa_grava>();
    ed.NR->setText(cd);
    ed.busca();
    ed.A5->setText("99,00");
    ed.grava();
    ASSERT_EQ(amb.dialogos().mensagens.size(), 1u);
    EXPECT_TRUE(amb.dialogos().ultima().startsWith("Não foi possível gravar o lançamento; nada foi alterado."));
    const Db livro = Db::open(arq::cavoro18());
    EXPECT_EQ(livro.scalar("SELECT valor FROM cada WHERE cd = ?", {cd}).toString(), "10,00");
}

TEST_F(CaixaTelas, ExclusaoPeloDireitoEPelaPergunta) {
    lancacaixa(Lancamento{kCredito, "Troco", "", "", "10,00"});
    lancacaixa(Lancamento{kDebito, "Gás", "", "", "4,00"});
    caixa_inicial& v = form<caixa_inicial>();
    ASSERT_EQ(v.Grid1->rowCount(), 2);
    Sessao::atual().defineUsuario("MARIA");
    Sessao::atual().preencheGrade({{"CAIXA", "APAGAR", "NÃO"}, {"CAIXA", "EDITAR", "NÃO"}});
    emit v.Grid1->duploClique(0, 1);
    emit v.Grid1->duploClique(0, 0);
    EXPECT_EQ(amb.dialogos().textos(), QStringList({mensagemRecusa("MARIA"), mensagemRecusa("MARIA")}));
    EXPECT_FALSE(carregado<caixa_grava>());
    // Allowed: the warning, then the question; No keeps the entry, Yes deletes it.
    Sessao::atual().preencheGrade({{"CAIXA", "APAGAR", "SIM"}});
    amb.dialogos().mensagens.clear();
    amb.dialogos().respostas = {false, true};
    emit v.Grid1->duploClique(0, 1);
    EXPECT_EQ(v.Grid1->rowCount(), 2);
    emit v.Grid1->duploClique(0, 1);
    EXPECT_EQ(amb.dialogos().textos(),
              QStringList({"ATENÇÃO - AVISO DE  EXCLUSÃO.", "Confirma EXCLUSÃO do lançamento? Troco",
                           "ATENÇÃO - AVISO DE  EXCLUSÃO.", "Confirma EXCLUSÃO do lançamento? Troco"}));
    ASSERT_EQ(v.Grid1->rowCount(), 1);
    EXPECT_EQ(v.T1->text(), "0,00");
    EXPECT_EQ(v.T3->text(), "-4,00");
    // A double click on a cell that is neither picture does nothing.
    amb.dialogos().mensagens.clear();
    emit v.Grid1->duploClique(0, 5);
    EXPECT_TRUE(amb.dialogos().mensagens.empty());
    EXPECT_FALSE(carregado<caixa_grava>());
}

// After a deletion the day view lists the date in its box again, with that day's takings beside
// it: never the list of one day beside the takings of another.
TEST_F(CaixaTelas, AposExclusaoListaERecebimentosSaoDoMesmoDia) {
    diaDeMovimento();
    caixa_inicial& v = form<caixa_inicial>();
    const auto dinheiro = [&] {
        for (int r = 0; r < v.Gridrece->rowCount(); ++r)
            if (v.Gridrece->texto(r, 0) == "Dinheiro") return v.Gridrece->texto(r, 1);
        return QString();
    };
    ASSERT_EQ(dinheiro(), "100,00");
    ASSERT_EQ(v.Grid1->rowCount(), 4);
    v.D1->setText("16/12/2026");  // typed, not searched
    amb.dialogos().respostas = {true};
    emit v.Grid1->duploClique(0, 1);
    EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT COUNT(*) FROM cada").toInt(), 3);
    EXPECT_EQ(v.Grid1->rowCount(), 0);  // the day typed, with no entries
    EXPECT_EQ(dinheiro(), "999,00");    // and its takings
}

// The summary prints the date of the listing on screen, whatever was typed since in the date box,
// and "todas as datas" over the totals of "Ver todos".
TEST_F(CaixaTelas, ResumoImprimeADataDaListagemNaTela) {
    diaDeMovimento();
    caixa_inicial& v = form<caixa_inicial>();
    struct Restaura {
        ~Restaura() { instalaSaidaImpressao(nullptr); }
    } restaura;
    const auto imprime = [&](const QString& arquivo) {
        instalaSaidaImpressao(std::make_unique<SaidaArquivo>(amb.arquivo(arquivo)));
        amb.dialogos().respostas = {true};
        v.imprime();
        QFile f(amb.arquivo(arquivo));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    v.D1->setText("10/12/2026");  // typed, "Pesquisa" not pressed
    QByteArray b = imprime("dia.prn");
    EXPECT_TRUE(b.contains("Caixa - Data: 17/12/2026"));
    EXPECT_TRUE(b.contains("Total de creditos R$ 350,50"));
    QTest::mouseClick(v.Image6, Qt::LeftButton);  // Ver todos
    aguardaFiguras();
    b = imprime("todos.prn");
    EXPECT_TRUE(b.contains("Caixa - Data: todas as datas"));
    EXPECT_TRUE(b.contains("Total de creditos R$ 350,50"));
}

TEST_F(CaixaTelas, ResumoDoDiaPelaFilaDeUmServidorDeImpressaoProprio) {
    diaDeMovimento();
    caixa_inicial& v = form<caixa_inicial>();
    v.nome->setText("Padaria São João");
    const QString tracos(47, u'-');
    const QStringList esperado = {" ", " ", tracos, "  Padaria São João", "  Caixa - Data: 17/12/2026", tracos,
                                  " Total de creditos R$ 350,50", " Total de debitos  R$ 12,30",
                                  " Saldo do dia      R$ 338,20", tracos, " Formas de recebimentos",
                                  " Cartão R$ 50,50", " Dinheiro R$ 100,00", " FIADO R$ 30,00", tracos,
                                  " Total Descontos  R$: 12,50", " Total Vendas  R$: 180,50", " ", tracos,
                                  " ", " ", " ", " "};
    QByteArray bytes = "\x1b" "E\x01";
    for (const QString& l : esperado) bytes += montaCupom({l}, "CP850", {.negrito = false, .corte = false});
    bytes += QByteArray("\x1b" "E\x00", 3);  // bold off, and no paper cut
    EXPECT_EQ(montaCupom(esperado, "CP850", {.negrito = true, .corte = false}), bytes);

    struct Restaura {
        ~Restaura() { instalaSaidaImpressao(nullptr); }
    } restaura;
    test::ImpressoraRede impressora;
    test::ServidorCups cups(impressora.porta());
    if (!cups.pronto()) {
        instalaSaidaImpressao(std::make_unique<SaidaArquivo>(amb.arquivo("resumo.prn")));
        amb.dialogos().respostas = {true};
        v.imprime();
        QFile f(amb.arquivo("resumo.prn"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
        GTEST_SKIP() << "no private print server (" << cups.motivo() << "); checked through a file";
    }
    amb.dialogos().respostas = {false, true};
    v.imprime();  // No prints nothing
    v.imprime();
    EXPECT_EQ(amb.dialogos().textos(), QStringList({"Confirma impressão do Resumo de Caixa em formato cupom?",
                                                    "Confirma impressão do Resumo de Caixa em formato cupom?"}));
    EXPECT_EQ(impressora.recebido(), bytes);
}

// Run by the next test (never on its own) in two processes of its own: each posts 150 entries through the editor's
// save into the folder it is given.
TEST(CaixaProcessos, DISABLED_Filho) {
    const QString pasta = qEnvironmentVariable("CAVORO_TESTE_PASTA");
    ASSERT_FALSE(pasta.isEmpty());
    definePastaPrograma(pasta);
    const QString forma = qEnvironmentVariable("CAVORO_TESTE_FORMA");
    for (int i = 0; i < 150; ++i) {
        Db livro = Db::open(arq::cavoro18());
        Carimbo c;
        gravaEntrada(livro, {}, Entrada{kCredito, "Entrada", QString::number(i), forma, "1,00"}, c);
    }
}

TEST(CaixaProcessos, DoisProcessosNuncaTomamOMesmoCodigo) {
    test::Ambiente amb;
    Db::open(arq::cavoro18());
    std::vector<std::unique_ptr<QProcess>> filhos;
    for (const char* forma : {"A", "B"}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CAVORO_TESTE_PASTA", amb.pasta());
        env.insert("CAVORO_TESTE_FORMA", forma);
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CaixaProcessos.DISABLED_Filho", "--gtest_also_run_disabled_tests"});
        filhos.push_back(std::move(p));
    }
    for (auto& p : filhos) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    const Db livro = Db::open(arq::cavoro18());
    QSet<QString> codigos;
    int a = 0;
    for (const Row& r : livro.query("SELECT cd, FORMA FROM cada")) {
        codigos.insert(r.text("cd"));
        a += r.text("FORMA") == "A";
    }
    EXPECT_EQ(codigos.size(), 300);
    EXPECT_EQ(a, 150);
    EXPECT_TRUE(codigos.contains("000300"));
}

// "Ver todos" over a long book: a first page at once and the rest as the list scrolls, in code
// order; the totals under it from one aggregate equal a running total taken as shown after every
// entry (values with a third decimal included), and a day listed before they arrive keeps its own.
TEST_F(CaixaTelas, VerTodosReadsPagesAndTotalsTheWholeBook) {
    {
        Db livro = Db::open(arq::cavoro18());
        Transaction tx(livro);
        for (int i = 1; i <= 450; ++i)
            livro.insert("cada", {{"cd", QString::number(451 - i).rightJustified(6, u'0')},
                                  {"tp", i % 4 ? kCredito : kDebito},
                                  {"descritivo", QStringLiteral("Lançamento %1").arg(i)},
                                  {"valor", i % 5 ? QStringLiteral("1.000,25") : QStringLiteral("0,005")},
                                  {"data", kHoje.addDays(-i)}});
        tx.commit();
    }
    const ListaCaixa todos = todosOsLancamentos(Db::open(arq::cavoro18()));
    caixa_inicial& v = form<caixa_inicial>();
    aguardaFiguras();
    QTest::mouseClick(v.Image6, Qt::LeftButton);
    EXPECT_EQ(v.Grid1->rowCount(), 200);
    EXPECT_EQ(v.T3->text(), "…");
    aguardaFiguras();
    EXPECT_EQ(v.T1->text(), todos.creditos.format(u"###,##0.00"));
    EXPECT_EQ(v.T2->text(), todos.debitos.format(u"###,##0.00"));
    EXPECT_EQ(v.T3->text(), todos.saldo().format(u"###,##0.00"));
    EXPECT_EQ(v.T1->text(), "270.068,18");  // 270 x 1.000,25 and 68 x 0,005 shown as 0,01
    while (v.Grid1->temMais()) v.Grid1->leMais();
    ASSERT_EQ(v.Grid1->rowCount(), 450);
    for (int r = 0; r < 450; ++r) ASSERT_EQ(v.Grid1->texto(r, 7), todos.linhas[size_t(r)].cd);
    EXPECT_TRUE(v.Grid1->listrada(449) == (449 % 2 == 1));

    // The till's closing right after "Ver todos" proposes the balance, never the placeholder.
    Db::open(arq::cavoro18()).insert("cada", {{"cd", "000998"}, {"tp", kDebito}, {"valor", "1,00"}, {"data", kHoje}});
    QTest::mouseClick(v.Image6, Qt::LeftButton);
    ASSERT_EQ(v.T3->text(), "…");
    amb.dialogos().aoModal = [&](QWidget* w) {
        auto* f = qobject_cast<caixa_fechacx*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->A1->text(), (todos.saldo() - Money::fromText(u"1,00")).format(u"###,##0.00"));
        w->close();
    };
    QTest::mouseClick(v.Image13, Qt::LeftButton);
    amb.dialogos().aoModal = {};

    // A day listed while the totals are being worked out keeps the day's totals.
    Db::open(arq::cavoro18()).insert("cada", {{"cd", "000999"}, {"tp", kCredito}, {"valor", "1,00"}, {"data", kHoje}});
    QTest::mouseClick(v.Image6, Qt::LeftButton);
    v.D1->setText("17/12/2026");
    QTest::mouseClick(v.Image10, Qt::LeftButton);
    aguardaFiguras();
    EXPECT_EQ(v.T1->text(), "1,00");
}

// The entry's kind typed on the keyboard is that kind ("debito" is a debit, never a credit); a
// text that names neither kind is refused on leaving the box and at the save, and nothing is
// saved.
TEST_F(CaixaTelas, OperacaoDigitadaEAOperacaoOuERecusada) {
    for (const auto& [texto, tipo] : std::vector<std::pair<QString, QString>>{
             {"DÉBITO", kDebito}, {"debito", kDebito}, {"Deb", kDebito}, {"credito", kCredito}, {"xyz", {}}, {"", {}}})
        EXPECT_EQ(operacaoDigitada(texto).value_or(QString()), tipo) << texto.toStdString();

    caixa_grava& ed = form<caixa_grava>();
    ed.show();
    QApplication::setActiveWindow(&ed);
    const auto digita = [&](const QString& texto) {
        ed.A1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ed.A1->lineEdit()->selectAll();
        QTest::keyClick(ed.A1, Qt::Key_Backspace);
        QTest::keyClicks(ed.A1, texto);
        QTest::keyClick(ed.A1, Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    digita("debito");
    EXPECT_EQ(ed.A1->currentText(), kDebito);
    EXPECT_TRUE(ed.a2->hasFocus());
    ed.a2->setText("Gás");
    ed.A5->setText("35,50");
    amb.dialogos().respostas = {false};
    ed.grava();
    const Db livro = Db::open(arq::cavoro18());
    EXPECT_EQ(livro.scalar("SELECT tp FROM cada WHERE cd = ?", {ed.NR->text()}).toString(), kDebito);

    digita("DEBITAR");
    EXPECT_EQ(amb.dialogos().ultima(), kMsgOperacao);
    EXPECT_TRUE(ed.A1->hasFocus());
    amb.dialogos().mensagens.clear();
    ed.grava();
    EXPECT_EQ(amb.dialogos().textos(), QStringList{kMsgOperacao});
    ed.A1->setEditText("");
    ed.grava();
    EXPECT_EQ(amb.dialogos().ultima(), kMsgOperacao);
    EXPECT_EQ(livro.scalar("SELECT tp FROM cada WHERE cd = ?", {ed.NR->text()}).toString(), kDebito);
    EXPECT_EQ(livro.scalar("SELECT COUNT(*) FROM cada").toInt(), 1);
}

// The day view left open (Esc, or behind another screen) and brought back by F1 shows the book as
// it is now: what was posted since (a cash debit, a receivable settled in cash, a sale's takings)
// is in its list, tiles and takings; the listing stays the one on screen, not a date typed
// since without a search; "Ver todos" stays every day. Nothing changed: nothing is read again.
TEST_F(CaixaTelas, TelaTrazidaDeVoltaMostraOLivroComoEstaAgora) {
    diaDeMovimento();
    caixa_inicial& v = form<caixa_inicial>();
    ASSERT_TRUE(abreTela("caixa_inicial"));
    ASSERT_EQ(v.T1->text(), "350,50");
    ASSERT_EQ(v.Grid1->rowCount(), 4);

    lancacaixa(Lancamento{kDebito, "Gás", "", "Dinheiro", "20,00"});
    lancacaixa(Lancamento{kCredito, "Recebimento - Ana", "", "Dinheiro", "69,93", kOrigemReceber, "000001"});
    Db pg = Db::open(arq::cavoro24());
    pagamentoVenda(pg, "000004", "Cartão", "5,00", "0,00");
    v.D1->setText("16/12/2026");  // typed, not searched
    ASSERT_TRUE(abreTela("caixa_inicial"));
    EXPECT_EQ(v.Grid1->rowCount(), 6);
    EXPECT_EQ(v.T1->text(), "420,43");
    EXPECT_EQ(v.T2->text(), "32,30");
    EXPECT_EQ(v.T3->text(), "388,13");
    EXPECT_EQ(v.Gridrece->texto(0, 1), "55,50");

    // Unchanged files: the screen comes back as the user left it (a row taken off the grid by
    // hand stays off, which a new reading would put back).
    v.Grid1->removeRow(0);
    ASSERT_TRUE(abreTela("caixa_inicial"));
    EXPECT_EQ(v.Grid1->rowCount(), 5);

    QTest::mouseClick(v.Image6, Qt::LeftButton);  // Ver todos
    aguardaFiguras();
    lancacaixa(Lancamento{kCredito, "Troco", "", "Dinheiro", "1,00"});
    ASSERT_TRUE(abreTela("caixa_inicial"));
    aguardaFiguras();
    EXPECT_EQ(v.T1->text(), "421,43");  // every day
}

// The book's totals under "Ver todos", read from the sums the book keeps per kind, equal the
// listing of every entry after any mix of writes (kinds in other cases or none, amounts with a
// third decimal or in another form), by Db::insert, raw statements and a unit of work.
TEST(CaixaDia, BookTotalsEqualTheListedEntriesAfterAnyWrite) {
    test::Ambiente amb;
    std::mt19937 rng(5);
    const auto um = [&](const auto& lista) { return lista[size_t(rng() % lista.size())]; };
    const std::vector<QVariant> valores{"10,00", "1.234,56", "0,005", "2,3449", "1,995", "12", "abc", "", QVariant(), QVariant(3)};
    const std::vector<QVariant> tipos{kCredito, kDebito, "crédito", "DEBITO", QVariant()};
    const auto codigo = [&] { return QString::number(1 + rng() % 9).rightJustified(6, u'0'); };
    for (int i = 0; i < 120; ++i) {
        if (i % 30 == 29) {
            UnidadeDeTrabalho uow({&arq::cavoro18()});
            uow[arq::cavoro18()].exec("INSERT INTO cada (cd, tp, valor) VALUES (?, ?, ?)", {codigo(), um(tipos), um(valores)});
            uow[arq::cavoro18()].exec("UPDATE cada SET tp = ? WHERE rowid % 3 = 0", {um(tipos)});
            uow.commit();
        } else {
            Db livro = Db::open(arq::cavoro18());
            switch (rng() % 6) {
            case 0:
            case 1:
            case 2: livro.insert("cada", {{"cd", codigo()}, {"tp", um(tipos)}, {"valor", um(valores)}, {"data", kHoje}}); break;
            case 3: livro.exec("DELETE FROM cada WHERE rowid IN (SELECT rowid FROM cada ORDER BY random() LIMIT 1)"); break;
            case 4: livro.update("cada", {{"valor", um(valores)}}, "cd = ?", {codigo()}); break;
            case 5: livro.exec("UPDATE cada SET tp = ?, valor = ? WHERE cd = ?", {um(tipos), um(valores), codigo()}); break;
            }
        }
        const ListaCaixa todos = todosOsLancamentos(Db::open(arq::cavoro18()));
        const TotaisLivro t = totaisDoLivro();
        ASSERT_EQ(t.creditos, todos.creditos) << "after write " << i;
        ASSERT_EQ(t.debitos, todos.debitos) << "after write " << i;
    }
    EXPECT_GT(Db::open(arq::cavoro18()).scalar("SELECT COUNT(*) FROM cada").toInt(), 20);
}
