/*
 * Shows list rows from a plain vector held by an inner table model, which the grid wraps with its
 * own row and cell calls. A row keeps the texts it was filled with plus a sparse map of cells
 * changed afterwards, and what is painted is worked out from the two on request. Fills replace the
 * whole vector in one model reset, or install a page source that is asked for more rows as the
 * view needs them. Stripes are a flag stored in each row, so they have to be set again after rows
 * are added or moved.
 */
#include "common/ui/grade.h"

#include "common/programfolder.h"
#include "common/ui/estilo.h"
#include "common/ui/erros.h"
#include "common/ui/forms.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <map>

namespace cavoro {

namespace {

// What was changed in one cell. An invalid colour, a null icon and a zero alignment each mean "not
// set" and fall back to the row's look, but the text has no such state: it replaces the row's text
// even when empty.
struct Celula {
    QString texto;
    QColor fundo;
    QIcon figura;
    Qt::Alignment alinhamento = {};
};

}  // namespace

// Owns the rows; changes to their number go through the begin/end calls that keep the view's
// indexes and selection in step with the vector.
class Grade::Modelo : public QAbstractTableModel {
public:
    Modelo(QStringList titulos, QObject* pai) : QAbstractTableModel(pai), titulos_(std::move(titulos)) {}

    // A valid parent gets 0 because the table is flat: cells have no children.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(linhas_.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(titulos_.size()); }

    QVariant data(const QModelIndex& i, int papel) const override {
        if (!i.isValid() || i.row() >= int(linhas_.size())) return {};
        const Row& l = linhas_[size_t(i.row())];
        const int c = i.column();
        const Celula* cel = l.celula(c);
        switch (papel) {
        case Qt::DisplayRole: return cel ? QVariant(cel->texto) : QVariant(l.textoPadrao(c, figuras_, textosFiguras_));
        case Qt::DecorationRole:
            if (cel && !cel->figura.isNull()) return cel->figura;
            if (l.figuras && c < int(figuras_.size())) return figuras_[size_t(c)];
            return {};
        // The cell's own colour wins over the row's mark, and the mark over the stripe.
        // Grade::fundo repeats this order and has to change together with it.
        case Qt::BackgroundRole:
            if (cel && cel->fundo.isValid()) return cel->fundo;
            if (c == l.marcada && l.corMarca.isValid()) return l.corMarca;
            if (l.listrada) return kCorZebra;
            return {};
        case Qt::TextAlignmentRole:
            if (cel && cel->alinhamento) return int(cel->alinhamento);
            return {};
        default: return {};
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int papel) const override {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole) return titulos_.value(s);
        return QAbstractTableModel::headerData(s, o, papel);
    }

    // One data row: the texts given (after the pictures when `figuras`) and the cells changed later.
    struct Row {
        QStringList textos;
        bool figuras = false;
        int marcada = -1;
        QColor corMarca;
        Carimbo carimbo;
        bool listrada = false;  // painted with the stripe colour by the last listra()
        // Keyed by column, and empty for a row nobody touched, which keeps long lists cheap.
        std::map<int, Celula> celulas;

        const Celula* celula(int c) const {
            const auto it = celulas.find(c);
            return it == celulas.end() ? nullptr : &it->second;
        }
        QString textoPadrao(int c, const std::vector<QIcon>& figs, const QStringList& textosFiguras) const {
            // With two pictures, columns 0 and 1 take the picture texts and column 2 shows
            // textos[0]; without pictures column 0 shows textos[0]. value() gives an empty string
            // past the end, so a row may bring fewer texts than there are columns.
            const int primeira = figuras ? int(figs.size()) : 0;
            return c < primeira ? textosFiguras.value(c) : textos.value(c - primeira);
        }
    };

