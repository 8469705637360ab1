/*
 * Screens of the two account ledgers: a list, an editor for one account and a window for account
 * groups, each written once and tied to a ledger by the small subclasses at the end. The list
 * keeps its current search as a function, so it can be run again, and numbers each fill so a late
 * total can be told from a current one. A double click hands the row's stamp to the deletion or
 * the editor; the editor keeps the stamp of what it loaded, and the save is refused if the row has
 * changed. The groups window writes its name into the editor when it closes.
 */
#include "accounts/contas_telas.h"
#include "common/ui/releitura.h"
#include "common/ui/figuranatela.h"
#include "common/ui/colanumero.h"
#include "common/ui/icones.h"

#include "catalogue/caixavalor.h"
#include "common/cadastro.h"
#include "common/clock.h"
#include "common/ui/navegacao.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/ui/cale.h"
#include "common/ui/dialogs.h"
#include "common/ui/procedures.h"
#include "common/ui/rights.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace cavoro {
namespace {

const QColor kVerdeClaro(0xC0, 0xFF, 0xC0);

}  // namespace

// --- the list

ListaContas::ListaContas(const QString& nomeForm, const contas::TipoConta& t, const MenuFinanceiro::Variante& v)
    : TelaFinanceira(nomeForm, t.titulo, v, 16545, 10725), t_(t) {
    auto* g = new QGridLayout;
    cabecalho = new CabecalhoPeriodo(this, g, CabecalhoPeriodo::Estilo::Financeiro);
    // std::tie assigns by position, so this order has to match the one controles() returns; the
    // same holds for buscaNome() below.
    std::tie(D1, Command25, D2, Command1, Image10) = cabecalho->controles();
    Image14 = new Figura(QStringLiteral("Image14"), QStringLiteral("Nova conta"), this);
    g->addWidget(Image14, 1, 6);
    std::tie(A1, Image13, Image12) = cabecalho->buscaNome();
    corpo->addLayout(g);

    // Column positions are used as bare numbers elsewhere: 0 edits and 1 deletes in duploClique, 3
    // is the description and name, 4 is the status cell that gets coloured. Moving a column means
    // changing those too.
    Grid1 = gradeCadastro({pad(QStringLiteral("Edita"), 8, 2), pad(QStringLiteral("Apaga"), 7, 1),
                           pad(QStringLiteral("Vencimento"), 11, 1), pad(t.colunaNome, 78, 2),
                           QStringLiteral("Status").leftJustified(21), pad(QStringLiteral("Valor"), 17, 2),
                           pad(QStringLiteral("Controle"), 8, 1)},
                          this);
    Grid1->linhasDeFiguras();
    corpo->addWidget(Grid1, 1);
    NR = cabecalho->rotuloTotal(QStringLiteral("NR"), QStringLiteral("0000"));
    corpo->addWidget(NR);

    primeiroCampo = D1;
    connect(Image10, &QPushButton::clicked, this, &ListaContas::pesquisaData);
    connect(Image13, &QPushButton::clicked, this, &ListaContas::pesquisaNome);
    connect(Image12, &QPushButton::clicked, this, &ListaContas::verTodos);
    connect(Image14, &QPushButton::clicked, this, &ListaContas::novaConta);
    connect(Grid1, &Grade::duploClique, this, &ListaContas::duploClique);
    // The callback repeats the search on show, with the values it was started with. Until a first
    // search has run, listagemAtual_ is empty and nothing happens.
    acompanhaArquivos(this, {&t_.arquivo()}, [this] {
        if (listagemAtual_) listagemAtual_();
    });
}

void ListaContas::carrega() {
    TelaFinanceira::carrega();
    cabecalho->definePeriodo(hoje(), hoje());
    // The day is captured once, so a repeat of this first listing keeps the day the form was
    // loaded, even past midnight.
    lista([this, d = hoje()] { tenta([&] { mostraLista(contas::doPeriodo(t_, d, d)); }); });
}

// Each search comes through here, so the function stored is the one that produced the rows on
// screen. It must hold copies of its dates or name, since the boxes may have been edited by the
// time it runs again.
void ListaContas::lista(std::function<void()> l) {
    listagemAtual_ = std::move(l);
    listagemAtual_();
}

