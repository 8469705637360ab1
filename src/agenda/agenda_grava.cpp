/*
 * Edits one appointment beside a month calendar that sets its date. carregado_ keeps the stored
 * record and mostrado_ the same record as the fields show it, so a save can tell edited fields
 * from untouched ones. busca and grava set both, while limpa and proposta drop the stored record.
 * The day grid keeps no date of its own: it draws from atual_ and reports clicks and keys to
 * mudadata, which moves atual_ and the date field together. carrega sets the first day and the
 * cell size that the grid's drawing and hit testing rely on.
 */
#include "agenda/agenda_grava.h"

#include "agenda/arquivos.h"
#include "common/ui/navegacao.h"
#include "common/ui/estilo.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/ui/regradata.h"
#include "common/ui/rights.h"
#include "common/ui/cale.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace cavoro {
namespace {

QLabel* legenda(const QString& t, QWidget* pai) {
    auto* l = new QLabel(t, pai);
    l->setFont(arial(12, true));
    return l;
}

template <class W>
W* caixa(const QString& nome, QWidget* pai) {
    auto* w = new W(pai);
    w->setObjectName(nome);
    w->setFont(arial(14.25, true));
    // The grey text through the palette: a style sheet would hide the focus colour.
    QPalette p = w->palette();
    p.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
    w->setPalette(p);
    return w;
}

}  // namespace

agenda_grava::agenda_grava() : Form(QStringLiteral("agenda_grava")) {
    setWindowTitle(QStringLiteral("Agenda"));
    janelaSemMoldura(this, QColor(255, 255, 192), 13515, 6555);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);

    const Faixa faixa = montaFaixa(this, QStringLiteral("Agenda"),
                                   {kCorFaixa, verdana(15.75, true), 0, 40,
                                    QStringLiteral("Esc - volta"), QStringLiteral("x")});
    Image7 = faixa.Image1;
    Image7->setObjectName(QStringLiteral("Image7"));
    faixa.nome->hide();
    raiz->addWidget(Image7);

    auto* meio = new QHBoxLayout;
    meio->setContentsMargins(12, 8, 12, 0);
    raiz->addLayout(meio, 1);

    auto* g = new QGridLayout;
    meio->addLayout(g, 3);
    A1 = caixa<QLineEdit>(QStringLiteral("A1"), this);
    A1->setInputMask(QStringLiteral("99/99/9999; "));
    regraData(A1);
    A1->setMaxLength(10);
    a2 = caixa<QLineEdit>(QStringLiteral("a2"), this);
    // A longer stored hour is cut on screen; comoGuardado keeps that cut from reaching the file
    // when the field is not edited.
    a2->setMaxLength(5);
    A3 = caixa<QLineEdit>(QStringLiteral("A3"), this);
    A4 = caixa<QLineEdit>(QStringLiteral("A4"), this);
    A5 = caixa<QPlainTextEdit>(QStringLiteral("A5"), this);
    A5->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    enterNormal(A5);
    Command20 = botaoCalendario(QStringLiteral("Command20"), this);
    g->addWidget(legenda(QStringLiteral("Data"), this), 0, 0);
    g->addWidget(legenda(QStringLiteral("Hora"), this), 0, 2);
    g->addWidget(A1, 1, 0);
    g->addWidget(Command20, 1, 1);
    g->addWidget(a2, 1, 2);
    g->addWidget(legenda(QStringLiteral("Cliente"), this), 2, 0, 1, 2);
    g->addWidget(legenda(QStringLiteral("Telefone"), this), 2, 2);
    g->addWidget(A3, 3, 0, 1, 2);
    g->addWidget(A4, 3, 2);
    g->addWidget(legenda(QStringLiteral("Tarefa"), this), 4, 0);
    g->addWidget(A5, 5, 0, 1, 3);
    g->setRowStretch(5, 1);

    auto* base = new QHBoxLayout;
    Image1 = new Figura(QStringLiteral("Image1"), QStringLiteral("Grava"), this);
    base->addWidget(Image1);
    std::tie(Command9, Command10, Command11, Command12) =
        botoesNavegacao(this, [this](Movimento m) { navega(m); }, QSize(), base).botoes();
    base->addStretch(1);
    NR = new QLabel(this);
    NR->setObjectName(QStringLiteral("NR"));
    NR->setFont(verdana(9.75, false));
    NR->setAlignment(Qt::AlignCenter);
    NR->setMinimumWidth(90);
    base->addWidget(NR);
    g->addLayout(base, 6, 0, 1, 3);

    // The month calendar on a white panel: "<<" month ">>", the weekday initials, the day grid.
    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Shape2"));
    painel->setStyleSheet(QStringLiteral("#Shape2 { background: white; border: 1px solid #808080; }"));
    auto* cal = new QVBoxLayout(painel);
    auto* topo = new QHBoxLayout;
    const QFont seta = msSansSerif(8.25, true);
    lblPrev = new QLabel(QStringLiteral("<<"), painel);
    lblPrev->setObjectName(QStringLiteral("lblPrev"));
    lblNext = new QLabel(QStringLiteral(">>"), painel);
    lblNext->setObjectName(QStringLiteral("lblNext"));
    lblMonth = new QLabel(painel);
    lblMonth->setObjectName(QStringLiteral("lblMonth"));
    lblMonth->setFont(arial(12, true));
    lblMonth->setStyleSheet(corTexto(kCinzaEscuro));
    lblMonth->setAlignment(Qt::AlignCenter);
    // The arrows are labels, which have no click signal, so eventFilter handles their presses.
    for (QLabel* l : {lblPrev, lblNext}) {
        l->setFont(seta);
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    topo->addWidget(lblPrev);
    topo->addWidget(lblMonth, 1);
    topo->addWidget(lblNext);
    cal->addLayout(topo);
    // Made before the weekday row, whose label widths are taken from its fixed width.
    picMonth = new MesAgenda(this);
    auto* semana = new QHBoxLayout;
    semana->setSpacing(0);
    const QStringList iniciais{"D", "S", "T", "Q", "Q", "S", "S"};
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(iniciais[i], painel);
        // Sunday is Label1 and Saturday Label3; Monday to Friday are Label2_0 to Label2_4.
        l->setObjectName(i == 0 ? QStringLiteral("Label1") : i == 6 ? QStringLiteral("Label3") : QStringLiteral("Label2_%1").arg(i - 1));
        l->setFont(seta);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(i == 0 ? QStringLiteral("color: red") : QStringLiteral("color: black"));
        l->setFixedWidth(picMonth->width() / 7);
        semana->addWidget(l);
    }
    semana->addStretch(1);
    cal->addLayout(semana);
    cal->addWidget(picMonth);
    cal->addStretch(1);
    meio->addWidget(painel, 0, Qt::AlignTop);

    setTabOrder(A1, a2);
    setTabOrder(a2, A3);
    setTabOrder(A3, A4);
    setTabOrder(A4, A5);
    setTabOrder(A5, picMonth);
    // eventFilter selects the whole text of these when they gain focus. A5 is left out: the filter
    // acts on line edits only.
    for (QWidget* w : {static_cast<QWidget*>(A1), static_cast<QWidget*>(a2), static_cast<QWidget*>(A3),
                       static_cast<QWidget*>(A4)})
        w->installEventFilter(this);

    connect(Image1, &QPushButton::clicked, this, &agenda_grava::grava);
    connect(Command20, &QPushButton::clicked, this, &agenda_grava::calendario);
}

