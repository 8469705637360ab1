/*
 * Keeps the register of payment methods: a name and where its money is credited. The grid and the
 * name box show the same list, which preenche() reads again after each save or deletion; it then
 * refills the combo box of the cash entry editor too, if one was handed over. The window has no
 * frame, so it is placed by coordinates and closed by its top band or Esc.
 */
#include "cash/caixa_pgto.h"

#include "cash/arquivos.h"
#include "cash/formas_regras.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace cavoro {
namespace {

const QColor kFundo(0xE0, 0xE0, 0xE0);
const QColor kFaixa(0x00, 0x00, 0x80);

// Twips of the old screens to pixels (15 twips a pixel).

QLabel* rotulo(QWidget* pai, const QString& nome, const QString& texto, QRect onde) {
    // The parent owns the label, and no layout moves it: the rectangle given is its final place.
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setGeometry(onde);
    return l;
}

void pintaBase(QWidget* w, const QColor& c) {
    // A copy of the widget's palette is changed and set back, so its other colours stay.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

}  // namespace

caixa_pgto::caixa_pgto() : Form(QStringLiteral("caixa_pgto")) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Cadastro Formas de Pagamentos"));
    // At 15 twips a pixel this is 657 by 493. It must come before the controls, as the band and
    // the grid are measured from width() and height().
    setFixedSize(px(9855), px(7395));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFundo);
    setPalette(pal);

    const QFont grande = verdana(20);

    // The band is one wide button, so a click anywhere on it closes the window, not just on the
    // "x".
    Image7 = new Figura(QStringLiteral("Image7"), QStringLiteral("x  "), this);
    Image7->setGeometry(0, 0, width(), 60);
    Image7->setStyleSheet(QStringLiteral("QPushButton { background: #000080; color: white; border: none;"
                                         " text-align: right; font: bold 16pt; }"));
    Label5 = rotulo(this, QStringLiteral("Label5"), QStringLiteral("Cadastro Formas de Pagamentos"), {12, 6, 560, 34});
    Label5->setFont(grande);
    Label1 = rotulo(this, QStringLiteral("Label1"), QStringLiteral("Esc - volta"), {14, 40, 200, 16});
    for (QLabel* l : {Label5, Label1}) {
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        // The two labels lie over the band; letting the mouse through makes a click on them reach
        // the button below.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    Label6 = rotulo(this, QStringLiteral("Label6"), QStringLiteral("Forma de Pagamento"), {14, 72, 300, 18});
    X = new QComboBox(this);
    X->setObjectName(QStringLiteral("X"));
    X->setEditable(true);
    X->setInsertPolicy(QComboBox::NoInsert);
    X->setFont(grande);
    X->setGeometry(14, 92, 380, 44);

    Label21 = rotulo(this, QStringLiteral("Label21"), QStringLiteral("Créditar"), {404, 72, 200, 18});
    a1 = new QComboBox(this);
    a1->setObjectName(QStringLiteral("a1"));
    a1->setEditable(true);
    a1->setInsertPolicy(QComboBox::NoInsert);
    a1->setFont(grande);
    // Where the method's money goes: "receber" typed is "Receber"; any other text is refused,
    // never taken as the cash book. Left empty it is the cash book.
    escolhaDaLista(a1, formas::creditos(), true);
    a1->setGeometry(404, 92, 160, 44);

    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("Grava"), this);
    Image2->setGeometry(574, 92, 70, 44);

    Grid1 = new Grade(QStringLiteral("Grid1"),
                      {QStringLiteral("Forma de pagamento").leftJustified(54), QStringLiteral(" Créditar").leftJustified(24)},
                      this);
    QFont fg = msSansSerif(10);
    fg.setBold(true);
    Grid1->setFont(fg);
    Grid1->setGeometry(14, 148, width() - 28, height() - 148 - 40);
    // Two thirds go to the name and the last column takes the rest: a grid 629 wide gives (629 -
    // 20) * 2 / 3 = 406.
    Grid1->setColumnWidth(0, (Grid1->width() - 20) * 2 / 3);
    Grid1->horizontalHeader()->setStretchLastSection(true);
    Label3 = rotulo(this, QStringLiteral("Label3"), QStringLiteral("Para apagar de um duplo clique sobre o nome"),
                    {14, height() - 32, 400, 18});

    setTabOrder(X, a1);
    for (QObject* o : {static_cast<QObject*>(X), static_cast<QObject*>(X->lineEdit()), static_cast<QObject*>(a1),
                       static_cast<QObject*>(a1->lineEdit())})
        o->installEventFilter(this);

    connect(Image7, &QPushButton::clicked, this, [this] { descarrega(); });
    connect(Image2, &QPushButton::clicked, this, [this] { grava(); });
    // The column is ignored: a double click on either one asks about deleting the row.
    connect(Grid1, &Grade::duploClique, this, [this](int linha, int) { apaga(linha); });
}

