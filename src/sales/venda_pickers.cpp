/*
 * Runs two search windows for the sale, one listing products and services, the other clients. A
 * search starts when the user leaves a box: eventFilter sees the FocusOut and calls the search
 * method, which reads the rows and fills a grid. A double click, or Enter passed through
 * teclaForm, then picks a row. Every choice keeps one order: read the texts from the grid, copy
 * the callback, unload the window, call the copy. The owner sets aoEscolher and aoFecharPelaFaixa
 * to hear of a choice or of a close by the title band; an unset one is skipped.
 */
#include "sales/venda_pickers.h"

#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/programfolder.h"
#include "common/ui/rights.h"
#include "common/textfold.h"
#include "registers/arquivos.h"
#include "registers/clientes.h"
#include "sales/venda_produto_regras.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTimer>
#include <QVBoxLayout>

namespace cavoro {
namespace {

// Light red for a stock under the product's minimum. The value in the trailing note is the same
// colour written blue first and red last.
const QColor kCorMinimo(0xFF, 0x80, 0x80);  // &H8080FF

// Loaded on the first call and then shared by the grids. A namespace constant would be built
// before the QApplication, which Qt needs for pixmaps.
const QIcon& iconeVer() {
    static const QIcon i(caminho(QStringLiteral("v.jpg")));
    return i;
}

// The first title belongs to the picture, so a row's texts start at column 1: the fifth text of a
// product row, its code, is read back from column 5.
Grade* gradePicker(const QString& nome, const QStringList& titulos, QWidget* pai) {
    // The picker's list: the picture "v.jpg" in column 0 and the texts after it; every row has the
    // same height, so the view never measures twenty thousand rows one by one.
    auto* g = new Grade(nome, titulos, pai);
    g->defineFiguras({iconeVer()});
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->linhasDeFiguras();
    g->setIconSize(QSize(px(800), px(800)));
    return g;
}

// Enter on a focused grid row chooses it, as a double click does (the keyboard's way to a choice).
int linhaPorEnter(QKeyEvent* e, Grade* g) {
    // -1 means the key is not for this grid, and the caller goes on to its next handler. An Enter
    // without a current row gives -1 too, as currentRow does.
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return -1;
    if (QApplication::focusWidget() != g || g->rowCount() == 0) return -1;
    return g->currentRow();
}

const QString kFalhaLeitura = QStringLiteral("Não foi possível ler os dados.");

}  // namespace

// --- products and services

venda_produto::venda_produto()
    : JanelaVenda(QStringLiteral("venda_produto"), QStringLiteral("Pesquisa produto"), 15500, 9800) {
    corpo->addWidget(Label3 = legenda(QStringLiteral("Digite uma parte do nome e tecle enter")));
    Label3->setObjectName(QStringLiteral("Label3"));
    A1 = new QLineEdit(this);
    A1->setObjectName(QStringLiteral("A1"));
    A1->setFont(verdana(14));
    corpo->addWidget(A1);
    corpo->addWidget(Label1 = legenda(QStringLiteral("Selecione a categoria e tecle enter")));
    Label1->setObjectName(QStringLiteral("Label1"));
    A5 = new QComboBox(this);
    A5->setObjectName(QStringLiteral("A5"));
    A5->setEditable(true);
    // Enter on a text that is not in the list would otherwise add it as a new category entry.
    A5->setInsertPolicy(QComboBox::NoInsert);
    // Typing completes from the list as the program's other completing boxes do.
    A5->setCompleter(nullptr);
    A5->setFont(verdana(14));
    corpo->addWidget(A5);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    Grid1 = gradePicker(QStringLiteral("Grid1"),
                        {QStringLiteral("Ver"), QStringLiteral("Nome do produto"), QStringLiteral("Estoque"),
                         QStringLiteral("Venda  1"), QStringLiteral("Venda        2"), QStringLiteral("Controle")},
                        SSTab1);
    Grid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Grid2 = gradePicker(QStringLiteral("Grid2"),
                        {QStringLiteral("Ver"), QStringLiteral("Nome  do serviço"), QStringLiteral("Venda"),
                         QStringLiteral("Controle")},
                        SSTab1);
    Grid2->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    SSTab1->addTab(Grid1, QStringLiteral("Produtos               "));
    SSTab1->addTab(Grid2, QStringLiteral("Serviços               "));
    corpo->addWidget(SSTab1, 1);
    setTabOrder(A1, A5);
    setTabOrder(A5, SSTab1);

    A1->installEventFilter(this);
    A5->installEventFilter(this);
    // Typed keys may reach the box or its inner edit, so both are watched. The FocusOut branch
    // answers to A5 alone, which keeps one exit from searching twice.
    A5->lineEdit()->installEventFilter(this);
    connect(Grid1, &Grade::duploClique, this, [this](int r, int) { escolheProduto(r); });
    connect(Grid2, &Grade::duploClique, this, [this](int r, int) { escolheServico(r); });
    // The title band's close sends the cashier back to the quantity; Esc only closes.
    disconnect(Image7, nullptr, this, nullptr);
    connect(Image7, &QPushButton::clicked, this, [this] {
        // Copied before descarrega, because the member must not be read once the window is
        // unloaded. The copy runs last, when the picker is out of the way.
        const auto f = aoFecharPelaFaixa;
        descarrega();
        if (f) f();
    });
}

void venda_produto::carrega() {
    JanelaVenda::carrega();
    tenta(kFalhaLeitura, [&] { A5->addItems(categoriasPicker()); });
    // addItems on an empty box selects its first entry. Without this reset, leaving A5 untouched
    // would search that category.
    A5->setCurrentIndex(-1);
    A5->clearEditText();
    A1->setFocus(Qt::OtherFocusReason);
}

// Completes the category while it is typed and searches when a box loses focus. focoDoUsuario
// holds back focus losses that should not count as the user leaving the box.
bool venda_produto::eventFilter(QObject* o, QEvent* e) {
    if ((o == A5 || o == A5->lineEdit()) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Enter, Backspace and the like carry no printable text, and Ctrl combinations are
        // commands; both go on to the base class uncompleted.
        if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & Qt::ControlModifier)) {
            int tecla = t.at(0).unicode();
            autocompleta(A5, tecla);
            // autocompleta sets the key to 0 when it has dealt with it. Passing the event on would
            // then type the character a second time.
            if (tecla == 0) return true;
        }
        return JanelaVenda::eventFilter(o, e);
    }
    if (o == A1 && e->type() == QEvent::FocusIn) {
        // Deferred until the event loop runs again, because a mouse click that gives the focus
        // also places the cursor and would undo the selection. With A1 as context, the call is
        // dropped if A1 is destroyed first.
        QTimer::singleShot(0, A1, [this] { A1->selectAll(); });
    } else if (e->type() == QEvent::FocusOut && focoDoUsuario(e)) {
        if (o == A1) pesquisaNome();
        else if (o == A5) pesquisaCategoria();
    }
    return JanelaVenda::eventFilter(o, e);
}

