/*
 * Edits one stock movement document: its heading, its lines in a grid and its totals. A line is
 * typed in the entry boxes, put in the grid by adicionaLinha and taken back by tiraLinha, and both
 * move the two totals along. The grid shares its row numbers with unitarios_ and guardadas_, so
 * whatever changes the rows must change all three. documento and mostraDocumento carry the screen
 * to and from an estoque::Documento, for loading, saving and importing alike. The code in NR and
 * carimbo_ belong together and are replaced together when a document is loaded, saved or cleared.
 */
#include "stock/estoque_grava.h"

#include "stock/arquivos.h"
#include "catalogue/caixavalor.h"
#include "common/clock.h"
#include "common/ui/navegacao.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/rights.h"
#include "settings/configuracoes.h"
#include "stock/estoque_pagamento.h"
#include "stock/frmnfe.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace cavoro {
namespace {

const QString kZero = QStringLiteral("0,00");


// The masked boxes of this form select their text on focus and keep a white background.
CaixaValor* caixaNumero(const QString& nome, const QString& padrao, bool formata, QWidget* pai) {
    auto* c = new CaixaValor(nome, padrao, formata, pai);
    c->setFont(fonteCaixaCadastro());
    c->setStyleSheet(QStringLiteral("QLineEdit { color: #404040; background-color: white }"));
    return c;
}

}  // namespace

