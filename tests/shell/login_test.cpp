/*
 * Drives the program's start and its sign-in on real forms and SQLite data files, with dialogs
 * answered and recorded by the test. Creating inicia through form<inicia>() runs the whole start,
 * so Check2 is written and files are spoiled before that call. The start is then judged by which
 * forms are loaded, what the recorded messages say and how many program endings were counted. The
 * sign-in tests fill a1 and a2 of login, try through entra, a key or a focus event, and read who
 * got in, and with which rights, from the shared Sessao::atual().
 */
#include "apoio_inicio.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "common/secrets.h"
#include "registers/arquivos.h"
#include "sales/arquivos.h"
#include "common/ui/rights.h"
#include "settings/administrador.h"
#include "settings/arquivos.h"
#include "settings/configuracoes.h"
#include "shell/avisomsn.h"
#include "shell/inicia.h"
#include "shell/inicio.h"
#include "shell/login.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Stores the raw value, so a null, an empty text and a text with spaces can each be put in Check2.
// There is no WHERE: every row of empresa is changed, and an empty table stays empty. It must run
// before form<inicia>(), which acts on the option while it is being created.
void opcao(const QVariant& v) {
    Db db = Db::open(arq::cavoro1());
    db.exec(QStringLiteral("UPDATE empresa SET Check2 = ?"), {v});
}

// Sends only the press, straight to w, so neither the focus nor an active window matters.
// sendEvent delivers before it returns and does not take the event over, which is why e can live
// on the stack and the callers can check the result at once.
void tecla(QWidget* w, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Types into the sign-in boxes and tries.
void tenta(login& l, const QString& nome, const QString& senha) {
    // setEditText does not need the name to be in the list, so a user that does not exist can be
    // tried as well.
    l.a1->setEditText(nome);
    l.a2->setText(senha);
    // A sign-in that succeeds unloads the form, so l must not be used after such a call.
    l.entra();
}

}  // namespace

// Only the exact texts "1" and "0" open a form. Empty, null, "2" and " 1" leave the loader alone
// on the screen, the last one showing that the value is neither trimmed nor read as a number.
TEST(Inicia, SignInOptionChoosesTheFirstForm) {
    struct Caso { QVariant valor; int esperado; } casos[] = {  // 0 nothing, 1 sign-in, 2 main window
        {QStringLiteral("1"), 1}, {QStringLiteral("0"), 2}, {QStringLiteral(""), 0},
        {QVariant(), 0}, {QStringLiteral("2"), 0}, {QStringLiteral(" 1"), 0},
    };
    for (const Caso& c : casos) {
        // A new Shell for each value, so that a form opened by one case is not counted in the
        // next.
        test::Shell t;
        opcao(c.valor);
        form<inicia>();
        // All three forms are checked for each value, so a second form opened by mistake fails
        // too: "0" has esperado 2, which wants inicio loaded and both login and inicia not loaded.
        EXPECT_EQ(carregado<login>(), c.esperado == 1) << c.valor.toString().toStdString();
        EXPECT_EQ(carregado<inicio>(), c.esperado == 2) << c.valor.toString().toStdString();
        EXPECT_EQ(carregado<inicia>(), c.esperado == 0) << c.valor.toString().toStdString();
        if (c.esperado == 2) EXPECT_TRUE(form<inicio>().isVisible());
        if (c.esperado == 0) EXPECT_EQ(form<inicia>().windowTitle(), QStringLiteral("Carregando....."));
    }
    {
        test::Shell t;  // a fresh folder opens the main window
        form<inicia>();
        EXPECT_TRUE(carregado<inicio>());
        EXPECT_TRUE(form<inicio>().isVisible());
    }
}

