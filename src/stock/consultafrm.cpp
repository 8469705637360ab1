/*
 * Runs two screens: the price lookup with its search boxes and grid, and the pop-up that shows one
 * product. A search that goes ahead passes through executa, which fetches the rows and gives them
 * to mostra; mostra fills the grid and codigos_ side by side, so that a row number leads back to a
 * product code. A double click opens consulta_indi with that code and the name in the row. There
 * carregaProduto reads the product by code or by name, depending on whether the name box still
 * holds the name that belongs to the code.
 */
#include "stock/consultafrm.h"

#include "catalogue/caixavalor.h"
#include "catalogue/estoque.h"
#include "catalogue/fotos.h"
#include "common/programfolder.h"
#include "common/ui/estilo.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/rights.h"
#include "common/ui/telas.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

namespace cavoro {
namespace {

// Selects a box's text from the caret to its end (all of it when the caret is at the start).
void selecionaDoCursor(QLineEdit* e) {
    // Waits until the current event is done, because the rest of the focus or click handling can
    // still move the caret and drop a selection. The length passed is that of the whole text, and
    // setSelection stops at the end: with the caret at 3 in eight characters, the last five are
    // selected. The timer is tied to the box, so it does not fire once the box is gone.
    QTimer::singleShot(0, e, [e] { e->setSelection(e->cursorPosition(), int(e->text().size())); });
}

}  // namespace

consultafrm::consultafrm() : TelaCadastro(QStringLiteral("consultafrm"), QStringLiteral("Consulta Preço"), false) {
    auto* g = new QGridLayout;
    corpo->addLayout(g);
    const QFont fonte = fonteCaixaCadastro();
    A1 = new QLineEdit(this);
    A1->setObjectName(QStringLiteral("A1"));
    A2 = new QLineEdit(this);
    A2->setObjectName(QStringLiteral("A2"));
    A5 = comboEditavel(QStringLiteral("A5"), fonte.pointSizeF(), this);
    for (QWidget* w : {static_cast<QWidget*>(A1), static_cast<QWidget*>(A2)}) w->setFont(fonte);
    Image10 = new Figura(QStringLiteral("Image10"), QStringLiteral("Pesquisa"), this);
    Image6 = new Figura(QStringLiteral("Image6"), QStringLiteral("Pesquisa  F4"), this);
    Image7 = new Figura(QStringLiteral("Image7"), QStringLiteral("Pesquisa"), this);
    Image11 = new Figura(QStringLiteral("Image11"), QStringLiteral("Promoções"), this);
    for (Figura* f : {Image10, Image6, Image7, Image11}) f->setMinimumSize(120, 40);
    g->addWidget(legendaCadastro(QStringLiteral("Digite uma parte do nome"), this), 0, 0);
    g->addWidget(A1, 1, 0);
    g->addWidget(Image10, 1, 1);
    g->addWidget(legendaCadastro(QStringLiteral("Digite uma parte do código"), this), 0, 2);
    g->addWidget(A2, 1, 2);
    g->addWidget(Image6, 1, 3);
    g->addWidget(legendaCadastro(QStringLiteral("Selecione a categoria"), this), 2, 0);
    g->addWidget(A5, 3, 0);
    g->addWidget(Image7, 3, 1);
    g->addWidget(Image11, 3, 3);
    g->setColumnStretch(0, 3);
    g->setColumnStretch(2, 2);

    Grid1 = gradeCadastro({QStringLiteral("Ver          "),
                           QStringLiteral(" Nome                                                       "),
                           QStringLiteral("Estoque "), QStringLiteral(" Venda  1      "), QStringLiteral(" Venda    2    "),
                           QStringLiteral("Código de barras  ")},
                          this);
    Grid1->linhasDeFiguras();
    Grid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    corpo->addWidget(Grid1, 1);
    auto* teclas = legendaCadastro(
        QStringLiteral("F2 - Orçamento     F3 - Venda     F4 - Código de barras     F5 - NFC-e     Esc - volta"), this);
    corpo->addWidget(teclas);

    setTabOrder(A1, A2);
    setTabOrder(A2, A5);
    setTabOrder(A5, Grid1);
    // The casts give the braced list one element type, which line edits and a combo box do not
    // share. These three are watched for the focus changes and key presses that eventFilter
    // handles.
    for (QWidget* w : {static_cast<QWidget*>(A1), static_cast<QWidget*>(A2), static_cast<QWidget*>(A5)})
        w->installEventFilter(this);
    connect(Image10, &QPushButton::clicked, this, &consultafrm::pesquisaNome);
    connect(Image6, &QPushButton::clicked, this, &consultafrm::pesquisaBarras);
    connect(Image7, &QPushButton::clicked, this, &consultafrm::pesquisaCategoria);
    connect(Image11, &QPushButton::clicked, this, &consultafrm::promocoes);
    // The column is dropped, so a double click in any cell of the row opens the detail.
    connect(Grid1, &Grade::duploClique, this, [this](int linha, int) { detalhe(linha); });
}

void consultafrm::carrega() {
    TelaCadastro::carrega();
    tenta(QStringLiteral("Não foi possível ler as categorias."), [&] { A5->addItems(consulta::categorias()); });
    // Filling an empty combo box makes its first item current; clearing the text keeps a category
    // from looking chosen.
    A5->setEditText(QString());
}

bool consultafrm::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: passaPara(QStringLiteral("ORÇAMENTO"), QStringLiteral("pedido")); return true;
    case Qt::Key_F3: passaPara(QStringLiteral("VENDAS"), QStringLiteral("venda")); return true;
    case Qt::Key_F4: pesquisaBarras(); return true;
    case Qt::Key_F5: passaPara(QStringLiteral("NOTA FISCAL"), QStringLiteral("nfe_inicio")); return true;
    case Qt::Key_Escape: descarrega(); return true;
    default: return false;
    }
}