    void troca(std::vector<Row> l) {
        // Dropping the page source here is what makes a fill, a clear or a resize to zero end the
        // paging; otherwise scrolling would append old pages to the new list.
        paginas_ = nullptr;
        beginResetModel();
        linhas_ = std::move(l);
        endResetModel();
    }
    void insere(int r, Row l) {
        // A position outside the list is pulled to its nearest end: -1 inserts at the top, 99 in a
        // list of 5 appends.
        r = std::clamp(r, 0, int(linhas_.size()));
        beginInsertRows({}, r, r);
        linhas_.insert(linhas_.begin() + r, std::move(l));
        endInsertRows();
    }
    void remove(int r) {
        if (r < 0 || r >= int(linhas_.size())) return;
        beginRemoveRows({}, r, r);
        linhas_.erase(linhas_.begin() + r);
        endRemoveRows();
    }
    void redimensiona(int n) {
        n = std::max(0, n);
        if (n == int(linhas_.size())) return;
        // Emptying goes through troca, so it also ends the paging; shrinking to any other size
        // leaves the page source in place.
        if (n == 0) return troca({});
        if (n < int(linhas_.size())) {
            beginRemoveRows({}, n, int(linhas_.size()) - 1);
            linhas_.resize(size_t(n));
            endRemoveRows();
        } else {
            beginInsertRows({}, int(linhas_.size()), n - 1);
            // The new rows are blank: no texts, no pictures, no stamp, no stripe.
            linhas_.resize(size_t(n));
            endInsertRows();
        }
    }
    QString texto(int r, int c) const {
        if (r < 0 || r >= int(linhas_.size())) return {};
        const Row& l = linhas_[size_t(r)];
        const Celula* cel = l.celula(c);
        return cel ? cel->texto : l.textoPadrao(c, figuras_, textosFiguras_);
    }
    // A cell to change: it starts from what the row shows.
    Celula& celula(int r, int c) {
        // The row is not checked here, so callers must have made sure it exists.
        Row& l = linhas_[size_t(r)];
        auto it = l.celulas.find(c);
        // Copying the shown text keeps a cell from going blank when just its colour, picture or
        // alignment is set. From then on the text belongs to the cell and no longer follows the
        // picture texts.
        if (it == l.celulas.end()) it = l.celulas.emplace(c, Celula{l.textoPadrao(c, figuras_, textosFiguras_), {}, {}, {}}).first;
        return it->second;
    }
    const Row* linha(int r) const { return r >= 0 && r < int(linhas_.size()) ? &linhas_[size_t(r)] : nullptr; }
    void mudou(int r, int c) { emit dataChanged(index(r, c), index(r, c)); }
    // Stripes the rows there now, as they stand: rows added later come plain until the next call.
    void listra() {
        for (size_t r = 0; r < linhas_.size(); ++r) linhas_[r].listrada = r % 2 == 1;
        if (!linhas_.empty()) emit dataChanged(index(0, 0), index(int(linhas_.size()) - 1, columnCount() - 1));
    }
    void titulos(const QStringList& t) {
        // The number of columns comes from the titles, so a full reset is needed rather than a
        // header change. The rows themselves stay.
        beginResetModel();
        titulos_ = t;
        endResetModel();
    }

    bool canFetchMore(const QModelIndex& p) const override { return !p.isValid() && paginas_ != nullptr; }
    void fetchMore(const QModelIndex& p) override {
        if (p.isValid() || !paginas_) return;
        std::vector<Grade::Linha> novas;
        // The source is called through a copy, so it stays alive even if paginas_ is replaced or
        // cleared while it runs.
        const Grade::Paginas fonte = paginas_;
        if (!tenta(QStringLiteral("Não foi possível ler a lista."), [&] { novas = fonte(pagina_); })) {
            // After a failed read the rows already listed stay, and clearing the source stops the
            // view from asking again.
            paginas_ = nullptr;
            return;
        }
        // A short page is the last one. When the total is an exact multiple, say 400 rows in pages
        // of 200, the second page looks full and a third, empty read ends the list.
        if (int(novas.size()) < pagina_) paginas_ = nullptr;
        // beginInsertRows needs a range of at least one row, so an empty page must leave before
        // it.
        if (novas.empty()) return;
        const int de = int(linhas_.size());
        beginInsertRows({}, de, de + int(novas.size()) - 1);
        for (Grade::Linha& l : novas) {
            Row r;
            r.textos = std::move(l.textos);
            r.figuras = l.figuras;
            r.marcada = l.marcada;
            r.corMarca = l.corMarca;
            r.carimbo = std::move(l.carimbo);
            // The size before the push is the new row's index, so stripes run on across pages:
            // with pages of 25, row 25 opens the second page striped.
            r.listrada = listraPaginas_ && linhas_.size() % 2 == 1;
            linhas_.push_back(std::move(r));
        }
        endInsertRows();
    }
    void paginado(Grade::Paginas p, bool listrada, int pagina) {
        // This must come first, because troca clears the page source that the next line installs.
        troca({});
        paginas_ = std::move(p);
        listraPaginas_ = listrada;
        // A page size of 0 would never see a page shorter than itself, so the paging could not
        // end.
        pagina_ = std::max(1, pagina);
        fetchMore({});
    }
    bool temMais() const { return paginas_ != nullptr; }

