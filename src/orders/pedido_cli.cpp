/*
 * Searches clients by name or street and copies the chosen one into the order editor. Leaving a
 * search box fires pesquisa through the event filter, the rows go to Grid1, and a double click
 * reaches escolhe, which writes the editor's boxes and closes through fecha. The editor must be
 * given with defineDestino before the window is shown; it is held in a QPointer, which turns null
 * if the editor is destroyed. The grid's column order ties pesquisa to escolhe.
 */
#include "orders/pedido_cli.h"

#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/programfolder.h"
#include "orders/pedido_grava.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace cavoro {
namespace {

// Pads a heading to a set length with spaces: "Ver" with 2 and 13 becomes 2 spaces, the 3 letters
// and 8 more spaces. A text already longer than the total is not cut.
QString cabeca(const QString& t, int antes, int total) { return (QString(antes, u' ') + t).leftJustified(total, u' '); }

}  // namespace

pedido_cli::pedido_cli() : Form(QStringLiteral("pedido_cli")) {
    setWindowTitle(QStringLiteral("Pesquisa cliente"));
    janelaSemMoldura(this, QColor(0xE0, 0xE0, 0xE0), 11835, 9225);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    QFont ft = arial(18, true);
    const Faixa f = montaFaixa(this, QStringLiteral("Pesquisa cliente"),
                               {kCorFaixa, ft, 0, 40, QStringLiteral("Esc - volta"), QStringLiteral("x")});
    Image7 = f.Image1;
    Image7->setObjectName(QStringLiteral("Image7"));
    f.nome->hide();
    // A click on the band closes and gives the focus back to the client's name.
    Image7->installEventFilter(this);
    raiz->addWidget(Image7);
    auto* g = new QGridLayout;
    g->setContentsMargins(12, 8, 12, 0);
    raiz->addLayout(g, 1);
    A1 = new QLineEdit(this);
    A1->setObjectName(QStringLiteral("A1"));
    a2 = new QLineEdit(this);
    a2->setObjectName(QStringLiteral("a2"));
    for (QLineEdit* e : {A1, a2}) {
        e->setFont(fonteCaixaCadastro());
        QPalette p = e->palette();
        p.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
        e->setPalette(p);
        e->installEventFilter(this);
    }
    g->addWidget(legendaCadastro(QStringLiteral("Digite uma parte do nome  tecle enter"), this), 0, 0);
    g->addWidget(legendaCadastro(QStringLiteral("Digite uma parte do endereço e tecle enter"), this), 0, 1);
    g->addWidget(A1, 1, 0);
    g->addWidget(a2, 1, 1);
    Grid1 = gradeCadastro({cabeca(QStringLiteral("Ver"), 2, 13), cabeca(QStringLiteral("Nome"), 5, 58),
                           cabeca(QStringLiteral("Telefone"), 1, 20), cabeca(QStringLiteral("Endereço"), 1, 40),
                           cabeca(QStringLiteral("Controle"), 1, 11), cabeca(QStringLiteral("Tel  2"), 1, 30),
                           cabeca(QStringLiteral("Número"), 2, 10), cabeca(QStringLiteral("Bairro"), 1, 38),
                           cabeca(QStringLiteral("Cidade"), 1, 30), cabeca(QStringLiteral("UF"), 1, 6),
                           cabeca(QStringLiteral("CNPJ / CPF"), 1, 26), cabeca(QStringLiteral("E-mail"), 1, 40)},
                          this);
    Grid1->linhasDeFiguras();
    g->addWidget(Grid1, 2, 0, 1, 2);
    setTabOrder(A1, a2);
    setTabOrder(a2, Grid1);
    // The column is ignored, so a double click in any cell chooses the row.
    connect(Grid1, &Grade::duploClique, this, [this](int r, int) { escolhe(r); });
}

void pedido_cli::carrega() {
    centraliza(this);
    Grid1->limpa();
    A1->setFocus(Qt::OtherFocusReason);
}

// Escape unloads the window directly, without the change of tab and focus in the editor that fecha
// makes.
bool pedido_cli::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        descarrega();
        return true;
    }
    return false;
}

// An empty box returns before the grid is cleared, so passing through it with the keyboard keeps
// the rows found by the other box.
void pedido_cli::pesquisa(bool porNome) {
    const QString t = porNome ? A1->text() : a2->text();
    if (t.isEmpty()) return;
    Grid1->limpa();
    if (!comAmpulheta([&] {
        // Loaded once per search and shared by the rows.
        const QIcon ver(caminho(QStringLiteral("v.jpg")));
        for (const pedidos::Cliente& c : porNome ? pedidos::clientesPorNome(t) : pedidos::clientesPorRua(t)) {
            // escolhe reads these cells by index: 1 name, 2 phone, 3 street, 5 second phone, 6
            // number, 7 district, 8 city, 9 state, 10 document, 11 e-mail. Moving a column here
            // means changing it there.
            const int r = Grid1->adiciona(
                {QString(), c.nome, c.fone, c.rua, c.cd, c.fone2, c.numero, c.bairro, c.cidade, c.uf, c.doc, c.email});
            Grid1->defineFigura(r, 0, ver);
        }
    })) return;
}

// Without an editor, or with a row outside the grid such as -1, nothing is copied but the window
// still closes. The values are set from code, so the editor's rules for leaving a box do not run
// on them.
void pedido_cli::escolhe(int linha) {
    pedido_grava* g = destino_;
    if (g && linha >= 0 && linha < Grid1->rowCount()) {
        const auto t = [&](int c) { return Grid1->texto(linha, c); };
        g->OO3->setText(t(1));
        g->OO5->setText(t(2));
        g->OO8->setText(t(3));
        g->OO14->setText(t(10));
        g->OO6->setText(t(5));
        g->OO4->setText(t(11));
        g->OO11->setText(t(6));
        g->OO9->setText(t(7));
        g->OO10->setText(t(8));
        g->OO13->setText(t(9));
    }
    fecha();
}

void pedido_cli::fecha() {
    // The pointer is copied before descarrega so that no member of this window is read once it is
    // unloaded.
    QPointer<pedido_grava> g = destino_;
    descarrega();
    if (g) {
        g->SSTab1->setCurrentIndex(0);
        g->OO3->setFocus(Qt::OtherFocusReason);
    }
}

bool pedido_cli::eventFilter(QObject* o, QEvent* e) {
    if (o == Image7 && e->type() == QEvent::MouseButtonPress) {
        fecha();
        return true;
    }
    if ((o == A1 || o == a2) && e->type() == QEvent::FocusIn && focoDoUsuario(e)) {
        auto* le = static_cast<QLineEdit*>(o);
        // Selects from the cursor to the end: with 5 characters and the cursor after the second,
        // the last 3 are selected. The length passed may exceed what is left, and Qt stops at the
        // end of the text.
        le->setSelection(le->cursorPosition(), le->text().size());
    }
    // The search hangs on the loss of focus, so Tab or a click elsewhere starts it just as Enter
    // does.
    if ((o == A1 || o == a2) && e->type() == QEvent::FocusOut && focoDoUsuario(e)) pesquisa(o == A1);
    return Form::eventFilter(o, e);
}

}  // namespace cavoro
