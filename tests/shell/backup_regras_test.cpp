// The backup of the program folder: what is copied, consistent copies of data files that are
// being written, and the day's earlier backup replaced only by a complete one.
#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "sales/arquivos.h"
#include "shell/backup_regras.h"
#include "testkit/testkit.h"
#include "testkit/vendas_inteiras.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cavoro;

namespace {

// The static keeps the returned reference valid after the call. The tests pass their own path
// beside this layout, so one small table serves files of many names, among them a picture name and
// the program's own cavoro13.Mdb.
const FileLayout& layoutTeste() {
    static const FileLayout f{"teste.Mdb", {Table{"cada", cols({"cd", "A1"}), {}, false, {}}}};
    return f;
}

// Truncates, so a second call on the same path replaces the content. The ASSERT leaves this helper
// and not the test that called it: a failed open is recorded as a failure, but the caller's next
// statement still runs.
void escreve(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

// A missing or unreadable file gives the same empty array as an empty one. Checks against a
// non-empty literal therefore also prove that the file exists.
QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden names are listed so that a leftover working folder such as ".Backup ..." shows up in the
// checks. The sort is by character code, so expected lists must put capitals first: "Cavoro.exe"
// comes before "cavoro2.Mdb".
QStringList arquivos(const QString& pasta) {
    QStringList l = QDir(pasta).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    l.sort();
    return l;
}

// Opens the copy as a database and reads its table, so a check on a backup proves more than that a
// file of that name is there.
qint64 linhas(const QString& caminho) {
    return Db::openExisting(caminho).scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toLongLong();
}

// A program folder with a data file (not named .Mdb), pictures, a layout, the program, SQLite's
// side files, a hidden file and subfolders.
struct Pasta {
    // Declared first and so destroyed last: the paths in op lie in this folder.
    test::Ambiente amb;
    OpcoesBackup op;
    std::vector<int> contagem;
    Pasta() {
        {
            Db db = Db::openPath(amb.arquivo(QStringLiteral("cavoro2.Mdb")), layoutTeste());
            db.insert(QStringLiteral("cada"), {{QStringLiteral("cd"), QStringLiteral("000001")}, {QStringLiteral("A1"), QStringLiteral("João")}});
        }
        {
            Db db = Db::openPath(amb.arquivo(QStringLiteral("dados_sem_extensao")), layoutTeste());
            db.insert(QStringLiteral("cada"), {{QStringLiteral("cd"), QStringLiteral("000001")}});
        }
        escreve(amb.arquivo(QStringLiteral("e.jpg")), QByteArray("\xff\xd8\xff\xe0 imagem", 13));
        escreve(amb.arquivo(QStringLiteral("venda.rpt")), "layout");
        escreve(amb.arquivo(QStringLiteral("cavoro")), "programa");
        // Differs from the program file below only in capital and extension, and it is expected in
        // the backup while "cavoro" is not: what is left out goes by the path in op.executavel,
        // not by a likeness of names.
        escreve(amb.arquivo(QStringLiteral("Cavoro.exe")), "nome antigo do programa: um arquivo como outro");
        escreve(amb.arquivo(QStringLiteral("cavoro2.Mdb-journal")), "lateral");
        escreve(amb.arquivo(QStringLiteral(".oculto")), "oculto");
        QDir(amb.pasta()).mkpath(QStringLiteral("fotos"));
        // Subfolders are not part of the backup: neither this one nor .chave appears in the
        // listing the first test expects.
        escreve(amb.arquivo(QStringLiteral("fotos/000001.jpg")), "foto");
        QDir(amb.pasta()).mkpath(QStringLiteral(".chave"));
        escreve(amb.arquivo(QStringLiteral(".chave/chave")), "segredo");
        op.pastaPrograma = amb.pasta();
        op.dia = QDate(2026, 12, 17);
        op.executavel = amb.arquivo(QStringLiteral("cavoro"));
        op.esperaMs = 300;
        // The callback holds this object's address, so a Pasta must stay where it was built: a
        // copy or a move would go on writing to the first object's contagem.
        op.aCadaArquivo = [this](int n) { contagem.push_back(n); };
    }
    // Spelled out by hand instead of being built from op.dia, so the checks also cover the
    // folder's name format. Change the two together.
    QString backup() const { return amb.arquivo(QStringLiteral("Backup 17.12.2026")); }
};

}  // namespace

TEST(Backup, CopiaOsArquivosDaPastaENadaMais) {
    Pasta p;
    const ResultadoBackup r = fazBackup(p.op);
    EXPECT_TRUE(r.ok()) << r.falhas.join(u'\n').toStdString();
    EXPECT_EQ(r.pasta, p.backup());
    EXPECT_EQ(arquivos(p.backup()),
              (QStringList{"Cavoro.exe", "cavoro2.Mdb", "dados_sem_extensao", "e.jpg", "venda.rpt"}));
    // Every name of the listing is counted, the skipped ones too (program file, side file).
    EXPECT_EQ(r.arquivos, 8 - 1);  // the hidden file is not listed
    // The seven are cavoro2.Mdb, its -journal, dados_sem_extensao, e.jpg, venda.rpt, cavoro and
    // Cavoro.exe. An ASSERT, because back() on an empty vector is undefined. The callback runs
    // once for each counted name and its last value is the total.
    ASSERT_EQ(p.contagem.size(), 7u);
    EXPECT_EQ(p.contagem.back(), 7);
    EXPECT_EQ(le(p.backup() + QStringLiteral("/e.jpg")), le(p.amb.arquivo(QStringLiteral("e.jpg"))));
    EXPECT_EQ(linhas(p.backup() + QStringLiteral("/cavoro2.Mdb")), 1);
    EXPECT_EQ(linhas(p.backup() + QStringLiteral("/dados_sem_extensao")), 1);
    // Nothing left behind but the day's folder.
    EXPECT_EQ(arquivos(p.amb.pasta()).filter(QStringLiteral("Backup")), QStringList{"Backup 17.12.2026"});
    // 31 is the length of the success sentence; the message may go on after it.
    EXPECT_EQ(mensagemBackup(r).left(31), QStringLiteral("Operação realizada com sucesso."));
}

TEST(Backup, CopiaDeDadosEmUsoEConsistente) {
    Pasta p;
    const QString arq = p.amb.arquivo(QStringLiteral("cavoro2.Mdb"));
    // Another copy of the program: a row committed, and a transaction under way that has written
    // without committing.
    Db outra = Db::openPath(arq, layoutTeste());
    outra.insert(QStringLiteral("cada"), {{QStringLiteral("cd"), QStringLiteral("000002")}});
    Db escrevendo = Db::openPath(arq, layoutTeste());
    // Stays open while the backup runs and is not committed in this test, so row 000003 must not
    // reach the copy.
    Transaction tx(escrevendo);
    escrevendo.insert(QStringLiteral("cada"), {{QStringLiteral("cd"), QStringLiteral("000003")}});

    const ResultadoBackup r = fazBackup(p.op);
    EXPECT_TRUE(r.ok()) << r.falhas.join(u'\n').toStdString();
    // Row 000001 comes from Pasta and 000002 was committed above; a count of 3 would mean that the
    // uncommitted row was copied.
    EXPECT_EQ(linhas(p.backup() + QStringLiteral("/cavoro2.Mdb")), 2);
    EXPECT_FALSE(QFileInfo::exists(p.backup() + QStringLiteral("/cavoro2.Mdb-journal")));
    // The copy is one self-contained file, readable from a medium that cannot be written.
    EXPECT_EQ(Db::openExisting(p.backup() + QStringLiteral("/cavoro2.Mdb")).scalar(QStringLiteral("PRAGMA journal_mode")).toString(),
              QStringLiteral("delete"));
}

TEST(Backup, ArquivoBloqueadoOuIlegivelEhInformadoEOBackupAnteriorFica) {
    Pasta p;
    ASSERT_TRUE(fazBackup(p.op).ok());
    // A marker that no backup would create: if it is still there after the failed run, the day's
    // folder was not replaced or rebuilt.
    escreve(p.backup() + QStringLiteral("/marca"), "backup anterior");

    // A data file held under an exclusive lock by another program.
    const QString arq = p.amb.arquivo(QStringLiteral("dados_sem_extensao"));
    Db outra = Db::openExisting(arq);
    // In write-ahead mode an exclusive transaction still lets others read. With a rollback journal
    // it shuts readers out too, which is what makes the backup meet a locked file.
    outra.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    outra.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    outra.insert(QStringLiteral("cada"), {{QStringLiteral("cd"), QStringLiteral("000009")}});
    // A file that cannot be read (kernel memory of the process: every read fails, also as root).
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), p.amb.arquivo(QStringLiteral("ilegivel.dat"))));

    const ResultadoBackup r = fazBackup(p.op);
    EXPECT_FALSE(r.ok());
    // One failure does not end the run: the locked file and the unreadable one are both reported,
    // whichever is met first.
    EXPECT_EQ(r.falhas.size(), 2);
    EXPECT_TRUE(r.falhas.contains(QStringLiteral(
        "Não foi possível copiar o arquivo de dados dados_sem_extensao: o arquivo está bloqueado por outro programa.")))
        << r.falhas.join(u'\n').toStdString();
    EXPECT_TRUE(r.falhas.contains(QStringLiteral("Não foi possível copiar o arquivo ilegivel.dat: o arquivo não pôde ser lido.")))
        << r.falhas.join(u'\n').toStdString();
    const QString m = mensagemBackup(r);
    EXPECT_FALSE(m.contains(QStringLiteral("sucesso")));
    EXPECT_TRUE(m.contains(u"dados_sem_extensao") && m.contains(u"ilegivel.dat"));
    // The earlier backup of the day is untouched and no half-made folder is left.
    EXPECT_EQ(le(p.backup() + QStringLiteral("/marca")), QByteArray("backup anterior"));
    EXPECT_EQ(arquivos(p.amb.pasta()).filter(QStringLiteral("Backup")), QStringList{"Backup 17.12.2026"});
}

