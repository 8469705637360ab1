/*
 * Shows orders in a grid with a total line, and sends a double click on to the editor or to the
 * deletion. A search is packed as a function in listagem_, with the caption of its total in
 * prefixo_; mostraLista draws whatever that function returns. The function holds copies of the
 * values searched for, so when the order file changes the same search runs again, whatever the
 * boxes hold by then. The column order of the grid is shared by mostraLista and duploClique and
 * must change in both.
 */
#include "orders/pedido.h"
#include "common/ui/releitura.h"
#include "common/ui/icones.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/rights.h"
#include "orders/arquivos.h"
#include "orders/pedido_grava.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QKeyEvent>

namespace cavoro {
namespace {

// Two captions for the same total line: this one goes with the list shown on opening, the other
// with the searches made through busca.
const QString kTotalPedidos = QStringLiteral("Total Pedidos = R$ ");
const QString kTotalObras = QStringLiteral("Total em obras = R$ ");

}  // namespace

pedido::pedido() : TelaCadastro(QStringLiteral("pedido"), QStringLiteral("Pedido"), false) {
    auto* g = new QGridLayout;
    corpo->addLayout(g);
    cabecalho = new CabecalhoPeriodo(this, g, CabecalhoPeriodo::Estilo::Cadastro);
    // The controls are unpacked by position, so this order must follow the one controles()
    // returns.
    std::tie(D1, Command25, D2, Command1, Image10) = cabecalho->controles();
    g->addWidget(legendaCadastro(QStringLiteral("Número do pedido"), this), 0, 5, 1, 2);
    cdc = cabecalho->caixaBusca(QStringLiteral("cdc"));
    Image2 = new Figura(QStringLiteral("Image2"), QString(), this);
    poeIcone(Image2, iconeLupa(), QStringLiteral("Buscar pelo número"));
    g->addWidget(cdc, 1, 5);
    g->addWidget(Image2, 1, 6);
    Image14 = new Figura(QStringLiteral("Image14"), QStringLiteral("F1 Novo Pedido"), this);
    g->addWidget(Image14, 1, 7);
    g->addWidget(legendaCadastro(QStringLiteral("Busca por status"), this), 2, 0, 1, 3);
    a1 = comboEditavel(QStringLiteral("a1"), 14.25, this);
    escolhaDaLista(a1, pedidos::status(), true);
    Image7 = new Figura(QStringLiteral("Image7"), QString(), this);
    poeIcone(Image7, iconeLupa(), QStringLiteral("Buscar pelo status"));
    g->addWidget(a1, 3, 0, 1, 3);
    g->addWidget(Image7, 3, 3);
    g->addWidget(legendaCadastro(QStringLiteral("Busca por cliente (digite uma parte do nome)"), this), 2, 4, 1, 3);
    a7 = comboEditavel(QStringLiteral("a7"), 14.25, this);
    Image3 = new Figura(QStringLiteral("Image3"), QString(), this);
    poeIcone(Image3, iconeLupa(), QStringLiteral("Buscar pelo cliente"));
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Ver todos"), this);
    g->addWidget(a7, 3, 4, 1, 2);
    g->addWidget(Image3, 3, 6);
    g->addWidget(Image12, 3, 7);
    // An editable combo box has an inner line edit for the typing, so the filter is set on both
    // objects.
    for (QComboBox* c : {a1, a7}) {
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
        cabecalho->selecionaAoEntrar(c->lineEdit());
    }

    // Column 0 edits, column 1 deletes and column 7 carries the order number; duploClique relies
    // on these positions.
    Grid1 = gradeCadastro({QStringLiteral("  Edita   "), QStringLiteral(" Apaga  "), QStringLiteral(" Data              "),
                           QStringLiteral(" Vendedor                          "),
                           QStringLiteral(" Status                                   "),
                           QStringLiteral(" Cliente                                               "),
                           QStringLiteral("  Valor          "), QStringLiteral(" Controle ")},
                          this);
    Grid1->linhasDeFiguras();
    corpo->addWidget(Grid1, 1);
    nr = cabecalho->rotuloTotal(QStringLiteral("nr"));
    corpo->addWidget(nr);

    connect(Image10, &QPushButton::clicked, this, &pedido::listaPeriodo);
    connect(Image12, &QPushButton::clicked, this, &pedido::listaTodos);
    connect(Image2, &QPushButton::clicked, this, &pedido::listaNumero);
    connect(Image7, &QPushButton::clicked, this, &pedido::listaStatus);
    connect(Image3, &QPushButton::clicked, this, &pedido::listaCliente);
    connect(Image14, &QPushButton::clicked, this, [this] { novo(true); });
    connect(Grid1, &Grade::duploClique, this, &pedido::duploClique);
    // The test of listagem_ covers a file change that comes before carrega has chosen a first
    // list.
    acompanhaArquivos(this, {&arq::cavoro70x()}, [this] {
        if (listagem_) tenta([&] { mostraLista(listagem_(), prefixo_); });
    });
}

// Sets listagem_ and prefixo_ itself instead of calling busca, which would put the caption of the
// searches on the opening list.
void pedido::carrega() {
    TelaCadastro::carrega();
    cabecalho->definePeriodo(hoje(), hoje());
    a1->setEditText(QString());
    // The day is copied in, so a list left open past midnight still repeats the day it was opened
    // on.
    listagem_ = [d = hoje()] { return pedidos::doPeriodo(d, d); };
    prefixo_ = kTotalPedidos;
    tenta([&] { mostraLista(listagem_(), prefixo_); });
}

// F1 leaves the list open behind the editor, while the Image14 button passes true to novo and
// closes it.
bool pedido::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape: descarrega(); return true;
    case Qt::Key_F1: novo(false); return true;
    default: return false;
    }
}

