/*
 * Two small windows that register category names and subcategory names, built on a shared base.
 * The base lays out the band, name box, save button and grid; each window supplies an enche() that
 * reads its records and hands them to mostra(). Saves and deletes run through altera(), which
 * reloads the lists once the write has succeeded. The grid holds a Carimbo for each row, and the
 * deletes pass that on instead of the name. Closing hands the text of the name box to alvo, when
 * one is set.
 */
#include "catalogue/produtos_categoria.h"

#include "catalogue/categorias.h"
#include "common/db.h"
#include "common/ui/estilo.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace cavoro {
namespace {

// Sizes below are written in twips, 15 to a pixel at 96 dpi: a width of 7800 becomes 520 pixels.
constexpr int kTwips = 15;

QLabel* rotulo(const QString& t, QWidget* pai, bool banda = false) {
    auto* l = new QLabel(t, pai);
    QFont f = arial(12, true);
    l->setFont(f);
    if (banda) l->setStyleSheet(corTexto(Qt::white));
    return l;
}

QComboBox* combo(const QString& nome, QWidget* pai) {
    QComboBox* c = comboEditavel(nome, 20.25, pai);
    c->setStyleSheet(corTexto(kCinzaEscuro));
    return c;
}

// Filling an empty combo box makes Qt select its first item, so the selection and the text are
// reset after addItems(). A null box is accepted because alvo may be unset.
void substituiLista(QComboBox* c, const QStringList& itens) {
    if (!c) return;
    c->clear();
    c->addItems(itens);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
}

}  // namespace

// --- what the two share

QVBoxLayout* RegistroDeNomes::montaFrame(const QString& titulo, int largura, int altura) {
    resize(largura / kTwips, altura / kTwips);
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowFlag(Qt::Tool);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(p);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    // The dark band across the top: a click anywhere on it closes.
    Image7 = new Figura(QStringLiteral("Image7"), titulo + QStringLiteral("          Esc - volta          x"), this);
    Image7->setFlat(true);
    Image7->setMinimumHeight(1155 / kTwips);
    Image7->setStyleSheet(QStringLiteral("background: #1f3a68; color: white; text-align: left; padding-left: 40px; "
                                         "font: bold 15pt Verdana; border: none"));
    raiz->addWidget(Image7);
    // The click takes the same way out as Esc, so the name is handed to alvo in both cases.
    connect(Image7, &QPushButton::clicked, this, [this] { fecha(); });
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(40, 16, 40, 16);
    raiz->addLayout(corpo, 1);
    return corpo;
}

// Needs the layout returned by montaFrame(). The save button and the grid are left unconnected
// here; each constructor connects them to its own grava() and apaga().
void RegistroDeNomes::montaNome(QVBoxLayout* corpo, const QString& legenda, const QStringList& titulosGrade) {
    corpo->addWidget(rotulo(legenda, this));
    auto* linha = new QHBoxLayout;
    a1 = combo(QStringLiteral("a1"), this);
    // In an editable combo box the typing goes to the inner line edit, so the filter has to sit
    // there and not on a1.
    a1->lineEdit()->installEventFilter(this);
    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("Grava"), this);
    Image2->setMinimumSize(1845 / kTwips, 600 / kTwips);
    linha->addWidget(a1, 1);
    linha->addWidget(Image2);
    corpo->addLayout(linha);
    Grid1 = new Grade(QStringLiteral("Grid1"), titulosGrade, this);
    Grid1->verticalHeader()->setDefaultSectionSize(450 / kTwips);
    const QFontMetrics fm(Grid1->horizontalHeader()->font());
    // Column widths follow the header texts, so the blanks added by leftJustified() in the
    // constructors are what widens the columns.
    for (int c = 0; c < titulosGrade.size(); ++c) Grid1->setColumnWidth(c, fm.horizontalAdvance(titulosGrade.at(c)) + 8);
    corpo->addWidget(Grid1, 1);
    corpo->addWidget(rotulo(QStringLiteral("Para apagar de um duplo clique sobre o nome"), this));
}

// linhas and carimbos run in parallel by index; a row without a partner gets an empty Carimbo.
// With refaz the list of alvo is renewed too, which also blanks its text, so the first load passes
// false.
void RegistroDeNomes::mostra(const QStringList& nomes, const std::vector<QStringList>& linhas,
                             const std::vector<Carimbo>& carimbos, bool refaz) {
    substituiLista(a1, nomes);
    if (refaz) substituiLista(alvo, nomes);
    Grid1->limpa();
    for (size_t i = 0; i < linhas.size(); ++i) Grid1->adiciona(linhas[i], false, i < carimbos.size() ? carimbos[i] : Carimbo());
    Grid1->listra();
}

// On failure it returns before the reload, leaving the typed text in its box for another try. On
// success enche(true) empties a1, which then takes the focus for the next name. The action runs
// before this returns, so callers can capture locals by reference.
void RegistroDeNomes::altera(const std::function<void()>& acao, bool avisa) {
    if (!tenta(QStringLiteral("Não foi possível gravar no cadastro."), [&] { acao(); })) return;
    if (avisa) msg(QStringLiteral("Operação realizada com sucesso."));
    enche(true);
    a1->setFocus(Qt::OtherFocusReason);
}

// --- categories

