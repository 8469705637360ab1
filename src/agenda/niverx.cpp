/*
 * Builds the two birthday windows on one shared frame and fills them from the functions in niver.
 * The list window puts a date into d and m, asks for the clients of that day and month, and keeps
 * each client's code and row stamp in the grid. A double click uses that code and stamp to read
 * the client again, fills the greeting window's boxes and runs it modally. The greeting window
 * then works only from its own boxes. The search reads d and m, not D1, so code that changes the
 * date has to set all three before calling lista().
 */
#include "agenda/niverx.h"

#include "agenda/niver_regras.h"
#include "common/ui/icones.h"
#include "common/ui/estilo.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/programfolder.h"
#include "settings/configuracoes.h"
#include "common/ui/cale.h"
#include "common/ui/enviaemail.h"
#include "common/ui/saidas.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace cavoro {
namespace {

}  // namespace

JanelaNiver::JanelaNiver(const QString& nome) : Form(nome) {
    setWindowTitle(QStringLiteral("Aniversariantes"));
    janelaSemMoldura(this, QColor(0xe0, 0xe0, 0xe0), 11835, 9225);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    const Faixa f = montaFaixa(this, QStringLiteral("Aniversariantes"),
                               {kCorFaixa, verdana(15.75, true), 0, 40, QStringLiteral("Esc - volta"),
                                QStringLiteral("x")});
    Image7 = f.Image1;
    Image7->setObjectName(QStringLiteral("Image7"));
    // No company name here; the empty label still pushes the hint and the close mark to the
    // band's right end.
    f.nome->clear();
    raiz->addWidget(Image7);
    // The body must exist before the first call of caixa(), which makes it the parent of every
    // box. Here d and m get no place in a layout; each derived window puts them into its own grid.
    corpo = new QWidget(this);
    raiz->addWidget(corpo, 1);
    d = caixa(QStringLiteral("d"), true);
    m = caixa(QStringLiteral("m"), true);
    d->setMaxLength(2);
    m->setMaxLength(2);
    d->setFixedWidth(60);
    m->setFixedWidth(60);
}

// niver_indi inherits this unchanged, so loading that window leaves alone the texts abre() has put
// in its boxes.
void JanelaNiver::carrega() { centraliza(this); }

bool JanelaNiver::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        descarrega();
        return true;
    }
    return false;
}

QLineEdit* JanelaNiver::caixa(const QString& nome, bool somenteLeitura) {
    auto* e = new QLineEdit(corpo);
    e->setObjectName(nome);
    e->setFont(fonteCaixaCadastro());
    e->setReadOnly(somenteLeitura);
    return e;
}

// --- the list

niverx::niverx() : JanelaNiver(QStringLiteral("niverx")) {
    auto* g = new QGridLayout(corpo);
    D1 = caixa(QStringLiteral("D1"), true);
    // Each 9 stands for a required digit, and the space after the semicolon is the mask's blank
    // character, so unfilled places show as spaces.
    D1->setInputMask(QStringLiteral("99/99/9999; "));
    Command25 = botaoCalendario(QStringLiteral("Command25"), corpo);
    NR = new QLabel(QStringLiteral("0"), corpo);
    NR->setObjectName(QStringLiteral("NR"));
    NR->setFont(fonteCaixaCadastro());
    g->addWidget(legendaCadastro(QStringLiteral("Dia/mês nasc."), corpo), 0, 0, 1, 2);
    g->addWidget(d, 1, 0);
    g->addWidget(m, 1, 1);
    g->addWidget(Command25, 1, 2);
    g->addWidget(D1, 1, 3);
    g->addWidget(NR, 1, 5, Qt::AlignRight);
    // Column 4 holds nothing and takes the spare width, which keeps the count at the right edge.
    g->setColumnStretch(4, 1);
    Grid1 = gradeCadastro({QStringLiteral("  Ver  "), QStringLiteral(" Dia/Mês "),
                           QStringLiteral(" Nome").leftJustified(50, u' '), QStringLiteral(" Controle ")},
                          corpo);
    Grid1->verticalHeader()->setMinimumSectionSize(px(850));
    Grid1->verticalHeader()->setDefaultSectionSize(px(850));
    Grid1->horizontalHeader()->setStretchLastSection(true);
    g->addWidget(Grid1, 2, 0, 1, 6);
    connect(Command25, &QPushButton::clicked, this, &niverx::outroDia);
    connect(Grid1, &Grade::duploClique, this, [this](int r, int) { abre(r); });
}

void niverx::carrega() {
    JanelaNiver::carrega();
    const QString t = mostraData(hoje());
    D1->setText(t);
    // The day is cut from the first two characters and the month from the two after the slash: a
    // text beginning 25/12 gives "25" and "12". Both must be set before lista() runs.
    d->setText(t.left(2));
    m->setText(t.mid(3, 2));
    lista();
}

