/*
 * Moves one cash entry between the fields of the editor and the cash book. NR decides what a save
 * does: empty, the fields become a new entry; with a code, that entry is rewritten. carimbo_
 * travels with NR, so loading, clearing and stepping keep the two together. Every load ends in
 * busca(), which reads the code from NR and the row from linhaPedida_, so both must be set before
 * it is called.
 */
#include "cash/caixa_grava.h"

#include "cash/arquivos.h"
#include "cash/caixa_pgto.h"
#include "cash/caixa_regras.h"
#include "cash/formas_regras.h"
#include "catalogue/caixavalor.h"
#include "common/ui/icones.h"
#include "common/ui/navegacao.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/clock.h"
#include "common/ui/dialogs.h"
#include "common/ui/procedures.h"
#include "common/ui/rights.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace cavoro {
namespace {
const QString kFmtData = QStringLiteral("dd/MM/yyyy");
}

caixa_grava::caixa_grava()
    : TelaFinanceira(QStringLiteral("caixa_grava"), QStringLiteral("Caixa Lançamento"), MenuFinanceiro::caixaGrava()) {
    const QFont fonte = fonteCaixaCadastro();
    auto* cab = new QHBoxLayout;
    dt = new QLabel(this);
    dt->setObjectName(QStringLiteral("dt"));
    dt->setFont(fonte);
    NR = new QLabel(this);
    NR->setObjectName(QStringLiteral("NR"));
    NR->setFont(fonte);
    NR->setMinimumWidth(110);
    cab->addWidget(dt);
    cab->addSpacing(20);
    cab->addWidget(NR);
    cab->addStretch(1);
    std::tie(Command9, Command10, Command11, Command12) =
        botoesNavegacao(this, [this](Movimento m) { navega(m); }, QSize(44, 36), cab).botoes();
    corpo->addLayout(cab);

    auto* quadro = new QFrame(this);
    quadro->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(quadro);
    A1 = new QComboBox(this);
    A1->setObjectName(QStringLiteral("A1"));
    A1->setEditable(true);
    A1->setInsertPolicy(QComboBox::NoInsert);
    A1->addItems({caixa::kCredito, caixa::kDebito});
    // A kind typed ("debito", "DÉB") is that kind; any other text is refused, never a credit.
    escolhaDaLista(A1, caixa::kMsgOperacao, false);
    a2 = new QLineEdit(this);
    a2->setObjectName(QStringLiteral("a2"));
    A3 = new QLineEdit(this);
    A3->setObjectName(QStringLiteral("A3"));
    A4 = comboEditavel(QStringLiteral("A4"), 14.25, this);
    Image13 = new Figura(QStringLiteral("Image13"), QString(), this);
    poeIcone(Image13, iconePasta(), QStringLiteral("Formas de pagamento"));
    Image13->setFixedSize(44, 36);
    A5 = new CaixaValor(QStringLiteral("A5"), QStringLiteral("0,00"), true, this);
    Image6 = new Figura(QStringLiteral("Image6"), QStringLiteral("Grava"), this);
    Image6->setMinimumSize(110, 44);
    // The casts give the list one element type, as a combo box and line edits share only their
    // base class.
    for (QWidget* w : {static_cast<QWidget*>(A1), static_cast<QWidget*>(a2), static_cast<QWidget*>(A3)})
        w->setFont(fonte);
    // "CRÉDITO" and "DÉBITO" show whole beside the list's arrow.
    A1->setMinimumWidth(A1->fontMetrics().horizontalAdvance(caixa::kCredito) + 48);
    g->addWidget(comLegenda(QStringLiteral("Operação"), A1, this), 0, 0);
    g->addWidget(comLegenda(QStringLiteral("Descritivo"), a2, this), 0, 1, 1, 3);
    g->addWidget(comLegenda(QStringLiteral("Nr.Documento"), A3, this), 0, 4);
    g->addWidget(comLegenda(QStringLiteral("Forma"), A4, this), 1, 0, 1, 2);
    g->addWidget(Image13, 1, 2, Qt::AlignBottom);
    g->addWidget(comLegenda(QStringLiteral("Valor"), A5, this), 1, 3);
    g->addWidget(Image6, 1, 4, Qt::AlignBottom);
    g->setColumnStretch(1, 2);
    corpo->addWidget(quadro);
    corpo->addStretch(1);

    setTabOrder(A1, a2);
    setTabOrder(a2, A3);
    setTabOrder(A3, A4);
    setTabOrder(A4, A5);

    connect(Image6, &QPushButton::clicked, this, &caixa_grava::grava);
    connect(Image13, &QPushButton::clicked, this, &caixa_grava::formasDePagamento);
}

void caixa_grava::carrega() {
    TelaFinanceira::carrega();
    A1->setEditText(caixa::kCredito);
    dt->setText(hoje().toString(kFmtData));
    A5->setText(QStringLiteral("0,00"));
    tenta([&] { A4->addItems(formas::nomesDasFormas()); });
    // Qt selects the first name added to an empty list, so the selection and its text are taken
    // back: the user has to pick a method.
    A4->setCurrentIndex(-1);
    A4->setEditText(QString());
}