// The lookup closes last, and only when abreTela answers true. Without the right, or when the
// screen does not open, it stays with its list.
void consultafrm::passaPara(const QString& area, const QString& tela) {
    if (!direito(area, QStringLiteral("ACESSO"))) return;
    if (abreTela(tela)) descarrega();
}

// Row r of the grid and entry r of codigos_ are written in the same pass, and detalhe relies on
// that match. Code that sorts, adds or removes rows must do the same to codigos_, or a double
// click opens another product.
void consultafrm::mostra(const std::vector<consulta::Linha>& l) {
    // Loaded once, at the first list shown, and shared by later calls.
    static const QIcon ver(caminho(QStringLiteral("v.jpg")));
    Grid1->limpa();
    codigos_.clear();
    for (const consulta::Linha& x : l) {
        // Column 0 holds just the picture, so the name lands in column 1, where detalhe reads it
        // back.
        const int r = Grid1->adiciona({QString(), x.nome, x.estoque, x.preco1, x.preco2, x.barras});
        Grid1->defineFigura(r, 0, ver);
        codigos_.push_back(x.cd);
    }
    Grid1->listra();
    Grid1->scrollToTop();
}

// With comAmpulheta the old rows go before the query starts, so the grid is empty while it runs.
// Without it they stay in view until the new ones are ready.
void consultafrm::executa(const std::function<std::vector<consulta::Linha>()>& lista, bool comAmpulheta) {
    if (comAmpulheta) {
        Grid1->limpa();
        codigos_.clear();
        ampulheta();
    }
    // lista() finishes before mostra clears anything, so a read that throws does not leave a
    // half-filled grid.
    tenta(QStringLiteral("Não foi possível ler os produtos."), [&] { mostra(lista()); });
    if (comAmpulheta) cursorNormal();
}

// Runs as the name box takes the focus, so it skips the hourglass and the early clearing of the
// grid: the rows shown are swapped once the new ones have been read.
void consultafrm::primeiros30() {
    cursorNormal();
    executa([] { return consulta::primeiros(30); }, false);
}

void consultafrm::pesquisaNome() {
    const QString t = A1->text();
    // Without a text, the first ten by name.
    if (t.isEmpty()) executa([] { return consulta::primeiros(10); }, true);
    else executa([t] { return consulta::porNome(t); }, true);
}

void consultafrm::pesquisaBarras() {
    const QString t = A2->text();
    if (t.isEmpty()) {
        // Nothing to look for: the list on the screen stays.
        cursorNormal();
        return;
    }
    executa([t] { return consulta::porBarras(t); }, true);
}

