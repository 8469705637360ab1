/*
 * Builds the period form that four reports share; a click on its picture reads the dates, then
 * passes executa the layout and rows that the subclass supplies through virtual methods.
 */
#include "reports/rela_periodo.h"

#include <QGridLayout>

namespace cavoro {

RelatorioPeriodo::RelatorioPeriodo(const QString& nome, const QString& titulo, bool comPlanilha)
    : FormRelatorio(nome, titulo, 7335, 4200) {
    linhaPeriodo(0, D1, Command25, D2, Command1);
    Image1 = figura(QStringLiteral("Image1"), QStringLiteral("Imprimir"));
    grade->addWidget(Image1, 2, 0, 1, 4, Qt::AlignLeft);
    if (comPlanilha) grade->addWidget(caixaPlanilha(), 3, 0, 1, 4);
    // Row 4 and column 4 take the spare space, with or without the export box in row 3.
    grade->setRowStretch(4, 1);
    grade->setColumnStretch(4, 1);
    connect(Image1, &QPushButton::clicked, this, &RelatorioPeriodo::imprime);
}

void RelatorioPeriodo::imprime() {
    const auto lido = periodo(D1, D2);
    if (!lido) return;
    const relat::Periodo p = *lido;
    const relat::Cabecalho c = cabecalho(titulo(), relat::textoPeriodo(p));
    // The lambda refers to the locals c and p, so it must run before imprime returns.
    executa(layout(), c, [&] { return linhas(c, p); });
}

rela1::rela1() : RelatorioPeriodo(QStringLiteral("rela1"), QStringLiteral("Relatório - Orçamentos")) {}
// Class and layout numbers differ from here on: rela4 prints rela3.rpt, rela6 prints rela5.rpt.
rela4::rela4() : RelatorioPeriodo(QStringLiteral("rela4"), QStringLiteral("Relatório - Clientes")) {}
rela5::rela5() : RelatorioPeriodo(QStringLiteral("rela5"), QStringLiteral("Relatório - Produtos")) {}
rela6::rela6() : RelatorioPeriodo(QStringLiteral("rela6"), QStringLiteral("Relatório - Agenda"), false) {}

}  // namespace cavoro
