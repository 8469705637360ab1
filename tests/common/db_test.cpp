#include "common/abertura.h"
#include "common/db.h"
#include "common/textfold.h"
#include "testkit/testkit.h"

#include <QFile>
#include <deque>
#include <random>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cavoro;

namespace {

const FileLayout& pessoas() {
    static const FileLayout f{
        "pessoas.Mdb",
        {Table{"cada",
               [] {
                   auto c = std::vector<Column>{{"cd", Kind::Code}, {"A1"}, {"valor"}, {"data", Kind::Date},
                                                {"obs", Kind::Memo}};
                   return c;
               }(),
               {{"cd"}, {"A1_k"}}}}};
    return f;
}

void insere(Db& db, const QString& cd, const QString& nome, const QString& valor, const QVariant& data) {
    db.insert("cada", {{"cd", cd}, {"A1", nome}, {"valor", valor}, {"data", data}});
}

}  // namespace

// Texts reach the file as the same UTF-8 whichever way they are encoded for the bind: short
// ones of one- and two-byte characters, wider characters, a long text, empty and NUL-bearing.
TEST(Db, TextsStoredAsUtf8WhateverTheirCharacters) {
    test::Ambiente amb;
    Db db = Db::open(pessoas());
    const QString longo = QString(300, u'ç');
    const QString textos[] = {"", "abc", "Produto de número 7", QStringLiteral("R$ 1,00 \u20ac ok"),
                              QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x98\x80"), longo, QString::fromUtf8("a\0b", 3),
                              QString(256, u'\u07ff')};
    std::vector<Fields> linhas;
    int n = 0;
    for (const QString& t : textos) linhas.push_back({{"cd", QString::number(++n)}, {"obs", t}});
    db.insertMany("cada", linhas);
    n = 0;
    for (const QString& t : textos) {
        ++n;
        const auto r = db.first("SELECT obs, hex(obs) h FROM cada WHERE cd = ?", {QString::number(n)});
        ASSERT_TRUE(r) << n;
        EXPECT_EQ(r->value("obs").toString(), t) << n;
        EXPECT_EQ(r->text("h"), QString::fromLatin1(t.toUtf8().toHex().toUpper())) << n;
    }
}

TEST(Db, TextMoneyAndDatesAsTheOldEngine) {
    test::Ambiente amb;
    Db db = Db::open(pessoas());
    insere(db, "000001", "JOÃO DA SILVA", "1.234,56", "16/12/2026");
    insere(db, "000002", "joão da silva", "10,5", QDate(2026, 12, 1));
    insere(db, "000003", "Érica", "0,04", "31/12/2026");
    insere(db, "000004", "Eduardo", "2", "");
    insere(db, "000005", "Zé", "abc", "99/99/2026");

    // Equality, search, grouping and order ignore case and accents: through the key column kept
    // beside an indexed text column, or through the TEXTO collation and parece() on any text.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada WHERE A1_k = chave(?)", {"joao da SILVA"}).toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada WHERE A1 = ? COLLATE TEXTO", {"joao da SILVA"}).toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada WHERE parece(A1, ?)", {contem("ÃO D")}).toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada WHERE parece(A1, ?)", {contem("%")}).toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada WHERE parece(A1, ?)", {comeca("eri")}).toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT COUNT(DISTINCT A1 COLLATE TEXTO) FROM cada").toInt(), 4);
    EXPECT_EQ(db.query("SELECT A1 FROM cada GROUP BY A1 COLLATE TEXTO").size(), 4u);
    // Accented letters sort beside their base letter, by the collation and by the key alike.
    for (const char* ordem : {"A1 COLLATE TEXTO", "A1_k"}) {
        QStringList order;
        for (const Row& r : db.query(QStringLiteral("SELECT A1 FROM cada WHERE cd <> '000002' ORDER BY %1").arg(ordem)))
            order << r.text("a1");
        EXPECT_EQ(order, QStringList({"Eduardo", "Érica", "JOÃO DA SILVA", "Zé"})) << ordem;
    }
    // The indexed look-up reads the index.
    QString plano;
    for (const Row& r : db.query("EXPLAIN QUERY PLAN SELECT cd FROM cada WHERE A1_k = chave(?)", {"x"}))
        plano += r.text("detail");
    EXPECT_TRUE(plano.contains("USING INDEX ix_cada_A1_k")) << plano.toStdString();

    // Dates: stored ISO, read back as dates, compared as dates; empty or invalid text is Null.
    auto rows = db.query("SELECT cd, data FROM cada ORDER BY cd");
    EXPECT_EQ(rows[0].date("data"), QDate(2026, 12, 16));
    EXPECT_EQ(rows[0].text("DATA"), "16/12/2026");
    EXPECT_TRUE(rows[3].value("data").isNull());
    EXPECT_TRUE(rows[4].value("data").isNull());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada WHERE data BETWEEN ? AND ?",
                        {QDate(2026, 12, 2), paramData("31/12/2026")}).toInt(), 2);

    // Money text sums exactly, in units; a text that is no number counts as zero.
    EXPECT_EQ(db.money("SELECT somavalor(valor) FROM cada"), Money::fromText(u"1.247,10"));
    EXPECT_EQ(db.money("SELECT somavalor(valor) FROM cada WHERE 0"), Money());
    EXPECT_EQ(db.scalar("SELECT valor(valor) FROM cada WHERE cd = '000003'").toLongLong(), 400);
    EXPECT_THROW(moneyOf(db.scalar("SELECT SUM(valor) FROM cada")), DbError);
    EXPECT_EQ(db.first("SELECT cd FROM cada ORDER BY valor(valor) DESC")->text("cd"), "000001");

    // Money stays the text it was written as.
    EXPECT_EQ(db.first("SELECT valor FROM cada WHERE cd='000001'")->text("valor"), "1.234,56");
}