namespace {
void preencheProdutos(Grade* g, const std::vector<ProdutoPicker>& lista) {
    std::vector<Grade::Linha> linhas;
    linhas.reserve(lista.size());
    // Texts follow the titles of Grid1 after "Ver". The 2 is the column of "Estoque", coloured
    // when the stock is under the minimum; -1 colours none.
    for (const ProdutoPicker& p : lista)
        linhas.push_back({{p.nome, p.estoque, p.preco1, p.preco2, p.cd}, true, p.abaixoDoMinimo ? 2 : -1, kCorMinimo});
    g->preenche(std::move(linhas));
}
}  // namespace

// Focus decides which grid takes the Enter. Each branch returns at once, since the choice has
// already unloaded the window.
bool venda_produto::teclaForm(QKeyEvent* e) {
    if (const int r = linhaPorEnter(e, Grid1); r >= 0) {
        escolheProduto(r);
        return true;
    }
    if (const int r = linhaPorEnter(e, Grid2); r >= 0) {
        escolheServico(r);
        return true;
    }
    return JanelaVenda::teclaForm(e);
}

// Searches both tabs with one text. An empty text leaves the product list as it was, while the
// service search still runs.
void venda_produto::pesquisaNome() {
    const QString texto = A1->text();
    tenta(kFalhaLeitura, [&] {
        if (!texto.isEmpty()) {
            ampulheta();
            preencheProdutos(Grid1, produtosPorNome(texto));
        }
        ampulheta();
        // The rows are gathered before the grid is touched, so a failed read leaves the earlier
        // services in place.
        std::vector<Grade::Linha> linhas;
        for (const ServicoPicker& s : servicosPorNomePicker(texto)) linhas.push_back({{s.nome, s.preco, s.cd}});
        Grid2->preenche(std::move(linhas));
    });
    // Stands after tenta and not in its body, where a failed read would skip it.
    cursorNormal();
}

