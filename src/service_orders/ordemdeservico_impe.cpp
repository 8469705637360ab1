/*
 * Gives a service order its outputs: receipt, two report sizes and e-mail. Each click copies the
 * editor's widgets into a plain SaidaOS value, and the widget-free functions of cavoro::os turn
 * that value into text or report rows. defineEditor has to name an editor first, since without one
 * the outputs return with nothing done. carrega fills five hidden header boxes that the reports
 * read, whereas the receipt and the e-mail read the settings record again at the click.
 */
#include "service_orders/ordemdeservico_impe.h"

#include "common/clock.h"
#include "common/ui/estilo.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/enviaemail.h"
#include "common/ui/impressao.h"
#include "reports/relatorio.h"
#include "service_orders/ordemdeservico_grava.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace cavoro {
namespace {

Figura* botao(const QString& nome, const QString& legenda, QWidget* pai) {
    auto* f = new Figura(nome, legenda, pai);
    f->setMinimumSize(px(3300), px(885));
    f->setStyleSheet(estiloBotao(kCorFaixa, 12));
    return f;
}

// When the settings cannot be read the record stays empty and the output still goes ahead: the
// header lines come out empty, the receipt loses its closing lines and the e-mail its address
// line.
Registro empresa() {
    Registro r;
    tenta([&] { r = leEmpresa(); });
    return r;
}

}  // namespace

ordemdeservico_impe::ordemdeservico_impe()
    : JanelaVenda(QStringLiteral("ordemdeservico_impe"), QStringLiteral("Ordem de Serviço:"), 7605, 8715) {
    // This class declares its own Image7 and Label2, which hide the base's members of the same
    // names, so the base ones are reachable only through the JanelaVenda qualifier. The base
    // picture is renamed to free the object name for the e-mail button made below.
    Image8 = JanelaVenda::Image7;
    Image8->setObjectName(QStringLiteral("Image8"));
    // Label2 has to take the inherited label before doc is pointed at a new one further down. From
    // then on, whatever is written through doc lands beside the title and not in it.
    Label2 = doc;
    Label2->setObjectName(QStringLiteral("Label2"));
    JanelaVenda::Label2->setObjectName(QStringLiteral("Label1"));
    // The number stands beside the title.
    doc = new QLabel(QStringLiteral("0000"), Label2->parentWidget());
    doc->setObjectName(QStringLiteral("doc"));
    doc->setFont(Label2->font());
    doc->setStyleSheet(corTexto(Qt::white));
    // Position 1 is directly after the first item of the title row. If the parent has another kind
    // of layout, the label exists but is not placed in it.
    if (auto* h = qobject_cast<QHBoxLayout*>(Label2->parentWidget()->layout())) h->insertWidget(1, doc);

    Image3 = botao(QStringLiteral("Image3"), QStringLiteral("Cupom"), this);
    Image6 = botao(QStringLiteral("Image6"), QStringLiteral("Imprimir\nMEIA FOLHA"), this);
    Image1 = botao(QStringLiteral("Image1"), QStringLiteral("Imprimir\nFOLHA INTEIRA"), this);
    Image7 = botao(QStringLiteral("Image7"), QStringLiteral("E-mail"), this);
    corpo->addStretch();
    for (Figura* f : {Image3, Image6, Image1, Image7}) corpo->addWidget(f, 0, Qt::AlignHCenter);
    corpo->addStretch();
    // The header lines of the prints, kept out of sight.
    int i = 1;
    // The loop goes over the addresses of the member pointers, so that each new box is stored in
    // the member itself and not in a copy.
    for (QLineEdit** e : {&empe1, &empe2, &empe3, &empe4, &empe5}) {
        *e = new QLineEdit(this);
        (*e)->setObjectName(QStringLiteral("empe%1").arg(i++));
        (*e)->hide();
    }
    connect(Image3, &QPushButton::clicked, this, &ordemdeservico_impe::cupom);
    connect(Image6, &QPushButton::clicked, this, [this] { relatorio(os::kLayoutMeiaFolha); });
    connect(Image1, &QPushButton::clicked, this, [this] { relatorio(os::kLayoutFolhaInteira); });
    connect(Image7, &QPushButton::clicked, this, &ordemdeservico_impe::email);
}