estoque_grava::estoque_grava() : TelaCadastro(QStringLiteral("estoque_grava"), QStringLiteral("Estoque"), false) {
    auto* cab = new QHBoxLayout;
    Image7 = new Figura(QStringLiteral("Image7"), QStringLiteral("Pagar"), this);
    Image6 = new Figura(QStringLiteral("Image6"), QStringLiteral("Grava"), this);
    for (Figura* f : {Image7, Image6}) f->setMinimumSize(140, 44);
    Command1 = new QPushButton(QStringLiteral("NF-e\nImporta XML"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setMinimumSize(140, 44);
    NR = new QLabel(this);
    NR->setObjectName(QStringLiteral("NR"));
    NR->setMinimumWidth(120);
    NR->setFont(fonteCaixaCadastro());
    std::tie(Command9, Command10, Command11, Command12) =
        botoesNavegacao(this, [this](Movimento m) { navega(m); }).botoes();
    cab->addWidget(Command1);
    cab->addWidget(Image7);
    cab->addWidget(Image6);
    cab->addStretch();
    cab->addWidget(NR);
    for (QPushButton* b : {Command9, Command10, Command11, Command12}) cab->addWidget(b);
    corpo->addLayout(cab);

    const QFont fonte = fonteCaixaCadastro();
    auto* g = new QGridLayout;
    corpo->addLayout(g);
    A1 = comboEditavel(QStringLiteral("A1"), fonte.pointSizeF(), this);
    a2 = new QLineEdit(this);
    a2->setObjectName(QStringLiteral("a2"));
    a2->setFont(fonte);
    A3 = comboEditavel(QStringLiteral("A3"), fonte.pointSizeF(), this);
    escolhaDaLista(A3, estoque::operacoes(), false);
    g->addWidget(comLegenda(QStringLiteral("Nome fornecedor"), A1, this), 0, 0, 1, 3);
    g->addWidget(comLegenda(QStringLiteral("Número documento"), a2, this), 0, 3);
    g->addWidget(comLegenda(QStringLiteral("Operação"), A3, this), 0, 4);

    D1 = caixaNumero(QStringLiteral("D1"), QString(), false, this);
    D1->defineTextoAoFocar(QStringLiteral("1"));
    D4 = new QLineEdit(this);
    D4->setObjectName(QStringLiteral("D4"));
    D4->setFont(fonte);
    D2 = comboEditavel(QStringLiteral("D2"), fonte.pointSizeF(), this);
    D3 = caixaNumero(QStringLiteral("D3"), QString(), true, this);
    // A unit value may carry up to ten decimals; the box shows four while it is not being typed in.
    D3->defineCasasMostradas(4);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Lança"), this);
    Image12->setMinimumSize(110, 40);
    g->addWidget(comLegenda(QStringLiteral("Qtda"), D1, this), 1, 0);
    g->addWidget(comLegenda(QStringLiteral("Código"), D4, this), 1, 1);
    g->addWidget(comLegenda(QStringLiteral("Descritivo"), D2, this), 1, 2, 1, 2);
    g->addWidget(comLegenda(QStringLiteral("Valor"), D3, this), 1, 4);
    g->addWidget(Image12, 1, 5, Qt::AlignBottom);
    g->setColumnStretch(2, 3);

    Grid1 = gradeCadastro({pad(QStringLiteral("Qtda"), 17), pad(QStringLiteral("Código"), 25),
                           pad(QStringLiteral("Descritivo"), 88), pad(QStringLiteral("Valor"), 18),
                           pad(QStringLiteral("Sub total"), 19), pad(QStringLiteral("NCM"), 19),
                           pad(QStringLiteral("Código de barras"), 21)},
                          this);
    // The description takes what the other columns leave, so every column stays in sight.
    Grid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // The headings start at the left of their columns, so the description's shows whole however
    // narrow its column is stretched.
    Grid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Grid1->verticalHeader()->setMinimumSectionSize(px(450));
    Grid1->verticalHeader()->setDefaultSectionSize(px(450));
    corpo->addWidget(Grid1, 1);

    auto* t = new QGridLayout;
    corpo->addLayout(t);
    MM = caixaNumero(QStringLiteral("MM"), QString(), false, this);
    VV1 = caixaNumero(QStringLiteral("VV1"), QString(), true, this);
    VV3 = caixaNumero(QStringLiteral("VV3"), kZero, true, this);
    VV2 = caixaNumero(QStringLiteral("VV2"), kZero, true, this);
    VV4 = caixaNumero(QStringLiteral("VV4"), kZero, true, this);
    VV5 = caixaNumero(QStringLiteral("VV5"), QString(), true, this);
    // These two are worked out from the lines and the other amounts, so they can be neither typed
    // in nor reached by the focus.
    for (CaixaValor* c : {VV1, VV5}) {
        c->setReadOnly(true);
        c->setFocusPolicy(Qt::NoFocus);
    }
    t->addWidget(comLegenda(QStringLiteral("Margem %:"), MM, this), 0, 0);
    t->setColumnStretch(1, 1);
    t->addWidget(comLegenda(QStringLiteral("Total produtos:"), VV1, this), 0, 2);
    t->addWidget(comLegenda(QStringLiteral("Impostos:"), VV3, this), 0, 3);
    t->addWidget(comLegenda(QStringLiteral("Frete:"), VV2, this), 0, 4);
    t->addWidget(comLegenda(QStringLiteral("Desconto:"), VV4, this), 0, 5);
    t->addWidget(comLegenda(QStringLiteral("Total:"), VV5, this), 0, 6);
    nrx = new QLineEdit(this);
    nrx->setObjectName(QStringLiteral("nrx"));
    nrx->hide();

    // Tab order, which Enter follows.
    QWidget* ordem[] = {A1, a2, A3, D1, D4, D2, D3, Grid1, MM, VV3, VV2, VV4, Command1};
    // Links each box to the one before it; a new box takes its place in the order by being listed
    // in `ordem`.
    for (size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);
    // The combo boxes are watched themselves: they have the focus and hand keys and focus changes to
    // their lines directly.
    for (QWidget* w : {static_cast<QWidget*>(A1), static_cast<QWidget*>(a2), static_cast<QWidget*>(A3),
                       static_cast<QWidget*>(D4), static_cast<QWidget*>(D2), static_cast<QWidget*>(D3),
                       static_cast<QWidget*>(VV2), static_cast<QWidget*>(VV3), static_cast<QWidget*>(VV4)})
        w->installEventFilter(this);

    connect(Image12, &QPushButton::clicked, this, &estoque_grava::adicionaLinha);
    connect(Grid1, &Grade::duploClique, this, [this](int linha, int) { tiraLinha(linha); });
    connect(Image6, &QPushButton::clicked, this, &estoque_grava::grava);
    connect(Image7, &QPushButton::clicked, this, &estoque_grava::paga);
    connect(Command1, &QPushButton::clicked, this, &estoque_grava::importaXml);
}

void estoque_grava::carrega() {
    centraliza(this);
    tenta([&] {
        nome->setText(leEmpresa()[QStringLiteral("nome")]);
        A1->addItems(estoque::nomesFornecedores());
        D2->addItems(estoque::nomesProdutos());
    });
    // The first supplier and product become current when the empty lists are filled, so both texts
    // are cleared before the user sees them as chosen.
    A1->setEditText(QString());
    D2->setEditText(QString());
    A3->setEditText(estoque::kEntrada);
    MM->setText(QStringLiteral("0"));
    for (CaixaValor* c : {VV1, VV2, VV3, VV4, VV5}) c->setText(kZero);
    Grid1->limpa();
    esqueceLinhas();
    totaisGuardados_.clear();
    fornecedorCarregado_.clear();
}

bool estoque_grava::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        descarrega();
        return true;
    }
    return false;
}

