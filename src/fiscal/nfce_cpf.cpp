/*
 * Collects the consumer's CPF or CNPJ and optional name and address, and hands them to the item
 * list of the nfce_inicio form. A1 picks the document type and so which of two overlapping boxes
 * is visible. The event filter drives the form while it is filled in: leaving a box checks the
 * CPF, swaps the boxes or looks up the municipality code, and typing in the lists completes the
 * entry. Nothing reaches the list before confirma() accepts the document; Escape closes the form
 * without writing.
 */
#include "fiscal/nfce_cpf.h"

#include "common/ui/dialogs.h"
#include "fiscal/nfce_cadeia.h"
#include "fiscal/nfce_inicio.h"
#include "fiscal/nfce_itens.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>

namespace cavoro {

nfce_cpf::nfce_cpf()
    : JanelaNfce(QStringLiteral("nfce_cpf"), QStringLiteral("NFC-e - Identificação"), 620, 440, QStringLiteral("#E0E0E0")) {
    Image7 = barra(QStringLiteral("Image7"));
    auto rotulo = [this](const QString& t, int x, int y, int w = 200) {
        auto* l = new QLabel(t, this);
        l->setGeometry(x, y, w, 20);
        return l;
    };
    // Hides the base class's helper of the same name inside this constructor; captions are placed
    // apart by rotulo().
    auto caixa = [this](const QString& nome, int x, int y, int w) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setGeometry(x, y, w, 26);
        return e;
    };
    rotulo(QStringLiteral("TIPO:"), 20, 52);
    A1 = caixa(QStringLiteral("A1"), 20, 72, 40);
    rotulo(QStringLiteral("1 - CPF     2 - CNPJ"), 70, 76);
    rotulo(QStringLiteral("Digite o número:"), 240, 52);
    a2 = caixa(QStringLiteral("a2"), 240, 72, 200);
    a2->setInputMask(QStringLiteral("999.999.999-99;_"));
    // Occupies the same rectangle as a2. carrega() hides this one and saiTipo() swaps them, so one
    // of the two is visible at a time.
    A3 = caixa(QStringLiteral("A3"), 240, 72, 200);
    A3->setInputMask(QStringLiteral("99999999/9999-99; "));
    Label4 = rotulo(QStringLiteral("Dados do cliente (opcional): "), 20, 120, 300);
    rotulo(QStringLiteral("NOME"), 20, 146);
    A5 = caixa(QStringLiteral("A5"), 20, 166, 580);
    rotulo(QStringLiteral("ENDEREÇO"), 20, 198);
    A8 = caixa(QStringLiteral("A8"), 20, 218, 400);
    rotulo(QStringLiteral("NÚMERO"), 430, 198);
    F10 = caixa(QStringLiteral("F10"), 430, 218, 170);
    rotulo(QStringLiteral("BAIRRO"), 20, 250);
    A9 = caixa(QStringLiteral("A9"), 20, 270, 300);
    rotulo(QStringLiteral("CEP"), 330, 250);
    A10 = caixa(QStringLiteral("A10"), 330, 270, 120);
    A10->setInputMask(QStringLiteral("99999999;_"));
    rotulo(QStringLiteral("MUNICÍPIO"), 20, 302);
    A12 = new QComboBox(this);
    A12->setObjectName(QStringLiteral("A12"));
    A12->setEditable(true);
    A12->setInsertPolicy(QComboBox::NoInsert);
    A12->setGeometry(20, 322, 300, 26);
    rotulo(QStringLiteral("UF"), 330, 302);
    A14 = new QComboBox(this);
    A14->setObjectName(QStringLiteral("A14"));
    A14->setEditable(true);
    A14->setInsertPolicy(QComboBox::NoInsert);
    A14->setGeometry(330, 322, 70, 26);
    escolhaDaLista(A14, ListaFixa{QStringLiteral("a UF"), {QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
                   QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("EX"), QStringLiteral("GO"),
                   QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"),
                   QStringLiteral("PB"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"),
                   QStringLiteral("RN"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
                   QStringLiteral("SE"), QStringLiteral("SP"), QStringLiteral("TO")}}, true);
    // No state is preselected, so an untouched box does not pass for a choice.
    A14->setCurrentIndex(-1);
    rotulo(QStringLiteral("COD.MUNIC."), 410, 302);
    CM = caixa(QStringLiteral("CM"), 410, 322, 120);
    Image1 = new Figura(QStringLiteral("Image1"), QStringLiteral("CONFIRMA"), this);
    Image1->setGeometry(440, 370, 160, 54);
    Image1->setStyleSheet(QStringLiteral("background: #1E5AA8; color: white; font: bold;"));
    connect(Image1, &QPushButton::clicked, this, &nfce_cpf::confirma);
    // A14 is watched both as a combo box and, in the loop below, through its inner line edit,
    // since either may be the object that reports the loss of focus.
    for (QWidget* w : std::initializer_list<QWidget*>{A1, a2, A3, A14}) w->installEventFilter(this);
    // Both lists complete what is typed by the program's own rule.
    for (QComboBox* c : {A12, A14}) {
        c->setCompleter(nullptr);
        // lineEdit() exists only because both lists were made editable above; on a list that is
        // not editable it returns null.
        c->lineEdit()->installEventFilter(this);
    }
}

void nfce_cpf::carrega() {
    centraliza(this);
    A1->setText(QStringLiteral("1"));
    A3->hide();
    ampulheta();
    // Must run before municipios() is read: it builds the municipality tables when they are still
    // empty.
    nfce::garanteArquivosEntregues();
    A12->addItems(nfce::municipios());
    // Filling an empty combo box selects its first item, which would otherwise stand as the
    // customer's town.
    A12->setCurrentIndex(-1);
    cursorNormal();
}

bool nfce_cpf::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && (o == A12->lineEdit() || o == A14->lineEdit())) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        // Backspace, arrows and other keys without a printable character skip the completion and
        // reach the box normally.
        if (t.size() == 1 && t.at(0).isPrint()) {
            int tecla = t.at(0).unicode();
            autocompleta(o == A12->lineEdit() ? A12 : A14, tecla);
            // autocompleta() may change `tecla`; a zero means the key has been dealt with, and
            // swallowing the event keeps the box from inserting the character again.
            if (tecla == 0) return true;
        }
    }
    // Focus leaving for another window (the message form of a wrong number, a pop-up) is no
    // leaving of the box: checking there again showed the same error a second time.
    const auto razao = e->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(e)->reason() : Qt::OtherFocusReason;
    if (e->type() == QEvent::FocusOut && razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) {
        // A3 has no check on leaving: a CNPJ is first examined in confirma().
        if (o == A1) saiTipo();
        else if (o == a2) saiCpf();
        else if (o == A14 || o == A14->lineEdit()) buscaCodigo();
    } else if (e->type() == QEvent::FocusIn && (o == A1 || o == a2 || o == A3)) {
        auto* le = static_cast<QLineEdit*>(o);
        // Queued because a mouse click places the cursor after the focus event, which would undo a
        // selection made right here. With the box as context, the call is dropped if the box is
        // destroyed first.
        QMetaObject::invokeMethod(le, [le] { le->selectAll(); }, Qt::QueuedConnection);
    }
    return Form::eventFilter(o, e);
}

