/*
 * Builds the results screen: two tabs that chart a year of sales or services month by month, and a
 * third that ranks products sold between two dates. A click on a chart's button has the year
 * summed by the resultado functions and redraws the chart through desenha. The ranking goes
 * through a date check into listaRanking, which fills the grid and keeps the period and rows in
 * listado_. Printing and rereading work from that kept state, not from the date boxes. Two flags
 * record which charts have been asked for, so that releArquivos redraws just those.
 */
#include "reports/resultados.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/ui/regradata.h"
#include "common/ui/cale.h"
#include "common/ui/erros.h"
#include "common/ui/releitura.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "common/ui/dialogs.h"
#include "common/ui/impressao.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

namespace cavoro {
namespace {

// Indexed from 0 to 11 in step with the valores and figuras of resultado::Ano, so the order must
// stay January to December.
const QStringList kMeses = {QStringLiteral("Jan"), QStringLiteral("Fev"), QStringLiteral("Mar"), QStringLiteral("Abr"),
                            QStringLiteral("Mai"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Ago"),
                            QStringLiteral("Set"), QStringLiteral("Out"), QStringLiteral("Nov"), QStringLiteral("Dez")};

// The mask keeps its slashes even when nothing is typed, so a blank box returns "//" from text()
// and an isEmpty() test would not detect it.
QLineEdit* caixaData(const QString& nome, QWidget* pai) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setInputMask(QStringLiteral("99/99/9999; "));
    e->setFont(fonteCaixaCadastro());
    e->setMaximumWidth(180);
    regraData(e);
    return e;
}

QLabel* rotuloTotal(const QString& nome, QWidget* pai) {
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    QFont f = verdana(12, true);
    l->setFont(f);
    return l;
}

// The year of today's date text, as the screen takes it.
int anoDeHoje() { return mostraData(hoje()).mid(6, 4).toInt(); }

}  // namespace

// SSTab1 must exist before abaGrafico runs, since each page takes it as parent, and the
// connections come last because abaGrafico is what creates Command1 and Command2.
resultados::resultados()
    : TelaFinanceira(QStringLiteral("resultados"), QStringLiteral("Resultados"), MenuFinanceiro::resultados()) {
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    corpo->addWidget(SSTab1, 1);
    // This is the one call with comPeriodo true, so D1 and D2 are created here, on the sales page.
    // mostraServicos writes to them too, so this tab has to be built even if just the services
    // chart is used.
    SSTab1->addTab(abaGrafico(QStringLiteral("Vendas"), Command1, QStringLiteral("Command1"), t1, QStringLiteral("t1"), MS,
                              QStringLiteral("MS"), true),
                   QStringLiteral("Vendas     "));
    SSTab1->addTab(abaGrafico(QStringLiteral("Serviços"), Command2, QStringLiteral("Command2"), t2, QStringLiteral("t2"),
                              MS1, QStringLiteral("MS1"), false),
                   QStringLiteral("Serviços     "));

    auto* r = new QWidget(SSTab1);
    auto* v = new QVBoxLayout(r);
    auto* topo = new QGridLayout;
    v->addLayout(topo);
    DD1 = caixaData(QStringLiteral("DD1"), r);
    DD2 = caixaData(QStringLiteral("DD2"), r);
    Command25 = botaoCalendario(QStringLiteral("Command25"), r);
    Command3 = botaoCalendario(QStringLiteral("Command3"), r);
    Command5 = new QPushButton(QStringLiteral("Mostrar"), r);
    Command5->setObjectName(QStringLiteral("Command5"));
    auto* legenda = legendaCadastro(QStringLiteral("Data inical") + QString(30, u' ') + QStringLiteral("Data final"), r);
    legenda->setObjectName(QStringLiteral("Label3_1"));
    topo->addWidget(legenda, 0, 0, 1, 4);
    topo->addWidget(DD1, 1, 0);
    topo->addWidget(Command25, 1, 1);
    topo->addWidget(DD2, 1, 2);
    topo->addWidget(Command3, 1, 3);
    topo->addWidget(Command5, 1, 4);
    topo->setColumnStretch(5, 1);
    Grid1 = gradeCadastro({QStringLiteral("Quantidade").leftJustified(13, u' '),
                           (QStringLiteral(" Produto")).leftJustified(80, u' '),
                           QStringLiteral("Vlr.Custo").leftJustified(16, u' '),
                           QStringLiteral("Vlr. Venda").leftJustified(19, u' ')},
                          r);
    Grid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(Grid1, 1);
    auto* baixo = new QGridLayout;
    v->addLayout(baixo);
    Command4 = new QPushButton(QStringLiteral("Imprime"), r);
    Command4->setObjectName(QStringLiteral("Command4"));
    baixo->addWidget(Command4, 0, 0, 2, 1);
    baixo->setColumnStretch(1, 1);
    const QStringList titulos = {QStringLiteral("Total pelo custo"), QStringLiteral("Total pela venda"),
                                 QStringLiteral("Resultado")};
    TL1 = rotuloTotal(QStringLiteral("TL1"), r);
    tl2 = rotuloTotal(QStringLiteral("tl2"), r);
    tl3 = rotuloTotal(QStringLiteral("tl3"), r);
    // Same order as titulos: entry i puts its caption in row 0 and its figure in row 1 of column 2
    // + i. The stretch on column 1 pushes the three pairs to the right, away from the print
    // button.
    QLabel* totais[] = {TL1, tl2, tl3};
    for (int i = 0; i < 3; ++i) {
        baixo->addWidget(legendaCadastro(titulos[i], r), 0, 2 + i);
        baixo->addWidget(totais[i], 1, 2 + i);
    }
    SSTab1->addTab(r, QStringLiteral("Ranking"));

    for (QLineEdit* e : {DD1, DD2}) e->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &resultados::mostraVendas);
    connect(Command2, &QPushButton::clicked, this, &resultados::mostraServicos);
    connect(Command5, &QPushButton::clicked, this, &resultados::mostraRanking);
    connect(Command4, &QPushButton::clicked, this, &resultados::imprimeRanking);
    connect(Command25, &QPushButton::clicked, this, [this] { calendario(DD1); });
    connect(Command3, &QPushButton::clicked, this, [this] { calendario(DD2); });
    // The callback does not say which file changed, so releArquivos refreshes everything on
    // display.
    acompanhaArquivos(this, {&arq::cavoro13(), &arq::cavoro14()}, [this] { releArquivos(); });
}

