/*
 * Checks the grid widget by reading it back two ways: through its own accessors for text and
 * background, and through the roles of its model, where a view gets what it paints. Rows enter one
 * at a time or as a whole fill, and stripes and single-cell colours are laid over them. The later
 * cases cover activation by double click, a fill of 20000 rows and the scroll position after a
 * fill.
 */
#include "common/ui/grade.h"

#include "common/ui/estilo.h"
#include "testkit/testkit.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Goes through the model and not the grid's accessors, so a colour or picture the grid knows of
// but does not expose to its view would fail here.
QVariant papel(const Grade& g, int r, int c, int p) { return g.model()->data(g.model()->index(r, c), p); }

}  // namespace

TEST(Grade, ListrasDaSegundaLinhaEmDianteECorPropriaPorCima) {
    test::Ambiente amb;
    Grade g("Grid1", {"a", "b"});
    g.listra();  // an empty grid stays as it is
    for (int i = 0; i < 6; ++i) g.adiciona({QString::number(i), "x"});
    EXPECT_FALSE(g.fundo(1, 0).isValid());  // not striped before listra()
    g.listra();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 2; ++c) {
            // Rows count from 0, so the stripes fall on 1, 3 and 5 and the first row stays plain.
            if (r % 2 == 1) EXPECT_EQ(g.fundo(r, c), kCorZebra) << r;
            else EXPECT_FALSE(g.fundo(r, c).isValid()) << r;
            // On a plain row the role holds no colour; the conversion then gives an invalid
            // QColor, which equals the invalid one from fundo.
            EXPECT_EQ(papel(g, r, c, Qt::BackgroundRole).value<QColor>(), g.fundo(r, c)) << r;
        }
    const QColor baixo(255, 128, 128);
    // Row 3 is already striped: the own colour must win in column 1 and leave the stripe in column
    // 0.
    g.defineFundo(3, 1, baixo);
    EXPECT_EQ(g.fundo(3, 1), baixo);
    EXPECT_EQ(g.fundo(3, 0), kCorZebra);
    // A new fill starts without stripes.
    g.preenche(std::vector<QStringList>{{"1", "2"}, {"3", "4"}});
    EXPECT_FALSE(g.fundo(1, 0).isValid());
    g.preenche(std::vector<QStringList>{{"1", "2"}, {"3", "4"}}, false, true);
    EXPECT_EQ(g.fundo(1, 0), kCorZebra);
}

TEST(Grade, FigurasDeEditarEApagarETextosDepoisDelas) {
    test::Ambiente amb;
    Grade g("Grid1", {"Edita", "Apaga", "Nome", "Controle"});
    // With true the texts start after the two picture columns, so "Ana" lands in column 2; without
    // it, as in the next row, they start at column 0.
    g.adiciona({"Ana", "000001"}, true);
    g.adiciona({"sem figuras", "x", "y"});
    EXPECT_TRUE(papel(g, 0, 0, Qt::DecorationRole).isValid());
    EXPECT_TRUE(papel(g, 0, 1, Qt::DecorationRole).isValid());
    EXPECT_FALSE(papel(g, 0, 2, Qt::DecorationRole).isValid());
    EXPECT_EQ(g.texto(0, 0), "");
    EXPECT_EQ(g.texto(0, 1), " ");  // the delete picture's cell holds one blank
    EXPECT_EQ(g.texto(0, 2), "Ana");
    EXPECT_EQ(g.texto(0, 3), "000001");
    EXPECT_FALSE(papel(g, 1, 0, Qt::DecorationRole).isValid());
    EXPECT_EQ(g.texto(1, 0), "sem figuras");
    // Changing, inserting and removing rows.
    g.defineTexto(0, 2, "Ana Maria");
    EXPECT_EQ(papel(g, 0, 2, Qt::DisplayRole).toString(), "Ana Maria");
    g.insertRow(0);
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.texto(1, 2), "Ana Maria");
    g.removeRow(0);
    EXPECT_EQ(g.texto(0, 3), "000001");
    // Two rows remain at this point, so writing to row 4 must bring the count to 5.
    g.defineTexto(4, 0, "longe");  // past the end: the rows come into being
    EXPECT_EQ(g.rowCount(), 5);
}

TEST(Grade, DuploCliquePorColunaENadaNaGradeVazia) {
    test::Ambiente amb;
    Grade g("Grid1", {"Edita", "Apaga", "Nome"});
    std::vector<std::pair<int, int>> cliques;
    QObject::connect(&g, &Grade::duploClique, [&](int r, int c) { cliques.emplace_back(r, c); });
    emit g.doubleClicked(g.model()->index(0, 0));  // no data row: nothing happens
    EXPECT_TRUE(cliques.empty());
    g.adiciona({"Ana"}, true);
    g.adiciona({"Bia"}, true);
    emit g.doubleClicked(g.model()->index(1, 1));
    emit g.doubleClicked(g.model()->index(0, 0));
    EXPECT_EQ(cliques, (std::vector<std::pair<int, int>>{{1, 1}, {0, 0}}));
    // The two recorded clicks stay; the same signal on the emptied grid must not add a third.
    g.limpa();
    emit g.doubleClicked(g.model()->index(0, 0));
    EXPECT_EQ(cliques.size(), 2u);
}

TEST(Grade, ListaLongaDeUmaVezComCelulaMarcada) {
    test::Ambiente amb;
    Grade g("Grid1", {"Ver", "Nome", "Estoque"});
    g.defineFiguras({QIcon()}, {});
    std::vector<Grade::Linha> linhas;
    // Each row carries the same colour, but only row 7 names a column (2) to paint; -1 paints
    // none, so row 8 stays plain.
    for (int i = 0; i < 20000; ++i)
        linhas.push_back({{QStringLiteral("Produto %1").arg(i), QString::number(i)}, true, i == 7 ? 2 : -1, QColor(0xFF, 0x80, 0x80)});
    g.preenche(std::move(linhas));
    EXPECT_EQ(g.rowCount(), 20000);
    EXPECT_EQ(g.texto(19999, 1), "Produto 19999");
    EXPECT_EQ(g.fundo(7, 2), QColor(0xFF, 0x80, 0x80));
    EXPECT_FALSE(g.fundo(8, 2).isValid());
}

// A long, wide list opens at its first row and first column, whether it was filled before the
// grid was shown or while it is shown; the current cell still ends on the last cell.
TEST(Grade, AbreNoComecoDepoisDeListrar) {
    test::Ambiente amb;
    for (const bool visivelAntes : {false, true}) {
        SCOPED_TRACE(visivelAntes ? "filled while shown" : "filled before shown");
        Grade g("Grid1", {"Módulo", "Operação", "Permissão"});
        g.resize(300, 200);
        // Three columns of 200 in a grid 300 wide leave room to scroll sideways, so a view that
        // followed the current cell would show a non-zero position.
        for (int c = 0; c < 3; ++c) g.setColumnWidth(c, 200);
        if (visivelAntes) g.show();
        std::vector<QStringList> linhas;
        for (int i = 0; i < 90; ++i) linhas.push_back({QStringLiteral("ÁREA %1").arg(i), "ACESSO", "SIM"});
        g.preenche(linhas, false, true);
        g.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(g.currentRow(), 89);
        EXPECT_EQ(g.columnViewportPosition(0), 0);
        EXPECT_EQ(g.rowViewportPosition(0), 0);
    }
}