void estoque_grava::mostra() { poeNaFrente(this); }

// Takes the texts as the screen shows them, without checking them. A row with no entry in
// unitarios_ or guardadas_ goes out with an empty unit value or as not stored.
estoque::Documento estoque_grava::documento() const {
    estoque::Documento d;
    d.cd = NR->text();
    d.carimbo = carimbo_;
    d.fornecedor = A1->currentText();
    d.documento = a2->text();
    d.operacao = A3->currentText();
    d.vv1 = VV1->text();
    d.vv2 = VV2->text();
    d.vv3 = VV3->text();
    d.vv4 = VV4->text();
    d.vv5 = VV5->text();
    d.totaisGuardados = totaisGuardados_;
    // Column 3 holds the unit value as shown, so the full one is sent beside it from unitarios_.
    for (int r = 0; r < Grid1->rowCount(); ++r)
        d.linhas.push_back({Grid1->texto(r, 0), Grid1->texto(r, 1), Grid1->texto(r, 2), Grid1->texto(r, 3),
                            Grid1->texto(r, 4), Grid1->texto(r, 5), Grid1->texto(r, 6),
                            size_t(r) < unitarios_.size() ? unitarios_[size_t(r)] : QString(),
                            size_t(r) < guardadas_.size() && guardadas_[size_t(r)]});
    return d;
}

// Replaces the heading, the totals and all the rows. The totals are shown as the document brings
// them and are not added up again from the lines.
void estoque_grava::mostraDocumento(const estoque::Documento& d) {
    NR->setText(d.cd);
    carimbo_ = d.carimbo;
    A1->setEditText(d.fornecedor);
    a2->setText(d.documento);
    A3->setEditText(d.operacao);
    VV1->setText(d.vv1);
    VV2->setText(d.vv2);
    VV3->setText(d.vv3);
    VV4->setText(d.vv4);
    VV5->setText(d.vv5);
    totaisGuardados_ = d.totaisGuardados;
    // Remembered so that fornecedorPelaRegra can offer this supplier as an accepted name even when
    // the box's list does not have it.
    fornecedorCarregado_ = d.fornecedor;
    Grid1->limpa();
    esqueceLinhas();
    for (const estoque::Linha& l : d.linhas) {
        Grid1->adiciona({l.qtda, l.codigo, l.descricao, l.valor, l.subtotal, l.ncm, l.barras});
        // A line that brings no full unit value uses the shown one, so unitarios_ gets an entry
        // for each row and the numbering stays in step.
        unitarios_.push_back(l.unitario.isEmpty() ? l.valor : l.unitario);
        guardadas_.push_back(l.guardada);
    }
    Grid1->listra();
}

void estoque_grava::busca() {
    std::optional<estoque::Documento> d;
    // The result is only stored here; the screen changes after the read has ended, so a read that
    // fails midway does not leave parts of two documents in view.
    tenta(QStringLiteral("Não foi possível ler a movimentação."), [&] { d = estoque::leDocumento(NR->text()); });
    if (d) {
        mostraDocumento(*d);
    } else {
        // A code with no document: the screen stays, but a save or payment under it is refused.
        carimbo_ = Carimbo();
        Grid1->listra();
    }
}