void agenda_grava::carrega() {
    centraliza(this);
    atual_ = hoje();
    // Whole pixels: the grid less one pixel, divided into 7 columns and 6 rows.
    larguraCelula_ = (picMonth->width() - 1) / 7;
    alturaCelula_ = (picMonth->height() - 1) / 6;
    lblMonth->setText(tituloMes(atual_));
    A1->setText(mostraData(hoje()));
}

bool agenda_grava::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        descarrega();
        return true;
    }
    return false;
}

// Reads the six texts as they stand on screen. The record's carimbo is not among them; it comes
// only with a record that was loaded or saved.
agenda::Compromisso agenda_grava::tela() const {
    return {NR->text(), A1->text(), a2->text(), A3->text(), A4->text(), A5->toPlainText()};
}

void agenda_grava::mostra(const agenda::Compromisso& c) {
    NR->setText(c.cd);
    A1->setText(c.data);
    a2->setText(c.hora);
    A3->setText(c.cliente);
    A4->setText(c.fone);
    A5->setPlainText(c.tarefa);
}

// Shows a prepared appointment as a new one: the code is cleared and the stored record dropped, so
// comoGuardado takes every field from the screen.
void agenda_grava::proposta(const agenda::Compromisso& c) {
    agenda::Compromisso p = c;
    p.cd.clear();
    carregado_.reset();
    mostra(p);
}

