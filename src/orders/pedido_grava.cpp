/*
 * Edits one order across three tabs: client, products and closing. mostra() spreads a
 * pedidos::Pedido over the boxes and grids, and tela() gathers them back into one for saving,
 * printing and the item totals. Leaving a box leads through eventFilter to saiDe, which formats it
 * and recomputes what depends on it; aplicaSaidas runs the value rules again before a save or a
 * print. Three members must follow the screen: carimbo_, the stamp of the order shown; origens_,
 * parallel to the rows of Gridfina; and antes_, the last accepted texts of V1 and V3.
 */
#include "orders/pedido_grava.h"
#include "common/ui/icones.h"

#include "cash/formas_regras.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/ui/estilo.h"
#include "common/ui/dialogs.h"
#include "common/ui/regradata.h"
#include "common/ui/erros.h"
#include "common/ui/rights.h"
#include "common/ui/telas.h"
#include "orders/pedido_cli.h"
#include "reports/relatorio.h"
#include "sales/venda_janelas.h"
#include "sales/venda_regras.h"
#include "settings/usuarios.h"
#include "common/ui/cale.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

namespace cavoro {
namespace {

const QString kZero = QStringLiteral("0,00");
// Backgrounds that tell the boxes apart: orange for dates, green for money, red for the discount
// V1.
const QColor kVerde(0xC0, 0xFF, 0xC0), kVermelho(0xFF, 0xC0, 0xC0), kLaranja(0xFF, 0xE0, 0xC0);

// A money box left: empty becomes "0,00", a number shows as money; anything else stays as typed.
void formataValor(QLineEdit* e) {
    if (e->text().trimmed().isEmpty()) e->setText(QStringLiteral("0,00"));
    else if (const auto m = Money::parse(e->text())) e->setText(m->format(u"#,##0.00"));
}


// setStyleSheet replaces the widget's whole sheet, so any further styling of such a box has to go
// into this same string.
void fundo(QWidget* w, const QColor& c) { w->setStyleSheet(QStringLiteral("background: %1").arg(c.name())); }

QLineEdit* caixa(const QString& nome, QWidget* pai) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setFont(fonteCaixaCadastro());
    return e;
}

// With this mask text() drops the blanks but keeps the separators, so a date box left blank reads
// "//" and not an empty text. Test such a box with leData, not with isEmpty.
QLineEdit* caixaData(const QString& nome, QWidget* pai) {
    QLineEdit* e = caixa(nome, pai);
    e->setInputMask(QStringLiteral("99/99/9999; "));
    fundo(e, kLaranja);
    return e;
}

// Sets the look and the numeric input only; the text is put into money format by saiDe when the
// box is left.
QLineEdit* caixaValor(const QString& nome, QWidget* pai, const QColor& cor = kVerde) {
    QLineEdit* e = caixa(nome, pai);
    e->setAlignment(Qt::AlignRight);
    fundo(e, cor);
    caixaNumerica(e);
    return e;
}

}  // namespace