TEST(Inicia, TheLoaderIsOnTheScreenWhileTheFirstWindowOpens) {
    // The first window may open slowly (its files filling what they keep after an update): the
    // loader must already be shown, and exposed, when that window's loading starts.
    struct Vigia : QObject {
        // viu tells a loader that was hidden from a first window that never showed at all; it also
        // keeps the sample to the first Show, as later ones say nothing about the start.
        bool carregandoVisivel = false, viu = false;
        bool eventFilter(QObject* o, QEvent* e) override {
            // A filter on the application sees an event before the object it is meant for, so the
            // loader is looked at just before the first window handles its own Show.
            if (e->type() == QEvent::Show && !viu && (qobject_cast<inicio*>(o) || qobject_cast<login*>(o))) {
                viu = true;
                // carregado is asked first, so that form<inicia>() is not called for a loader
                // already gone.
                carregandoVisivel = carregado<inicia>() && form<inicia>().isVisible();
            }
            // False lets the Show go on to the window; true would swallow it.
            return false;
        }
    };
    for (const char* valor : {"0", "1"}) {
        test::Shell t;
        opcao(QString::fromLatin1(valor));
        Vigia v;
        // Installed after the Shell and the option are ready and removed right after the start, so
        // only windows shown by the start itself are seen.
        qApp->installEventFilter(&v);
        form<inicia>();
        qApp->removeEventFilter(&v);
        EXPECT_TRUE(v.viu) << valor;
        EXPECT_TRUE(v.carregandoVisivel) << valor;
        EXPECT_FALSE(carregado<inicia>()) << valor;  // and gone once the window is there
    }
}

