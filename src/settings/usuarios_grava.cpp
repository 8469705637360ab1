/*
 * Edits one user: the boxes hold the user's own columns, the grid holds the rights, and the code
 * in NR decides whether a save adds a user or replaces one. busca() reads the code from NR, fills
 * the screen and keeps two things for the save: the stamp of the rows as read, and the stored and
 * shown text of the commissions and the admission date. grava() checks the boxes, collects them
 * with the grid rows and hands all of it to gravaUsuario() with that stamp. limpa() drops the
 * code, the stamp and the remembered texts together, so that nothing of the former user reaches
 * the next one.
 */
#include "settings/usuarios_grava.h"

#include "common/ui/colanumero.h"
#include "common/ui/regradata.h"
#include "common/ui/erros.h"
#include "common/ui/navegacao.h"
#include "common/ui/moldura.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/ui/procedures.h"
#include "common/ui/rights.h"
#include "settings/arquivos.h"
#include "settings/configuracoes.h"
#include "settings/empresa.h"
#include "settings/usuarios.h"
#include "settings/usuarios_inicial.h"
#include "common/ui/principal.h"

#include <utility>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace cavoro {
namespace {

QLineEdit* caixa(const QString& n, QWidget* pai) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(n);
    return e;
}

}  // namespace

// Boxes go on the left, the step buttons, rights grid and save button on the right. The values a
// new user starts with are not set here but in carrega() and limpa().
usuarios_grava::usuarios_grava()
    : FormConfiguracao(QStringLiteral("usuarios_grava"), QStringLiteral("Usuários"), MenuLateral::usuariosGrava()) {
    resize(1100, 700);

    auto* campos = new QFormLayout;
    NR = new QLabel(this);
    NR->setObjectName(QStringLiteral("NR"));
    A1 = caixa(QStringLiteral("A1"), this);
    a2 = new QComboBox(this);
    a2->setObjectName(QStringLiteral("a2"));
    a2->setEditable(true);
    a2->setInsertPolicy(QComboBox::NoInsert);
    escolhaDaLista(a2, ListaFixa{QStringLiteral("o status"), {QStringLiteral("Ativo"), QStringLiteral("Bloqueado")}}, true);
    // The status starts with nothing chosen, so a new user's status has to be picked: grava()
    // refuses an empty one.
    a2->setCurrentIndex(-1);
    a2->setEditText(QString());
    A3 = caixa(QStringLiteral("A3"), this);
    A3->setEchoMode(QLineEdit::Password);
    C1 = caixa(QStringLiteral("C1"), this);
    C2 = caixa(QStringLiteral("C2"), this);
    Z1 = caixa(QStringLiteral("Z1"), this);
    Z2 = caixa(QStringLiteral("Z2"), this);
    Z3 = caixa(QStringLiteral("Z3"), this);
    Z4 = caixa(QStringLiteral("Z4"), this);
    Z5 = caixa(QStringLiteral("Z5"), this);
    Z6 = caixa(QStringLiteral("Z6"), this);
    Z7 = caixa(QStringLiteral("Z7"), this);
    // With this mask the slashes are part of the text, so a box without a date reads back as "//"
    // and not as empty. Code that tests this box cannot rely on isEmpty().
    Z7->setInputMask(QStringLiteral("99/99/9999; "));
    regraData(Z7);
    // A whole CPF and a nine-digit mobile number with its area code show without scrolling.
    for (const auto& [c, modelo] : {std::pair{Z1, QStringLiteral("(00) 00000-00000")}, std::pair{Z5, QStringLiteral("000.000.000-000")}})
        c->setMinimumWidth(c->fontMetrics().horizontalAdvance(modelo) + 16);
    enterNormal(Z7);  // the date box takes only what its mask takes
    auto* c1 = new QHBoxLayout;
    c1->addWidget(C1);
    c1->addWidget(new QLabel(QStringLiteral("%"), this));
    auto* c2 = new QHBoxLayout;
    c2->addWidget(C2);
    c2->addWidget(new QLabel(QStringLiteral("%"), this));
    campos->addRow(QString(), NR);
    campos->addRow(QStringLiteral("Nome do Usuário/Funcionário"), A1);
    campos->addRow(QStringLiteral("Status"), a2);
    campos->addRow(QStringLiteral("Senha de acesso"), A3);
    campos->addRow(QStringLiteral("Comissão Serviços"), c1);
    campos->addRow(QStringLiteral("Comissão Produtos"), c2);
    campos->addRow(QStringLiteral("Telefone "), Z1);
    campos->addRow(QStringLiteral("Endereço"), Z2);
    campos->addRow(QStringLiteral("Número"), Z3);
    campos->addRow(QStringLiteral("Bairro"), Z4);
    campos->addRow(QStringLiteral("CPF"), Z5);
    campos->addRow(QStringLiteral("Carteira de Trabalho"), Z6);
    campos->addRow(QStringLiteral("Data de admissão"), Z7);
    corpo->addLayout(campos, 1);

    auto* direita = new QVBoxLayout;
    auto* nav = new QHBoxLayout;
    Command9 = new Figura(QStringLiteral("Command9"), QStringLiteral("|<"), this);
    Command10 = new Figura(QStringLiteral("Command10"), QStringLiteral("<"), this);
    Command11 = new Figura(QStringLiteral("Command11"), QStringLiteral(">"), this);
    Command12 = new Figura(QStringLiteral("Command12"), QStringLiteral(">|"), this);
    nav->addStretch();
    for (Figura* f : {Command9, Command10, Command11, Command12}) {
        f->setMinimumSize(44, 36);
        nav->addWidget(f);
    }
    direita->addLayout(nav);
    Grid1 = new Grade(QStringLiteral("Grid1"), {QStringLiteral("Módulo"), QStringLiteral("Operação"), QStringLiteral("Permissão")},
                      this);
    Grid1->verticalHeader()->setMinimumSectionSize(px(500));
    // The three columns fit the grid's width: the permission the user switches stays in sight.
    Grid1->setColumnWidth(0, 170);
    Grid1->setColumnWidth(1, 100);
    Grid1->setColumnWidth(2, 90);
    Grid1->horizontalHeader()->setStretchLastSection(true);
    direita->addWidget(Grid1, 1);
    Image6 = new Figura(QStringLiteral("Image6"), QStringLiteral("Gravar"), this);
    Image6->setMinimumHeight(44);
    direita->addWidget(Image6, 0, Qt::AlignRight);
    corpo->addLayout(direita, 1);

    // A double click on any column switches the row's permission; the column is ignored.
    connect(Grid1, &Grade::duploClique, this, [this](int r, int) { alterna(r); });
    connect(Image6, &QPushButton::clicked, this, &usuarios_grava::grava);
    connect(Command9, &QPushButton::clicked, this, [this] { navega(Movimento::Primeiro); });
    connect(Command10, &QPushButton::clicked, this, [this] { navega(Movimento::Anterior); });
    connect(Command11, &QPushButton::clicked, this, [this] { navega(Movimento::Proximo); });
    connect(Command12, &QPushButton::clicked, this, [this] { navega(Movimento::Ultimo); });
    // eventFilter() acts only on these four boxes: a new rule there for another box needs the
    // filter installed on it too.
    for (QWidget* w : std::initializer_list<QWidget*>{C1, C2, Z5, Z7}) w->installEventFilter(this);
    // The commissions take the money keys; what is pasted or dropped follows the same rule.
    colagemNumerica(C1);
    colagemNumerica(C2);
}

