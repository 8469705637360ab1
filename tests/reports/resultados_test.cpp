// The results screen: the monthly sales and services charts checked on their series, a picture of
// each tab rendered offscreen, the ranking's groups and totals, and the ranking print's raw bytes
// through a private print server.
#include "common/db.h"
#include "common/ui/impressao.h"
#include "common/ui/principal.h"
#include "common/ui/rights.h"
#include "common/ui/telas.h"
#include "reports/resultados.h"
#include "reports/servidor_cups.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "common/ui/regradata.h"
#include "testkit/testkit.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QValueAxis>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// The clock of every test is 17/12/2026: the charts' year is 2026.
void venda(const QDate& dia, const QString& produto, const QString& qtd, const QString& unitario,
           const QVariant& custo, const QString& total, const QString& codigo = "000001") {
    Db db = Db::open(arq::cavoro13());
    db.insert("cada", {{"doc", "000001"}, {"data", dia}, {"codigo", codigo}, {"produto", produto}, {"quantidade", qtd},
                       {"unitario", unitario}, {"custo", custo}, {"total", total}, {"dd2", "5,00"}, {"totalorca", "55,00"}});
}

void ordem(const QString& cd, const QDate& dia, const QVariant& total, const QString& status = "Aberta") {
    Db db = Db::open(arq::cavoro14());
    db.insert("cada", {{"cd", cd}, {"data", dia}, {"vv5", total}, {"s23", status}});
}

struct Tela {
    test::Ambiente amb;
    Tela() { defineNomeDoPrincipal([] { return std::optional<QString>("Loja Exemplo"); }); }
    ~Tela() {
        defineNomeDoPrincipal(nullptr);
        descarrega<resultados>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The chart's one series: its name, its twelve values, and the figures under them.
struct Serie {
    QString nome;
    QList<qreal> valores;
    QStringList figuras;
    QString titulo;
    qreal eixoMaximo = -1;  // the value axis: its top and how many labels it shows
    int eixoMarcas = 0;
};
Serie serie(QChartView* v) {
    Serie s;
    QChart* c = v->chart();
    s.titulo = c->title();
    const auto series = c->series();
    if (series.size() != 1) return s;
    auto* b = qobject_cast<QBarSeries*>(series[0]);
    if (!b || b->count() != 1) return s;
    s.nome = b->barSets()[0]->label();
    for (int i = 0; i < b->barSets()[0]->count(); ++i) s.valores << b->barSets()[0]->at(i);
    for (QAbstractAxis* a : c->axes(Qt::Horizontal))
        if (a->objectName() == "figuras")
            for (const QString& c : static_cast<QBarCategoryAxis*>(a)->categories()) s.figuras << c.section("<br>", 1);
    for (QAbstractAxis* a : c->axes(Qt::Vertical))
        if (auto* v = qobject_cast<QValueAxis*>(a); v && v->min() == 0) {
            s.eixoMaximo = v->max();
            s.eixoMarcas = v->tickCount();
        }
    return s;
}

// A picture of the tab: the screen drawn offscreen, not blank.
bool desenhou(QWidget& w) {
    const QImage img = w.grab().toImage();
    if (img.isNull()) return false;
    QSet<QRgb> cores;
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7) cores.insert(img.pixel(x, y));
    return cores.size() > 8;
}

}  // namespace

