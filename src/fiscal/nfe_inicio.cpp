/*
 * Builds the NFC-e start window and routes the user on from it. carrega fills the grid with
 * today's sales and listaVendas refills it on demand. A number typed in A1, or copied there by a
 * double click in the grid, is what entrega turns into the item list of nfce_inicio; the F3 test
 * line fills that same list without a stored sale. entrega, linhaTeste and opcoes end in
 * descarrega once they have gone through, so this window gives way to the next one.
 */
#include "fiscal/nfe_inicio.h"

#include "common/clock.h"
#include "common/ui/icones.h"
#include "common/ui/dialogs.h"
#include "fiscal/nfce_cadeia.h"
#include "fiscal/nfce_inicio.h"
#include "fiscal/nfce_itens.h"
#include "fiscal/nfce_menu.h"
#include "fiscal/nfce_regras.h"

#include <QKeyEvent>
#include <QHeaderView>
#include <QLineEdit>

namespace cavoro {

nfe_inicio::nfe_inicio()
    : JanelaNfce(QStringLiteral("nfe_inicio"), QStringLiteral("NFC-e"), 720, 560, QStringLiteral("#C0C0C0")) {
    Image7 = barra(QStringLiteral("Image7"));
    Label21 = new QLabel(QStringLiteral("Número da pré-venda"), this);
    Label21->setGeometry(20, 50, 300, 20);
    A1 = new QComboBox(this);
    A1->setObjectName(QStringLiteral("A1"));
    A1->setEditable(true);
    // A typed number stays in the edit field only; without NoInsert, Enter would add it to the
    // drop-down list as an item.
    A1->setInsertPolicy(QComboBox::NoInsert);
    A1->setGeometry(20, 72, 300, 44);
    A1->setStyleSheet(QStringLiteral("font: bold 18pt;"));
    Image2 = new Figura(QStringLiteral("Image2"), QString(), this);
    poeIcone(Image2, iconeEnvia(Qt::white), QStringLiteral("Emitir a NFC-e da pré-venda"), QStringLiteral("NFc-e"));
    Image2->setGeometry(332, 72, 140, 44);
    Image2->setStyleSheet(QStringLiteral("background: #2E8B57; color: white; font: bold;"));
    connect(Image2, &QPushButton::clicked, this, &nfe_inicio::entrega);
    Grid1 = new Grade(QStringLiteral("Grid1"), {QStringLiteral("Número"), QStringLiteral("Cliente"), QStringLiteral("Valor")},
                      this);
    Grid1->setGeometry(20, 130, 680, 360);
    Grid1->setColumnWidth(0, 120);
    Grid1->setColumnWidth(1, 380);
    Grid1->verticalHeader()->setMinimumSectionSize(30);
    connect(Grid1, &Grade::duploClique, this, [this](int linha, int) { A1->setEditText(Grid1->texto(linha, 0)); });
    Command1 = new QPushButton(QStringLiteral("Ver todas"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(20, 504, 160, 36);
    connect(Command1, &QPushButton::clicked, this, [this] { listaVendas(true); });
    Command2 = new QPushButton(QStringLiteral("Opções"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(540, 504, 160, 36);
    connect(Command2, &QPushButton::clicked, this, &nfe_inicio::opcoes);
}

void nfe_inicio::carrega() {
    centraliza(this);
    nfce::garanteArquivosEntregues();
    listaVendas(false);
}

void nfe_inicio::listaVendas(bool todas) {
    Grid1->limpa();
    // std::nullopt asks for the sales of all dates; otherwise the filter is the single day hoje()
    // gives.
    for (const auto& v : nfce::vendasGuardadas(todas ? std::nullopt : std::optional<QDate>(hoje())))
        Grid1->adiciona({v.doc, v.cliente, v.valor});
    Grid1->listra();
}

bool nfe_inicio::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape: descarrega(); return true;
    case Qt::Key_F3: linhaTeste(); return true;
    default: return false;
    }
}

void nfe_inicio::entrega() {
    const QString numero = A1->currentText();
    // With no number there is no sale to look up, so the click ends before the question is asked.
    if (numero.isEmpty()) return;
    if (!confirma(QStringLiteral("Confirma emissão da  NFc-e?"))) return;
    nfce_inicio& f = form<nfce_inicio>();
    // f.lista belongs to the other window and is filled in place, before mostraLista and before
    // that window opens.
    nfce::preencheDaVenda(f.lista, numero);
    f.mostraLista();
    dialogs().modal(&f);
    descarrega();
}

void nfe_inicio::linhaTeste() {
    // The test line is a homologation note: refused in production.
    if (leConfigNfce().ambiente != 2) {
        msg(QStringLiteral("A linha de teste só pode ser usada no ambiente de homologação."));
        return;
    }
    nfce_inicio& f = form<nfce_inicio>();
    nfce::linhaDeTeste(f.lista);
    f.mostraLista();
    // show() returns at once, so this window closes while the item list stays open; entrega opens
    // the same list through modal() instead.
    f.show();
    descarrega();
}

void nfe_inicio::opcoes() {
    abreNfceMenu();
    descarrega();
}

}  // namespace cavoro
