/*
 * Runs the screen that lists stock documents and leads from there to the editor. Each search hands
 * paginado a function that opens a reader; paginado keeps it in leitor_ and fills Grid1 a page at
 * a time, every row carrying its Carimbo. When the stock file changes, the kept function is run
 * again, so the same search comes back. A double click acts by column: the delete picture uses the
 * row's Carimbo, the edit picture passes the code in the last column to estoque_grava.
 */
#include "stock/estoque_inicial.h"

#include "common/ui/releitura.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/ui/regradata.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/rights.h"
#include "common/ui/cale.h"
#include "stock/arquivos.h"
#include "stock/estoque_grava.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QTimer>

namespace cavoro {

estoque_inicial::estoque_inicial() : TelaCadastro(QStringLiteral("estoque_inicial"), QStringLiteral("Estoque"), false) {
    auto* g = new QGridLayout;
    corpo->addLayout(g);
    const QFont fonte = fonteCaixaCadastro();
    const auto data = [&](const char* n) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(n));
        e->setInputMask(QStringLiteral("99/99/9999; "));
        e->setFont(fonte);
        e->setMaximumWidth(180);
        e->installEventFilter(this);
        regraData(e);
        return e;
    };
    D1 = data("D1");
    D2 = data("D2");
    Command25 = botaoCalendario(QStringLiteral("Command25"), this);
    Command1 = botaoCalendario(QStringLiteral("Command1"), this);
    Image10 = new Figura(QStringLiteral("Image10"), QStringLiteral("Pesquisa"), this);
    cdc = new QLineEdit(this);
    cdc->setObjectName(QStringLiteral("cdc"));
    cdc->setFont(fonte);
    Image6 = new Figura(QStringLiteral("Image6"), QStringLiteral("Pesquisa"), this);
    Image14 = new Figura(QStringLiteral("Image14"), QStringLiteral("Nova entrada"), this);
    A1 = new QLineEdit(this);
    A1->setObjectName(QStringLiteral("A1"));
    A1->setFont(fonte);
    A1->installEventFilter(this);
    Image13 = new Figura(QStringLiteral("Image13"), QStringLiteral("Pesquisa"), this);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Ver todos"), this);
    for (Figura* f : {Image10, Image6, Image14, Image13, Image12}) f->setMinimumSize(120, 40);

    g->addWidget(legendaCadastro(QStringLiteral("Data inical"), this), 0, 0);
    g->addWidget(legendaCadastro(QStringLiteral("Data final"), this), 0, 2);
    g->addWidget(D1, 1, 0);
    g->addWidget(Command25, 1, 1);
    g->addWidget(D2, 1, 2);
    g->addWidget(Command1, 1, 3);
    g->addWidget(Image10, 1, 4);
    g->addWidget(legendaCadastro(QStringLiteral("Código do produto"), this), 0, 6);
    g->addWidget(cdc, 1, 6);
    g->addWidget(Image6, 1, 7);
    g->addWidget(Image14, 1, 9);
    g->setColumnStretch(5, 1);
    g->setColumnStretch(8, 1);
    g->addWidget(legendaCadastro(QStringLiteral("Digite uma parte do nome e clique em pesquisa"), this), 2, 0, 1, 6);
    g->addWidget(A1, 3, 0, 1, 6);
    g->addWidget(Image13, 3, 6);
    g->addWidget(Image12, 3, 7);

    // Positions matter: duploClique reads 0 and 1 as the edit and delete pictures, 4 as the
    // supplier and 6 as the code. A column moved here must be moved there and in the rows paginado
    // builds.
    Grid1 = gradeCadastro({QStringLiteral("  Edita   "), QStringLiteral(" Apaga  "), QStringLiteral(" Data          "),
                           QStringLiteral("  Operação        "),
                           QStringLiteral(" Fornecedor                                                                          "),
                           QStringLiteral("  Documento    "), QStringLiteral(" Controle")},
                          this);
    Grid1->linhasDeFiguras();
    corpo->addWidget(Grid1, 1);

    // In the order the boxes are drawn: the period, the product code beside it, the name below.
    setTabOrder(D1, D2);
    setTabOrder(D2, cdc);
    setTabOrder(cdc, A1);
    setTabOrder(A1, Grid1);

    connect(Command25, &QPushButton::clicked, this, [this] { calendario(D1); });
    connect(Command1, &QPushButton::clicked, this, [this] { calendario(D2); });
    connect(Image10, &QPushButton::clicked, this, &estoque_inicial::listaPeriodo);
    connect(Image12, &QPushButton::clicked, this, &estoque_inicial::listaTodos);
    connect(Image13, &QPushButton::clicked, this, &estoque_inicial::listaFornecedor);
    connect(Image6, &QPushButton::clicked, this, &estoque_inicial::listaProduto);
    connect(Image14, &QPushButton::clicked, this, &estoque_inicial::novaEntrada);
    connect(Grid1, &Grade::duploClique, this, &estoque_inicial::duploClique);
    // leitor_ is empty until the first search has run, so a file change before that lists nothing.
    // The repeat keeps the striping and shows no hourglass, since the user asked for nothing.
    acompanhaArquivos(this, {&arq::cavoro17()}, [this] {
        if (leitor_) paginado(leitor_, false, listrada_);
    });
}

// The day is taken once and held in the function, so a later repeat still lists that day, even
// past midnight.
void estoque_inicial::carrega() {
    TelaCadastro::carrega();
    D1->setText(mostraData(hoje()));
    D2->setText(mostraData(hoje()));
    Grid1->limpa();
    paginado([d = hoje()] { return estoque::leitorDoPeriodo(d, d); }, false, true);
}

