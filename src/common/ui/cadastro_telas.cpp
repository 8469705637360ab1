/*
 * Runs the register screens: an editor holding one record and a list that finds records, both on
 * the frame TelaCadastro draws. In the editor, liga ties boxes to columns, busca fills them and
 * remembers both the stored and the shown text, and grava uses that pair to write untouched values
 * back as they were. NR and carimbo_ tell which record is on screen; linhaPedida_ is set just
 * before busca to ask for one exact row. In the list, each fill notes itself in ultimo_, so
 * arquivoMudou can run it again when the file changes. A double click hands the stamp of a grid
 * row to the editor or to the deletion.
 */
#include "common/ui/cadastro_telas.h"
#include "common/ui/releitura.h"

#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/rights.h"
#include "common/ui/principal.h"
#include "common/ui/regradata.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <algorithm>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace cavoro {
namespace {

// Name of the dynamic property that caixa sets on a digit-only box and EditorCadastro::eventFilter
// reads at each key press.
const char* const kSoDigitos = "cavoroSoDigitos";


}  // namespace

// --- pieces

QWidget* comLegenda(const QString& legenda, QWidget* w, QWidget* pai) {
    auto* box = new QWidget(pai);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(legendaCadastro(legenda, box));
    // The cell becomes the owner of the widget: deleting the returned cell deletes `w` with it.
    w->setParent(box);
    v->addWidget(w);
    return box;
}

Grade* gradeCadastro(const QStringList& titulos, QWidget* pai) {
    auto* g = new Grade(QStringLiteral("Grid1"), titulos, pai);
    const QFont fg = fonteGrade();
    g->setFont(fg);
    g->horizontalHeader()->setFont(fg);
    g->setStyleSheet(QStringLiteral("QTableView { color: #404040; gridline-color: #c0c0c0 }"));
    QPalette p = g->palette();
    p.setColor(QPalette::Base, Qt::white);
    g->setPalette(p);
    const QFontMetrics fm(fg);
    // Measured in the same font the header was given above, so each title fits; the length of the
    // cell texts plays no part.
    for (int c = 0; c < titulos.size(); ++c) g->setColumnWidth(c, fm.horizontalAdvance(titulos.at(c)) + 8);
    g->setIconSize(QSize(48, 48));
    return g;
}

void listaNomesDoCadastro(QComboBox* caixa, const FileLayout& arquivo) {
    caixa->clear();
    tenta([&] {
        for (const Row& r : todosRegistros(arquivo, QStringLiteral("A1"))) caixa->addItem(r.text(QStringLiteral("a1")));
    });
    // A combo box makes the first item added to it the current one, so the choice and the text are
    // cleared after the filling. The result of the read is not tested: the box is emptied and
    // focused either way.
    caixa->setCurrentIndex(-1);
    caixa->setEditText(QString());
    caixa->setFocus(Qt::OtherFocusReason);
}

// --- frame