pedido_grava::pedido_grava() : TelaCadastro(QStringLiteral("pedido_grava"), QStringLiteral("Pedido"), false) {
    auto* topo = new QHBoxLayout;
    topo->addStretch(1);
    NR = new QLabel(this);
    NR->setObjectName(QStringLiteral("NR"));
    NR->setFont(fonteCaixaCadastro());
    topo->addWidget(NR);
    corpo->addLayout(topo);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    corpo->addWidget(SSTab1, 1);

    // --- 01 - Cliente
    auto* t1 = new QWidget;
    auto* g1 = new QGridLayout(t1);
    // Puts the caption in row l and the box in row l + 1, so one line of fields takes two grid
    // rows and the calls step by 2: 0, 2, 4. The caption takes the box's parent, so the box needs
    // its parent before the call.
    const auto poe = [](QGridLayout* g, const QString& leg, QWidget* w, int l, int c, int span = 1) {
        g->addWidget(legendaCadastro(leg, w->parentWidget()), l, c, 1, span);
        g->addWidget(w, l + 1, c, 1, span);
    };
    D1 = caixaData(QStringLiteral("D1"), t1);
    // Not typed: carrega and limpa put today here, and a stored order brings its own date.
    D1->setEnabled(false);
    D3 = caixaData(QStringLiteral("D3"), t1);
    regraData(D3, SeVazia::Fica);
    OO1 = comboEditavel(QStringLiteral("OO1"), 14.25, t1);
    // Empty until chosen: the save asks for it.
    escolhaDaLista(OO1, pedidos::status(), true);
    OO2 = comboEditavel(QStringLiteral("OO2"), 14.25, t1);
    poe(g1, QStringLiteral("Data"), D1, 0, 0);
    poe(g1, QStringLiteral("Finalizado  em"), D3, 0, 1);
    poe(g1, QStringLiteral("Status *"), OO1, 0, 2);
    poe(g1, QStringLiteral("Vendedor / Atendente *"), OO2, 0, 3);
    OO3 = caixa(QStringLiteral("OO3"), t1);
    Image7 = new QPushButton(t1);
    Image7->setObjectName(QStringLiteral("Image7"));
    poeIcone(Image7, iconeLupa(), QStringLiteral("Buscar o cliente"));
    Image7->setFocusPolicy(Qt::NoFocus);
    Image7->setStyleSheet(QStringLiteral("background: #2e8b57; color: white; font-size: 16pt"));
    auto* nomeCli = new QWidget(t1);
    auto* hn = new QHBoxLayout(nomeCli);
    hn->setContentsMargins(0, 0, 0, 0);
    // Moved out of the tab into a small container, so that the name and its search button share
    // one grid cell.
    OO3->setParent(nomeCli);
    hn->addWidget(OO3, 1);
    hn->addWidget(Image7);
    g1->addWidget(legendaCadastro(QStringLiteral("Nome do cliente *"), t1), 2, 0, 1, 3);
    g1->addWidget(nomeCli, 3, 0, 1, 3);
    OO14 = caixa(QStringLiteral("OO14"), t1);
    caixaDigitos(OO14);
    poe(g1, QStringLiteral("CNPJ / CPF"), OO14, 2, 3);
    OO5 = caixa(QStringLiteral("OO5"), t1);
    OO6 = caixa(QStringLiteral("OO6"), t1);
    OO4 = caixa(QStringLiteral("OO4"), t1);
    poe(g1, QStringLiteral("Telefone 1"), OO5, 4, 0);
    poe(g1, QStringLiteral("Telefone 2"), OO6, 4, 1);
    poe(g1, QStringLiteral("E-mail"), OO4, 4, 2, 2);
    OO8 = caixa(QStringLiteral("OO8"), t1);
    OO11 = caixa(QStringLiteral("OO11"), t1);
    OO9 = caixa(QStringLiteral("OO9"), t1);
    poe(g1, QStringLiteral("Endereço"), OO8, 6, 0, 2);
    poe(g1, QStringLiteral("Numero"), OO11, 6, 2);
    poe(g1, QStringLiteral("Bairro"), OO9, 6, 3);
    OO10 = caixa(QStringLiteral("OO10"), t1);
    OO13 = caixa(QStringLiteral("OO13"), t1);
    OO7 = caixa(QStringLiteral("OO7"), t1);
    poe(g1, QStringLiteral("Cidade"), OO10, 8, 0, 2);
    poe(g1, QStringLiteral("UF"), OO13, 8, 2);
    poe(g1, QStringLiteral("Contato"), OO7, 8, 3);
    OO12 = caixa(QStringLiteral("OO12"), t1);
    poe(g1, QStringLiteral("Origem / Pedido"), OO12, 10, 0, 4);
    g1->setRowStretch(12, 1);
    SSTab1->addTab(t1, QStringLiteral("01 - Cliente  "));

    // --- 02 - Produtos
    auto* t2 = new QWidget;
    auto* v2 = new QVBoxLayout(t2);
    auto* g2 = new QGridLayout;
    v2->addLayout(g2);
    p1 = caixa(QStringLiteral("p1"), t2);
    p3 = comboEditavel(QStringLiteral("p3"), 14.25, t2);
    Command1 = new QPushButton(QStringLiteral("< F5 - Ver"), t2);
    Command1->setObjectName(QStringLiteral("Command1"));
    p2 = caixa(QStringLiteral("p2"), t2);
    // Filled by the product lookup in saiDe, like the unit and the price, but closed to typing.
    p2->setEnabled(false);
    p4 = caixa(QStringLiteral("p4"), t2);
    p5 = caixaValor(QStringLiteral("p5"), t2);
    p6 = caixaValor(QStringLiteral("p6"), t2);
    // Computed from quantity and unit price when p5 is left.
    p6->setEnabled(false);
    Command2 = new QPushButton(QStringLiteral("<<  Lança"), t2);
    Command2->setObjectName(QStringLiteral("Command2"));
    g2->addWidget(legendaCadastro(QStringLiteral("Quant."), t2), 0, 0);
    g2->addWidget(legendaCadastro(QStringLiteral("Produto"), t2), 0, 1);
    g2->addWidget(legendaCadastro(QStringLiteral("Código"), t2), 0, 3);
    g2->addWidget(legendaCadastro(QStringLiteral("Unid.      Valor Unit.        Sub Total"), t2), 0, 4, 1, 3);
    g2->addWidget(p1, 1, 0);
    g2->addWidget(p3, 1, 1);
    g2->addWidget(Command1, 1, 2);
    g2->addWidget(p2, 1, 3);
    g2->addWidget(p4, 1, 4);
    g2->addWidget(p5, 1, 5);
    g2->addWidget(p6, 1, 6);
    g2->addWidget(Command2, 1, 7);
    g2->setColumnStretch(1, 4);
    p1->setMaximumWidth(90);
    p4->setMaximumWidth(80);
    p2->setMaximumWidth(120);
    p5->setMaximumWidth(150);
    p6->setMaximumWidth(150);
    Gridma = gradeCadastro({pad(QStringLiteral("Quant."), 11), pad(QStringLiteral(" Descrição"), 112),
                            pad(QStringLiteral(" Código"), 17), pad(QStringLiteral(" Unid."), 8),
                            pad(QStringLiteral(" Valor  Unit."), 19), pad(QStringLiteral(" Sub total"), 20)},
                           t2);
    Gridma->setObjectName(QStringLiteral("Gridma"));
    Gridma->verticalHeader()->setMinimumSectionSize(px(500));
    Gridma->verticalHeader()->setDefaultSectionSize(px(500));
    Gridma->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v2->addWidget(Gridma, 1);
    tm = new QLabel(t2);
    tm->setObjectName(QStringLiteral("tm"));
    tm->setFont(fonteCaixaCadastro());
    v2->addWidget(tm, 0, Qt::AlignRight);
    SSTab1->addTab(t2, QStringLiteral("02 - Produtos  "));

    // --- 03 - Fechamento
    auto* t3 = new QWidget;
    auto* g3 = new QGridLayout(t3);
    OO15 = comboEditavel(QStringLiteral("OO15"), 14.25, t3);
    OO16 = caixa(QStringLiteral("OO16"), t3);
    OO17 = new QPlainTextEdit(t3);
    OO17->setObjectName(QStringLiteral("OO17"));
    OO17->setFont(fonteCaixaCadastro());
    enterNormal(OO17);
    OO15->setMinimumWidth(260);
    poe(g3, QStringLiteral("Forma de pagamento"), OO15, 0, 0);
    poe(g3, QStringLiteral("Prazo de entrega"), OO16, 0, 1);
    g3->addWidget(legendaCadastro(QStringLiteral("Observações"), t3), 2, 0, 1, 2);
    g3->addWidget(OO17, 3, 0, 5, 2);
    V2 = caixaValor(QStringLiteral("V2"), t3);
    // The subtotal is the sum of the items, and V4 is derived from it with V3 and V1; neither is
    // typed.
    V2->setEnabled(false);
    V3 = caixaValor(QStringLiteral("V3"), t3);
    V1 = caixaValor(QStringLiteral("V1"), t3, kVermelho);
    V4 = caixaValor(QStringLiteral("V4"), t3);
    V4->setEnabled(false);
    auto* valores = new QGridLayout;
    int l = 0;
    for (auto [leg, w] : std::initializer_list<std::pair<const char*, QLineEdit*>>{
             {"Sub Total", V2}, {"Valor Outros +", V3}, {"Valor Desconto -", V1}, {"Valor Total", V4}}) {
        valores->addWidget(legendaCadastro(QString::fromUtf8(leg), t3), l, 0);
        // The row advances here, after the caption has used it, so caption and box land side by
        // side.
        valores->addWidget(w, l++, 1);
    }
    g3->addLayout(valores, 0, 2, 8, 1);
    g3->addWidget(legendaCadastro(QStringLiteral("Financeiro"), t3), 8, 0);
    auto* fin = new QGridLayout;
    ff1 = caixaData(QStringLiteral("ff1"), t3);
    regraData(ff1);
    Command25 = botaoCalendario(QStringLiteral("Command25"), t3);
    ff2 = caixaValor(QStringLiteral("ff2"), t3);
    ff3 = comboEditavel(QStringLiteral("ff3"), 14.25, t3);
    // These are suggestions: lancaParcela accepts any text here that is not empty, unlike ff4,
    // which must match its list.
    ff3->addItems({QStringLiteral("Sinal"), QStringLiteral("Entrada"), QStringLiteral("Parcela")});
    ff4 = comboEditavel(QStringLiteral("ff4"), 14.25, t3);
    // An empty entry row is no choice yet: the line is added only with an option.
    escolhaDaLista(ff4, pedidos::lancamentos(), true);
    Command3 = new QPushButton(QStringLiteral("<<  Lança"), t3);
    Command3->setObjectName(QStringLiteral("Command3"));
    fin->addWidget(legendaCadastro(QStringLiteral("Data"), t3), 0, 0);
    fin->addWidget(legendaCadastro(QStringLiteral("Valor"), t3), 0, 2);
    fin->addWidget(legendaCadastro(QStringLiteral("Descrição"), t3), 0, 3);
    fin->addWidget(legendaCadastro(QStringLiteral("Lançar em"), t3), 0, 4);
    fin->addWidget(ff1, 1, 0);
    fin->addWidget(Command25, 1, 1);
    fin->addWidget(ff2, 1, 2);
    fin->addWidget(ff3, 1, 3);
    fin->addWidget(ff4, 1, 4);
    fin->addWidget(Command3, 1, 5);
    ff1->setMaximumWidth(160);
    ff2->setMaximumWidth(160);
    ff3->setMinimumWidth(180);
    ff4->setMinimumWidth(180);
    fin->setColumnStretch(6, 1);
    g3->addLayout(fin, 9, 0, 1, 3);
    Gridfina = gradeCadastro({pad(QStringLiteral("Data"), 31), pad(QStringLiteral(" Valor"), 32),
                              pad(QStringLiteral(" Descrição"), 50), pad(QStringLiteral(" Lançar em"), 22)},
                             t3);
    Gridfina->setObjectName(QStringLiteral("Gridfina"));
    Gridfina->verticalHeader()->setMinimumSectionSize(px(500));
    Gridfina->verticalHeader()->setDefaultSectionSize(px(500));
    g3->addWidget(Gridfina, 10, 0, 1, 3);
    g3->setRowStretch(10, 1);
    SSTab1->addTab(t3, QStringLiteral("03 - Fechamento  "));

    // The return date is kept hidden: a stored order brings it, the save reads it.
    D2 = caixaData(QStringLiteral("D2"), this);
    D2->hide();

    auto* base = new QHBoxLayout;
    Image6 = new Figura(QStringLiteral("Image6"), QStringLiteral("Grava"), this);
    Image16 = new Figura(QStringLiteral("Image16"), QStringLiteral("Imprime"), this);
    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("Historico"), this);
    base->addWidget(Image6);
    base->addWidget(Image16);
    base->addStretch(1);
    base->addWidget(Image2);
    corpo->addLayout(base);

    // A click on one of these takes no focus, so the box being edited gets no FocusOut and saiDe
    // does not run for it. That is why grava and imprime call aplicaSaidas first.
    for (QPushButton* b : std::initializer_list<QPushButton*>{Image6, Image16, Image2, Image7}) b->setFocusPolicy(Qt::NoFocus);
    // One list with two uses, the keyboard order and the event filter. A box missing from it would
    // get neither its tab position nor its leaving rule in saiDe. The disabled boxes p2, p6, V2
    // and V4 are left out.
    const QList<QWidget*> ordem{OO1, OO2, OO3, OO14, OO5, OO6, OO4, OO8, OO11, OO9, OO10, OO13, OO7, OO12, D3,
                                p1, p3, p4, p5, Command2, OO15, OO16, OO17, V3, V1, ff1, ff2, ff3, ff4,
                                Gridma, Command25, Command3, Gridfina, Command1};
    for (int i = 0; i + 1 < ordem.size(); ++i) setTabOrder(ordem[i], ordem[i + 1]);
    for (QWidget* w : ordem) w->installEventFilter(this);
    // The filter also goes on the inner line edits, so that completaDigitado is offered the events
    // of both the combo box and its typing area.
    for (QComboBox* c : {OO1, OO2, OO15, p3, ff3, ff4}) c->lineEdit()->installEventFilter(this);

    connect(Image6, &QPushButton::clicked, this, &pedido_grava::grava);
    connect(Image16, &QPushButton::clicked, this, &pedido_grava::imprime);
    connect(Image2, &QPushButton::clicked, this, &pedido_grava::historico);
    connect(Image7, &QPushButton::clicked, this, &pedido_grava::cliente);
    connect(Command1, &QPushButton::clicked, this, &pedido_grava::produtos);
    connect(Command2, &QPushButton::clicked, this, &pedido_grava::lancaItem);
    connect(Command3, &QPushButton::clicked, this, &pedido_grava::lancaParcela);
    connect(Command25, &QPushButton::clicked, this, &pedido_grava::calendarioParcela);
    // A double click on any cell removes the whole row; the column is not used.
    connect(Gridma, &Grade::duploClique, this, [this](int r, int) { retiraItem(r); });
    connect(Gridfina, &Grade::duploClique, this, [this](int r, int) { retiraParcela(r); });
    // The focus moves in a zero timer, after the tab bar has finished with the click; set at once,
    // it could be taken back by the tab bar. The target is also the timer's context, so nothing
    // runs if it is destroyed first.
    connect(SSTab1, &QTabWidget::tabBarClicked, this, [this](int i) {
        QWidget* alvo = i == 0 ? static_cast<QWidget*>(OO1) : i == 1 ? static_cast<QWidget*>(p1) : OO15;
        QTimer::singleShot(0, alvo, [alvo] { alvo->setFocus(Qt::TabFocusReason); });
    });
}