// Loads the record whose code is in NR. The stored record is dropped first, so when the search
// fails or finds nothing, no earlier record is left to be mixed into a later save; the fields then
// keep what they show.
void agenda_grava::busca(qint64 linha) {
    carregado_.reset();
    tenta([&] {
        if (const auto c = agenda::busca(NR->text(), linha)) {
            mostra(*c);
            carregado_ = *c;
            // Read back from the fields rather than copied from the record, because a field may
            // show less than it was given, as the five-character hour does. It must come after
            // mostra.
            mostrado_ = tela();
        }
    });
}

void agenda_grava::limpa() {
    carregado_.reset();
    mostra({QString(), mostraData(hoje()), {}, {}, {}, {}});
    A1->setFocus(Qt::OtherFocusReason);
}

void agenda_grava::grava() {
    if (!direito(area::Agenda, operacao::Gravar)) return;
    // Untouched fields get their stored text back before the check, so the check and the save see
    // the same values.
    const agenda::Compromisso c = comoGuardado(tela());
    const QString recusa = agenda::recusa(c);
    if (!recusa.isEmpty()) {
        // The refusal's text picks the field to point at; a message other than the client's or the
        // task's goes to the date.
        recusaCampo(recusa == agenda::kMsgCliente ? static_cast<QWidget*>(A3)
                    : recusa == agenda::kMsgTarefa ? static_cast<QWidget*>(A5)
                                                   : static_cast<QWidget*>(A1),
                    recusa);
        return;
    }
    agenda::Gravacao g;
    // On an error the fields and carregado_ stay as they were, so the user can try again.
    if (!tenta(QStringLiteral("O agendamento não foi gravado."), [&] { g = agenda::grava(c, carregado_); })) return;
    // A warning ends the save here with carregado_ unchanged, so another try is still compared
    // with the record first loaded.
    if (!g.aviso.isEmpty()) {
        msg(g.aviso);
        return;
    }
    // The editor now stands on the saved record, so saving again without clearing goes to the same
    // code. NR is set before tela() reads it into mostrado_.
    NR->setText(g.gravado.cd);
    carregado_ = g.gravado;
    mostrado_ = tela();
    msg(QStringLiteral("Operação realizada com sucesso."));
    if (confirma(QStringLiteral("Deseja limpar a tela para um novo agendamento?"))) limpa();
}

// Puts the stored text back into each field that still shows what it showed after loading. A
// stored hour "14:30:00" shows as "14:30"; left alone, it equals mostrado_ and is saved as
// "14:30:00", while a typed "15:00" differs and is saved as typed.
agenda::Compromisso agenda_grava::comoGuardado(agenda::Compromisso c) const {
    // Without a stored record, or with another code on screen, there is nothing to compare with
    // and the screen's texts stand.
    if (!carregado_ || c.cd != carregado_->cd) return c;
    for (auto campo : {&agenda::Compromisso::data, &agenda::Compromisso::hora, &agenda::Compromisso::cliente,
                       &agenda::Compromisso::fone, &agenda::Compromisso::tarefa})
        if (c.*campo == mostrado_.*campo) c.*campo = (*carregado_).*campo;
    return c;
}

void agenda_grava::navega(Movimento m) {
    // The row goes along with the code only when the loaded record is the one NR names; otherwise
    // 0 is passed and the code alone gives the position.
    const qint64 linha = carregado_ && carregado_->carimbo.chave() == NR->text() ? carregado_->carimbo.linha() : 0;
    navegaLinhaRegistro(arq::cavoro16(), m, NR->text(), linha, [this](const QString& cd, qint64 proxima) {
        // busca reads the code from NR, so it has to be set first.
        NR->setText(cd);
        busca(proxima);
    });
}

void agenda_grava::calendario() {
    QDate d = leData(A1->text());
    // The dialog gets the date now in the field; when it returns false the field is left alone.
    if (form<Cale>().GetDate(d, QStringLiteral("Calendário"), A1)) {
        A1->setText(mostraData(d));
        A1->setFocus(Qt::OtherFocusReason);
    }
}

// Makes `d` the selected day, for the arrows, the grid's clicks and its keys alike. An invalid
// date changes nothing.
void agenda_grava::mudadata(const QDate& d) {
    if (!d.isValid()) return;
    const bool outroMes = d.year() != atual_.year() || d.month() != atual_.month();
    // Taken before atual_ changes: the cell is worked out from atual_'s month, so afterwards it
    // would be the cell of another month.
    const QRect antes = picMonth->retanguloDoDia(atual_.day());
    atual_ = d;
    A1->setText(mostraData(d));
    if (outroMes) {
        lblMonth->setText(tituloMes(d));
        picMonth->update();
    } else {
        // Only the old and the new frame change.
        picMonth->update(antes.adjusted(-1, -1, 2, 2));
        picMonth->update(picMonth->retanguloDoDia(d.day()).adjusted(-1, -1, 2, 2));
    }
}

