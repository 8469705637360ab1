#include "catalogue/produtos_categoria.h"

#include "catalogue/categorias.h"
#include "common/db.h"
#include "common/dialogs.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace cavoro {
namespace {

constexpr int kTwips = 15;

QLabel* rotulo(const QString& t, QWidget* pai, bool banda = false) {
    auto* l = new QLabel(t, pai);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(12);
    f.setBold(true);
    l->setFont(f);
    if (banda) l->setStyleSheet(QStringLiteral("color: white"));
    return l;
}

QComboBox* combo(const QString& nome, QWidget* pai) {
    QComboBox* c = comboEditavel(nome, 20.25, pai);
    c->setStyleSheet(QStringLiteral("color: #404040"));
    return c;
}

// The frame both registers share: the dark band across the top (a click anywhere on it closes),
// the title and "Esc - volta" on it, the light-grey body.
Figura* banda(Form* f, const QString& titulo, QVBoxLayout* raiz) {
    f->setWindowFlag(Qt::FramelessWindowHint);
    f->setWindowFlag(Qt::Tool);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    f->setPalette(p);
    auto* b = new Figura(QStringLiteral("Image7"), titulo + QStringLiteral("          Esc - volta          x"), f);
    b->setFlat(true);
    b->setMinimumHeight(1155 / kTwips);
    b->setStyleSheet(QStringLiteral("background: #1f3a68; color: white; text-align: left; padding-left: 40px; "
                                    "font: bold 15pt Verdana; border: none"));
    raiz->addWidget(b);
    return b;
}

Grade* grade(const QStringList& titulos, QWidget* pai) {
    auto* g = new Grade(QStringLiteral("Grid1"), titulos, pai);
    g->verticalHeader()->setDefaultSectionSize(450 / kTwips);
    const QFontMetrics fm(g->horizontalHeader()->font());
    for (int c = 0; c < titulos.size(); ++c) g->setColumnWidth(c, fm.horizontalAdvance(titulos.at(c)) + 8);
    return g;
}

void substituiLista(QComboBox* c, const QStringList& itens) {
    if (!c) return;
    c->clear();
    c->addItems(itens);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
}

bool erroDeDados(const DbError& e) {
    dialogs().mensagem(QStringLiteral("Não foi possível gravar no cadastro.\n") + e.mensagem, Icone::Exclamacao);
    return false;
}

}  // namespace

// --- categories

produtos_categoria::produtos_categoria() : RegistroDeNomes(QStringLiteral("produtos_categoria")) {
    resize(7800 / kTwips, 6555 / kTwips);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    Image7 = banda(this, QStringLiteral("Cadastro de Categorias"), raiz);
    connect(Image7, &QPushButton::clicked, this, [this] { fecha(); });
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(40, 16, 40, 16);
    corpo->addWidget(rotulo(QStringLiteral("Digite a Categoria e clique em grava"), this));
    auto* linha = new QHBoxLayout;
    a1 = combo(QStringLiteral("a1"), this);
    a1->lineEdit()->installEventFilter(this);
    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("Grava"), this);
    Image2->setMinimumSize(1845 / kTwips, 600 / kTwips);
    connect(Image2, &QPushButton::clicked, this, [this] { grava(); });
    linha->addWidget(a1, 1);
    linha->addWidget(Image2);
    corpo->addLayout(linha);
    Grid1 = grade({QStringLiteral("Categoria  cadastradas").leftJustified(69)}, this);
    connect(Grid1, &Grade::duploClique, this, [this](int r, int) { apaga(r); });
    corpo->addWidget(Grid1, 1);
    corpo->addWidget(rotulo(QStringLiteral("Para apagar de um duplo clique sobre o nome"), this));
    raiz->addLayout(corpo, 1);
}

void produtos_categoria::carrega() {
    centraliza(this);
    enche(false);
}

void produtos_categoria::enche(bool refaz) {
    QStringList nomes;
    try {
        nomes = categorias();
    } catch (const DbError& e) {
        dialogs().mensagem(QStringLiteral("Não foi possível ler as categorias.\n") + e.mensagem, Icone::Exclamacao);
    }
    substituiLista(a1, nomes);
    if (refaz) substituiLista(alvo, nomes);
    Grid1->limpa();
    for (const QString& n : nomes) Grid1->adiciona({n});
    Grid1->listra();
}

void produtos_categoria::grava() {
    const QString nome = a1->currentText();
    if (nome.isEmpty()) {
        msg(QStringLiteral("O campo [Grupo], não pode ficar em branco."));
        a1->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        gravaCategoria(nome);
    } catch (const DbError& e) {
        erroDeDados(e);
        return;
    }
    msg(QStringLiteral("Operação realizada com sucesso."));
    enche(true);
    a1->setFocus(Qt::OtherFocusReason);
}

