/*
 * Builds the side windows of the sale screen on one common frame, JanelaVenda, which supplies the
 * title band, the Esc and x closing and the `corpo` layout that caixa() fills with captioned
 * boxes. The windows are filled by abre() or preenche() after construction. The item editor
 * changes the caller's Venda directly and then reports through a callback, the delivery window
 * hands its address over when it closes, and the history window only displays rows. Key filters
 * installed on single boxes restrict what can be typed in them.
 */
#include "sales/venda_janelas.h"

#include "common/ui/colanumero.h"
#include "common/ui/estilo.h"
#include "common/ui/dialogs.h"
#include "common/ui/procedures.h"
#include "registers/cep.h"
#include "sales/venda_regras.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace cavoro {
namespace {


// Filters the keys of the numeric and digit-only boxes.
class FiltroTeclas : public QObject {
public:
    explicit FiltroTeclas(bool numerica, QObject* parent) : QObject(parent), numerica_(numerica) {}
    // Returning true swallows the key. Only key presses with printable text are judged, so
    // Backspace, the arrows and Ctrl shortcuts go through to the box, and a paste by Ctrl+V is not
    // seen here.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (t.isEmpty() || !t.at(0).isPrint() || (k->modifiers() & Qt::ControlModifier)) return false;
        auto* le = qobject_cast<QLineEdit*>(o);
        if (!le) return false;
        if (!numerica_) return !t.at(0).isDigit();
        int tecla = t.at(0).unicode();
        const int original = tecla;
        // The comma already in the text does not count when the selection replaces it.
        QString atual = le->text();
        // With "12,50" in the box and ",50" selected, `atual` becomes "12", and a comma typed over
        // the selection is judged against that.
        if (le->hasSelectedText()) atual.remove(le->selectionStart(), le->selectedText().size());
        // sonumero() answers through `tecla`: 0 drops the key, an unchanged code lets the box type
        // it itself, and a different code is typed in its place.
        sonumero(atual, tecla);
        if (tecla == 0) return true;
        if (tecla != original) {
            // insert() replaces the selection just as typing would, and returning true keeps the
            // original key from being typed as well.
            le->insert(QString(QChar(char16_t(tecla))));
            return true;
        }
        return false;
    }

private:
    bool numerica_;
};

QFont fonteCaixa() {
    QFont f = verdana(12);
    return f;
}

}  // namespace

// The filter is a child of the box, so it is deleted together with it. Pasted text does not pass
// the key filter, so it gets its own handling from colagemNumerica().
void caixaNumerica(QLineEdit* e) {
    e->installEventFilter(new FiltroTeclas(true, e));
    colagemNumerica(e);
}
// Uses the filter in its digit-only mode, where sonumero() is not consulted and a comma is refused
// like a letter.
void caixaDigitos(QLineEdit* e) { e->installEventFilter(new FiltroTeclas(false, e)); }

// --- frame

JanelaVenda::JanelaVenda(const QString& nomeForm, const QString& titulo, int larguraTwips, int alturaTwips)
    : Form(nomeForm) {
    setWindowTitle(titulo);
    janelaSemMoldura(this, QColor(0xE0, 0xE0, 0xE0), larguraTwips, alturaTwips);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* faixa = new QWidget(this);
    faixa->setAutoFillBackground(true);
    faixa->setStyleSheet(QStringLiteral("background: #1f3a68"));
    auto* hf = new QHBoxLayout(faixa);
    doc = new QLabel(titulo, faixa);
    doc->setObjectName(QStringLiteral("doc"));
    QFont ft = verdana(14, true);
    doc->setFont(ft);
    doc->setStyleSheet(corTexto(Qt::white));
    Label2 = new QLabel(QStringLiteral("Esc - volta"), faixa);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(corTexto(Qt::white));
    Image7 = new Figura(QStringLiteral("Image7"), QStringLiteral("x"), faixa);
    Image7->setFlat(true);
    Image7->setStyleSheet(QStringLiteral("color: white; border: none; font-weight: bold"));
    hf->addWidget(doc);
    hf->addStretch();
    hf->addWidget(Label2);
    hf->addSpacing(16);
    hf->addWidget(Image7);
    raiz->addWidget(faixa);
    connect(Image7, &QPushButton::clicked, this, [this] { fecha(); });

    // The area the derived windows fill. It has to exist before their constructors run, since they
    // add to it directly and through caixa(). The stretch of 1 gives it all the height the band
    // leaves.
    corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 12, 16, 12);
    raiz->addLayout(corpo, 1);
}