bool agenda_grava::eventFilter(QObject* o, QEvent* e) {
    if ((o == lblPrev || o == lblNext) &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
        // Every press counts, the second one of a double click too.
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            mudadata(somaMeses(atual_, o == lblNext ? 1 : -1));
        // Presses of the other buttons on an arrow are swallowed too, without moving the month.
        return true;
    }
    if (auto* le = qobject_cast<QLineEdit*>(o)) {
        // Selecting waits for the next turn of the event loop: when a click gives the focus, the
        // press is handled after this event and would clear the selection at once. With `le` as
        // context, the timer is dropped if the field is destroyed.
        if (e->type() == QEvent::FocusIn && focoDoUsuario(e)) QTimer::singleShot(0, le, [le] { le->selectAll(); });
    }
    return Form::eventFilter(o, e);
}

// --- the day grid

MesAgenda::MesAgenda(agenda_grava* editor) : QWidget(editor), ed_(editor) {
    setObjectName(QStringLiteral("picMonth"));
    setFixedSize(px(4335), px(2655));
    setFocusPolicy(Qt::StrongFocus);
    setFont([] {
        QFont f = arial(12);
        return f;
    }());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    setPalette(p);
}

// Cells are numbered row by row, seven to a row. Cell 17 is column 3 (17 % 7) of row 2 (17 / 7);
// with cells of 41 by 29 pixels its corner is at 123, 58.
QRect MesAgenda::retanguloDoDia(int dia) const {
    const int k = celulaDoDia(mesDe(ed_->atual_), dia);
    const int w = ed_->larguraCelula_, h = ed_->alturaCelula_;
    return QRect((k % 7) * w, (k / 7) * h, w, h);
}

// Gives the day under a point, or 0 for a cell outside the month. The first test avoids dividing
// by a cell size of zero and refuses negative positions, which integer division would round to
// column or row 0: -5 / 41 is 0.
int MesAgenda::diaEm(const QPoint& p) const {
    const int w = ed_->larguraCelula_, h = ed_->alturaCelula_;
    if (w <= 0 || h <= 0 || p.x() < 0 || p.y() < 0) return 0;
    const MesCalendario m = mesDe(ed_->atual_);
    const int dia = diaDaCelula(m, p.x() / w, p.y() / h);
    return dia >= 1 && dia <= m.dias ? dia : 0;
}

void MesAgenda::paintEvent(QPaintEvent*) {
    QPainter pt(this);
    const QDate atual = ed_->atual_;
    const MesCalendario m = mesDe(atual);
    for (int d = 1; d <= m.dias; ++d) {
        QFont f = font();
        f.setBold(diaEmNegrito(atual, d, hoje()));
        pt.setFont(f);
        // Column 0 is Sunday, in red like its initial above the grid.
        pt.setPen(celulaDoDia(m, d) % 7 == 0 ? QColor(Qt::red) : QColor(Qt::black));
        pt.drawText(retanguloDoDia(d), Qt::AlignCenter, QString::number(d));
    }
    // The selected day looks pressed in: shadow on the left and top, light on the right and bottom.
    const QRect r = retanguloDoDia(atual.day());
    pt.setPen(palette().color(QPalette::Dark));
    pt.drawLine(r.bottomLeft(), r.topLeft());
    pt.drawLine(r.topLeft(), r.topRight());
    pt.setPen(palette().color(QPalette::Light));
    pt.drawLine(r.topRight(), r.bottomRight());
    pt.drawLine(r.bottomRight(), r.bottomLeft());
}

void MesAgenda::mousePressEvent(QMouseEvent* e) {
    const int dia = diaEm(e->position().toPoint());
    // The grid shows only days of atual_'s month, so year and month come from there. A press on an
    // empty cell selects nothing but still takes the focus, so the keys work afterwards.
    if (dia > 0) ed_->mudadata(QDate(ed_->atual_.year(), ed_->atual_.month(), dia));
    setFocus(Qt::MouseFocusReason);
}

void MesAgenda::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

// Enter closes the editor from the grid just as Esc does; neither saves.
void MesAgenda::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        ed_->descarrega();
        return;
    }
    // moveCalendario returns no date for a key that does not move the selection; that key goes on
    // to QWidget, so the form can still handle it.
    if (const auto d = agenda::moveCalendario(ed_->atual_, e->key())) {
        ed_->mudadata(*d);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace cavoro
