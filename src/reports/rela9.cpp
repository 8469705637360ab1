/*
 * Shows the stock in a grid with two totals and then offers the same calculation as a printed
 * report. One click runs everything in order: clear the old figures, calculate, fill the grid,
 * write the report rows to the scratch table, ask, and show or export. The grid, the totals and
 * the report rows come from a single relat::Estoque result, so they agree with one another. A
 * failure or a refusal ends the chain at that step and leaves on screen what was already filled.
 */
#include "reports/rela9.h"

#include "catalogue/estoque.h"
#include "common/ui/erros.h"

#include <QGridLayout>
#include <QHeaderView>

namespace cavoro {

namespace {

QLabel* total(const QString& nome, QWidget* pai) {
    auto* l = new QLabel(QStringLiteral("0"), pai);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Box);
    l->setMinimumWidth(200);
    l->setStyleSheet(QStringLiteral("background: white; color: #0000ff; padding: 2px 6px;"));
    QFont f = verdana(14, true);
    l->setFont(f);
    return l;
}

}  // namespace

rela9::rela9() : FormRelatorio(QStringLiteral("rela9"), QStringLiteral("Relatório - Estoque"), 13500, 9000) {
    // The padding is there for the column widths: "Estoque" has 7 characters and is filled up to
    // 9, "Descricão" up to 65. The loop below measures these padded titles, so changing a number
    // here resizes the column.
    const QStringList titulos{QStringLiteral("Estoque").leftJustified(9), QStringLiteral("Código").leftJustified(10),
                              QStringLiteral("Descricão").leftJustified(65), QStringLiteral("Custo").leftJustified(16),
                              QStringLiteral("Venda").leftJustified(16)};
    Grid1 = new Grade(QStringLiteral("Grid1"), titulos, corpo);
    QFont fg = verdana(10);
    Grid1->setFont(fg);
    Grid1->setStyleSheet(QStringLiteral("QTableView { background: #ffe0c0; color: #404040; gridline-color: #808080; }"
                                        "QTableView::item { background: white; color: #404040; }"
                                        "QHeaderView::section { color: #404040; border: 1px solid #808080; }"));
    const QFontMetrics fm(fg);
    for (int c = 0; c < titulos.size(); ++c)
        Grid1->setColumnWidth(c, fm.horizontalAdvance(titulos[c] + QStringLiteral("  ")));
    Grid1->horizontalHeader()->setStretchLastSection(true);
    grade->addWidget(Grid1, 0, 0, 1, 5);

    Image1 = figura(QStringLiteral("Image1"), QStringLiteral("Imprimir"));
    Option1 = new QRadioButton(QStringLiteral("Completo"), corpo);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Somente com estoque"), corpo);
    Option2->setObjectName(QStringLiteral("Option2"));
    for (QRadioButton* o : {Option1, Option2}) o->setFont(fg);
    // The two options exclude each other because they share the parent corpo; one starts checked
    // so that a choice exists from the outset.
    Option1->setChecked(true);
    Label2 = legenda(QStringLiteral("Label2"), QStringLiteral("Total Custo"));
    Label3 = legenda(QStringLiteral("Label3"), QStringLiteral("Total Venda"));
    t1 = total(QStringLiteral("t1"), corpo);
    t2 = total(QStringLiteral("t2"), corpo);
    grade->addWidget(Image1, 1, 0, Qt::AlignLeft);
    grade->addWidget(caixaPlanilha(), 2, 0);
    grade->addWidget(Option1, 1, 1);
    grade->addWidget(Option2, 2, 1);
    grade->addWidget(Label2, 1, 3, Qt::AlignRight);
    grade->addWidget(t1, 1, 4);
    grade->addWidget(Label3, 2, 3, Qt::AlignRight);
    grade->addWidget(t2, 2, 4);
    grade->setRowStretch(0, 1);
    grade->setColumnStretch(2, 1);
    connect(Image1, &QPushButton::clicked, this, &rela9::imprime);
}

void rela9::carrega() {
    FormRelatorio::carrega();
    Grid1->limpa();
    t1->setText(QStringLiteral("0"));
    t2->setText(QStringLiteral("0"));
}

// Clears the grid and both totals before a new calculation, so that a failed one leaves zeros and
// not the figures of the previous run.
void rela9::preenche() {
    Grid1->limpa();
    t1->setText(QStringLiteral("0"));
    t2->setText(QStringLiteral("0"));
}

void rela9::imprime() {
    preenche();
    relat::Estoque e;
    if (!comAmpulheta(QStringLiteral("Não foi possível calcular o estoque."), [&] { e = relat::estoque(); })) return;
    // Repainting is off while the cells are written, to avoid redrawing the grid for each text. It
    // must be switched on again below, or the grid stays frozen.
    Grid1->setUpdatesEnabled(false);
    Grid1->setRowCount(int(e.linhas.size()));
    for (int i = 0; i < int(e.linhas.size()); ++i) {
        const relat::LinhaEstoque& l = e.linhas[size_t(i)];
        const QStringList textos{textoQuantidade(l.estoque), l.codigo, l.nome, l.custo, l.venda};
        for (int c = 0; c < textos.size(); ++c) Grid1->defineTexto(i, c, textos[c]);
    }
    Grid1->setUpdatesEnabled(true);
    t1->setText(e.totalCusto);
    t2->setText(e.totalVenda);

    const relat::Cabecalho c = cabecalho(relat::kTituloEstoque, QString());
    // The two halves of executa are called separately here because the question comes between
    // them. Option2 goes only to this step: the grid and totals above show the full result
    // whichever option is checked.
    auto lidas = preparaRascunho([&] { return relat::estoqueRascunho(c, e, Option2->isChecked()); });
    if (!lidas) return;
    if (!confirma(QStringLiteral("Confirma impressão?"))) return;
    // Check1 can be read without a null test because the constructor called caixaPlanilha. The
    // rows are moved out, so lidas must not be used afterwards.
    mostra(QStringLiteral("rela8x.rpt"), c, std::move(*lidas), Check1->isChecked());
}

}  // namespace cavoro
