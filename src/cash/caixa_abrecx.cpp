/*
 * Runs the opening and the closing of the till through one dialog class. A flag set at
 * construction decides which kind of entry confirma() builds; the two derived classes otherwise
 * differ only in form name, texts and size. Confirmation goes through check, posting, unloading
 * and refresh in that order, and a failure in either of the first two leaves the dialog open.
 */
#include "cash/caixa_abrecx.h"

#include "cash/caixa_inicial.h"
#include "cash/caixa_regras.h"
#include "catalogue/caixavalor.h"
#include "common/clock.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"

#include <QCloseEvent>
#include <QFrame>
#include <QTimer>

namespace cavoro {

DialogoCaixa::DialogoCaixa(const QString& nomeForm, const QString& titulo, const QString& instrucao,
                           const QString& legenda, bool abertura, int larguraTwips, int alturaTwips)
    : Form(nomeForm), abertura_(abertura) {
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The size has to be fixed before the children are placed, because their geometry is worked
    // out from width() and height(). The button, for example, starts at 200 and is width() - 216
    // wide, which leaves 16 at the right.
    setFixedSize(px(larguraTwips), px(alturaTwips));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(p);

    QFont pequena = arial(7);
    Label1_1 = new QLabel(instrucao, this);
    Label1_1->setObjectName(QStringLiteral("Label1_1"));
    Label1_1->setFont(pequena);
    Label1_1->setGeometry(10, 6, width() - 20, 16);

    auto* Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setGeometry(8, 24, width() - 16, height() - 32);

    Label1_0 = new QLabel(legenda, this);
    Label1_0->setObjectName(QStringLiteral("Label1_0"));
    Label1_0->setFont(pequena);
    Label1_0->setGeometry(16, 30, 160, 16);

    A1 = new CaixaValor(QStringLiteral("A1"), QStringLiteral("0,00"), true, this);
    QFont fv = msSansSerif(9.75, true);
    A1->setFont(fv);
    A1->setGeometry(16, 48, 170, 30);

    Command28 = new QPushButton(QStringLiteral("01- CONFIRMA"), this);
    Command28->setObjectName(QStringLiteral("Command28"));
    QFont fb = msSansSerif(8.25, true);
    Command28->setFont(fb);
    Command28->setStyleSheet(QStringLiteral("QPushButton { background: white; }"));
    Command28->setGeometry(200, 44, width() - 216, 38);

    NN = new QLineEdit(this);
    NN->setObjectName(QStringLiteral("NN"));
    NN->hide();

    connect(Command28, &QPushButton::clicked, this, [this] { confirma(); });
}

void DialogoCaixa::carrega() {
    centraliza(this);
    // Each load resets the amount, so a balance proposed by a caller must be put into A1 after
    // loading, or it is lost here.
    A1->setText(QStringLiteral("0,00"));
}

bool DialogoCaixa::confirma() {
    // The amount is written as it stands (typed, the default "0,00" or the balance proposed) once
    // it is an amount in reais and cents, not below zero: a lone "," is no amount.
    if (const FalhaValor f = confereCentavos(A1->text()); f != FalhaValor::Nenhuma) {
        // A refused amount also returns false, before anything reaches the cash book.
        recusaCampo(A1, mensagemFalhaValor(f));
        return false;
    }
    const QTime hora = agora().time();
    const caixa::Lancamento l =
        abertura_ ? caixa::lancamentoAbertura(hora, A1->text()) : caixa::lancamentoFechamento(hora, A1->text());
    // When posting fails the dialog stays loaded with the amount still in A1, so the user can
    // confirm again.
    if (!tenta(QStringLiteral("Não foi possível gravar o lançamento no caixa; nada foi gravado."), [&] {
        NN->setText(caixa::lancacaixa(l));
    })) return false;
    descarrega();
    // The day view is refreshed only if it is already loaded; this dialog does not bring it up
    // just to list again.
    if (carregado<caixa_inicial>()) form<caixa_inicial>().pesquisa();
    return true;
}

void DialogoCaixa::showEvent(QShowEvent* e) {
    Form::showEvent(e);
    // The amount box has the focus with its whole text selected, so typing replaces it.
    QTimer::singleShot(0, this, [this] {
        A1->setFocus(Qt::OtherFocusReason);
        // The cursor goes to the end and then selects backwards over the full length: for "0,00"
        // it moves to 4 and back by 4, ending at the start.
        A1->setCursorPosition(int(A1->text().size()));
        A1->cursorBackward(true, int(A1->text().size()));
    });
}

void DialogoCaixa::closeEvent(QCloseEvent* e) {
    // The close box writes nothing; the next opening starts again from "0,00".
    Form::closeEvent(e);
    // confirma() may already have unloaded the form by the time a close event arrives; the test
    // keeps it from being unloaded twice.
    if (!descarregado()) descarrega();
}

// The true passed here makes confirma() use lancamentoAbertura(); caixa_fechacx passes false and
// gets lancamentoFechamento().
caixa_abrecx::caixa_abrecx()
    : DialogoCaixa(QStringLiteral("caixa_abrecx"), QStringLiteral("Abre Caixa"),
                   QStringLiteral("DIGITE O VALOR DE ABERTURA DO CAIXA  E CONFIRME"), QStringLiteral("VALOR DE ABERTURA:"),
                   true, 5265, 1920) {}

caixa_fechacx::caixa_fechacx()
    : DialogoCaixa(QStringLiteral("caixa_fechacx"), QStringLiteral("Fecha Caixa"),
                   QStringLiteral("DIGITE O VALOR DE RETIRADA DO CAIXA  E CONFIRME"), QStringLiteral("VALOR DE RETIRADA:"),
                   false, 5280, 2205) {}

}  // namespace cavoro