void JanelaVenda::carrega() { centraliza(this); }

void JanelaVenda::showEvent(QShowEvent* e) {
    Form::showEvent(e);
    // A side window takes the keyboard as soon as it shows.
    raise();
    activateWindow();
}

// Keys other than Esc return false at once and do not go through Form::teclaForm().
bool JanelaVenda::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        fecha();
        return true;
    }
    return false;
}

QLabel* JanelaVenda::legenda(const QString& texto) {
    auto* l = new QLabel(texto, this);
    QFont f = arial(10, true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #606060"));
    return l;
}

QLineEdit* JanelaVenda::caixa(const QString& nome, const QString& texto, QLayout* destino) {
    auto* e = new QLineEdit(this);
    e->setObjectName(nome);
    e->setFont(fonteCaixa());
    auto* v = new QVBoxLayout;
    v->setSpacing(2);
    v->addWidget(legenda(texto));
    v->addWidget(e);
    // A null `destino`, or a layout that is not a box layout, fails the cast, and the box then
    // goes straight into `corpo` on a row of its own.
    if (auto* g = qobject_cast<QBoxLayout*>(destino)) g->addLayout(v);
    else corpo->addLayout(v);
    return e;
}

// --- item line editor

venda_editar::venda_editar() : JanelaVenda(QStringLiteral("venda_editar"), QStringLiteral("Edita item"), 8500, 5200) {
    NR = new QLabel(this);
    NR->setObjectName(QStringLiteral("NR"));
    NR->setStyleSheet(corTexto(Qt::white));
    NR->setFont(doc->font());
    // The band's layout is reached through the title's parent; the cast relies on JanelaVenda
    // building it as a QHBoxLayout. Index 1 puts the item number right after the title, ahead of
    // the stretch.
    static_cast<QHBoxLayout*>(doc->parentWidget()->layout())->insertWidget(1, NR);

    A1 = caixa(QStringLiteral("A1"), QStringLiteral("Nome do produto"));
    A1->setEnabled(false);
    auto* linha = new QHBoxLayout;
    corpo->addLayout(linha);
    A2 = caixa(QStringLiteral("A2"), QStringLiteral("Valor de Venda"), linha);
    A2->setReadOnly(true);
    // The present price can be clicked and copied, but Tab does not stop on it.
    A2->setFocusPolicy(Qt::ClickFocus);
    A3 = caixa(QStringLiteral("A3"), QStringLiteral("Novo valor"), linha);
    qt = caixa(QStringLiteral("qt"), QStringLiteral("Quantidade"), linha);
    caixaNumerica(A3);
    caixaNumerica(qt);
    // Qt calls the filter installed last first, so this window sees the events of A3 and qt before
    // the key filter does.
    A3->installEventFilter(this);
    qt->installEventFilter(this);

    auto* botoes = new QHBoxLayout;
    Image6 = new Figura(QStringLiteral("Image6"), QStringLiteral("Alterar"), this);
    Image1 = new Figura(QStringLiteral("Image1"), QStringLiteral("Retirar item"), this);
    Image6->setMinimumSize(160, 44);
    Image1->setMinimumSize(160, 44);
    botoes->addStretch();
    botoes->addWidget(Image6);
    botoes->addWidget(Image1);
    corpo->addStretch();
    corpo->addLayout(botoes);
    connect(Image6, &QPushButton::clicked, this, &venda_editar::grava);
    connect(Image1, &QPushButton::clicked, this, &venda_editar::retira);
    setTabOrder(A3, qt);
    setTabOrder(qt, A2);
}

bool venda_editar::eventFilter(QObject* o, QEvent* e) {
    auto* le = qobject_cast<QLineEdit*>(o);
    if (le && e->type() == QEvent::FocusIn) {
        // The selection waits for the next turn of the event loop, because the mouse press that
        // gave the focus would otherwise place the cursor and undo it. With the box as context,
        // the call is dropped if the box is gone by then.
        QTimer::singleShot(0, le, [le] { le->selectAll(); });
    } else if (le == A3 && e->type() == QEvent::FocusOut && focoDoUsuario(e)) {
        // An emptied price becomes "0,00" on leaving. The quantity has no such step here; grava()
        // fills it in.
        if (A3->text().isEmpty()) A3->setText(QStringLiteral("0,00"));
    }
    return JanelaVenda::eventFilter(o, e);
}

// Keeps a pointer to the caller's sale and the line's position, so the sale must outlive the edit
// and its lines must not shift meanwhile: retira() removes by that position.
void venda_editar::abre(Venda& venda, int indice, std::function<void()> aoMudar) {
    venda_ = &venda;
    indice_ = indice;
    aoMudar_ = std::move(aoMudar);
    // at() throws std::out_of_range for a position outside the lines; a negative one becomes a
    // huge size_t and is caught too.
    const LinhaVenda& l = venda.linhas.at(size_t(indice));
    qt->setText(l.quantidade);
    NR->setText(l.item);
    A1->setText(l.produto);
    A2->setText(l.unitario);
    // The new price starts equal to the present one, so confirming a change of quantity alone
    // keeps the price.
    A3->setText(l.unitario);
    A3->setFocus(Qt::OtherFocusReason);
}

void venda_editar::grava() {
    if (!venda_) return;
    // An empty quantity counts as 1. It is put in the box before the question, so the user sees
    // what is being confirmed, and it stays there if the answer is no.
    if (qt->text().isEmpty()) qt->setText(QStringLiteral("1"));
    if (!confirma(QStringLiteral("Confirma alteração?"))) return;
    // The line is found by its item number. When the change is refused, the window stays open with
    // the typed values and the caller is not told of any change.
    if (!venda_->alteraLinha(NR->text(), qt->text(), A3->text())) return;
    if (aoMudar_) aoMudar_();
    descarrega();
}

void venda_editar::retira() {
    if (!venda_) return;
    if (!confirma(QStringLiteral("Confirma retirada o item? ") + NR->text())) return;
    // Removal goes by position, unlike the change in grava(), which goes by item number. The
    // callback runs once the line is gone and before the window unloads.
    venda_->removeLinha(indice_);
    if (aoMudar_) aoMudar_();
    descarrega();
}

// --- delivery address

venda_entrega::venda_entrega()
    : JanelaVenda(QStringLiteral("venda_entrega"), QStringLiteral("Entrega endereço"), 11000, 8200) {
    auto* l1 = new QHBoxLayout;
    corpo->addLayout(l1);
    A11 = caixa(QStringLiteral("A11"), QStringLiteral("CEP"), l1);
    // Eight characters hold a CEP without its hyphen, as in "01001000". The limit also cuts text
    // set from code, as preenche() does.
    A11->setMaxLength(8);
    Command19 = new QPushButton(QStringLiteral("Busca"), this);
    Command19->setObjectName(QStringLiteral("Command19"));
    Command19->setToolTip(QStringLiteral("Busca"));
    // Clicking the button leaves the focus in the box being edited, and Tab skips it on the way
    // from the CEP to the street.
    Command19->setFocusPolicy(Qt::NoFocus);
    l1->addWidget(Command19, 0, Qt::AlignBottom);
    l1->addStretch(2);
    auto* l2 = new QHBoxLayout;
    corpo->addLayout(l2);
    A6 = caixa(QStringLiteral("A6"), QStringLiteral("Endereço"), l2);
    a7 = caixa(QStringLiteral("a7"), QStringLiteral("Número"), l2);
    l2->setStretch(0, 4);
    l2->setStretch(1, 1);
    auto* l3 = new QHBoxLayout;
    corpo->addLayout(l3);
    A8 = caixa(QStringLiteral("A8"), QStringLiteral("Bairro"), l3);
    A9 = caixa(QStringLiteral("A9"), QStringLiteral("Cidade"), l3);
    A10 = caixa(QStringLiteral("A10"), QStringLiteral("UF"), l3);
    A10->setMaxLength(2);
    l3->setStretch(0, 3);
    l3->setStretch(1, 3);
    l3->setStretch(2, 1);
    A12 = caixa(QStringLiteral("A12"), QStringLiteral("Ponto de referência"));
    corpo->addWidget(legenda(QStringLiteral("Observações:")));
    A15 = new QPlainTextEdit(this);
    A15->setObjectName(QStringLiteral("A15"));
    A15->setFont(fonteCaixa());
    // Tab moves on to the next control instead of putting a tab character in the notes.
    A15->setTabChangesFocus(true);
    enterNormal(A15);
    corpo->addWidget(A15, 1);
    setTabOrder(A11, A6);
    setTabOrder(A6, a7);
    setTabOrder(a7, A8);
    setTabOrder(A8, A9);
    setTabOrder(A9, A10);
    setTabOrder(A10, A12);
    setTabOrder(A12, A15);
    connect(Command19, &QPushButton::clicked, this, &venda_entrega::cep);
}

void venda_entrega::preenche(const EntregaVenda& e) {
    A6->setText(e.rua);
    a7->setText(e.numero);
    A8->setText(e.bairro);
    A9->setText(e.cidade);
    A10->setText(e.uf);
    A11->setText(e.cep);
    A12->setText(e.referencia);
    A15->setPlainText(e.obs);
}

EntregaVenda venda_entrega::endereco() const {
    // The values are matched to EntregaVenda by position, so this order must follow its members.
    // All of them are text, and a swap would compile without notice.
    return {A6->text(), a7->text(), A8->text(), A9->text(), A10->text(), A11->text(), A12->text(), A15->toPlainText()};
}

void venda_entrega::ATUALIZA() {
    if (destino_) destino_(endereco());
}

// Closing is what hands the address over, with no question and even when nothing was edited. It
// must come before descarrega(), while the boxes still hold the text.
void venda_entrega::fecha() {
    ATUALIZA();
    descarrega();
}

// The boxes go by position: CEP, street, district, city, state. The house number is not among
// them, so it stays as typed.
void venda_entrega::cep() { buscaCep({A11, A6, A8, A9, A10}); }

// --- purchase history

venda_ver::venda_ver() : JanelaVenda(QStringLiteral("venda_ver"), QStringLiteral("Ver histórico"), 14000, 8500) {
    corpo->addWidget(Label3 = legenda(QStringLiteral("Cliente:")));
    Label3->setObjectName(QStringLiteral("Label3"));
    A1 = new QLineEdit(this);
    A1->setObjectName(QStringLiteral("A1"));
    A1->setFont(fonteCaixa());
    A1->setEnabled(false);
    corpo->addWidget(A1);
    Grid1 = new Grade(QStringLiteral("Grid1"), {QStringLiteral("Data"), QStringLiteral("Venda"), QStringLiteral("Quant"),
                                                QStringLiteral("Produto"), QStringLiteral("Valor")},
                      this);
    Grid1->linhasDeFiguras();
    // Column 3 is the product, which takes the spare width; the index has to follow the heading
    // list above.
    Grid1->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    Grid1->setFocusPolicy(Qt::NoFocus);
    corpo->addWidget(Grid1, 1);
}

// Replaces whatever an earlier call showed. An empty history leaves the grid without rows but
// still names the client.
void venda_ver::preenche(const QString& cliente, const std::vector<LinhaHistoricoVenda>& linhas) {
    Grid1->limpa();
    Grid1->setRowCount(int(linhas.size()));
    int r = 0;
    for (const LinhaHistoricoVenda& l : linhas) {
        // The values must stand in the order of the headings given to Grid1 in the constructor.
        const QStringList c{l.data, l.venda, l.quantidade, l.produto, l.valor};
        for (int i = 0; i < c.size(); ++i) Grid1->defineTexto(r, i, c[i]);
        ++r;
    }
    Grid1->listra();
    A1->setText(cliente);
}

}  // namespace cavoro