// Fills the product grid alone and leaves the services as they are. An empty category keeps the
// current list.
void venda_produto::pesquisaCategoria() {
    const QString texto = A5->currentText();
    if (!texto.isEmpty()) {
        comAmpulheta(kFalhaLeitura, [&] { preencheProdutos(Grid1, produtosPorCategoria(texto)); });
    }
}

void venda_produto::escolheProduto(int linha) {
    const QString cd = Grid1->texto(linha, 5);
    const auto f = aoEscolher;
    descarrega();
    if (f) f(cd);
}

void venda_produto::escolheServico(int linha) {
    // The prefix tells services from products at item entry: a service stored as "000012" goes out
    // as "S000012", and entraItem drops the S and looks up the next six characters among the
    // services.
    const QString cd = QStringLiteral("S") + Grid2->texto(linha, 3);
    const auto f = aoEscolher;
    descarrega();
    if (f) f(cd);
}

// --- clients

venda_cliente::venda_cliente()
    : JanelaVenda(QStringLiteral("venda_cliente"), QStringLiteral("Pesquisa cliente"), 11835, 6585) {
    // The inherited label takes the name Label1 in this window, because Label2 goes to the address
    // legend below.
    Label2->setObjectName(QStringLiteral("Label1"));
    const QFont fonte = verdana(15);
    corpo->addWidget(Label3 = legenda(QStringLiteral("Digite uma parte do nome  tecle enter")));
    Label3->setObjectName(QStringLiteral("Label3"));
    A1 = new QLineEdit(this);
    A1->setObjectName(QStringLiteral("A1"));
    A1->setFont(fonte);
    corpo->addWidget(A1);
    corpo->addWidget(LabelEndereco = legenda(QStringLiteral("Digite uma parte do endereço e tecle enter")));
    LabelEndereco->setObjectName(QStringLiteral("Label2"));
    auto* linha = new QHBoxLayout;
    a2 = new QLineEdit(this);
    a2->setObjectName(QStringLiteral("a2"));
    a2->setFont(fonte);
    Image1 = new Figura(QStringLiteral("Image1"), QStringLiteral("Novo"), this);
    Image1->setStyleSheet(QStringLiteral("background: #2e8b57; color: white; font-weight: bold"));
    Image1->setMinimumSize(90, 36);
    linha->addWidget(a2, 1);
    linha->addWidget(Image1);
    corpo->addLayout(linha);
    Grid1 = gradePicker(QStringLiteral("Grid1"),
                        {QStringLiteral("Ver"), QStringLiteral("Nome"), QStringLiteral("Telefone"),
                         QStringLiteral("Endereço"), QStringLiteral("Controle")},
                        this);
    Grid1->setColumnWidth(1, 300);
    Grid1->setColumnWidth(3, 220);
    corpo->addWidget(Grid1, 1);
    setTabOrder(A1, a2);

    A1->installEventFilter(this);
    a2->installEventFilter(this);
    connect(Grid1, &Grade::duploClique, this, [this](int r, int) { escolhe(r); });
    connect(Image1, &QPushButton::clicked, this, &venda_cliente::novo);
    // The earlier connection is cut first, so a click on the band runs just this function and
    // unloads the window once.
    disconnect(Image7, nullptr, this, nullptr);
    connect(Image7, &QPushButton::clicked, this, [this] {
        const auto f = aoFecharPelaFaixa;
        descarrega();
        if (f) f();
    });
}