// Sets the same starting values as limpa(): commissions "0", today as admission date and the full
// rights list.
void usuarios_grava::carrega() {
    centraliza(this);
    Z7->setText(mostraData(hoje()));
    nome->setText(nomeDoPrincipal());
    C1->setText(QStringLiteral("0"));
    C2->setText(QStringLiteral("0"));
    listaNova();
}

// Puts one grid row per rights line, in the order given. grava() reads the rows back in that same
// order, so the grid is the only place where the edited rights live until they are saved.
void usuarios_grava::mostra(const std::vector<Direito>& linhas) {
    std::vector<Grade::Linha> l;
    l.reserve(linhas.size());
    for (const Direito& d : linhas) l.push_back({{d.modulo, d.operacao, d.permissao}, false});
    Grid1->preenche(std::move(l));
    Grid1->listra();
    // The grid may still be scrolled to where the former user was being edited; the new rows start
    // in sight from the first.
    Grid1->scrollToTop();
    Grid1->horizontalScrollBar()->setValue(0);
}

// A new user starts with every right granted; what is not wanted is switched off by hand.
void usuarios_grava::listaNova() { mostra(listaDireitos()); }

// True while a loaded box shows exactly what it showed after loading. A box with no entry, as for
// a new user, is never untouched; text that was changed and typed back counts as untouched again.
bool usuarios_grava::intocada(const QLineEdit* caixa) const {
    const auto it = carregados_.find(caixa);
    return it != carregados_.end() && caixa->text() == it->second.mostrado;
}