// Makes the screen ready for a new document. Code and stamp are cleared together, since documento
// sends both and an old one would tie the next save to the previous document. The margin and the
// entry boxes keep what they hold.
void estoque_grava::limpa() {
    for (CaixaValor* c : {VV1, VV2, VV3, VV4, VV5}) c->setText(kZero);
    A3->setEditText(estoque::kEntrada);
    Grid1->limpa();
    esqueceLinhas();
    totaisGuardados_.clear();
    fornecedorCarregado_.clear();
    A1->setEditText(QString());
    a2->clear();
    NR->clear();
    carimbo_ = Carimbo();
    A1->setFocus(Qt::OtherFocusReason);
}

void estoque_grava::navega(Movimento m) {
    // The code goes into NR before busca is called, because busca takes the code to read from
    // there.
    navegaRegistro(arq::cavoro17(), m, NR->text(), [this](const QString& cd) {
        NR->setText(cd);
        busca();
    }, QStringLiteral("cd"),
                   QStringLiteral("Não foi possível ler as movimentações."));
}

// Asks first, then checks quantity and value, and changes grid and totals after both have passed.
// A refusal therefore leaves the lines as they were and the typed values in their boxes.
void estoque_grava::adicionaLinha() {
    if (!confirma(QStringLiteral("Confirma lançamento?"))) return;
    // An empty quantity counts as 1, and further down an empty value as 0,00.
    if (D1->text().isEmpty()) D1->setText(QStringLiteral("1"));
    // A quantity or a value that is no number would make a line no total can count.
    if (!estoque::leNumero(D1->text())) {
        recusaCampo(D1, QStringLiteral("A quantidade digitada não é um número."));
        return;
    }
    // The unit value is kept with every decimal typed (or taken back from a line), up to ten.
    const std::optional<QString> valor = estoque::unitarioGuardado(D3->text().isEmpty() ? kZero : D3->text());
    if (!valor) {
        // The text is read once more just to choose the message: a number with eleven decimals is
        // told about the limit, while other text is told that it is no number.
        recusaCampo(D3, estoque::leNumero(D3->text()) ? QStringLiteral("O valor aceita no máximo dez casas decimais.")
                                                      : QStringLiteral("O valor digitado não é um número."));
        return;
    }
    // Worked out from the full unit value, not from the one the grid shows. 1000 pieces at 0,12345
    // come to 123,45, while a value rounded to 0,1235 would give 123,50.
    const QString sub = estoque::subtotal(D1->text(), *valor);
    // A stored line taken back and added again with its product code and description as they were
    // is still that stored line: it keeps its product, whatever the product is called now.
    const bool guardada = retirada_ && retirada_->guardada && D4->text() == retirada_->codigo &&
                          D2->currentText() == retirada_->descricao;
    // The memory of the line taken back serves one addition. A second line with the same code and
    // description is a new one.
    retirada_.reset();
    // NCM and barcode stay empty for a line added here, also when it was taken back from a row
    // that had them. The two lists below must each grow by one entry with the row.
    Grid1->adiciona({D1->text(), D4->text(), D2->currentText(), estoque::unitarioMostrado(*valor), sub, QString(), QString()});
    unitarios_.push_back(*valor);
    guardadas_.push_back(guardada);
    // The subtotal is added to the totals on the screen instead of summing the grid again: 100,00
    // and a line of 25,50 give 125,50. Totals loaded with a document thus remain the base.
    VV1->setText(estoque::somaTexto(VV1->text(), sub));
    VV5->setText(estoque::somaTexto(VV5->text(), sub));
    Grid1->listra();
    D1->setText(QStringLiteral("1"));
    D2->setEditText(QString());
    D4->clear();
    D3->setText(kZero);
    D1->setFocus(Qt::OtherFocusReason);
    // Selected whole, so typing replaces it: also when the focus comes back with the window after
    // the question closed (the box then keeps what it holds).
    D1->selectAll();
}

