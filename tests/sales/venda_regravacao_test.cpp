// A stored sale opened again in the sale screen and finished from its payment window (the road of a
// receipt printed again): what the user did not touch is never written, whatever order an earlier
// version stored its rows in, and a receivable another copy of the program changed while the
// window was open is never written back.
#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "cash/formas_regras.h"
#include "common/carimbo.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "sales/arquivos.h"
#include "sales/venda.h"
#include "sales/venda_fecha.h"
#include "sales/venda_grava.h"
#include "sales/venda_impe.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Sale 000001 of an earlier day: two lines, 10,00 in cash and 20,00 on credit due 20/01/2027.
void vendaDoDiaPrimeiro() {
    Db formas = Db::open(arq::cavoro10());
    formas::gravaForma(formas, QStringLiteral("Dinheiro"), QStringLiteral("Caixa"));
    formas::gravaForma(formas, QStringLiteral("FIADO"), QStringLiteral("Receber"));
    Venda v;
    v.cli = QStringLiteral("Maria");
    v.adicionaLinha("000001", QStringLiteral("Pão de queijo"), "000001", "2", Money::fromText(u"12,50"));
    v.adicionaLinha("000002", QStringLiteral("Café"), "000002", "1", Money::fromText(u"5,00"));
    Fechamento f = Fechamento::novo(v.vlr, {QStringLiteral("Dinheiro"), QStringLiteral("FIADO")});
    f.grade = {{QStringLiteral("Dinheiro"), QStringLiteral("10,00"), {}}, {QStringLiteral("FIADO"), QStringLiteral("20,00"), {}}};
    f.A1 = kFiado;
    f.a7 = QStringLiteral("ANA");
    f.vencimentoFiado = QDate(2027, 1, 20);
    ASSERT_EQ(gravaVenda(v, f).numero, "000001");
    for (const FileLayout* a : {&arq::cavoro13(), &arq::cavoro24(), &arq::cavoro18()})
        Db::open(*a).exec("UPDATE cada SET data = ?", {QDate(2026, 12, 1)});
}

// Every row of the sale's files and its postings' files, with its identity.
QStringList arquivos() {
    QStringList out;
    for (const FileLayout* a : {&arq::cavoro13(), &arq::cavoro24(), &arq::cavoro18(), &arq::cavoro7()})
        for (const Row& r : Db::open(*a).query("SELECT rowid, * FROM cada ORDER BY rowid")) {
            QStringList c{a->fileName};
            for (int i = 0; i < r.size(); ++i) c << r.value(i).toString();
            out << c.join(u'|');
        }
    return out;
}

// The sale opened in the sale screen, F1 to its payment window, `antes` there, then F2. Whether
// the sale was saved (its receipt form came up).
bool finalizaNaJanela(test::ScriptedDialogs& d, const std::function<void(venda_fecha&)>& antes = {}) {
    definePagamentoVenda({});
    venda& v = form<venda>();
    v.estado().orca = QStringLiteral("000001");
    v.busca();
    bool gravada = false;
    d.aoModal = [&](QWidget* w) {
        if (auto* f = qobject_cast<venda_fecha*>(w)) {
            if (antes) antes(*f);
            QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
            f->teclaForm(&f2);
        } else if (qobject_cast<venda_impe*>(w)) {
            gravada = true;
        }
    };
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    v.teclaForm(&f1);
    d.aoModal = {};
    descarrega<venda_impe>();
    descarrega<venda_fecha>();
    descarrega<venda>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return gravada;
}

}  // namespace

// An earlier version stored a sale's rows newest line first: the same sale, finished without an
// edit, keeps its day, its payment rows and its cash-book posting.
TEST(VendaRegravacao, ASaleStoredNewestLineFirstFinishedUnchangedWritesNothing) {
    test::Ambiente amb;
    vendaDoDiaPrimeiro();
    {
        Db itens = Db::open(arq::cavoro13());
        const std::vector<Row> guardadas = itens.query("SELECT * FROM cada ORDER BY rowid DESC");
        itens.exec("DELETE FROM cada");
        for (const Row& r : guardadas) {
            Fields campos;
            for (const Column& c : arq::cavoro13().table("cada")->columns) campos.emplace_back(c.name, r.value(c.name));
            itens.insert("cada", campos);
        }
        ASSERT_EQ(itens.scalar("SELECT item FROM cada ORDER BY rowid LIMIT 1").toString(), "2");
    }
    const QStringList antes = arquivos();
    EXPECT_TRUE(finalizaNaJanela(amb.dialogos())) << amb.dialogos().textos().join(u'\n').toStdString();
    EXPECT_EQ(arquivos(), antes);
}

// The child of the test below: another copy of the program moves the credit's due date.
TEST(VendaRegravacao, FilhoMudaOVencimento) {
    const QString pasta = qEnvironmentVariable("CAVORO_TESTE_PASTA_VENCIMENTO");
    if (pasta.isEmpty()) GTEST_SKIP() << "run by VendaRegravacao.AReceivableAnotherCopyChangedIsNeverWrittenBack";
    definePastaPrograma(pasta);
    EXPECT_EQ(Db::open(arq::cavoro7()).exec("UPDATE cada SET A1 = ? WHERE A3 = '000001'", {QDate(2027, 2, 10)}), 1);
}

// While the payment window is open, another copy moves the credit's due date: the finish says the
// sale was changed elsewhere and writes nothing; opened again, an unchanged finish keeps the other
// copy's due date under the receivable's own code, and a due date typed in the window is the user's.
TEST(VendaRegravacao, AReceivableAnotherCopyChangedIsNeverWrittenBack) {
    test::Ambiente amb;
    vendaDoDiaPrimeiro();
    const auto conta = [] {
        return Db::open(arq::cavoro7()).scalar("SELECT cd || ' ' || A1 || ' ' || A4 FROM cada WHERE A2 = 'Receber'").toString();
    };
    const QString codigo = conta().section(u' ', 0, 0);
    QStringList depoisDaOutra;
    const bool gravada = finalizaNaJanela(amb.dialogos(), [&](venda_fecha& f) {
        EXPECT_EQ(f.D1->text(), "20/01/2027");
        QProcess outra;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CAVORO_TESTE_PASTA_VENCIMENTO", amb.pasta());
        outra.setProcessEnvironment(env);
        outra.setProcessChannelMode(QProcess::ForwardedChannels);
        outra.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=VendaRegravacao.FilhoMudaOVencimento"});
        ASSERT_TRUE(outra.waitForFinished(60000));
        ASSERT_EQ(outra.exitCode(), 0);
        depoisDaOutra = arquivos();
    });
    EXPECT_FALSE(gravada);
    EXPECT_TRUE(amb.dialogos().textos().contains(kMsgRegistroAlterado)) << amb.dialogos().textos().join(u'\n').toStdString();
    EXPECT_EQ(arquivos(), depoisDaOutra);
    EXPECT_EQ(conta(), codigo + " 2027-02-10 20,00");

    amb.dialogos().mensagens.clear();
    EXPECT_TRUE(finalizaNaJanela(amb.dialogos(), [](venda_fecha& f) { EXPECT_EQ(f.D1->text(), "10/02/2027"); }));
    EXPECT_EQ(arquivos(), depoisDaOutra);

    EXPECT_TRUE(finalizaNaJanela(amb.dialogos(), [](venda_fecha& f) { f.D1->setText("28/02/2027"); }));
    EXPECT_EQ(conta().section(u' ', 1), "2027-02-28 20,00");
}