void pedido_grava::carrega() {
    TelaCadastro::carrega();
    tenta([&] {
        // Kept for the life of the form: the print rows are built with it, and its first entry is
        // shown as the name at the top.
        n = pedidos::cabecalhoEmpresa();
        nome->setText(n.value(0));
        OO15->addItems(formas::nomesDasFormas());
        OO2->addItems(nomesUsuarios());
    });
    // Adding items to an empty combo box makes the first one current. Clearing the texts after the
    // lists are filled keeps a new order from opening with a seller and a payment form nobody
    // chose.
    for (QComboBox* c : {OO1, OO2, OO15, ff3, ff4}) c->setEditText(QString());
    p1->setText(QStringLiteral("1"));
    ff1->setText(mostraData(hoje()));
    ff2->setText(kZero);
    D1->setText(mostraData(hoje()));
    p5->setText(kZero);
    p6->setText(kZero);
    for (QLineEdit* v : {V1, V2, V3, V4}) v->setText(kZero);
    // Starts the fallback values together with the boxes, so a first discount that is refused goes
    // back to "0,00".
    antes_ = {{V1, kZero}, {V3, kZero}};
    SSTab1->setCurrentIndex(0);
    // The keyboard starts in the first box of the client tab, not on the tab row.
    OO1->setFocus(Qt::OtherFocusReason);
}

