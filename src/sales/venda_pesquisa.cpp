/*
 * Builds the sales search window and drives it from its buttons, keys and grid. Today's sales are
 * read in one go through mostraLista, with a total summed from the rows in hand; the other
 * searches go through paginado, which feeds the grid in pages and gets the total separately. Both
 * paths raise listagem_, which tells a late total whether its list is still on the screen. Rows
 * carry a stamp taken when they were read, and a deletion hands that stamp back so that a sale
 * changed meanwhile is refused.
 */
#include "sales/venda_pesquisa.h"
#include "common/ui/figuranatela.h"
#include "common/ui/regradata.h"
#include "common/ui/icones.h"

#include "common/ui/estilo.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/clock.h"
#include "common/ui/dialogs.h"
#include "common/ui/rights.h"
#include "sales/arquivos.h"
#include "sales/venda.h"
#include "settings/usuarios.h"
#include "common/ui/telas.h"
#include "common/ui/cale.h"
#include "common/ui/principal.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace cavoro {
namespace {

const QString kFmtData = QStringLiteral("dd/MM/yyyy");

// The text must match the format in full: a box left blank or half filled gives an invalid QDate,
// not an error.
QDate dataDe(const QLineEdit* e) { return QDate::fromString(e->text(), kFmtData); }


}  // namespace

