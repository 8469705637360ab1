/*
 * Builds the receipt editor and moves one receipt between its fields and the receipts file.
 * Loading fills the fields and keeps the row's stamp in carimbo_; saving hands that stamp back
 * together with the text of NR, and clearing drops both. A save passes the rights check, then the
 * field check, and only then reaches the write.
 */
#include "cash/recibo_grava.h"
#include "common/ui/icones.h"

#include "cash/recibo_regras.h"
#include "catalogue/caixavalor.h"
#include "common/cadastro.h"
#include "common/ui/navegacao.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/ui/dialogs.h"
#include "common/ui/rights.h"
#include "registers/arquivos.h"
#include "settings/usuarios.h"
#include "cash/arquivos.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>

namespace cavoro {

recibo_grava::recibo_grava()
    : EditorFinanceiro(QStringLiteral("recibo_grava"), QStringLiteral("Recibo Avulso"), MenuFinanceiro::reciboGrava()) {
    const QFont fonte = fonteCaixaCadastro();
    auto* aba = new QWidget(SSTab1);
    SSTab1->addTab(aba, QStringLiteral("Dados      "));
    auto* g = new QGridLayout(aba);
    A1 = new CaixaValor(QStringLiteral("A1"), QStringLiteral("0,00"), true, aba);
    A2 = new QLineEdit(aba);
    A2->setObjectName(QStringLiteral("A2"));
    A3 = comboEditavel(QStringLiteral("A3"), 14.25, aba);
    Image10 = new Figura(QStringLiteral("Image10"), QString(), aba);
    poeIcone(Image10, iconeLupa(), QStringLiteral("Buscar o pagador"));
    Image10->setFixedSize(44, 36);
    A4 = new QLineEdit(aba);
    A4->setObjectName(QStringLiteral("A4"));
    A10 = new QLineEdit(aba);
    A10->setObjectName(QStringLiteral("A10"));
    A6 = new QPlainTextEdit(aba);
    A6->setObjectName(QStringLiteral("A6"));
    enterNormal(A6);  // Enter starts a new line in the notes
    A7 = comboEditavel(QStringLiteral("A7"), 14.25, aba);
    for (QWidget* w : {static_cast<QWidget*>(A2), static_cast<QWidget*>(A4), static_cast<QWidget*>(A10),
                       static_cast<QWidget*>(A6)})
        w->setFont(fonte);
    g->addWidget(comLegenda(QStringLiteral("Valor"), A1, aba), 0, 0);
    g->addWidget(comLegenda(QString(), A2, aba), 0, 1, 1, 3);
    g->addWidget(comLegenda(QStringLiteral("Recebemos de"), A3, aba), 1, 0, 1, 3);
    g->addWidget(Image10, 1, 3, Qt::AlignBottom | Qt::AlignLeft);
    g->addWidget(comLegenda(QStringLiteral("Referente"), A4, aba), 2, 0, 1, 2);
    g->addWidget(comLegenda(QStringLiteral("Número documento"), A10, aba), 2, 2, 1, 2);
    g->addWidget(comLegenda(QStringLiteral("Observações"), A6, aba), 3, 0, 1, 4);
    g->addWidget(comLegenda(QStringLiteral("Recebido por"), A7, aba), 4, 0, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    Image6 = new Figura(QStringLiteral("Image6"), QStringLiteral("Grava"), this);
    Image6->setMinimumSize(140, 48);
    corpo->addWidget(Image6, 0, Qt::AlignLeft);

    primeiroCampo = A1;
    setTabOrder(A1, A2);
    setTabOrder(A2, A3);
    setTabOrder(A3, A4);
    setTabOrder(A4, A10);
    setTabOrder(A10, A6);
    setTabOrder(A6, A7);
    // An editable combo box holds a line edit that is an object with events of its own. The filter
    // goes on both, and eventFilter compares against both, so typing and focus changes are caught
    // whichever of the two receives them.
    for (QObject* o : {static_cast<QObject*>(A3), static_cast<QObject*>(A3->lineEdit()), static_cast<QObject*>(A7),
                       static_cast<QObject*>(A7->lineEdit())})
        o->installEventFilter(this);
    connect(Image6, &QPushButton::clicked, this, &recibo_grava::grava);
    connect(Image10, &QPushButton::clicked, this, &recibo_grava::pesquisaPagador);
    // tabBarClicked also fires for the tab that is already current, which currentChanged would not
    // do, so a click on the tab brings the focus back to the value each time.
    connect(SSTab1->tabBar(), &QTabBar::tabBarClicked, this, [this] { A1->setFocus(Qt::OtherFocusReason); });
}

void recibo_grava::carrega() {
    EditorFinanceiro::carrega();
    A1->setText(QStringLiteral("0,00"));
    tenta([&] { A7->addItems(nomesUsuarios()); });
    A3->setEditText(QString());
    // Qt selects the first item when an empty combo box is filled. Without this reset a new
    // receipt would start with the first user of the list as its receiver.
    A7->setCurrentIndex(-1);
    A7->setEditText(QString());
}

// The read gets carimbo_ by pointer, so the stamp comes from the same read as the values and later
// goes with the save. When no receipt is found the fields keep what they showed.
void recibo_grava::busca() {
    tenta([&] {
        const auto r = recibo::le(NR->text(), &carimbo_, linhaPedida_);
        if (!r) return;
        A1->setText(r->valor);
        A2->setText(r->texto);
        A3->setEditText(r->pagador);
        A4->setText(r->referente);
        A10->setText(r->documento);
        A6->setPlainText(r->obs);
        A7->setEditText(r->recebidoPor);
    });
}

// The stamp and NR have to go together with the fields, because grava passes both on. Either one
// left behind would carry the identity of the receipt just shown into the next save.
void recibo_grava::limpa() {
    carimbo_ = {};
    A1->setText(QStringLiteral("0,00"));
    for (QLineEdit* l : {A2, A4, A10}) l->clear();
    A3->setEditText(QString());
    A6->clear();
    A7->setEditText(QString());
    NR->clear();
    A1->setFocus(Qt::OtherFocusReason);
}

void recibo_grava::grava() {
    if (!direito(QStringLiteral("RECIBO AVULSO"), QStringLiteral("GRAVAR"))) return;
    // The values are matched by position, and all are texts, so a swapped pair would still
    // compile. The notes (A6) and the receiver (A7) come before the document number (A10), unlike
    // the order on the screen.
    const recibo::Recibo r{A1->text(), A2->text(), A3->currentText(), A4->text(), A6->toPlainText(),
                           A7->currentText(), A10->text()};
    switch (recibo::confere(r)) {
    case recibo::Recusa::Valor:
        recusaCampo(A1, QStringLiteral("O campo [Valor], não pode ficar em branco."));
        return;
    case recibo::Recusa::ValorEmCentavos:
        // The check reports only that the amount failed as cents; running confereCentavos on the
        // same text yields the particular reason for the message.
        recusaCampo(A1, mensagemFalhaValor(confereCentavos(r.valor)));
        return;
    case recibo::Recusa::Pagador:
        recusaCampo(A3, QStringLiteral("O campo [Recebemos de], não pode ficar em branco."));
        return;
    case recibo::Recusa::Nenhuma: break;
    }
    if (!tenta(QStringLiteral("Não foi possível gravar o recibo; nada foi alterado."), [&] {
        // The number returned goes back into NR, so if the user declines to clear the screen, a
        // second save passes that number instead of an empty one. If the write throws, NR keeps
        // its earlier text.
        NR->setText(recibo::grava(NR->text(), r, carimbo_));
    })) return;
    msg(QStringLiteral("Operação realizada com sucesso."));
    if (confirma(QStringLiteral("Deseja limpar a tela para um novo cadastro?"))) limpa();
}

void recibo_grava::pesquisaPagador() { listaNomesDoCadastro(A3, arq::cavoro2()); }

const FileLayout& recibo_grava::arquivo() const { return arq::cavoro9(); }

// Tidying the payer on leaving the box does not consume the event: it goes on to the completion
// and then to the base class. Only a completion that reports the event as handled stops it there.
bool recibo_grava::eventFilter(QObject* o, QEvent* e) {
    if ((o == A3 || o == A3->lineEdit()) && e->type() == QEvent::FocusOut && focoDoUsuario(e))
        A3->setEditText(recibo::limpaPagador(A3->currentText()));
    if ((o == A3 || o == A3->lineEdit()) && completaDigitado(o, e, A3)) return true;
    if ((o == A7 || o == A7->lineEdit()) && completaDigitado(o, e, A7)) return true;
    return EditorFinanceiro::eventFilter(o, e);
}

}  // namespace cavoro