// An empty box is refused with a message, unlike in the barcode search, which returns without one.
// In both cases the list on the screen stays.
void consultafrm::pesquisaCategoria() {
    const QString t = A5->currentText();
    if (t.isEmpty()) {
        recusaCampo(A5, QStringLiteral("Selecione a categoria antes de pesquisar."));
        return;
    }
    executa([t] { return consulta::porCategoria(t); }, true);
}

void consultafrm::promocoes() {
    cursorNormal();
    executa(&consulta::promocao, false);
}

void consultafrm::detalhe(int linha) {
    // A row without a code behind it opens nothing: -1, a number past the end, or any row while
    // codigos_ is empty.
    if (linha < 0 || linha >= int(codigos_.size())) return;
    abreTela(QStringLiteral("consulta_indi"),
             {{QStringLiteral("codigo"), codigos_[size_t(linha)]}, {QStringLiteral("nome"), Grid1->texto(linha, 1)}});
}

bool consultafrm::eventFilter(QObject* o, QEvent* e) {
    // Completion comes first, and a key it takes goes no further; the others reach the base class
    // below.
    if (e->type() == QEvent::KeyPress && completaDigitado(o, e, A5)) return true;
    if (e->type() == QEvent::FocusIn && focoDoUsuario(e)) {
        if (o == A1) {
            selecionaDoCursor(A1);
            // Entering the name box replaces whatever list is shown, a search result included,
            // with the first 30 products.
            primeiros30();
        } else if (o == A2) {
            selecionaDoCursor(A2);
        }
    } else if (e->type() == QEvent::FocusOut && focoDoUsuario(e) && o == A5 && A5->lineEdit()) {
        A5->lineEdit()->selectAll();
    }
    return TelaCadastro::eventFilter(o, e);
}

void mostraConsulta() {
    consultafrm& c = mostraNaFrente<consultafrm>();
    c.A1->setFocus(Qt::OtherFocusReason);
    // Asked for outright, because setFocus on a box that already has the focus sends no focus
    // event and the list would not be renewed.
    c.primeiros30();
}

// --- the product detail

consulta_indi::consulta_indi() : Form(QStringLiteral("consulta_indi")) {
    janelaSemMoldura(this, QColor(0xE0, 0xE0, 0xE0), 11895, 7185);
    setWindowFlag(Qt::Tool);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 10);
    QFont ft = verdana(14, true);
    const Faixa faixa =
        montaFaixa(this, QStringLiteral("Consulta"), {kCorFaixa, ft, 0, 20, QStringLiteral("Esc - volta"), QStringLiteral("x")});
    Image7 = faixa.Image1;
    Image7->setObjectName(QStringLiteral("Image7"));
    // The heading is the first label inside the band; the next line relies on the band holding at
    // least one.
    doc = Image7->findChildren<QLabel*>().value(0);
    doc->setObjectName(QStringLiteral("doc"));
    raiz->addWidget(Image7);

    auto* meio = new QHBoxLayout;
    meio->setContentsMargins(14, 8, 14, 0);
    raiz->addLayout(meio, 1);
    auto* foto = new QVBoxLayout;
    IMG1 = new QLabel(this);
    IMG1->setObjectName(QStringLiteral("IMG1"));
    IMG1->setFrameShape(QFrame::Box);
    IMG1->setFixedSize(px(4800), px(4800));
    // The picture is stretched to the fixed square, whatever its proportions.
    IMG1->setScaledContents(true);
    // More than a display: carregaProduto takes the product code from this label's text.
    NR = new QLabel(this);
    NR->setObjectName(QStringLiteral("NR"));
    F1 = new QLineEdit(this);
    F1->setObjectName(QStringLiteral("F1"));
    F1->setEnabled(false);
    foto->addWidget(IMG1);
    foto->addWidget(NR);
    foto->addWidget(F1);
    foto->addStretch();
    meio->addLayout(foto);

    const QFont fonte = fonteCaixaCadastro();
    auto* g = new QGridLayout;
    meio->addLayout(g, 1);
    const auto texto = [&](const char* n, bool habilitada) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(n));
        e->setFont(fonte);
        e->setStyleSheet(corTexto(kCorLegenda));
        e->setEnabled(habilitada);
        return e;
    };
    // Of the boxes made by texto this is the enabled one, since a name typed here picks another
    // product.
    A3 = texto("A3", true);
    A4 = texto("A4", false);
    // The limit holds for setText too, so a longer stored unit shows just its first two
    // characters.
    A4->setMaxLength(2);
    A1 = texto("A1", false);
    A12 = new CaixaValor(QStringLiteral("A12"), QString(), true, this);
    A13 = new CaixaValor(QStringLiteral("A13"), QString(), true, this);
    estoque = new CaixaValor(QStringLiteral("estoque"), QString(), false, this);
    estoque->setStyleSheet(QStringLiteral("QLineEdit { color: #404040; background-color: #FFC080 }"));
    A15 = new QPlainTextEdit(this);
    A15->setObjectName(QStringLiteral("A15"));
    A15->setEnabled(false);
    g->addWidget(comLegenda(QStringLiteral("Nome do produto"), A3, this), 0, 0, 1, 3);
    g->addWidget(comLegenda(QStringLiteral("Unidade"), A4, this), 1, 0);
    g->addWidget(comLegenda(QStringLiteral("Código interno"), A1, this), 1, 1, 1, 2);
    g->addWidget(comLegenda(QStringLiteral("Valor de Venda 1"), A12, this), 2, 0);
    g->addWidget(comLegenda(QStringLiteral("Valor de Venda 2"), A13, this), 2, 1);
    g->addWidget(comLegenda(QStringLiteral("Estoque atual"), estoque, this), 2, 2);
    g->addWidget(comLegenda(QStringLiteral("Observações:"), A15, this), 3, 0, 1, 3);
    g->setRowStretch(3, 1);
    A3->installEventFilter(this);
}

