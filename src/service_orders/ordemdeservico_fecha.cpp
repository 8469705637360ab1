/*
 * Splits a service order's total over payment methods and posts the receipt. abrePara must run
 * first: it fills f_, the working state of lines, total and rest, which the focus handlers then
 * change through the payment rules and mostra draws again. confirma takes the total from the
 * editor once more, checks f_ and posts only while the editor still shows the same order.
 * carregada_ keeps the stamps of the order and its payments and goes along with the posting.
 */
#include "service_orders/ordemdeservico_fecha.h"

#include "cash/arquivos.h"
#include "cash/formas_regras.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/rights.h"
#include "service_orders/ordemdeservico_grava.h"
#include "settings/usuarios.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace cavoro {

ordemdeservico_fecha::ordemdeservico_fecha()
    : JanelaVenda(QStringLiteral("ordemdeservico_fecha"), QStringLiteral("Receber"), 7080, 8415) {
    const QFont grande = verdana(16);
    VLR = new QLabel(QStringLiteral("0"), this);
    VLR->setObjectName(QStringLiteral("VLR"));
    VLR->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    VLR->setStyleSheet(QStringLiteral("background: #2e8b57; color: white; padding: 6px"));
    QFont fv(QStringLiteral("Arial Narrow"), 20);
    fv.setBold(true);
    VLR->setFont(fv);
    corpo->addWidget(VLR);

    auto* g = new QGridLayout;
    g->addWidget(legenda(QStringLiteral("Forma de pagamento")), 0, 0);
    g->addWidget(legenda(QStringLiteral("Valor")), 0, 1);
    a1 = comboEditavel(QStringLiteral("a1"), 16, this);
    // A method typed is the method of that name; one the table lacks is refused on leaving the box.
    escolhaDaLista(a1, formas::kFormaNaoCadastrada, true);
    a2 = new QLineEdit(this);
    a2->setObjectName(QStringLiteral("a2"));
    a2->setFont(grande);
    a2->setAlignment(Qt::AlignRight);
    caixaNumerica(a2);
    g->addWidget(a1, 1, 0);
    g->addWidget(a2, 1, 1);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 1);
    corpo->addLayout(g);
    Grid1 = new Grade(QStringLiteral("Grid1"), {QStringLiteral("Forma de pagamento"), QStringLiteral(" Valor")}, this);
    Grid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Grid1->verticalHeader()->setMinimumSectionSize(px(350));
    // A click on the list leaves the focus in a1 or a2, so removing a line does not first run the
    // leaving rule of the amount.
    Grid1->setFocusPolicy(Qt::NoFocus);
    corpo->addWidget(Grid1, 1);
    auto* r = new QHBoxLayout;
    auto* lr = legenda(QStringLiteral("Resta - R$"));
    lr->setObjectName(QStringLiteral("Label3"));
    resta = new QLabel(QStringLiteral("0"), this);
    resta->setObjectName(QStringLiteral("resta"));
    QFont fr = arial(12);
    fr.setBold(true);
    resta->setFont(fr);
    auto* col = new QVBoxLayout;
    col->addWidget(lr);
    col->addWidget(resta);
    r->addLayout(col, 1);
    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("F2 Finalizar"), this);
    Image2->setMinimumSize(px(1890), px(690));
    Image2->setStyleSheet(QStringLiteral("background: #2e8b57; color: white; font: bold 12pt"));
    r->addWidget(Image2);
    corpo->addLayout(r);
    corpo->addWidget(legenda(QStringLiteral("Recebido  por")));
    A7 = comboEditavel(QStringLiteral("A7"), 16, this);
    corpo->addWidget(A7);

    setTabOrder(a1, a2);
    setTabOrder(a2, A7);
    // eventFilter turns the focus changes of a1 and a2 into the steps of the entry; A7 has no step
    // of its own there.
    for (QObject* o : {static_cast<QObject*>(a1), static_cast<QObject*>(a2), static_cast<QObject*>(A7)})
        o->installEventFilter(this);
    connect(Image2, &QPushButton::clicked, this, &ordemdeservico_fecha::confirma);
    connect(Grid1, &Grade::duploClique, this, [this](int l, int) { removeLinha(l); });
}