// Loose files of the day's folder are replaced as a set, while folders inside it are carried over
// to the new one. Folders of other days are left alone.
TEST(Backup, SegundoBackupDoDiaSubstituiOPrimeiroEOutrosDiasFicam) {
    Pasta p;
    QDir(p.amb.pasta()).mkpath(QStringLiteral("Backup 16.12.2026"));
    escreve(p.amb.arquivo(QStringLiteral("Backup 16.12.2026/cavoro2.Mdb")), "ontem");
    ASSERT_TRUE(fazBackup(p.op).ok());
    escreve(p.backup() + QStringLiteral("/so_no_primeiro"), "x");
    QDir(p.backup()).mkpath(QStringLiteral("guardado"));
    escreve(p.backup() + QStringLiteral("/guardado/nota.txt"), "do usuário");
    // A file that is gone from the program folder must also be gone from the new backup, without
    // being reported as a failure. Compare the loss of cavoro2.Mdb further down, which is
    // reported.
    QFile::remove(p.amb.arquivo(QStringLiteral("venda.rpt")));
    escreve(p.amb.arquivo(QStringLiteral("e.jpg")), "nova");

    ASSERT_TRUE(fazBackup(p.op).ok());
    EXPECT_EQ(arquivos(p.backup()), (QStringList{"Cavoro.exe", "cavoro2.Mdb", "dados_sem_extensao", "e.jpg", "guardado"}));
    EXPECT_EQ(le(p.backup() + QStringLiteral("/e.jpg")), QByteArray("nova"));
    // A folder the user put inside the day's folder stays.
    EXPECT_EQ(le(p.backup() + QStringLiteral("/guardado/nota.txt")), QByteArray("do usuário"));
    EXPECT_EQ(le(p.amb.arquivo(QStringLiteral("Backup 16.12.2026/cavoro2.Mdb"))), QByteArray("ontem"));
    EXPECT_EQ(arquivos(p.amb.pasta()).filter(QStringLiteral("Backup")),
              (QStringList{"Backup 16.12.2026", "Backup 17.12.2026"}));
}

