/*
 * Drives the backup screen through its buttons, keys and top bar, then checks what reached the
 * disk, the message dialogs and the recorders standing in for the browser and the folder opener.
 * Each test builds a Tela, which prepares a working folder and the replaceable hooks, and calls
 * tela() to show the screen. Rows and files the screen must find are written before that first
 * call. The hooks outlive a single screen, so the Tela destructor puts them back for the next
 * test.
 */
#include "settings/arquivos.h"
// The backup screen on a real (offscreen) window: its load step, the backup button with its
// running count and message, the links without the internet question, the keys and closing.
#include "common/clock.h"
#include "common/db.h"
#include "common/ui/procedures.h"
#include "shell/apoio.h"
#include "shell/suporte_backup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// amb is declared first because the constructor body and the other members' use depend on its
// folder; being first it is also destroyed last, after the screen is gone.
struct Tela {
    test::Ambiente amb;
    test::Registro reg;  // the browser recorded
    QStringList pastas;
    Tela() {
        // The lambda keeps a pointer to this Tela, so the destructor has to clear the opener
        // before pastas disappears.
        defineAbridorPasta([this](const QString& p) { pastas << p; });
        suporte_backup::defineExecutavel(amb.arquivo(QStringLiteral("cavoro")));
        // The failure test holds a file locked on purpose; with 300 in place of the 15000 restored
        // afterwards, that backup gives up quickly.
        suporte_backup::defineEsperaBloqueio(300);
        QFile f(amb.arquivo(QStringLiteral("cavoro")));
        f.open(QIODevice::WriteOnly);
        f.write("programa");
    }
    ~Tela() {
        // The screen goes first and its deferred deletion is run at once, so no live widget meets
        // the cleared hooks.
        descarrega<suporte_backup>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        defineAbridorPasta(nullptr);
        suporte_backup::defineExecutavel({});
        suporte_backup::defineEsperaBloqueio(15000);
    }
    suporte_backup& tela() {
        EXPECT_TRUE(abreBackup());
        return form<suporte_backup>();
    }
    // Goes through tela(), so every key first runs abreBackup() again, including on a screen that
    // is already showing.
    void tecla(int k) { test::tecla(tela(), k); }
};

}  // namespace

TEST(SuporteBackup, CarregaComONomeDaEmpresaOCaminhoDoDiaEAsInstrucoes) {
    Tela t;
    {
        Db db = Db::open(arq::cavoro1());
        // The name is stored encoded, so the label matches only if the load step decodes it. The
        // inner block closes this connection before the screen opens.
        db.update(QStringLiteral("empresa"), {{QStringLiteral("nome"), codifica(kChaveEmpresa, QStringLiteral("Padaria São João"), 1)}}, {}, {});
    }
    suporte_backup& f = t.tela();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.nome->text(), QStringLiteral("Padaria São João"));
    EXPECT_EQ(f.QTDE->text(), QStringLiteral("0"));
    EXPECT_EQ(f.A1->text(), t.amb.arquivo(QStringLiteral("Backup 17.12.2026")));
    // Texts are compared exactly, doubled spaces included.
    EXPECT_EQ(f.Label2->text(), QStringLiteral("Local onde será  realizado o backup:"));
    ASSERT_EQ(f.List1->count(), 7);
    EXPECT_EQ(f.List1->item(0)->text(), QStringLiteral("Instruções:"));
    EXPECT_EQ(f.List1->item(4)->text(), QStringLiteral("Além do procedimento do backup é  de suma importância "));
    EXPECT_EQ(f.List1->item(6)->text(), QStringLiteral("É de responsabilidade do cliente manter o backup atualizado."));
}