TelaCadastro::TelaCadastro(const QString& nomeForm, const QString& titulo, bool comMenu) : Form(nomeForm) {
    setWindowTitle(titulo);
    setWindowFlag(Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    resize(px(16590), px(10755));

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    const Faixa faixa = montaFaixa(this, titulo);
    Image1 = faixa.Image1;
    nome = faixa.nome;
    raiz->addWidget(Image1);

    auto* meio = new QHBoxLayout;
    meio->setContentsMargins(comMenu ? 0 : 8, 8, 8, 8);
    // On a form without a side menu `menu` stays null, which teclaForm tests before passing it a
    // key.
    if (comMenu) {
        menu = new MenuLateral(this, {});
        meio->addWidget(menu, 0, Qt::AlignTop);
    }
    // Derived constructors add their rows to corpo; its stretch of 1 gives it the width the menu
    // leaves.
    corpo = new QVBoxLayout;
    meio->addLayout(corpo, 1);
    raiz->addLayout(meio, 1);
}

void TelaCadastro::carrega() {
    centraliza(this);
    tenta([this] { nome->setText(nomeDoPrincipal()); });
}

bool TelaCadastro::teclaForm(QKeyEvent* e) {
    // Esc is taken before the menu sees the key. True means the key was used here; false leaves it
    // to the caller.
    if (e->key() == Qt::Key_Escape) {
        mostraPrincipal();
        return true;
    }
    if (menu && menu->tecla(e)) return true;
    return false;
}

// --- editor

EditorCadastro::EditorCadastro(const QString& nomeForm, const QString& titulo, const QStringList& abas)
    : TelaCadastro(nomeForm, titulo, true) {
    auto* cab = new QHBoxLayout;
    cabecalho = cab;
    NR = new QLabel(this);
    NR->setObjectName(QStringLiteral("NR"));
    NR->setMinimumWidth(120);
    NR->setFont(fonteCaixaCadastro());
    std::tie(Command9, Command10, Command11, Command12) =
        botoesNavegacao(this, [this](Movimento m) { navega(m); }).botoes();
    Image6 = new Figura(QStringLiteral("Image6"), QStringLiteral("Grava"), this);
    Image6->setMinimumSize(140, 44);
    connect(Image6, &QPushButton::clicked, this, [this] { grava(); });
    cab->addWidget(NR);
    cab->addSpacing(12);
    cab->addWidget(Command9);
    cab->addWidget(Command10);
    cab->addWidget(Command11);
    cab->addWidget(Command12);
    cab->addStretch();
    cab->addWidget(Image6);
    corpo->addLayout(cab);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Neither the tab widget nor its bar takes the focus, so a click on a tab does not by itself
    // pull it out of the box being edited; the handler below decides where it goes.
    SSTab1->setFocusPolicy(Qt::NoFocus);
    SSTab1->tabBar()->setFocusPolicy(Qt::NoFocus);
    for (const QString& a : abas) {
        auto* w = new QWidget(SSTab1);
        auto* g = new QGridLayout(w);
        g->setAlignment(Qt::AlignTop);
        // abas_ and grades_ grow together: the same index gives a page and its grid, and caixa,
        // memo and poe rely on that. An index past the titles given to the constructor makes at()
        // throw.
        abas_.push_back(w);
        grades_.push_back(g);
        SSTab1->addTab(w, a);
    }
    corpo->addWidget(SSTab1, 1);
    connect(SSTab1, &QTabWidget::tabBarClicked, this, [this](int i) {
        // Qt sends -1 for a click on the bar beside the tabs. For a real tab the page comes
        // forward first, since a box on a hidden page cannot take the focus yet.
        if (i < 0) return;
        SSTab1->setCurrentIndex(i);
        if (QWidget* f = focoDaAba(i)) f->setFocus(Qt::MouseFocusReason);
    });
}

QWidget* EditorCadastro::focoDaAba(int aba) const { return aba == 0 ? caixaNome() : nullptr; }

void EditorCadastro::poe(int aba, int linha, int coluna, QWidget* w, int largura) {
    grades_.at(size_t(aba))->addWidget(w, linha, coluna, 1, largura);
}

QLineEdit* EditorCadastro::caixa(int aba, int linha, int coluna, const QString& nomeCaixa, const QString& legenda,
                                 int maximo, bool soDigitos, int largura) {
    QWidget* pai = abas_.at(size_t(aba));
    auto* e = new QLineEdit(pai);
    e->setObjectName(nomeCaixa);
    e->setFont(fonteCaixaCadastro());
    e->setStyleSheet(corTexto(kCorLegenda));
    // A `maximo` of 0 sets no limit, leaving the default length of QLineEdit.
    if (maximo > 0) e->setMaxLength(maximo);
    // A box of one or two characters (area code, state, day, month) is no wider than they need.
    if (maximo > 0 && maximo <= 2) e->setMaximumWidth(QFontMetrics(e->font()).horizontalAdvance(QStringLiteral("0000")) + 16);
    if (soDigitos) e->setProperty(kSoDigitos, true);
    // Installed here as well as in naOrdem, so the digit rule also works for a box that never
    // joins the Enter and Tab order.
    e->installEventFilter(this);
    auto* v = new QVBoxLayout;
    // A box without a caption keeps the line of the captions beside it.
    v->addWidget(legendaCadastro(legenda.isEmpty() ? QStringLiteral(" ") : legenda, pai));
    v->addWidget(e);
    grades_.at(size_t(aba))->addLayout(v, linha, coluna, 1, largura);
    return e;
}

QPlainTextEdit* EditorCadastro::memo(int aba, int linha, int coluna, const QString& nomeCaixa, const QString& legenda,
                                     int largura) {
    QWidget* pai = abas_.at(size_t(aba));
    auto* e = new QPlainTextEdit(pai);
    e->setObjectName(nomeCaixa);
    e->setFont(fonteCaixaCadastro());
    e->setStyleSheet(corTexto(kCorLegenda));
    e->installEventFilter(this);
    enterNormal(e);
    auto* v = new QVBoxLayout;
    v->addWidget(legendaCadastro(legenda, pai));
    v->addWidget(e);
    grades_.at(size_t(aba))->addLayout(v, linha, coluna, 1, largura);
    return e;
}

void EditorCadastro::liga(const QString& coluna, QWidget* caixa, bool naOrdemEnter,
                          std::function<QString(const QString&)> aoCarregar) {
    // A new tie starts with `carregado` false: until busca or grava marks it, the box counts as
    // changed and saves its own text. The order of the calls is also the order of the fields in
    // camposDaTela.
    ligacoes_.push_back({coluna, caixa, std::move(aoCarregar)});
    if (naOrdemEnter) naOrdem(caixa);
}

void EditorCadastro::liga(std::initializer_list<std::pair<const char*, QWidget*>> caixas, bool naOrdemEnter) {
    for (const auto& [coluna, caixa] : caixas) liga(QString::fromLatin1(coluna), caixa, naOrdemEnter);
}

void EditorCadastro::naOrdem(QWidget* caixa) {
    ordem_.push_back(caixa);
    // Boxes from caixa and memo already carry this filter. Qt keeps one entry per filter object,
    // so a second install does not deliver events twice.
    caixa->installEventFilter(this);
}

QString EditorCadastro::texto(const QWidget* caixa) {
    if (auto* e = qobject_cast<const QLineEdit*>(caixa)) return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(caixa)) return p->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(caixa)) return c->currentText();
    if (auto* c = qobject_cast<const QCheckBox*>(caixa)) return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // A kind of widget not listed above reads as empty, and defineTexto ignores it in the same
    // way.
    return {};
}

