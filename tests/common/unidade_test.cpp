// Writes across data files: all files or none, each handle on its own file, savepoints inside a
// unit, the journal every file keeps, the numbering helper, the check of a folder's files.
#include "common/carimbo.h"
#include "common/db.h"
#include "common/db_interno.h"
#include "common/ui/erros.h"
#include "registers/arquivos.h"
#include "settings/arquivos.h"
#include "common/programfolder.h"
#include "testkit/testkit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace cavoro;

namespace {

// Two files whose tables share a name, as every data file has its table "cada".
const FileLayout& arquivoA() {
    static const FileLayout f{"a.Mdb", {Table{"cada", {{"cd", Kind::Code}, {"A1"}}, {{"cd"}}}}};
    return f;
}
const FileLayout& arquivoB() {
    static const FileLayout f{"b.Mdb", {Table{"cada", {{"cd", Kind::Code}, {"A1"}}, {{"cd"}}},
                                        Table{"outra", {{"x"}}}}};
    return f;
}

QStringList linhas(const FileLayout& l) {
    QStringList out;
    for (const Row& r : Db::open(l).query("SELECT cd, A1 FROM cada ORDER BY rowid"))
        out << r.text("cd") + u'=' + r.text("A1");
    return out;
}

}  // namespace

TEST(UnidadeDeTrabalho, GravaTodosOsArquivosOuNenhum) {
    test::Ambiente amb;
    {
        UnidadeDeTrabalho uow({&arquivoB(), &arquivoA()});
        uow[arquivoA()].insert("cada", {{"cd", "000001"}, {"A1", "a"}});
        uow[arquivoB()].insert("cada", {{"cd", "000001"}, {"A1", "b"}});
        // Not committed: every file goes back.
    }
    EXPECT_TRUE(linhas(arquivoA()).isEmpty());
    EXPECT_TRUE(linhas(arquivoB()).isEmpty());
    {
        UnidadeDeTrabalho uow({&arquivoA(), &arquivoB()});
        uow[arquivoA()].insert("cada", {{"cd", "000001"}, {"A1", "a"}});
        uow[arquivoB()].insert("cada", {{"cd", "000002"}, {"A1", "b"}});
        uow.commit();
    }
    EXPECT_EQ(linhas(arquivoA()), QStringList{"000001=a"});
    EXPECT_EQ(linhas(arquivoB()), QStringList{"000002=b"});
    // A write that fails in the second file after the first was written leaves both as they were.
    Db::open(arquivoB()).exec("CREATE TRIGGER falha BEFORE INSERT ON cada BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    {
        UnidadeDeTrabalho uow({&arquivoA(), &arquivoB()});
        uow[arquivoA()].exec("DELETE FROM cada");
        EXPECT_THROW(uow[arquivoB()].insert("cada", {{"cd", "000003"}}), DbError);
    }
    EXPECT_EQ(linhas(arquivoA()), QStringList{"000001=a"});
    EXPECT_EQ(linhas(arquivoB()), QStringList{"000002=b"});
    // Nothing stays beside the data files between writes.
    EXPECT_TRUE(QDir(amb.pasta()).entryList({"*-journal", "*-wal", "*-mj*"}, QDir::Files).isEmpty());
}