TEST(Backup, PastaSoComOProgramaDaBackupVazioComContagemUm) {
    test::Ambiente amb;
    escreve(amb.arquivo(QStringLiteral("cavoro")), "programa");
    // Leaves aCadaArquivo and esperaMs as they come, so a backup has to work without a progress
    // callback.
    OpcoesBackup op;
    op.pastaPrograma = amb.pasta();
    op.dia = QDate(2025, 3, 5);
    op.executavel = amb.arquivo(QStringLiteral("cavoro"));
    const ResultadoBackup r = fazBackup(op);
    EXPECT_TRUE(r.ok());
    // The program file is counted though it is skipped, so the count is 1 while the folder made is
    // empty.
    EXPECT_EQ(r.arquivos, 1);
    EXPECT_EQ(r.pasta, amb.arquivo(QStringLiteral("Backup 05.03.2025")));
    EXPECT_TRUE(QFileInfo(r.pasta).isDir());
    EXPECT_TRUE(arquivos(r.pasta).isEmpty());
}

// A database under a picture's name is recognised, and text under a .Mdb name is not. An empty
// file is refused although SQLite itself would open it as an empty database, and a missing path
// gives false.
TEST(Backup, ReconheceArquivoDeDadosPeloConteudo) {
    test::Ambiente amb;
    { Db::openPath(amb.arquivo(QStringLiteral("x.jpg")), layoutTeste()); }
    escreve(amb.arquivo(QStringLiteral("falso.Mdb")), "Standard Jet DB");
    escreve(amb.arquivo(QStringLiteral("vazio.Mdb")), "");
    EXPECT_TRUE(ehArquivoDados(amb.arquivo(QStringLiteral("x.jpg"))));
    EXPECT_FALSE(ehArquivoDados(amb.arquivo(QStringLiteral("falso.Mdb"))));
    EXPECT_FALSE(ehArquivoDados(amb.arquivo(QStringLiteral("vazio.Mdb"))));
    EXPECT_FALSE(ehArquivoDados(amb.arquivo(QStringLiteral("nao_existe"))));
}