void EditorCadastro::defineTexto(QWidget* caixa, const QString& t) {
    // setText on a box with a maximum length cuts the text, which is why busca reads the box again
    // after this call. For a check box, anything but exactly "1", empty included, clears the mark.
    if (auto* e = qobject_cast<QLineEdit*>(caixa)) e->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(caixa)) p->setPlainText(t);
    else if (auto* c = qobject_cast<QComboBox*>(caixa)) c->setEditText(t);
    else if (auto* c = qobject_cast<QCheckBox*>(caixa)) c->setChecked(t == QLatin1String("1"));
}

Fields EditorCadastro::camposDaTela() const {
    Fields campos;
    for (const Ligacao& l : ligacoes_) campos.emplace_back(l.coluna, guardado(l.caixa));
    return campos;
}

bool EditorCadastro::mudouDesdeACarga(const QWidget* caixa) const {
    for (const Ligacao& l : ligacoes_)
        if (l.caixa == caixa) return !l.carregado || texto(caixa) != l.mostrado;
    return true;
}

QString EditorCadastro::guardado(const QWidget* caixa) const {
    const QString agora = texto(caixa);
    for (const Ligacao& l : ligacoes_)
        if (l.caixa == caixa) return l.carregado && agora == l.mostrado ? l.armazenado : agora;
    return agora;
}