bool nfce_cpf::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape: descarrega(); return true;
    case Qt::Key_F1: confirma(); return true;
    default: return false;
    }
}

// The mask's separators are part of the text, so an untouched box returns "..-". Removing them
// lets the callers recognise an empty number with isEmpty().
QString nfce_cpf::valorCpf() const {
    QString t = a2->text();
    t.remove(u'.').remove(u'-').remove(u'_').remove(u' ');
    return t;
}

// Sends the focus to the box of the chosen type, wherever it was heading. A type other than 1 or 2
// changes nothing, and the hidden box keeps its text.
void nfce_cpf::saiTipo() {
    if (A1->text() == u"1") {
        A3->hide();
        a2->show();
        a2->setFocus();
    } else if (A1->text() == u"2") {
        a2->hide();
        A3->show();
        A3->setFocus();
    }
}

// An empty CPF is accepted, as identification is optional. A wrong one is cleared and gets the
// focus back, so the user starts it again.
bool nfce_cpf::saiCpf() {
    const QString v = valorCpf();
    if (v.isEmpty()) return true;
    const nfce::DocumentoConsumidor d = nfce::documentoConsumidor(QStringLiteral("1"), v, {});
    if (!d.erro.isEmpty()) {
        msg(d.erro);
        a2->clear();
        a2->setFocus();
        return false;
    }
    buscaCodigo();
    return true;
}

void nfce_cpf::buscaCodigo() {
    const QString c = nfce::codigoMunicipio(A14->currentText(), A12->currentText());
    // A pair of state and town that is not found leaves CM alone, so a code typed by hand
    // survives.
    if (!c.isEmpty()) CM->setText(c);
}

void nfce_cpf::confirma() {
    // The document is checked here too: the focus may still be in its box.
    const nfce::DocumentoConsumidor d = nfce::documentoConsumidor(A1->text(), valorCpf(), A3->text());
    // Checked before the list is touched: a refused number leaves the sale's earlier
    // identification whole. The refusal goes to the box that the type in A1 makes visible.
    if (!d.erro.isEmpty()) {
        recusaCampo(A1->text() == u"2" ? A3 : a2, d.erro);
        return;
    }
    nfce_inicio& l = form<nfce_inicio>();
    l.lista.END1 = nfce::linhaEndereco(A8->text(), F10->text(), A9->text());
    // The space is appended even when no town was chosen, so END2 is then " " and not empty.
    l.lista.END2 = A12->currentText() + u' ';
    l.lista.END3 = A5->text();
    // Without a number, meucpf keeps what it held before; the address and name above are
    // overwritten even when blank.
    if (d.numero) l.lista.meucpf = *d.numero;
    // Redraws the sale with the new data before this form goes away.
    l.mostraLista();
    descarrega();
}

}  // namespace cavoro
