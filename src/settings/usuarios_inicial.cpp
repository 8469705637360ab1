/*
 * Lists the users one per row and starts the work on them: searching, adding, editing and
 * deleting. Whatever asks for a list clears the grid and the count first and then calls
 * preenche(), which only appends. The first filling comes from the search box receiving the focus,
 * later ones from that box, the buttons or a change of the users file. Each row carries the stamp
 * of its user as listed, which a deletion hands back to apagaUsuario(); editing passes only the
 * code to the editor.
 */
#include "settings/usuarios_inicial.h"

#include "common/ui/erros.h"
#include "common/ui/releitura.h"
#include "common/ui/moldura.h"

#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/ui/rights.h"
#include "settings/configuracoes.h"
#include "settings/empresa.h"
#include "settings/arquivos.h"
#include "settings/usuarios.h"
#include "settings/usuarios_grava.h"
#include "common/ui/principal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace cavoro {

usuarios_inicial::usuarios_inicial()
    : FormConfiguracao(QStringLiteral("usuarios_inicial"), QStringLiteral("Usuários"), MenuLateral::usuariosInicial()) {
    // The divisions give 1102 by 718.
    resize(16530 / 15, 10770 / 15);

    auto* meio = new QVBoxLayout;
    corpo->addLayout(meio, 1);
    meio->addWidget(new QLabel(QStringLiteral("Digite uma parte do nome e clique em pesquisa"), this));
    auto* busca = new QHBoxLayout;
    A1 = new QLineEdit(this);
    A1->setObjectName(QStringLiteral("A1"));
    QFont fa = verdana(15.75);
    A1->setFont(fa);
    QPalette cinza = A1->palette();
    cinza.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
    A1->setPalette(cinza);
    // The filter is what fills the list: without it the form would open empty, since carrega()
    // only sets the focus.
    A1->installEventFilter(this);
    Image10 = new Figura(QStringLiteral("Image10"), QStringLiteral("Pesquisa"), this);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Ver todos"), this);
    Image14 = new Figura(QStringLiteral("Image14"), QStringLiteral("Novo Cadastro"), this);
    busca->addWidget(A1, 1);
    for (Figura* f : {Image10, Image12, Image14}) {
        f->setMinimumSize(120, 40);
        busca->addWidget(f);
    }
    meio->addLayout(busca);
    Grid1 = new Grade(QStringLiteral("Grid1"),
                      {QStringLiteral("  Edita"), QStringLiteral(" Apaga"), QStringLiteral(" Nome"), QStringLiteral(" Status"),
                       QStringLiteral(" Controle")},
                      this);
    // An integer division: 850 / 15 gives rows at least 56 high.
    Grid1->verticalHeader()->setMinimumSectionSize(850 / 15);
    Grid1->verticalHeader()->setDefaultSectionSize(850 / 15);
    Grid1->setColumnWidth(0, 70);
    Grid1->setColumnWidth(1, 60);
    Grid1->setColumnWidth(2, 560);
    Grid1->setColumnWidth(3, 160);
    Grid1->setColumnWidth(4, 90);
    meio->addWidget(Grid1, 1);
    nr = new QLabel(QStringLiteral("0000"), this);
    nr->setObjectName(QStringLiteral("nr"));
    meio->addWidget(nr);

    connect(Image10, &QPushButton::clicked, this, &usuarios_inicial::pesquisa);
    connect(Image12, &QPushButton::clicked, this, &usuarios_inicial::verTodos);
    connect(Image14, &QPushButton::clicked, this, &usuarios_inicial::novo);
    connect(Grid1, &Grade::duploClique, this, &usuarios_inicial::duploClique);
    // When the users file changes, the list is built again in the mode last used, search or all
    // users. The count goes back to "0" first because preenche() adds to it.
    acompanhaArquivos(this, {&arq::cavoro5()}, [this] {
        Grid1->limpa();
        nr->setText(QStringLiteral("0"));
        preenche(buscou_);
    });
}

void usuarios_inicial::carrega() {
    centraliza(this);
    nome->setText(nomeDoPrincipal());
    // The search box comes first: receiving the focus as the list opens fills it.
    A1->setFocus();
}