venda_pesquisa::venda_pesquisa() : Form(QStringLiteral("venda_pesquisa")) {
    setWindowTitle(QStringLiteral("PDV - Pesquisa"));
    janelaSemMoldura(this, Qt::white, 15000, 10000);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    // The shared band: title, company name and the close mark at its right end; a click closes.
    const Faixa faixa = montaFaixa(this, QStringLiteral("PDV - Pesquisa"));
    Image1 = faixa.Image1;
    nome = faixa.nome;
    raiz->addWidget(Image1);

    // The dates: one caption over both boxes ("Data inical", 37 blanks, "Data final"); the first
    // box and its calendar button are as wide as the caption up to "Data final", so each box
    // stands under its own words.
    QLabel* legendaDatas =
        legendaVenda(QStringLiteral("Data inical") + QString(37, u' ') + QStringLiteral("Data final"), this);
    const auto data = [this](const QString& n) {
        auto* e = new QLineEdit(this);
        e->setObjectName(n);
        // The blank character is a space, and text() leaves blanks out but keeps the separators,
        // so an untouched box reads "//" and isEmpty() can't tell that the date is missing.
        e->setInputMask(QStringLiteral("99/99/9999; "));
        e->setMaxLength(10);
        e->installEventFilter(this);
        regraData(e);
        return e;
    };
    D1 = data(QStringLiteral("D1"));
    D2 = data(QStringLiteral("D2"));
    Command25 = botaoCalendario(QStringLiteral("Command25"), this);
    Command1 = botaoCalendario(QStringLiteral("Command1"), this);
    Image10 = new Figura(QStringLiteral("Image10"), QStringLiteral("Pesquisa"), this);
    constexpr int kEspaco = 6;
    constexpr int kBotao = 32;
    Command25->setFixedWidth(kBotao);
    Command1->setFixedWidth(kBotao);
    const int ateFinal = QFontMetrics(legendaDatas->font())
                             .horizontalAdvance(QStringLiteral("Data inical") + QString(37, u' '));
    // D1, its button and the gaps on both sides of the button must add up to the caption's width
    // before "Data final". With ateFinal at 250, D1 gets 250 - 12 - 32 = 206, and D2 starts at 206
    // + 6 + 32 + 6 = 250. The lower limit, one digit wider than a date, keeps the date readable
    // when the caption's font is narrow.
    D1->setFixedWidth(std::max(ateFinal - 2 * kEspaco - kBotao, QFontMetrics(D1->font()).horizontalAdvance(QStringLiteral("00/00/00000"))));
    D2->setFixedWidth(D1->width());
    auto* datas = new QHBoxLayout;
    datas->setSpacing(kEspaco);
    for (QWidget* w : {static_cast<QWidget*>(D1), static_cast<QWidget*>(Command25), static_cast<QWidget*>(D2),
                       static_cast<QWidget*>(Command1), static_cast<QWidget*>(Image10)})
        datas->addWidget(w);
    datas->addStretch();

    A1 = new QLineEdit(this);
    A1->setObjectName(QStringLiteral("A1"));
    A1->setMinimumWidth(px(5600));
    A1->installEventFilter(this);
    Image7 = new Figura(QStringLiteral("Image7"), QString(), this);
    poeIcone(Image7, iconeLupa(), QStringLiteral("Buscar pelo nome"));
    a7 = new QComboBox(this);
    a7->setObjectName(QStringLiteral("a7"));
    a7->setEditable(true);
    // Pressing Enter on a typed name must not add it to the list of sellers.
    a7->setInsertPolicy(QComboBox::NoInsert);
    a7->setMinimumWidth(px(3400));
    a7->installEventFilter(this);
    Image3 = new Figura(QStringLiteral("Image3"), QString(), this);
    poeIcone(Image3, iconeLupa(), QStringLiteral("Buscar pelo vendedor"));
    for (QPushButton* b : {static_cast<QPushButton*>(Image7), static_cast<QPushButton*>(Image3)}) b->setFixedWidth(36);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Ver todos"), this);
    auto* buscas = new QGridLayout;
    buscas->setHorizontalSpacing(kEspaco);
    buscas->addWidget(legendaVenda(QStringLiteral("Digite uma parte do nome"), this), 0, 0, 1, 2);
    buscas->addWidget(legendaVenda(QStringLiteral("Busca por vendedor"), this), 0, 3, 1, 3);
    buscas->addWidget(A1, 1, 0);
    buscas->addWidget(Image7, 1, 1);
    // Column 2 holds no widget; it is the gap between the name search and the seller search.
    buscas->setColumnMinimumWidth(2, 18);
    buscas->addWidget(a7, 1, 3);
    buscas->addWidget(Image3, 1, 4);
    buscas->addWidget(Image12, 1, 5);
    // The empty last column takes the spare width, so the boxes stay together at the left.
    buscas->setColumnStretch(6, 1);

    auto* topo = new QVBoxLayout;
    topo->setContentsMargins(12, 4, 12, 4);
    topo->addWidget(legendaDatas);
    topo->addLayout(datas);
    topo->addLayout(buscas);
    raiz->addLayout(topo);

    // duploClique depends on this column order: 0 edits, 1 deletes and 5 holds the sale's number.
    // Moving a heading means changing the indexes there too.
    Grid1 = new Grade(QStringLiteral("Grid1"),
                      {pad(QStringLiteral("Edita"), 8, 2), pad(QStringLiteral("Apaga"), 7, 1), pad(QStringLiteral("Data"), 18, 1),
                       pad(QStringLiteral("Cliente"), 78, 1), pad(QStringLiteral("Valor"), 15, 2),
                       pad(QStringLiteral("Número"), 8, 1)},
                      this);
    Grid1->verticalHeader()->setMinimumSectionSize(px(850));
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    raiz->addWidget(Grid1, 1);
    NR = new QLabel(this);
    NR->setObjectName(QStringLiteral("NR"));
    NR->setFont(verdana(14, true));
    NR->setContentsMargins(12, 4, 12, 0);
    raiz->addWidget(NR);

    connect(Image10, &QPushButton::clicked, this, &venda_pesquisa::listaPeriodo);
    connect(Image7, &QPushButton::clicked, this, &venda_pesquisa::listaCliente);
    connect(Image3, &QPushButton::clicked, this, &venda_pesquisa::listaVendedor);
    connect(Image12, &QPushButton::clicked, this, &venda_pesquisa::listaTodas);
    connect(Command25, &QPushButton::clicked, this, [this] { calendario(D1); });
    connect(Command1, &QPushButton::clicked, this, [this] { calendario(D2); });
    connect(Grid1, &Grade::duploClique, this, &venda_pesquisa::duploClique);
}

