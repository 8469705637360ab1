/*
 * Saves a finished sale and then offers it for output while the sale screen still holds it.
 * mostraVendaImpe() calls grava() first and opens the window only when the save went through, so
 * the output methods find a stored number in `doc` and a screen in `tela_`. The receipt, report,
 * WhatsApp text and e-mail take their data from saida(), which gathers the screen's live state,
 * the payment copy `f_` and the company data read at the save. fecha() ends the cycle by unloading
 * the window and clearing the sale screen.
 */
#include "sales/venda_impe.h"
#include "common/ui/icones.h"

#include "common/clock.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/impressao.h"
#include "registers/arquivos.h"
#include "reports/relatorio.h"
#include "sales/venda.h"
#include "sales/venda_grava.h"
#include "fiscal/nfce_inicio.h"
#include "settings/configuracoes.h"
#include "common/ui/enviaemail.h"
#include "common/ui/saidas.h"

#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace cavoro {
namespace {


Figura* botao(const QString& nome, const QString& legenda, QWidget* pai) {
    auto* f = new Figura(nome, legenda, pai);
    f->setMinimumHeight(px(1000));
    f->setStyleSheet(estiloBotao(kCorFaixa, 12));
    return f;
}

}  // namespace

venda_impe::venda_impe() : Form(QStringLiteral("venda_impe")) {
    setWindowTitle(QStringLiteral("Venda concluida"));
    janelaSemMoldura(this, Qt::white, 7335, 8625);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    Image7 = new Figura(QStringLiteral("Image7"), QStringLiteral("x"), this);
    Image7->setStyleSheet(QStringLiteral("QPushButton { background: #1f3a68; color: white; font: bold 14pt; "
                                         "border: none; padding: 6px; text-align: right }"));
    raiz->addWidget(Image7);
    auto* cab = new QHBoxLayout;
    cab->setContentsMargins(24, 8, 24, 8);  // the heading lines up with the buttons below it
    Label2 = new QLabel(QStringLiteral("Venda concluida"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    doc = new QLabel(QStringLiteral("0000"), this);
    doc->setObjectName(QStringLiteral("doc"));
    QFont ft = verdana(15, true);
    Label2->setFont(ft);
    doc->setFont(ft);
    cab->addWidget(Label2);
    cab->addWidget(doc);
    cab->addStretch();
    Label1 = new QLabel(QStringLiteral("Esc - volta"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cab->addWidget(Label1);
    raiz->addLayout(cab);

    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(24, 8, 24, 8);
    Image2 = botao(QStringLiteral("Image2"), QStringLiteral("Imprimir\nFORMATO CUPOM"), this);
    Image3 = botao(QStringLiteral("Image3"), QStringLiteral("Imprimir\nFORMATO MEIA FOLHA"), this);
    Image1 = botao(QStringLiteral("Image1"), QStringLiteral("Whatsapp"), this);
    Image6 = botao(QStringLiteral("Image6"), QStringLiteral("NFC-e"), this);
    Image5 = botao(QStringLiteral("Image5"), QStringLiteral("E-mail"), this);
    for (QWidget* w : {Image2, Image3, Image1, Image6, Image5}) corpo->addWidget(w);
    SSCommand1 = new QPushButton(this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    poeIcone(SSCommand1, iconeImpressora(), QStringLiteral("Configurar impressora"));
    auto* baixo = new QHBoxLayout;
    baixo->addStretch();
    baixo->addWidget(SSCommand1);
    corpo->addLayout(baixo);
    raiz->addLayout(corpo, 1);

    // The header lines of the printed report, kept out of sight.
    n1 = new QLineEdit(this);
    n2 = new QLineEdit(this);
    n3 = new QLineEdit(this);
    n4 = new QLineEdit(this);
    int i = 1;
    // The object names are numbered in list order, so the list has to stay n1 to n4.
    for (QLineEdit* e : {n1, n2, n3, n4}) {
        e->setObjectName(QStringLiteral("n%1").arg(i++));
        e->hide();
    }

    connect(Image2, &QPushButton::clicked, this, &venda_impe::cupom);
    connect(Image3, &QPushButton::clicked, this, &venda_impe::relatorio);
    connect(Image1, &QPushButton::clicked, this, &venda_impe::whatsapp);
    connect(Image6, &QPushButton::clicked, this, &venda_impe::nfce);
    connect(Image5, &QPushButton::clicked, this, &venda_impe::email);
    connect(SSCommand1, &QPushButton::clicked, this, &venda_impe::impressora);
    connect(Image7, &QPushButton::clicked, this, &venda_impe::fecha);
}

void venda_impe::carrega() { centraliza(this); }

// Runs the save inside tenta() and touches the sale screen only after it succeeded. `tela_` is a
// plain pointer kept for the later outputs, so the screen must outlive this window's use of it.
bool venda_impe::grava(venda& tela, const Fechamento& f) {
    tela_ = &tela;
    f_ = f;
    int quitadas = 0;
    CarimboVenda carimbo;
    const bool gravada = tenta(QStringLiteral("A venda não foi gravada."), [&] {
        // The company data is read before gravaVenda(), so a failure to read it stops the step
        // while nothing has been stored yet.
        empresa_ = leEmpresaSaida();
        const QStringList l = linhasEmpresa(empresa_);
        n1->setText(l.value(0));
        n2->setText(l.value(1));
        n3->setText(l.value(2));
        n4->setText(l.value(3));
        const VendaGravada g = gravaVenda(tela.estado(), f);
        doc->setText(g.numero);
        // The count and the stamp leave the lambda through locals, so a failed save cannot put a
        // half-set number or stamp on the sale screen.
        quitadas = g.postagem.quitadas;
        carimbo = g.carimbo;
    });
    if (!gravada) return false;
    if (quitadas > 0) msg(kMsgVendaComQuitadas);
    // With the number and the new stamp on the screen, another save of the same sale takes
    // gravaVenda()'s replace path and is checked against the rows just written. With `orca` left
    // empty it would be stored a second time under a new number.
    tela.estado().orca = doc->text();
    tela.estado().carimbo = carimbo;
    tela.mostra();
    return true;
}

// `s.venda` points into the sale screen's own state and is not a copy, so the result must be used
// before fecha() clears that screen. It is null when no sale was taken, which is why callers that
// need the sale test `tela_` first.
SaidaVenda venda_impe::saida() const {
    SaidaVenda s;
    s.venda = tela_ ? &tela_->estado() : nullptr;
    s.numero = doc->text();
    s.forma = f_.A1;
    s.DD2 = f_.DD2;
    s.tt = f_.tt;
    s.empresa = empresa_;
    s.cabecalho = {n1->text(), n2->text(), n3->text(), n4->text()};
    return s;
}

void venda_impe::cupom() {
    if (!tela_) return;
    imprimeCupom(linhasCupom(saida(), hoje()), QStringLiteral("Venda ") + numero());
}

// nullopt means no sale or a failed fill, and both callers then stop. The rows are built again on
// each call, with the current day.
std::optional<std::vector<Row>> venda_impe::preencheRelatorio() {
    if (!tela_) return std::nullopt;
    std::vector<Row> linhas;
    if (!tenta([&] { linhas = preencheRelatorioVenda(saida(), hoje()); })) return std::nullopt;
    return linhas;
}

void venda_impe::relatorio() {
    auto linhas = preencheRelatorio();
    if (!linhas) return;
    Relatorio::abre(QStringLiteral("venda.rpt")).dados(std::move(*linhas)).preview(this);
}

bool venda_impe::relatorioPdf(const QString& caminho) {
    auto linhas = preencheRelatorio();
    if (!linhas) return false;
    return Relatorio::abre(QStringLiteral("venda.rpt")).dados(std::move(*linhas)).pdf(caminho);
}

// A cancelled box and an empty answer both end here. An address that comes back empty or invalid
// opens nothing, without a message.
void venda_impe::whatsapp() {
    if (!tela_) return;
    const auto r = dialogs().entrada(QStringLiteral("Digite o DDD + Telefone e clique no botão OK "));
    if (!r || r->isEmpty()) return;
    const QUrl u = enderecoWhatsapp(enderecoServico(QStringLiteral("whatsapp")), *r, saida());
    if (u.isValid() && !u.isEmpty()) abreEndereco(u);
}

void venda_impe::nfce() { entregaVendaNfce(numero()); }

void venda_impe::email() {
    if (!tela_) return;
    const SaidaVenda s = saida();
    std::optional<QString> para;
    // The result of tenta() is not tested: without a client row, or after a failed read, `para`
    // stays unset and the e-mail is still opened for the recipient to be filled in.
    tenta([&] {
        const Db clientes = Db::open(arq::cavoro2());
        // The client is matched by comparing A1_k with chave() of the name on the sale, not by the
        // name's literal text.
        if (const auto c = clientes.first(QStringLiteral("SELECT a5 FROM cada WHERE A1_k = chave(?) LIMIT 1"), {s.venda->cli}))
            para = c->text(QStringLiteral("a5"));
    });
    escreveEmail(para, assuntoEmail(s.numero), textoEmail(s));
}

void venda_impe::impressora() {
    QPrinter printer;
    QPrintDialog d(&printer, this);
    dialogs().modal(&d);
    if (d.result() != QDialog::Accepted) return;
    // The receipt goes to the printer chosen here for the rest of the run.
    ConfigCupom c = configCupom();
    // Only the printer's name is taken from the dialog. Its other choices, such as copies or
    // paper, go away with the local QPrinter, and the rest of the receipt settings keep the values
    // just read.
    c.impressora = printer.printerName();
    defineConfigCupom(c);
}

// The pointer is copied before descarrega(), so nothing after the unload depends on a member of
// this window. Without a sale it only closes.
void venda_impe::fecha() {
    venda* t = tela_;
    descarrega();
    if (!t) return;
    t->limpa();
    // The next sale starts at the quantity, not in whichever box was used last.
    t->A1->setFocus(Qt::OtherFocusReason);
}

bool venda_impe::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        fecha();
        return true;
    }
    return Form::teclaForm(e);
}

bool mostraVendaImpe(venda& tela, const Fechamento& f) {
    venda_impe& impe = form<venda_impe>();
    // After a failed save the window is unloaded with descarrega() and not with fecha(), because
    // fecha() would also clear the sale the user still has to finish.
    if (!impe.grava(tela, f)) {
        impe.descarrega();
        return false;
    }
    dialogs().modal(&impe);
    return true;
}

}  // namespace cavoro
