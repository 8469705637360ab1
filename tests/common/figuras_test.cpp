#include "common/figuras.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <random>

using namespace cavoro;

namespace {

const FileLayout& livro() {
    static const FileLayout f{"Livro.Mdb", {Table{"cada", {{"cd", Kind::Code}, {"valor"}}, {{"cd"}}}}};
    return f;
}

std::atomic<int> calculos{0};
std::atomic<bool> foraDaTela{false};

QString soma() {
    ++calculos;
    foraDaTela = QThread::currentThread() != QCoreApplication::instance()->thread();
    return Db::open(livro()).money(QStringLiteral("SELECT somavalor(valor) FROM cada")).format(u"###,##0.00");
}

// Asks the figure; its text once handed over, and whether it came at once.
std::pair<QString, bool> pede(QObject* dono) {
    QString visto = QStringLiteral("nada");
    const bool naHora = pedeFigura({QStringLiteral("teste.soma"), {&livro()}, soma}, dono,
                                   [&](const QString& t) { visto = t; }, [&](const QString& e) { visto = "erro " + e; });
    if (!naHora) EXPECT_EQ(visto, "nada");  // never before the screen's thread takes it
    aguardaFiguras();
    return {visto, naHora};
}

}  // namespace

// A figure over a whole file is worked out off the screen's thread, kept while the file stays the
// same, and worked out again after any write, a file replaced by another or emptied: after each of
// many random writes it equals the full computation.
TEST(Figuras, KeptWhileTheFileStaysTheSameAndRightAfterAnyChange) {
    test::Ambiente amb;
    QObject dono;
    {
        Db db = Db::open(livro());
        db.insert("cada", {{"cd", "000001"}, {"valor", "1.000.000,00"}});
    }
    calculos = 0;
    EXPECT_EQ(pede(&dono), std::make_pair(QStringLiteral("1.000.000,00"), false));
    EXPECT_TRUE(foraDaTela);
    EXPECT_EQ(pede(&dono), std::make_pair(QStringLiteral("1.000.000,00"), true));
    EXPECT_EQ(calculos, 1);

    std::mt19937 rng(7);
    for (int i = 0; i < 60; ++i) {
        {
            Db db = Db::open(livro());
            switch (rng() % 3) {
            case 0: db.insert("cada", {{"cd", QString::number(rng() % 50)}, {"valor", QString::number(rng() % 1000) + ",25"}}); break;
            case 1: db.exec("DELETE FROM cada WHERE cd = ?", {QString::number(rng() % 50)}); break;
            case 2: db.exec("UPDATE cada SET valor = ? WHERE cd = ?", {QString::number(rng() % 99) + ",5", QString::number(rng() % 50)}); break;
            }
        }
        const QString certo = Db::open(livro()).money("SELECT somavalor(valor) FROM cada").format(u"###,##0.00");
        ASSERT_EQ(pede(&dono).first, certo) << "after write " << i;
    }

    // Replaced by another file (a restored backup): that file's figure.
    const QString outro = amb.arquivo("outro.Mdb");
    {
        Db db = Db::openPath(outro, livro());
        db.insert("cada", {{"cd", "000009"}, {"valor", "7,00"}});
    }
    fechaConexoesGuardadas();
    ASSERT_TRUE(QFile::remove(amb.arquivo("Livro.Mdb")));
    ASSERT_TRUE(QFile::copy(outro, amb.arquivo("Livro.Mdb")));
    EXPECT_EQ(pede(&dono), std::make_pair(QStringLiteral("7,00"), false));

    // Emptied (the maintenance's emptying).
    Db::open(livro()).emptyAll();
    EXPECT_EQ(pede(&dono).first, "0,00");

    // A screen gone before its figure is ready takes nothing.
    Db::open(livro()).insert("cada", {{"cd", "000001"}, {"valor", "2,00"}});
    bool entregue = false;
    {
        QObject efemero;
        EXPECT_FALSE(pedeFigura({QStringLiteral("teste.soma"), {&livro()}, soma}, &efemero,
                                [&](const QString&) { entregue = true; }, {}));
    }
    aguardaFiguras();
    EXPECT_FALSE(entregue);
}

// A failure reaches the screen as the error's text.
TEST(Figuras, FailureIsHandedOver) {
    test::Ambiente amb;
    QObject dono;
    QString erro;
    pedeFigura({QStringLiteral("teste.falha"), {&livro()}, []() -> QString { throw DbError("arquivo ilegível"); }}, &dono,
               [](const QString&) {}, [&](const QString& e) { erro = e; });
    aguardaFiguras();
    EXPECT_EQ(erro, "arquivo ilegível");
}
