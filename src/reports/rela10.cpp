/*
 * Builds the cash report form with two independent requests, one day or a period, each with its
 * own date boxes and print button. Both handlers check their dates first, then build the heading,
 * and hand executa a layout name with a function that fetches the rows through relat::caixa.
 */
#include "reports/rela10.h"

#include <QGridLayout>

namespace cavoro {

// Each date box is created before its calendar button, which takes the box as an argument.
rela10::rela10() : FormRelatorio(QStringLiteral("rela10"), QStringLiteral("Relatório - Caixa"), 7335, 6300) {
    grade->addWidget(legenda(QStringLiteral("Label3"), QStringLiteral("Data do caixa")), 0, 0, 1, 2);
    D1 = caixaData(QStringLiteral("D1"));
    Command25 = botaoCalendario(QStringLiteral("Command25"), D1);
    grade->addWidget(D1, 1, 0);
    grade->addWidget(Command25, 1, 1);
    Image1 = figura(QStringLiteral("Image1"), QStringLiteral("Caixa do dia"));
    grade->addWidget(Image1, 2, 0, 1, 4, Qt::AlignLeft);

    grade->addWidget(legenda({}, QStringLiteral("Data inical")), 3, 0, 1, 2);
    grade->addWidget(legenda({}, QStringLiteral("Data final")), 3, 2, 1, 2);
    DD1 = caixaData(QStringLiteral("DD1"));
    DD2 = caixaData(QStringLiteral("DD2"));
    Command2 = botaoCalendario(QStringLiteral("Command2"), DD1);
    Command3 = botaoCalendario(QStringLiteral("Command3"), DD2);
    grade->addWidget(DD1, 4, 0);
    grade->addWidget(Command2, 4, 1);
    grade->addWidget(DD2, 4, 2);
    grade->addWidget(Command3, 4, 3);
    Image2 = figura(QStringLiteral("Image2"), QStringLiteral("Movimento por data"));
    grade->addWidget(Image2, 5, 0, 1, 4, Qt::AlignLeft);
    grade->addWidget(caixaPlanilha(), 6, 0, 1, 4);
    // Row 7 and column 4 hold no widget; they take the spare room and keep the controls together
    // at the top left.
    grade->setRowStretch(7, 1);
    grade->setColumnStretch(4, 1);
    setTabOrder(D1, DD1);
    setTabOrder(DD1, DD2);

    connect(Image1, &QPushButton::clicked, this, &rela10::caixaDoDia);
    connect(Image2, &QPushButton::clicked, this, &rela10::movimentoPorData);
}

void rela10::caixaDoDia() {
    // Only D1 is checked here, so whatever stands in the period boxes does not matter.
    if (!D1->confere()) return;
    const QDate dia = D1->data();
    const relat::Cabecalho c = cabecalho(relat::kTituloCaixaDia, relat::periodoCaixaDia(dia));
    // A single day is passed as a period that starts and ends on the same date.
    executa(QStringLiteral("rela10.rpt"), c, [&] { return relat::caixa(c, {dia, dia}, false); });
}

void rela10::movimentoPorData() {
    // An empty result means the dates gave no period, and nothing is printed.
    const auto lido = periodo(DD1, DD2);
    if (!lido) return;
    const relat::Periodo p = *lido;
    const relat::Cabecalho c = cabecalho(relat::kTituloCaixaPeriodo, relat::periodoCaixa(p));
    // The layout name and the last argument of relat::caixa change together between the two
    // handlers.
    executa(QStringLiteral("rela10x.rpt"), c, [&] { return relat::caixa(c, p, true); });
}

}  // namespace cavoro