TEST(UnidadeDeTrabalho, CadaArquivoSoAlcancaAsSuasTabelas) {
    test::Ambiente amb;
    Db::open(arquivoA()).insert("cada", {{"cd", "000001"}, {"A1", "só em a"}});
    UnidadeDeTrabalho uow({&arquivoA(), &arquivoB()});
    Db& b = uow[arquivoB()];
    // The bare name is the handle's own table, wherever a statement names a table.
    b.exec("INSERT INTO cada (cd, A1) VALUES ('000007', 'FROM cada')");
    b.exec("INSERT INTO outra (x) SELECT cd FROM cada WHERE cd IN (SELECT cd FROM cada)");
    b.exec("UPDATE cada SET A1 = A1 || '!' WHERE cada.cd = ?", {"000007"});
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM cada, outra WHERE cada.cd = outra.x").toInt(), 1);
    EXPECT_EQ(b.scalar("SELECT A1 FROM \"cada\" JOIN outra ON outra.x = cada.cd").toString(), "FROM cada!");
    EXPECT_EQ(b.nextCode("cada", "cd"), "000008");
    b.insertMany("cada", {{{"cd", "000008"}}, {{"cd", "000009"}, {"A1", "x"}}});
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM cada").toInt(), 3);
    EXPECT_EQ(uow[arquivoA()].scalar("SELECT COUNT(*) FROM cada").toInt(), 1);
    // A statement that reaches another file of the unit is refused, never run on the wrong file.
    EXPECT_THROW(b.exec("DELETE FROM main.cada"), DbError);
    EXPECT_THROW(uow[arquivoA()].exec("INSERT INTO outra (x) VALUES ('1')"), DbError);
    EXPECT_THROW(b.exec("COMMIT"), DbError);
    // A write of this program on a file the unit holds, through a connection of its own, would
    // wait on the unit: refused at once.
    Db outra = Db::open(arquivoB());
    EXPECT_THROW(Transaction t(outra), DbError);
    EXPECT_THROW(outra.exec("DELETE FROM cada"), DbError);
    EXPECT_EQ(outra.scalar("SELECT COUNT(*) FROM cada").toInt(), 0);  // reading is fine
    EXPECT_THROW(UnidadeDeTrabalho({&arquivoB()}), DbError);
    uow.commit();
    EXPECT_EQ(outra.exec("DELETE FROM outra"), 1);  // committed: the file is free again
}

TEST(UnidadeDeTrabalho, TransacaoDentroDaUnidadeEhParteDela) {
    test::Ambiente amb;
    {
        UnidadeDeTrabalho uow({&arquivoA(), &arquivoB()});
        Db& a = uow[arquivoA()];
        a.insert("cada", {{"cd", "000001"}});
        {
            Transaction t(a);  // a rule that writes its file in a transaction of its own
            a.insert("cada", {{"cd", "000002"}});
        }  // it failed: only its own write goes
        {
            Transaction t(a);
            a.insert("cada", {{"cd", "000003"}});
            t.commit();  // kept for the unit's commit
        }
        EXPECT_EQ(linhas(arquivoA()), QStringList{});  // nothing is seen outside before it
        uow.commit();
    }
    EXPECT_EQ(linhas(arquivoA()), (QStringList{"000001=", "000003="}));
    // On a plain file a Transaction inside another joins it the same way.
    Db a = Db::open(arquivoA());
    {
        Transaction fora(a);
        {
            Transaction dentro(a);
            a.insert("cada", {{"cd", "000004"}});
            dentro.commit();
        }
    }
    EXPECT_EQ(linhas(arquivoA()).size(), 2);
}

// Records that go as part of a bigger write (a sale's receivables on its re-save) are announced
// to this program's windows once that write commits, each record once, and not at all when the
// write or the savepoint they were deleted in is undone.
TEST(UnidadeDeTrabalho, ApagadosNumaGravacaoSaoAnunciadosSoComOCommit) {
    test::Ambiente amb;
    {
        Db a = Db::open(arquivoA());
        for (const char* cd : {"000001", "000002", "000003"}) a.insert("cada", {{"cd", cd}, {"A1", "x"}});
        a.insert("cada", {{"cd", "000002"}, {"A1", "x"}});  // a code an older file holds twice
        a.insert("cada", {{"cd", "000004"}, {"A1", "y"}});
    }
    QStringList anunciados;
    // Each row with its rowid: the code held twice is two records.
    ObservacaoApagados obs([&](const QString& arquivo, const QString& tabela, const QString& cd, qint64 linha) {
        anunciados << arquivo + u' ' + tabela + u' ' + cd + u'#' + QString::number(linha);
    });
    {
        UnidadeDeTrabalho uow({&arquivoA(), &arquivoB()});
        EXPECT_EQ(uow[arquivoA()].apagaAnunciando("cada", "cd", "A1 = ?", {"x"}), 4);
    }  // not committed
    EXPECT_EQ(anunciados, QStringList{});
    EXPECT_EQ(linhas(arquivoA()).size(), 5);
    {
        UnidadeDeTrabalho uow({&arquivoA(), &arquivoB()});
        Db& a = uow[arquivoA()];
        {
            Transaction t(a);
            a.apagaAnunciando("cada", "cd", "cd = ?", {"000001"});
        }  // its savepoint undone
        a.apagaAnunciando("cada", "cd", "cd = ?", {"000002"});
        EXPECT_EQ(anunciados, QStringList{});  // nothing before the commit
        uow.commit();
    }
    EXPECT_EQ(anunciados, (QStringList{"a.Mdb cada 000002#2", "a.Mdb cada 000002#4"}));
    EXPECT_EQ(linhas(arquivoA()), (QStringList{"000001=x", "000003=x", "000004=y"}));
    // Outside any transaction the deletion commits at once, and is announced at once.
    anunciados.clear();
    Db a = Db::open(arquivoA());
    EXPECT_EQ(a.apagaAnunciando("cada", "cd", "A1 = ?", {"x"}), 2);
    anunciados.sort();
    EXPECT_EQ(anunciados, (QStringList{"a.Mdb cada 000001#1", "a.Mdb cada 000003#3"}));
}