void venda_cliente::carrega() {
    JanelaVenda::carrega();
    A1->setFocus(Qt::OtherFocusReason);
}

bool venda_cliente::eventFilter(QObject* o, QEvent* e) {
    auto* le = qobject_cast<QLineEdit*>(o);
    if (le && e->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, le, [le] { le->selectAll(); });
    } else if (le && e->type() == QEvent::FocusOut && focoDoUsuario(e)) {
        // The box a2 searches column A6, the one the grid shows under "Endereço".
        if (le == A1) pesquisa(QStringLiteral("A1"), A1->text());
        else if (le == a2) pesquisa(QStringLiteral("A6"), a2->text());
    }
    return JanelaVenda::eventFilter(o, e);
}

bool venda_cliente::teclaForm(QKeyEvent* e) {
    if (const int r = linhaPorEnter(e, Grid1); r >= 0) {
        escolhe(r);
        return true;
    }
    return JanelaVenda::teclaForm(e);
}

// An empty text keeps the clients already listed and just restores the cursor.
void venda_cliente::pesquisa(const QString& coluna, const QString& texto) {
    if (texto.isEmpty()) {
        cursorNormal();
        return;
    }
    ampulheta();
    // Cleared before the read, so after a failure the grid is empty and does not show clients of
    // the previous search.
    Grid1->limpa();
    tenta(kFalhaLeitura, [&] {
        const Db db = Db::open(arq::cavoro2());
        // The column name becomes part of the SQL, so callers pass a fixed name; the typed text is
        // bound as a value. The rowid gives clients of equal sort key a stable order.
        const auto linhas = db.query(QStringLiteral("SELECT %1 FROM cada WHERE %2 ORDER BY A1_k, rowid")
                                         .arg(Carimbo::colunas(), arq::cavoro2().table(QStringLiteral("cada"))->parece(coluna)),
                                     {contem(texto)});
        std::vector<Grade::Linha> grade;
        grade.reserve(linhas.size());
        // Each line keeps its client's row: an older file may hold one code on two clients.
        for (const Row& l : linhas)
            grade.push_back({{l.text(QStringLiteral("a1")), l.text(QStringLiteral("a3")), l.text(QStringLiteral("a6")),
                              l.text(QStringLiteral("cd"))},
                             true, -1, {}, Carimbo::daLinha(db, QStringLiteral("cada"), QStringLiteral("cd"), l)});
        Grid1->preenche(std::move(grade));
    });
    cursorNormal();
}

// Name and phone come from the chosen row itself, not from a new look-up by code, so two clients
// sharing a code are not confused.
void venda_cliente::escolhe(int linha) {
    const QString nome = Grid1->texto(linha, 1);
    const QString tel = Grid1->texto(linha, 2);
    const auto f = aoEscolher;
    descarrega();
    if (f) f(nome, tel);
}

void venda_cliente::novo() {
    if (!direito(area::Clientes, operacao::Acesso)) return;
    // Asked before form, which loads the editor if needed; asked afterwards, the answer would be
    // yes even for a new one. An editor already open may still hold another client and has to be
    // emptied.
    const bool jaAberto = carregado<clientes_grava>();
    clientes_grava& editor = form<clientes_grava>();
    // The editor opens empty, for a new client.
    if (jaAberto) editor.limpa();
    dialogs().modal(&editor);
}

}  // namespace cavoro
