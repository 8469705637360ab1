/*
 * Prints the commissions of one seller over a period. Choosing, completing or leaving the seller's
 * name fills the two percentage boxes through buscaPercentuais, and imprime repeats that lookup
 * before it checks the seller, the percentages and the dates, in that order. The percentages
 * travel to the report as the text in the boxes.
 */
#include "reports/rela11.h"

#include "common/ui/erros.h"
#include "common/ui/cadastro_telas.h"

#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>

namespace cavoro {

rela11::rela11() : FormRelatorio(QStringLiteral("rela11"), QStringLiteral("Relatório - Comissões"), 7335, 6000) {
    linhaPeriodo(0, D1, Command25, D2, Command1);
    Label5 = legenda(QStringLiteral("Label5"), QStringLiteral("Selecione o vendedor:"));
    tec = caixaNomes(QStringLiteral("tec"));
    tec->installEventFilter(this);
    // The combo box and its inner line edit are separate objects, and either may receive the
    // events that eventFilter looks for.
    tec->lineEdit()->installEventFilter(this);
    Label12 = legenda(QStringLiteral("Label12"), QStringLiteral("Comissão Serviços"));
    Label4 = legenda(QStringLiteral("Label4"), QStringLiteral("Comissão Produtos"));
    // Makes both percentage boxes alike; C1 is for services and C2 for products.
    const auto pct = [this](const char* nome) {
        auto* e = new QLineEdit(corpo);
        e->setObjectName(QString::fromLatin1(nome));
        e->setFont(fonteCaixaCadastro());
        e->setMaximumWidth(120);
        return e;
    };
    C1 = pct("C1");
    C2 = pct("C2");
    Label2 = legenda(QStringLiteral("Label2"), QStringLiteral("%"));
    Label6 = legenda(QStringLiteral("Label6"), QStringLiteral("%"));
    Image1 = figura(QStringLiteral("Image1"), QStringLiteral("Imprimir"));
    grade->addWidget(Label5, 2, 0, 1, 5);
    grade->addWidget(tec, 3, 0, 1, 5);
    grade->addWidget(Label12, 4, 0, 1, 2);
    grade->addWidget(Label4, 4, 2, 1, 2);
    auto* c1 = new QHBoxLayout;
    c1->addWidget(C1);
    c1->addWidget(Label2);
    c1->addStretch(1);
    auto* c2 = new QHBoxLayout;
    c2->addWidget(C2);
    c2->addWidget(Label6);
    c2->addStretch(1);
    grade->addLayout(c1, 5, 0, 1, 2);
    grade->addLayout(c2, 5, 2, 1, 2);
    grade->addWidget(Image1, 6, 0, 1, 4, Qt::AlignLeft);
    // The export box exists but stays out of the user's reach: the report is previewed.
    caixaPlanilha()->hide();
    grade->setRowStretch(7, 1);
    grade->setColumnStretch(4, 1);
    setTabOrder(D2, tec);
    setTabOrder(tec, C1);
    setTabOrder(C1, C2);

    // activated comes only from a choice by the user, so filling or clearing the list in code does
    // not start a lookup.
    connect(tec, &QComboBox::activated, this, [this] { buscaPercentuais(); });
    connect(Image1, &QPushButton::clicked, this, &rela11::imprime);
}

void rela11::carrega() {
    FormRelatorio::carrega();
    tenta(QStringLiteral("Não foi possível ler as listas do relatório."), [&] { tec->addItems(relat::usuarios()); });
    // Adding names to an empty combo box selects the first one; this clears it, so that a seller
    // must be chosen on purpose.
    tec->setCurrentIndex(-1);
    tec->setEditText(QString());
}

bool rela11::teclaForm(QKeyEvent* e) {
    // Completion goes before the base class handles the key, so the name is already whole when the
    // form reacts to Enter.
    completaAoEnter(e, {tec});
    return FormRelatorio::teclaForm(e);
}

// Returning true ends the event here once a completion was made; everything else, including the
// loss of focus, still reaches the base class.
bool rela11::eventFilter(QObject* o, QEvent* e) {
    if (completaDigitado(o, e, tec)) {
        // A completion selects a list entry, as a click on it would.
        buscaPercentuais();
        return true;
    }
    if ((o == tec || o == tec->lineEdit()) && e->type() == QEvent::FocusOut && focoDoUsuario(e)) buscaPercentuais();
    return FormRelatorio::eventFilter(o, e);
}

// Fills both boxes from the figures stored for the name. When there are none, the boxes keep what
// they hold, so percentages typed by hand remain.
void rela11::buscaPercentuais() {
    const QString nome = tec->currentText();
    if (nome.isEmpty()) return;
    tenta(QStringLiteral("Não foi possível ler as comissões do vendedor."), [&] {
        if (const auto p = relat::percentuaisDe(nome)) {
            C1->setText(p->servicos);
            C2->setText(p->produtos);
        }
    });
}

void rela11::imprime() {
    // Covers a name whose lookup has not run yet. Stored percentages replace the contents of the
    // boxes here, before they are checked and printed.
    buscaPercentuais();
    const QString vendedor = tec->currentText();
    if (vendedor.isEmpty()) {
        recusaCampo(tec, QStringLiteral("Selecione o nome antes."));
        return;
    }
    // A percentage that is not a number would print a commission of 0,00 without a word.
    for (const auto& [legenda, caixa] : {std::pair{QStringLiteral("Comissão Serviços"), C1},
                                         std::pair{QStringLiteral("Comissão Produtos"), C2}}) {
        // An empty answer means the text is accepted. The first refused box ends the print, so the
        // user gets one message at a time, services before products.
        const QString recusa = relat::recusaPercentual(legenda, caixa->text());
        if (recusa.isEmpty()) continue;
        recusaCampo(caixa, recusa);
        return;
    }
    const auto lido = periodo(D1, D2);
    if (!lido) return;
    const relat::Periodo p = *lido;
    const relat::Cabecalho c = cabecalho(relat::tituloComissao(vendedor), relat::textoPeriodo(p));
    const QString s = C1->text(), pr = C2->text();
    // The layout is rela20.rpt, not one named after this form. The services text goes before the
    // products text; both are plain strings, so swapping them would compile.
    executa(QStringLiteral("rela20.rpt"), c, [&] { return relat::comissoes(c, p, vendedor, s, pr); });
}

}  // namespace cavoro