// Finds the page that holds `w` at any depth. A box outside the tabs, such as the heading date,
// gives -1, and eventFilter then changes no page.
int EditorCadastro::abaDe(QWidget* w) const {
    for (size_t i = 0; i < abas_.size(); ++i)
        if (abas_[i]->isAncestorOf(w)) return int(i);
    return -1;
}

bool EditorCadastro::eventFilter(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return Form::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab and Enter follow the register's own order, bringing the other tab to the front.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            (k->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
            // Only boxes entered through naOrdem are moved by this order; in others Tab goes on to
            // the normal handling at the end.
            const auto it = std::find(ordem_.begin(), ordem_.end(), w);
            if (it != ordem_.end() && !ordem_.empty()) {
                const long n = long(ordem_.size());
                long i = long(it - ordem_.begin());
                const bool volta = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
                // Going back adds n - 1 instead of subtracting 1, so the remainder is never
                // negative. With 5 boxes, forward from the last is (4 + 1) % 5 = 0, and back from
                // the first is (0 + 4) % 5 = 4.
                i = (i + (volta ? n - 1 : 1)) % n;
                QWidget* prox = ordem_[size_t(i)];
                const int a = abaDe(prox);
                if (a >= 0 && a != SSTab1->currentIndex()) {
                    // A page brought to the front with the focus on the page it hides gives the
                    // focus to its own last box, as if by the program: that box, when it is the
                    // next one, would then be entered without its text selected. The box left
                    // lets the focus go first, so the next one is entered by the key.
                    w->clearFocus();
                    SSTab1->setCurrentIndex(a);
                }
                prox->setFocus(volta ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                // True stops the event here; otherwise Qt would move the focus once more in its
                // own tab order.
                return true;
            }
        }
        // Digit-only boxes drop every typed character that is not a digit (Backspace passes).
        if (w->property(kSoDigitos).toBool()) {
            const QString t = k->text();
            // Keys without printable text, such as the arrows, and Ctrl combinations go through,
            // so editing and shortcuts keep working in these boxes.
            if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit() && !(k->modifiers() & Qt::ControlModifier))
                return true;
        }
    } else if (e->type() == QEvent::FocusOut && focoDoUsuario(e)) {
        // The leaving rule needs three things: the box is in the order, the user moved the focus,
        // and the text differs from what was loaded. The event itself is still passed on below.
        if (std::find(ordem_.begin(), ordem_.end(), w) != ordem_.end() && mudouDesdeACarga(w)) saiuDe(w);
    }
    return Form::eventFilter(o, e);
}

void EditorCadastro::busca() {
    // Runs before the read, so what it resets stays reset even when the read fails or finds no
    // record.
    antesDeCarregar();
    const bool lido = tenta(QStringLiteral("Não foi possível ler o cadastro."), [this] {
        // The exchange empties linhaPedida_ as it is read, so a requested row serves one load
        // only; a later busca by code is not tied to an old row.
        if (const auto r = leRegistro(arquivo(), NR->text(), &carimbo_, std::exchange(linhaPedida_, 0))) {
            for (Ligacao& l : ligacoes_) {
                const QString t = r->text(l.coluna);
                defineTexto(l.caixa, l.aoCarregar ? l.aoCarregar(t) : t);
                l.armazenado = t;
                // Read back from the box instead of taken from `t`, because the box may show less:
                // with a maximum of 2, a stored "ABC" shows "AB". Comparing against "ABC" would
                // make an untouched box look edited and save the cut text.
                l.mostrado = texto(l.caixa);
                l.carregado = true;
                // This property follows `mostrado`: grava renews it after a save, and limpa
                // removes it.
                l.caixa->setProperty(kDataGuardada, l.mostrado);
            }
            NR->setText(r->text(QStringLiteral("cd")));
        }
    });
    // `lido` says that the read did not fail, not that a record was found, so aposCarregar must
    // also cope with boxes left as they were.
    if (lido) aposCarregar();
}