TEST(Backup, OsArquivosDeDadosSaoCopiadosNumSoMomento) {
    test::Ambiente amb;
    for (const FileLayout* a : {&arq::cavoro13(), &arq::cavoro24(), &arq::cavoro18(), &arq::cavoro7(), &arq::cavoro10(),
                                &arq::cavoro6()})
        Db::open(*a);
    // Another copy of the program saves and re-saves sales the whole time.
    int canal[2];
    // The child gets the write end. The parent holds the read end open until the child has been
    // killed, since a write to a pipe without a reader would raise SIGPIPE in the child.
    ASSERT_EQ(::pipe(canal), 0);
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        ::close(canal[0]);
        // This call must not return: the child would otherwise go on into the parent's part below
        // and run the backups as well.
        test::gravaVendasSemParar(7, canal[1]);
    }
    ::close(canal[1]);
    OpcoesBackup op;
    op.pastaPrograma = amb.pasta();
    op.dia = QDate(2026, 12, 17);
    int conjuntos = 0, vendas = 0;
    QStringList quebradas;
    // Each round replaces the same day's folder, so every set has to be checked before the next
    // round starts. Broken sales add up over the rounds, while vendas keeps the figure of the last
    // set.
    for (int i = 0; i < 12; ++i) {
        const ResultadoBackup r = fazBackup(op);
        ASSERT_TRUE(r.ok()) << r.falhas.join(u'\n').toStdString();
        const test::ConferenciaVendas c = test::confereVendas(r.pasta);
        ++conjuntos;
        vendas = c.vendas;
        quebradas << c.quebradas;
    }
    ::kill(filho, SIGKILL);
    ::waitpid(filho, nullptr, 0);
    ::close(canal[0]);
    // Without this the check below could pass on sets that hold no sales at all.
    EXPECT_GT(vendas, 0);
    // Every sale of every backup set has its lines, its payments and its postings, or is absent.
    EXPECT_TRUE(quebradas.isEmpty()) << conjuntos << " backups: " << quebradas.join(u'\n').toStdString();
}

