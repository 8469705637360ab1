/*
 * Keeps the register of order statuses in a modal window. Adding and deleting both write through
 * the os functions inside tenta, and only a write that succeeds goes on to preenche, which rereads
 * the stored list into the combo and the grid. Each grid row holds the stamp it was read with, and
 * a deletion passes that stamp back to identify the row.
 */
#include "service_orders/ordemdeservico_status.h"

#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/ui/dialogs.h"
#include "service_orders/ordemdeservico_grava.h"
#include "service_orders/ordemdeservico_regras.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>

namespace cavoro {

ordemdeservico_status::ordemdeservico_status()
    : JanelaVenda(QStringLiteral("ordemdeservico_status"), QStringLiteral("Cadastro de Status"), 7800, 6555) {
    doc->setObjectName(QStringLiteral("Label4"));
    Label2->setObjectName(QStringLiteral("Label1"));
    corpo->addWidget(Label21 = legenda(QStringLiteral("Digite o Status e clique em grava")));
    Label21->setObjectName(QStringLiteral("Label21"));
    auto* linha = new QHBoxLayout;
    A1 = comboEditavel(QStringLiteral("A1"), 18, this);
    Image1 = new Figura(QStringLiteral("Image1"), QStringLiteral("Grava"), this);
    Image1->setStyleSheet(QStringLiteral("background: #2e8b57; color: white; font-weight: bold"));
    Image1->setMinimumSize(px(1845), 40);
    linha->addWidget(A1, 1);
    linha->addWidget(Image1);
    corpo->addLayout(linha);
    Grid1 = gradeCadastro({QStringLiteral("Status  cadastrados").leftJustified(67)}, this);
    Grid1->horizontalHeader()->setStretchLastSection(true);
    Grid1->verticalHeader()->setMinimumSectionSize(px(450));
    Grid1->verticalHeader()->setDefaultSectionSize(px(450));
    corpo->addWidget(Grid1, 1);
    corpo->addWidget(Label3 = legenda(QStringLiteral("Para apagar de um duplo clique sobre o nome")));
    Label3->setObjectName(QStringLiteral("Label3"));
    // Without this, key events of A1 would not pass through eventFilter below.
    A1->installEventFilter(this);

    connect(Image1, &QPushButton::clicked, this, &ordemdeservico_status::grava);
    connect(Grid1, &Grade::duploClique, this, [this](int r, int) { apaga(r); });
}

// Passes false because opening the window changes no status, so the editor's box is left alone.
void ordemdeservico_status::carrega() {
    JanelaVenda::carrega();
    preenche(false);
    A1->setFocus(Qt::OtherFocusReason);
}

// When the read fails, lidos stays empty and both the combo and the grid end up with no rows.
void ordemdeservico_status::preenche(bool aposAlteracao) {
    std::vector<Nomeado> lidos;
    tenta([&] { lidos = os::statusesListados(); });
    QStringList nomes;
    for (const Nomeado& n : lidos) nomes << n.nome;
    A1->clear();
    A1->addItems(nomes);
    A1->setEditText(QString());
    Grid1->limpa();
    for (const Nomeado& n : lidos) Grid1->adiciona({n.nome}, false, n.carimbo);
    Grid1->listra();
    // editor_ is a QPointer, so it reads as null once the editor is destroyed, and the refresh is
    // skipped.
    if (aposAlteracao && editor_) editor_->recarregaStatus();
}

void ordemdeservico_status::grava() {
    const QString nome = A1->currentText();
    if (nome.isEmpty()) {
        recusaCampo(A1, os::kMsgStatusVazio);
        return;
    }
    // A failed write returns before preenche, which would clear A1, so the typed name stays there
    // for another try.
    if (!tenta(QStringLiteral("O status não foi gravado."), [&] { os::gravaStatus(nome); })) return;
    msg(os::kMsgSucesso);
    preenche(true);
    A1->setFocus(Qt::OtherFocusReason);
}

void ordemdeservico_status::apaga(int linha) {
    // On failure the grid keeps its rows and their stamps as listed.
    if (!tenta(QStringLiteral("O status não foi apagado."), [&] { os::apagaStatus(Grid1->carimbo(linha)); })) return;
    preenche(true);
    A1->setFocus(Qt::OtherFocusReason);
}

bool ordemdeservico_status::eventFilter(QObject* o, QEvent* e) {
    if (completaDigitado(o, e, A1)) return true;
    return JanelaVenda::eventFilter(o, e);
}

// The editor must be set before the modal call, since changes made while the window is open
// refresh it.
void abreStatusOS(ordemdeservico_grava* editor) {
    ordemdeservico_status& s = form<ordemdeservico_status>();
    s.defineEditor(editor);
    dialogs().modal(&s);
    descarrega<ordemdeservico_status>();
}

}  // namespace cavoro