void EditorCadastro::buscaLinha(const Carimbo& listado) {
    // The code and the row must both be in place before busca, which reads them from NR and
    // linhaPedida_.
    NR->setText(listado.chave());
    linhaPedida_ = listado.linha();
    busca();
}

void EditorCadastro::limpa() {
    carimbo_ = {};
    for (Ligacao& l : ligacoes_) {
        defineTexto(l.caixa, QString());
        // With `carregado` false the old `armazenado` and `mostrado` no longer count, so nothing
        // of the previous record can reach the new one through guardado.
        l.carregado = false;
        l.caixa->setProperty(kDataGuardada, QVariant());
    }
    // An empty NR is what makes the next save take a new code. valoresIniciais comes after the
    // clearing, or its values would be wiped.
    NR->clear();
    valoresIniciais();
    caixaNome()->setFocus(Qt::OtherFocusReason);
}

void EditorCadastro::grava() {
    // The checks run in order: the right to save, the name, the dates. Each one returns before
    // anything is written, leaving the screen as the user had it.
    if (!direito(area(), QStringLiteral("GRAVAR"))) return;
    if (caixaNome()->text().isEmpty()) {
        recusaCampo(caixaNome(), mensagemNomeVazio());
        return;
    }
    // A date box still being typed in meets its rule before anything is written.
    // (A stored date, empty too, that the user did not touch stays as stored.)
    if (!confereDatasDe(this, [this](const QLineEdit* c) { return !mudouDesdeACarga(c); })) return;
    // NR takes the code the save returns, which for a new record is where its number first
    // appears. On failure the method returns before the loop below, so edited boxes still count as
    // changed.
    if (!tenta(mensagemFalhaGravar(), [this] { NR->setText(gravaNoArquivo()); })) return;
    // What was written is now the stored record: a box changed before the save holds it.
    for (Ligacao& l : ligacoes_) {
        const QString agora = texto(l.caixa);
        // An untouched box keeps its stored text: the "5" shown as "5,00" was saved as "5" and
        // must stay so for the next save. Only a box that wrote its own text takes that text as
        // stored.
        if (!l.carregado || agora != l.mostrado) l.armazenado = agora;
        l.mostrado = agora;
        l.carregado = true;
        l.caixa->setProperty(kDataGuardada, agora);
    }
    msg(QStringLiteral("Operação realizada com sucesso."));
    // Called before the question, while the saved record is still on screen; limpa would empty the
    // boxes and the code.
    aposGravar();
    if (confirma(QStringLiteral("Deseja limpar a tela para um novo cadastro?"))) limpa();
}

QLineEdit* EditorCadastro::dataNoCabecalho() {
    auto* d = new QLineEdit(this);
    d->setObjectName(QStringLiteral("D1"));
    d->setInputMask(QStringLiteral("99/99/9999; "));
    d->setFixedWidth(150);
    regraData(d);
    // Position 1 is right after NR, which the constructor adds first. The box is not tied here:
    // the caller passes it to liga to have it loaded and saved.
    cabecalho->insertWidget(1, d);
    return d;
}

QString EditorCadastro::gravaNoArquivo() { return gravaRegistro(arquivo(), NR->text(), camposDaTela(), &carimbo_); }

void EditorCadastro::procura(QLineEdit* caixa, const QString& coluna, const QString& mensagemVazia) {
    if (caixa->text().isEmpty()) {
        msg(mensagemVazia);
        return;
    }
    const bool achou = tenta(QStringLiteral("Não foi possível pesquisar."), [&] {
        // The row found, not only its code: another record may hold the same code.
        qint64 linha = 0;
        const QString cd = procuraCodigo(arquivo(), coluna, caixa->text(), &linha);
        // When no row matches, NR and linhaPedida_ keep their values and busca reads the code
        // already in NR; `achou` only says that the search did not fail.
        if (!cd.isEmpty()) {
            NR->setText(cd);
            linhaPedida_ = linha;
        }
    });
    if (achou) busca();
}

