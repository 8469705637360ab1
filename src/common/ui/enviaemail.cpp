/*
 * Builds a small e-mail window and sends its contents as one web request, whose result comes back
 * as a flag and a text to show. envia checks the boxes, enviaPeloRelay asks the registered
 * function for the destination and makes the request, and urlRelay and campo3 shape the address
 * and the message. That function must be registered through defineDestinoRelay before a send can
 * reach a relay. Other forms come in through escreveEmail, which fills the boxes and returns when
 * the window closes.
 */
#include "common/ui/enviaemail.h"

#include "common/ui/dialogs.h"
#include "common/ui/estilo.h"
#include "common/ui/menubase.h"

#include <QKeyEvent>

namespace cavoro {

QString campo3(const QString& mensagem) {
    QString t = mensagem;
    // The pair goes first, so that a Windows line end counts once: "a\r\nb" becomes "a<br>b". If
    // the lone "\r" were replaced before it, the same text would give two breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QStringLiteral("\n"), QStringLiteral("<br>"));
    return t;
}

QString urlRelay(const QString& base, const QString& para, const QString& assunto, const QString& mensagem) {
    return montaUrl(base, QStringLiteral("envia.php"),
                    {{QStringLiteral("campo1"), para},
                     {QStringLiteral("campo2"), assunto},
                     {QStringLiteral("campo3"), campo3(mensagem)}});
}

namespace {
// Holds the registered function in a static local, built on first use, so registration works
// however early it comes. It starts empty, and enviaPeloRelay tests for that before calling it.
std::function<DestinoRelay()>& destinoRelay() {
    static std::function<DestinoRelay()> f;
    return f;
}
}  // namespace

// Keeps the function, not its result: it is called again for each send, so the destination can
// change without a new registration. A second call replaces the first function.
void defineDestinoRelay(std::function<DestinoRelay()> destino) { destinoRelay() = std::move(destino); }

// Needs no window, and reports a failed response in the result's text instead of showing it. With
// no function registered it still makes the request, with an empty base and default options, and
// the error takes the ordinary path.
ResultadoEnvio enviaPeloRelay(const QString& para, const QString& assunto, const QString& mensagem) {
    const DestinoRelay d = destinoRelay() ? destinoRelay()() : DestinoRelay{};
    const HttpResposta r = httpGet(urlRelay(d.base, para, assunto, mensagem), d.opcoes);
    ResultadoEnvio out;
    if (r.sucesso()) {
        out.enviado = true;
        out.mensagem = kEmailEnviado + r.statusTexto;
    } else {
        out.mensagem = mensagemErroHttp(r, QStringLiteral("Serviço de envio de e-mail"));
    }
    return out;
}

enviaemail::enviaemail() : Form(QStringLiteral("enviaemail")) {
    // The window has no frame, so the banner built below has to supply the title and the way to
    // close it with the mouse.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(px(11820), px(8760));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xe0, 0xe0, 0xe0));
    setPalette(pal);

    Image7 = new Rotulo(QStringLiteral("Image7"), QString(), this);
    Image7->setGeometry(0, 0, px(15600), px(1155));
    Image7->setStyleSheet(QStringLiteral("background: ") + kCorFaixaMenu.name());
    Image7->setCursor(Qt::PointingHandCursor);
    connect(Image7, &Rotulo::clicado, this, [this] { descarrega(); });
    auto* fecha = new QLabel(QStringLiteral("x"), Image7);
    // width() is the form's width here, already set by setFixedSize above; moving this line before
    // that call would misplace the mark.
    fecha->setGeometry(width() - 28, 6, 20, 22);
    fecha->setStyleSheet(corTexto(Qt::white));
    fecha->setFont(verdana(14, true));
    // The mouse passes through the labels on the banner, so a click on the "x" or the title
    // reaches Image7 and closes the form too.
    fecha->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* titulo = new QLabel(QStringLiteral("Envio por E-mail"), Image7);
    titulo->setObjectName(QStringLiteral("Label2(3)"));
    titulo->setGeometry(px(360), px(300), px(7000), px(600));
    titulo->setStyleSheet(corTexto(Qt::white));
    titulo->setFont(verdana(18, true));
    titulo->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label1 = new QLabel(QStringLiteral("Esc - volta"), Image7);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(px(10320), px(600), px(1400), px(300));
    Label1->setStyleSheet(corTexto(Qt::white));
    Label1->setFont(verdana(9.75));
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Label3 = new QLabel(QStringLiteral("Enviar para o e-mail:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(px(240), px(1440), px(6000), px(330));
    Label3->setStyleSheet(corTexto(kCorLegenda));
    Label3->setFont(fonteLegendaCadastro());
    x2 = new QLineEdit(this);
    x2->setObjectName(QStringLiteral("x2"));
    x2->setGeometry(px(240), px(1800), px(5655), px(495));
    x2->setStyleSheet(corTexto(kCinzaEscuro));
    x2->setFont(msSansSerif(12, true));
    Label4 = new QLabel(QStringLiteral("Assunto:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(px(240), px(2400), px(6000), px(330));
    Label4->setStyleSheet(corTexto(kCorLegenda));
    Label4->setFont(fonteLegendaCadastro());
    TxtAssunto = new QLineEdit(this);
    TxtAssunto->setObjectName(QStringLiteral("TxtAssunto"));
    TxtAssunto->setGeometry(px(240), px(2760), px(11295), px(435));
    TxtAssunto->setStyleSheet(corTexto(kCinzaEscuro));
    TxtAssunto->setFont(verdana(12));
    TxtMensagem = new QPlainTextEdit(this);
    TxtMensagem->setObjectName(QStringLiteral("TxtMensagem"));
    TxtMensagem->setGeometry(px(240), px(3360), px(11370), px(3135));
    TxtMensagem->setStyleSheet(corTexto(kCinzaEscuro));
    TxtMensagem->setFont(verdana(9));
    TxtMensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    enterNormal(TxtMensagem);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(px(240), px(7080), px(9255), px(495));
    Text1->setReadOnly(true);
    // A line edit used as a display: read-only stops typing, and without a focus policy neither
    // Tab nor a click lands on it.
    Text1->setFocusPolicy(Qt::NoFocus);
    Text1->setFrame(false);
    Text1->setStyleSheet(corTexto(kCorLegenda) + QStringLiteral("; background: #e0e0e0"));
    Text1->setFont(msSansSerif(13.5));
    Image1 = new Figura(QStringLiteral("Image1"), QStringLiteral("Enviar  F1"), this);
    Image1->setGeometry(px(9720), px(6840), px(1890), px(870));
    Image1->setStyleSheet(QStringLiteral("QPushButton { background: #2e9e44; color: white; border: none; }"));
    Image1->setFont(verdana(12, true));
    connect(Image1, &QPushButton::clicked, this, &enviaemail::envia);
}

// Resets only the status line. The recipient, subject and message are left as they are, which lets
// escreveEmail rely on what the boxes hold.
void enviaemail::carrega() {
    centraliza(this);
    Text1->setText(QStringLiteral("Status: Clique em enviar"));
}

void escreveEmail(const std::optional<QString>& para, const QString& assunto, const QString& mensagem) {
    enviaemail& m = form<enviaemail>();
    // No value keeps the recipient in the box, but an empty string clears it. The subject is
    // always replaced, while the message is joined on without a separator: "A" in the box and "B"
    // passed give "AB", so a caller wanting a new line must include it.
    if (para) m.x2->setText(*para);
    m.TxtAssunto->setText(assunto);
    m.TxtMensagem->setPlainText(m.TxtMensagem->toPlainText() + mensagem);
    dialogs().modal(&m);
}

// True marks the key as dealt with here. F1 and Esc run the same methods as the button and the
// banner, so a change in either method covers both ways in.
bool enviaemail::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1: envia(); return true;
    case Qt::Key_Escape: descarrega(); return true;
    default: return false;
    }
}

// Recipient and subject are required, in that order, and the first one missing ends the attempt
// before any request; an empty message is accepted.
void enviaemail::envia() {
    if (x2->text().isEmpty()) {
        recusaCampo(x2, kFalteEmail);
        return;
    }
    if (TxtAssunto->text().isEmpty()) {
        recusaCampo(TxtAssunto, kFalteAssunto);
        return;
    }
    Text1->setText(QStringLiteral("Status: Preparando para o envio..."));
    // repaint() draws at once, where update() would wait for the event loop, so the status is on
    // screen before the request starts.
    Text1->repaint();
    ampulheta();
    const ResultadoEnvio r = enviaPeloRelay(x2->text(), TxtAssunto->text(), TxtMensagem->toPlainText());
    // The pointer is restored before the message box opens, so the user does not answer it under
    // an hourglass. The final status is written after the box closes, and the form stays open
    // either way.
    cursorNormal();
    msg(r.mensagem);
    Text1->setText(r.enviado ? QStringLiteral("Status: E-mail enviado com sucesso.")
                             : QStringLiteral("Status: E-mail não enviado, verifique e tente novamente."));
    Text1->repaint();
}

}  // namespace cavoro
