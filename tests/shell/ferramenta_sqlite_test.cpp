// Data files the standard sqlite3 tool can check and rebuild: its integrity_check, VACUUM and
// REINDEX on files the program wrote, then every look-up still finds its rows; and a file written
// by an earlier version (whose indexes followed a comparison the tool does not know) is migrated
// by its layout step and then passes the tool's check.
#include "catalogue/arquivos.h"
#include "catalogue/produtos.h"
#include "common/cadastro.h"
#include "common/db.h"
#include "common/textfold.h"
#include "registers/arquivos.h"
#include "sales/arquivos.h"
#include "testkit/testkit.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace cavoro;

namespace {

// Runs the sqlite3 tool on a file; returns what it printed.
QString ferramenta(const QString& arquivo, const QString& sql) {
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (exe.isEmpty()) {
        ADD_FAILURE() << "the sqlite3 tool is not installed (scripts/packages.txt)";
        return {};
    }
    QProcess p;
    p.start(exe, {arquivo, sql});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

void verificaComFerramenta(const QString& arquivo) {
    SCOPED_TRACE(arquivo.toStdString());
    EXPECT_EQ(ferramenta(arquivo, QStringLiteral("PRAGMA integrity_check;")), "ok");
    EXPECT_EQ(ferramenta(arquivo, QStringLiteral("VACUUM;")), "");
    EXPECT_EQ(ferramenta(arquivo, QStringLiteral("REINDEX;")), "");
    EXPECT_EQ(ferramenta(arquivo, QStringLiteral("PRAGMA integrity_check;")), "ok");
}

QString plano(const Db& db, const QString& sql, const Params& valores = {QStringLiteral("x")}) {
    QString p;
    for (const Row& r : db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, valores))
        p += r.text(QStringLiteral("detail")) + u';';
    return p;
}

const char* const kNomes[] = {"João da Silva", "JOSÉ Antônio", "Érica Müller", "eduardo", "Zélia", "Ângela", "ana",
                              "Çecília", "Óscar", "Úrsula", "ígor", "Zé"};

QString nomeDe(int i) { return QStringLiteral("%1 %2").arg(QString::fromUtf8(kNomes[i % 12])).arg(i); }
// The same name as a user types it another day: other case, no accents.
QString digitado(int i) { return chave(nomeDe(i)).toUpper(); }

}  // namespace

TEST(FerramentaSqlite, ChecaReconstroiEAsBuscasContinuamAchando) {
    test::Ambiente amb;
    for (int i = 0; i < 300; ++i)
        gravaRegistro(arq::cavoro2(), {}, {{QStringLiteral("A1"), nomeDe(i)}, {QStringLiteral("A3"), QStringLiteral("3333-%1").arg(i)}});
    for (int i = 0; i < 50; ++i) {
        Produto p;
        p.a1 = QStringLiteral("Cód-%1").arg(i);
        p.a2 = QStringLiteral("789%1").arg(i, 10, 10, QChar(u'0'));
        p.a3 = nomeDe(i);
        gravaProduto(p);
    }
    {
        Db vendas = Db::open(arq::cavoro13());
        for (int i = 1; i <= 20; ++i)
            vendas.insert(QStringLiteral("cada"), {{QStringLiteral("doc"), QStringLiteral("%1").arg(i, 6, 10, QChar(u'0'))},
                                                   {QStringLiteral("cliente"), nomeDe(i)},
                                                   {QStringLiteral("produto"), QStringLiteral("Café")}});
    }

    for (const QString& nome : {QStringLiteral("cavoro2.Mdb"), QStringLiteral("cavoro6.Mdb"), QStringLiteral("cavoro13.Mdb")})
        verificaComFerramenta(amb.arquivo(nome));

    // Every look-up after the tool's rebuild: clients by name typed in other case without
    // accents, products by barcode and internal code, sales by number and client.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(procuraCodigo(arq::cavoro2(), QStringLiteral("A1"), digitado(i)), QStringLiteral("%1").arg(i + 1, 6, 10, QChar(u'0')))
            << nomeDe(i).toStdString();
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(codigoPorBarras(QStringLiteral("789%1").arg(i, 10, 10, QChar(u'0'))).isEmpty());
        EXPECT_FALSE(codigoPorInterno(QStringLiteral("cod-%1").arg(i)).isEmpty());
    }
    const Db vendas = Db::open(arq::cavoro13());
    EXPECT_EQ(vendas.scalar(QStringLiteral("SELECT cliente FROM cada WHERE doc = ?"), {QStringLiteral("000007")}).toString(), nomeDe(7));
    EXPECT_EQ(vendas.scalar(QStringLiteral("SELECT doc FROM cada WHERE cliente_k = chave(?)"), {digitado(7)}).toString(), "000007");
    // A search and an order beside their base letters.
    const auto achados = pesquisaParte(arq::cavoro2(), QStringLiteral("A1"), QStringLiteral("ERICA MULLER"));
    EXPECT_EQ(achados.size(), 25u);
    QStringList primeiros;
    for (const Row& r : todosRegistros(arq::cavoro2(), QStringLiteral("A1"))) primeiros << r.text(QStringLiteral("A1")).section(u' ', 0, 0);
    primeiros.removeDuplicates();
    EXPECT_EQ(primeiros.mid(0, 5), QStringList({"ana", "Ângela", "Çecília", "eduardo", "Érica"}));

    // The hot look-ups read their index.
    const Db clientes = Db::open(arq::cavoro2());
    const Db produtos = Db::open(arq::cavoro6());
    EXPECT_TRUE(plano(clientes, QStringLiteral("SELECT cd FROM cada WHERE A1_k = chave(?)")).contains("USING INDEX ix_cada_A1_k"));
    EXPECT_TRUE(plano(produtos, QStringLiteral("SELECT CD FROM cada WHERE A2_k = chave(?)")).contains("USING INDEX ix_cada_A2_k"));
    EXPECT_TRUE(plano(produtos, QStringLiteral("SELECT CD FROM cada WHERE A1_k = chave(?)")).contains("USING INDEX ix_cada_A1_k"));
    EXPECT_TRUE(plano(produtos, QStringLiteral("SELECT CD FROM cada ORDER BY A3_k LIMIT 10"), {}).contains("USING INDEX ix_cada_A3_k"));
    EXPECT_TRUE(plano(vendas, QStringLiteral("SELECT * FROM cada WHERE doc = ?")).contains("USING INDEX ix_cada_doc"));
}