void EditorCadastro::navega(Movimento m) {
    // The row of the stamp is used only while the stamp belongs to the code in NR. In any other
    // case 0 is passed, and the step goes by code alone.
    const qint64 linha = registroDeUmaLinha() && carimbo_.chave() == NR->text() ? carimbo_.linha() : 0;
    navegaLinhaRegistro(arquivo(), m, NR->text(), linha, [this](const QString& cd, qint64 proxima) {
        NR->setText(cd);
        linhaPedida_ = proxima;
        busca();
    }, QStringLiteral("Não foi possível ler o cadastro."));
}

void EditorCadastro::mostra() {
    poeNaFrente(this);
    // Opened the first time (or with the focus off the boxes, on the date of the heading), the
    // typing starts in the name box.
    QWidget* f = focusWidget();
    if (!f || std::find(ordem_.begin(), ordem_.end(), f) == ordem_.end()) caixaNome()->setFocus(Qt::OtherFocusReason);
}

void EditorCadastro::novo() {
    // An empty NR means the editor already holds a new record not yet saved; what was typed in it
    // is kept.
    if (!NR->text().isEmpty()) limpa();
    mostra();
}

// --- list

ListaCadastro::ListaCadastro(const QString& nomeForm, const QString& titulo, bool comMenu, const QStringList& titulosGrade)
    : TelaCadastro(nomeForm, titulo, comMenu) {
    auto* topo = new QHBoxLayout;
    caixas_ = new QGridLayout;
    topo->addLayout(caixas_, 1);
    auto* botoes = new QVBoxLayout;
    Image14 = new Figura(QStringLiteral("Image14"), QStringLiteral("Novo Cadastro"), this);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Ver todos"), this);
    Image14->setMinimumSize(184, 42);
    Image12->setMinimumSize(127, 45);
    botoes->addWidget(Image14);
    botoes->addWidget(Image12);
    topo->addLayout(botoes);
    corpo->addLayout(topo);
    // These lambdas reach the pure virtual arquivo() and editor() only when clicked, once the
    // derived object is complete; this constructor must not call them itself.
    connect(Image14, &QPushButton::clicked, this, [this] { novoCadastro(); });
    connect(Image12, &QPushButton::clicked, this, [this] { verTodos(); });

    Grid1 = gradeCadastro(titulosGrade, this);
    connect(Grid1, &Grade::duploClique, this, [this](int r, int c) { duploClique(r, c); });
    corpo->addWidget(Grid1, 1);

    nr = legendaCadastro(QStringLiteral("0000"), this);
    nr->setObjectName(QStringLiteral("nr"));
    corpo->addWidget(nr);
}

QLineEdit* ListaCadastro::pesquisaPor(const QString& nomeCaixa, const QString& legenda, const QString& nomeLupa,
                                      const QString& legendaLupa, const QString& coluna, const QString& mensagemVazia) {
    auto* e = new QLineEdit(this);
    e->setObjectName(nomeCaixa);
    e->setFont(fonteCaixaCadastro());
    e->setStyleSheet(corTexto(kCorLegenda));
    e->installEventFilter(this);
    auto* lupa = new Figura(nomeLupa, legendaLupa, this);
    const int i = int(pesquisas_.size());
    pesquisas_.push_back({e, coluna, mensagemVazia});
    // The lambda keeps the index, not a reference into pesquisas_, because the vector may move its
    // elements when the next search is added.
    connect(lupa, &QPushButton::clicked, this, [this, i] { pesquisa(i); });
    // Two searches share a line, and each takes two rows and two columns. For i = 3, linha = (3 /
    // 2) * 2 = 2 and col = (3 % 2) * 2 = 2: caption on row 2, box on row 3 in column 2, magnifier
    // in column 3.
    const int linha = (i / 2) * 2, col = (i % 2) * 2;
    caixas_->addWidget(legendaCadastro(legenda, this), linha, col, 1, 2);
    caixas_->addWidget(e, linha + 1, col);
    caixas_->addWidget(lupa, linha + 1, col + 1);
    // A derived list must add at least one search before it is opened, since focaNome and
    // primeirosDez use A1 without testing it.
    if (!A1) A1 = e;
    return e;
}

