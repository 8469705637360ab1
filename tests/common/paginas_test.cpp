#include "common/paginas.h"
#include "common/db.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>
#include <random>

using namespace cavoro;

namespace {
const FileLayout& diario() {
    static const FileLayout f{"Diario.Mdb",
                              {Table{"cada", {{"cd", Kind::Code}, {"dia", Kind::Date}, {"nome"}}, {{"dia", "cd"}, {"cd"}}}}};
    return f;
}
}  // namespace

// Read a page at a time, the rows come exactly as one ORDER BY over the whole table gives them:
// Nulls first, ties in row order, dates and codes compared as stored, whatever the page size.
TEST(LeitorPaginado, PagesGiveTheWholeOrderedTable) {
    test::Ambiente amb;
    std::mt19937 rng(11);
    {
        Db db = Db::open(diario());
        Transaction tx(db);
        for (int i = 0; i < 700; ++i) {
            const QVariant cd = rng() % 9 == 0 ? QVariant() : QVariant(QString::number(rng() % 40).rightJustified(6, u'0'));
            const QVariant dia = rng() % 7 == 0 ? QVariant() : QVariant(QDate(2026, 1, 1).addDays(int(rng() % 20)));
            db.insert("cada", {{"cd", cd}, {"dia", dia}, {"nome", QString::number(i)}});
        }
        tx.commit();
    }
    struct Caso {
        QStringList ordem;
        const char* sql;
    };
    for (const Caso& c : {Caso{{"cd"}, "SELECT nome FROM cada ORDER BY cd, rowid"},
                          Caso{{"dia", "cd"}, "SELECT nome FROM cada ORDER BY dia, cd, rowid"}}) {
        QStringList esperado;
        for (const Row& r : Db::open(diario()).query(c.sql)) esperado << r.text("nome");
        for (int pagina : {1, 7, 200, 1000}) {
            LeitorPaginado l(diario(), "nome", c.ordem);
            QStringList lidos;
            int paginas = 0;
            while (!l.fim()) {
                const auto rows = l.proxima(pagina);
                ASSERT_LE(int(rows.size()), pagina);
                for (const Row& r : rows) lidos << r.text("nome");
                ASSERT_LT(++paginas, 1000);
            }
            EXPECT_EQ(lidos, esperado) << c.sql << " pages of " << pagina;
        }
    }
}

// One row per group of the order columns, with a filter on every page: the groups come exactly as
// GROUP BY over the filtered table gives them, Null groups first, none twice across pages.
TEST(LeitorPaginado, GroupsOfTheFilteredTableAcrossPages) {
    test::Ambiente amb;
    std::mt19937 rng(5);
    {
        Db db = Db::open(diario());
        Transaction tx(db);
        for (int i = 0; i < 500; ++i) {
            const QVariant cd = rng() % 9 == 0 ? QVariant() : QVariant(QString::number(rng() % 30).rightJustified(6, u'0'));
            const QVariant dia = rng() % 7 == 0 ? QVariant() : QVariant(QDate(2026, 1, 1).addDays(int(rng() % 20)));
            db.insert("cada", {{"cd", cd}, {"dia", dia}, {"nome", QString::number(i % 3)}});
        }
        tx.commit();
    }
    const auto chave = [](const Row& r) { return r.text("dia") + u'|' + (r.value("cd").isNull() ? QStringLiteral("-") : r.text("cd")); };
    QStringList esperado;
    for (const Row& r : Db::open(diario()).query("SELECT dia, cd FROM cada WHERE nome <> '0' GROUP BY dia, cd ORDER BY dia, cd"))
        esperado << chave(r);
    ASSERT_GT(esperado.size(), 100);
    for (int pagina : {1, 3, 200}) {
        LeitorPaginado l(diario(), "dia, cd", {"dia", "cd"});
        l.filtra("nome <> ?", {"0"}).porGrupo();
        QStringList lidos;
        for (int i = 0; i < 2000 && !l.fim(); ++i)
            for (const Row& r : l.proxima(pagina)) lidos << chave(r);
        EXPECT_EQ(lidos, esperado) << "pages of " << pagina;
    }
}