TEST(SuporteBackup, RealizarBackupUsaODiaDoCliqueEContaSemZerar) {
    Tela t;
    QFile(t.amb.arquivo(QStringLiteral("a.jpg"))).open(QIODevice::WriteOnly);
    suporte_backup& f = t.tela();
    f.A1->setText(QStringLiteral("/tmp/outro lugar"));  // the box is not read
    fixaRelogio(QDateTime(QDate(2026, 12, 18), QTime(0, 5)));  // the screen stayed open past midnight
    f.Image6->click();
    EXPECT_TRUE(QDir(t.amb.arquivo(QStringLiteral("Backup 18.12.2026"))).exists());
    EXPECT_TRUE(QFile::exists(t.amb.arquivo(QStringLiteral("Backup 18.12.2026/a.jpg"))));
    // The program file is left out of the copy although the count below includes it.
    EXPECT_FALSE(QFile::exists(t.amb.arquivo(QStringLiteral("Backup 18.12.2026/cavoro"))));
    // a.jpg, the program file and the settings file the load step opened
    EXPECT_EQ(f.QTDE->text(), QStringLiteral("3"));
    EXPECT_TRUE(QFile::exists(t.amb.arquivo(QStringLiteral("Backup 18.12.2026/cavoro1.Mdb"))));
    ASSERT_EQ(t.amb.dialogos().mensagens.size(), 1u);
    EXPECT_EQ(t.amb.dialogos().ultima(),
              QStringLiteral("Operação realizada com sucesso.\r\nBackup realizado no computador, porém é importante que se "
                             "faça uma cópia da pasta toda do backup em um,\r\nPENDRIVE ou CD, para que não seja perdida "
                             "nenhuma informação em caso de problemas com o computador."));
    EXPECT_EQ(t.amb.dialogos().mensagens.back().icone, Icone::Nenhum);
    // The counter goes on from the first run: 3 + 3 = 6. The day's folder made by the first click
    // adds nothing to the second count.
    f.Image6->click();
    EXPECT_EQ(f.QTDE->text(), QStringLiteral("6"));
    // The wait cursor must be taken off again after each run.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(SuporteBackup, FalhaMostraOArquivoENuncaOSucesso) {
    Tela t;
    {
        Db db = Db::openPath(t.amb.arquivo(QStringLiteral("cavoro7.Mdb")),
                             FileLayout{"cavoro7.Mdb", {Table{"cada", cols({"cd"}), {}, false, {}}}});
    }
    Db outra = Db::openExisting(t.amb.arquivo(QStringLiteral("cavoro7.Mdb")));
    // In WAL mode an exclusive transaction still lets others read; with a rollback journal it
    // shuts readers out too, which is what makes the copy fail.
    outra.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    outra.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    // The uncommitted row makes SQLite create the journal file, the fourth file in the count
    // below. The transaction stays open until outra is destroyed, before t.
    outra.exec(QStringLiteral("INSERT INTO cada (cd) VALUES ('000001')"));
    suporte_backup& f = t.tela();
    f.Image6->click();
    ASSERT_EQ(t.amb.dialogos().mensagens.size(), 1u);
    EXPECT_TRUE(t.amb.dialogos().ultima().contains(u"cavoro7.Mdb"));
    EXPECT_FALSE(t.amb.dialogos().ultima().contains(u"sucesso"));
    // A failed run leaves no folder for the day behind.
    EXPECT_FALSE(QDir(t.amb.arquivo(QStringLiteral("Backup 17.12.2026"))).exists());
    // Counted all the same: the program, the settings file, the data file and the writer's
    // journal beside it.
    EXPECT_EQ(f.QTDE->text(), QStringLiteral("4"));
}

TEST(SuporteBackup, LinksETeclasAbremSemPerguntar) {
    Tela t;
    suporte_backup& f = t.tela();
    t.tecla(Qt::Key_F1);
    t.tecla(Qt::Key_F2);
    t.tecla(Qt::Key_F3);
    t.tecla(Qt::Key_F4);
    f.Image10->click();
    f.Image8->click();
    t.tecla(Qt::Key_F6);  // the backup has no key
    f.Image11->click();   // nor does the support menu's Backup button do anything here
    EXPECT_TRUE(t.amb.dialogos().mensagens.empty());
    std::vector<QString> urls;
    for (const QUrl& u : t.reg.paginas) urls.push_back(u.toString());
    EXPECT_EQ(urls, (std::vector<QString>{endereco(Endereco::Treinamento), endereco(Endereco::Chamado),
                                          endereco(Endereco::Chat), endereco(Endereco::Duvidas), enderecoBackupXml()}));
    EXPECT_TRUE(urls[0].endsWith(u"/treinamento.html"));
    EXPECT_TRUE(urls[2].endsWith(u"/chat/chat.php"));
    EXPECT_TRUE(urls[3].endsWith(u"/duvidas/"));
    // Image8 opens the data folder through the folder opener, not the browser.
    EXPECT_EQ(t.pastas, QStringList{t.amb.pasta()});
    EXPECT_FALSE(QDir(t.amb.arquivo(QStringLiteral("Backup 17.12.2026"))).exists());

    // Only web addresses are opened.
    defineEnderecoBackupXml(QStringLiteral("file:///etc/passwd"));
    f.Image10->click();
    defineEnderecoBackupXml(QStringLiteral("https://xml.example.com.br/"));
    f.Image10->click();
    // The address is shared by the whole process and Tela does not reset it, so it is cleared
    // before the assertion that could end the test.
    defineEnderecoBackupXml({});
    // Five pages from above plus the https one; the file address added none.
    ASSERT_EQ(t.reg.paginas.size(), 6);
    EXPECT_EQ(t.reg.paginas.back().toString(), QStringLiteral("https://xml.example.com.br/"));
}

TEST(SuporteBackup, EscEBarraDoTopoFecham) {
    {
        Tela t;
        t.tela();
        t.tecla(Qt::Key_Escape);
        EXPECT_FALSE(carregado<suporte_backup>());
    }
    {
        Tela t;
        suporte_backup& f = t.tela();
        // Anywhere on the bar, over the company name too, not only on the close mark.
        const QPointF ponto(f.width() / 2.0, 20);
        EXPECT_EQ(f.barra->objectName(), QStringLiteral("Image1"));
        QWidget* alvo = f.childAt(ponto.toPoint());
        // The click below is sent straight to the bar, so this checks that a real one would get
        // there: whatever lies on top must let the mouse through.
        EXPECT_TRUE(alvo == f.barra || alvo->testAttribute(Qt::WA_TransparentForMouseEvents));
        test::clica(f.barra, ponto);
        EXPECT_FALSE(carregado<suporte_backup>());
    }
}