// A client file as an earlier version wrote it: text columns with NOCASE, which that version
// replaced on its connections by an accent-folding comparison, and its indexes ordered so.
TEST(FerramentaSqlite, ArquivoAntigoEMigradoEPassaNaChecagem) {
    test::Ambiente amb;
    const QString arquivo = amb.arquivo(QStringLiteral("cavoro2.Mdb"));
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(arquivo.toUtf8().constData(), &h), SQLITE_OK);
        sqlite3_create_collation(h, "NOCASE", SQLITE_UTF8, nullptr, [](void*, int n1, const void* a, int n2, const void* b) {
            return comparaTexto(std::string_view(static_cast<const char*>(a), size_t(n1)),
                                std::string_view(static_cast<const char*>(b), size_t(n2)));
        });
        QStringList colunas;
        for (const Column& c : arq::cavoro2().tables.front().columns)
            colunas << QStringLiteral("\"%1\" %2").arg(c.name, c.kind == Kind::Code   ? QStringLiteral("TEXT")
                                                               : c.kind == Kind::Date ? QStringLiteral("DATETEXT")
                                                                                      : QStringLiteral("TEXT COLLATE NOCASE"));
        QString sql = QStringLiteral("PRAGMA journal_mode=WAL; CREATE TABLE cada (%1);").arg(colunas.join(u','));
        for (const char* ix : {"cd", "A1", "A3", "A13", "A14"})
            sql += QStringLiteral("CREATE INDEX ix_cada_%1 ON cada (%1);").arg(QLatin1String(ix));
        sql += QStringLiteral("CREATE INDEX ix_cada_d_m ON cada (d, m);");
        for (int i = 0; i < 300; ++i)
            sql += QStringLiteral("INSERT INTO cada (cd, A1, A3) VALUES ('%1', '%2', '3333-%3');")
                       .arg(i + 1, 6, 10, QChar(u'0')).arg(nomeDe(i)).arg(i);
        ASSERT_EQ(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
        sqlite3_close(h);
    }
    // The fault of such a file: the tool finds its indexes out of order.
    EXPECT_NE(ferramenta(arquivo, QStringLiteral("PRAGMA integrity_check;")), "ok");

    {
        Db db = Db::open(arq::cavoro2());
        EXPECT_GE(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 1);  // every step taken
        EXPECT_FALSE(db.first(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'ix_cada_A1'")).has_value());
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM cada WHERE A1_k = chave(A1)")).toInt(), 300);
    }
    verificaComFerramenta(arquivo);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(procuraCodigo(arq::cavoro2(), QStringLiteral("A1"), digitado(i)), QStringLiteral("%1").arg(i + 1, 6, 10, QChar(u'0')))
            << nomeDe(i).toStdString();
    EXPECT_EQ(procuraCodigo(arq::cavoro2(), QStringLiteral("A3"), QStringLiteral("3333-42")), "000043");
}