void produtos_categoria::apaga(int linha) {
    const QString nome = Grid1->texto(linha, 0);
    if (!confirma(QStringLiteral("Confirma exclusão? - ") + nome)) return;
    try {
        apagaCategoria(nome);
    } catch (const DbError& e) {
        erroDeDados(e);
        return;
    }
    enche(true);
    a1->setFocus(Qt::OtherFocusReason);
}

void RegistroDeNomes::fecha() {
    if (alvo) alvo->setEditText(a1->currentText());
    descarrega();
}

bool RegistroDeNomes::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        fecha();
        return true;
    }
    return false;
}

bool RegistroDeNomes::eventFilter(QObject* o, QEvent* e) {
    if (completaDigitado(o, e, a1)) return true;
    return Form::eventFilter(o, e);
}

// --- subcategories

produtos_subcategoria::produtos_subcategoria() : RegistroDeNomes(QStringLiteral("produtos_subcategoria")) {
    resize(8685 / kTwips, 7395 / kTwips);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    Image7 = banda(this, QStringLiteral("Cadastro de Sub Categoria"), raiz);
    connect(Image7, &QPushButton::clicked, this, [this] { fecha(); });
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(40, 16, 40, 16);
    corpo->addWidget(rotulo(QStringLiteral("Selecione a categoria"), this));
    X = combo(QStringLiteral("X"), this);
    corpo->addWidget(X);
    corpo->addWidget(rotulo(QStringLiteral("Digite a Sub Categoria e clique em grava"), this));
    auto* linha = new QHBoxLayout;
    a1 = combo(QStringLiteral("a1"), this);
    a1->lineEdit()->installEventFilter(this);
    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("Grava"), this);
    Image2->setMinimumSize(1845 / kTwips, 600 / kTwips);
    connect(Image2, &QPushButton::clicked, this, [this] { grava(); });
    linha->addWidget(a1, 1);
    linha->addWidget(Image2);
    corpo->addLayout(linha);
    // 97 characters across both header texts.
    Grid1 = grade({QStringLiteral("Sub Categoria  cadastradas").leftJustified(60), QStringLiteral("Categoria").leftJustified(37)},
                  this);
    connect(Grid1, &Grade::duploClique, this, [this](int r, int) { apaga(r); });
    corpo->addWidget(Grid1, 1);
    corpo->addWidget(rotulo(QStringLiteral("Para apagar de um duplo clique sobre o nome"), this));
    raiz->addLayout(corpo, 1);
    setTabOrder(X, a1);
}

void produtos_subcategoria::carrega() {
    centraliza(this);
    enche(false);
    try {
        substituiLista(X, categorias());
    } catch (const DbError& e) {
        dialogs().mensagem(QStringLiteral("Não foi possível ler as categorias.\n") + e.mensagem, Icone::Exclamacao);
    }
}

void produtos_subcategoria::enche(bool refaz) {
    std::vector<Subcategoria> subs;
    try {
        subs = subcategorias();
    } catch (const DbError& e) {
        dialogs().mensagem(QStringLiteral("Não foi possível ler as subcategorias.\n") + e.mensagem, Icone::Exclamacao);
    }
    QStringList nomes;
    for (const Subcategoria& s : subs) nomes << s.nome;
    substituiLista(a1, nomes);
    if (refaz) substituiLista(alvo, nomes);
    Grid1->limpa();
    for (const Subcategoria& s : subs) Grid1->adiciona({s.nome, s.categoria});
    Grid1->listra();
}

void produtos_subcategoria::grava() {
    const QString nome = a1->currentText();
    if (nome.isEmpty()) {
        msg(QStringLiteral("O campo [Sub Categoria], não pode ficar em branco."));
        a1->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (X->currentText().isEmpty()) {
        msg(QStringLiteral("O campo [Categoria], não pode ficar em branco."));
        X->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        gravaSubcategoria(nome, X->currentText());
    } catch (const DbError& e) {
        erroDeDados(e);
        return;
    }
    msg(QStringLiteral("Operação realizada com sucesso."));
    enche(true);
    a1->setFocus(Qt::OtherFocusReason);
}

void produtos_subcategoria::apaga(int linha) {
    a1->setEditText(Grid1->texto(linha, 0));
    X->setEditText(Grid1->texto(linha, 1));
    if (!confirma(QStringLiteral("Confirma exclusão? - ") + a1->currentText())) return;
    try {
        apagaSubcategoria(a1->currentText(), X->currentText());
    } catch (const DbError& e) {
        erroDeDados(e);
        return;
    }
    enche(true);
    a1->setFocus(Qt::OtherFocusReason);
}

}  // namespace cavoro