void ListaContas::mostraLista(const contas::Lista& l) {
    // A new number makes any total still being worked out for an earlier paged listing out of
    // date, so it can't pass for this listing's total.
    ++listagem_;
    std::vector<Grade::Linha> linhas;
    linhas.reserve(l.linhas.size());
    for (const contas::Listada& x : l.linhas)
        linhas.push_back({{x.vencimento, x.descritivoNome, x.status, x.valor, x.codigo}, true, -1, {}, x.carimbo});
    // The rows must be in the grid before their cells are coloured below. Each row carries its
    // stamp, which the deletion and the editor later take from the grid.
    Grid1->preenche(std::move(linhas));
    // Only the status cell of a settled account is coloured; the rows are not striped.
    for (size_t r = 0; r < l.linhas.size(); ++r)
        if (l.linhas[r].quitada) Grid1->defineFundo(int(r), 4, kVerdeClaro);
    NR->setText(l.rotulo(t_));
}

void ListaContas::pesquisaData() {
    // Refused dates leave the previous listing, and the function that repeats it, in place.
    if (!cabecalho->confere()) return;
    const QDate de = cabecalho->de(), ate = cabecalho->ate();
    // A period of years holds most of the history: its rows come as the list scrolls.
    lista([this, de, ate] {
        comAmpulheta([&] {
            const contas::TipoConta& t = t_;
            // Both days are included: 01/03 to 31/03 is read as from 01/03 and before 01/04. The
            // suffix carries both dates, here .periodo.2026-03-01.2026-03-31, so each period has a
            // key of its own for its total.
            paginado(contas::leitorDoPeriodo(t_, de, ate),
                     QStringLiteral(".periodo.%1.%2").arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate)),
                     [&t, de, ate] { return contas::rotuloDoPeriodo(t, de, ate); });
        });
    });
}

void ListaContas::pesquisaNome() {
    // An empty name lists every account: its rows come as the list scrolls too.
    const QString parte = A1->text();
    lista([this, parte] {
        comAmpulheta([&] {
            const contas::TipoConta& t = t_;
            // The searched text is part of the key, so the total of one name is never taken for
            // that of another.
            paginado(contas::leitorDoNome(t_, parte), QStringLiteral(".nome.") + parte,
                     [&t, parte] { return contas::rotuloDoNome(t, parte); });
        });
    });
}

void ListaContas::verTodos() {
    // Every account: rows as they scroll into view; the totals line from one aggregate, kept while
    // the file stays the same and otherwise worked out off the screen's thread.
    lista([this] {
        const contas::TipoConta& t = t_;
        paginado(contas::leitorDeTodas(t_), QStringLiteral(".todas"), [&t] { return contas::rotuloDeTodas(t); });
    });
}

// Shared path of the three paged searches: the rows come from the reader in batches, while the
// totals line is obtained separately through a function that uses the ledger and the search values
// but no widget.
void ListaContas::paginado(LeitorPaginado leitor, const QString& figura, std::function<QString()> rotulo) {
    const int listagem = ++listagem_;
    // The fill function may be copied; through the shared pointer each copy goes on from the same
    // read position instead of starting the rows again.
    auto l = std::make_shared<LeitorPaginado>(std::move(leitor));
    const contas::TipoConta& t = t_;
    // Called with the number of rows wanted next. The colour travels with the row, as it has no
    // place in the grid yet: column 4 for a settled account, -1 for no coloured cell.
    Grid1->preenchePaginado([l, &t](int n) {
        std::vector<Grade::Linha> out;
        for (const Row& r : l->proxima(n)) {
            const contas::Listada x = contas::listadaDe(t, r);
            // Only the status cell of a settled account is coloured; the rows are not striped.
            out.push_back({{x.vencimento, x.descritivoNome, x.status, x.valor, x.codigo}, true, x.quitada ? 4 : -1,
                           x.quitada ? kVerdeClaro : QColor(), x.carimbo});
        }
        return out;
    });
    NR->setText(QStringLiteral("…"));
    // The last function tells whether this listing is still the current one. If this is listing 5
    // and another search has raised listagem_ to 6, it answers false and the total belongs to rows
    // no longer shown.
    mostraFiguraNosRotulos({objectName() + figura, {&t_.arquivo()}, std::move(rotulo)}, this, {NR},
                           [this, listagem] { return listagem_ == listagem; });
}