TEST(Backup, ArquivoDeDadosDanificadoEhNomeadoENuncaOSucesso) {
    Pasta p;
    {
        Db db = Db::openPath(p.amb.arquivo(QStringLiteral("cavoro13.Mdb")), layoutTeste());
        // One transaction for the 3000 rows, as each insert would otherwise be a commit of its
        // own.
        Transaction tx(db);
        for (int i = 0; i < 3000; ++i)
            db.insert(QStringLiteral("cada"), {{QStringLiteral("cd"), QString::number(i)}, {QStringLiteral("A1"), QString(40, u'v')}});
        tx.commit();
    }
    // The item file's pages behind its first ones overwritten with garbage; a second file that is
    // garbage from its first byte.
    QFile itens(p.amb.arquivo(QStringLiteral("cavoro13.Mdb")));
    ASSERT_TRUE(itens.open(QIODevice::ReadWrite));
    // Garbage covers bytes 12288 to 45055. The rows hold at least 120000 characters of text, so it
    // falls inside the file, and the header at the start stays intact: the damage does not show in
    // the first bytes.
    ASSERT_TRUE(itens.seek(3 * 4096));
    itens.write(QByteArray(8 * 4096, '\xa5'));
    itens.close();
    // No SQLite header here, yet the failure expected below still speaks of a data file, so
    // content alone cannot decide what counts as one.
    escreve(p.amb.arquivo(QStringLiteral("cavoro24.Mdb")), QByteArray(8192, 'x'));

    const ResultadoBackup r = fazBackup(p.op);
    EXPECT_FALSE(r.ok());
    ASSERT_EQ(r.falhas.size(), 2) << r.falhas.join(u'\n').toStdString();
    // Checks just the part of the name that both files share, since either may be reported first.
    EXPECT_TRUE(r.falhas[0].startsWith(QStringLiteral("Não foi possível copiar o arquivo de dados cavoro")));
    EXPECT_TRUE(r.falhas.join(u' ').contains(QStringLiteral("cavoro13.Mdb: o arquivo está danificado")));
    EXPECT_TRUE(r.falhas.join(u' ').contains(QStringLiteral("cavoro24.Mdb: o arquivo está danificado")));
    EXPECT_FALSE(mensagemBackup(r).contains(QStringLiteral("sucesso")));
    // There was no earlier backup that day, so a failed run must leave no folder that could be
    // taken for one.
    EXPECT_FALSE(QFileInfo::exists(p.backup()));
}

TEST(Backup, ArquivoVazioPerdidoOuEstragadoEhNomeadoEOBackupBomDoDiaFica) {
    struct Caso {
        const char* nome;
        const char* arquivo;
        std::function<void(const QString&)> estraga;
    } casos[] = {
        {"emptied to 0 bytes", "cavoro13.Mdb", [](const QString& c) { QFile(c).resize(0); }},
        {"a page overwritten", "cavoro13.Mdb", [](const QString& c) { test::sobrescrevePagina(c, 2); }},
        {"another folder's journal", "cavoro13.Mdb", [](const QString& c) { test::poeDiarioDeOutraPasta(c, layoutTeste()); }},
        {"lost from the folder", "cavoro2.Mdb", [](const QString& c) { QFile::remove(c); }},
    };
    // Every case starts from a fresh folder. The start check runs just for the case that loses
    // cavoro2.Mdb; the other three must be reported without it.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Pasta p;
        {
            Db db = Db::openPath(p.amb.arquivo(QStringLiteral("cavoro13.Mdb")), layoutTeste());
            Transaction tx(db);
            for (int i = 0; i < 3000; ++i)
                db.insert(QStringLiteral("cada"), {{QStringLiteral("cd"), QString::number(i)}, {QStringLiteral("A1"), QString(40, u'v')}});
            tx.commit();
        }
        // A folder the start found whole holds the program's set of files from then on.
        if (QFileInfo(QString::fromLatin1(caso.arquivo)).baseName() == QStringLiteral("cavoro2"))
            ASSERT_EQ(verificaArquivosDados(p.amb.pasta()), QStringList());
        ASSERT_TRUE(fazBackup(p.op).ok());
        // Done before the damage: a connection still open could go on serving the file as it was,
        // even after its removal from the folder.
        fechaConexoesGuardadas(p.amb.pasta());
        const QString alvo = p.amb.arquivo(QString::fromLatin1(caso.arquivo));
        caso.estraga(alvo);

        const ResultadoBackup r = fazBackup(p.op);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.falhas.join(u'\n').contains(QString::fromLatin1(caso.arquivo))) << r.falhas.join(u'\n').toStdString();
        EXPECT_FALSE(mensagemBackup(r).contains(QStringLiteral("sucesso")));
        // The day's good copy stays as it was.
        EXPECT_EQ(linhas(p.backup() + QStringLiteral("/cavoro13.Mdb")), 3000);
        // Checked in all the cases, also when cavoro2.Mdb itself was lost: the copy made by the
        // first backup is then the one that remains.
        EXPECT_EQ(linhas(p.backup() + QStringLiteral("/cavoro2.Mdb")), 1);
    }
}