void caixa_grava::busca() {
    tenta([&] {
        const Db livro = Db::open(arq::cavoro18());
        // The exchange hands over the row asked for and puts 0 back at once, so a request serves
        // one load and a later busca() starts from the code alone.
        const auto e = caixa::leEntrada(livro, NR->text(), std::exchange(linhaPedida_, 0));
        if (!e) return;
        carimbo_ = e->carimbo;
        NR->setText(e->codigo);
        A1->setEditText(e->entrada.operacao);
        a2->setText(e->entrada.descritivo);
        A3->setText(e->entrada.documento);
        A4->setEditText(e->entrada.forma);
        A5->setText(e->entrada.valor);
        dt->setText(e->data.toString(kFmtData));
    });
}

// With one code on rows 12 and 40, a stamp of row 40 loads row 40, where the code alone would load
// the first of them.
void caixa_grava::buscaLinha(const Carimbo& listado) {
    NR->setText(listado.chave());
    linhaPedida_ = listado.linha();
    busca();
}

void caixa_grava::limpa() {
    // The stamp and NR are emptied in the same call: a code left in NR would make the next save
    // rewrite the old entry.
    carimbo_ = {};
    A1->setEditText(caixa::kCredito);
    a2->clear();
    A3->clear();
    A4->setEditText(QString());
    A5->setText(QStringLiteral("0,00"));
    NR->clear();
    dt->setText(hoje().toString(kFmtData));
    A1->setFocus(Qt::OtherFocusReason);
}

void caixa_grava::novo() {
    // With NR empty nothing is cleared, so an entry half typed and not yet saved is still there
    // when the editor comes back.
    if (!NR->text().isEmpty()) limpa();
    mostra();
}

void caixa_grava::grava() {
    if (!direito(QStringLiteral("CAIXA"), QStringLiteral("GRAVAR"))) return;
    if (!confereEscolha(A1)) return;
    // One copy of the texts is both checked and saved, so what is written is what passed the
    // checks. It is taken after A1 has been accepted.
    const caixa::Entrada e{A1->currentText(), a2->text(), A3->text(), A4->currentText(), A5->text()};
    // Each refusal names its field and leaves before the book is opened; Nenhuma alone goes on to
    // the save.
    switch (caixa::confereEntrada(e)) {
    case caixa::Recusa::Operacao:
        recusaCampo(A1, caixa::kMsgOperacao);
        return;
    case caixa::Recusa::Valor:
        recusaCampo(A5, QStringLiteral("O campo [Valor], não pode ficar em branco."));
        return;
    case caixa::Recusa::ValorEmCentavos:
        // The check says only that the value failed; confereCentavos() runs again on the same text
        // to find which message fits.
        recusaCampo(A5, mensagemFalhaValor(confereCentavos(e.valor)));
        return;
    case caixa::Recusa::Descritivo:
        recusaCampo(a2, QStringLiteral("O campo [Descritivo], não pode ficar em branco."));
        return;
    case caixa::Recusa::Nenhuma: break;
    }
    // Read before the save, because the save puts the code in NR and a new entry could no longer
    // be told from a rewritten one.
    const bool nova = NR->text().isEmpty();
    if (!tenta(QStringLiteral("Não foi possível gravar o lançamento; nada foi alterado."), [&] {
        Db livro = Db::open(arq::cavoro18());
        // NR changes only when the save returns. If it throws, a new entry still has no code and
        // can be saved again as new.
        NR->setText(caixa::gravaEntrada(livro, NR->text(), e, carimbo_));
    })) return;
    if (nova) dt->setText(hoje().toString(kFmtData));  // an entry rewritten keeps its day
    msg(QStringLiteral("Operação realizada com sucesso."));
    // Answering no leaves the entry on screen with its code, so another "Grava" rewrites it and
    // adds no second one.
    if (confirma(QStringLiteral("Deseja limpar a tela para um novo cadastro?"))) limpa();
}

void caixa_grava::navega(Movimento m) {
    // The row counts only while the stamp belongs to the code in NR; otherwise 0 is passed and the
    // code alone gives the position. With one code on rows 7 and 9, the row tells which of the two
    // is on screen.
    const qint64 linha = carimbo_.chave() == NR->text() ? carimbo_.linha() : 0;
    navegaLinhaRegistro(arq::cavoro18(), m, NR->text(), linha, [this](const QString& cd, qint64 proxima) {
        NR->setText(cd);
        linhaPedida_ = proxima;
        busca();
    });
}

// The register refills A4 after a save or a deletion and empties its text, so a method chosen
// before must then be chosen again.
void caixa_grava::formasDePagamento() { abreFormasPagamento(A4); }

}  // namespace cavoro
