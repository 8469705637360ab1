/*
 * Collects the payment of a stock document as lines of destination, date and value, then posts
 * them together. adicionaLinha checks the three boxes and puts a line in Grid1, which is the only
 * place the lines are held; nothing is stored until finaliza. finaliza reads the grid back and
 * takes the supplier, the number and the Carimbo from estoque_grava if that editor is loaded.
 * estoque::lancaPagamento does the posting, and the window closes once it succeeds.
 */
#include "stock/estoque_pagamento.h"

#include "catalogue/caixavalor.h"
#include "common/ui/cadastro_telas.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/ui/dialogs.h"
#include "common/ui/regradata.h"
#include "common/ui/erros.h"
#include "stock/estoque_grava.h"
#include "stock/estoque_regras.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace cavoro {

estoque_pagamento::estoque_pagamento() : Form(QStringLiteral("estoque_pagamento")) {
    janelaSemMoldura(this, QColor(0xE0, 0xE0, 0xE0), 9000, 7200);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 10);
    QFont ft = verdana(14, true);
    const Faixa faixa = montaFaixa(this, QStringLiteral("Pagamento"), {kCorFaixa, ft, 0, 20,
                                                                       QStringLiteral("Esc - volta"), QStringLiteral("x")});
    Image7 = faixa.Image1;
    Image7->setObjectName(QStringLiteral("Image7"));
    // The band must contain a label: value(0) gives null for an empty list, and the next line uses
    // the pointer at once.
    doc = Image7->findChildren<QLabel*>().value(0);
    doc->setObjectName(QStringLiteral("doc"));
    raiz->addWidget(Image7);

    auto* g = new QGridLayout;
    g->setContentsMargins(16, 8, 16, 0);
    raiz->addLayout(g);
    A1 = comboEditavel(QStringLiteral("A1"), 12, this);
    // Where the amount goes: "contas" typed is "CONTAS A PAGAR"; any other text is refused, never
    // taken as the cash book.
    escolhaDaLista(A1, estoque::destinos(), true);
    // Starts with no destination, and adicionaLinha refuses an empty one, so the user has to
    // choose where the money goes.
    A1->setEditText(QString());
    A8 = new QLineEdit(this);
    A8->setObjectName(QStringLiteral("A8"));
    A8->setInputMask(QStringLiteral("99/99/9999;_"));
    A8->setFont(A1->font());
    regraData(A8);
    a2 = new CaixaValor(QStringLiteral("a2"), QString(), true, this);
    a2->setFont(A1->font());
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Lança"), this);
    Image12->setMinimumSize(100, 36);
    g->addWidget(comLegenda(QStringLiteral("Lançar no:"), A1, this), 0, 0);
    g->addWidget(comLegenda(QStringLiteral("Para o dia"), A8, this), 0, 1);
    g->addWidget(comLegenda(QStringLiteral("Valor"), a2, this), 0, 2);
    g->addWidget(Image12, 0, 3, Qt::AlignBottom);
    g->setColumnStretch(0, 2);

    // adicionaLinha writes and finaliza reads these columns by position: destination, date, value.
    Grid1 = gradeCadastro({QStringLiteral("Lançar                    "), QStringLiteral("Data                      "),
                           QStringLiteral("Valor          ")},
                          this);
    Grid1->verticalHeader()->setMinimumSectionSize(px(350));
    Grid1->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(Grid1, 1);
    Grid1->setContentsMargins(16, 0, 16, 0);

    auto* baixo = new QHBoxLayout;
    baixo->setContentsMargins(16, 0, 16, 0);
    total = new QLabel(this);
    total->setObjectName(QStringLiteral("total"));
    total->setFont(ft);
    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("Finalizar"), this);
    Image2->setMinimumSize(140, 44);
    baixo->addWidget(legendaCadastro(QStringLiteral("Total do documento:"), this));
    baixo->addWidget(total);
    baixo->addStretch();
    baixo->addWidget(Image2);
    raiz->addLayout(baixo);
    nrx = new QLineEdit(this);
    nrx->setObjectName(QStringLiteral("nrx"));
    nrx->hide();

    setTabOrder(A1, A8);
    setTabOrder(A8, a2);
    for (QWidget* w : {static_cast<QWidget*>(A1), static_cast<QWidget*>(A8), static_cast<QWidget*>(a2)})
        w->installEventFilter(this);
    // The click and leaving a2 both end in adicionaLinha. The picture takes no focus, so a click
    // does not also make a2 lose it and add the line twice.
    connect(Image12, &QPushButton::clicked, this, &estoque_pagamento::adicionaLinha);
    connect(Image2, &QPushButton::clicked, this, &estoque_pagamento::finaliza);
    connect(Grid1, &Grade::duploClique, this, [this](int linha, int) { tiraLinha(linha); });
}

// Drops lines left from an earlier use. The value starts at zero, which adicionaLinha does not
// accept, so leaving a2 untouched adds no line.
void estoque_pagamento::carrega() {
    centraliza(this);
    Grid1->limpa();
    a2->setText(QStringLiteral("0,00"));
    A8->setText(mostraData(hoje()));
}