void ListaContas::novaConta() { editor().novo(); }

// Column 0 opens the account in the editor and column 1 deletes it; a double click on another
// column only copies the row's description and name into the search box.
void ListaContas::duploClique(int linha, int coluna) {
    A1->setText(Grid1->texto(linha, 3));
    if (coluna == 1) {
        if (!confirmaExclusao(t_.area, QStringLiteral("Confirma EXCLUSÃO da conta? ") + A1->text())) return;
        // The stamp, not the code, says which row to delete: an old file may hold one code on two
        // rows. A row changed since it was listed is refused, and its line then stays in the grid.
        if (!tenta(QStringLiteral("Não foi possível apagar a conta; nada foi alterado."), [&] {
            contas::apaga(t_, Grid1->carimbo(linha));
        })) return;
        D1->setFocus(Qt::OtherFocusReason);
        Grid1->removeRow(linha);
    } else if (coluna == 0) {
        if (!direito(t_.area, QStringLiteral("EDITAR"))) return;
        EditorContas& ed = editor();
        // The editor is given the row before it is shown, again by stamp, so that the second row
        // of a repeated code opens as itself and not as the first.
        ed.buscaLinha(Grid1->carimbo(linha));
        ed.mostra();
    }
}

// --- the editor

EditorContas::EditorContas(const QString& nomeForm, const contas::TipoConta& t, const MenuFinanceiro::Variante& v)
    : EditorFinanceiro(nomeForm, t.titulo, v, 16545, 10725), t_(t) {
    const QFont fonte = fonteCaixaCadastro();
    auto* dados = new QWidget(SSTab1);
    auto* baixa = new QWidget(SSTab1);
    SSTab1->addTab(dados, QStringLiteral("Dados        "));
    SSTab1->addTab(baixa, QStringLiteral("Baixa        "));
    auto* g = new QGridLayout(dados);
    A1 = new CaixaData(QStringLiteral("A1"), dados);
    A4 = new CaixaValor(QStringLiteral("A4"), QStringLiteral("0,00"), true, dados);
    A3 = new QLineEdit(dados);
    A3->setObjectName(QStringLiteral("A3"));
    a2 = comboEditavel(QStringLiteral("a2"), 14.25, dados);
    // These are the same two words listaStatus accepts, so a picked item needs no correction.
    a2->addItems({t.aberta, t.quitada});
    A11 = new QLineEdit(dados);
    A11->setObjectName(QStringLiteral("A11"));
    A5 = comboEditavel(QStringLiteral("A5"), 14.25, dados);
    Image10 = new Figura(QStringLiteral("Image10"), QString(), dados);
    poeIcone(Image10, iconeLupa(), QStringLiteral("Buscar"));
    a7 = comboEditavel(QStringLiteral("a7"), 14.25, dados);
    Image13 = new Figura(QStringLiteral("Image13"), QString(), dados);
    poeIcone(Image13, iconePasta(), QStringLiteral("Grupos de contas"));
    for (Figura* f : {Image10, Image13}) f->setFixedSize(44, 36);
    for (QLineEdit* l : {A3, A11}) l->setFont(fonte);
    g->addWidget(comLegenda(QStringLiteral("Vencimento"), A1, dados), 0, 0);
    g->addWidget(comLegenda(QStringLiteral("Valor"), A4, dados), 0, 1);
    g->addWidget(comLegenda(QStringLiteral("Nr.Documento"), A3, dados), 0, 2);
    g->addWidget(comLegenda(QStringLiteral("Status"), a2, dados), 0, 3);
    g->addWidget(comLegenda(QStringLiteral("Descritivo da conta"), A11, dados), 1, 0, 1, 4);
    g->addWidget(comLegenda(t.rotuloNome, A5, dados), 2, 0, 1, 4);
    g->addWidget(Image10, 2, 4, Qt::AlignBottom);
    g->addWidget(comLegenda(QStringLiteral("Grupo de contas"), a7, dados), 3, 0, 1, 4);
    g->addWidget(Image13, 3, 4, Qt::AlignBottom);
    g->setRowStretch(4, 1);
    auto* b = new QGridLayout(baixa);
    A8 = new CaixaData(QStringLiteral("A8"), baixa, false);
    A9 = new CaixaValor(QStringLiteral("A9"), QStringLiteral("0,00"), true, baixa);
    A10 = new QLineEdit(baixa);
    A10->setObjectName(QStringLiteral("A10"));
    A10->setFont(fonte);
    A10->installEventFilter(this);
    colagemNumerica(A10);  // pasted or dropped, as typed
    A6 = new QPlainTextEdit(baixa);
    A6->setObjectName(QStringLiteral("A6"));
    A6->setFont(fonte);
    b->addWidget(comLegenda(t.rotuloQuitadoEm, A8, baixa), 0, 0);
    b->addWidget(comLegenda(t.rotuloValorQuitado, A9, baixa), 0, 1);
    b->addWidget(comLegenda(QStringLiteral("Número boleto"), A10, baixa), 0, 2);
    b->addWidget(comLegenda(QStringLiteral("Observações:"), A6, baixa), 1, 0, 1, 3);
    // The save picture belongs to the form and not to a tab, so it is at hand from both.
    Image6 = new Figura(QStringLiteral("Image6"), QStringLiteral("Grava"), this);
    Image6->setMinimumSize(140, 48);
    corpo->addWidget(Image6, 0, Qt::AlignLeft);

    primeiroCampo = A1;
    // The order runs on from the first tab (up to a7) into the second (from A8). Eleven fields
    // make ten pairs, hence the i + 1 bound.
    QWidget* ordem[] = {A1, A4, A3, a2, A11, A5, a7, A8, A9, A10, A6};
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) setTabOrder(ordem[i], ordem[i + 1]);
    // An editable combo box and its inner line edit are separate objects and either may receive
    // the event, so both are watched and eventFilter tests for both.
    for (QComboBox* c : {a2, A5})
        for (QObject* o : {static_cast<QObject*>(c), static_cast<QObject*>(c->lineEdit())}) o->installEventFilter(this);
    for (QLineEdit* l : {A3, A11}) l->installEventFilter(this);
    connect(Image6, &QPushButton::clicked, this, &EditorContas::grava);
    connect(Image10, &QPushButton::clicked, this, &EditorContas::pesquisaNome);
    connect(Image13, &QPushButton::clicked, this, &EditorContas::abreGrupos);
    // After the click has shown the tab: its first field takes the focus.
    connect(SSTab1->tabBar(), &QTabBar::tabBarClicked, this, [this](int i) {
        // With this as the context object, the delayed call is dropped if the form is destroyed
        // first.
        QTimer::singleShot(0, this, [this, i] {
            if (i == 0) A1->setFocus(Qt::OtherFocusReason);
            else A8->setFocus(Qt::OtherFocusReason);
        });
    });
}

