#include "common/db.h"
#include "common/textfold.h"
#include "testkit/testkit.h"

#include <QFile>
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
               {{"cd"}, {"A1"}}}}};
    return f;
}

void insere(Db& db, const QString& cd, const QString& nome, const QString& valor, const QVariant& data) {
    db.insert("cada", {{"cd", cd}, {"A1", nome}, {"valor", valor}, {"data", data}});
}

}  // namespace

TEST(Db, TextMoneyAndDatesAsTheOldEngine) {
    test::Ambiente amb;
    Db db = Db::open(pessoas());
    insere(db, "000001", "JOÃO DA SILVA", "1.234,56", "16/12/2026");
    insere(db, "000002", "joão da silva", "10,5", QDate(2026, 12, 1));
    insere(db, "000003", "Érica", "0,04", "31/12/2026");
    insere(db, "000004", "Eduardo", "2", "");
    insere(db, "000005", "Zé", "abc", "99/99/2026");

    // Equality and LIKE ignore case and accents.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada WHERE A1 = ?", {"joao da SILVA"}).toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada WHERE A1 LIKE ?", {contem("ÃO D")}).toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada WHERE A1 LIKE ?", {contem("%")}).toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(DISTINCT A1) FROM cada").toInt(), 4);
    // Accented letters sort beside their base letter.
    QStringList order;
    for (const Row& r : db.query("SELECT A1 FROM cada WHERE cd <> '000002' ORDER BY A1")) order << r.text("a1");
    EXPECT_EQ(order, QStringList({"Eduardo", "Érica", "JOÃO DA SILVA", "Zé"}));

    // Dates: stored ISO, read back as dates, compared as dates; empty or invalid text is Null.
    auto rows = db.query("SELECT cd, data FROM cada ORDER BY cd");
    EXPECT_EQ(rows[0].date("data"), QDate(2026, 12, 16));
    EXPECT_EQ(rows[0].text("DATA"), "16/12/2026");
    EXPECT_TRUE(rows[3].value("data").isNull());
    EXPECT_TRUE(rows[4].value("data").isNull());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada WHERE data BETWEEN ? AND ?",
                        {QDate(2026, 12, 2), paramData("31/12/2026")}).toInt(), 2);

    // Money text sums as numbers; a text that is no number counts as zero.
    EXPECT_EQ(Money::fromDouble(db.scalar("SELECT SUM(valor(valor)) FROM cada").toDouble()),
              Money::fromText(u"1.247,10"));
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
    EXPECT_EQ(db.nextCode("cada", "cd", 7), "0000011");
    insere(db, "X1", "c", "", "");  // a stray code with letters is passed over
    EXPECT_EQ(db.nextCode("cada", "cd"), "000011");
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