// The sellers are read after the list and under their own tenta, apart from the reading of today's
// sales.
void venda_pesquisa::carrega() {
    centraliza(this);
    nome->setText(nomeDoPrincipal());
    D1->setText(hoje().toString(kFmtData));
    D2->setText(hoje().toString(kFmtData));
    listaHoje();
    tenta([&] { a7->addItems(nomesUsuarios()); });
    // Filling an empty combo box selects its first item. Clearing the text opens the search with
    // no seller chosen, which listaVendedor refuses until one is given.
    a7->setCurrentText(QString());
}

void venda_pesquisa::mostraLista(const std::vector<VendaListada>& l) {
    // Raised here as well as in paginado, so a total still being worked out for an earlier paged
    // list can't overwrite the one set below.
    ++listagem_;
    Grid1->setRowCount(0);
    for (const VendaListada& v : l) {
        const int r = Grid1->adiciona({v.data, v.cliente, v.valor, v.numero}, true, v.carimbo);
        Grid1->defineTexto(r, 1, QStringLiteral(" "));
    }
    NR->setText(linhaTotal(l));
}

void venda_pesquisa::listaHoje() {
    // Giving the same day twice covers the whole day, because the period's condition ends before
    // the start of the day after its second date.
    tenta([&] { mostraLista(vendasDoPeriodo(hoje(), hoje())); });
}

void venda_pesquisa::listaPeriodo() {
    // When the dates are refused, the list and total already on the screen stay as they are.
    if (!confereDatas({D1, D2})) return;
    busca(buscaDoPeriodo(dataDe(D1), dataDe(D2)));
}

void venda_pesquisa::busca(const BuscaDeVendas& b) {
    // The key has to tell searches apart, since the total's figure is kept under it: a name search
    // for "mar" gives "venda_pesquisa.cliente.mar". The total's function holds its own copy of b
    // because it can run after this call has returned.
    comAmpulheta([&] { paginado(leitorDe(b), QStringLiteral("venda_pesquisa.") + b.chave, [b] { return linhaTotalDe(b); }); });
}

void venda_pesquisa::paginado(LeitorPaginado leitor, const QString& chave, std::function<QString()> total) {
    // This list's own number, compared with the member when the total arrives: if this list is 7
    // and another search has since made the member 8, the total is dropped.
    const int listagem = ++listagem_;
    // The reader keeps its place between pages, and the grid's callback outlives this call.
    // Sharing it lets copies of the callback continue from the same place; a std::function also
    // needs a callable that can be copied.
    auto l = std::make_shared<LeitorPaginado>(std::move(leitor));
    Grid1->preenchePaginado([l](int n) {
        std::vector<Grade::Linha> out;
        QStringList numeros;
        for (const Row& r : l->proxima(n)) {
            const VendaListada v = vendaDe(r);
            out.push_back({{v.data, v.cliente, v.valor, v.numero}, true});
            numeros << v.numero;
        }
        // One read fetches the stamps for the whole page instead of one per row. They are matched
        // by position, so numeros and out must be filled in step.
        std::vector<Carimbo> c = carimbosDeVendas(numeros);
        for (size_t i = 0; i < out.size(); ++i) out[i].carimbo = std::move(c[i]);
        return out;
    });
    // Stands in until the figure is ready; the rows don't wait for it.
    NR->setText(QStringLiteral("Total vendas = R$ …"));
    mostraFiguraNosRotulos({chave, {&arq::cavoro13()}, std::move(total)}, this, {NR},
                           [this, listagem] { return listagem_ == listagem; });
}

void venda_pesquisa::listaCliente() {
    // An empty name is refused before any search, leaving the current list in place; listaVendedor
    // does the same for the seller.
    if (A1->text().isEmpty()) {
        recusaCampo(A1, kMsgDigiteNome);
        return;
    }
    busca(buscaDoCliente(A1->text()));
}

void venda_pesquisa::listaVendedor() {
    if (a7->currentText().isEmpty()) {
        recusaCampo(a7, kMsgSelecioneVendedor);
        return;
    }
    busca(buscaDoVendedor(a7->currentText()));
}

void venda_pesquisa::listaTodas() {
    comAmpulheta([&] { paginado(leitorDeTodas(), QStringLiteral("venda_pesquisa.todas"), [] { return linhaTotalDeTodas(); }); });
}