    // One set for the whole grid; its size decides at which column the texts of a row with
    // pictures begin.
    std::vector<QIcon> figuras_;
    QStringList textosFiguras_;

private:
    Grade::Paginas paginas_;
    bool listraPaginas_ = false;
    int pagina_ = 200;
    QStringList titulos_;
    std::vector<Row> linhas_;
};

// The model is a child of the grid and is destroyed with it. The two default pictures are loaded
// once, by the first grid built, and shared by the later ones.
Grade::Grade(const QString& nome, const QStringList& titulos, QWidget* parent)
    : QTableView(parent), modelo_(new Modelo(titulos, this)) {
    setObjectName(nome);
    setModel(modelo_);
    static const QIcon editar(caminho(QStringLiteral("e.jpg")));
    static const QIcon apagar(caminho(QStringLiteral("a.jpg")));
    modelo_->figuras_ = {editar, apagar};
    modelo_->textosFiguras_ = {QString(), QStringLiteral(" ")};
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && i.row() < rowCount()) emit duploClique(i.row(), i.column());
    });
}

// Nothing is signalled to the view, so call this before filling. The number of pictures also
// shifts the texts: with three, they start at column 3.
void Grade::defineFiguras(const QList<QIcon>& figuras, const QStringList& textos) {
    modelo_->figuras_.assign(figuras.begin(), figuras.end());
    modelo_->textosFiguras_ = textos;
}

// Appends after the last row and returns its index. A running page source is kept, so later pages
// land below this row.
int Grade::adiciona(const QStringList& textos, bool figuras, Carimbo carimbo) {
    const int r = rowCount();
    Modelo::Row l;
    l.textos = textos;
    l.figuras = figuras;
    l.carimbo = std::move(carimbo);
    modelo_->insere(r, std::move(l));
    return r;
}

void Grade::preenche(std::vector<Linha> linhas) {
    std::vector<Modelo::Row> rows;
    rows.reserve(linhas.size());
    for (Linha& l : linhas) {
        Modelo::Row r;
        r.textos = std::move(l.textos);
        r.figuras = l.figuras;
        r.marcada = l.marcada;
        r.corMarca = l.corMarca;
        r.carimbo = std::move(l.carimbo);
        rows.push_back(std::move(r));
    }
    // The rows arrive without stripes; call listra() afterwards when they are wanted.
    modelo_->troca(std::move(rows));
}

void Grade::preenche(const std::vector<QStringList>& linhas, bool figuras, bool listrada) {
    std::vector<Linha> l;
    l.reserve(linhas.size());
    for (const QStringList& t : linhas) l.push_back({t, figuras});
    preenche(std::move(l));
    if (listrada) listra();
}

void Grade::linhasDeFiguras() {
    // px(850) is 56 pixels, the division dropping the remainder.
    verticalHeader()->setMinimumSectionSize(px(850));
    verticalHeader()->setDefaultSectionSize(px(850));
}

void Grade::limpa() { modelo_->troca({}); }