void ordemdeservico_impe::carrega() {
    JanelaVenda::carrega();
    // value() gives an empty text past the end of the list, so a shorter header would clear the
    // remaining boxes.
    const QStringList c = os::cabecalhoOS(empresa());
    int i = 0;
    for (QLineEdit* e : {empe1, empe2, empe3, empe4, empe5}) e->setText(c.value(i++));
}

// The number is copied to the label here. The receipt and the e-mail subject take it from the
// label, while saida reads NR from the editor at each click.
void ordemdeservico_impe::defineEditor(ordemdeservico_grava* editor) {
    // The QPointer turns null when the editor is destroyed, which is why each output tests editor_
    // again before using it.
    editor_ = editor;
    doc->setText(editor ? editor->NR->text() : QString());
}

// Without an editor the result is an empty order, so callers test editor_ themselves before
// printing it. Totals and lines come from the editor's own accessors, the rest straight from its
// boxes.
os::SaidaOS ordemdeservico_impe::saida() const {
    os::SaidaOS s;
    if (!editor_) return s;
    const ordemdeservico_grava& g = *editor_;
    s.NR = g.NR->text();
    s.A1 = g.A1->text();
    s.A3 = g.A3->text();
    s.A4 = g.A4->text();
    s.A5 = g.A5->text();
    s.A6 = g.A6->text();
    s.A7 = g.A7->text();
    s.A8 = g.A8->text();
    s.A14 = g.A14->text();
    s.S1 = g.S1->toPlainText();
    s.S2 = g.S2->toPlainText();
    s.S3 = g.S3->toPlainText();
    s.S4 = g.S4->toPlainText();
    s.S20 = g.S20->text();
    s.S22 = g.S22->text();
    s.totais = g.totais();
    s.linhas = g.linhas();
    s.nome = g.nome->text();
    s.x2 = g.x2->text();
    return s;
}

void ordemdeservico_impe::cupom() {
    if (!editor_) return;
    imprimeCupom(os::linhasCupomOS(saida(), doc->text(), hoje(), empresa()),
                 QStringLiteral("Ordem de Serviço ") + doc->text());
}

// The empty result covers two cases: no editor, where no message is shown, and a failure while
// writing the rows, which tenta handles with the text given. Both report functions only test for
// it and return false.
std::optional<std::vector<Row>> ordemdeservico_impe::preenche() {
    if (!editor_) return std::nullopt;
    std::vector<Row> linhas;
    if (!tenta(QStringLiteral("Não foi possível preparar a impressão."), [&] {
        linhas = os::preencheRelatorioOS(saida(), {empe1->text(), empe2->text(), empe3->text(), empe4->text(), empe5->text()},
                                         hoje());
    })) return std::nullopt;
    return linhas;
}

bool ordemdeservico_impe::relatorio(const QString& layout) {
    auto linhas = preenche();
    if (!linhas) return false;
    return Relatorio::abre(layout).dados(std::move(*linhas)).preview(this);
}

bool ordemdeservico_impe::relatorioPdf(const QString& layout, const QString& caminho) {
    auto linhas = preenche();
    if (!linhas) return false;
    return Relatorio::abre(layout).dados(std::move(*linhas)).pdf(caminho);
}

void ordemdeservico_impe::email() {
    if (!editor_) return;
    const os::SaidaOS s = saida();
    enviaemail& m = form<enviaemail>();
    m.x2->setText(s.A5);
    m.TxtAssunto->setText(os::assuntoEmailOS(doc->text()));
    // The order's text is added after what the message box already holds, while the recipient and
    // the subject are replaced.
    m.TxtMensagem->setPlainText(m.TxtMensagem->toPlainText() + os::textoEmailOS(s, empresa()));
    dialogs().modal(&m);
}

}  // namespace cavoro