TEST(UnidadeDeTrabalho, ArquivosNumaSoOrdemEDentroDoLimite) {
    test::Ambiente amb;
    UnidadeDeTrabalho uow({&arquivoB(), &arquivoA(), &arquivoB()});
    ASSERT_EQ(uow.arquivos().size(), 2u);
    EXPECT_TRUE(uow.arquivos()[0]->path().endsWith("a.Mdb"));
    EXPECT_TRUE(UnidadeDeTrabalho::antes("/x/cavoro13.Mdb", "/x/cavoro7.Mdb"));
    EXPECT_TRUE(UnidadeDeTrabalho::antes("/x/Cavoro13.Mdb", "/x/cavoro18.Mdb"));
    // More files than SQLite attaches to one connection: refused before anything is locked.
    QStringList muitos;
    for (int i = 0; i < 12; ++i) {
        muitos << amb.arquivo(QStringLiteral("f%1.Mdb").arg(i, 2, 10, QChar(u'0')));
        Db::openPath(muitos.back(), arquivoA());
    }
    EXPECT_THROW(UnidadeDeTrabalho::deCaminhos(muitos), DbError);
    EXPECT_NO_THROW(UnidadeDeTrabalho::deCaminhos(muitos.mid(0, 11)));
}

TEST(UnidadeDeTrabalho, ArquivoDeVersaoAnteriorDeixaOModoWal) {
    test::Ambiente amb;
    const QString caminho = amb.arquivo("a.Mdb");
    {
        Db velho = Db::openPath(caminho, arquivoA());
        velho.exec("PRAGMA journal_mode=WAL");
        velho.insert("cada", {{"cd", "000001"}});
    }
    {
        // Another copy of an older program keeps it open in write-ahead mode: no unit of work.
        Db outraCopia = Db::openExisting(caminho);
        outraCopia.exec("PRAGMA journal_mode=WAL");
        outraCopia.scalar("SELECT COUNT(*) FROM cada");
        try {
            UnidadeDeTrabalho uow({&arquivoA(), &arquivoB()});
            ADD_FAILURE() << "a file in write-ahead mode joined a unit of work";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.mensagem.contains("a.Mdb")) << e.mensagem.toStdString();
        }
    }
    // Opened alone, it comes back to the rollback journal and keeps its rows.
    Db db = Db::openExisting(caminho);
    EXPECT_EQ(db.scalar("PRAGMA journal_mode").toString(), "delete");
    EXPECT_EQ(db.scalar("SELECT cd FROM cada").toString(), "000001");
    EXPECT_FALSE(QFile::exists(caminho + "-wal"));
}