// Gives the stored text for an untouched box, else what the box shows. Example: an empty admission
// date is stored as "" and shown as "//"; left alone it is saved as "" again, not as "//". The
// at() finds its entry because intocada() is true only for a box in the map.
QString usuarios_grava::valorDe(const QLineEdit* caixa) const {
    return intocada(caixa) ? carregados_.at(caixa).armazenado : caixa->text();
}

// Starts a new user. It also runs when the user on screen is deleted from the list, through
// apagados_.
void usuarios_grava::limpa() {
    carimbo_ = {};
    // Without this, a commission box reset to "0" could match what the former user's box showed
    // and be saved with that user's stored text.
    carregados_.clear();
    for (QLineEdit* e : {A1, A3, Z1, Z2, Z3, Z4, Z5, Z6}) e->clear();
    a2->setEditText(QString());
    NR->clear();
    C1->setText(QStringLiteral("0"));
    C2->setText(QStringLiteral("0"));
    Z7->setText(mostraData(hoje()));
    listaNova();
    A1->setFocus();
}

// Loads the user whose code is in NR, so callers set NR first. The stamp goes straight into
// carimbo_, ready for the next save.
void usuarios_grava::busca() {
    Usuario u;
    std::vector<Direito> linhas;
    bool achou = false;
    tenta([&] { achou = carregaUsuario(NR->text(), u, linhas, &carimbo_); });
    if (achou) {
        NR->setText(u.cd);
        A1->setText(u.a1);
        a2->setEditText(u.a2);
        C1->setText(u.c1);
        C2->setText(u.c2);
        Z1->setText(u.z1);
        Z2->setText(u.z2);
        Z3->setText(u.z3);
        Z4->setText(u.z4);
        Z5->setText(u.z5);
        Z6->setText(u.z6);
        Z7->setText(u.z7);
        // The password hash is not shown. The empty box means "unchanged" to grava(), which then
        // keeps the stored hash.
        A3->clear();
        // Has to follow the setText() calls: the shown text is read back from the boxes, where the
        // date mask may have changed it.
        carregados_ = {{C1, {u.c1, C1->text()}}, {C2, {u.c2, C2->text()}}, {Z7, {u.z7, Z7->text()}}};
        mostra(linhas);
    } else {
        Grid1->listra();
    }
}

// Switches a permission in the grid only; nothing is stored until grava(). An empty cell or "NÃO"
// becomes "SIM", "SIM" becomes "NÃO", and other text stays as it is.
void usuarios_grava::alterna(int linha) {
    if (linha < 0 || linha >= Grid1->rowCount()) return;
    const QString p = Grid1->texto(linha, 2);
    if (p.isEmpty() || p == QStringLiteral("NÃO")) Grid1->defineTexto(linha, 2, QStringLiteral("SIM"));
    else if (p == QStringLiteral("SIM")) Grid1->defineTexto(linha, 2, QStringLiteral("NÃO"));
}

// navegaRegistro() is given the code on screen and hands the code it finds to the callback, which
// sets NR before busca() reads it.
void usuarios_grava::navega(Movimento m) {
    navegaRegistro(arq::cavoro5(), m, NR->text(), [this](const QString& cd) {
        NR->setText(cd);
        busca();
    });
}

// Formats the CPF as the box is left: "12345678901" becomes "123.456.789-01". Text of 14
// characters is taken as already formatted, an empty box is allowed, and other lengths are
// reported and cleared. Only the length is tested.
void usuarios_grava::saiDoCpf() {
    const QString t = Z5->text().trimmed();
    if (Z5->text().isEmpty()) return;
    if (t.size() == 11) {
        Z5->setText(t.mid(0, 3) + u'.' + t.mid(3, 3) + u'.' + t.mid(6, 3) + u'-' + t.mid(9, 2));
    } else if (t.size() != 14) {
        dialogs().mensagem(QStringLiteral("Verifique o CPF digitado, a quantidade de dígitos esta errada."));
        Z5->clear();
    }
}