TEST(Db, LayoutCreatesAndCompletes) {
    test::Ambiente amb;
    {
        FileLayout v1{"cfg.Mdb", {Table{"empresa", {{"nome"}}, {}, true, {{"nome", "Loja"}}}}};
        Db db = Db::open(v1);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM empresa").toInt(), 1);
    }
    // A later version adds a column; the row and its values stay.
    FileLayout v2{"cfg.Mdb", {Table{"empresa", {{"nome"}, {"Check2"}}, {}, true, {{"nome", "Outra"}}}}};
    Db db = Db::open(v2);
    auto r = db.first("SELECT * FROM empresa");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM empresa").toInt(), 1);
    EXPECT_EQ(r->text("nome"), "Loja");
    EXPECT_TRUE(r->has("check2"));
    // A name spelt in another case finds the same file.
    EXPECT_TRUE(QFile::exists(amb.arquivo("cfg.Mdb")));
    FileLayout v3{"CFG.MDB", v2.tables};
    EXPECT_EQ(Db::open(v3).scalar("SELECT nome FROM empresa").toString(), "Loja");
}

TEST(Db, FailedSaveLeavesOldRows) {
    test::Ambiente amb;
    Db db = Db::open(pessoas());
    insere(db, "000001", "Ana", "1,00", "01/12/2026");
    insere(db, "000001", "Ana linha 2", "2,00", "01/12/2026");
    try {
        Transaction tx(db);
        db.exec("DELETE FROM cada WHERE cd = ?", {"000001"});
        insere(db, "000001", "Ana nova", "3,00", "02/12/2026");
        db.exec("INSERT INTO cada (coluna_que_nao_existe) VALUES (?)", {1});  // fails half-way
        tx.commit();
        FAIL() << "the broken statement did not fail";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.mensagem.contains("pessoas.Mdb"));
    }
    QStringList names;
    for (const Row& r : db.query("SELECT A1 FROM cada ORDER BY rowid")) names << r.text("A1");
    EXPECT_EQ(names, QStringList({"Ana", "Ana linha 2"}));
}

TEST(Db, NextCode) {
    test::Ambiente amb;
    Db db = Db::open(pessoas());
    EXPECT_EQ(db.nextCode("cada", "cd"), "000001");
    insere(db, "000009", "a", "", "");
    insere(db, "000010", "b", "", "");
    EXPECT_EQ(db.nextCode("cada", "cd"), "000011");
    // Each call gives a number: the next one is above it, stored or not.
    EXPECT_EQ(db.nextCode("cada", "cd", 7), "0000012");
    insere(db, "X1", "c", "", "");  // a stray code with letters is passed over
    EXPECT_EQ(db.nextCode("cada", "cd"), "000013");
}

