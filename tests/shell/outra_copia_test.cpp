// Two copies of the program on one folder: what one copy writes (or a file put back in place)
// reaches the other copy's main window, menus and lists without a restart.
#include "apoio_inicio.h"
#include "agenda/arquivos.h"
#include "catalogue/arquivos.h"
#include "catalogue/produtos_telas.h"
#include "common/programfolder.h"
#include "common/ui/principal.h"
#include "shell/cadastros.h"
#include "shell/inicio.h"
#include "shell/operacional.h"
#include "stock/arquivos.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

const QDate kHoje(2026, 12, 17);

void produto(const QString& cd, const QString& nome) {
    Db::open(arq::cavoro6()).insert(QStringLiteral("cada"), {{QStringLiteral("cd"), cd}, {QStringLiteral("a3"), nome},
                                                            {QStringLiteral("a12"), QStringLiteral("10,00")}});
}

void entrada(const QString& cd, const QString& qtda) {
    Db::open(arq::cavoro17()).insert(QStringLiteral("cada"), {{QStringLiteral("codigo"), cd}, {QStringLiteral("qtda"), qtda},
                                                              {QStringLiteral("operacao"), QStringLiteral("Entrada")}});
}

// Runs `oque` of OutraCopia.Filho in a process of its own, as another copy of the program on this
// folder: nothing it writes is announced to this process.
void outraCopia(const QString& pasta, const QString& oque) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CAVORO_OUTRA_COPIA_PASTA"), pasta);
    env.insert(QStringLiteral("CAVORO_OUTRA_COPIA_FAZ"), oque);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OutraCopia.Filho")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
}

void tecla(QWidget* w, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

// The other copy of the tests below.
TEST(OutraCopia, Filho) {
    const QString pasta = qEnvironmentVariable("CAVORO_OUTRA_COPIA_PASTA");
    if (pasta.isEmpty()) GTEST_SKIP() << "run by the other tests of OutraCopia";
    definePastaPrograma(pasta);
    const QString oque = qEnvironmentVariable("CAVORO_OUTRA_COPIA_FAZ");
    if (oque == u"agenda") test::compromisso(kHoje);
    if (oque == u"produtos") produto(QStringLiteral("000002"), QStringLiteral("Biscoito"));
    if (oque == u"produtos" || oque == u"estoque") entrada(QStringLiteral("000001"), QStringLiteral("3"));
}

// An appointment for today saved by another copy reaches the main window (when it comes back and
// while it has the keyboard) and the operations menu; a backup of the file put back in place
// brings the counts back to what it holds.
TEST(OutraCopia, ContadoresDaPrincipalEDoMenuSeguemOutraCopiaEArquivoReposto) {
    test::Shell t;
    const QString arquivo = caminho(arq::cavoro16().fileName);
    test::compromisso(kHoje.addDays(-3));
    ASSERT_TRUE(QFile::copy(arquivo, t.amb.pasta() + QStringLiteral("/agenda_copia.Mdb")));

    inicio& w = form<inicio>();
    operacional& menu = form<operacional>();
    EXPECT_EQ(w.n1->text(), QStringLiteral("0"));
    EXPECT_EQ(menu.n1->text(), QStringLiteral("1"));

    // The main window has the keyboard: the figure arrives without a click.
    poeNaFrente(&w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isActiveWindow(); }, 5000));
    outraCopia(t.amb.pasta(), QStringLiteral("agenda"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.n1->text() == u"1"; }, 8000)) << w.n1->text().toStdString();
    mostraMenu<operacional>();
    EXPECT_EQ(menu.n1->text(), QStringLiteral("2"));

    // The earlier copy put back over the file, and then in place of it (a new file).
    for (const bool novoArquivo : {false, true}) {
        SCOPED_TRACE(novoArquivo ? "file replaced" : "file copied over");
        outraCopia(t.amb.pasta(), QStringLiteral("agenda"));
        mostraPrincipal();
        EXPECT_EQ(w.n1->text(), novoArquivo ? QStringLiteral("1") : QStringLiteral("2"));
        if (novoArquivo) ASSERT_TRUE(QFile::remove(arquivo));
        QFile copia(t.amb.pasta() + QStringLiteral("/agenda_copia.Mdb"));
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
        QFile destino(arquivo);
        ASSERT_TRUE(destino.open(QIODevice::WriteOnly | QIODevice::Truncate));
        destino.write(copia.readAll());
        destino.close();
        mostraMenu<operacional>();
        EXPECT_EQ(menu.n1->text(), QStringLiteral("1"));
        mostraPrincipal();
        EXPECT_EQ(w.n1->text(), QStringLiteral("0"));
    }
}

// The product list left behind its editor shows another copy's new product and stock once the
// editor's F3 closes it; brought back from the registers menu it shows them too.
TEST(OutraCopia, ListaDeProdutosTrazidaDeVoltaMostraAOutraCopia) {
    test::Shell t;
    produto(QStringLiteral("000001"), QStringLiteral("Arroz"));
    entrada(QStringLiteral("000001"), QStringLiteral("5"));
    produtos_inicial& lista = form<produtos_inicial>();
    const auto linhas = [&] {
        QStringList l;
        for (int i = 0; i < lista.Grid1->rowCount(); ++i) l << lista.Grid1->texto(i, 2) + u'=' + lista.Grid1->texto(i, 3);
        return l;
    };
    ASSERT_TRUE(abreProdutos());
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("Arroz=5")});

    produtos_grava& editor = form<produtos_grava>();
    editor.novo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.isActiveWindow(); }, 5000));
    outraCopia(t.amb.pasta(), QStringLiteral("produtos"));
    tecla(&editor, Qt::Key_F3);
    ASSERT_FALSE(carregado<produtos_grava>());
    EXPECT_TRUE(QTest::qWaitFor([&] { return linhas().size() == 2; }, 5000));
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("Arroz=8"), QStringLiteral("Biscoito=0")}));

    // From the registers menu (F3), with the list still loaded behind the main window.
    mostraPrincipal();
    outraCopia(t.amb.pasta(), QStringLiteral("estoque"));
    mostraMenu<cadastros>();
    tecla(&form<cadastros>(), Qt::Key_F3);
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("Arroz=11"), QStringLiteral("Biscoito=0")}));
    descarrega<produtos_inicial>();
}
