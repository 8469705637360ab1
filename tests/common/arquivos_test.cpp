// Every data file of the program: created with its tables and columns in a fresh folder, one
// layout per file, and every date column taking a "dd/mm/yyyy" text as a date.
#include "accounts/arquivos.h"
#include "agenda/arquivos.h"
#include "cash/arquivos.h"
#include "catalogue/arquivos.h"
#include "orders/arquivos.h"
#include "reports/arquivos.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "stock/arquivos.h"
#include "testkit/testkit.h"

// An area's layouts are part of the program once the area is built.
#if __has_include("fiscal/CMakeLists.txt")
#include "fiscal/arquivos.h"
#define CAVORO_COM_FISCAL 1
#endif

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

using Declaracao = const FileLayout& (*)();

std::vector<Declaracao> todos() {
    return {
        arq::cavoro4,  arq::cavoro6,  arq::cavoro21, arq::cavoro22,   // catalogue
        arq::cavoro7,  arq::cavoro8,  arq::cavoro19, arq::cavoro20,   // accounts
        arq::cavoro9,  arq::cavoro10, arq::cavoro18,                  // cash
        arq::cavoro11, arq::cavoro12,                                 // reports
        arq::cavoro13, arq::cavoro24,                                 // sales
        arq::cavoro14, arq::cavoro15, arq::cavoro24x,                 // service orders
        arq::cavoro16,                                                // agenda
        arq::cavoro17,                                                // stock
        arq::cavoro70x, arq::cavoro74, arq::cavoro75,                 // orders
#ifdef CAVORO_COM_FISCAL
        arq::cavoro56, arq::cavoro57, arq::cavoro58, arq::danfe, arq::ibtp, arq::muni, arq::cavoro62,
#endif
    };
}

}  // namespace

TEST(Arquivos, CadaArquivoNasceComSuasTabelasColunasEDatas) {
    test::Ambiente amb;
    QSet<QString> nomes;
    for (Declaracao declara : todos()) {
        const FileLayout& l = declara();
        SCOPED_TRACE(l.fileName.toStdString());
        EXPECT_FALSE(nomes.contains(l.fileName.toLower())) << "two layouts for one file";
        nomes.insert(l.fileName.toLower());

        Db db = Db::open(l);
        EXPECT_TRUE(QFileInfo::exists(amb.arquivo(l.fileName)));
        ASSERT_FALSE(l.tables.empty());
        for (const Table& t : l.tables) {
            SCOPED_TRACE(t.name.toStdString());
            QSet<QString> tem;
            for (const Row& r : db.query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t.name)))
                tem.insert(r.text(QStringLiteral("name")).toLower());
            // Beside the declared columns, the key columns indexed: the folded key of a text column
            // ("_k") and a name key ("_n").
            QSet<QString> chaves;
            for (const QStringList& ix : t.indexes)
                for (const QString& c : ix)
                    if (c.endsWith(QLatin1String("_k"), Qt::CaseInsensitive) || c.endsWith(QLatin1String("_n"), Qt::CaseInsensitive))
                        chaves.insert(c.toLower());
            for (const QString& k : chaves) EXPECT_TRUE(tem.contains(k)) << k.toStdString();
            EXPECT_EQ(tem.size(), int(t.columns.size()) + chaves.size()) << "a column declared twice or one extra";
            for (const Column& c : t.columns) {
                SCOPED_TRACE(c.name.toStdString());
                EXPECT_TRUE(tem.contains(c.name.toLower()));
                if (c.name.compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
                    EXPECT_EQ(c.kind, Kind::Date);
                if (c.kind != Kind::Date) continue;

                // A date box's text goes in, a date comes back, and it compares as a date.
                db.exec(QStringLiteral("DELETE FROM \"%1\"").arg(t.name));
                db.insert(t.name, {{c.name, QStringLiteral("16/12/2026")}});
                const auto rows = db.query(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%1\" BETWEEN ? AND ?")
                                               .arg(c.name, t.name),
                                           {QDate(2026, 12, 16), paramData(QStringLiteral("16/12/2026"))});
                ASSERT_EQ(rows.size(), 1u);
                EXPECT_EQ(rows[0].date(c.name), QDate(2026, 12, 16));
                EXPECT_EQ(rows[0].text(c.name), QStringLiteral("16/12/2026"));
            }
        }
    }
}

TEST(Arquivos, FormasDePagamentoComecamComDinheiroEFiado) {
    test::Ambiente amb;
    {
        Db db = Db::open(arq::cavoro10());
        QStringList formas;
        for (const Row& r : db.query(QStringLiteral("SELECT nome, a1 FROM cada ORDER BY nome")))
            formas << r.text(QStringLiteral("NOME")) + u'=' + r.text(QStringLiteral("A1"));
        EXPECT_EQ(formas, QStringList({"Dinheiro=Caixa", "FIADO=Receber"}));
        db.exec(QStringLiteral("DELETE FROM cada"));
    }
    // Methods the users deleted stay deleted.
    Db db = Db::open(arq::cavoro10());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toInt(), 0);
}