bool usuarios_inicial::eventFilter(QObject* o, QEvent* e) {
    if (o == A1 && e->type() == QEvent::FocusIn) {
        // Coming back from a message box or another window is not the user entering the box.
        const auto motivo = static_cast<QFocusEvent*>(e)->reason();
        // The first focus fills the list whatever its reason, even the window's own activation.
        // Later, entering the box by mouse or Tab lists all users again, also after a search.
        if (!jaPreenchido_ || (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason))
            primeiroPreenchimento();
    }
    return FormConfiguracao::eventFilter(o, e);
}

// Appends the users found or, without busca, all of them. The mode is noted before reading, so a
// later reload repeats it even if this read failed.
void usuarios_inicial::preenche(bool busca) {
    buscou_ = busca;
    if (busca) busca_ = A1->text();
    std::vector<LinhaUsuario> linhas;
    // Returning here leaves the grid as the caller cleared it, and comes before the repaints are
    // switched off, so they cannot stay off.
    if (!tenta([&] { linhas = busca ? procuraUsuarios(busca_) : listaUsuarios(); })) return;
    Grid1->setUpdatesEnabled(false);
    for (const LinhaUsuario& u : linhas) {
        // The label itself is the counter. An empty text converts to 0, so the first user gives
        // "1" whether the caller cleared the label or set it to "0".
        nr->setText(QString::number(nr->text().toInt() + 1));
        // The three texts land in columns 2 to 4, after the two picture columns; duploClique()
        // reads the name from 2 and the code from 4.
        const int r = Grid1->adiciona({u.a1, u.a2, u.cd}, true, u.carimbo);
        Grid1->defineTexto(r, 1, QStringLiteral(" "));
        Grid1->setCurrentCell(r, 0);
    }
    Grid1->setUpdatesEnabled(true);
}

// The flag is set first, so that from here on a return from a message box or another window no
// longer refills the list. The selected text lets typing replace it.
void usuarios_inicial::primeiroPreenchimento() {
    jaPreenchido_ = true;
    cursorNormal();
    A1->selectAll();
    Grid1->limpa();
    nr->clear();
    preenche(false);
}

// Lists the users whose name contains the typed text. An empty box is refused before the grid is
// cleared, so the list on screen stays.
void usuarios_inicial::pesquisa() {
    if (A1->text().isEmpty()) {
        recusaCampo(A1, QStringLiteral("Digite uma parte do nome antes de pesquisar."));
        return;
    }
    Grid1->limpa();
    ampulheta();
    nr->setText(QStringLiteral("0"));
    preenche(true);
    cursorNormal();
}

// Lists all users and leaves the text in the search box as it is.
void usuarios_inicial::verTodos() {
    Grid1->limpa();
    ampulheta();
    nr->setText(QStringLiteral("0"));
    preenche(false);
    cursorNormal();
}

void usuarios_inicial::novo() {
    // An editor still showing a saved user (left with Esc) starts over: a new user never takes
    // the saved one's code.
    usuarios_grava& g = form<usuarios_grava>();
    // An editor without a code is left alone, so a new user begun there but not yet saved keeps
    // what was typed.
    if (!g.NR->text().isEmpty()) g.limpa();
    g.show();
}

// Column 1 deletes, column 0 edits, and the others only copy the name into the search box. The
// right is checked for the chosen action before anything is asked or opened.
void usuarios_inicial::duploClique(int linha, int coluna) {
    const QString nomeUsuario = Grid1->texto(linha, 2);
    const QString cd = Grid1->texto(linha, 4);
    A1->setText(nomeUsuario);
    if (coluna == 1) {
        if (!direito(area::Usuarios, operacao::Apagar)) return;
        dialogs().mensagem(QStringLiteral("ATENÇÃO - AVISO DE  EXCLUSÃO."), Icone::Informacao);
        if (!confirma(QStringLiteral("Confirma EXCLUSÃO do usuário? ") + nomeUsuario)) return;
        // The stamp is that of the row as listed: if the user was changed since, nothing is
        // deleted and the row stays.
        if (!tenta(QStringLiteral("O usuário não foi excluído."), [&] { apagaUsuario(Grid1->carimbo(linha)); })) return;
        Grid1->removeRow(linha);
    } else if (coluna == 0) {
        if (!direito(area::Usuarios, operacao::Editar)) return;
        usuarios_grava& editor = form<usuarios_grava>();
        // busca() takes the code from NR, so it has to be set first.
        editor.NR->setText(cd);
        editor.busca();
        editor.show();
    }
}


}  // namespace cavoro