TEST(Inicia, DataFileThatCannotBeReadIsNamedTheSettingsFileToo) {
    test::Shell t;
    for (const char* nome : {"cavoro1.Mdb", "cavoro13.Mdb"}) {
        QFile f(t.amb.arquivo(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 8192 bytes of "x" have no SQLite header, so the file is not a database from its very
        // first bytes, unlike a sound file with one later page overwritten.
        f.write(QByteArray(8192, 'x'));
    }
    form<inicia>();
    ASSERT_FALSE(t.dialogos().mensagens.empty());
    // Both files are looked for in the first message: the failures are told together, not in one
    // box for each file.
    const QString m = t.dialogos().mensagens.front().texto;
    EXPECT_TRUE(m.contains(QStringLiteral("arquivo de dados cavoro1.Mdb: o arquivo está danificado"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("arquivo de dados cavoro13.Mdb: o arquivo está danificado"))) << m.toStdString();
    // The sign-in option could not be read: signing in is the way on.
    EXPECT_TRUE(carregado<login>());
    EXPECT_FALSE(carregado<inicio>());
}

namespace {

// Rows enough that the file's first table spans many pages under interior pages.
void enche(const FileLayout& l, int linhas) {
    Db db = Db::open(l);
    // One transaction for all the rows; a commit for each of them would make SQLite write to the
    // disk thousands of times.
    Transaction tx(db);
    const Table& t = l.tables.front();
    // Only the first column is filled, with a text that differs in each row: row 7 gets "000007"
    // followed by 100 "v". 3000 rows of 106 characters are 318000 bytes, more than four pages even
    // at 65536 bytes, the largest page SQLite has.
    for (int i = 0; i < linhas; ++i)
        db.insert(t.name, {{t.columns.front().name, QString::number(i).rightJustified(6, u'0') + QString(100, u'v')}});
    tx.commit();
}

}  // namespace

TEST(Inicia, ArquivoVazioPaginaSobrescritaEDiarioAlheioSaoNomeadosAntesDeTudoENenhumEhRecriado) {
    test::Shell t;
    ASSERT_EQ(verificaArquivosDados(t.amb.pasta()), QStringList());  // an earlier start made the folder whole
    // The option is lost when cavoro1.Mdb is emptied below. Had "0" still been read, the main
    // window would open, so finding login loaded at the end proves the fallback.
    opcao(QStringLiteral("0"));                                       // no sign-in asked
    enche(arq::cavoro2(), 3000);
    enche(arq::cavoro13(), 3000);
    // opcao and enche used these files. Connections still open would go on with pages they hold in
    // memory and might not see what is changed under them, so they are closed before the files are
    // spoiled.
    fechaConexoesGuardadas(t.amb.pasta());
    // SQLite opens a file of 0 bytes as a new empty database without any error, so this case has
    // to be told by the size.
    QFile(t.amb.arquivo("cavoro1.Mdb")).resize(0);
    test::sobrescrevePagina(t.amb.arquivo("cavoro2.Mdb"), 2);
    // SQLite takes account of a journal lying beside a database when it opens it, so a journal
    // from elsewhere matters even though the data file itself was not touched.
    test::poeDiarioDeOutraPasta(t.amb.arquivo("cavoro13.Mdb"), arq::cavoro13());

    form<inicia>();
    ASSERT_FALSE(t.dialogos().mensagens.empty());
    // All three files must be in this first message. With cavoro2.Mdb the only one spoiled, as in
    // the next test, the same kind of damage is told only after the window is open.
    const QString m = t.dialogos().mensagens.front().texto;
    for (const char* nome : {"cavoro1.Mdb está vazio (0 bytes)", "cavoro2.Mdb", "cavoro13.Mdb", "Restaure o arquivo de um backup"})
        EXPECT_TRUE(m.contains(QString::fromUtf8(nome))) << nome << "\n" << m.toStdString();
    // The settings were not replaced by a new empty file, and the way on is the sign-in.
    EXPECT_EQ(QFileInfo(t.amb.arquivo("cavoro1.Mdb")).size(), 0);
    EXPECT_TRUE(carregado<login>());
    EXPECT_FALSE(carregado<inicio>());
}

// A page that does not read back is found behind the first window: the main window or the sign-in
// shows without waiting for the check of every page, the damaged file is named as soon as it is
// found, and from then on a write through the unit of work and the backup's copy refuse it.
TEST(Inicia, PaginaDanificadaEhNomeadaLogoQueEncontradaComAJanelaJaAberta) {
    for (const char* opcaoEntrada : {"0", "1"}) {
        // Adds the option's value to any failure below, as both rounds run the same checks.
        SCOPED_TRACE(opcaoEntrada);
        test::Shell t;
        ASSERT_EQ(verificaArquivosDados(t.amb.pasta()), QStringList());
        opcao(QString::fromLatin1(opcaoEntrada));
        enche(arq::cavoro2(), 3000);
        // As above, the kept connections are closed before the page is overwritten under them.
        fechaConexoesGuardadas(t.amb.pasta());
        test::sobrescrevePagina(t.amb.arquivo("cavoro2.Mdb"), 2);

        form<inicia>();
        if (QByteArray(opcaoEntrada) == "0") EXPECT_TRUE(carregado<inicio>() && form<inicio>().isVisible());
        else EXPECT_TRUE(carregado<login>());
        EXPECT_TRUE(t.dialogos().mensagens.empty());  // the window did not wait for the pages
        // The message comes while events are processed, so the loop keeps them running. After 10
        // seconds without one it gives up, and the size check below fails instead of the test
        // hanging.
        QElapsedTimer relogio;
        relogio.start();
        while (t.dialogos().mensagens.empty() && relogio.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(t.dialogos().mensagens.size(), size_t(1));
        const QString m = t.dialogos().ultima();
        EXPECT_TRUE(m.startsWith(QStringLiteral("O arquivo de dados cavoro2.Mdb está danificado."))) << m.toStdString();
        EXPECT_TRUE(m.endsWith(QStringLiteral("Restaure o arquivo de um backup ou chame o suporte."))) << m.toStdString();

        try {
            // The unit covers a damaged and a sound file, and one damaged file is enough to refuse
            // both. The refusal must come from the constructor: the line after it is reached only
            // if nothing was thrown.
            UnidadeDeTrabalho uow({&arq::cavoro2(), &arq::cavoro13()});
            ADD_FAILURE() << "a write went into the damaged file";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.mensagem.startsWith(QStringLiteral("O arquivo de dados cavoro2.Mdb está danificado."))) << e.mensagem.toStdString();
        }
        // The copy reports its failures as a list of texts instead of throwing, one for the single
        // pair given here.
        const QStringList copia = copiaArquivosDados({{t.amb.arquivo("cavoro2.Mdb"), t.amb.arquivo("copia.bak")}});
        ASSERT_EQ(copia.size(), 1);
        EXPECT_TRUE(copia.front().contains(QStringLiteral("cavoro2.Mdb está danificado"))) << copia.front().toStdString();
        // Never made anew, and the other files are written as ever.
        EXPECT_GT(QFileInfo(t.amb.arquivo("cavoro2.Mdb")).size(), 0);
        // The unit is built and dropped at once, with nothing written: the refusal comes at
        // opening, and a sound file alone must not meet it.
        EXPECT_NO_THROW(UnidadeDeTrabalho({&arq::cavoro13()}));
    }
}

TEST(Inicia, ConfiguracoesSeladasQueUmBackupRestauradoNaoTrazSaoDitas) {
    test::Shell t;
    ASSERT_TRUE(gravaEmpresa({{QStringLiteral("x15"), QStringLiteral("token")}}));
    ASSERT_TRUE(gravaNfce({{QStringLiteral("nrcsc"), QStringLiteral("csc")}}));
    // Checked while the key is still there, so that what is reported later can only come from its
    // removal.
    EXPECT_EQ(segredosDeOutraInstalacao(), QStringList());
    // The folder restored on another installation: the sealed values came, the key did not.
    ASSERT_TRUE(QDir(t.amb.arquivo(kPastaChave)).removeRecursively());
    form<inicia>();
    ASSERT_FALSE(t.dialogos().mensagens.empty());
    const QString m = t.dialogos().mensagens.front().texto;
    // The message uses the names a user knows, not the column names: x15 is told as "Token boleto
    // bancário" and nrcsc as "CSC", both in one sentence.
    EXPECT_TRUE(m.contains(QStringLiteral("Token boleto bancário, CSC."))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("um backup restaurado não os traz"))) << m.toStdString();
    // A value that cannot be unsealed reads as empty, never as its sealed text. Qt compares a null
    // and an empty string as equal, so either passes.
    EXPECT_EQ(leEmpresa().segredo(QStringLiteral("x15")), QString());
    // Typed again, they are sealed with this installation's key.
    ASSERT_TRUE(gravaEmpresa({{QStringLiteral("x15"), QStringLiteral("token")}}));
    ASSERT_TRUE(gravaNfce({{QStringLiteral("nrcsc"), QStringLiteral("csc")}}));
    // Both values had to be typed again: the list is empty only when no stored value is left under
    // the lost key.
    EXPECT_EQ(segredosDeOutraInstalacao(), QStringList());
}

TEST(Inicia, PastaSemGravacaoEhNomeada) {
    test::Shell t;
    // Without the write permission no file can be created in the folder, while reading and
    // entering it still work, so the files in it can be found.
    QFile::setPermissions(t.amb.pasta(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Runs on every way out, the skip and a failed ASSERT among them. Being declared after t, it
    // also runs before t is destroyed, so the Shell finds its folder writable again.
    const auto devolve = qScopeGuard([&] {
        QFile::setPermissions(t.amb.pasta(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    if (QFileInfo(t.amb.pasta()).isWritable()) GTEST_SKIP() << "this user writes in any folder (root)";
    form<inicia>();
    ASSERT_EQ(t.dialogos().mensagens.size(), size_t(1));
    EXPECT_TRUE(t.dialogos().ultima().startsWith(QStringLiteral("A pasta do programa %1 não permite gravação")
                                                     .arg(QDir::toNativeSeparators(t.amb.pasta()))))
        << t.dialogos().ultima().toStdString();
    // Damaged files still lead to the sign-in, but a folder that cannot be written ends the
    // program after its one message.
    EXPECT_EQ(t.encerramentos, 1);
}

// A data file this user may not write (left read-only, or another user's from an earlier version)
// is sound: named as a file that does not permit writing, with the permission to give, never as a
// damaged one. Root writes any file, so as root the start runs as another user in a child.
TEST(Inicia, ArquivoSemGravacaoEhNomeadoComoTalENaoComoDanificado) {
    // The variable is set only for the child started below, and tells this same test which part to
    // play. The child checks nothing: it runs the start in the given folder and prints the
    // messages for the parent to judge.
    const QString pastaDoFilho = qEnvironmentVariable("CAVORO_TESTE_PASTA_SO_LEITURA");
    if (!pastaDoFilho.isEmpty()) {
        test::Shell t;
        // The Shell just made has a folder of its own, so the program is pointed at the parent's
        // folder after it and before the start.
        definePastaPrograma(pastaDoFilho);
        form<inicia>();
        for (const auto& m : t.dialogos().mensagens) printf("%s\n", m.texto.toUtf8().constData());
        // Output to a pipe is held in a buffer, so it is pushed out before the test returns.
        fflush(stdout);
        return;
    }
    test::Shell t;
    ASSERT_EQ(verificaArquivosDados(t.amb.pasta()), QStringList());  // an earlier start made the folder whole
    fechaConexoesGuardadas(t.amb.pasta());
    const QString soLeitura = t.amb.arquivo("cavoro13.Mdb");
    QString mensagens;
    // The effective user decides what may be written. An ordinary user is stopped by the
    // permission bits, so the start can run in this process.
    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(soLeitura, QFileDevice::ReadOwner));
        form<inicia>();
        for (const auto& m : t.dialogos().mensagens) mensagens += m.texto + u'\n';
        QFile::setPermissions(soLeitura, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else {
        // The files are root's, so for the child's user it is the bits for others that count.
        const auto todos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        // The order matters: every file is opened to all first, cavoro13.Mdb among them, and only
        // then is that one made read-only. The other way round, this loop would give the write
        // permission back.
        for (const QFileInfo& fi : QDir(t.amb.pasta()).entryInfoList(QDir::Files)) QFile::setPermissions(fi.filePath(), todos);
        // The folder needs execute to be entered and write because SQLite creates its journal
        // beside the data file. Without them the start would complain of the folder, not of the
        // file.
        QFile::setPermissions(t.amb.pasta(), todos | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        QFile::setPermissions(soLeitura, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QProcess outro;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CAVORO_TESTE_PASTA_SO_LEITURA", t.amb.pasta());
        // Root's home is closed to the other user; the temporary folder is not.
        env.insert("HOME", QDir::tempPath());
        // This folder belongs to the user who started the tests, and Qt does not accept one owned
        // by somebody else.
        env.remove("XDG_RUNTIME_DIR");
        outro.setProcessEnvironment(env);
        // Runs in the child between fork and exec. The group is changed first, because once setuid
        // has given root up the process may no longer change its group. _exit leaves without
        // running the exit handlers copied from the parent, and its code 3 then fails the exit
        // code check below.
        outro.setChildProcessModifier([] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        });
        // Starts this same test program, with a filter that runs only this test; the variable then
        // leads it into the branch at the top.
        outro.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=Inicia.ArquivoSemGravacaoEhNomeadoComoTalENaoComoDanificado"});
        ASSERT_TRUE(outro.waitForFinished(60000));
        ASSERT_EQ(outro.exitCode(), 0) << outro.readAllStandardError().toStdString();
        mensagens = QString::fromUtf8(outro.readAllStandardOutput());
    }
    EXPECT_TRUE(mensagens.contains(QStringLiteral("O arquivo de dados %1 não permite gravação")
                                       .arg(QDir::toNativeSeparators(QFileInfo(soLeitura).absoluteFilePath()))))
        << mensagens.toStdString();
    EXPECT_TRUE(mensagens.contains(QStringLiteral("permissão de gravação nele"))) << mensagens.toStdString();
    // The child's output also carries the test runner's own lines, with this test's name and its
    // "Danificado". The search is case-sensitive, so only a message with the word in small letters
    // is found.
    EXPECT_FALSE(mensagens.contains(QStringLiteral("danificado"))) << mensagens.toStdString();
    EXPECT_FALSE(mensagens.contains(QStringLiteral("Restaure"))) << mensagens.toStdString();
    // A sound file that can be written must not be named beside the read-only one.
    EXPECT_FALSE(mensagens.contains(QStringLiteral("cavoro1.Mdb"))) << mensagens.toStdString();
}

TEST(Login, ListsEveryUserAndChecksTheBoxes) {
    test::Shell t;
    test::usuario(QStringLiteral("Zeca"), QStringLiteral("1"));
    test::usuario(QStringLiteral("Ana"), QStringLiteral("2"));
    test::usuario(QStringLiteral("Ana"), QStringLiteral("3"), QStringLiteral("Bloqueado"));
    login& l = form<login>();
    // The list is sorted by name, not by the order of creation. It keeps both users named Ana and
    // shows the blocked one too, who is refused only on trying to sign in.
    ASSERT_EQ(l.a1->count(), 3);
    EXPECT_EQ(l.a1->itemText(0), QStringLiteral("Ana"));
    EXPECT_EQ(l.a1->itemText(1), QStringLiteral("Ana"));
    EXPECT_EQ(l.a1->itemText(2), QStringLiteral("Zeca"));

    // With both boxes empty only the name is asked for: the name is checked first and the try
    // stops there. The next try adds the password message, which makes two in all.
    tenta(l, {}, {});
    EXPECT_EQ(t.dialogos().textos(), QStringList{QStringLiteral("Selecione o nome do usuário antes.")});
    tenta(l, QStringLiteral("Ana"), {});
    EXPECT_EQ(t.dialogos().ultima(), QStringLiteral("Digite a senha antes."));
    EXPECT_EQ(t.dialogos().mensagens.size(), 2u);
    EXPECT_FALSE(carregado<inicio>());
}

TEST(Login, WrongPasswordLeavesNothingLoaded) {
    test::Shell t;
    test::usuario(QStringLiteral("Ana"), QStringLiteral("certa"));
    test::venda(QStringLiteral("000001"), QDate(2026, 12, 17), QStringLiteral("10,00"), 1);
    login& l = form<login>();
    // A wrong password for a known name and a known password under an unknown name get the very
    // same message, so the answer does not tell which of the two was wrong.
    for (const auto& [nome, senha] : {std::pair{QStringLiteral("Ana"), QStringLiteral("errada")},
                                      std::pair{QStringLiteral("Outro"), QStringLiteral("certa")}}) {
        // Emptied for each try, so that the comparison below sees this try's message alone.
        t.dialogos().mensagens.clear();
        tenta(l, nome, senha);
        EXPECT_EQ(t.dialogos().textos(), QStringList{QStringLiteral("Usuário ou senha não cadastrado.")});
        EXPECT_EQ(l.a2->text(), QString());
        EXPECT_EQ(l.a1->currentText(), nome);  // the name is kept
        EXPECT_FALSE(carregado<inicio>());     // nothing of the day shown
        EXPECT_FALSE(carregado<avisomsn>());
        // The session is filled only after a user is found, so a failed try must leave both the
        // name and the rights empty.
        EXPECT_TRUE(Sessao::atual().usuario().isEmpty());
        EXPECT_TRUE(Sessao::atual().grade().empty());
        EXPECT_TRUE(carregado<login>());
    }
}

TEST(Login, SignsInWithTheNameAsTypedAndTheUsersRights) {
    test::Shell t;
    test::usuario(QStringLiteral("José"), QStringLiteral("um"), QStringLiteral("Ativo"),
                  {{QStringLiteral("VENDAS"), QStringLiteral("ACESSO"), QStringLiteral("NÃO")}});
    const QString cd2 = test::usuario(QStringLiteral("José"), QStringLiteral("Dois"), QStringLiteral("Ativo"),
                                      {{QStringLiteral("AGENDA"), QStringLiteral("ACESSO"), QStringLiteral("NÃO")}});
    login& l = form<login>();
    // Two users share the name, so the password decides: "dois" matches "Dois" whatever the case,
    // as "JOSÉ" matches "José", accented letter included. The session takes the name as typed but
    // the code and the rights of the second user.
    tenta(l, QStringLiteral("JOSÉ"), QStringLiteral("dois"));
    EXPECT_TRUE(t.dialogos().mensagens.empty());
    ASSERT_TRUE(carregado<inicio>());
    inicio& w = form<inicio>();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.usuario->text(), QStringLiteral("JOSÉ"));
    EXPECT_FALSE(carregado<login>());
    const Sessao& s = Sessao::atual();
    EXPECT_EQ(s.usuario(), QStringLiteral("JOSÉ"));
    EXPECT_EQ(s.codigo(), cd2);
    ASSERT_EQ(s.grade().size(), 87u);
    EXPECT_EQ(s.grade()[4].modulo, QStringLiteral("  "));  // separators copied too
    // The rights are the second José's: the agenda is refused, sales are not.
    EXPECT_FALSE(direito(QStringLiteral("AGENDA"), QStringLiteral("ACESSO")));
    t.dialogos().mensagens.clear();
    EXPECT_TRUE(direito(QStringLiteral("VENDAS"), QStringLiteral("ACESSO")));
    EXPECT_TRUE(carregado<avisomsn>());
}

TEST(Login, BlockedUserIsRefused) {
    test::Shell t;
    test::usuario(QStringLiteral("Beto"), QStringLiteral("certa"), QStringLiteral("Bloqueado"));
    login& l = form<login>();
    // The name and the password are both right, so the refusal can only come from the user's
    // status.
    tenta(l, QStringLiteral("Beto"), QStringLiteral("certa"));
    ASSERT_EQ(t.dialogos().mensagens.size(), 1u);
    EXPECT_TRUE(t.dialogos().ultima().contains(QStringLiteral("bloqueado")));
    EXPECT_EQ(l.a2->text(), QString());
    EXPECT_FALSE(carregado<inicio>());
    EXPECT_TRUE(Sessao::atual().usuario().isEmpty());
    EXPECT_TRUE(Sessao::atual().grade().empty());
}

TEST(Login, QuotesAreDroppedAndF1SignsIn) {
    test::Shell t;
    test::usuario(QStringLiteral("Ana"), QStringLiteral("abc"));
    login& l = form<login>();
    // Both kinds of quote are dropped before the comparison: A'n"a becomes Ana and a'bc becomes
    // abc. The session gets the name without them.
    l.a1->setEditText(QStringLiteral("A'n\"a"));
    l.a2->setText(QStringLiteral("a'bc"));
    tecla(&l, Qt::Key_F1);
    EXPECT_TRUE(t.dialogos().mensagens.empty()) << t.dialogos().ultima().toStdString();
    EXPECT_TRUE(carregado<inicio>());
    EXPECT_EQ(Sessao::atual().usuario(), QStringLiteral("Ana"));
}

TEST(Login, ResetNeedsTheAdministratorCode) {
    test::Shell t;
    opcao(QStringLiteral("1"));
    ASSERT_TRUE(defineCodigoAdministrador(QStringLiteral("2468")));
    login& l = form<login>();
    // The answer must be waiting before the key is sent, because the prompts open and close while
    // F10 is still being handled.
    t.dialogos().entradas = {QStringLiteral("1357")};
    tecla(&l, Qt::Key_F10);
    EXPECT_EQ(t.dialogos().textos(),
              (QStringList{QStringLiteral("Deseja resetar a senha de acesso? "), QStringLiteral("Senha não autorizada.")}));
    EXPECT_EQ(t.dialogos().mensagens[0].titulo, QStringLiteral("Cavoro"));
    EXPECT_EQ(t.encerramentos, 0);
    EXPECT_EQ(leEmpresa()[QStringLiteral("Check2")], QStringLiteral("1"));

    t.dialogos().entradas = {QStringLiteral("2468")};
    tecla(&l, Qt::Key_F10);
    // The right code does both things: Check2 goes to "0", so the next start asks for no sign-in,
    // and the program ends. The wrong code above did neither.
    EXPECT_EQ(t.encerramentos, 1);
    EXPECT_EQ(leEmpresa()[QStringLiteral("Check2")], QStringLiteral("0"));
}

// With no administrator code yet, whoever sits at the sign-in cannot define one and so cannot
// switch sign-in off: the form says where it is defined and changes nothing.
TEST(Login, ResetNeverDefinesTheAdministratorCode) {
    test::Shell t;
    opcao(QStringLiteral("1"));
    ASSERT_FALSE(codigoAdministradorDefinido());
    login& l = form<login>();
    // Answers enough to define a code and confirm it are waiting, so if the form ever asked for
    // one it would get it, and the checks below would fail.
    t.dialogos().entradas = {QStringLiteral("1111"), QStringLiteral("1111"), QStringLiteral("1111")};
    tecla(&l, Qt::Key_F10);
    EXPECT_EQ(t.dialogos().textos(), QStringList{kMsgSemCodigoAdministrador});
    EXPECT_FALSE(codigoAdministradorDefinido());
    EXPECT_EQ(t.encerramentos, 0);
    EXPECT_EQ(leEmpresa()[QStringLiteral("Check2")], QStringLiteral("1"));
}

TEST(Login, EscEndsTheProgram) {
    test::Shell t;
    login& l = form<login>();
    tecla(&l, Qt::Key_Escape);
    EXPECT_EQ(t.encerramentos, 1);
}

TEST(Login, LeavingThePasswordBoxSignsIn) {
    test::Shell t;
    test::usuario(QStringLiteral("Ana"), QStringLiteral("abc"));
    login& l = form<login>();
    l.a1->setEditText(QStringLiteral("Ana"));
    l.a2->setText(QStringLiteral("abc"));
    // A message box taking the focus is not the user leaving the box.
    QFocusEvent janela(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // The boxes already hold a valid name and password, so the reason for losing the focus is all
    // that differs between this event and the Tab below.
    QCoreApplication::sendEvent(l.a2, &janela);
    // Events are processed before looking, so a sign-in put off until after the focus event would
    // have happened by now and be caught.
    QCoreApplication::processEvents();
    EXPECT_FALSE(carregado<inicio>());
    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(l.a2, &tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(carregado<inicio>());
    EXPECT_TRUE(t.dialogos().mensagens.empty());
}
