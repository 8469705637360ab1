/*
 * Builds a window whose buttons lead to three print methods, one for the summary, one for the item
 * lines and one for the payments. The methods follow the same order: check the dates, build the
 * header, then pass a row-reading function and a layout name to the base form's executa. The
 * item-line method serves four buttons and first settles which name box, if any, narrows the
 * sales. The printer button stands apart and opens the printer setup without touching the report
 * data.
 */
#include "reports/rela3.h"

#include "common/ui/erros.h"
#include "common/ui/icones.h"
#include "reports/relatorio.h"

#include <QGridLayout>
#include <QLineEdit>

namespace cavoro {

rela3::rela3() : FormRelatorio(QStringLiteral("rela3"), QStringLiteral("Relatório - Vendas"), 10500, 7800) {
    linhaPeriodo(0, D1, Command25, D2, Command1);
    Image1 = figura(QStringLiteral("Image1"), QStringLiteral("Resumido"));
    Image2 = figura(QStringLiteral("Image2"), QStringLiteral("Detalhado"));
    Image5 = figura(QStringLiteral("Image5"), QStringLiteral("Detalhado Pgto"));
    Image3 = figura(QStringLiteral("Image3"), QStringLiteral("Detalhado /cliente"));
    Image4 = figura(QStringLiteral("Image4"), QStringLiteral("Detalhado / Produto"));
    Image8 = figura(QStringLiteral("Image8"), QStringLiteral("Detalhado /Vendedor"));
    // The name arrives as a plain char pointer, not a literal in place, so it goes through
    // fromLatin1; QStringLiteral would not accept it.
    const auto combo = [this](const char* nome) {
        QComboBox* c = caixaNomes(QString::fromLatin1(nome));
        c->setMinimumWidth(330);
        return c;
    };
    A5 = combo("A5");
    Combo1 = combo("Combo1");
    Combo2 = combo("Combo2");
    SSCommand1 = new QPushButton(corpo);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    poeIcone(SSCommand1, iconeImpressora(), QStringLiteral("Escolher e configurar a impressora"));

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(Image1);
    botoes->addWidget(Image2);
    botoes->addWidget(Image5);
    botoes->addStretch(1);
    grade->addLayout(botoes, 2, 0, 1, 6);
    // An empty name makes legenda skip setObjectName, so these captions cannot be found by name.
    grade->addWidget(legenda({}, QStringLiteral("Vendas por cliente")), 3, 0, 1, 4);
    grade->addWidget(legenda({}, QStringLiteral("Vendas por produto")), 3, 4, 1, 2);
    grade->addWidget(A5, 4, 0, 1, 4);
    grade->addWidget(Combo1, 4, 4, 1, 2);
    grade->addWidget(Image3, 5, 0, 1, 4, Qt::AlignLeft);
    grade->addWidget(Image4, 5, 4, 1, 2, Qt::AlignLeft);
    grade->addWidget(legenda({}, QStringLiteral("Vendas por vendedor")), 6, 0, 1, 4);
    grade->addWidget(Combo2, 7, 0, 1, 4);
    grade->addWidget(Image8, 8, 0, 1, 4, Qt::AlignLeft);
    grade->addWidget(SSCommand1, 8, 5, Qt::AlignRight | Qt::AlignBottom);
    grade->setRowStretch(9, 1);
    grade->setColumnStretch(5, 1);

    // Tab runs D1, D2, A5, Combo1, Combo2. A new box has to be linked into this chain, or Tab
    // reaches it in creation order.
    setTabOrder(D1, D2);
    setTabOrder(D2, A5);
    setTabOrder(A5, Combo1);
    setTabOrder(Combo1, Combo2);

    connect(Image1, &QPushButton::clicked, this, &rela3::resumido);
    connect(Image2, &QPushButton::clicked, this, [this] { detalhado(relat::FiltroVenda::Nenhum); });
    connect(Image3, &QPushButton::clicked, this, [this] { detalhado(relat::FiltroVenda::Cliente); });
    connect(Image4, &QPushButton::clicked, this, [this] { detalhado(relat::FiltroVenda::Produto); });
    connect(Image8, &QPushButton::clicked, this, [this] { detalhado(relat::FiltroVenda::Vendedor); });
    connect(Image5, &QPushButton::clicked, this, &rela3::pagamentos);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { configuraImpressora(this); });
}

void rela3::carrega() {
    FormRelatorio::carrega();
    tenta(QStringLiteral("Não foi possível ler as listas do relatório."), [&] {
        A5->addItems(relat::nomesClientes());
        Combo1->addItems(relat::nomesProdutos());
        Combo2->addItems(relat::vendedores());
    });
    // Filling the lists selects their first names; clearing index and text makes detalhado's
    // empty-text check work, since a preselected name would pass it unnoticed.
    for (QComboBox* c : {A5, Combo1, Combo2}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    D1->setFocus();
}

void rela3::resumido() {
    const auto lido = periodo(D1, D2);
    if (!lido) return;
    const relat::Periodo p = *lido;
    const relat::Cabecalho c = cabecalho(relat::kTituloVendas, relat::textoPeriodo(p));
    // The final false asks for a preview; this form has no export box.
    executa(QStringLiteral("rela1.rpt"), c, [&] { return relat::vendasResumo(c, p); }, false);
}

void rela3::detalhado(relat::FiltroVenda f) {
    // Nenhum maps to no box, so texto stays empty and the name check below is skipped: that is how
    // "Detalhado" covers the whole period. With Produto, caixa is Combo1 and its typed text
    // becomes the filter.
    QComboBox* caixa = f == relat::FiltroVenda::Cliente   ? A5
                       : f == relat::FiltroVenda::Produto  ? Combo1
                       : f == relat::FiltroVenda::Vendedor ? Combo2
                                                           : nullptr;
    const QString texto = caixa ? caixa->currentText() : QString();
    // The name is checked before the dates, so a click with both missing reports the name first
    // and puts the focus on its box.
    if (caixa && texto.isEmpty()) {
        msg(f == relat::FiltroVenda::Cliente   ? QStringLiteral("Selecione o cliente antes.")
            : f == relat::FiltroVenda::Produto ? QStringLiteral("Selecione o produto antes.")
                                               : QStringLiteral("Selecione o vendedor antes."));
        caixa->setFocus();
        return;
    }
    const auto lido = periodo(D1, D2);
    if (!lido) return;
    const relat::Periodo p = *lido;
    const relat::Cabecalho c = cabecalho(relat::tituloVendas(f, texto), relat::textoPeriodo(p));
    // Both the filter and the text go on, because the text alone does not tell a client from a
    // product or a seller. It is the box's current text, so a typed name outside the list is
    // passed too.
    executa(QStringLiteral("rela9.rpt"), c, [&] { return relat::vendasItens(c, p, f, texto); }, false);
}

// Takes the same steps as resumido, with its own title, row reader and layout; the name boxes play
// no part here.
void rela3::pagamentos() {
    const auto lido = periodo(D1, D2);
    if (!lido) return;
    const relat::Periodo p = *lido;
    const relat::Cabecalho c = cabecalho(relat::kTituloPagamentos, relat::textoPeriodo(p));
    executa(QStringLiteral("rela9xx.rpt"), c, [&] { return relat::vendasPagamentos(c, p); }, false);
}

}  // namespace cavoro