bool pedido_grava::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape: descarrega(); return true;
    case Qt::Key_F5: produtos(); return true;
    default: return false;
    }
}

// Takes a snapshot of the screen, saved or not, without changing it. The callers work on this
// copy, never on the boxes directly.
pedidos::Pedido pedido_grava::tela() const {
    pedidos::Pedido p;
    p.NR = NR->text();
    // A blank or impossible date becomes an empty text, so later code needs to test only for
    // empty.
    p.D1 = leData(D1->text()).isValid() ? D1->text() : QString();
    p.D2 = leData(D2->text()).isValid() ? D2->text() : QString();
    p.D3 = leData(D3->text()).isValid() ? D3->text() : QString();
    // The null entry fills position 0, so that oo[i] matches p.OO[i] for 1 to 16. An entry that is
    // not a combo box is cast to a line edit unchecked, so no other kind of widget may be put in
    // this list; OO17, a multi-line box, is read apart for that reason.
    const QList<QWidget*> oo{nullptr, OO1, OO2, OO3, OO4, OO5, OO6, OO7, OO8, OO9, OO10, OO11, OO12, OO13, OO14, OO15, OO16};
    for (int i = 1; i <= 16; ++i) {
        if (auto* c = qobject_cast<QComboBox*>(oo[i])) p.OO[size_t(i)] = c->currentText();
        else p.OO[size_t(i)] = static_cast<QLineEdit*>(oo[i])->text();
    }
    p.OO[17] = OO17->toPlainText();
    p.V1 = V1->text();
    p.V2 = V2->text();
    p.V3 = V3->text();
    p.V4 = V4->text();
    // The stamp received with the order travels back with it to pedidos::grava.
    p.carimbo = carimbo_;
    for (int r = 0; r < Gridma->rowCount(); ++r)
        p.itens.push_back({Gridma->texto(r, 0), Gridma->texto(r, 1), Gridma->texto(r, 2), Gridma->texto(r, 3),
                           Gridma->texto(r, 4), Gridma->texto(r, 5)});
    // Each payment line takes its origin from the same position in origens_. A row without an
    // entry there gets -1: with 3 rows and 2 origins, the third is sent as -1.
    for (int r = 0; r < Gridfina->rowCount(); ++r)
        p.parcelas.push_back({Gridfina->texto(r, 0), Gridfina->texto(r, 1), Gridfina->texto(r, 2), Gridfina->texto(r, 3),
                              size_t(r) < origens_.size() ? origens_[size_t(r)] : -1});
    return p;
}