void consulta_indi::carrega() { centraliza(this); }

bool consulta_indi::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        descarrega();
        return true;
    }
    return false;
}

// Code, name and nomeEntregue_ must be set before the load: the name box matching nomeEntregue_ is
// what makes carregaProduto search by code. The product is read before the window is shown.
void consulta_indi::abre(const QString& cd, const QString& nome) {
    NR->setText(cd);
    A3->setText(nome);
    nomeEntregue_ = nome;
    carregaProduto();
    dialogs().modal(this);
}

void consulta_indi::carregaProduto() {
    tenta(QStringLiteral("Não foi possível ler o produto."), [&] {
        // The product handed over is found by its code; a name typed since by its name.
        const std::optional<consulta::Detalhe> d = A3->text() == nomeEntregue_ && !NR->text().isEmpty()
                                                        ? consulta::detalhePorCodigo(NR->text())
                                                        : consulta::detalhePorNome(A3->text());
        if (d) {
            NR->setText(d->cd);
            // From here on the typed name belongs to the code in NR. Coming back to the box
            // without changing it reads by code and finds the same product, even when several
            // share the name.
            nomeEntregue_ = A3->text();
            A1->setText(d->interno);
            A4->setText(d->unidade);
            A12->setText(d->preco1);
            A13->setText(d->preco2);
            A15->setPlainText(d->obs);
            F1->setText(d->foto);
        }
        // Cleared first, so a product without a picture does not show the one before it.
        IMG1->clear();
        const QString arquivo = F1->text().isEmpty() ? QString() : caminhoFoto(F1->text());
        if (!arquivo.isEmpty()) IMG1->setPixmap(QPixmap(arquivo));
        // Without a code there is no product to count, so 0 is shown and no stock is read.
        estoque->setText(NR->text().isEmpty() ? QStringLiteral("0") : textoQuantidade(estoqueAtual(NR->text())));
        // Must come after the photo look-up, which takes the text of F1 as a file name and would
        // otherwise go looking for this notice.
        if (F1->text().isEmpty()) F1->setText(QStringLiteral("Sem foto"));
    });
    cursorNormal();
}

bool consulta_indi::eventFilter(QObject* o, QEvent* e) {
    // The read follows the focus entering the name box, not each letter typed in it. While the
    // window is not visible it is left to abre.
    if (o == A3 && e->type() == QEvent::FocusIn && focoDoUsuario(e) && isVisible()) carregaProduto();
    return Form::eventFilter(o, e);
}

}  // namespace cavoro
