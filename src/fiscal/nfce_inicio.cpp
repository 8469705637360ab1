/*
 * Shows one note's lines, totals and consumer data before emission and leads on to identification
 * and emission. The `lista` member is the shared state: the sale fills it, the consumer form and
 * the chain work on it, and the widgets mirror it. Typing in the four boxes goes straight into it,
 * while changes made elsewhere become visible through mostraLista, which therefore follows each
 * step here that may have altered it. A sale enters through entregaVendaNfce, which checks the
 * right, fills the list and opens the window.
 */
#include "fiscal/nfce_inicio.h"

#include "common/ui/dialogs.h"
#include "common/ui/rights.h"
#include "fiscal/nfce_cpf.h"
#include "fiscal/nfce_gera.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace cavoro {

nfce_inicio::nfce_inicio()
    : JanelaNfce(QStringLiteral("nfce_inicio"), QStringLiteral("NFC-e"), 980, 560, QStringLiteral("#C0C0C0")) {
    Image7 = barra(QStringLiteral("Image7"));
    Grid1 = new Grade(QStringLiteral("Grid1"),
                      {QStringLiteral("Item"), QStringLiteral("Quant."), QStringLiteral("Produto"), QStringLiteral("Unid"),
                       QStringLiteral("Valor"), QStringLiteral("Sub Total"), QStringLiteral("Código"), QStringLiteral("NCM"),
                       QStringLiteral("Código de barras"), QStringLiteral("CFOP"), QStringLiteral("CSON"),
                       QStringLiteral("Tributos"), QStringLiteral("CST")},
                      this);
    Grid1->setGeometry(12, 48, 956, 330);
    // One width per column, in the order of the headings above. A missing value would become 0;
    // one too many does not compile.
    const int larguras[nfce::kColunas] = {44, 56, 250, 44, 72, 80, 70, 76, 110, 48, 48, 64, 44};
    for (int i = 0; i < nfce::kColunas; ++i) Grid1->setColumnWidth(i, larguras[i]);
    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("CPF na NFc-e"), this);
    Image2->setGeometry(12, 392, 150, 70);
    Image4 = new Figura(QStringLiteral("Image4"), QStringLiteral("Avança"), this);
    Image4->setGeometry(172, 392, 150, 70);
    connect(Image2, &QPushButton::clicked, this, &nfce_inicio::identifica);
    connect(Image4, &QPushButton::clicked, this, &nfce_inicio::avanca);
    auto linha = [this](const QString& nome, int y) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setGeometry(336, y, 400, 24);
        e->setStyleSheet(QStringLiteral("background: #C0C0C0; border: none;"));
        return e;
    };
    END3 = linha(QStringLiteral("END3"), 392);
    END1 = linha(QStringLiteral("END1"), 418);
    END2 = linha(QStringLiteral("END2"), 444);
    meucpf = linha(QStringLiteral("meucpf"), 470);
    // textEdited fires for typing only, not for setText, so the refill in mostraLista does not
    // write back into `lista`.
    connect(END3, &QLineEdit::textEdited, this, [this](const QString& t) { lista.END3 = t; });
    connect(END1, &QLineEdit::textEdited, this, [this](const QString& t) { lista.END1 = t; });
    connect(END2, &QLineEdit::textEdited, this, [this](const QString& t) { lista.END2 = t; });
    connect(meucpf, &QLineEdit::textEdited, this, [this](const QString& t) { lista.meucpf = t; });
    Image8 = new QLabel(QStringLiteral("R$"), this);
    Image8->setObjectName(QStringLiteral("Image8"));
    Image8->setGeometry(750, 392, 218, 96);
    Image8->setStyleSheet(QStringLiteral("background: #2E8B57; color: white; font: bold 14pt; padding: 6px;"));
    Image8->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    VLR = new QLabel(QStringLiteral("0"), this);
    VLR->setObjectName(QStringLiteral("VLR"));
    VLR->setGeometry(760, 420, 200, 60);
    VLR->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    VLR->setStyleSheet(QStringLiteral("color: white; font: bold 26pt;"));
    tt = new QLabel(this);
    tt->setObjectName(QStringLiteral("tt"));
    tt->setGeometry(-2000, -2000, 100, 20);  // outside the visible area
}

void nfce_inicio::carrega() { centraliza(this); }

void nfce_inicio::mostraLista() {
    // Emptied first, as all the rows are added again on each call.
    Grid1->limpa();
    for (const QStringList& l : lista.linhas) Grid1->adiciona(l);
    Grid1->listra();
    VLR->setText(lista.VLR);
    tt->setText(lista.tt);
    END1->setText(lista.END1);
    END2->setText(lista.END2);
    END3->setText(lista.END3);
    meucpf->setText(lista.meucpf);
}

bool nfce_inicio::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape: descarrega(); return true;
    case Qt::Key_F1: identifica(); return true;
    case Qt::Key_F2: avanca(); return true;
    default: return false;
    }
}

// The consumer form writes into `lista` itself, so the boxes are refilled once it closes, whether
// or not it was confirmed.
void nfce_inicio::identifica() {
    dialogs().modal(&form<nfce_cpf>());
    mostraLista();
}

// The emission is over before the chain form is shown: loading the form runs it, then the list is
// redrawn, and the modal window that follows serves for printing and e-mail.
void nfce_inicio::avanca() {
    ampulheta();
    Nfce_gera& g = form<Nfce_gera>();  // its load step runs the emission
    cursorNormal();
    mostraLista();
    dialogs().modal(&g);
    // fechar unloads the form, so a window closed that way is skipped here; one still loaded gets
    // its chain closed now.
    if (carregado<Nfce_gera>()) g.fechar();
    mostraLista();
}

bool entregaVendaNfce(const QString& numeroVenda) {
    if (!direito(area::NotaFiscal, operacao::Acesso)) return false;
    nfce::garanteArquivosEntregues();
    nfce_inicio& f = form<nfce_inicio>();
    nfce::preencheDaVenda(f.lista, numeroVenda);
    f.mostraLista();
    dialogs().modal(&f);
    // True tells that the window was shown, not that a note was emitted; a sale without rows opens
    // an empty list.
    return true;
}

}  // namespace cavoro
