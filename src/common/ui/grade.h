#pragma once
// The one list grid of every list screen: a model/view table (its rows live in a plain model, so
// twenty thousand rows fill at once) with one header row, the pictures of the first columns (the
// edit and delete pictures e.jpg and a.jpg unless a screen names others), read-only cells, whole-row
// selection, stripes after each fill and a double click by column that never fires on an empty grid.
// Each row may keep the stamp of the stored record it shows (Carimbo): a list acts on a row only as
// it showed it, its deletion checking that stamp inside the write.
#include "common/carimbo.h"

#include <QColor>
#include <QIcon>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

namespace cavoro {

class Grade : public QTableView {
    Q_OBJECT
public:
    // A row given whole: its texts (after the picture columns when `figuras`), the cell painted
    // with `corMarca` (-1: none), the stamp of the record it shows.
    struct Linha {
        QStringList textos;
        bool figuras = true;
        int marcada = -1;
        QColor corMarca = {};
        Carimbo carimbo = {};
    };

    Grade(const QString& nome, const QStringList& titulos, QWidget* parent = nullptr);

    // The pictures of the first columns of a row added with pictures and the texts of those cells
    // (default: e.jpg with no text, a.jpg with one blank).
    void defineFiguras(const QList<QIcon>& figuras, const QStringList& textos = {});
    // Adds a data row; with pictures, the first columns get the pictures and `textos` fill the rest.
    int adiciona(const QStringList& textos, bool figuras = false, Carimbo carimbo = {});
    // The stamp of the record row `linha` shows, as it was listed (nothing loaded when none).
    const Carimbo& carimbo(int linha) const;
    // Replaces every row at once (one model reset: a long list fills at once).
    void preenche(std::vector<Linha> linhas);
    // The same from plain texts; `listrada` stripes the rows as listra() does.
    void preenche(const std::vector<QStringList>& linhas, bool figuras = false, bool listrada = false);
    void limpa();
    // A list that can hold the whole history: the rows come from `proxima(n)` (up to n further
    // rows, fewer at the end), a first page now and the next ones as the view scrolls to them.
    // `listrada` stripes each page as it comes. A failure to read a page is shown the one way and
    // ends the list there. Any other fill ends the paging.
    using Paginas = std::function<std::vector<Linha>(int n)>;
    void preenchePaginado(Paginas proxima, bool listrada = false, int pagina = 200);
    // Whether rows remain to be read, and reading the next page (as scrolling does).
    bool temMais() const;
    void leMais();
    // Rows at least 850 twips high (the default height too), so the pictures of a list fit.
    void linhasDeFiguras();

    int rowCount() const;
    int columnCount() const;
    void setRowCount(int n);
    void insertRow(int linha);
    void removeRow(int linha);
    int currentRow() const;
    void setCurrentCell(int linha, int coluna);
    void setHorizontalHeaderLabels(const QStringList& titulos);

    QString texto(int linha, int coluna) const;
    void defineTexto(int linha, int coluna, const QString& t);
    // A cell's background: its own, the row's mark, the stripe, or invalid for the base.
    QColor fundo(int linha, int coluna) const;
    void defineFundo(int linha, int coluna, const QColor& cor);
    void defineFigura(int linha, int coluna, const QIcon& figura);
    void defineAlinhamento(int linha, int coluna, Qt::Alignment a);

    // Stripes the rows (call after a fill): the first data row keeps the background, the second
    // takes the stripe colour, and so on; a cell's own background stays.
    void listra();
    // Whether row `linha` is painted with the stripe colour.
    bool listrada(int linha) const;

signals:
    // A double click on a data row: its row and column (never emitted on an empty grid).
    void duploClique(int linha, int coluna);

private:
    class Modelo;
    Modelo* modelo_;
};

}  // namespace cavoro