TEST(Resultados, SalesAndServicesChartsOfTheYear) {
    Tela t;
    venda({2026, 1, 1}, "Caneta", "1", "10,00", "4,00", "10,00");
    venda({2026, 1, 31}, "Caneta", "2", "10,00", "4,00", "20,00");
    venda({2026, 3, 10}, "Conserto", "1", "1.234,56", QVariant(), "1.234,56", "S000001");  // a service line counts
    venda({2026, 2, 28}, "Caderno", "1", "0,005", "0", "0,005");
    venda({2026, 4, 30}, "Caderno", "1", "0,005", "0", "0,005");  // shown 0,01: the year sums what is shown
    venda({2025, 12, 31}, "Caneta", "1", "99,00", "4,00", "99,00");   // the year before
    ordem("000001", {2026, 3, 31}, "100,00");
    ordem("000001", {2026, 3, 31}, "100,00");  // the same order's second line counts once
    ordem("000001", {2026, 3, 31}, "100,00");
    ordem("000002", {2026, 3, 2}, "50,00", "Fechada");
    ordem("000003", {2026, 4, 1}, QVariant());  // no total: nothing
    ordem("000004", {2025, 3, 1}, "70,00");

    ASSERT_TRUE(abreTela("resultados"));
    resultados& r = form<resultados>();
    EXPECT_EQ(r.nome->text(), "Loja Exemplo");
    EXPECT_TRUE(serie(r.MS).valores.isEmpty());  // no figures before "Mostrar"
    r.Command1->click();
    Serie v = serie(r.MS);
    EXPECT_EQ(v.titulo, "Vendas - Ano 2026");
    EXPECT_EQ(v.nome, "Vendas");
    EXPECT_EQ(v.valores, (QList<qreal>{30, 0.01, 1234.56, 0.01, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(v.figuras.value(0), "30,00");
    EXPECT_EQ(v.figuras.value(1), "0,01");
    EXPECT_EQ(v.figuras.value(11), "0,00");
    EXPECT_EQ(v.eixoMaximo, 1500);  // 0, 500, 1000, 1500
    EXPECT_EQ(v.eixoMarcas, 4);
    EXPECT_EQ(r.t1->text(), "Total Vendas Anual R$: 1.264,58");
    EXPECT_EQ(r.D1->text(), "01/12/2026");
    EXPECT_EQ(r.D2->text(), "31/12/2026");
    r.Command1->click();  // nothing accumulates
    EXPECT_EQ(serie(r.MS).valores, v.valores);
    EXPECT_TRUE(desenhou(*r.SSTab1->widget(0)));

    r.SSTab1->setCurrentIndex(1);
    r.Command2->click();
    const Serie s = serie(r.MS1);
    EXPECT_EQ(s.titulo, "Seviços - Ano 2026");
    EXPECT_EQ(s.nome, "Serviços");
    EXPECT_EQ(s.valores, (QList<qreal>{0, 0, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.eixoMaximo, 150);
    EXPECT_EQ(s.eixoMarcas, 4);
    EXPECT_EQ(r.t2->text(), "Total Serviços Anual R$: 150,00");
    EXPECT_TRUE(desenhou(*r.SSTab1->widget(1)));

    // A year without sales: twelve zeros labelled "0,00".
    const resultado::Ano vazio = resultado::vendasDoAno(2030);
    for (int m = 0; m < 12; ++m) EXPECT_EQ(vazio.figuras[m], "0,00");
    EXPECT_EQ(vazio.total, "0,00");
}

TEST(Resultados, ValueAxisTakesRoundSteps) {
    struct Caso {
        const char* maior;
        resultado::Escala escala;
    } casos[] = {
        {"0", {5, 1, 6}},            // a year without figures: 0 to 5, never 1, 1, 1, 0, 0
        {"0,01", {1, 1, 2}},
        {"10", {10, 2, 6}},
        {"146,90", {150, 50, 4}},    // never 37, 73, 110, 147
        {"1.234,56", {1500, 500, 4}},
        {"999.999,99", {1000000, 200000, 6}},
    };
    for (const Caso& c : casos) {
        const resultado::Escala e = resultado::escalaRedonda(Money::fromText(QString::fromUtf8(c.maior)));
        EXPECT_EQ(e.maximo, c.escala.maximo) << c.maior;
        EXPECT_EQ(e.passo, c.escala.passo) << c.maior;
        EXPECT_EQ(e.marcas, c.escala.marcas) << c.maior;
    }
}

TEST(Resultados, MonthPeriods) {
    EXPECT_EQ(resultado::periodoDoMes(2024, 2).ate, QDate(2024, 2, 29));
    EXPECT_EQ(resultado::periodoDoMes(2026, 2).ate, QDate(2026, 2, 28));
    EXPECT_EQ(resultado::periodoDoMes(2100, 2).ate, QDate(2100, 2, 28));
    EXPECT_EQ(resultado::periodoDoMes(2000, 2).ate, QDate(2000, 2, 29));
    EXPECT_EQ(resultado::periodoDoMes(2026, 4).ate, QDate(2026, 4, 30));
}

TEST(Resultados, RankingGroupsTotalsAndPrint) {
    Tela t;
    const QDate hoje(2026, 12, 17);
    for (int i = 0; i < 3; ++i) venda(hoje, "Caneta", "1", "2,50", "1,00", "2,50");
    venda(hoje, "Caneta", "2", "2,50", "1,00", "5,00");
    venda(hoje, "Caneta", "1", "3,00", "1,00", "3,00");      // another unit price: another row
    venda(hoje, "Caneta", "1,0", "2,5", "1", "2,50");         // the same numbers typed otherwise: the same row
    venda(hoje, "Caneta", "2", "2,50", "1,20", "5,00");      // another cost: another row
    venda(hoje, "Conserto", "1", "40,00", QVariant(), "40,00", "S000002");  // no cost
    venda(hoje.addDays(-1), "Caneta", "1", "2,50", "1,00", "2,50");        // before the period

    ASSERT_TRUE(abreTela("resultados"));
    resultados& r = form<resultados>();
    EXPECT_EQ(r.TL1->text(), "0");
    r.SSTab1->setCurrentIndex(2);
    r.Command5->click();  // right after opening: today only
    ASSERT_EQ(r.Grid1->rowCount(), 5);
    QStringList linhas;
    for (int i = 0; i < 5; ++i)
        linhas << QStringList{r.Grid1->texto(i, 0), r.Grid1->texto(i, 1), r.Grid1->texto(i, 2), r.Grid1->texto(i, 3)}.join('|');
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{"1|Caneta|1,00|3,00", "1|Conserto|0,00|40,00", "2|Caneta|2,00|5,00",
                                   "2|Caneta|2,40|5,00", "4|Caneta|4,00|10,00"}));
    EXPECT_EQ(r.TL1->text(), "9,40");
    EXPECT_EQ(r.tl2->text(), "63,00");
    EXPECT_EQ(r.tl3->text(), "53,60");
    EXPECT_TRUE(desenhou(*r.SSTab1->widget(2)));

    // A day the calendar does not have is refused, never today; an empty box is today; a period
    // without sales gives the header alone and "0".
    r.DD1->setText("01/11/2026");
    r.DD2->setText("31/11/2026");
    r.Command5->click();
    EXPECT_EQ(t.amb.dialogos().ultima(), kMsgDataInvalida);
    EXPECT_EQ(r.DD2->text(), "31/11/2026");
    EXPECT_EQ(r.TL1->text(), "9,40");  // the listing stays as it was
    r.DD2->clear();
    r.Command5->click();
    EXPECT_EQ(r.DD2->text(), "17/12/2026");
    EXPECT_EQ(r.Grid1->rowCount(), 5);  // yesterday's line joins its group
    EXPECT_EQ(r.TL1->text(), "10,40");
    r.DD1->setText("01/01/2020");
    r.DD2->setText("31/01/2020");
    r.Command5->click();
    EXPECT_EQ(r.Grid1->rowCount(), 0);
    EXPECT_EQ(r.tl3->text(), "0");

    // The print goes through a real print server to a raw printer, in bold: the period the list
    // was made for, whatever the boxes show when "Imprime" is clicked.
    r.DD1->setText("17/12/2026");
    r.DD2->setText("17/12/2026");
    r.Command5->click();
    r.DD1->setText("01/01/2000");
    test::ImpressoraRede impressora;
    test::ServidorCups cups(impressora.porta());
    if (!cups.pronto()) GTEST_SKIP() << "no private print server: " << cups.motivo();
    defineConfigCupom({});
    r.Command4->click();
    const QByteArray bytes = impressora.recebido();
    QStringList esperadas{" ", " ", QString(33, '-'), " Loja Exemplo", " Ranking de Vendas.", " Data inicial: 17/12/2026",
                          " Data final  : 17/12/2026", QString(33, '-'), " Quant - Produto  ", QString(33, '-')};
    for (int i = 0; i < r.Grid1->rowCount(); ++i) {
        esperadas << r.Grid1->texto(i, 0) + "  " + r.Grid1->texto(i, 1);
        esperadas << r.Grid1->texto(i, 2) + "  " + r.Grid1->texto(i, 3);
    }
    esperadas << QString(33, '-') << " " << " " << " " << " ";
    EXPECT_EQ(bytes, montaCupom(esperadas, "CP850", {.negrito = true, .corte = true}));
    EXPECT_TRUE(bytes.startsWith("\x1b" "E\x01"));
    EXPECT_TRUE(bytes.endsWith("\x1bi\r\n"));
    EXPECT_TRUE(bytes.contains("4  Caneta\r\n4,00  10,00\r\n"));
}

TEST(Resultados, FinanceSideMenu) {
    Tela t;
    int principal = 0;
    defineMostraPrincipal([&] { ++principal; });
    ASSERT_TRUE(abreTela("resultados"));
    QStringList abertos;
    defineInterceptadorAbridores([&](const QString& nome) {
        abertos << nome;
        return true;
    });
    resultados& r = form<resultados>();
    const auto tecla = [&](int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        return r.teclaForm(&e);
    };
    // F6 is this screen: nothing; F7 shows the bank slip and leaves the results behind it.
    tecla(Qt::Key_F6);
    tecla(Qt::Key_F7);
    EXPECT_EQ(abertos, QStringList{"boleto"});
    EXPECT_TRUE(carregado<resultados>());
    // A refused right shows the refusal and the screen stays.
    Sessao::atual().defineUsuario("Ana");
    Sessao::atual().preencheGrade({{"CONTAS A PAGAR", "ACESSO", "NÃO"}});
    tecla(Qt::Key_F3);
    EXPECT_EQ(t.amb.dialogos().ultima(), mensagemRecusa("Ana"));
    EXPECT_TRUE(carregado<resultados>());
    // Esc shows the main window and keeps the screen loaded.
    tecla(Qt::Key_Escape);
    EXPECT_EQ(principal, 1);
    EXPECT_TRUE(carregado<resultados>());
    // F1 opens the cash book and the results screen unloads.
    tecla(Qt::Key_F1);
    EXPECT_EQ(abertos.back(), "caixa_inicial");
    EXPECT_FALSE(carregado<resultados>());
    Sessao::atual().limpa();
    defineInterceptadorAbridores(nullptr);
    defineMostraPrincipal(nullptr);
}