// Returns the page and hands back the button, total label and chart view through reference
// parameters, so one routine fills different members for each tab. The caller adds the page to
// SSTab1 and connects the button.
QWidget* resultados::abaGrafico(const QString& titulo, QPushButton*& botao, const QString& nomeBotao, QLabel*& total,
                                const QString& nomeTotal, QChartView*& grafico, const QString& nomeGrafico,
                                bool comPeriodo) {
    auto* w = new QWidget(SSTab1);
    auto* v = new QVBoxLayout(w);
    auto* topo = new QHBoxLayout;
    v->addLayout(topo);
    botao = new QPushButton(QStringLiteral("Mostrar"), w);
    botao->setObjectName(nomeBotao);
    botao->setMinimumSize(120, 36);
    topo->addWidget(botao);
    if (comPeriodo) {
        // The month being summed; both charts pass their periods through these two boxes.
        D1 = caixaData(QStringLiteral("D1"), w);
        D2 = caixaData(QStringLiteral("D2"), w);
        for (QLineEdit* e : {D1, D2}) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            topo->addWidget(e);
        }
    }
    topo->addStretch();
    total = rotuloTotal(nomeTotal, w);
    topo->addWidget(total);
    auto* chart = new QChart;
    chart->setTitle(titulo);
    chart->legend()->hide();
    // The view takes ownership of the chart, so the chart needs no parent or delete of its own.
    grafico = new QChartView(chart, w);
    grafico->setObjectName(nomeGrafico);
    grafico->setRenderHint(QPainter::Antialiasing);
    v->addWidget(grafico, 1);
    return w;
}