TEST(UnidadeDeTrabalho, ConexaoGuardadaSegueOArquivoNoDisco) {
    test::Ambiente amb;
    // A mark left on a unit's connection (its cache size) tells whether the next unit took it.
    const auto marca = [](sqlite3* h, int tamanho) {
        if (tamanho) sqlite3_exec(h, QByteArray("PRAGMA cache_size=" + QByteArray::number(tamanho)).constData(), nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "PRAGMA cache_size", -1, &st, nullptr);
        const int lido = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        return lido;
    };
    const auto grava = [&](const QString& cd, int novaMarca = 0) {
        UnidadeDeTrabalho uow({&arquivoA(), &arquivoB()});
        uow[arquivoA()].insert("cada", {{"cd", cd}});
        uow[arquivoB()].insert("cada", {{"cd", cd}});
        const int achada = marca(uow.arquivos().front()->handle(), novaMarca);
        uow.commit();
        return achada;
    };
    // The next unit of the same files takes the connection the last one left.
    grava("000001", -1234);
    EXPECT_EQ(grava("000002"), -1234);
    // A file replaced meanwhile (a restored copy) is written, never the one that was there.
    const QString outro = amb.arquivo("copia.Mdb");
    Db::openPath(outro, arquivoB()).insert("cada", {{"cd", "000009"}});
    fechaConexoesGuardadas(outro);
    ASSERT_TRUE(QFile::remove(amb.arquivo("b.Mdb")));
    ASSERT_TRUE(QFile::rename(outro, amb.arquivo("b.Mdb")));
    EXPECT_NE(grava("000003"), -1234);
    EXPECT_EQ(linhas(arquivoB()), (QStringList{"000009=", "000003="}));
    EXPECT_EQ(linhas(arquivoA()), (QStringList{"000001=", "000002=", "000003="}));
    // A file another program put in write-ahead mode comes back to the rollback journal.
    {
        Db outraCopia = Db::openExisting(amb.arquivo("a.Mdb"));
        outraCopia.exec("PRAGMA journal_mode=WAL");
    }
    grava("000004", -1234);
    EXPECT_EQ(Db::openExisting(amb.arquivo("a.Mdb")).scalar("PRAGMA journal_mode").toString(), "delete");
    EXPECT_EQ(linhas(arquivoA()).size(), 4);
    // Closing a folder's connections closes the units' too.
    EXPECT_EQ(grava("000005"), -1234);
    fechaConexoesGuardadas(amb.pasta());
    EXPECT_NE(grava("000006"), -1234);
}

TEST(ProximoNumero, AcimaDeTodasAsFontes) {
    test::Ambiente amb;
    Db a = Db::open(arquivoA());
    Db b = Db::open(arquivoB());
    EXPECT_EQ(proximoNumero({{&a, "cada", "cd"}, {&b, "cada", "cd"}}), "000001");
    a.insert("cada", {{"cd", "000004"}});
    b.insert("cada", {{"cd", "000009"}, {"A1", "outro documento"}});
    b.insert("cada", {{"cd", "000006"}, {"A1", "venda"}});
    EXPECT_EQ(proximoNumero({{&a, "cada", "cd"}, {&b, "cada", "cd", "A1 = ?", {"venda"}}}), "000007");
    EXPECT_EQ(proximoNumero({{&a, "cada", "cd"}, {&b, "cada", "cd"}}), "000010");
    // A shorter number that reads greater, and texts with letters, hide no greater number.
    a.insert("cada", {{"cd", "12"}});
    a.insert("cada", {{"cd", "NF-1"}});
    EXPECT_EQ(proximoNumero({{&a, "cada", "cd"}}), "000013");
    EXPECT_EQ(proximoNumero({{&a, "cada", "cd"}}, 7), "0000014");  // 000013 was given
    // Past the last number of the width: refused, never a longer number that sorts below.
    a.insert("cada", {{"cd", "999999"}});
    EXPECT_THROW(proximoNumero({{&a, "cada", "cd"}}), DbError);
}