void venda_pesquisa::duploClique(int linha, int coluna) {
    // Read before anything else because a deletion removes the row. The number also goes into A1
    // whichever column was clicked.
    const QString numero = Grid1->texto(linha, 5);
    A1->setText(numero);
    if (coluna == 1) {
        if (!direito(area::Vendas, operacao::Apagar)) return;
        dialogs().mensagem(QStringLiteral("ATENÇÃO - AVISO DE  EXCLUSÃO."), Icone::Informacao);
        if (!confirma(QStringLiteral("Confirma EXCLUSÃO da venda? ") + numero)) return;
        // The stamp from the listing goes in rather than the bare number: apagaVenda checks it
        // against the stored rows and throws if they changed or are gone. In that case the row
        // stays in the grid.
        if (!tenta([&] { apagaVenda(Grid1->carimbo(linha)); })) return;
        Grid1->removeRow(linha);
    } else if (coluna == 0) {
        if (!direito(area::Vendas, operacao::Editar)) return;
        venda& t = mostraVenda();
        // busca() takes no argument, so the number must be in the sale's state before it is
        // called.
        t.estado().orca = numero;
        t.busca();
    }
}

void venda_pesquisa::calendario(QLineEdit* caixa) {
    // The calendar starts from the box's date, which may be invalid, and the box is rewritten only
    // when GetDate returns true.
    QDate d = dataDe(caixa);
    if (form<Cale>().GetDate(d, QStringLiteral("Data"), caixa)) caixa->setText(d.toString(kFmtData));
}

// The function keys return true even when the user lacks the right, so a refused key isn't passed
// on to Form. F1 and Esc unload the search; F2 to F5 leave it open behind the other screen.
bool venda_pesquisa::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1:
        ampulheta();
        abreTela(QStringLiteral("consultafrm"));
        descarrega();
        return true;
    case Qt::Key_F2:
        if (direito(area::Orcamento, operacao::Acesso)) abreTela(QStringLiteral("pedido"));
        return true;
    case Qt::Key_F3:
        if (direito(area::Vendas, operacao::Acesso)) mostraVenda();
        return true;
    case Qt::Key_F4:
        if (direito(area::OrdServicos, operacao::Acesso)) {
            ampulheta();
            abreTela(QStringLiteral("ordemdeservico"));
            cursorNormal();  // the service orders' list leaves the pointer as it found it
        }
        return true;
    case Qt::Key_F5:
        if (direito(area::NotaFiscal, operacao::Acesso)) abreTela(QStringLiteral("nfe_inicio"));
        return true;
    case Qt::Key_Escape:
        descarrega();
        return true;
    default:
        return Form::teclaForm(e);
    }
}

// Focus that returns from a popup, such as the seller list closing, is left out so that the text
// isn't selected again. The event is always passed on to Form.
bool venda_pesquisa::eventFilter(QObject* o, QEvent* e) {
    // The four boxes select their whole text when they take the focus, the first date as the search
    // opens too (a click as well: the shared form behaviour keeps the selection the click would take
    // away), so typing replaces the text. A date box's mask moves the cursor to its first blank
    // after a Tab or Enter, so its selection is made again once that is done.
    if ((o == D1 || o == D2 || o == A1 || o == a7) && e->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
        // The filter sits on the combo box, but the text to select belongs to its inner line edit.
        QLineEdit* c = o == a7 ? a7->lineEdit() : static_cast<QLineEdit*>(o);
        c->selectAll();
        if (o == D1 || o == D2) {
            QPointer<QLineEdit> p(c);
            QTimer::singleShot(0, c, [p] {
                // By the time the timer fires the focus may have moved on, and a box that has lost
                // it must not be selected again.
                if (p && p->hasFocus()) p->selectAll();
            });
        }
    }
    return Form::eventFilter(o, e);
}

void mostraVendaPesquisa() {
    venda_pesquisa& p = form<venda_pesquisa>();
    // show() alone wouldn't bring forward a search that is already open behind another window.
    p.show();
    p.raise();
    p.activateWindow();
}

}  // namespace cavoro