void resultados::carrega() {
    TelaFinanceira::carrega();
    Grid1->limpa();
    Grid1->verticalHeader()->setMinimumSectionSize(px(350));
    DD1->setText(mostraData(hoje()));
    DD2->setText(mostraData(hoje()));
    for (QLabel* l : {TL1, tl2, tl3}) l->setText(QStringLiteral("0"));
    // Gives listado_ a valid period with no rows. From here on releArquivos passes its isValid
    // test, even if the user has not listed anything yet.
    listado_ = {hoje(), hoje(), {}};
}

// Redraws into the chart the view already holds, so whatever an earlier call left must go first;
// otherwise each click would add another series and another pair of axes.
void resultados::desenha(QChartView* v, const QString& titulo, const QString& serie, const resultado::Ano& a) {
    QChart* c = v->chart();
    c->removeAllSeries();
    // removeAxis gives ownership back to the caller, hence the delete, whereas removeAllSeries
    // destroys the series itself. axes() returns its own list, so removing inside the loop does
    // not disturb the iteration.
    for (QAbstractAxis* x : c->axes()) {
        c->removeAxis(x);
        delete x;
    }
    c->setTitle(titulo);
    auto* conjunto = new QBarSet(serie);
    QStringList figuras;
    Money maior;
    for (int m = 0; m < 12; ++m) {
        *conjunto << a.valores[m].toDouble();
        maior = std::max(maior, a.valores[m]);
        figuras << a.figuras[m];
    }
    auto* barras = new QBarSeries;
    barras->setName(serie);
    barras->append(conjunto);
    // The series must belong to the chart before attachAxis is called, and so must each axis; an
    // attach made earlier fails and leaves the bars without that scale.
    c->addSeries(barras);
    // Under each month its name and, on a second line, its figure (the figures alone could repeat,
    // and an axis keeps each category once).
    QStringList categorias;
    for (int m = 0; m < 12; ++m) categorias << kMeses[m] + QStringLiteral("<br>") + figuras[m];
    auto* eixoMeses = new QBarCategoryAxis;
    eixoMeses->setObjectName(QStringLiteral("figuras"));
    eixoMeses->append(categorias);
    eixoMeses->setTruncateLabels(false);
    c->addAxis(eixoMeses, Qt::AlignBottom);
    barras->attachAxis(eixoMeses);
    // Round steps from zero, whole reais on every label.
    const resultado::Escala escala = resultado::escalaRedonda(maior);
    auto* eixoValores = new QValueAxis;
    eixoValores->setObjectName(QStringLiteral("valores"));
    eixoValores->setRange(0, qreal(escala.maximo));
    // The tick count includes both ends of the range: a maximum of 1000 with 6 ticks would label
    // 0, 200, 400, 600, 800 and 1000.
    eixoValores->setTickCount(escala.marcas);
    eixoValores->setLabelFormat(QStringLiteral("%.0f"));
    c->addAxis(eixoValores, Qt::AlignLeft);
    barras->attachAxis(eixoValores);
}

// Charts that were never asked for stay blank. The ranking is repeated for the period last listed,
// bypassing mostraRanking, so a date being typed in the boxes is neither checked nor used.
void resultados::releArquivos() {
    if (vendasMostradas_) mostraVendas();
    if (servicosMostrados_) mostraServicos();
    if (listado_.de.isValid()) listaRanking(listado_.de, listado_.ate);
}