void pedido::mostraLista(const std::vector<pedidos::Listado>& l, const QString& prefixo) {
    Grid1->limpa();
    for (const pedidos::Listado& x : l) {
        // The stamp is stored with the row, because duploClique hands it to pedidos::apaga when
        // the order is deleted.
        const int r = Grid1->adiciona({x.data, x.vendedor, x.status, x.cliente, x.valor, x.cd}, true, x.carimbo);
        Grid1->defineTexto(r, 1, QStringLiteral(" "));
    }
    Grid1->listra();
    // The stripes leave the last cell current: the list is still read from its first column.
    Grid1->horizontalScrollBar()->setValue(0);
    nr->setText(pedidos::linhaTotal(prefixo, l));
}

// The function is kept before it runs, so even if the listing fails the next file change repeats
// this search and not the one before.
void pedido::busca(std::function<std::vector<pedidos::Listado>()> f) {
    listagem_ = std::move(f);
    prefixo_ = kTotalObras;
    comAmpulheta([&] { mostraLista(listagem_(), prefixo_); });
}

// A period refused by confere() leaves the current list and its stored function untouched. The
// dates are read after that check.
void pedido::listaPeriodo() {
    if (!cabecalho->confere()) return;
    const QDate de = cabecalho->de(), ate = cabecalho->ate();
    busca([de, ate] { return pedidos::doPeriodo(de, ate); });
}

void pedido::listaTodos() { busca([] { return pedidos::todos(); }); }

void pedido::listaNumero() {
    if (cdc->text().isEmpty()) {
        recusaCampo(cdc, QStringLiteral("Digite o número antes."));
        return;
    }
    // The box shows the number as numeroDigitado returns it, and the search uses that same text.
    cdc->setText(pedidos::numeroDigitado(cdc->text()));
    const QString n = cdc->text();
    busca([n] { return pedidos::porNumero(n); });
}

void pedido::listaStatus() {
    if (a1->currentText().isEmpty()) {
        recusaCampo(a1, QStringLiteral("Digite o status antes."));
        return;
    }
    const QString s = a1->currentText();
    busca([s, d = hoje()] { return pedidos::porStatus(s, d); });
}

void pedido::listaCliente() {
    if (a7->currentText().isEmpty()) {
        recusaCampo(a7, QStringLiteral("Digite o nome antes."));
        return;
    }
    const QString s = a7->currentText();
    busca([s, d = hoje()] { return pedidos::porCliente(s, d); });
}

// The list is unloaded last, when the editor is already in front and nothing more here needs the
// list.
void pedido::novo(bool fechaLista) {
    mostraPedidoGrava(true);
    if (fechaLista) descarrega();
}

// Acts on columns 0 and 1; a double click elsewhere in the row does nothing.
void pedido::duploClique(int linha, int coluna) {
    const QString numero = Grid1->texto(linha, 7);
    if (coluna == 1) {
        // Two questions with different weight: a no here cancels everything, while a no to the
        // next one still deletes the order and passes false for its open receivables.
        if (!confirmaExclusao(area::Orcamento, QStringLiteral("Confirma EXCLUSÃO do pedido? ") + numero)) return;
        const bool contas = confirma(QStringLiteral("Deseja excluir também as contas a receber em aberto deste pedido?"));
        // The row leaves the grid after the deletion has succeeded, so a failure keeps the order
        // in view.
        if (!tenta([&] { pedidos::apaga(Grid1->carimbo(linha), contas); })) return;
        Grid1->removeRow(linha);
    } else if (coluna == 0) {
        if (!direito(area::Orcamento, operacao::Editar)) return;
        // The number must be in NR before busca(), which reads it from there. The later
        // mostraPedidoGrava must not be given true: with NR filled it would clear the order just
        // loaded.
        pedido_grava& g = form<pedido_grava>();
        g.NR->setText(numero);
        g.busca();
        mostraPedidoGrava();
    }
}

// Completion serves the status box, which has a fixed list; the client box takes any part of a
// name.
bool pedido::eventFilter(QObject* o, QEvent* e) {
    if (completaDigitado(o, e, a1)) return true;
    return TelaCadastro::eventFilter(o, e);
}

void mostraPedido() { mostraNaFrente<pedido>(); }

}  // namespace cavoro
