/*
 * Collects a payer, an amount and a due date on one form, asks the bank-slip service for a slip
 * and opens the address it returns. The token is copied from the company settings into a hidden
 * box, and geraBoleto reads it again just before building the request from the boxes. A second
 * form searches the clients file and writes the chosen row straight into the first form's boxes.
 * The checks, the request and the document format come from the boletos functions, so this code
 * deals with widgets, focus and messages.
 */
#include "accounts/boleto.h"
#include "common/ui/erros.h"
#include "common/ui/icones.h"

#include "accounts/boleto_regras.h"
#include "catalogue/caixavalor.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "common/textfold.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/dialogs.h"
#include "common/ui/saidas.h"
#include "registers/arquivos.h"
#include "settings/configuracoes.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

namespace cavoro {

boleto::boleto() : TelaFinanceira(QStringLiteral("boleto"), QStringLiteral("Boleto bancário"), MenuFinanceiro::boleto()) {
    auto* g = new QGridLayout;
    const QFont fonte = fonteCaixaCadastro();
    // Makes a text box whose object name matches its member, in the shared register font.
    const auto caixa = [&](const char* nomeCaixa) {
        auto* l = new QLineEdit(this);
        l->setObjectName(QString::fromLatin1(nomeCaixa));
        l->setFont(fonte);
        return l;
    };
    X1 = caixa("X1");
    X2 = caixa("X2");
    X3 = caixa("X3");
    X4 = caixa("X4");
    X5 = caixa("X5");
    X6 = caixa("X6");
    X7 = caixa("X7");
    X8 = caixa("X8");
    X9 = caixa("X9");
    X12 = caixa("X12");
    X10 = new CaixaData(QStringLiteral("X10"), this);
    X11 = new CaixaValor(QStringLiteral("X11"), QStringLiteral("0,00"), true, this);
    X15 = caixa("X15");
    // X15 is left out of the grid and hidden. It only carries the token between the settings and
    // the request, and the password echo masks its text.
    X15->hide();
    X15->setEchoMode(QLineEdit::Password);
    Image6 = new Figura(QStringLiteral("Image6"), QString(), this);
    poeIcone(Image6, iconeLupa(), QStringLiteral("Buscar o cliente"));
    Image6->setFixedSize(44, 36);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Gera boleto"), this);
    Image12->setMinimumSize(140, 48);
    Image12->setStyleSheet(QStringLiteral("QPushButton { background: #27ae60; color: white; font: bold 11pt; border: none; }"));
    g->addWidget(comLegenda(QStringLiteral("Nome / Razão Social"), X1, this), 0, 0, 1, 4);
    g->addWidget(Image6, 0, 4, Qt::AlignBottom);
    g->addWidget(comLegenda(QStringLiteral("CNPJ ou CPF"), X2, this), 0, 5, 1, 2);
    g->addWidget(comLegenda(QStringLiteral("Endereço"), X3, this), 1, 0, 1, 5);
    g->addWidget(comLegenda(QStringLiteral("Número"), X4, this), 1, 5, 1, 2);
    g->addWidget(comLegenda(QStringLiteral("Bairro"), X5, this), 2, 0, 1, 2);
    g->addWidget(comLegenda(QStringLiteral("Cidade"), X6, this), 2, 2, 1, 3);
    g->addWidget(comLegenda(QStringLiteral("UF"), X7, this), 2, 5);
    g->addWidget(comLegenda(QStringLiteral("CEP"), X8, this), 2, 6);
    g->addWidget(comLegenda(QStringLiteral("Boleto referente:"), X9, this), 3, 0, 1, 5);
    g->addWidget(comLegenda(QStringLiteral("Número Documento"), X12, this), 3, 5, 1, 2);
    g->addWidget(comLegenda(QStringLiteral("Vencimento"), X10, this), 4, 0);
    g->addWidget(comLegenda(QStringLiteral("Valor"), X11, this), 4, 1);
    g->addWidget(Image12, 4, 5, 1, 2, Qt::AlignBottom);
    // The boxes use rows 0 to 4. Giving the stretch to the empty row 5 keeps them together at the
    // top when the window grows.
    g->setRowStretch(5, 1);
    corpo->addLayout(g, 1);

    // Tab order is chained pair by pair, so the 12 boxes need 11 calls and the loop stops one
    // short of the end. A new box must be added here at its place in the typing order.
    QWidget* ordem[] = {X1, X2, X3, X4, X5, X6, X7, X8, X9, X12, X10, X11};
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) setTabOrder(ordem[i], ordem[i + 1]);
    X2->installEventFilter(this);
    connect(Image6, &QPushButton::clicked, this, &boleto::pesquisaCliente);
    connect(Image12, &QPushButton::clicked, this, &boleto::geraBoleto);
}

