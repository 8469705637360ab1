/*
 * Lays out the two-date row of a list screen on the grid it is given, then serves that row while
 * the screen lives. The constructor makes the date boxes before their buttons, because each button
 * keeps a pointer to its own box. No date is stored apart: de and ate parse the text of the boxes
 * at each call, and definePeriodo and the calendar only write that text. The other builders hand
 * out boxes and labels in the same look.
 */
#include "common/ui/cabecalhoperiodo.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/ui/cale.h"
#include "common/ui/estilo.h"
#include "common/ui/telafinanceira.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

namespace cavoro {

CabecalhoPeriodo::CabecalhoPeriodo(QWidget* form, QGridLayout* grade, Estilo estilo, Legendas legendas,
                                   const QString& nomePesquisa, const QString& legendaPesquisa,
                                   const QString& textoCalendario)
    : QObject(form), form_(form), grade_(grade), estilo_(estilo) {
    if (legendas == Legendas::Juntas) {
        grade->addWidget(legendaCadastro(QStringLiteral("Data inical") + QString(37, u' ') + QStringLiteral("Data final"), form),
                         0, 0, 1, 5);
    } else {
        grade->addWidget(legendaCadastro(QStringLiteral("Data inical"), form), 0, 0, 1, 2);
        grade->addWidget(legendaCadastro(QStringLiteral("Data final"), form), 0, 2, 1, 2);
    }
    D1 = caixaData(QStringLiteral("D1"));
    D2 = caixaData(QStringLiteral("D2"));
    Command25 = botao(QStringLiteral("Command25"), D1, textoCalendario);
    Command1 = botao(QStringLiteral("Command1"), D2, textoCalendario);
    pesquisa = new Figura(nomePesquisa, legendaPesquisa, form);
    grade->addWidget(D1, 1, 0);
    grade->addWidget(Command25, 1, 1);
    grade->addWidget(D2, 1, 2);
    grade->addWidget(Command1, 1, 3);
    grade->addWidget(pesquisa, 1, 4);
    // Column 5 takes the spare width, so columns 0 to 4 stay packed at the left and the picture
    // that buscaNome puts in column 6 goes to the right edge.
    grade->setColumnStretch(5, 1);
}

QLineEdit* CabecalhoPeriodo::caixaData(const QString& nome) {
    if (estilo_ == Estilo::Financeiro) {
        auto* c = new CaixaData(nome, form_);
        if (nome == QStringLiteral("D1")) connect(c, &CaixaData::recebeuFoco, this, [] { cursorNormal(); });
        return c;
    }
    auto* e = new QLineEdit(form_);
    e->setObjectName(nome);
    // Under this mask an untouched box returns "//" from text(), not an empty string, because the
    // separators stay; isEmpty() cannot tell that no date was typed.
    e->setInputMask(QStringLiteral("99/99/9999; "));
    e->setFont(fonteCaixaCadastro());
    e->installEventFilter(this);
    regraData(e);
    return e;
}

QPushButton* CabecalhoPeriodo::botao(const QString& nome, QLineEdit* caixa, const QString& texto) {
    QPushButton* b = nullptr;
    if (!texto.isEmpty()) {
        b = new QPushButton(texto, form_);
        b->setObjectName(nome);
    } else {
        b = botaoCalendario(nome, form_);
        if (estilo_ == Estilo::Financeiro) b->setFixedWidth(36);
    }
    connect(b, &QPushButton::clicked, this, [this, caixa] { calendario(caixa); });
    return b;
}

QDate CabecalhoPeriodo::de() const { return leData(D1->text()); }
QDate CabecalhoPeriodo::ate() const { return leData(D2->text()); }

void CabecalhoPeriodo::definePeriodo(const QDate& de, const QDate& ate) {
    D1->setText(mostraData(de));
    D2->setText(mostraData(ate));
}

void CabecalhoPeriodo::calendario(QLineEdit* caixa) {
    // The box keeps its text until a day is chosen; the calendar opens on its date, or on today
    // when it holds none.
    QDate d = leData(caixa->text());
    if (form<Cale>().GetDate(d, QStringLiteral("Data"), caixa)) caixa->setText(mostraData(d));
}

QLineEdit* CabecalhoPeriodo::caixaBusca(const QString& nome) const {
    auto* e = new QLineEdit(form_);
    e->setObjectName(nome);
    e->setFont(fonteCaixaCadastro());
    return e;
}

QLabel* CabecalhoPeriodo::rotuloTotal(const QString& nome, const QString& texto) const {
    QLabel* l = nullptr;
    if (estilo_ == Estilo::Financeiro) {
        // The label belongs to the form but enters no layout here; the caller places it.
        l = legendaCadastro(texto, form_);
    } else {
        l = new QLabel(texto, form_);
        l->setFont(fonteCaixaCadastro());
    }
    l->setObjectName(nome);
    return l;
}

std::tuple<QLineEdit*, Figura*, Figura*> CabecalhoPeriodo::buscaNome() {
    // Takes rows 2 and 3 of the grid, which the screen must leave free. A1 covers columns 0 to 3,
    // so Image13 falls under the period's picture in column 4.
    grade_->addWidget(legendaCadastro(QStringLiteral("Digite uma parte do nome e clique em pesquisa"), form_), 2, 0, 1, 5);
    QLineEdit* A1 = caixaBusca(QStringLiteral("A1"));
    auto* Image13 = new Figura(QStringLiteral("Image13"), QStringLiteral("Pesquisa"), form_);
    auto* Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Ver todos"), form_);
    grade_->addWidget(A1, 3, 0, 1, 4);
    grade_->addWidget(Image13, 3, 4);
    grade_->addWidget(Image12, 3, 6);
    return {A1, Image13, Image12};
}

bool CabecalhoPeriodo::eventFilter(QObject* o, QEvent* e) {
    // The register date boxes and the boxes given to selecionaAoEntrar select their text on the
    // user's entry (the finance date box does so itself; the date rule does the leaving).
    if (e->type() == QEvent::FocusIn && focoDoUsuario(e)) {
        // The cast holds because this filter is installed on line edits only: by caixaData, and by
        // selecionaAoEntrar, whose parameter is one.
        auto* c = static_cast<QLineEdit*>(o);
        // The selection waits for the event loop: on a click the focus arrives before the mouse
        // press, which would place the cursor and drop a selection made now. With the box as
        // context, nothing runs if it is deleted first.
        QTimer::singleShot(0, c, [c] { c->selectAll(); });
    }
    return QObject::eventFilter(o, e);
}

}  // namespace cavoro