// The reverse of tela(): replaces the number, the stamp, the boxes and both grids. An empty Pedido
// therefore clears the previous order, which is how limpa works.
void pedido_grava::mostra(const pedidos::Pedido& p) {
    NR->setText(p.NR);
    carimbo_ = p.carimbo;
    D1->setText(p.D1);
    D2->setText(p.D2);
    D3->setText(p.D3);
    OO1->setEditText(p.OO[1]);
    // A stored status outside the list, not changed, stays as it is.
    OO1->setProperty(kDataGuardada, p.NR.isEmpty() ? QVariant() : QVariant(p.carimbo.status));
    OO2->setEditText(p.OO[2]);
    OO15->setEditText(p.OO[15]);
    // The combo boxes 1, 2 and 15 are set apart, so this list starts at 3: i = 0 takes OO[3] and i
    // = 11 takes OO[14].
    const QList<QLineEdit*> oo{OO3, OO4, OO5, OO6, OO7, OO8, OO9, OO10, OO11, OO12, OO13, OO14};
    for (int i = 0; i < oo.size(); ++i) oo[i]->setText(p.OO[size_t(i + 3)]);
    OO16->setText(p.OO[16]);
    OO17->setPlainText(p.OO[17]);
    V1->setText(p.V1);
    V2->setText(p.V2);
    V3->setText(p.V3);
    V4->setText(p.V4);
    // The fallback values must change with the order; otherwise a refused discount would bring
    // back an amount from the order shown before.
    antes_ = {{V1, p.V1}, {V3, p.V3}};
    Gridma->limpa();
    for (const pedidos::Item& i : p.itens) adicionaItem(i);
    // This total is summed again from the item lines, while V2 shows the subtotal held in the
    // order.
    tm->setText(pedidos::somaItens(p.itens).format(u"###,##0.00"));
    Gridma->listra();
    Gridfina->limpa();
    // Emptied together with the grid, since adicionaParcela appends to both and the positions must
    // start again from 0.
    origens_.clear();
    for (const pedidos::Parcela& x : p.parcelas) adicionaParcela(x);
    Gridfina->listra();
}

void pedido_grava::adicionaItem(const pedidos::Item& i) {
    Gridma->adiciona({i.quant, i.descricao, i.codigo, i.unid, i.unitario, i.subtotal});
}

// Adds the row and its origin together. Adding a row to Gridfina by another way would shift the
// origins of the lines that follow.
void pedido_grava::adicionaParcela(const pedidos::Parcela& x) {
    Gridfina->adiciona({x.data, x.valor, x.descricao, x.lancar});
    origens_.push_back(x.origem);
}