TEST(Db, TwoProcessesNeverTakeTheSameCode) {
    test::Ambiente amb;
    { Db db = Db::open(pessoas()); }
    constexpr int kPerProcess = 150;
    pid_t kids[2];
    for (pid_t& kid : kids) {
        kid = fork();
        ASSERT_GE(kid, 0);
        if (kid == 0) {
            int code = 0;
            try {
                Db db = Db::open(pessoas());
                for (int i = 0; i < kPerProcess; ++i) {
                    Transaction tx(db);
                    const QString cd = db.nextCode("cada", "cd");
                    insere(db, cd, QString::number(getpid()), "1,00", QDate(2026, 12, 17));
                    tx.commit();
                }
            } catch (...) {
                code = 1;
            }
            _exit(code);
        }
    }
    for (pid_t kid : kids) {
        int status = 0;
        waitpid(kid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Db db = Db::open(pessoas());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada").toInt(), 2 * kPerProcess);
    EXPECT_EQ(db.scalar("SELECT COUNT(DISTINCT cd) FROM cada").toInt(), 2 * kPerProcess);
    EXPECT_EQ(db.nextCode("cada", "cd"), QString::number(2 * kPerProcess + 1).rightJustified(6, u'0'));
}

TEST(Db, ParametersAreNeverSql) {
    test::Ambiente amb;
    Db db = Db::open(pessoas());
    insere(db, "000001", "x'); DROP TABLE cada; --", "", "");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada WHERE A1 = ?", {"x'); DROP TABLE cada; --"}).toInt(), 1);
    EXPECT_THROW(db.insert("cada; DROP TABLE cada", {{"A1", "x"}}), DbError);
    EXPECT_THROW(db.query("SELECT * FROM cada WHERE cd = ?", {}), DbError);
}

// The key column follows its text through every write of the data layer, and no other write can
// leave it behind.
TEST(Db, KeyColumnsFollowTheirTextAndRawWritesAreRefused) {
    test::Ambiente amb;
    Db db = Db::open(pessoas());
    insere(db, "000001", "JOSÉ", "1,00", "");
    EXPECT_EQ(db.scalar("SELECT A1_k FROM cada").toString(), "jose");
    db.update("cada", {{"A1", "Ângela"}}, "cd = ?", {"000001"});
    EXPECT_EQ(db.scalar("SELECT cd FROM cada WHERE A1_k = chave(?)", {"ANGELA"}).toString(), "000001");
    // A row read with SELECT * (its key included) is written back with its key computed again.
    Fields linha;
    const Row r = *db.first("SELECT * FROM cada");
    for (int i = 0; i < r.size(); ++i) linha.emplace_back(r.names().at(i), r.value(i));
    for (auto& [nome, valor] : linha)
        if (nome == "A1") valor = "Bárbara";
    db.exec("DELETE FROM cada");
    db.insert("cada", linha);
    EXPECT_EQ(db.scalar("SELECT A1_k FROM cada").toString(), "barbara");
    // Raw writes that would leave a key behind are refused when prepared; others pass.
    for (const char* sql : {"UPDATE cada SET A1 = 'x'", "UPDATE cada SET A1_k = 'x'", "INSERT INTO cada (cd) VALUES ('9')"}) {
        try {
            db.exec(sql);
            ADD_FAILURE() << sql;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.mensagem.contains("Db::insert")) << sql;
        }
    }
    EXPECT_EQ(db.exec("UPDATE cada SET valor = '2,00'"), 1);
    EXPECT_EQ(db.scalar("SELECT A1_k FROM cada").toString(), "barbara");
}

// Code that picks a column at run time gets the rule from the layout.
TEST(Db, ComparisonRuleOfAColumn) {
    const Table& t = pessoas().tables.front();
    struct Caso { const char* coluna; const char* igual; const char* ordem; } casos[] = {
        {"a1", "\"A1_k\" = chave(?)", "\"A1_k\""},
        {"valor", "\"valor\" = ? COLLATE TEXTO", "\"valor\" COLLATE TEXTO"},
        {"obs", "\"obs\" = ? COLLATE TEXTO", "\"obs\" COLLATE TEXTO"},
        {"cd", "\"cd\" = ?", "\"cd\""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(t.igual(c.coluna), c.igual);
        EXPECT_EQ(t.ordem(c.coluna), c.ordem);
    }
    EXPECT_EQ(t.parece("A1"), "parece(\"A1_k\", ?)");
    EXPECT_EQ(t.parece("valor"), "parece(\"valor\", ?)");
    EXPECT_EQ(t.colunas(), "\"cd\",\"A1\",\"valor\",\"data\",\"obs\"");
    EXPECT_THROW(t.igual("nao_existe"), DbError);
}

// Each file records its layout version; a file of a newer program is refused with its name.
TEST(Db, LayoutVersionIsRecordedAndANewerFileRefused) {
    test::Ambiente amb;
    { Db db = Db::open(pessoas()); EXPECT_GE(db.scalar("PRAGMA user_version").toInt(), 1); }
    {
        Db db = Db::openExisting(amb.arquivo("pessoas.Mdb"));
        db.exec("PRAGMA user_version = 999");
    }
    FileLayout outra = pessoas();  // another layout object: checked again, as a new process would
    try {
        Db::open(outra);
        FAIL() << "a newer file was opened";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.mensagem.contains("pessoas.Mdb")) << e.mensagem.toStdString();
        EXPECT_TRUE(e.mensagem.contains("versão mais nova")) << e.mensagem.toStdString();
    }
}

// A file that already has all its layout declares is opened without a write: a reader holding the
// file (the start's page check of a big file) never makes the first opening wait. What is missing
// is still made.
TEST(Db, AFileInOrderOpensWhileAnotherConnectionReadsIt) {
    test::Ambiente amb;
    {
        Db db = Db::open(pessoas());
        insere(db, "000001", "Ana", "1,00", "01/02/2025");
    }
    {
        Db leitor = Db::openExisting(amb.arquivo("pessoas.Mdb"));
        leitor.exec("BEGIN");
        ASSERT_TRUE(leitor.first("SELECT cd FROM cada"));  // the shared lock stays until the end
        FileLayout outra = pessoas();  // another layout object: checked again, as a new process would
        EXPECT_EQ(Db::open(outra).scalar("SELECT A1 FROM cada").toString(), "Ana");
        leitor.exec("COMMIT");
    }
    {
        Db db = Db::openExisting(amb.arquivo("pessoas.Mdb"));
        db.exec("DROP INDEX ix_cada_cd");
    }
    FileLayout terceira = pessoas();
    Db db = Db::open(terceira);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ix_cada_cd'").toInt(), 1);
}

// Whatever piece of its layout a file lacks, the opening that finds it in order no longer makes
// it again: a table, a column, a key column, an index, a one-row table's row.
TEST(Db, AFileLackingAnyDeclaredPieceIsCompletedAtItsOpening) {
    // Layouts live as long as the process, as the areas' declarations do: each opening below
    // takes a new one, so each is checked again, as a new process would.
    static std::deque<FileLayout> layouts;
    const auto layout = [&]() -> const FileLayout& {
        FileLayout f = pessoas();
        f.tables.push_back(Table{"conf", {{"nome"}}, {}, true, {{"nome", "Loja"}}});
        return layouts.emplace_back(std::move(f));
    };
    const struct {
        const char* peca;
        std::vector<const char*> tira;
        const char* confere;  // 1 when the piece is back
    } casos[] = {
        {"tabela", {"DROP TABLE conf"}, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'conf'"},
        {"coluna", {"ALTER TABLE cada DROP COLUMN obs"}, "SELECT COUNT(*) FROM pragma_table_info('cada') WHERE name = 'obs'"},
        {"chave", {"DROP INDEX ix_cada_A1_k", "ALTER TABLE cada DROP COLUMN A1_k"},
         "SELECT COUNT(*) FROM cada WHERE A1_k = chave('ana')"},
        {"índice", {"DROP INDEX ix_cada_cd"}, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'ix_cada_cd'"},
        {"linha única", {"DELETE FROM conf"}, "SELECT COUNT(*) FROM conf WHERE nome = 'Loja'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.peca);
        test::Ambiente amb;
        {
            Db db = Db::open(layout());
            insere(db, "000001", "Ana", "1,00", "01/02/2025");
        }
        {
            Db db = Db::openExisting(amb.arquivo("pessoas.Mdb"));
            for (const char* sql : c.tira) db.exec(QString::fromUtf8(sql));
        }
        Db db = Db::open(layout());
        EXPECT_EQ(db.scalar(QString::fromUtf8(c.confere)).toInt(), 1);
    }
}

// A kept connection keeps its reads prepared: the same read again, nested in its own loop, after
// another connection added a column, and without holding the file against a writer meanwhile.
TEST(Db, KeptConnectionsKeepTheirReadsPreparedAndHoldNoLock) {
    test::Ambiente amb;
    {
        Db db = Db::open(pessoas());
        insere(db, "000001", "Ana", "1,00", "01/02/2025");
        insere(db, "000002", "Bia", "2,00", "03/04/2025");
    }
    const QString todos = QStringLiteral("SELECT * FROM cada ORDER BY cd");
    {
        Db db = Db::open(pessoas());
        // The same text inside its own loop: the running statement is not handed out twice.
        QStringList pares;
        db.forEach(todos, {}, [&](const Row& r) {
            for (const Row& s : db.query(todos)) pares << r.text("cd") + u'/' + s.text("cd");
        });
        EXPECT_EQ(pares, QStringList({"000001/000001", "000001/000002", "000002/000001", "000002/000002"}));
        EXPECT_EQ(db.first(todos)->text("data"), "01/02/2025");  // its date column still read as a date
        // A read stopped after its first row leaves nothing locked: another connection writes at once.
        Db outro = Db::openExisting(amb.arquivo("pessoas.Mdb"));
        outro.exec("PRAGMA busy_timeout = 0");
        EXPECT_NO_THROW(outro.exec("BEGIN EXCLUSIVE"));
        outro.exec("COMMIT");
        // Another connection adds a column: the kept read is prepared again and names it.
        outro.exec("ALTER TABLE cada ADD COLUMN extra TEXT");
        outro.exec("UPDATE cada SET extra = 'x' || cd");
    }
    Db db = Db::open(pessoas());
    const auto r = db.first(todos);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text("extra"), "x000001");
    EXPECT_EQ(r->text("A1"), "Ana");
    EXPECT_EQ(db.first(todos, {})->size(), r->size());
}

// valor() and somavalor() read a stored text exactly as Money::fromText does, whatever its form.
TEST(Db, ValorReadsEveryTextAsMoneyDoes) {
    test::Ambiente amb;
    Db db = Db::open(pessoas());
    const QStringList textos{"", "0", "12", "-3,5", "+3", "1.234,56", "1.2.3", ",5", ".5", "5,", "1.000,",
                             "1,2345", "1,23455", "1,23465", "-0,00005", "12345678901234", "123456789012345,5",
                             "99999999999999,9999", "1,2,3", "1,2.3", "1-2", "+-5", "-", ",", "abc", "12a",
                             " 7,5 ", "- 5", "\t1", "1\u00a0", "\u0661", "1e5", "R$ 5", "０"};
    for (const QString& t : textos) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(moneyOf(db.scalar("SELECT valor(?)", {t})), Money::fromText(t));
    }
    EXPECT_THROW(db.scalar("SELECT valor(?)", {QStringLiteral("9999999999999999999")}), DbError);
}

namespace {

// Movements grouped into documents by date, operation (a text: case does not make another one),
// supplier and code, as the stock documents are counted.
const FileLayout& movimentos() {
    static const FileLayout f{"movimentos.Mdb",
                              {Table{.name = "cada",
                                     .columns = {{"cd", Kind::Code}, {"data", Kind::Date}, {"operacao"}, {"fornecedor"}, {"qtda"}},
                                     .indexes = {{"cd"}},
                                     .contagens = {{"documentos", {"cd", "data", "operacao", "fornecedor"}}}}}};
    return f;
}

qint64 contaTudo(Db& db) {
    return db.scalar("SELECT COUNT(*) FROM (SELECT 1 FROM cada GROUP BY cd, data, operacao, fornecedor)").toLongLong();
}

}  // namespace

// A count the file keeps equals the full count after any mix of inserts, deletions and updates
// (of the grouped columns or not, one row or many, Nulls among them, inside a unit of work too),
// in a file put in its place and in an emptied one, and a file without it counts once at opening.
TEST(Db, KeptCountEqualsTheFullCountAfterAnyWrite) {
    test::Ambiente amb;
    std::mt19937 rng(11);
    const QStringList ops{"Entrada", "ENTRADA", "Saída", QString()};
    const auto valor = [&](int n) { return QString::number(1 + rng() % n).rightJustified(6, u'0'); };
    const auto dia = [&]() -> QVariant { return rng() % 9 ? QVariant(QDate(2026, 1, 1 + int(rng() % 3))) : QVariant(); };
    for (int i = 0; i < 200; ++i) {
        if (i % 40 == 39) {
            UnidadeDeTrabalho uow({&movimentos()});
            uow[movimentos()].insert("cada", {{"cd", valor(8)}, {"data", dia()}, {"operacao", ops[int(rng() % 4)]}});
            uow[movimentos()].exec("DELETE FROM cada WHERE cd = ? AND rowid % 2 = 0", {valor(8)});
            uow.commit();
        } else {
            Db db = Db::open(movimentos());
            switch (rng() % 5) {
            case 0:
            case 1:
                db.insert("cada", {{"cd", valor(8)}, {"data", dia()}, {"operacao", ops[int(rng() % 4)]},
                                   {"fornecedor", rng() % 2 ? QVariant("ACME") : QVariant()}, {"qtda", "1"}});
                break;
            case 2: db.exec("DELETE FROM cada WHERE rowid IN (SELECT rowid FROM cada ORDER BY random() LIMIT 2)"); break;
            case 3: db.update("cada", {{"operacao", ops[int(rng() % 4)]}}, "cd = ?", {valor(8)}); break;
            case 4: db.update("cada", {{"qtda", "2"}, {"data", dia()}}, "rowid = (SELECT MIN(rowid) FROM cada WHERE cd = ?)", {valor(8)}); break;
            }
        }
        Db db = Db::open(movimentos());
        ASSERT_EQ(db.contagemMantida("cada", "documentos"), contaTudo(db)) << "after write " << i;
    }
    {
        Db db = Db::open(movimentos());
        EXPECT_GT(contaTudo(db), 5);  // the writes left documents to count
    }

    // Another file put in its place (a restored backup) brings its own count.
    const QString outro = amb.arquivo("outro.Mdb");
    {
        Db db = Db::openPath(outro, movimentos());
        db.insert("cada", {{"cd", "000009"}, {"operacao", "Entrada"}});
        db.insert("cada", {{"cd", "000009"}, {"operacao", "entrada"}});
    }
    fechaConexoesGuardadas();
    ASSERT_TRUE(QFile::remove(amb.arquivo("movimentos.Mdb")));
    ASSERT_TRUE(QFile::copy(outro, amb.arquivo("movimentos.Mdb")));
    EXPECT_EQ(Db::open(movimentos()).contagemMantida("cada", "documentos"), 1);

    // Emptied whole (the count's own row with it): counted again, then kept.
    Db::open(movimentos()).emptyAll();
    EXPECT_EQ(Db::open(movimentos()).contagemMantida("cada", "documentos"), 0);
    Db::open(movimentos()).insert("cada", {{"cd", "000001"}});
    EXPECT_EQ(Db::open(movimentos()).contagemMantida("cada", "documentos"), 1);

    // A file of a version that kept no count: counted once at its first opening, kept from then on.
    {
        Db db = Db::openExisting(amb.arquivo("movimentos.Mdb"));
        for (const Row& r : db.query("SELECT name FROM sqlite_master WHERE type = 'trigger'"))
            db.exec("DROP TRIGGER \"" + r.text("name") + "\"");
        db.exec("DROP TABLE contagens_mantidas");
        db.exec("INSERT INTO cada (cd) VALUES ('000002'), ('000002')");
    }
    // A layout opened anew is checked again, as in a new process.
    static const FileLayout outraVez = movimentos();
    Db::open(outraVez).insert("cada", {{"cd", "000003"}});
    EXPECT_EQ(Db::open(outraVez).contagemMantida("cada", "documentos"), 3);
}

namespace {

// Lines of documents: a total per document (its first line's), per day (a document counted once a
// day), per client key (a document counted once a day per client), per kind of line (every line)
// and the entries per document (every line of kind "Entrada").
const FileLayout& linhas() {
    static const FileLayout f{
        "linhas.Mdb",
        {Table{.name = "cada",
               .columns = {{"doc", Kind::Code}, {"data", Kind::Date}, {"tp"}, {"cliente"}, {"valor"}},
               .indexes = {{"doc"}, {"data", "doc"}, {"cliente_k", "data", "doc"}},
               .somas = {{"porDoc", {}, "valor", {"doc"}},
                         {"porDia", "substr(%1.\"data\", 1, 10)", "valor", {"data", "doc"}},
                         {"porNome", "%1.\"cliente_k\"", "valor", {"cliente_k", "data", "doc"}},
                         {"porTipo", "%1.\"tp\"", "valor"},
                         {"entradas", "%1.\"doc\"", "valor", {}, "%1.\"tp\" = 'Entrada'"},
                         {.nome = "porTipoEmCentavos", .chave = "%1.\"tp\"", .valor = "valor", .emCentavos = true},
                         {.nome = "porDocEmCentavos", .valor = "valor", .grupo = {"doc"}, .emCentavos = true}}}}};
    return f;
}

struct Figura {
    qint64 grupos;
    Money soma;
    bool operator==(const Figura&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Figura& f) { return o << f.grupos << " / " << f.soma.toPoint(4).toStdString(); }

Figura mantida(Db& db, const QString& nome, const QString& cond = {}, const Params& p = {}) {
    const Db::SomaLida s = db.somaMantida("cada", nome, cond, p);
    return {s.grupos, s.soma};
}

// The same figure read from the rows, as the lists and menus read it without a kept sum.
Figura completa(Db& db, const QString& sql, const Params& p = {}) {
    const auto r = db.first("SELECT COUNT(*), somavalor(valor) FROM cada WHERE rowid IN (" + sql + ")", p);
    return {r->value(0).toLongLong(), moneyOf(r->value(1))};
}

// The same with each value in cents as a list shows it (half away from zero) before it is added.
Figura completaEmCentavos(Db& db, const QString& sql, const Params& p = {}) {
    const auto r = db.first("SELECT COUNT(*), SUM(CASE WHEN v >= 0 THEN (v + 50) / 100 ELSE (v - 50) / 100 END * 100) FROM "
                            "(SELECT valor(valor) AS v FROM cada WHERE rowid IN (" + sql + "))", p);
    return {r->value(0).toLongLong(), moneyOf(r->value(1))};
}

void confereSomas(Db& db, const std::string& quando) {
    SCOPED_TRACE(quando);
    ASSERT_EQ(mantida(db, "porDoc"), completa(db, "SELECT MIN(rowid) FROM cada GROUP BY doc"));
    const QDate de(2026, 1, 2), ate(2026, 1, 3);
    ASSERT_EQ(mantida(db, "porDia", "chave >= ? AND chave < ?", {de, ate.addDays(1)}),
              completa(db, "SELECT MIN(rowid) FROM cada WHERE data >= ? AND data < ? GROUP BY data, doc", {de, ate.addDays(1)}));
    for (const QString& parte : {"an", "á", "jose", "%", "z"})
        ASSERT_EQ(mantida(db, "porNome", "parece(chave, ?)", {contem(parte)}),
                  completa(db, "SELECT MIN(rowid) FROM cada WHERE parece(cliente_k, ?) GROUP BY cliente_k, data, doc", {contem(parte)}))
            << parte.toStdString();
    ASSERT_EQ(mantida(db, "porTipo", "chave = ? COLLATE NOCASE", {"entrada"}), completa(db, "SELECT rowid FROM cada WHERE tp = ?", {"entrada"}));
    ASSERT_EQ(mantida(db, "porTipo"), completa(db, "SELECT rowid FROM cada"));
    ASSERT_EQ(mantida(db, "entradas", "chave = ?", {"000002"}),
              completa(db, "SELECT rowid FROM cada WHERE tp = 'Entrada' AND doc = ?", {"000002"}));
    ASSERT_EQ(mantida(db, "porTipoEmCentavos", "chave = ? COLLATE BINARY", {"Entrada"}),
              completaEmCentavos(db, "SELECT rowid FROM cada WHERE tp = ? COLLATE BINARY", {"Entrada"}));
    ASSERT_EQ(mantida(db, "porTipoEmCentavos"), completaEmCentavos(db, "SELECT rowid FROM cada"));
    ASSERT_EQ(mantida(db, "porDocEmCentavos"), completaEmCentavos(db, "SELECT MIN(rowid) FROM cada GROUP BY doc"));
}

}  // namespace

// A sum the file keeps equals the sum read from the rows after any mix of inserts, deletions and
// updates (of the grouped, keyed and summed columns or not, one row or many, a group's first row
// or another, values in every stored form, Nulls among them), by Db::insert, raw statements or a
// unit of work; in a file put in its place, in an emptied one and in a file from before the sums.
TEST(Db, KeptSumEqualsTheFullSumAfterAnyWrite) {
    test::Ambiente amb;
    std::mt19937 rng(7);
    const QStringList tipos{"Entrada", "ENTRADA", "Saída", QString()};
    const QStringList clientes{"Ana", "ANA", "Ávila", "José Antônio", QString(), "100%"};
    // The usual form and every other: blanks, more decimals, long numbers, no number, signs.
    const std::vector<QVariant> valores{"1.234,56", "-3,5", "12", "12,", ",5", "0,0001", "abc", "1,2,3", "1,2.3", " 7,5 ",
                                        "1,23456", "123456789012345", "+5", "-", "", QVariant(), QVariant(5), QVariant(2.5)};
    const auto um = [&](const auto& lista) { return lista[size_t(rng() % lista.size())]; };
    // Now and then half cents, either side of zero, in the usual form and in others (from a
    // generator of their own: the writes stay the same).
    std::mt19937 meio(13);
    const std::vector<QVariant> meios{"1,005", "-1,005", "2,3449", " 0,015", QVariant(0.125)};
    const auto valor = [&] {
        const QVariant v = um(valores);
        return meio() % 3 == 0 ? meios[meio() % meios.size()] : v;
    };
    const auto doc = [&] { return QString::number(1 + rng() % 6).rightJustified(6, u'0'); };
    const auto dia = [&]() -> QVariant {
        if (rng() % 8 == 0) return QVariant();
        const QDate d(2026, 1, 1 + int(rng() % 4));
        return rng() % 2 ? QVariant(d) : QVariant(QDateTime(d, QTime(int(rng() % 24), 0)));
    };
    const auto linha = [&]() -> Fields {
        return {{"doc", doc()}, {"data", dia()}, {"tp", um(tipos)}, {"cliente", um(clientes)}, {"valor", valor()}};
    };
    for (int i = 0; i < 300; ++i) {
        if (i % 50 == 49) {
            UnidadeDeTrabalho uow({&linhas()});
            uow[linhas()].insert("cada", linha());
            uow[linhas()].exec("DELETE FROM cada WHERE doc = ? AND rowid % 2 = 0", {doc()});
            uow[linhas()].update("cada", {{"valor", valor()}}, "doc = ?", {doc()});
            uow.commit();
        } else {
            Db db = Db::open(linhas());
            switch (rng() % 8) {
            case 0:
            case 1:
            case 2: db.insert("cada", linha()); break;
            case 3: db.exec("DELETE FROM cada WHERE rowid IN (SELECT rowid FROM cada ORDER BY random() LIMIT 2)"); break;
            case 4: db.exec("DELETE FROM cada WHERE rowid = (SELECT MIN(rowid) FROM cada WHERE doc = ?)", {doc()}); break;
            case 5: db.update("cada", {{"valor", valor()}}, "rowid = (SELECT MIN(rowid) FROM cada WHERE doc = ?)", {doc()}); break;
            case 6: db.exec("UPDATE cada SET doc = ?, valor = ? WHERE doc = ?", {doc(), valor(), doc()}); break;
            case 7: db.update("cada", {{"cliente", um(clientes)}, {"data", dia()}, {"tp", um(tipos)}}, "doc = ?", {doc()}); break;
            }
        }
        Db db = Db::open(linhas());
        confereSomas(db, "after write " + std::to_string(i));
        if (HasFatalFailure()) return;
    }
    {
        Db db = Db::open(linhas());
        EXPECT_GT(db.scalar("SELECT COUNT(*) FROM cada").toLongLong(), 20);  // the writes left rows to sum
        EXPECT_GT(db.scalar("SELECT COUNT(*) FROM somas_mantidas WHERE avulso IS NOT NULL").toLongLong(), 0);  // and values of the other forms
    }

    // Another file put in its place (a restored backup) brings its own sums.
    const QString outro = amb.arquivo("outro.Mdb");
    {
        Db db = Db::openPath(outro, linhas());
        db.insert("cada", {{"doc", "000009"}, {"tp", "Entrada"}, {"valor", "2,50"}});
        db.insert("cada", {{"doc", "000009"}, {"tp", "entrada"}, {"valor", "1,00"}});
    }
    fechaConexoesGuardadas();
    ASSERT_TRUE(QFile::remove(amb.arquivo("linhas.Mdb")));
    ASSERT_TRUE(QFile::copy(outro, amb.arquivo("linhas.Mdb")));
    {
        Db db = Db::open(linhas());
        EXPECT_EQ(mantida(db, "porDoc"), (Figura{1, Money::fromText(u"2,50")}));
        confereSomas(db, "another file");
    }

    // Emptied whole (the sums' own tables with it): summed again, then kept.
    Db::open(linhas()).emptyAll();
    {
        Db db = Db::open(linhas());
        confereSomas(db, "emptied");
        db.insert("cada", {{"doc", "000001"}, {"tp", "Entrada"}, {"valor", "3"}});
        confereSomas(db, "emptied and written");
    }

    // A file of a version that kept no sums: summed once at its first opening, kept from then on.
    {
        Db db = Db::openExisting(amb.arquivo("linhas.Mdb"));
        for (const Row& r : db.query("SELECT name FROM sqlite_master WHERE type = 'trigger'"))
            db.exec("DROP TRIGGER \"" + r.text("name") + "\"");
        for (const char* t : {"somas_mantidas", "somas_prontas"}) db.exec(QStringLiteral("DROP TABLE %1").arg(t));
        db.exec("INSERT INTO cada (doc, tp, valor) VALUES ('000002', 'Entrada', '4,5'), ('000002', 'Saída', 7)");
    }
    static const FileLayout outraVez = linhas();
    {
        Db db = Db::open(outraVez);
        db.insert("cada", {{"doc", "000003"}, {"tp", "Entrada"}, {"valor", "1.000,01"}});
        EXPECT_EQ(mantida(db, "entradas", "chave = ?", {"000002"}), (Figura{1, Money::fromText(u"4,5")}));
        confereSomas(db, "a file from before");
    }
}

// A bulk load keeps no sum or count row by row: what the file keeps is summed once at its commit,
// equal to the rows (values in every form among them), and kept row by row again after it; a load
// not committed leaves the file, its sums and their keeping as they were.
TEST(Db, BulkLoadSumsWhatTheFileKeepsOnceAtItsCommit) {
    test::Ambiente amb;
    std::mt19937 rng(3);
    const std::vector<QVariant> valores{"1.234,56", "-3,5", "12", "0,0001", "abc", " 7,5 ", "1,23456", QVariant(), QVariant(2.5)};
    const QStringList clientes{"Ana", "ANA", "Ávila", QString()};
    const auto linha = [&]() -> Fields {
        return {{"doc", QString::number(1 + rng() % 40).rightJustified(6, u'0')},
                {"data", QDate(2026, 1, 1 + int(rng() % 4))},
                {"tp", rng() % 2 ? "Entrada" : "Saída"},
                {"cliente", clientes[int(rng() % clientes.size())]},
                {"valor", valores[rng() % valores.size()]}};
    };
    const auto gatilhos = [](Db& db) { return db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'").toLongLong(); };
    Db db = Db::open(linhas());
    for (int i = 0; i < 20; ++i) db.insert("cada", linha());
    const qint64 kept = gatilhos(db);
    ASSERT_GT(kept, 0);
    {
        CargaEmMassa carga(db);
        for (int i = 0; i < 300; ++i) db.insert("cada", linha());
        carga.commit();
    }
    EXPECT_EQ(gatilhos(db), kept);
    confereSomas(db, "after the load");
    for (int i = 0; i < 20; ++i) db.insert("cada", linha());
    db.exec("DELETE FROM cada WHERE rowid IN (SELECT MIN(rowid) FROM cada GROUP BY doc LIMIT 5)");
    confereSomas(db, "written after the load");

    const qint64 linhasAntes = db.scalar("SELECT COUNT(*) FROM cada").toLongLong();
    {
        CargaEmMassa carga(db);
        for (int i = 0; i < 50; ++i) db.insert("cada", linha());
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada").toLongLong(), linhasAntes);
    EXPECT_EQ(gatilhos(db), kept);
    db.insert("cada", linha());
    confereSomas(db, "after a load undone");

    // A kept count too.
    Db mov = Db::open(movimentos());
    mov.insert("cada", {{"cd", "000001"}, {"operacao", "Entrada"}});
    {
        CargaEmMassa carga(mov);
        for (int i = 0; i < 100; ++i)
            mov.insert("cada", {{"cd", QString::number(1 + rng() % 30).rightJustified(6, u'0')}, {"operacao", rng() % 2 ? "Entrada" : "Saída"}});
        carga.commit();
    }
    EXPECT_EQ(mov.contagemMantida("cada", "documentos"), contaTudo(mov));
    mov.insert("cada", {{"cd", "000099"}, {"operacao", "Entrada"}});
    EXPECT_EQ(mov.contagemMantida("cada", "documentos"), contaTudo(mov));
}

// A statement prepared while Db::insert/update may write key columns is never the one a raw
// statement of the same text runs: kept prepared or not, on a plain connection or a unit's, the
// raw write of a key column is refused.
TEST(Db, KeptStatementsKeepTheKeyColumnsGuard) {
    test::Ambiente amb;
    Db::open(linhas()).insert("cada", {{"doc", "000001"}, {"cliente", "Ana"}});
    const QString texto = "UPDATE \"cada\" SET \"cliente\"=?,\"cliente_k\"=? WHERE doc = ?";
    for (int vez = 0; vez < 2; ++vez) {
        {
            Db db = Db::open(linhas());
            db.update("cada", {{"cliente", "Bia"}}, "doc = ?", {"000001"});
            EXPECT_THROW(db.exec(texto, {"Caio", "x", "000001"}), DbError) << vez;
        }
        UnidadeDeTrabalho uow({&linhas()});
        uow[linhas()].update("cada", {{"cliente", "Bia"}}, "doc = ?", {"000001"});
        EXPECT_THROW(uow[linhas()].exec(texto, {"Caio", "x", "000001"}), DbError) << vez;
        uow.commit();
    }
    EXPECT_EQ(Db::open(linhas()).scalar("SELECT cliente FROM cada").toString(), "Bia");
}

// The full sum of a bulk load stores what the triggers store, row for row: each value in the usual
// form as units, any other kept apart as it is.
TEST(Db, FullSumStoresWhatTheTriggersStore) {
    test::Ambiente amb;
    const std::vector<QVariant> valores{"1.234,56", "-3,5", "12", "12,", ",5", "-,5", "0,0001", "1,23456", "1,2,3", "1,2.3",
                                        "1.2.3", "1-2", "--1", "+5", "-", "", ",", ".", " 7,5 ", "ç", "abc",
                                        "12345678901234", "123456789012345", "12345678901234567890", "123456789012345678901",
                                        "99999999999999,9999", QVariant(), QVariant(5), QVariant(2.5), QVariant(QByteArray("1"))};
    Db db = Db::open(linhas());
    int i = 0;
    for (const QVariant& v : valores)
        db.insert("cada", {{"doc", QString::number(1 + i++ % 7).rightJustified(6, u'0')}, {"tp", "Entrada"}, {"valor", v}});
    const auto guardado = [&] {
        std::vector<QString> out;
        for (const Row& r : db.query("SELECT nome, quote(chave), quote(avulso), n, unidades FROM somas_mantidas WHERE n <> 0"))
            out.push_back(QStringList{r.text("nome"), r.value(1).toString(), r.value(2).toString(), r.text("n"), r.text("unidades")}.join(u'|'));
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<QString> pelosGatilhos = guardado();
    CargaEmMassa(db).commit();
    EXPECT_EQ(guardado(), pelosGatilhos);
}

// The start's opening side by side completes each file of an earlier version (its kept sums made
// and summed) and names a file it cannot open, the others opened all the same.
TEST(Db, FilesOpenedSideBySideAreCompletedOrNamed) {
    test::Ambiente amb;
    Db::open(linhas()).insert("cada", {{"doc", "000001"}, {"tp", "Entrada"}, {"valor", "2,50"}});
    {
        Db db = Db::openExisting(amb.arquivo("linhas.Mdb"));
        for (const Row& r : db.query("SELECT name FROM sqlite_master WHERE type = 'trigger'"))
            db.exec("DROP TRIGGER \"" + r.text("name") + "\"");
        for (const char* t : {"somas_mantidas", "somas_prontas"}) db.exec(QStringLiteral("DROP TABLE %1").arg(t));
        db.exec("INSERT INTO cada (doc, tp, valor) VALUES ('000002', 'Entrada', '4,5')");
    }
    static const FileLayout vazio{"vazio.Mdb", {Table{.name = "cada", .columns = {{"cd", Kind::Code}}}}};
    QFile(amb.arquivo("vazio.Mdb")).open(QIODevice::WriteOnly);
    static const FileLayout outraVez = linhas();  // a new process's layout
    const QStringList erros = abreArquivos({&vazio, &outraVez, &movimentos()});
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains("vazio.Mdb")) << erros[0].toStdString();
    EXPECT_TRUE(QFile::exists(amb.arquivo("movimentos.Mdb")));
    Db antes = Db::openExisting(amb.arquivo("linhas.Mdb"));
    EXPECT_GT(antes.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'").toLongLong(), 0);
    Db db = Db::open(outraVez);
    EXPECT_EQ(mantida(db, "porTipo"), (Figura{2, Money::fromText(u"7,00")}));
}
