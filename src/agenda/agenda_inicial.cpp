#include "agenda/agenda_inicial.h"

#include "agenda/agenda_grava.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/ui/estilo.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/rights.h"
#include "common/ui/cale.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QTimer>

namespace cavoro {
namespace {


}  // namespace

agenda_inicial::agenda_inicial() : TelaCadastro(QStringLiteral("agenda_inicial"), QStringLiteral("Agenda"), false) {
    auto* g = new QGridLayout;
    corpo->addLayout(g);
    const auto data = [this](const QString& n) {
        auto* e = new QLineEdit(this);
        e->setObjectName(n);
        e->setInputMask(QStringLiteral("99/99/9999; "));
        e->setFont(fonteCaixaCadastro());
        e->installEventFilter(this);
        return e;
    };
    const auto botaoCal = [this](const QString& n) {
        return botaoCalendario(n, this);
    };
    g->addWidget(legendaCadastro(QStringLiteral("Data inical"), this), 0, 0);
    g->addWidget(legendaCadastro(QStringLiteral("Data final"), this), 0, 2);
    D1 = data(QStringLiteral("D1"));
    D2 = data(QStringLiteral("D2"));
    Command25 = botaoCal(QStringLiteral("Command25"));
    Command1 = botaoCal(QStringLiteral("Command1"));
    Image10 = new Figura(QStringLiteral("Image10"), QStringLiteral("Pesquisa"), this);
    g->addWidget(D1, 1, 0);
    g->addWidget(Command25, 1, 1);
    g->addWidget(D2, 1, 2);
    g->addWidget(Command1, 1, 3);
    g->addWidget(Image10, 1, 4);
    g->addWidget(legendaCadastro(QStringLiteral("Digite uma parte do nome e clique em pesquisa"), this), 0, 5, 1, 2);
    A1 = new QLineEdit(this);
    A1->setObjectName(QStringLiteral("A1"));
    A1->setFont(fonteCaixaCadastro());
    A1->installEventFilter(this);
    Image13 = new Figura(QStringLiteral("Image13"), QStringLiteral("Pesquisa"), this);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Ver todos"), this);
    Image14 = new Figura(QStringLiteral("Image14"), QStringLiteral("Novo Cadastro"), this);
    g->addWidget(A1, 1, 5);
    g->addWidget(Image13, 1, 6);
    g->addWidget(Image12, 1, 7);
    g->addWidget(Image14, 1, 8);
    g->setColumnStretch(5, 1);

    Grid1 = gradeCadastro({pad(QStringLiteral("Edita"), 10), pad(QStringLiteral("Apaga"), 8), pad(QStringLiteral("Data"), 18),
                           pad(QStringLiteral("Hora"), 12), pad(QStringLiteral("Cliente"), 65),
                           pad(QStringLiteral("Tarefa"), 72), pad(QStringLiteral("Controle"), 9)},
                          this);
    Grid1->verticalHeader()->setMinimumSectionSize(px(850));
    Grid1->verticalHeader()->setDefaultSectionSize(px(850));
    corpo->addWidget(Grid1, 1);
    nr = new QLabel(this);
    nr->setObjectName(QStringLiteral("nr"));
    nr->setFont(fonteCaixaCadastro());
    corpo->addWidget(nr);

    connect(Image10, &QPushButton::clicked, this, &agenda_inicial::listaPeriodo);
    connect(Image12, &QPushButton::clicked, this, &agenda_inicial::listaTodos);
    connect(Image13, &QPushButton::clicked, this, &agenda_inicial::listaNome);
    connect(Image14, &QPushButton::clicked, this, &agenda_inicial::novo);
    connect(Command25, &QPushButton::clicked, this, [this] { calendario(D1); });
    connect(Command1, &QPushButton::clicked, this, [this] { calendario(D2); });
    connect(Grid1, &Grade::duploClique, this, &agenda_inicial::duploClique);
}

void agenda_inicial::carrega() {
    TelaCadastro::carrega();
    D1->setText(mostraData(hoje()));
    D2->setText(mostraData(hoje()));
    tenta([&] { mostraLista(agenda::doPeriodo(hoje(), hoje()), true); });
}

void agenda_inicial::mostraLista(const std::vector<agenda::Compromisso>& l, bool listrada) {
    Grid1->limpa();
    for (const agenda::Compromisso& c : l) {
        const int r = Grid1->adiciona({c.data, c.hora, c.cliente, c.tarefa, c.cd}, true);
        Grid1->defineTexto(r, 1, QStringLiteral(" "));
    }
    if (listrada) Grid1->listra();
    nr->setText(agenda::textoQuantidade(l.size()));
}

QDate agenda_inicial::data(QLineEdit* caixa) {
    if (!leData(caixa->text()).isValid()) caixa->setText(mostraData(hoje()));
    return leData(caixa->text());
}

void agenda_inicial::listaPeriodo() {
    comAmpulheta([&] { mostraLista(agenda::doPeriodo(data(D1), data(D2)), false); });
}

void agenda_inicial::listaTodos() {
    comAmpulheta([&] { mostraLista(agenda::todos(), true); });
}

void agenda_inicial::listaNome() {
    comAmpulheta([&] { mostraLista(agenda::porNome(A1->text()), false); });
}

void agenda_inicial::novo() {
    if (carregado<agenda_grava>() && form<agenda_grava>().isVisible()) {
        // Already open (from an edit): brought to the front.
        agenda_grava& g = form<agenda_grava>();
        g.raise();
        g.activateWindow();
        return;
    }
    mostraAgendaGrava();
}

void agenda_inicial::duploClique(int linha, int coluna) {
    const QString cd = Grid1->texto(linha, 6);
    A1->setText(Grid1->texto(linha, 4));
    if (coluna == 1) {
        if (!direito(area::Agenda, operacao::Apagar)) return;
        dialogs().mensagem(QStringLiteral("ATENÇÃO - AVISO DE  EXCLUSÃO."), Icone::Informacao);
        if (!confirma(QStringLiteral("Confirma EXCLUSÃO do agendamento? ") + A1->text())) return;
        if (!tenta([&] { agenda::apaga(cd); })) return;
        D1->setFocus(Qt::OtherFocusReason);
        Grid1->removeRow(linha);
    } else if (coluna == 0) {
        if (!direito(area::Agenda, operacao::Editar)) return;
        mostraAgendaGrava(cd);
    }
}

void agenda_inicial::calendario(QLineEdit* caixa) {
    QDate d = leData(caixa->text());
    if (form<Cale>().GetDate(d, QStringLiteral("Data"), caixa)) caixa->setText(mostraData(d));
}

bool agenda_inicial::eventFilter(QObject* o, QEvent* e) {
    if (auto* le = qobject_cast<QLineEdit*>(o)) {
        if (e->type() == QEvent::FocusIn && focoDoUsuario(e)) QTimer::singleShot(0, le, [le] { le->selectAll(); });
        if ((o == D1 || o == D2) && e->type() == QEvent::FocusOut && focoDoUsuario(e)) data(le);
    }
    return TelaCadastro::eventFilter(o, e);
}

void mostraAgendaInicial() {
    agenda_inicial& l = form<agenda_inicial>();
    l.show();
    l.raise();
    l.activateWindow();
}

void mostraAgendaGrava(const QString& cd) {
    agenda_grava& g = form<agenda_grava>();
    if (cd.isEmpty()) {
        dialogs().modal(&g);
        return;
    }
    g.NR->setText(cd);
    g.busca();
    g.show();
    g.raise();
    g.activateWindow();
}

}  // namespace cavoro