// Looks up the number already in NR, so the caller sets it first. If the load throws, mostra is
// not reached and the screen stays as it was.
void pedido_grava::busca() {
    tenta([&] {
        if (auto p = pedidos::carrega(NR->text())) {
            mostra(*p);
        } else {
            // No such order: the header stays, the grids are emptied; a save under the number is
            // refused.
            carimbo_ = {};
            Gridma->limpa();
            Gridfina->limpa();
            origens_.clear();
            tm->setText(QStringLiteral("0"));
        }
    });
}

// Shows a default Pedido, which empties the number and the stamp, and then restores the starting
// values of the entry rows. The item total is written after mostra, which would otherwise leave
// its own formatted sum there.
void pedido_grava::limpa() {
    pedidos::Pedido p;
    p.D1 = mostraData(hoje());
    mostra(p);
    tm->setText(QStringLiteral("0"));
    p1->setText(QStringLiteral("1"));
    p5->setText(kZero);
    p6->setText(kZero);
    ff1->setText(mostraData(hoje()));
    ff2->setText(kZero);
    SSTab1->setCurrentIndex(0);
    OO1->setFocus(Qt::OtherFocusReason);
}

// The number, the items and the client's name decide; text in other boxes does not make the screen
// count as used.
bool pedido_grava::vazio() const { return NR->text().isEmpty() && Gridma->rowCount() == 0 && OO3->text().isEmpty(); }

// Takes an order prepared elsewhere and shows it as a new one. Returns false, with the screen
// untouched, when the user declines to discard what is there.
bool pedido_grava::recebePedido(const pedidos::Pedido& recebido) {
    if (!vazio()) {
        if (!confirma(QStringLiteral("Deseja limpar a tela para um novo pedido?"))) return false;
    }
    limpa();
    pedidos::Pedido p = recebido;
    // Without a number the order is shown as new, whatever number it arrived with.
    p.NR.clear();
    if (p.D1.isEmpty()) p.D1 = mostraData(hoje());
    const QString soma = pedidos::somaItens(p.itens).format(u"###,##0.00");
    // Subtotal and total start equal, because extras and discount are set to zero on the next
    // line. Items worth 80,00 give V2 = V4 = 80,00, even if the order received carried a discount.
    p.V2 = p.V4 = soma;
    p.V1 = p.V3 = kZero;
    mostra(p);
    return true;
}

// Reads the product names again at each call. The list is cleared first so names do not pile up,
// and the text afterwards because the first name added becomes current.
void pedido_grava::produtos() {
    tenta([&] {
        p3->clear();
        p3->addItems(pedidos::nomesProdutos());
        p3->setEditText(QString());
    });
    SSTab1->setCurrentIndex(1);
    p3->setFocus(Qt::OtherFocusReason);
}

// Any change to the items resets extras and discount to zero, and they must be typed again. With
// items of 100,00 and a discount of 10,00 the total is 90,00; adding an item of 50,00 gives a
// subtotal and a total of 150,00 and a discount of 0,00.
void pedido_grava::totaisDosItens() {
    const QString t = pedidos::somaItens(tela().itens).format(u"###,##0.00");
    tm->setText(t);
    V2->setText(t);
    V4->setText(t);
    V3->setText(kZero);
    V1->setText(kZero);
    antes_ = {{V1, kZero}, {V3, kZero}};
}