bool usuarios_grava::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Only keys that give one printable character are checked, so Backspace, Tab and the
        // arrows keep working.
        if ((o == C1 || o == C2) && t.size() == 1 && t[0].isPrint()) {
            int tecla = t[0].unicode();
            // sonumero() changes tecla in place: 0 means the key is refused, another character is
            // inserted instead of the typed one, and an unchanged one goes on to the box as usual.
            sonumero(static_cast<QLineEdit*>(o)->text(), tecla);
            if (tecla == 0) return true;
            if (tecla != t[0].unicode()) {
                static_cast<QLineEdit*>(o)->insert(QString(QChar(tecla)));
                return true;
            }
        }
        // Only digits can be typed here; the dots and the dash come from saiDoCpf().
        if (o == Z5 && t.size() == 1 && t[0].isPrint() && !t[0].isDigit()) return true;
    }
    if (e->type() == QEvent::FocusIn && (o == C1 || o == C2 || o == Z7)) {
        auto* c = static_cast<QLineEdit*>(o);
        // Queued, because a mouse press that gives the focus goes on to place the cursor after
        // this event and would undo a selection made now.
        QMetaObject::invokeMethod(c, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    if (e->type() == QEvent::FocusOut) {
        if ((o == C1 || o == C2) && static_cast<QLineEdit*>(o)->text().isEmpty()) static_cast<QLineEdit*>(o)->setText(QStringLiteral("0"));
        if (o == Z5) saiDoCpf();
    }
    return FormConfiguracao::eventFilter(o, e);
}

// Checks, then stores, then brings the screen in line with what was stored. The checks return
// before anything is written.
void usuarios_grava::grava() {
    if (!direito(area::Usuarios, operacao::Gravar)) return;
    if (!confereListas(this)) return;
    // Apostrophes and double quotes never reach a name or password: sign-in drops them too.
    A1->setText(semAspas(A1->text()));
    // The cleaned text goes back into the boxes before the empty test, so a name made only of
    // quotes is refused as blank.
    A3->setText(semAspas(A3->text()));
    if (A1->text().isEmpty()) {
        recusaCampo(A1, QStringLiteral("O campo [Nome], não pode ficar em branco."));
        return;
    }
    if (a2->currentText().isEmpty()) {
        recusaCampo(a2, QStringLiteral("O campo [Status], não pode ficar em branco."));
        return;
    }
    // The save picture takes no focus: the boxes' own rules for leaving them apply here too.
    if (C1->text().isEmpty() && !intocada(C1)) C1->setText(QStringLiteral("0"));
    if (C2->text().isEmpty() && !intocada(C2)) C2->setText(QStringLiteral("0"));
    // An untouched date is not checked, so an old or empty stored one does not block saving the
    // other fields.
    if (!intocada(Z7) && !confereData(Z7)) return;

    Usuario u;
    u.cd = NR->text();
    u.a1 = A1->text();
    u.a2 = a2->currentText();
    // An empty a3, together with the true passed to gravaUsuario() below, keeps the hash the code
    // already has.
    u.a3 = A3->text().isEmpty() ? QString() : hashSenhaUsuario(A3->text());
    u.c1 = valorDe(C1);
    u.c2 = valorDe(C2);
    u.z1 = Z1->text();
    u.z2 = Z2->text();
    u.z3 = Z3->text();
    u.z4 = Z4->text();
    u.z5 = Z5->text();
    u.z6 = Z6->text();
    u.z7 = valorDe(Z7);
    std::vector<Direito> linhas;
    linhas.reserve(size_t(Grid1->rowCount()));
    for (int r = 0; r < Grid1->rowCount(); ++r)
        linhas.push_back({Grid1->texto(r, 0), Grid1->texto(r, 1), Grid1->texto(r, 2)});
    QString cd;
    // On failure the boxes stay as typed, password included, for another try. On success carimbo_
    // holds the stamp of the rows just saved, so saving again works without loading first.
    if (!tenta(QStringLiteral("O usuário não foi gravado."), [&] { cd = gravaUsuario(u, linhas, true, &carimbo_); })) return;
    // A new user now has a code on screen; a second save replaces that user instead of adding
    // another.
    NR->setText(cd);
    A3->clear();
    // What was just saved becomes the new base for intocada(); the entries from loading would no
    // longer match the stored rows.
    carregados_ = {{C1, {u.c1, C1->text()}}, {C2, {u.c2, C2->text()}}, {Z7, {u.z7, Z7->text()}}};
    dialogs().mensagem(QStringLiteral("Operação realizada com sucesso."));
    Sessao& s = Sessao::atual();
    // When the signed-in user was edited, the session's rights are refilled at once with the saved
    // rows.
    if (!s.usuario().isEmpty() && s.codigo() == cd) s.preencheGrade(linhas);
    if (confirma(QStringLiteral("Deseja limpar a tela para um novo cadastro?"))) limpa();
}


}  // namespace cavoro