void estoque_inicial::listaPeriodo() {
    // A date half typed when the picture was clicked takes the box's leaving rule first.
    if (!confereDatas({D1, D2})) return;
    // The dates are copied into the function: a repeat after a file change uses the period
    // searched, not what has since been typed in the boxes.
    const QDate de = leData(D1->text()), ate = leData(D2->text());
    paginado([de, ate] { return estoque::leitorDoPeriodo(de, ate); }, true, true);
}

void estoque_inicial::listaTodos() { paginado([] { return estoque::leitorDeTodos(); }, true, true); }

// The function is taken by value, because the repeat passes leitor_ itself and the first line
// assigns to it.
void estoque_inicial::paginado(std::function<LeitorPaginado()> leitor, bool comAmpulheta, bool listrada) {
    leitor_ = leitor;
    listrada_ = listrada;
    // Every list can hold most of the history (a period of years, "Ver todos", a text found in most
    // documents): the documents as they scroll into view.
    if (comAmpulheta) ampulheta();
    // The grid asks for pages long after this method has returned, so the reader is shared with
    // the callback. Copies of the callback then advance one reading position instead of starting
    // over.
    auto l = std::make_shared<LeitorPaginado>(leitor());
    Grid1->preenchePaginado(
        [l](int n) {
            std::vector<Grade::Linha> out;
            QStringList codigos;
            // A row brings five texts, which fill columns 2 to 6 after the two picture columns;
            // the code, the fifth, lands in column 6.
            for (const Row& r : l->proxima(n)) {
                const estoque::Listado d = estoque::listadoDe(r);
                out.push_back({{d.data, d.operacao, d.fornecedor, d.documento, d.cd}, true});
                codigos << d.cd;
            }
            // The stamps of a page are fetched in one call and matched by index, so codigos must
            // stay in the order of out, with one code per row.
            std::vector<Carimbo> c = estoque::carimbos(codigos);
            for (size_t i = 0; i < out.size(); ++i) out[i].carimbo = std::move(c[i]);
            return out;
        },
        listrada);
    if (comAmpulheta) cursorNormal();
}

// The text is copied at the click, so a repeat searches for it even if A1 has changed since, as
// duploClique does.
void estoque_inicial::listaFornecedor() {
    paginado([t = A1->text()] { return estoque::leitorDoFornecedor(t); }, true, false);
}

void estoque_inicial::listaProduto() {
    paginado([t = cdc->text()] { return estoque::leitorDoProduto(t); }, true, false);
}

void estoque_inicial::novaEntrada() {
    // A saved document on the editor is cleared first, so a new one is never saved over it.
    const bool aberto = carregado<estoque_grava>();
    estoque_grava& e = form<estoque_grava>();
    if (aberto && !e.NR->text().isEmpty()) e.limpa();
    e.mostra();
}

void estoque_inicial::duploClique(int linha, int coluna) {
    const QString cd = Grid1->texto(linha, 6);
    // Done for a double click on any column: the delete question below quotes this name, and
    // Image13 would then search for it.
    A1->setText(Grid1->texto(linha, 4));
    if (coluna == 1) {
        if (!confirmaExclusao(area::Estoque, QStringLiteral("Confirma EXCLUSÃO da movimentação? ") + A1->text())) return;
        // The delete goes by the stamp the row was listed with, not by the bare code. If it fails,
        // the method returns here and the row stays in the grid.
        if (!tenta(QStringLiteral("Não foi possível excluir a movimentação; nada foi excluído."), [&] {
            estoque::apaga(Grid1->carimbo(linha));
        })) return;
        D1->setFocus(Qt::OtherFocusReason);
        Grid1->removeRow(linha);
    } else if (coluna == 0) {
        if (!direito(area::Estoque, operacao::Editar)) return;
        estoque_grava& e = form<estoque_grava>();
        // busca takes the code from NR, so NR is set first; the editor comes to the front only
        // after it has been filled.
        e.NR->setText(cd);
        e.busca();
        e.mostra();
    }
}

// The date in the box goes in as the starting value and d comes back as the chosen one; when
// GetDate returns false the box keeps its text.
void estoque_inicial::calendario(QLineEdit* caixa) {
    QDate d = leData(caixa->text());
    if (form<Cale>().GetDate(d, QStringLiteral("Data"), caixa)) caixa->setText(mostraData(d));
}

// The selections wait for a zero timer because the filter runs before the box handles the event
// itself, which could undo them. In A1 the selection runs from the cursor to the end: with
// "FERRAGEM" and the cursor at 4, the length 8 is cut at the end of the text and "AGEM" is
// selected.
bool estoque_inicial::eventFilter(QObject* o, QEvent* e) {
    if ((o == D1 || o == D2) && e->type() == QEvent::FocusIn) {
        auto* c = static_cast<QLineEdit*>(o);
        QTimer::singleShot(0, c, [c] { c->selectAll(); });
    } else if (o == A1 && e->type() == QEvent::FocusIn && focoDoUsuario(e)) {
        QTimer::singleShot(0, A1, [this] { A1->setSelection(A1->cursorPosition(), int(A1->text().size())); });
    }
    return TelaCadastro::eventFilter(o, e);
}

void mostraEstoqueInicial() {
    estoque_inicial& l = mostraNaFrente<estoque_inicial>();
    l.D1->setFocus(Qt::OtherFocusReason);
}

}  // namespace cavoro