// Moves the entry row into the items grid. A blank quantity counts as 1; a missing product just
// returns the keyboard to its box, without a message.
void pedido_grava::lancaItem() {
    if (p1->text().trimmed().isEmpty()) p1->setText(QStringLiteral("1"));
    if (p3->currentText().isEmpty()) {
        p3->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The line is worked out from the quantity and price boxes; the subtotal shown in p6 is not
    // read. An empty result means the numbers were refused, and the entry row is kept for
    // correction.
    const auto i = pedidos::item(p1->text(), p3->currentText(), p2->text(), p4->text(), p5->text());
    if (!i) {
        recusaCampo(p1, pedidos::kMsgNumeroItem);
        return;
    }
    adicionaItem(*i);
    Gridma->listra();
    // Has to follow adicionaItem, because the sum is read back from the grid.
    totaisDosItens();
    p1->setText(QStringLiteral("1"));
    p2->clear();
    p3->setEditText(QString());
    p4->clear();
    p5->setText(kZero);
    p6->setText(kZero);
    p1->setFocus(Qt::OtherFocusReason);
}

void pedido_grava::retiraItem(int linha) {
    // Rejects a row outside the grid, such as -1, before anything is removed or the discount is
    // reset.
    if (linha < 0 || linha >= Gridma->rowCount()) return;
    Gridma->removeRow(linha);
    Gridma->listra();
    totaisDosItens();
}

// Adds a payment line once the posting, the description and the date have passed, in that order. A
// refusal leaves the entry row as typed.
void pedido_grava::lancaParcela() {
    // The posting goes through its list: a text that names neither option is refused there.
    if (!confereEscolha(ff4)) return;
    if (ff4->currentText().isEmpty()) {
        recusaCampo(ff4, pedidos::lancamentos().mensagem());
        return;
    }
    if (ff3->currentText().isEmpty()) {
        ff3->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!confereData(ff1)) return;
    adicionaParcela(pedidos::parcela(ff1->text(), ff2->text(), ff3->currentText(), ff4->currentText()));
    Gridfina->listra();
    ff1->setText(mostraData(hoje()));
    ff2->setText(kZero);
    ff3->setEditText(QString());
    ff4->setEditText(QString());
    ff1->setFocus(Qt::OtherFocusReason);
}

void pedido_grava::retiraParcela(int linha) {
    if (linha < 0 || linha >= Gridfina->rowCount()) return;
    Gridfina->removeRow(linha);
    // The origin goes with its row. With rows 0, 1 and 2, removing 1 turns the old row 2 into row
    // 1, and it must find its own origin at that position.
    if (size_t(linha) < origens_.size()) origens_.erase(origens_.begin() + linha);
    Gridfina->listra();
}

// The calendar gets the date now in ff1 and changes d in place. The box is rewritten only when a
// date was accepted, but the keyboard moves on to the amount either way.
void pedido_grava::calendarioParcela() {
    QDate d = leData(ff1->text());
    if (form<Cale>().GetDate(d, QStringLiteral("Data"), ff1)) ff1->setText(mostraData(d));
    ff2->setFocus(Qt::OtherFocusReason);
}

void pedido_grava::cliente() {
    pedido_cli& c = form<pedido_cli>();
    // Set before the window opens: the picker writes the chosen client straight into this form's
    // boxes.
    c.defineDestino(this);
    dialogs().modal(&c);
}

// Runs the leaving rules of the extras, the discount and the finishing date for a box that may
// still have the focus. It stops at the first refusal, and the caller must then give up its
// action.
bool pedido_grava::aplicaSaidas() {
    for (QObject* o : {static_cast<QObject*>(V3), static_cast<QObject*>(V1)})
        if (!saiDe(o)) return false;
    return confereData(D3);
}

void pedido_grava::grava() {
    if (!direito(area::Orcamento, operacao::Gravar)) return;
    if (!aplicaSaidas()) return;
    // Taken after aplicaSaidas, so that it holds the formatted values and the recomputed total.
    pedidos::Pedido p = tela();
    // The refusal is a message text, compared with the known ones to find the box to point at. A
    // text not matched below is still shown, just without a box, so a new rule tied to a box needs
    // its own branch here.
    const QString recusa = pedidos::recusa(p);
    if (!recusa.isEmpty()) {
        QWidget* campo = nullptr;
        if (recusa == pedidos::kMsgVendedor) campo = OO2;
        else if (recusa == pedidos::kMsgStatus || recusa == pedidos::status().mensagem()) campo = OO1;
        else if (recusa == pedidos::kMsgCliente) campo = OO3;
        else if (recusa == pedidos::kMsgDescontoAcima) campo = V1;
        if (campo) recusaCampo(campo, recusa);
        else msg(recusa);
        return;
    }
    QString aviso;
    // On a failure the screen keeps everything typed, and the number and stamp stay as they were.
    if (!tenta(QStringLiteral("O pedido não foi gravado."), [&] { pedidos::grava(p, &aviso); })) return;
    // Number, stamp and origins are read back from p, so that saving again starts from the state
    // this save left. tela() filled the payment lines in grid order, which keeps origens_ in step
    // with the rows.
    NR->setText(p.NR);
    carimbo_ = p.carimbo;
    origens_.clear();
    for (const pedidos::Parcela& x : p.parcelas) origens_.push_back(x.origem);
    if (!aviso.isEmpty()) dialogs().mensagem(aviso, Icone::Exclamacao);
    msg(QStringLiteral("Operação realizada com sucesso."));
    // D2 is a hidden box, so this question comes up only for an order that already carries a valid
    // return date.
    if (!p.D2.isEmpty() && confirma(QStringLiteral("Deseja deixar agendando o envio deste pedido?"))) {
        // The agenda's editor, modal, with the proposed appointment; nothing is stored unless
        // the user saves it there.
        abreTela(QStringLiteral("agenda_grava"),
                 {{QStringLiteral("data"), p.D2},
                  {QStringLiteral("hora"), QStringLiteral("09:30")},
                  {QStringLiteral("cliente"), p.OO[3]},
                  {QStringLiteral("fone"), p.OO[5]},
                  {QStringLiteral("tarefa"), QStringLiteral("Pedido novo emitido :") + p.NR + QStringLiteral(" Tipo: ") + p.OO[12]}});
    }
    // On a no the order stays on screen with its number and new stamp, ready for further changes.
    if (confirma(QStringLiteral("Deseja limpar a tela para um novo pedido?"))) limpa();
}

// Prints what is on the screen, including changes not yet saved, because the rows come from
// tela(). The report is opened only after the rows were built without error.
void pedido_grava::imprime() {
    if (!aplicaSaidas()) return;
    std::vector<Row> linhas;
    if (!tenta([&] { linhas = pedidos::linhasImpressao(tela(), n); })) return;
    Relatorio::abre(QStringLiteral("pedido.rpt")).dados(std::move(linhas)).preview(this);
}

// Builds the same rows as imprime but writes them to a file. False can mean a refused box, an
// error in the rows or a failed report.
bool pedido_grava::imprimePdf(const QString& caminho) {
    if (!aplicaSaidas()) return false;
    std::vector<Row> linhas;
    if (!tenta([&] { linhas = pedidos::linhasImpressao(tela(), n); })) return false;
    return Relatorio::abre(QStringLiteral("pedido.rpt")).dados(std::move(linhas)).pdf(caminho);
}

// Lists the earlier orders under the client name now in the box. The lines are converted to the
// sales type so that the sales history window can show them.
void pedido_grava::historico() {
    ampulheta();
    std::vector<LinhaHistoricoVenda> linhas;
    if (!tenta([&] {
        for (const pedidos::LinhaHistorico& h : pedidos::historico(OO3->text()))
            linhas.push_back({h.data, h.numero, h.quant, h.produto, h.valor});
    })) return;
    venda_ver& v = form<venda_ver>();
    v.preenche(OO3->text(), linhas);
    // The normal cursor comes back before the modal window opens, or the hourglass would stay on
    // while the user reads it.
    cursorNormal();
    dialogs().modal(&v);
}

// Applies the rule of the box being left. It returns false in a single case, a total below zero;
// the other boxes report their problem, if any, and still return true.
bool pedido_grava::saiDe(QObject* o) {
    if (o == OO3) {
        OO3->setText(pedidos::limpaNome(OO3->text()));
    } else if (o == OO14) {
        // An invalid document is not kept: the message is shown and the box is emptied.
        const auto d = pedidos::formataDocumento(OO14->text());
        if (!d) {
            msg(pedidos::kMsgDocumento);
            OO14->clear();
        } else {
            OO14->setText(*d);
        }
    } else if (o == p3 && !p3->currentText().isEmpty()) {
        tenta([&] {
            // A known product overwrites price, code and unit, even if they were typed by hand. An
            // unknown name leaves the three as they are.
            if (const auto pr = pedidos::produto(p3->currentText())) {
                p5->setText(pr->custo);
                p2->setText(pr->cd);
                p4->setText(pr->unid);
            }
        });
    } else if (o == p5) {
        formataValor(p5);
        // Borrows the item calculation just for its subtotal, so the name, code and unit are
        // passed empty. If the numbers are refused, p6 keeps its former value.
        if (const auto i = pedidos::item(p1->text(), QString(), QString(), QString(), p5->text())) p6->setText(i->subtotal);
    } else if (o == V3 || o == V1) {
        auto* caixa = static_cast<QLineEdit*>(o);
        // A box without a recorded value gives a null text, which the isNull test below tells
        // apart from a recorded empty one.
        const QString antes = antes_.value(o);
        formataValor(caixa);
        // Extras add and the discount subtracts. With 100,00 of items, 20,00 of extras and a
        // discount of 130,00 the result is -10,00: the discount goes back to its last accepted
        // text and V4 is not touched.
        const QString total = pedidos::total(V2->text(), V3->text(), V1->text());
        if (Money::fromText(total).isNegative()) {
            // An order is never worth less than nothing: refused, the box and the total stay as
            // they were before the typing.
            if (!antes.isNull()) caixa->setText(antes);
            recusaCampo(caixa, pedidos::kMsgDescontoAcima);
            return false;
        }
        V4->setText(total);
        // An accepted text becomes the value that the next refusal returns to.
        antes_.insert(o, caixa->text());
    } else if (o == ff2) {
        formataValor(ff2);
    }
    return true;
}

// Completion comes first and may consume the event; after that come the selection on entry, the
// leaving rules and Enter on the add buttons.
bool pedido_grava::eventFilter(QObject* o, QEvent* e) {
    for (QComboBox* c : {OO1, OO2, OO15, p3, ff3, ff4})
        if (completaDigitado(o, e, c)) return true;
    if (e->type() == QEvent::FocusIn && focoDoUsuario(e)) {
        // The selection waits for the event loop, because the mouse press that brought the focus
        // would place the cursor and undo a selection made at once.
        if (auto* le = qobject_cast<QLineEdit*>(o); le && (o == p1 || o == D3 || o == p5 || o == V1 || o == V3 ||
                                                          o == ff1 || o == ff2))
            QTimer::singleShot(0, le, [le] { le->selectAll(); });
        if (o == OO1) cursorNormal();
    }
    // The result is dropped, since a focus change cannot be stopped from here; aplicaSaidas is
    // where a refusal blocks an action.
    if (e->type() == QEvent::FocusOut && focoDoUsuario(e)) saiDe(o);
    // Enter on an add button presses it (the entry row's Enter leads there).
    if ((o == Command2 || o == Command3) && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            static_cast<QPushButton*>(o)->click();
            // Enter ends here, so it is not handled a second time by the form.
            return true;
        }
    }
    return TelaCadastro::eventFilter(o, e);
}

pedido_grava& mostraPedidoGrava(bool novo) {
    // Asked before form<>(), which loads the editor when it is not there yet and would hide the
    // difference.
    const bool existia = carregado<pedido_grava>();
    pedido_grava& g = form<pedido_grava>();
    // A new order clears an editor that was already open on a numbered one. An unnumbered order in
    // progress is kept as typed, and an editor just loaded needs no clearing.
    if (novo && existia && !g.NR->text().isEmpty()) g.limpa();
    poeNaFrente(&g);
    return g;
}

}  // namespace cavoro