// The reverse of adicionaLinha: the row goes back to the entry boxes, over whatever they hold, and
// its subtotal comes off both totals.
void estoque_grava::tiraLinha(int linha) {
    if (linha < 0 || linha >= Grid1->rowCount()) return;
    D1->setText(Grid1->texto(linha, 0));
    D4->setText(Grid1->texto(linha, 1));
    D2->setEditText(Grid1->texto(linha, 2));
    // The value as the line holds it, every decimal: added again unchanged, it gives the same total.
    D3->setText(size_t(linha) < unitarios_.size() ? unitarios_[size_t(linha)] : Grid1->texto(linha, 3));
    // Read before the row is removed, as the same number then belongs to the line below.
    const QString sub = Grid1->texto(linha, 4);
    VV1->setText(estoque::somaTexto(VV1->text(), sub, true));
    VV5->setText(estoque::somaTexto(VV5->text(), sub, true));
    // adicionaLinha compares code and description with these to tell whether the stored line is
    // coming back unchanged. Taking back another line overwrites them, so just the latest one is
    // remembered.
    retirada_ = Retirada{Grid1->texto(linha, 1), Grid1->texto(linha, 2),
                         size_t(linha) < guardadas_.size() && guardadas_[size_t(linha)]};
    Grid1->removeRow(linha);
    // Both lists lose the entry at the row's own number. If one were missed, the lines below would
    // be saved with the unit value or the stored mark of a neighbour.
    if (size_t(linha) < unitarios_.size()) unitarios_.erase(unitarios_.begin() + linha);
    if (size_t(linha) < guardadas_.size()) guardadas_.erase(guardadas_.begin() + linha);
    Grid1->listra();
}

// Goes with each clearing of the grid. Entries left behind would be matched by number to the rows
// of the next document, and a line taken back earlier could pass its stored mark to one of them.
void estoque_grava::esqueceLinhas() {
    unitarios_.clear();
    guardadas_.clear();
    retirada_.reset();
}

// The accepted names are the supplier the document was loaded or saved with, followed by those in
// the box's list. The result is returned, and the callers write it into the box.
QString estoque_grava::fornecedorPelaRegra() const {
    QStringList aceitos{fornecedorCarregado_};
    for (int i = 0; i < A1->count(); ++i) aceitos << A1->itemText(i);
    return estoque::regraFornecedor(A1->currentText(), aceitos);
}

// Used when taxes, freight or discount change. Adding or taking back a line shifts VV5 by the
// subtotal instead.
void estoque_grava::recalculaTotal() {
    VV5->setText(estoque::totalDocumento(VV1->text(), VV2->text(), VV3->text(), VV4->text()));
}

// A search by name fills in the code and a search by code fills in the name, so the box the user
// typed in is left alone. The product's cost replaces the unit value in both cases. When nothing
// is found, the boxes keep what was typed.
void estoque_grava::produtoAchado(const std::optional<estoque::ProdutoAchado>& p, bool porNome) {
    if (!p) return;
    D3->setText(p->custo);
    if (porNome) D4->setText(p->cd);
    else D2->setEditText(p->nome);
}

// Holds the rule for each box as the user leaves it. The document number and the operation are
// watched too, but have nothing to do here.
void estoque_grava::saiuDe(QWidget* w) {
    tenta(QStringLiteral("Não foi possível ler os produtos."), [&] {
        if (w == A1) {
            A1->setEditText(fornecedorPelaRegra());
        } else if (w == D4) {
            produtoAchado(estoque::produtoPorCodigo(D4->text()), false);
        } else if (w == D2) {
            produtoAchado(estoque::produtoPorNome(D2->currentText()), true);
        } else if (w == D3) {
            if (D3->text().isEmpty()) D3->setText(kZero);
            const auto v = estoque::leNumero(D3->text());
            // Leaving the value box adds the line by itself once there is a description and the
            // value is not zero. With 0,00 nothing happens, and the Image12 button is the way to
            // add such a line. A text that is no number does go on, so that adicionaLinha can
            // refuse it with its message.
            if (!D2->currentText().isEmpty() && !(v && v->isZero())) adicionaLinha();
        } else if (w == VV2 || w == VV3 || w == VV4) {
            // The cast holds because the constructor makes these three boxes as CaixaValor.
            auto* c = static_cast<CaixaValor*>(w);
            if (c->text().isEmpty()) c->setText(kZero);
            recalculaTotal();
        }
    });
}