TEST(Backup, OQueUmBackupInterrompidoDeixouSaiNoProximo) {
    Pasta p;
    // Builds one leftover: the folder with its parents, which writing a file would not create, and
    // a file in it.
    const auto pasta = [&](const QString& nome, const QString& arquivo) {
        const QString c = p.amb.arquivo(nome + u'/' + arquivo);
        QDir().mkpath(QFileInfo(c).path());
        escreve(c, "copia");
    };
    pasta(QStringLiteral(".Backup 16.12.2026-Ab12Cd"), QStringLiteral("cavoro2.Mdb"));  // copies half made
    // Cut between the two renames: the day's earlier backup moved aside, the new one not in place.
    pasta(QStringLiteral(".Backup 17.12.2026-anterior-0"), QStringLiteral("notas/guardada.txt"));
    // Cut after the new one took the name: the earlier one, with a folder someone put in it.
    pasta(QStringLiteral("Backup 15.12.2026"), QStringLiteral("cavoro2.Mdb"));
    // Backup 15.12.2026 is already in place, so the folder inside this leftover has to be moved
    // into it before the leftover is removed. The check below looks for it there.
    pasta(QStringLiteral(".Backup 15.12.2026-anterior-0"), QStringLiteral("fotos antigas/1.jpg"));
    pasta(QStringLiteral(".Backup 15.12.2026-anterior-0"), QStringLiteral("cavoro2.Mdb"));

    ASSERT_TRUE(fazBackup(p.op).ok());
    for (const QString& n : arquivos(p.amb.pasta())) EXPECT_FALSE(n.startsWith(QStringLiteral(".Backup"))) << n.toStdString();
    EXPECT_TRUE(QFile::exists(p.backup() + QStringLiteral("/notas/guardada.txt")));
    EXPECT_TRUE(QFile::exists(p.amb.arquivo(QStringLiteral("Backup 15.12.2026/fotos antigas/1.jpg"))));

    // A backup running in another copy of the program keeps its folder.
    pasta(QStringLiteral(".Backup 17.12.2026-Zz98Yy"), QStringLiteral("cavoro2.Mdb"));
    const int fd = ::open(QFile::encodeName(p.amb.pasta()).constData(), O_RDONLY | O_DIRECTORY);
    // Plays the other copy's part in this same process: flock locks belong to each separate open,
    // so this one counts against the backup's own. While it is held the backup still succeeds but
    // clears no leftovers; closing fd releases it, and the next run removes the folder.
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);
    EXPECT_TRUE(fazBackup(p.op).ok());
    ::close(fd);
    EXPECT_TRUE(QFileInfo::exists(p.amb.arquivo(QStringLiteral(".Backup 17.12.2026-Zz98Yy"))));
    EXPECT_TRUE(fazBackup(p.op).ok());
    EXPECT_FALSE(QFileInfo::exists(p.amb.arquivo(QStringLiteral(".Backup 17.12.2026-Zz98Yy"))));
}