void EditorContas::carrega() {
    EditorFinanceiro::carrega();
    tenta([&] { a7->addItems(contas::grupos(t_)); });
    // Qt selects the first item when an empty combo box is filled. Without this reset a new
    // account would start with a status and a group nobody chose.
    for (QComboBox* c : {a2, A5, a7}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    A4->setText(QStringLiteral("0,00"));
    A9->setText(QStringLiteral("0,00"));
}

contas::Conta EditorContas::daTela() const {
    // Text that is no calendar date, such as 31/02/2026, counts as no settlement date. The save
    // has already refused such text by then, through A8->confere().
    const QDate em = QDate::fromString(A8->text(), QStringLiteral("dd/MM/yyyy"));
    // Conta is filled by position and all its members are strings, so two swapped values would
    // still compile and be stored in each other's column. Keep this in step with the struct.
    return {A1->text(), A4->text(), A3->text(), a2->currentText(), A11->text(), A5->currentText(),
            a7->currentText(), em.isValid() ? A8->text() : QString(), A9->text(), A10->text(),
            A6->toPlainText()};
}

// Fills the boxes from the account whose code is in NR. A linhaPedida_ above zero picks that very
// row; otherwise the first row of the code is read. When no row is found, the boxes and the stamp
// stay as they were.
void EditorContas::busca() {
    tenta([&] {
        Carimbo lido;
        const auto c = contas::le(t_, NR->text(), &lido, linhaPedida_);
        if (!c) return;
        // The stamp is kept from the same read that fills the boxes: it is what the save compares
        // with the stored row, so it must describe exactly what the user sees.
        carimbo_ = lido;
        A1->setText(c->vencimento);
        A4->setText(c->valor);
        A3->setText(c->documento);
        a2->setEditText(c->status);
        A11->setText(c->descritivo);
        A5->setEditText(c->nome);
        a7->setEditText(c->grupo);
        A8->setText(c->quitadoEm);
        A9->setText(c->valorQuitado);
        A10->setText(c->boleto);
        A6->setPlainText(c->obs);
    });
}

void EditorContas::limpa() {
    // The stamp and the code in NR are cleared together. An empty NR is what makes the next save
    // create an account, and an old stamp must not stay behind to describe it.
    carimbo_ = {};
    for (QLineEdit* l : {static_cast<QLineEdit*>(A1), A3, A11, static_cast<QLineEdit*>(A8), A10}) l->clear();
    for (QComboBox* c : {a2, A5, a7}) c->setEditText(QString());
    A6->clear();
    A4->setText(QStringLiteral("0,00"));
    A9->setText(QStringLiteral("0,00"));
    NR->clear();
    A1->setFocus(Qt::OtherFocusReason);
}

void EditorContas::grava() {
    if (!direito(t_.area, QStringLiteral("GRAVAR"))) return;
    // What the boxes' leaving rules would have made of a text typed and saved at once with the
    // picture (which takes no focus): the status, the due date, the quotes.
    a2->setEditText(contas::normalizaStatus(t_, a2->currentText()));
    // A date that is not a calendar date is refused, never replaced: the due date (empty: today)
    // and the settlement date (may stay empty).
    if (!A1->confere() || !A8->confere()) return;
    // Done before daTela(), so the checks, the search for an earlier posting and the stored row
    // all use the same text. For example, a quote, a blank and NF 12 becomes NF 12: quotes go
    // first, then the blanks they were hiding.
    A3->setText(contas::semAspas(A3->text()));
    A11->setText(contas::semAspas(A11->text()));
    const contas::Conta c = daTela();
    switch (contas::confere(t_, c)) {
    // Reached for an empty text, one that is no number, and zero, so the 0,00 the box starts with
    // is refused here too. The tab is changed first so that the refused box is visible.
    case contas::Recusa::Valor:
        SSTab1->setCurrentIndex(0);
        recusaCampo(A4, QStringLiteral("O campo [Valor], não pode ficar em branco."));
        return;
    // confere() only says that the amount failed; confereCentavos is asked again for the
    // particular reason to show.
    case contas::Recusa::ValorEmCentavos:
        SSTab1->setCurrentIndex(0);
        recusaCampo(A4, mensagemFalhaValor(confereCentavos(c.valor)));
        return;
    // Checked whatever the status, so a bad settled amount stops an open account as well.
    case contas::Recusa::QuitadoEmCentavos:
        recusaCampo(A9, mensagemFalhaValor(confereCentavos(c.valorQuitado)));
        return;
    case contas::Recusa::Nome:
        SSTab1->setCurrentIndex(0);
        recusaCampo(A5, QStringLiteral("O campo [%1], não pode ficar em branco.").arg(t_.rotuloNome));
        return;
    // Only for a settled account: setting the status and leaving the amount at 0,00 ends here.
    case contas::Recusa::ValorQuitado:
        recusaCampo(A9, QStringLiteral("O campo [%1], não pode ficar em branco.").arg(t_.rotuloValorQuitado));
        return;
    case contas::Recusa::Nenhuma: break;
    }
    const QString falha = QStringLiteral("Não foi possível gravar a conta; nada foi alterado.");
    // The posting question comes before the write, so the settlement and its cash-book entry are
    // written together or not at all. A settlement the book already holds is named in the question.
    contas::Lancar lancar = contas::Lancar::Nao;
    // Three outcomes: a no to the question saves the account without a posting, a yes with no
    // posting found gives SeNaoLancada, and a yes after being told of one gives DeNovo. An open
    // account is never asked about.
    if (contas::perguntaCaixa(t_, c)) {
        std::optional<contas::Lancada> ja;
        // A failed look-up ends the save. Going on would mean asking the plain question without
        // knowing whether the book already has the posting.
        if (!tenta(falha, [&] { ja = contas::lancada(t_, NR->text(), c, carimbo_.linha()); })) return;
        if (ja ? confirmaPadraoNao(contas::perguntaJaLancada(t_, *ja)) : confirma(t_.perguntaCaixa))
            lancar = ja ? contas::Lancar::DeNovo : contas::Lancar::SeNaoLancada;
    }
    // Runs twice at most: only SeNaoLancada can come back with a posting found, and the answer
    // then turns it into DeNovo or Nao, neither of which looks again.
    for (;;) {
        contas::Gravacao g;
        // On failure, including an account changed since it was loaded, the boxes, the code and
        // the stamp stay as they are and the user's text is kept.
        if (!tenta(falha, [&] { g = contas::grava(t_, NR->text(), c, lancar, carimbo_); })) return;
        if (!g.jaLancada) {
            // Code and stamp now describe the row just written. Without the code, saving again
            // would create a second account; with the old stamp, it would be refused as changed.
            NR->setText(g.codigo);
            carimbo_ = g.carimbo;
            break;
        }
        // Posted meanwhile by another copy of the program: asked again, knowing it.
        lancar = confirmaPadraoNao(contas::perguntaJaLancada(t_, *g.jaLancada)) ? contas::Lancar::DeNovo
                                                                                  : contas::Lancar::Nao;
    }
    msg(QStringLiteral("Operação realizada com sucesso."));
    if (confirma(QStringLiteral("Deseja limpar a tela para um novo cadastro?"))) limpa();
}

// The ledger decides which register is offered: clients for receivables, suppliers for payables.
void EditorContas::pesquisaNome() { listaNomesDoCadastro(A5, t_.pessoas()); }

void EditorContas::abreGrupos() { mostraGrupos(); }

// Applies the leaving rules of the boxes and the key rule of the slip number. The branches that
// change text let the event go on; only a refused or replaced key, or a completed name, is
// swallowed.
bool EditorContas::eventFilter(QObject* o, QEvent* e) {
    const bool doStatus = o == a2 || o == a2->lineEdit();
    if (doStatus && e->type() == QEvent::FocusIn && a2->currentText().isEmpty()) a2->setEditText(t_.aberta);
    if (doStatus && e->type() == QEvent::FocusOut && focoDoUsuario(e))
        a2->setEditText(contas::normalizaStatus(t_, a2->currentText()));
    if ((o == A3 || o == A11) && e->type() == QEvent::FocusOut && focoDoUsuario(e)) {
        auto* l = static_cast<QLineEdit*>(o);
        l->setText(contas::semAspas(l->text()));
    }
    if (o == A10 && e->type() == QEvent::KeyPress) {
        // The slip number takes the keys of a money box.
        const QString t = static_cast<QKeyEvent*>(e)->text();
        // Keys without a printable character, such as Backspace or the arrows, skip the rule and
        // reach the box normally.
        if (t.size() == 1 && t.at(0).isPrint()) {
            // sonumero may change tecla. A result of 0 refuses the key; a changed one is inserted
            // here, at the cursor and over any selection, and the typed key is swallowed so that
            // both don't appear.
            int tecla = t.at(0).unicode();
            if (sonumero(A10->text(), tecla) == 0) return true;
            if (tecla != t.at(0).unicode()) {
                A10->insert(QString(QChar(char16_t(tecla))));
                return true;
            }
        }
    }
    if ((o == A5 || o == A5->lineEdit()) && completaDigitado(o, e, A5)) return true;
    return EditorFinanceiro::eventFilter(o, e);
}

// --- the groups

GrupoContas::GrupoContas(const QString& nomeForm, const contas::TipoConta& t) : Form(nomeForm), t_(t) {
    setWindowTitle(QStringLiteral("Cadastro de Grupo"));
    janelaSemMoldura(this, QColor(0xC0, 0xC0, 0xC0), 7800, 6555);
    Image7 = new QLabel(this);
    Image7->setObjectName(QStringLiteral("Image7"));
    Image7->setGeometry(0, 0, width(), px(1155));
    Image7->setStyleSheet(QStringLiteral("background: #0F446C; color: white; font: bold 14pt 'Verdana';"));
    Image7->setText(QStringLiteral("x  "));
    Image7->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label4 = new QLabel(QStringLiteral("Cadastro de Grupo"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(px(600), px(300), px(6000), px(500));
    Label4->setStyleSheet(QStringLiteral("color: white; font: 18pt 'Verdana'; background: transparent;"));
    Label1 = new QLabel(QStringLiteral("Esc - volta"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(px(6240), px(780), px(1500), px(300));
    Label1->setStyleSheet(QStringLiteral("color: white; font: 9.75pt 'Verdana'; background: transparent;"));
    // These labels lie over the blue band; letting the mouse through them makes a click on their
    // text reach Image7, which closes the window.
    for (QLabel* l : {Label4, Label1}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label21 = new QLabel(QStringLiteral("Digite o Grupo e clique em grava"), this);
    Label21->setObjectName(QStringLiteral("Label21"));
    Label21->setGeometry(px(600), px(1500), px(6500), px(360));
    Label21->setStyleSheet(QStringLiteral("color: #404040; font: bold 12pt 'Arial';"));
    A1 = comboEditavel(QStringLiteral("A1"), 16, this);
    A1->setGeometry(px(600), px(1920), px(4215), px(600));
    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("Grava"), this);
    Image2->setGeometry(px(5040), px(1920), px(1845), px(600));
    Image2->setStyleSheet(QStringLiteral("QPushButton { background: #27ae60; color: white; font: bold 12pt; border: none; }"));
    Grid1 = new Grade(QStringLiteral("Grid1"), {QStringLiteral("Grupos  cadastrados") + QString(47, u' ')}, this);
    Grid1->setGeometry(px(600), px(2880), px(6255), px(2415));
    Grid1->horizontalHeader()->setStretchLastSection(true);
    Label3 = new QLabel(QStringLiteral("Para apagar de um duplo clique sobre o nome"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(px(600), px(5400), px(6800), px(360));
    Label3->setStyleSheet(QStringLiteral("color: #404040; font: bold 12pt 'Arial';"));
    for (QObject* o : {static_cast<QObject*>(A1), static_cast<QObject*>(A1->lineEdit())}) o->installEventFilter(this);
    Image7->installEventFilter(this);
    connect(Image2, &QPushButton::clicked, this, &GrupoContas::grava);
    // A double click in any column deletes the group at once, with no question asked.
    connect(Grid1, &Grade::duploClique, this, [this](int linha, int) { apaga(linha); });
}

void GrupoContas::carrega() {
    centraliza(this);
    Grid1->verticalHeader()->setMinimumSectionSize(px(450));
    Grid1->verticalHeader()->setDefaultSectionSize(px(450));
    // Opening the window leaves the editor's group box alone; only a change to the groups rebuilds
    // it.
    preenche(false);
}

// Reloads the names into this window and, when editorTambem is set, into the editor's box too,
// which also loses its text until fecha() writes it back. a7_ is tested because it may be null.
void GrupoContas::preenche(bool editorTambem) {
    A1->clear();
    if (editorTambem && a7_) a7_->clear();
    std::vector<Nomeado> lidos;
    // If the read fails, lidos stays empty and so do the lists, rather than showing names that may
    // be out of date.
    tenta([&] { lidos = contas::gruposListados(t_); });
    QStringList nomes;
    std::vector<Grade::Linha> linhas;
    for (const Nomeado& n : lidos) {
        nomes << n.nome;
        // The stamp goes with the name so that a deletion hits the row shown, even if another row
        // has the same name.
        linhas.push_back({{n.nome}, false, -1, {}, n.carimbo});
    }
    A1->addItems(nomes);
    if (editorTambem && a7_) a7_->addItems(nomes);
    Grid1->preenche(std::move(linhas));
    Grid1->listra();
    // Undoes the selection Qt makes when an empty combo box is filled; otherwise closing the
    // window would hand the first group to the editor.
    A1->setCurrentIndex(-1);
    A1->setEditText(QString());
    if (editorTambem && a7_) {
        a7_->setCurrentIndex(-1);
        a7_->setEditText(QString());
        A1->setFocus(Qt::OtherFocusReason);
    }
}

void GrupoContas::grava() {
    const QString nome = A1->currentText();
    if (nome.isEmpty()) {
        recusaCampo(A1, QStringLiteral("O campo [Grupo], não pode ficar em branco."));
        return;
    }
    if (!tenta(QStringLiteral("Não foi possível gravar o grupo; nada foi alterado."), [&] {
        contas::incluiGrupo(t_, nome);
    })) return;
    msg(QStringLiteral("Operação realizada com sucesso."));
    preenche(true);
}

void GrupoContas::apaga(int linha) {
    if (!tenta(QStringLiteral("Não foi possível apagar o grupo; nada foi alterado."), [&] {
        // A group changed since it was listed is refused and the list is left alone; only a
        // deletion that worked refills both boxes.
        contas::apagaGrupo(t_, Grid1->carimbo(linha));
    })) return;
    preenche(true);
}

// Both ways out, Esc and a click on the band, come through here. The text of A1 goes to the editor
// as it stands, so an empty one empties the editor's group; it is read before the window is
// unloaded.
void GrupoContas::fecha() {
    if (a7_) a7_->setEditText(A1->currentText());
    descarrega();
}

bool GrupoContas::teclaForm(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape) return false;
    fecha();
    return true;
}

bool GrupoContas::eventFilter(QObject* o, QEvent* e) {
    if (o == Image7 && e->type() == QEvent::MouseButtonPress) {
        fecha();
        return true;
    }
    if ((o == A1 || o == A1->lineEdit()) && completaDigitado(o, e, A1)) return true;
    return Form::eventFilter(o, e);
}

// --- the two ledgers

receber_grupo::receber_grupo() : GrupoContas(QStringLiteral("receber_grupo"), contas::receber()) {}
pagar_grupo::pagar_grupo() : GrupoContas(QStringLiteral("pagar_grupo"), contas::pagar()) {}

receber_grava::receber_grava()
    : EditorContas(QStringLiteral("receber_grava"), contas::receber(), MenuFinanceiro::receberGrava()) {}
pagar_grava::pagar_grava() : EditorContas(QStringLiteral("pagar_grava"), contas::pagar(), MenuFinanceiro::pagarGrava()) {}

// The editor's box is handed over before the window opens, since fecha() and the refills write to
// it. Each ledger opens its own window, so the groups of one never appear in the other.
void receber_grava::mostraGrupos() {
    receber_grupo& g = form<receber_grupo>();
    g.defineEditor(a7);
    dialogs().modal(&g);
}
void pagar_grava::mostraGrupos() {
    pagar_grupo& g = form<pagar_grupo>();
    g.defineEditor(a7);
    dialogs().modal(&g);
}

receber_inicial::receber_inicial()
    : ListaContas(QStringLiteral("receber_inicial"), contas::receber(), MenuFinanceiro::receberInicial()) {}
pagar_inicial::pagar_inicial() : ListaContas(QStringLiteral("pagar_inicial"), contas::pagar(), MenuFinanceiro::pagarInicial()) {}

// Ties each list to the editor of its own ledger; novaConta and duploClique reach the editor only
// through this.
EditorContas& receber_inicial::editor() { return form<receber_grava>(); }
EditorContas& pagar_inicial::editor() { return form<pagar_grava>(); }

}  // namespace cavoro