bool estoque_grava::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        for (QComboBox* c : {A1, A3, D2})
            if (completaDigitado(o, e, c)) return true;
    }
    // saiuDe just compares the pointer with the boxes it knows, so another widget passes through
    // without effect. The event then goes on to the base class, as a focus change is watched here
    // and not consumed.
    if (e->type() == QEvent::FocusOut && focoDoUsuario(e)) saiuDe(static_cast<QWidget*>(o));
    return TelaCadastro::eventFilter(o, e);
}

// The order matters: the right and the lists are checked first, then the user confirms, then the
// supplier's name is settled, and the checks for lines and supplier follow. Nothing is written
// before all of these have passed.
void estoque_grava::grava() {
    if (!direito(area::Estoque, operacao::Gravar)) return;
    if (!confereListas(this)) return;
    if (MM->text().isEmpty()) MM->setText(QStringLiteral("0"));
    const auto margem = estoque::leNumero(MM->text());
    // This is a remark and does not stop the save. It is left out for an exit, and also when the
    // margin does not read as a number.
    if (A3->currentText() != estoque::kSaida && margem && margem->isZero())
        msg(QStringLiteral("Não foi registrado a margem para o valor de venda."));
    if (!confirma(QStringLiteral("Confirma movimentação?"))) return;
    // A supplier typed and not left yet (the picture takes no focus) goes through the box's rule.
    A1->setEditText(fornecedorPelaRegra());
    if (Grid1->rowCount() == 0) {
        msg(QStringLiteral("Lance o produto antes de  gravar."));
        return;
    }
    // Checked after the supplier's rule has been applied, because the rule decides which name
    // stands in the box.
    if (A1->currentText().isEmpty()) {
        recusaCampo(A1, QStringLiteral("O campo [Nome], não pode ficar em branco."));
        return;
    }
    // A save can end in two ways without success: tenta answers false, or a Recusa reaches the
    // catch below with its own message. In both cases the function returns with the document still
    // on the screen.
    try {
        const bool gravou = tenta(QStringLiteral("Não foi possível gravar a movimentação; nada foi alterado."), [&] {
            const estoque::Gravado g = estoque::grava(documento(), MM->text(), hoje());
            // The code, stamp and totals just written replace those on the form, so saving again
            // from the same screen sends the current ones and goes to the same document.
            NR->setText(g.cd);
            carimbo_ = g.carimbo;
            totaisGuardados_ = g.totais;
            fornecedorCarregado_ = A1->currentText();
            // Of several products created by one save, just the last code is kept here.
            if (!g.produtosCriados.isEmpty()) nrx->setText(g.produtosCriados.back());
        });
        if (!gravou) return;
    } catch (const estoque::Recusa& r) {
        // A value that is no number: nothing was written, the reason plainly.
        msg(r.mensagem);
        return;
    }
    msg(QStringLiteral("Operação realizada com sucesso."));
    // After a no, the saved document stays on the screen and can be changed and saved again.
    if (confirma(QStringLiteral("Deseja limpar a tela para uma nova movimentação?"))) limpa();
}

void estoque_grava::paga() {
    // A payment form still loaded is dropped first, so nothing entered for an earlier payment
    // stays in it.
    cavoro::descarrega<estoque_pagamento>();
    estoque_pagamento& p = form<estoque_pagamento>();
    // Both boxes start with the document total as shown at this moment; a later change to VV5 does
    // not reach them from here.
    p.a2->setText(VV5->text());
    p.total->setText(VV5->text());
    dialogs().modal(&p);
}

void estoque_grava::importaXml() { dialogs().modal(&form<FrmNFe>()); }

// An import takes the same path as a document read from the file, so it replaces the heading,
// totals and lines on the screen, along with the code and the stamp.
void estoque_grava::recebeImportacao(const estoque::Documento& d) { mostraDocumento(d); }

}  // namespace cavoro
