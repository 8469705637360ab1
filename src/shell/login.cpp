/*
 * Builds the sign-in form and runs each attempt. carrega fills the name list; entra, reached by
 * F1, by the button or by leaving a filled password box, empties the session, checks the two boxes
 * with confereEntrada and, when accepted, fills Sessao with the user, code and rights before the
 * main window is loaded and this form unloaded. eventFilter completes typed names and passes both
 * boxes through semAspas. ocupado_ keeps a second attempt from starting while one is still
 * running. rese is a separate path that writes a company setting and ends the program.
 */
#include "shell/login.h"

#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/rights.h"
#include "settings/administrador.h"
#include "settings/configuracoes.h"
#include "settings/usuarios.h"
#include "shell/inicia.h"
#include "shell/inicio.h"
#include "common/ui/saidas.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace cavoro {

login::login() : Form(QStringLiteral("login")) {
    setWindowTitle(QStringLiteral("Acesso"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(460, 330);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 12);

    Image1 = new Rotulo(QStringLiteral("Image1"), {}, this);
    Image1->setAutoFillBackground(true);
    Image1->setStyleSheet(QStringLiteral("background-color: #0b2a5b;"));
    Image1->setFixedHeight(64);
    Image1->setCursor(Qt::PointingHandCursor);
    auto* faixa = new QHBoxLayout(Image1);
    faixa->setContentsMargins(16, 0, 16, 0);
    auto* produto = new QLabel(QStringLiteral("Cavoro"), Image1);
    produto->setFont(verdana(20, true));
    auto* dica = new QLabel(QStringLiteral("Esc - Fecha"), Image1);
    // The labels let mouse events through, so a click on the text still reaches Image1 and its
    // clicado signal.
    for (QLabel* l : {produto, dica}) {
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    faixa->addWidget(produto);
    faixa->addStretch();
    faixa->addWidget(dica);
    raiz->addWidget(Image1);

    auto* quadro = new QFrame(this);
    quadro->setFrameShape(QFrame::StyledPanel);
    auto* g = new QVBoxLayout(quadro);
    QFont campo = arial(15.75);
    g->addWidget(new QLabel(QStringLiteral("Usuário:"), quadro));
    a1 = new QComboBox(quadro);
    a1->setObjectName(QStringLiteral("a1"));
    // Any name may be typed, but typing never adds to the list; Qt's own completer is off because
    // eventFilter completes through autocompleta.
    a1->setEditable(true);
    a1->setInsertPolicy(QComboBox::NoInsert);
    a1->setCompleter(nullptr);
    QFont negrito = campo;
    negrito.setBold(true);
    a1->setFont(negrito);
    QPalette cinza = a1->palette();
    cinza.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
    a1->setPalette(cinza);
    g->addWidget(a1);
    g->addWidget(new QLabel(QStringLiteral("Senha:"), quadro));
    a2 = new QLineEdit(quadro);
    a2->setObjectName(QStringLiteral("a2"));
    a2->setEchoMode(QLineEdit::Password);
    a2->setFont(campo);
    a2->setStyleSheet(QStringLiteral("lineedit-password-character: 88;"));  // every character as "X"
    g->addWidget(a2);
    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("F1 - Entrar"), quadro);
    Image2->setMinimumHeight(40);
    Image2->setStyleSheet(QStringLiteral("QPushButton { background-color: #1d5fa8; color: white; border: none;"
                                         " border-radius: 4px; font-weight: bold; }"));
    g->addWidget(Image2);
    auto* meio = new QHBoxLayout;
    meio->setContentsMargins(16, 12, 16, 0);
    meio->addWidget(quadro);
    raiz->addLayout(meio, 1);

    connect(Image1, &Rotulo::clicado, this, [] { encerraPrograma(); });
    connect(Image2, &QPushButton::clicked, this, &login::entra);
    // Both the combo box and its inner line edit are watched: key presses are taken from the line
    // edit, focus changes from either.
    a1->installEventFilter(this);
    a1->lineEdit()->installEventFilter(this);
    a2->installEventFilter(this);
}

void login::carrega() {
    centraliza(this);
    // If the list cannot be read the form still opens, and a name can be typed by hand.
    tenta(QStringLiteral("Não foi possível ler o cadastro de usuários."), [&] {
        for (const LinhaUsuario& u : listaUsuarios()) a1->addItem(u.a1);
    });
    // Adding to an empty combo box selects the first item, so the choice is undone and the box
    // starts blank.
    a1->setCurrentIndex(-1);
    a1->setEditText(QString());
}

bool login::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1: entra(); return true;
    case Qt::Key_F10: rese(); return true;
    case Qt::Key_Escape: encerraPrograma(); return true;
    default: return false;
    }
}