// The flag is set before the reading, so a chart whose reading failed is tried again at the next
// file change. The year is taken anew on each call, so a redraw after New Year moves to the new
// year.
void resultados::mostraVendas() {
    vendasMostradas_ = true;
    const int ano = anoDeHoje();
    comAmpulheta(QStringLiteral("Não foi possível ler as vendas."), [&] {
        const resultado::Ano a = resultado::vendasDoAno(ano);
        desenha(MS, QStringLiteral("Vendas - Ano %1").arg(ano), QStringLiteral("Vendas"), a);
        t1->setText(QStringLiteral("Total Vendas Anual R$: ") + a.total);
        const resultado::Periodo dez = resultado::periodoDoMes(ano, 12);
        D1->setText(mostraData(dez.de));
        D2->setText(mostraData(dez.ate));
    });
}

void resultados::mostraServicos() {
    servicosMostrados_ = true;
    const int ano = anoDeHoje();
    comAmpulheta(QStringLiteral("Não foi possível ler as ordens de serviço."), [&] {
        const resultado::Ano a = resultado::servicosDoAno(ano);
        // The title keeps the spelling the users know.
        desenha(MS1, QStringLiteral("Seviços - Ano %1").arg(ano), QStringLiteral("Serviços"), a);
        t2->setText(QStringLiteral("Total Serviços Anual R$: ") + a.total);
        const resultado::Periodo dez = resultado::periodoDoMes(ano, 12);
        // These boxes sit on the sales page; both charts leave December of the same year in them,
        // so the order in which the two are drawn does not matter.
        D1->setText(mostraData(dez.de));
        D2->setText(mostraData(dez.ate));
    });
}

void resultados::mostraRanking() {
    // A date half typed when the button was clicked meets the date rule first.
    if (!confereDatas({DD1, DD2})) return;
    listaRanking(leData(DD1->text()), leData(DD2->text()));
}

// Clears the grid and totals before reading, so a failed reading leaves an empty list with zeros
// and not the rows of another period.
void resultados::listaRanking(const QDate& de, const QDate& ate) {
    Grid1->limpa();
    Grid1->verticalHeader()->setMinimumSectionSize(px(850));
    for (QLabel* l : {TL1, tl2, tl3}) l->setText(QStringLiteral("0"));
    tenta(QStringLiteral("Não foi possível ler as vendas."), [&] {
        const resultado::Ranking r = resultado::ranking(de, ate);
        for (const resultado::LinhaRanking& l : r.linhas) Grid1->adiciona({l.quantidade, l.produto, l.custo, l.venda});
        Grid1->listra();
        Grid1->scrollToTop();
        TL1->setText(r.custo);
        tl2->setText(r.venda);
        tl3->setText(r.resultado);
        // Set last, so the kept period and rows come from the same completed reading. When
        // releArquivos calls, de and ate refer to listado_'s own dates; the braces build the new
        // value before the assignment overwrites them.
        listado_ = {de, ate, r.linhas};
    });
}

// Reads no file: before any listing it passes on today's date and the empty rows set by carrega.
void resultados::imprimeRanking() {
    // The rows and the period the list was made for, whatever the boxes hold now.
    // The printer's resident font in bold, ending with the paper cut.
    imprimeCupom(resultado::impressaoRanking(nome->text(), listado_.de, listado_.ate, listado_.linhas),
                 QStringLiteral("Ranking de Vendas"), EstiloCupom{.negrito = true, .corte = true});
}

// The calendar is given the box's current date, and the box is rewritten just when GetDate returns
// true; otherwise its text stays as typed.
void resultados::calendario(QLineEdit* caixa) {
    QDate d = leData(caixa->text());
    if (form<Cale>().GetDate(d, QStringLiteral("Data"), caixa)) caixa->setText(mostraData(d));
}

bool resultados::eventFilter(QObject* o, QEvent* e) {
    if ((o == DD1 || o == DD2) && e->type() == QEvent::FocusIn) {
        auto* c = static_cast<QLineEdit*>(o);
        // Runs once the pending events are handled, because the mouse press that gives focus would
        // then place the cursor and drop the selection. Passing c as context cancels the call if
        // the box is destroyed first.
        QTimer::singleShot(0, c, [c] { c->selectAll(); });
    }
    return TelaFinanceira::eventFilter(o, e);
}

}  // namespace cavoro