void ordemdeservico_fecha::carrega() {
    JanelaVenda::carrega();
    // A failed read leaves the list empty but the form usable, since the current user's name is
    // set as plain text.
    tenta([&] { A7->addItems(nomesUsuarios()); });
    A7->setEditText(Sessao::atual().usuario());
    a2->setText(QStringLiteral("0,00"));
}

void ordemdeservico_fecha::abrePara(const QString& numero, const QString& total, const Carimbo& ordem) {
    numero_ = numero;
    carregada_ = {ordem, Carimbo()};
    QStringList nomes;
    const bool lido = tenta(QStringLiteral("Não foi possível ler as formas de pagamento."), [&] {
        nomes = formas::nomesDasFormas();
        f_ = os::pagamentoDaOrdem(numero, total, nomes, &carregada_.pagamentos);
    });
    // When the read fails the window still opens, with a new payment for the whole total and
    // whatever method names were read before the failure.
    if (!lido) f_ = Fechamento::novo(total, nomes);
    a1->clear();
    a1->addItems(nomes);
    a1->setEditText(QString());
    VLR->setText(total);
    mostra();
}

// Changes the amount due without touching the lines already typed: f_ keeps its grid, and the
// total, its formatted copy and the rest follow the new value.
void ordemdeservico_fecha::novoTotal(const QString& total, const Carimbo* ordem) {
    if (ordem) carregada_.ordem = *ordem;
    f_.VLR = total;
    f_.tt = Money::fromText(total).format(u"###,##0.00");
    VLR->setText(total);
    f_.recalculaResta();
    mostra();
}

// Draws the rest and the grid from f_, so it has to run after a change to either. Row n of the
// grid is entry n of f_.grade, which lets removeLinha pass the clicked row straight on to
// removeValor.
void ordemdeservico_fecha::mostra() {
    resta->setText(f_.resta);
    Grid1->limpa();
    for (const LinhaPagamento& l : f_.grade) {
        const int r = Grid1->adiciona({l.forma, l.valor});
        Grid1->defineAlinhamento(r, 1, Qt::AlignRight | Qt::AlignVCenter);
    }
    Grid1->listra();
}

void ordemdeservico_fecha::entraForma() {
    f_.recalculaResta();
    mostra();
    // The next method typed replaces the last one.
    if (a1->lineEdit()) QTimer::singleShot(0, a1, [this] { a1->lineEdit()->selectAll(); });
}

void ordemdeservico_fecha::entraValor() {
    // Proposes the whole rest, so leaving the box unchanged pays what is left with the one method.
    a2->setText(resta->text());
    QTimer::singleShot(0, a2, [this] { a2->selectAll(); });
}

void ordemdeservico_fecha::saiValor(bool paraAForma) {
    f_.A1 = a1->currentText();
    if (a2->text().trimmed().isEmpty()) a2->setText(QStringLiteral("0,00"));
    // With something left to pay and no method named, the amount has nowhere to go and the box is
    // left silently. With a rest of zero the call goes on even without a method, and cadastrada
    // stays false.
    if (!Money::fromText(f_.resta).isZero() && f_.A1.isEmpty()) return;
    bool cadastrada = false;
    // The lookup reads a file and may fail; nothing is posted then, and the typed amount stays in
    // the box.
    if (!tenta([&] {
        cadastrada = !f_.A1.isEmpty() && formas::formaCadastrada(Db::open(arq::cavoro10()), f_.A1);
    })) return;
    const QString cliente = carregado<ordemdeservico_grava>() ? form<ordemdeservico_grava>().A1->text() : QString();
    QString valor = a2->text();
    const ResultadoLancamento r = lancaValor(f_, valor, cliente, cadastrada, os::kMsgFiadoSemClienteOrdem);
    a2->setText(valor);
    if (r.limpaForma) a1->setEditText(QString());
    mostra();
    if (!r.mensagem.isEmpty()) msg(r.mensagem);
    // Back to the method for the next one while something is left to pay (or the method was
    // refused); once all is paid, or when the user clicked elsewhere, the focus stays where the
    // user took it: a receiver's name typed next goes into "Recebido por", never into the method.
    if (r.limpaForma || (paraAForma && Money::fromText(f_.resta) > Money())) focaSelecionado(a1);
}