const Carimbo& Grade::carimbo(int linha) const {
    // Gives a row that does not exist something lasting to refer to. The reference to a real row's
    // stamp holds just until the rows change, so copy it if it must outlive that.
    static const Carimbo nenhum;
    const Modelo::Row* l = modelo_->linha(linha);
    return l ? l->carimbo : nenhum;
}

void Grade::preenchePaginado(Paginas proxima, bool listrada, int pagina) {
    modelo_->paginado(std::move(proxima), listrada, pagina);
    scrollToTop();
}

bool Grade::temMais() const { return modelo_->temMais(); }
void Grade::leMais() { modelo_->fetchMore({}); }

int Grade::rowCount() const { return modelo_->rowCount(); }
int Grade::columnCount() const { return modelo_->columnCount(); }
void Grade::setRowCount(int n) { modelo_->redimensiona(n); }
void Grade::insertRow(int linha) { modelo_->insere(linha, {}); }
void Grade::removeRow(int linha) { modelo_->remove(linha); }

int Grade::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void Grade::setCurrentCell(int linha, int coluna) { setCurrentIndex(modelo_->index(linha, coluna)); }

void Grade::setHorizontalHeaderLabels(const QStringList& titulos) { modelo_->titulos(titulos); }

QString Grade::texto(int linha, int coluna) const { return modelo_->texto(linha, coluna); }

void Grade::defineTexto(int linha, int coluna, const QString& t) {
    // Writing below the last row grows the list: row 5 in a grid of 3 makes it 6 rows long.
    if (linha >= rowCount()) setRowCount(linha + 1);
    if (linha < 0 || coluna < 0 || coluna >= columnCount()) return;
    modelo_->celula(linha, coluna).texto = t;
    modelo_->mudou(linha, coluna);
}

QColor Grade::fundo(int linha, int coluna) const {
    const Modelo::Row* l = modelo_->linha(linha);
    if (!l) return {};
    if (const Celula* c = l->celula(coluna); c && c->fundo.isValid()) return c->fundo;
    if (coluna == l->marcada && l->corMarca.isValid()) return l->corMarca;
    if (listrada(linha)) return kCorZebra;
    return {};
}

// An invalid colour takes the cell's own background away, and the mark or stripe shows again.
void Grade::defineFundo(int linha, int coluna, const QColor& cor) {
    if (!modelo_->linha(linha) || coluna < 0 || coluna >= columnCount()) return;
    modelo_->celula(linha, coluna).fundo = cor;
    modelo_->mudou(linha, coluna);
}

// A null icon brings back the picture the row has in that column, if any.
void Grade::defineFigura(int linha, int coluna, const QIcon& figura) {
    if (!modelo_->linha(linha) || coluna < 0 || coluna >= columnCount()) return;
    modelo_->celula(linha, coluna).figura = figura;
    modelo_->mudou(linha, coluna);
}

void Grade::defineAlinhamento(int linha, int coluna, Qt::Alignment a) {
    if (!modelo_->linha(linha) || coluna < 0 || coluna >= columnCount()) return;
    modelo_->celula(linha, coluna).alinhamento = a;
    modelo_->mudou(linha, coluna);
}

void Grade::listra() {
    modelo_->listra();
    if (rowCount() > 0) {
        // The current cell ends on the last cell, but the view stays where it is: a list opens at
        // its first row and first column, not scrolled to its bottom right corner.
        const bool rola = hasAutoScroll();
        setAutoScroll(false);
        // NoUpdate moves the current cell without selecting its row; currentRow() then answers the
        // last row.
        selectionModel()->setCurrentIndex(modelo_->index(rowCount() - 1, columnCount() - 1), QItemSelectionModel::NoUpdate);
        setAutoScroll(rola);
    }
}

// Reads the stored flag, not the row's parity: after row 0 of a striped list is removed, the old
// row 1 is row 0 and stays striped until the next listra().
bool Grade::listrada(int linha) const {
    const Modelo::Row* l = modelo_->linha(linha);
    return l && l->listrada;
}

}  // namespace cavoro