bool login::eventFilter(QObject* o, QEvent* e) {
    const bool nome = o == a1 || o == a1->lineEdit();
    if (e->type() == QEvent::FocusIn && nome) cursorNormal();
    if (e->type() == QEvent::KeyPress && o == a1->lineEdit()) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (t.size() == 1 && t[0].isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            int tecla = t[0].unicode();
            autocompleta(a1, tecla);
            // A printable character is never 0, so 0 here means autocompleta has dealt with the
            // key and it must not be typed again.
            if (tecla == 0) return true;
        }
    }
    if (e->type() == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent*>(e)->reason();
        // A message box or a menu taking the focus is not the user leaving the box.
        const bool saiu = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
        if (nome) {
            const QString t = semAspas(a1->currentText());
            if (t != a1->currentText()) a1->setEditText(t);
        } else if (o == a2) {
            const QString t = semAspas(a2->text());
            if (t != a2->text()) a2->setText(t);
            // The attempt is queued so that this focus change finishes before entra opens a
            // message or moves the focus itself.
            if (saiu && !ocupado_ && !a1->currentText().isEmpty() && !a2->text().isEmpty())
                QMetaObject::invokeMethod(this, &login::entra, Qt::QueuedConnection);
        }
    }
    return Form::eventFilter(o, e);
}

void login::entra() {
    // A queued call can arrive after another attempt has already unloaded the form; it stops here.
    if (ocupado_ || descarregado()) return;
    ocupado_ = true;
    // Clears ocupado_ on every way out, early returns and exceptions included.
    struct Libera {
        bool& b;
        ~Libera() { b = false; }
    } libera{ocupado_};

    const QString nome = semAspas(a1->currentText());
    const QString senha = semAspas(a2->text());
    if (nome.isEmpty()) {
        recusaCampo(a1, QStringLiteral("Selecione o nome do usuário antes."));
        return;
    }
    if (senha.isEmpty()) {
        recusaCampo(a2, QStringLiteral("Digite a senha antes."));
        return;
    }
    // Nobody is signed in while the attempt runs, nor after it fails.
    Sessao::atual().limpa();
    if (carregado<inicio>()) form<inicio>().mostraUsuario();

    Entrada e;
    // On a read error the session stays empty, as it was cleared above.
    if (!tenta(QStringLiteral("Não foi possível ler o cadastro de usuários."), [&] {
        e = confereEntrada(nome, senha);
    })) return;
    if (e.situacao == Entrada::Bloqueado) {
        dialogs().mensagem(QStringLiteral("Usuário bloqueado, acesso não permitido. Procure o administrador do sistema."));
        a2->clear();
        a1->setFocus();
        return;
    }
    if (e.situacao != Entrada::Aceita) {
        dialogs().mensagem(QStringLiteral("Usuário ou senha não cadastrado."));
        a2->clear();
        a1->setFocus();
        return;
    }
    // The session is filled before the main window loads, so code that runs while it loads finds
    // the user and rights in place.
    Sessao& s = Sessao::atual();
    s.defineUsuario(nome);
    s.defineCodigo(e.cd);
    s.preencheGrade(std::move(e.direitos));
    // Only now is anything of the shop's day loaded and shown.
    inicio& janela = form<inicio>();
    // The window may have been ended while loading; it is then not shown, and this form is not
    // unloaded here.
    if (janela.encerrado()) return;
    janela.mostraUsuario();
    janela.show();
    descarrega();
}

void login::rese() {
    if (!pedeCodigoAdministradorExistente(QStringLiteral("Deseja resetar a senha de acesso? "), QStringLiteral("Cavoro")))
        return;
    // Two outcomes are kept apart: a false from tenta ends the method at once, while gravou still
    // false after a normal call means there was no company record to change. The program ends only
    // after a write that took effect.
    bool gravou = false;
    if (!tenta([&] { gravou = gravaEmpresa({{QStringLiteral("Check2"), QStringLiteral("0")}}); })) return;
    if (!gravou) {
        dialogs().mensagem(QStringLiteral("O registro da empresa não foi encontrado; nada foi gravado."));
        return;
    }
    encerraPrograma();
}

}  // namespace cavoro