void ordemdeservico_fecha::removeLinha(int linha) {
    removeValor(f_, linha);
    f_.recalculaResta();
    mostra();
    a1->setFocus(Qt::OtherFocusReason);
}

// Runs in a fixed order: the method box, the receiver, the editor's current total, the payment
// checks, the test for the same order and then the posting. A check that fails returns before
// anything is posted and leaves the window open with its lines.
void ordemdeservico_fecha::confirma() {
    // A method typed and not left (the picture takes no focus) names a registered method first.
    if (!confereEscolha(a1)) return;
    f_.a7 = A7->currentText();
    // The payment is for the order it was opened for: an editor closed or showing another order
    // has no client for it.
    const bool mesmaOrdem = carregado<ordemdeservico_grava>() && form<ordemdeservico_grava>().NR->text() == numero_;
    // The total as the editor shows it now: a discount given or a line removed since the amounts
    // were typed lowers it.
    if (mesmaOrdem && form<ordemdeservico_grava>().VV5->text() != f_.VLR) novoTotal(form<ordemdeservico_grava>().VV5->text());
    switch (podeFinalizar(f_)) {
    case FaltaFinalizar::Vendedor:
        recusaCampo(A7, kMsgSemVendedor);
        return;
    case FaltaFinalizar::Pagamento:
        recusaCampo(a1, kMsgSemPagamento);
        return;
    case FaltaFinalizar::Excede:
        // The rest and the grid are brought up to date before the message, whose text is built
        // from the same f_.
        f_.recalculaResta();
        mostra();
        recusaCampo(a1, mensagemExcede(f_));
        return;
    case FaltaFinalizar::Nada:
        break;
    }
    if (!mesmaOrdem) {
        msg(os::kMsgOutraOrdem);
        return;
    }
    os::Recebimento r;
    std::vector<os::Reducao> aceitas;
    // The first round goes with aceitas empty. When it returns reductions, the user is asked and
    // the call is repeated with those as accepted; a round that again returns some asks again, and
    // one that returns none ends the loop. A refusal leaves the window open.
    for (;;) {
        if (!tenta(QStringLiteral("O recebimento não foi registrado; nada foi lançado."), [&] {
            r = os::confirmaPagamento(numero_, form<ordemdeservico_grava>().A1->text(), f_.grade, carregada_, aceitas);
        })) return;
        if (r.reducoes.empty()) break;
        // Money already in the cash book is lowered only when the user says so.
        if (!confirmaPadraoNao(os::perguntaReducao(r.reducoes))) return;
        aceitas = r.reducoes;
    }
    if (r.quitadas > 0) msg(os::kMsgQuitadas);
    msg(os::kMsgRecebido);
    descarrega();
}

bool ordemdeservico_fecha::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2) {
        confirma();
        return true;
    }
    return JanelaVenda::teclaForm(e);
}

bool ordemdeservico_fecha::eventFilter(QObject* o, QEvent* e) {
    // Unloading the window also takes the focus from its boxes; the descarregado test keeps that
    // from posting an amount.
    if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && focoDoUsuario(e) && !descarregado()) {
        const bool entra = e->type() == QEvent::FocusIn;
        if (o == a1 && entra) entraForma();
        else if (o == a2 && entra) entraValor();
        else if (o == a2) saiValor(static_cast<QFocusEvent*>(e)->reason() != Qt::MouseFocusReason);
    }
    return JanelaVenda::eventFilter(o, e);
}

}  // namespace cavoro