void caixa_pgto::carrega() {
    centraliza(this);
    Grid1->verticalHeader()->setMinimumSectionSize(px(450));
    Grid1->verticalHeader()->setDefaultSectionSize(px(450));
    // Nothing has changed yet, so the editor's list keeps its items and the method chosen there.
    preenche(false);
    X->setEditText(QString());
    a1->setCurrentIndex(-1);
    a1->setEditText(QString());
}

bool caixa_pgto::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        descarrega();
        return true;
    }
    return false;
}

bool caixa_pgto::eventFilter(QObject* o, QEvent* e) {
    const bool doX = o == X || o == X->lineEdit();
    if (doX && e->type() == QEvent::FocusIn) {
        // The name box keeps its white background.
        pintaBase(X, Qt::white);
        pintaBase(X->lineEdit(), Qt::white);
    }
    if (o == a1->lineEdit() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Only a single printable character is completed; arrows, Backspace and the like go on to
        // the box unchanged.
        if (t.size() == 1 && t.at(0).isPrint()) {
            int tecla = t.at(0).unicode();
            autocompleta(a1, tecla);
            // A key set to 0 has been dealt with by the completion, and returning true keeps the
            // box from typing it a second time.
            if (tecla == 0) return true;
        }
    }
    return Form::eventFilter(o, e);
}

// Shows the list by name at first, and in the order of formasPorCredito() after a change. The
// lists are emptied before the read, so a failed one leaves them without the old rows.
void caixa_pgto::preenche(bool aposAlteracao) {
    Grid1->limpa();
    X->clear();
    // A4_ may be null, so each use of it is tested.
    if (aposAlteracao && A4_) A4_->clear();
    tenta([&] {
        const Db db = Db::open(arq::cavoro10());
        const auto lista = aposAlteracao ? formas::formasPorCredito(db) : formas::formasPorNome(db);
        for (const formas::FormaPagamento& f : lista) {
            X->addItem(f.nome);
            if (aposAlteracao && A4_) A4_->addItem(f.nome);
            // The stamp stays with the row for apaga(), which deletes by it and not by the name
            // shown.
            Grid1->adiciona({f.nome, f.credito}, false, f.carimbo);
        }
    });
    // The first item added became the current one; this leaves the name box empty for the next
    // entry.
    X->setCurrentIndex(-1);
    X->setEditText(QString());
    if (aposAlteracao && A4_) {
        A4_->setCurrentIndex(-1);
        A4_->setEditText(QString());
    }
    Grid1->listra();
}

void caixa_pgto::grava() {
    if (!confereEscolha(a1)) return;
    // Spaces alone count as empty here. The default is written into the box before it is read for
    // the save, so the user sees what was stored.
    if (a1->currentText().trimmed().isEmpty()) a1->setEditText(formas::kCaixa);
    const QString nome = X->currentText();
    if (nome.isEmpty()) {
        recusaCampo(X, QStringLiteral("O campo [Forma de pagamento], não pode ficar em branco."));
        return;
    }
    if (!tenta([&] {
            Db db = Db::open(arq::cavoro10());
            formas::gravaForma(db, nome, a1->currentText());
        })) {
        // After a failure the texts typed stay and the lists are not read again, so the save can
        // be repeated at once.
        X->setFocus();
        return;
    }
    msg(QStringLiteral("Operação realizada com sucesso."));
    preenche(true);
    X->setFocus();
}

void caixa_pgto::apaga(int linha) {
    const QString nome = Grid1->texto(linha, 0);
    // The row is copied into the boxes before the question. If the user says no it stays there,
    // ready to be changed and saved.
    X->setEditText(nome);
    a1->setEditText(Grid1->texto(linha, 1));
    if (!confirma(QStringLiteral("Confirma exclusão? - ") + nome)) return;
    tenta([&] {
        Db db = Db::open(arq::cavoro10());
        // The stamp is read from the grid here, before preenche() empties it.
        formas::apagaForma(db, Grid1->carimbo(linha));
    });
    // Runs whether or not the deletion worked, so the grid shows what the file now holds.
    preenche(true);
    X->setFocus();
}

void abreFormasPagamento(QComboBox* A4) {
    caixa_pgto& f = form<caixa_pgto>();
    // The form is told which combo box to refill before it is run, as saves and deletions happen
    // while it is open.
    f.defineListaDoEditor(A4);
    dialogs().modal(&f);
}

}  // namespace cavoro
