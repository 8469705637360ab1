#include "accounts/fluxo.h"

#include "accounts/fluxo_regras.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/ui/cale.h"
#include "common/ui/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace cavoro {
namespace {

const QString kFmt = QStringLiteral("###,##0.00");

QLabel* ladrilho(QWidget* pai, QBoxLayout* linha, const QString& nomeValor, const QString& legenda, const QString& cor) {
    auto* caixa = new QWidget(pai);
    caixa->setStyleSheet(QStringLiteral("background-color: %1;").arg(cor));
    caixa->setFixedHeight(84);
    auto* v = new QVBoxLayout(caixa);
    v->setContentsMargins(10, 4, 10, 4);
    auto* l = new QLabel(legenda, caixa);
    l->setStyleSheet(QStringLiteral("color: white; font: bold 10pt 'Verdana';"));
    auto* h = new QHBoxLayout;
    auto* rs = new QLabel(QStringLiteral("R$"), caixa);
    rs->setStyleSheet(QStringLiteral("color: white; font: bold 12pt 'Verdana';"));
    auto* valor = new QLabel(QStringLiteral("0,00"), caixa);
    valor->setObjectName(nomeValor);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valor->setStyleSheet(QStringLiteral("color: white; font: bold 16pt 'Verdana';"));
    h->addWidget(rs);
    h->addWidget(valor, 1);
    v->addWidget(l);
    v->addLayout(h);
    linha->addWidget(caixa, 1);
    return valor;
}

}  // namespace

fluxo::fluxo() : TelaFinanceira(QStringLiteral("fluxo"), QStringLiteral("Fluxo de Caixa"), MenuFinanceiro::fluxo()) {
    auto* tiles = new QHBoxLayout;
    T2 = ladrilho(this, tiles, QStringLiteral("T2"), QStringLiteral("Recebimentos atrasados"), QStringLiteral("#e67e22"));
    T3 = ladrilho(this, tiles, QStringLiteral("T3"), QStringLiteral("Contas atrasadas"), QStringLiteral("#c0392b"));
    T4 = ladrilho(this, tiles, QStringLiteral("T4"), QStringLiteral("Próximos pagamentos"), QStringLiteral("#27ae60"));
    t5 = ladrilho(this, tiles, QStringLiteral("t5"), QStringLiteral("Próximos recebimentos"), QStringLiteral("#1f5fa8"));
    corpo->addLayout(tiles);

    auto* g = new QGridLayout;
    g->addWidget(legendaCadastro(QStringLiteral("Data inical") + QString(37, u' ') + QStringLiteral("Data final"), this), 0, 0, 1, 5);
    D1 = new CaixaData(QStringLiteral("D1"), this);
    D2 = new CaixaData(QStringLiteral("D2"), this);
    Command25 = botaoCalendario(QStringLiteral("Command25"), this);
    Command25->setObjectName(QStringLiteral("Command25"));
    Command1 = botaoCalendario(QStringLiteral("Command1"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    for (QPushButton* b : {Command25, Command1}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(36);
    }
    Image10 = new Figura(QStringLiteral("Image10"), QStringLiteral("Pesquisa"), this);
    g->addWidget(D1, 1, 0);
    g->addWidget(Command25, 1, 1);
    g->addWidget(D2, 1, 2);
    g->addWidget(Command1, 1, 3);
    g->addWidget(Image10, 1, 4);
    g->setColumnStretch(5, 1);
    corpo->addLayout(g);

    Grid1 = gradeCadastro(QStringLiteral("DATA              | ENTRADAS          | SAÍDAS            | SALDO              ").split(u'|'),
                          this);
    Grid1->verticalHeader()->setMinimumSectionSize(px(850));
    Grid1->verticalHeader()->setDefaultSectionSize(px(850));
    Grid1->horizontalHeader()->setStretchLastSection(true);
    corpo->addWidget(Grid1, 1);
    auto* baixo = new QHBoxLayout;
    baixo->addStretch(2);
    T1 = ladrilho(this, baixo, QStringLiteral("T1"), QStringLiteral("Saldo em caixa"), QStringLiteral("#1f5fa8"));
    corpo->addLayout(baixo);

    connect(Image10, &QPushButton::clicked, this, &fluxo::pesquisa);
    connect(Command25, &QPushButton::clicked, this, [this] { calendario(D1); });
    connect(Command1, &QPushButton::clicked, this, [this] { calendario(D2); });
    connect(D1, &CaixaData::recebeuFoco, this, [] { cursorNormal(); });
}

void fluxo::carrega() {
    TelaFinanceira::carrega();
    D1->defineData(hoje());
    D2->defineData(hoje().addDays(7));
    tenta(QStringLiteral("Não foi possível ler as contas e o caixa."), [&] {
        const fluxocaixa::Ladrilhos l = fluxocaixa::ladrilhos(hoje());
        T2->setText(l.receberAtrasado.format(kFmt));
        T3->setText(l.contasAtrasadas.format(kFmt));
        T4->setText(l.proximosPagamentos.format(kFmt));
        t5->setText(l.proximosRecebimentos.format(kFmt));
        T1->setText(l.saldoCaixa.format(kFmt));
    });
    pesquisa();
}

void fluxo::pesquisa() {
    // A half-typed date counts as today, as leaving the box would have made it.
    const QDate de = D1->aplicaRegra(), ate = D2->aplicaRegra();
    std::vector<QStringList> linhas;
    const bool lido = comAmpulheta(QStringLiteral("Não foi possível ler as contas do período."), [&] {
        for (const fluxocaixa::Dia& d : fluxocaixa::dias(de, ate))
            linhas.push_back({d.data.toString(QStringLiteral("dd/MM/yyyy")), d.entradas.format(kFmt), d.saidas.format(kFmt),
                              d.saldo().format(kFmt)});
    });
    if (!lido) {
        Grid1->limpa();
        return;
    }
    Grid1->preenche(linhas, false, true);
}

void fluxo::calendario(CaixaData* d) {
    QDate x = d->aplicaRegra();
    if (form<Cale>().GetDate(x, QStringLiteral("Data"), d)) d->defineData(x);
}

}  // namespace cavoro