produtos_categoria::produtos_categoria() : RegistroDeNomes(QStringLiteral("produtos_categoria")) {
    QVBoxLayout* corpo = montaFrame(QStringLiteral("Cadastro de Categorias"), 7800, 6555);
    montaNome(corpo, QStringLiteral("Digite a Categoria e clique em grava"),
              {QStringLiteral("Categoria  cadastradas").leftJustified(69)});
    connect(Image2, &QPushButton::clicked, this, [this] { grava(); });
    connect(Grid1, &Grade::duploClique, this, [this](int r, int) { apaga(r); });
}

void produtos_categoria::carrega() {
    centraliza(this);
    enche(false);
}

// When the read fails lidas stays empty and mostra() still runs, so the box and the grid are
// emptied rather than left with old rows.
void produtos_categoria::enche(bool refaz) {
    std::vector<Nomeado> lidas;
    tenta(QStringLiteral("Não foi possível ler as categorias."), [&] { lidas = categoriasListadas(); });
    QStringList nomes;
    std::vector<QStringList> linhas;
    std::vector<Carimbo> carimbos;
    for (const Nomeado& n : lidas) {
        nomes << n.nome;
        linhas.push_back({n.nome});
        carimbos.push_back(n.carimbo);
    }
    mostra(nomes, linhas, carimbos, refaz);
}

void produtos_categoria::grava() {
    const QString nome = a1->currentText();
    if (nome.isEmpty()) {
        recusaCampo(a1, QStringLiteral("O campo [Grupo], não pode ficar em branco."));
        return;
    }
    altera([&] { gravaCategoria(nome); }, true);
}

// The name serves only the question. The Carimbo of the clicked row goes to the delete, so rows
// with equal text are still told apart. The deletion gives no success message.
void produtos_categoria::apaga(int linha) {
    const QString nome = Grid1->texto(linha, 0);
    if (!confirma(QStringLiteral("Confirma exclusão? - ") + nome)) return;
    altera([&] { apagaCategoria(Grid1->carimbo(linha)); }, false);
}

// Passes on the text as it stands in a1, whether or not it was saved.
void RegistroDeNomes::fecha() {
    if (alvo) alvo->setEditText(a1->currentText());
    descarrega();
}

bool RegistroDeNomes::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        fecha();
        return true;
    }
    return false;
}

// completaDigitado() sees each event first; returning true ends its handling, and the rest goes on
// to Form.
bool RegistroDeNomes::eventFilter(QObject* o, QEvent* e) {
    if (completaDigitado(o, e, a1)) return true;
    return Form::eventFilter(o, e);
}

// --- subcategories

produtos_subcategoria::produtos_subcategoria() : RegistroDeNomes(QStringLiteral("produtos_subcategoria")) {
    // X is added between the frame and the name part, which puts the category choice above the
    // name box.
    QVBoxLayout* corpo = montaFrame(QStringLiteral("Cadastro de Sub Categoria"), 8685, 7395);
    corpo->addWidget(rotulo(QStringLiteral("Selecione a categoria"), this));
    X = combo(QStringLiteral("X"), this);
    corpo->addWidget(X);
    // 97 characters across both header texts.
    montaNome(corpo, QStringLiteral("Digite a Sub Categoria e clique em grava"),
              {QStringLiteral("Sub Categoria  cadastradas").leftJustified(60), QStringLiteral("Categoria").leftJustified(37)});
    connect(Image2, &QPushButton::clicked, this, [this] { grava(); });
    connect(Grid1, &Grade::duploClique, this, [this](int r, int) { apaga(r); });
    setTabOrder(X, a1);
}

void produtos_subcategoria::carrega() {
    centraliza(this);
    enche(false);
    // X is filled here and not in enche(), so the reload after a save leaves the chosen category
    // standing and several subcategories can be entered under it in a row.
    tenta(QStringLiteral("Não foi possível ler as categorias."), [&] { substituiLista(X, categorias()); });
}

void produtos_subcategoria::enche(bool refaz) {
    std::vector<Subcategoria> subs;
    tenta(QStringLiteral("Não foi possível ler as subcategorias."), [&] { subs = subcategorias(); });
    QStringList nomes;
    std::vector<QStringList> linhas;
    std::vector<Carimbo> carimbos;
    for (const Subcategoria& s : subs) {
        nomes << s.nome;
        linhas.push_back({s.nome, s.categoria});
        carimbos.push_back(s.carimbo);
    }
    mostra(nomes, linhas, carimbos, refaz);
}

// The name is tested before the category, so with both boxes empty only the name is reported.
void produtos_subcategoria::grava() {
    const QString nome = a1->currentText();
    if (nome.isEmpty()) {
        recusaCampo(a1, QStringLiteral("O campo [Sub Categoria], não pode ficar em branco."));
        return;
    }
    if (X->currentText().isEmpty()) {
        recusaCampo(X, QStringLiteral("O campo [Categoria], não pode ficar em branco."));
        return;
    }
    altera([&] { gravaSubcategoria(nome, X->currentText()); }, true);
}

void produtos_subcategoria::apaga(int linha) {
    // Both boxes take the values of the clicked row before the question. If the answer is no they
    // stay filled; after a deletion the reload empties a1, while X keeps the category.
    a1->setEditText(Grid1->texto(linha, 0));
    X->setEditText(Grid1->texto(linha, 1));
    if (!confirma(QStringLiteral("Confirma exclusão? - ") + a1->currentText())) return;
    altera([&] { apagaSubcategoria(Grid1->carimbo(linha)); }, false);
}

}  // namespace cavoro