// Sets the starting values: the token, today as the due date and a zero amount, which confere
// refuses until the user types one.
void boleto::carrega() {
    TelaFinanceira::carrega();
    // If reading the settings fails, setText is not reached and X15 keeps the text it had.
    tenta([&] { X15->setText(leEmpresa().segredo(QStringLiteral("x15"))); });
    X10->defineData(hoje());
    X11->setText(QStringLiteral("0,00"));
}

void boleto::showEvent(QShowEvent* e) {
    TelaFinanceira::showEvent(e);
    tenta([&] { X15->setText(leEmpresa().segredo(QStringLiteral("x15"))); });
    if (!X15->text().isEmpty()) return;
    // The message waits for the next turn of the event loop, so it does not open a dialog in the
    // middle of the show event. By then the form may have been hidden or the token filled in, so
    // both are tested again.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && X15->text().isEmpty())
            dialogs().mensagem(boletos::mensagemRecusa(boletos::Recusa::Token), Icone::Exclamacao);
    });
}

// Runs the whole request in order: token, date, field checks, confirmation, service address,
// sending. Each step can end it, and nothing leaves the machine before the last one.
void boleto::geraBoleto() {
    // The token as the settings hold it now: it may have been typed there while this screen
    // stayed open behind.
    tenta([&] { X15->setText(leEmpresa().segredo(QStringLiteral("x15"))); });
    if (!X10->confere()) return;
    // The boxes are copied once, so the values checked are the values sent. In Qt's format MM is
    // the month and mm the minutes: 5 March 2026 becomes "05/03/2026".
    const boletos::Pedido p{X15->text(), X9->text(), X11->text(), X1->text(), X2->text(), X10->data().toString(QStringLiteral("dd/MM/yyyy"))};
    const boletos::Recusa r = boletos::confere(p);
    if (r != boletos::Recusa::Nenhuma) {
        dialogs().mensagem(boletos::mensagemRecusa(r), Icone::Exclamacao);
        return;
    }
    if (!confirma(QStringLiteral("Confirma emissão do boleto?"))) return;
    QString base;
    // Without a service address there is nowhere to send the request, so a failed read ends here.
    if (!tenta([&] { base = enderecoServico(QStringLiteral("boleto")); })) return;
    ampulheta();
    const boletos::Resultado res = boletos::emite(p, base, boletos::opcoes());
    cursorNormal();
    // A missing link is the sign of failure, and mensagem then holds the text to show.
    if (!res.link) {
        msg(res.mensagem);
        return;
    }
    abreEndereco(*res.link);
}

// The picker fills the boxes itself through escolhe, so no result is read here. Focus goes back to
// the name box once the dialog returns.
void boleto::pesquisaCliente() {
    boleto_cliente& c = form<boleto_cliente>();
    dialogs().modal(&c);
    X1->setFocus(Qt::OtherFocusReason);
}