// Call it after the last pesquisaPor: it chains the search boxes in the order they were added and
// ends at the grid. With no search box it changes nothing.
void ListaCadastro::terminaLayout() {
    QWidget* antes = nullptr;
    for (const Pesquisa& p : pesquisas_) {
        if (antes) setTabOrder(antes, p.caixa);
        antes = p.caixa;
    }
    if (antes) setTabOrder(antes, Grid1);
}

bool ListaCadastro::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn && focoDoUsuario(e)) {
        if (o == A1) {
            // The fill selects the text of A1 itself, so only the other search boxes need
            // selectAll here.
            primeirosDez();
        } else if (auto* c = qobject_cast<QLineEdit*>(o)) {
            c->selectAll();
        }
    }
    return TelaCadastro::eventFilter(o, e);
}

void ListaCadastro::abre() {
    // Filled first, so bringing it to the front finds its file as just read.
    focaNome();
    poeNaFrente(this);
    cursorNormal();
}

void ListaCadastro::acompanha() {
    // Brought back (by a menu, or by its editor closing) after another copy of the program
    // changed the register, the list reads its count and its fill again.
    acompanhaArquivos(this, {&arquivo()}, [this] { arquivoMudou(); });
}

void ListaCadastro::focaNome() {
    // The counter shows whether setFocus already ran the fill through eventFilter. A box that
    // already has the focus gets no event either, so that case is also filled below, and the list
    // is not read twice.
    const int antes = preenchimentos_;
    A1->setFocus(Qt::OtherFocusReason);
    // An inactive window gets no focus event: the fill that the focus would run runs here.
    if (preenchimentos_ == antes) primeirosDez();
}

void ListaCadastro::preenche(const std::vector<Row>& linhas) {
    for (const Row& r : linhas) {
        // Each grid row carries the stamp of the record it shows; abreEditor and the deletion in
        // duploClique use it to act on that very row, not just on its code.
        const int i = Grid1->adiciona(linha(r), true, Carimbo::daLinha(arquivo(), kTabelaCadastro, QStringLiteral("cd"), r));
        // The delete cell carries one blank, as the old grid did.
        Grid1->defineTexto(i, 1, QStringLiteral(" "));
    }
}

void ListaCadastro::listra() {
    Grid1->listra();
    // Striping leaves the current cell on the last one; the list is read from its top left.
    Grid1->scrollToTop();
    Grid1->horizontalScrollBar()->setValue(0);
}

std::vector<Row> ListaCadastro::lePreenchimento(const Preenchimento& p) const {
    switch (p.tipo) {
    case Preenchimento::Pesquisa:
        // Uses the text kept when the search ran, not what the box holds now, so a new reading
        // after a file change repeats the same search even if the user has typed since.
        return pesquisaParte(arquivo(), pesquisas_.at(size_t(p.pesquisa)).coluna, p.texto);
    case Preenchimento::Todos:
        return todosRegistros(arquivo(), QStringLiteral("a1"));
    case Preenchimento::Dez:
        // The newest ten leave the switch and share the return below, which also closes the
        // function for every path.
        break;
    }
    return dezMaisNovos(arquivo());
}

void ListaCadastro::arquivoMudou() {
    // The version is taken before the read, so a change that lands during the reading is noticed
    // later instead of passing for already read. The grid is emptied first: if the read fails, no
    // old rows stay on screen.
    acompanha();
    Grid1->limpa();
    tenta(QStringLiteral("Não foi possível ler o cadastro."), [this] {
        nr->setText(QString::number(contaRegistros(arquivo())) + QStringLiteral(" cadastrados."));
        preenche(lePreenchimento(ultimo_));
    });
    listra();
}