// Esc closes without posting, and the lines in the grid are dropped. Returning true marks the key
// as handled; other keys are left to the usual handling.
bool estoque_pagamento::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        descarrega();
        return true;
    }
    return false;
}

// Checks the value first, then the destination, then the date, and stops at the first that fails,
// so a line reaches the grid only when all three pass. An empty value becomes 0 and is stopped by
// the zero test.
void estoque_pagamento::adicionaLinha() {
    if (a2->text().isEmpty()) a2->setText(QStringLiteral("0"));
    // The line goes to the cash book or the payables: reais and cents, never below zero.
    if (const FalhaValor f = confereCentavos(a2->text()); f != FalhaValor::Nenhuma) {
        recusaCampo(a2, mensagemFalhaValor(f));
        return;
    }
    const auto valor = estoque::leNumero(a2->text());
    if (!valor || valor->isZero()) {
        // This may be running inside the focus-out of a2, while the focus is still moving; the
        // zero timer brings it back after that move is over.
        QTimer::singleShot(0, a2, [this] { a2->setFocus(Qt::OtherFocusReason); });
        return;
    }
    if (A1->currentText().isEmpty()) {
        QTimer::singleShot(0, A1, [this] { A1->setFocus(Qt::OtherFocusReason); });
        return;
    }
    // A kind typed and not left yet (the picture takes no focus) goes through the box's rule.
    if (!confereEscolha(A1)) return;
    if (!confereData(A8)) return;
    // The texts are read only now because the checks above may have rewritten them: "contas" has
    // become "CONTAS A PAGAR". finaliza sends these cells as they stand.
    Grid1->adiciona({A1->currentText(), A8->text(), valor->format(u"###,##0.00")});
    Grid1->listra();
    // The next line starts at the kind, the last one selected so that typing replaces it.
    QTimer::singleShot(0, A1, [this] { focaSelecionado(A1); });
}

void estoque_pagamento::tiraLinha(int linha) {
    // With three rows, only 0 to 2 are accepted. The line is simply dropped; its values do not go
    // back to the boxes.
    if (linha >= 0 && linha < Grid1->rowCount()) Grid1->removeRow(linha);
}

void estoque_pagamento::finaliza() {
    std::vector<estoque::LinhaPagamento> linhas;
    for (int r = 0; r < Grid1->rowCount(); ++r)
        linhas.push_back({Grid1->texto(r, 0), Grid1->texto(r, 1), Grid1->texto(r, 2)});
    // The supplier and the document number as the editor shows them now.
    QString fornecedor, documento;
    // Copied rather than pointed to, since the editor's own stamp may change while the question is
    // open. It stays empty when the editor is not loaded or shows a document without a code, and
    // deDoc is then null.
    std::optional<Carimbo> doc;
    if (carregado<estoque_grava>()) {
        fornecedor = form<estoque_grava>().A1->currentText();
        documento = form<estoque_grava>().a2->text();
        if (const Carimbo* c = form<estoque_grava>().carimbo()) doc = *c;
    }
    const Carimbo* deDoc = doc ? &*doc : nullptr;
    const QString falha = QStringLiteral("Não foi possível lançar o pagamento; nada foi lançado.");
    // The posting looks for an earlier payment under its own write lock; the question is asked
    // with no lock held, and a yes posts again.
    std::optional<int> lancados;
    // There are two ways to stop: tenta returns false when the posting failed, and the window
    // stays open with its lines; an empty lancados means an earlier payment was found and nothing
    // was posted.
    if (!tenta(falha, [&] { lancados = estoque::lancaPagamento(fornecedor, documento, linhas, false, deDoc); })) return;
    if (!lancados) {
        // Both texts go in one arg call, so a supplier name that itself contains "%2" is not taken
        // for the second placeholder.
        if (!confirmaPadraoNao(QStringLiteral("Já existe pagamento lançado para o fornecedor %1, documento %2. "
                                     "Deseja lançar novamente?")
                          .arg(fornecedor.isEmpty() ? QStringLiteral("(em branco)") : fornecedor,
                               documento.isEmpty() ? QStringLiteral("(em branco)") : documento)))
            return;
        // The same lines and stamp are sent again; true is the user's yes, which lets the posting
        // go ahead despite the earlier payment.
        if (!tenta(falha, [&] { estoque::lancaPagamento(fornecedor, documento, linhas, true, deDoc); })) return;
    }
    descarrega();
}

// Leaving a2 acts as the "Lança" picture, so a line can be entered by keyboard alone. The
// selection in A8 is delayed because the filter runs before the box handles its own focus-in,
// which could move the cursor and undo it.
bool estoque_pagamento::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn && o == A8 && focoDoUsuario(e))
        QTimer::singleShot(0, A8, [this] { A8->selectAll(); });
    if (e->type() == QEvent::FocusOut && focoDoUsuario(e)) {
        if (o == a2) {
            if (a2->text().isEmpty()) a2->setText(QStringLiteral("0,00"));
            adicionaLinha();
        }
    }
    return Form::eventFilter(o, e);
}

}  // namespace cavoro