bool boleto::eventFilter(QObject* o, QEvent* e) {
    if (o == X2 && e->type() == QEvent::KeyPress) {
        // Digits and Backspace only.
        auto* k = static_cast<QKeyEvent*>(e);
        // Backspace and control shortcuts give a non-printable character, and arrows give no text,
        // so they pass. Pasted text does not arrive as typed characters and is checked when focus
        // leaves.
        const QString t = k->text();
        if (t.size() == 1 && t.at(0).isPrint() && !t.at(0).isDigit()) return true;
    }
    // Leaving the box formats the document: "12345678901" becomes "123.456.789-01". Text already
    // in that format comes back the same. The event still goes on to the base class, which lets
    // the line edit finish its own focus handling.
    if (o == X2 && e->type() == QEvent::FocusOut && focoDoUsuario(e) && !X2->text().isEmpty()) {
        if (const auto f = boletos::formataDocumento(X2->text())) {
            X2->setText(*f);
        } else {
            // The box is emptied before the message opens, so a further focus change finds nothing
            // to check.
            X2->clear();
            msg(QStringLiteral("Verifique o CNPJ ou CPF digitado, a quantidade de dígitos esta errada."));
        }
    }
    return TelaFinanceira::eventFilter(o, e);
}

// --- the client picker

boleto_cliente::boleto_cliente() : Form(QStringLiteral("boleto_cliente")) {
    setWindowTitle(QStringLiteral("Pesquisa cliente"));
    janelaSemMoldura(this, QColor(0xE0, 0xE0, 0xE0), 11730, 6600);
    Image7 = new QLabel(QStringLiteral("x  "), this);
    Image7->setObjectName(QStringLiteral("Image7"));
    Image7->setGeometry(0, 0, width(), px(1155));
    Image7->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Image7->setStyleSheet(QStringLiteral("background: #0F446C; color: white; font: bold 14pt 'Verdana';"));
    doc = new QLabel(QStringLiteral("Pesquisa cliente"), this);
    doc->setObjectName(QStringLiteral("doc"));
    doc->setGeometry(px(360), px(300), px(8000), px(500));
    doc->setStyleSheet(QStringLiteral("color: white; font: bold 18pt 'Arial'; background: transparent;"));
    Label1 = new QLabel(QStringLiteral("Esc - volta"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(px(10000), px(700), px(1600), px(300));
    Label1->setStyleSheet(QStringLiteral("color: white; font: 9.75pt 'Verdana'; background: transparent;"));
    // The title and the hint lie over the bar Image7. Letting the mouse through them makes a click
    // there reach the bar, which closes the form.
    for (QLabel* l : {doc, Label1}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QString cinza = QStringLiteral("color: #808080; font: bold 11pt 'Arial';");
    Label3 = new QLabel(QStringLiteral("Digite uma parte do nome  e tecle enter"), this);
    Label3->setGeometry(px(240), px(1400), px(4500), px(360));
    Label3->setStyleSheet(cinza);
    Label2 = new QLabel(QStringLiteral("Digite uma parte do endereço e tecle enter"), this);
    Label2->setGeometry(px(4800), px(1400), px(6000), px(360));
    Label2->setStyleSheet(cinza);
    A1 = new QLineEdit(this);
    A1->setObjectName(QStringLiteral("A1"));
    A1->setGeometry(px(240), px(1800), px(4215), px(555));
    a2 = new QLineEdit(this);
    a2->setObjectName(QStringLiteral("a2"));
    a2->setGeometry(px(4800), px(1800), px(5535), px(555));
    for (QLineEdit* l : {A1, a2}) {
        l->setFont(fonteCaixaCadastro());
        l->installEventFilter(this);
    }
    // Surrounds a heading with blanks: pad(2, "Ver", 8) gives 13 characters. The text is read as
    // UTF-8 because of the accents.
    const auto pad = [](int antes, const char* t, int depois) {
        return QString(antes, u' ') + QString::fromUtf8(t) + QString(depois, u' ');
    };
    // The column order is a contract with pesquisa, which fills the cells, and escolhe, which
    // reads them by number: 0 holds the picture and 1 to 7 run from name to UF.
    Grid1 = gradeCadastro({pad(2, "Ver", 8), pad(5, "Nome", 49), pad(1, "CNPJ", 31), pad(1, "Endereço", 31),
                           pad(1, "Nr", 14), pad(1, "Bairro", 16), pad(1, "Cidade", 23), pad(1, "UF", 9)},
                          this);
    Grid1->setGeometry(px(240), px(2520), px(11175), px(3375));
    setTabOrder(A1, a2);
    setTabOrder(a2, Grid1);
    Image7->installEventFilter(this);
    connect(Grid1, &Grade::duploClique, this, [this](int linha, int) { escolhe(linha); });
}

void boleto_cliente::carrega() {
    centraliza(this);
    Grid1->limpa();
    Grid1->linhasDeFiguras();
}

// Clears the grid, gathers the matching clients in memory and shows them in one go. An empty box
// returns first and leaves the previous result on screen.
void boleto_cliente::pesquisa(bool porNome) {
    const QString texto = (porNome ? A1 : a2)->text();
    if (texto.isEmpty()) return;
    Grid1->limpa();
    ampulheta();
    std::vector<QStringList> linhas;
    if (!tenta([&] {
        const Db db = Db::open(arq::cavoro2());
        // Both searches sort by name, with cd settling equal names so that the order is stable.
        // The typed text is bound as a parameter, so quotes in it cannot break the statement.
        const QString sql = porNome ? QStringLiteral("SELECT * FROM cada WHERE parece(A1_k, ?) ORDER BY A1_k, cd")
                                    : QStringLiteral("SELECT * FROM cada WHERE parece(a6, ?) ORDER BY A1_k, cd");
        db.forEach(sql, {contem(texto)}, [&](const Row& r) {
            // The first cell stays empty for the picture, which moves the first field to column 1.
            QStringList l{QString()};
            for (const char* c : {"a1", "a13", "a6", "a7", "a8", "a9", "a10"}) l << r.text(QString::fromLatin1(c));
            linhas.push_back(l);
        });
    })) return;
    Grid1->preenche(linhas);
    // The picture is loaded once and shared by all the rows.
    const QIcon ver(caminho(QStringLiteral("v.jpg")));
    for (int r = 0; r < Grid1->rowCount(); ++r) Grid1->defineFigura(r, 0, ver);
    cursorNormal();
}

void boleto_cliente::escolhe(int linha) {
    if (linha < 0 || linha >= Grid1->rowCount()) return;  // an empty grid hands nothing over
    // The row is copied only when the bank-slip form is loaded; otherwise the picker just closes.
    if (carregado<boleto>()) {
        boleto& b = form<boleto>();
        // Setting the text from code raises no key or focus event, so the document arrives as the
        // clients file holds it and is formatted when focus next leaves X2.
        b.X2->setText(Grid1->texto(linha, 2));
        b.X1->setText(Grid1->texto(linha, 1));
        b.X3->setText(Grid1->texto(linha, 3));
        b.X4->setText(Grid1->texto(linha, 4));
        b.X5->setText(Grid1->texto(linha, 5));
        b.X6->setText(Grid1->texto(linha, 6));
        b.X7->setText(Grid1->texto(linha, 7));
    }
    fecha();
}

void boleto_cliente::fecha() {
    descarrega();
    if (carregado<boleto>()) form<boleto>().X1->setFocus(Qt::OtherFocusReason);
}

// Returning true tells the caller that the key was used; other keys are left to it.
bool boleto_cliente::teclaForm(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape) return false;
    fecha();
    return true;
}

bool boleto_cliente::eventFilter(QObject* o, QEvent* e) {
    if (o == Image7 && e->type() == QEvent::MouseButtonPress) {
        fecha();
        return true;
    }
    // The search starts when the user leaves either box, and the box that was left decides between
    // name and street.
    if ((o == A1 || o == a2) && e->type() == QEvent::FocusOut && focoDoUsuario(e)) pesquisa(o == A1);
    return Form::eventFilter(o, e);
}

}  // namespace cavoro