void ListaCadastro::primeirosDez() {
    // Made at the first fill and kept from then on. The constructor could not do it, since
    // arquivo() is still pure virtual there.
    if (!observacao_)
        observacao_ = std::make_unique<Observacao>(QStringList{arquivo().fileName}, [this](const QString&) { arquivoMudou(); });
    ++preenchimentos_;
    // The default value means the newest ten, so a later arquivoMudou repeats this fill and not an
    // earlier search.
    ultimo_ = {};
    acompanha();
    cursorNormal();
    A1->selectAll();
    Grid1->limpa();
    Grid1->verticalHeader()->setDefaultSectionSize(px(850));
    tenta(QStringLiteral("Não foi possível ler o cadastro."), [this] {
        // Counts the whole register, not the rows in the grid, which is why pesquisa and verTodos
        // leave this label alone.
        nr->setText(QString::number(contaRegistros(arquivo())) + QStringLiteral(" cadastrados."));
        preenche(dezMaisNovos(arquivo()));
    });
    listra();
}

void ListaCadastro::pesquisa(int i) {
    const Pesquisa& p = pesquisas_.at(size_t(i));
    if (p.caixa->text().isEmpty()) {
        msg(p.mensagem);
        if (p.caixa == A1) {
            const bool tinha = A1->hasFocus();
            const int antes = preenchimentos_;
            A1->setFocus(Qt::OtherFocusReason);
            // Fills here only when the focus had to move to A1, no event has filled the grid yet
            // and the window is active. If A1 already had the focus, the rows on screen stay.
            if (!tinha && preenchimentos_ == antes && isActiveWindow()) primeirosDez();
        } else {
            p.caixa->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    Grid1->limpa();
    // Set before the reading, because lePreenchimento takes both the column and the text from it.
    ultimo_ = {Preenchimento::Pesquisa, i, p.caixa->text()};
    acompanha();
    comAmpulheta(QStringLiteral("Não foi possível pesquisar."), [&] { preenche(lePreenchimento(ultimo_)); });
    listra();
}

void ListaCadastro::verTodos() {
    Grid1->limpa();
    // The search index and the text are not used for this kind of fill.
    ultimo_ = {Preenchimento::Todos, 0, {}};
    acompanha();
    comAmpulheta(QStringLiteral("Não foi possível ler o cadastro."), [this] { preenche(lePreenchimento(ultimo_)); });
    listra();
}

void ListaCadastro::abreEditor(int linha) {
    EditorCadastro& e = editor();
    // Loaded before it is shown, so the editor comes to the front with the boxes already filled.
    e.buscaLinha(Grid1->carimbo(linha));
    e.mostra();
}

void ListaCadastro::duploClique(int linha, int coluna) {
    if (linha < 0 || linha >= Grid1->rowCount()) return;
    // Column 2 is the first data column, after the two picture columns. A double click on any
    // column copies it to A1, and the delete question below reads the name from there, so this
    // must come first.
    A1->setText(Grid1->texto(linha, 2));
    if (coluna == 0) {
        if (!direito(area(), QStringLiteral("EDITAR"))) return;
        abreEditor(linha);
    } else if (coluna == 1) {
        if (!confirmaExclusao(area(), perguntaExclusao() + A1->text())) return;
        // The row as listed, and only while it is still stored so.
        const Carimbo listado = Grid1->carimbo(linha);
        if (!tenta(QStringLiteral("Não foi possível excluir o cadastro."), [&] { apagaRegistro(arquivo(), listado); })) return;
        aposApagar();
        // The name of the deleted record leaves the box, and focaNome puts the newest ten in place
        // of whatever fill was on screen.
        A1->clear();
        focaNome();
    }
}

}  // namespace cavoro