TEST(VerificaArquivosDados, NomeiaOArquivoQueNaoAbreNemLe) {
    test::Ambiente amb;
    Db::open(arquivoA());
    const auto escreve = [&](const QString& nome, const QByteArray& conteudo) {
        QFile f(amb.arquivo(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    escreve("cavoro1.Mdb", QByteArray(8192, 'x'));
    escreve("antigo.mdb", QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(4000, '\0'));
    escreve("leiame.txt", "texto");
    const QStringList falhas = verificaArquivosDados(amb.pasta());
    ASSERT_EQ(falhas.size(), 1) << falhas.join(u'\n').toStdString();
    EXPECT_EQ(falhas[0], "Não foi possível ler o arquivo de dados cavoro1.Mdb: o arquivo está danificado.");
}

TEST(VerificaArquivosDados, SuperDiarioQueNenhumDiarioNomeiaSaiSoDepoisDeVelho) {
    test::Ambiente amb;
    Db::open(arquivoA());
    const auto cria = [&](const QString& nome, int minutos) {
        QFile f(amb.arquivo(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(amb.arquivo("a.Mdb-journal").toUtf8() + '\0');
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutos), QFileDevice::FileModificationTime);
    };
    cria("a.Mdb-mj0123459AB", 30);  // left by a process that died long ago
    cria("a.Mdb-mjABCDEF901", 1);   // maybe a commit under way in another copy
    EXPECT_EQ(verificaArquivosDados(amb.pasta()), QStringList());
    EXPECT_FALSE(QFile::exists(amb.arquivo("a.Mdb-mj0123459AB")));
    EXPECT_TRUE(QFile::exists(amb.arquivo("a.Mdb-mjABCDEF901")));
}

namespace {

// A file with enough rows that its tables span many pages under interior pages.
void enche(const FileLayout& l, int linhas) {
    Db db = Db::open(l);
    Transaction tx(db);
    for (int i = 1; i <= linhas; ++i)
        db.insert("cada", {{"cd", QString::number(i).rightJustified(6, u'0')}, {"A1", QString(200, QChar(u'a' + i % 26))}});
    tx.commit();
}

}  // namespace

TEST(VerificaArquivosDados, ArquivoVazioPaginaSobrescritaOuDiarioAlheioSaoNomeadosENaoRecriados) {
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> estraga;
    } casos[] = {
        {"emptied to 0 bytes", [](const QString& c) { QFile(c).resize(0); }},
        {"a page overwritten", [](const QString& c) { test::sobrescrevePagina(c, 3); }},
        {"another folder's journal", [](const QString& c) { test::poeDiarioDeOutraPasta(c, arq::cavoro2()); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        test::Ambiente amb;
        enche(arq::cavoro2(), 3000);
        fechaConexoesGuardadas(amb.pasta());
        const QString a = amb.arquivo("cavoro2.Mdb");
        caso.estraga(a);
        const qint64 tamanho = QFileInfo(a).size();

        const QStringList falhas = verificaArquivosDados(amb.pasta());
        ASSERT_EQ(falhas.size(), 1) << falhas.join(u'\n').toStdString();
        EXPECT_TRUE(falhas[0].contains("cavoro2.Mdb")) << falhas[0].toStdString();
        // Never taken for a sound copy.
        const QStringList copia = copiaArquivosDados({{a, amb.arquivo("copia.Mdb")}});
        ASSERT_EQ(copia.size(), 1);
        EXPECT_TRUE(copia[0].contains("cavoro2.Mdb")) << copia[0].toStdString();
        if (tamanho == 0) {
            // A folder with an empty file gets none of the program's other files made beside it.
            EXPECT_FALSE(QFile::exists(amb.arquivo("cavoro1.Mdb")));
            // Opened for use, the empty file is refused and stays as it was: never a new empty file.
            try {
                Db::open(arq::cavoro2());
                ADD_FAILURE() << "the empty file was opened";
            } catch (const DbError& e) {
                EXPECT_EQ(e.mensagem, "O arquivo de dados cavoro2.Mdb está vazio (0 bytes): está danificado e não foi criado de novo.");
            }
            EXPECT_THROW(UnidadeDeTrabalho({&arq::cavoro2(), &arq::cavoro3()}), DbError);
            EXPECT_EQ(QFileInfo(a).size(), 0);
            EXPECT_EQ(arquivosDadosPerdidos(amb.pasta()), QStringList{falhas[0]});
        }
    }
}

TEST(VerificaArquivosDados, PastaNovaGanhaTodosOsArquivosEUmQueSomeDepoisEhDano) {
    test::Ambiente amb;
    ASSERT_EQ(verificaArquivosDados(amb.pasta()), QStringList());
    for (const FileLayout* l : arquivosDoPrograma()) EXPECT_TRUE(QFile::exists(caminho(l->fileName))) << l->fileName.toStdString();
    EXPECT_GT(arquivosDoPrograma().size(), size_t(30));

    const QString perdido = caminho(arq::cavoro2().fileName);
    ASSERT_TRUE(QFile::remove(perdido));
    const QString texto = "O arquivo de dados cavoro2.Mdb não está na pasta do programa, que tem os outros arquivos de dados: "
                          "foi apagado ou perdido e não foi criado de novo.";
    EXPECT_EQ(verificaArquivosDados(amb.pasta()), QStringList{texto});
    EXPECT_EQ(arquivosDadosPerdidos(amb.pasta()), QStringList{texto});
    try {
        Db::open(arq::cavoro2());
        ADD_FAILURE() << "the lost file was made anew";
    } catch (const DbError& e) {
        EXPECT_EQ(e.mensagem, texto);
    }
    EXPECT_FALSE(QFile::exists(perdido));
    // Files of other folders and files outside the program's list are made as they are first opened.
    EXPECT_NO_THROW(Db::open(arquivoA()));
}

TEST(VerificaArquivosDados, PastaDeVersaoAnteriorSemMarcaGanhaOsArquivosQueNuncaTeve) {
    test::Ambiente amb;
    Db::open(arq::cavoro1());  // made as it was first opened, the others never
    EXPECT_EQ(verificaArquivosDados(amb.pasta()), QStringList());
    EXPECT_TRUE(QFile::exists(caminho(arq::cavoro2().fileName)));
}

// The engine's errors reach the user in Portuguese, naming the file, with the engine's text below.
TEST(ErrosDoBanco, EmPortuguesComOArquivoEOMotivoDoMotorAbaixo) {
    struct Caso {
        const char* motor;
        const char* motivo;
        std::function<void(const QString&)> provoca;  // throws the DbError of a.Mdb
    } casos[] = {
        {"database or disk is full", "o disco está cheio",
         [](const QString&) {
             Db db = Db::open(arquivoA());
             db.exec("PRAGMA max_page_count = " + db.scalar("PRAGMA page_count").toString());
             const auto devolve = qScopeGuard([&] { db.exec("PRAGMA max_page_count = 1000000"); });
             Transaction tx(db);
             for (int i = 0; i < 200; ++i) db.insert("cada", {{"cd", "x"}, {"A1", QString(2000, u'x')}});
         }},
        {"attempt to write a readonly database", "o arquivo ou a sua pasta não permite gravação",
         [](const QString&) {
             Db db = Db::open(arquivoA());
             db.exec("PRAGMA query_only = 1");
             const auto devolve = qScopeGuard([&] { db.exec("PRAGMA query_only = 0"); });
             db.insert("cada", {{"cd", "x"}});
         }},
        {"database is locked", "o arquivo está bloqueado por outro programa",
         [](const QString& a) {
             // Another program holds the file; a connection that does not wait meets the lock.
             sqlite3 *outro = nullptr, *este = nullptr;
             sqlite3_open(a.toUtf8().constData(), &outro);
             sqlite3_open(a.toUtf8().constData(), &este);
             const auto fecha = qScopeGuard([&] {
                 sqlite3_close(este);
                 sqlite3_close(outro);
             });
             ASSERT_EQ(sqlite3_exec(outro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
             if (sqlite3_exec(este, "SELECT * FROM cada", nullptr, nullptr, nullptr) != SQLITE_OK)
                 throw DbError(interno::erroDoArquivo(este, a));
         }},
        {"database disk image is malformed", "o arquivo está danificado",
         [](const QString& a) {
             test::sobrescrevePagina(a, 2);
             Db::open(arquivoA()).query("SELECT * FROM cada ORDER BY A1");
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.motor);
        test::Ambiente amb;
        enche(arquivoA(), 3000);
        EXPECT_FALSE(tenta("Não foi possível gravar.", [&] { caso.provoca(amb.arquivo("a.Mdb")); }));
        ASSERT_EQ(amb.dialogos().mensagens.size(), size_t(1));
        EXPECT_EQ(amb.dialogos().ultima(), QStringLiteral("Não foi possível gravar.\nErro no arquivo de dados a.Mdb: %1.\n"
                                                          "Mensagem do banco de dados: %2")
                                               .arg(QString::fromUtf8(caso.motivo), QString::fromUtf8(caso.motor)));
    }
}
