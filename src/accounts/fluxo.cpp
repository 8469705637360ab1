/*
 * Builds the cash-flow screen and fills it from the fluxocaixa functions, which do the reading and
 * the sums. Opening sets a period, fills the tiles and lists the days, in that order. The search
 * button and a change in the ledger or cash files both end in listaDias, which records the period
 * it shows in listados_. A refresh after a file change therefore repeats the listing on screen,
 * not dates edited in the boxes since.
 */
#include "accounts/fluxo.h"

#include "common/ui/releitura.h"
#include "accounts/arquivos.h"
#include "accounts/fluxo_regras.h"
#include "cash/arquivos.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/ui/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace cavoro {
namespace {

const QString kFmt = QStringLiteral("###,##0.00");

// Adds one coloured tile to the row and returns only its value label, for the caller to update
// later. The tile belongs to `pai`, so the returned pointer must not outlive that widget.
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
    cabecalho = new CabecalhoPeriodo(this, g, CabecalhoPeriodo::Estilo::Financeiro);
    std::tie(D1, Command25, D2, Command1, Image10) = cabecalho->controles();
    corpo->addLayout(g);

    Grid1 = gradeCadastro(QStringLiteral("DATA              | ENTRADAS          | SAÍDAS            | SALDO              ").split(u'|'),
                          this);
    Grid1->linhasDeFiguras();
    Grid1->horizontalHeader()->setStretchLastSection(true);
    corpo->addWidget(Grid1, 1);
    auto* baixo = new QHBoxLayout;
    // Stretch 2 here against the tile's 1 leaves the balance tile about a third of the row.
    baixo->addStretch(2);
    T1 = ladrilho(this, baixo, QStringLiteral("T1"), QStringLiteral("Saldo em caixa"), QStringLiteral("#1f5fa8"));
    corpo->addLayout(baixo);

    connect(Image10, &QPushButton::clicked, this, &fluxo::pesquisa);
    // These are the three files the tiles and the grid are computed from. Before the first listing
    // listados_ holds null dates, for which dias() gives no rows.
    acompanhaArquivos(this, {&arq::cavoro7(), &arq::cavoro8(), &arq::cavoro18()}, [this] {
        ladrilhos();
        listaDias(listados_.first, listados_.second);
    });
}

void fluxo::carrega() {
    TelaFinanceira::carrega();
    // Both ends count, so this opens on eight rows: from the 10th, the grid runs to the 17th. It
    // must come before pesquisa(), which reads the period back from the header.
    cabecalho->definePeriodo(hoje(), hoje().addDays(7));
    ladrilhos();
    pesquisa();
}

void fluxo::ladrilhos() {
    tenta(QStringLiteral("Não foi possível ler as contas e o caixa."), [&] {
        // All five figures are read before the first label changes, so a failed read leaves the
        // earlier ones together, never a mix.
        const fluxocaixa::Ladrilhos l = fluxocaixa::ladrilhos(hoje());
        T2->setText(l.receberAtrasado.format(kFmt));
        T3->setText(l.contasAtrasadas.format(kFmt));
        T4->setText(l.proximosPagamentos.format(kFmt));
        t5->setText(l.proximosRecebimentos.format(kFmt));
        T1->setText(l.saldoCaixa.format(kFmt));
    });
}

void fluxo::pesquisa() {
    if (!cabecalho->confere()) return;
    listaDias(cabecalho->de(), cabecalho->ate());
}

void fluxo::listaDias(const QDate& de, const QDate& ate) {
    // Kept before the read, so after a failure the next file change tries this same period again.
    listados_ = {de, ate};
    std::vector<QStringList> linhas;
    const bool lido = comAmpulheta(QStringLiteral("Não foi possível ler as contas do período."), [&] {
        // The last column is each day's own balance, not a running one: 100 in and 30 out give 70,
        // and a following day without accounts shows zero.
        for (const fluxocaixa::Dia& d : fluxocaixa::dias(de, ate))
            linhas.push_back({d.data.toString(QStringLiteral("dd/MM/yyyy")), d.entradas.format(kFmt), d.saidas.format(kFmt),
                              d.saldo().format(kFmt)});
    });
    if (!lido) {
        // Rows of an earlier period must not stay under the new dates.
        Grid1->limpa();
        return;
    }
    Grid1->preenche(linhas, false, true);
}

}  // namespace cavoro