void niverx::lista() {
    // The grid and the count are cleared before the reading starts, so a failed search does not
    // leave the previous day's clients on screen.
    Grid1->limpa();
    NR->setText(QStringLiteral("0"));
    tenta([&] {
        for (const niver::Aniversariante& a : niver::doDia(d->text(), m->text())) {
            // The order of the cells matters: column 0 stays empty for the picture, and abre()
            // takes the client's code from column 3.
            const int r = Grid1->adiciona({QString(), a.diaMes, a.nome, a.cd}, false, a.carimbo);
            Grid1->defineFigura(r, 0, QIcon(caminho(QStringLiteral("v.jpg"))));
        }
    });
    NR->setText(QString::number(Grid1->rowCount()));
    Grid1->listra();
}

void niverx::outroDia() {
    QDate dia = leData(D1->text());
    if (form<Cale>().GetDate(dia, QStringLiteral("Data"), D1)) {
        const QString t = mostraData(dia);
        D1->setText(t);
        d->setText(t.left(2));
        m->setText(t.mid(3, 2));
    }
    // The list is read again even when no date was chosen; d and m are then unchanged, so the same
    // day is simply refreshed.
    lista();
}

void niverx::abre(int linha) {
    niver_indi& s = form<niver_indi>();
    if (linha >= 0 && linha < Grid1->rowCount()) {
        tenta([&] {
            // The code and the row number kept in the stamp are passed together, so the lookup is
            // tied to the row that was listed.
            if (const auto c = niver::cliente(Grid1->texto(linha, 3), Grid1->carimbo(linha).linha())) {
                s.d->setText(c->d);
                s.m->setText(c->m);
                s.A3->setText(c->email);
                s.A1->setText(c->nome);
                s.A4->setText(c->fone);
            }
        });
    }
    dialogs().modal(&s);
}

// --- the greeting

niver_indi::niver_indi() : JanelaNiver(QStringLiteral("niver_indi")) {
    auto* g = new QGridLayout(corpo);
    A1 = caixa(QStringLiteral("A1"), true);
    A4 = caixa(QStringLiteral("A4"), true);
    A3 = caixa(QStringLiteral("A3"), false);
    Command1 = new QPushButton(corpo);
    Command1->setObjectName(QStringLiteral("Command1"));
    poeIcone(Command1, iconeEnvelope(), QStringLiteral("Enviar o cumprimento por e-mail"), QStringLiteral("E-mail"));
    Command25 = new QPushButton(corpo);
    Command25->setObjectName(QStringLiteral("Command25"));
    poeIcone(Command25, iconeConversa(), QStringLiteral("Enviar o cumprimento pelo WhatsApp"), QStringLiteral("WhatsApp"));
    // Without focus on the buttons, a click on either leaves the keyboard in the box being edited.
    for (QPushButton* b : {Command1, Command25}) b->setFocusPolicy(Qt::NoFocus);
    g->addWidget(legendaCadastro(QStringLiteral("Nome"), corpo), 0, 0, 1, 3);
    g->addWidget(A1, 1, 0, 1, 3);
    g->addWidget(legendaCadastro(QStringLiteral("Telefone"), corpo), 2, 0);
    g->addWidget(A4, 3, 0);
    g->addWidget(Command25, 3, 1);
    g->addWidget(legendaCadastro(QStringLiteral("E-mail"), corpo), 4, 0);
    g->addWidget(A3, 5, 0);
    g->addWidget(Command1, 5, 1);
    g->addWidget(legendaCadastro(QStringLiteral("Dia/mês nasc."), corpo), 6, 0);
    auto* dm = new QHBoxLayout;
    dm->addWidget(d);
    dm->addWidget(m);
    dm->addStretch(1);
    g->addLayout(dm, 7, 0);
    g->setRowStretch(8, 1);
    connect(Command1, &QPushButton::clicked, this, &niver_indi::email);
    connect(Command25, &QPushButton::clicked, this, &niver_indi::whatsapp);
    // The e-mail address is the one box the user may correct: the keyboard starts there, not in
    // the read-only name.
    A3->setFocus();
}

// The address is taken from the box as it stands now, so a correction counts for this message;
// nothing here writes it back to the client.
void niver_indi::email() {
    escreveEmail(A3->text(), niver::kAssunto, niver::textoEmail(A1->text()));
}

void niver_indi::whatsapp() {
    // The cleaned number goes back into the box first, so the user sees the very number from which
    // the address is built.
    A4->setText(niver::limpaFone(A4->text()));
    QUrl u;
    try {
        u = niver::endereco(enderecoServico(QStringLiteral("whatsapp")), A4->text());
    } catch (const DbError&) {
        return;  // the handlers that open pages pass their errors over
    }
    // An empty address gets a message, unlike a failed read of the service address, which has
    // already returned without one.
    if (u.isEmpty()) {
        msg(niver::kMsgSemTelefone);
        return;
    }
    abreEndereco(u);
}

}  // namespace cavoro
