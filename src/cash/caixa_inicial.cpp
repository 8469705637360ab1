/*
 * Lists cash entries, sums them in three tiles and shows the takings per payment method beside
 * them. A listing is either one day, read whole, or the entire book, read in pages; dataLista_
 * tells which, and rereading, takings and printing go by it, not by the date box. The takings are
 * therefore read after dataLista_ is set. Closing the till and printing use the texts in the
 * tiles, so they wait while the sums of the entire book are still being worked out.
 */
#include "cash/caixa_inicial.h"
#include "common/ui/releitura.h"
#include "common/ui/figuranatela.h"

#include "common/figuras.h"

#include "cash/arquivos.h"
#include "cash/caixa_abrecx.h"
#include "cash/caixa_grava.h"
#include "catalogue/caixavalor.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/clock.h"
#include "common/ui/dialogs.h"
#include "common/ui/impressao.h"
#include "common/ui/rights.h"
#include "sales/arquivos.h"
#include "common/ui/cale.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace cavoro {
namespace {

// The tiles, the takings and the sums of the entire book share this format, and the tile's text is
// also what the till closing receives.
const QString kFmt = QStringLiteral("###,##0.00");

// The blanks around a title are kept: "  Edita   | Apaga  " gives "  Edita   " and " Apaga  ".
QStringList colunas(const QString& formato) { return formato.split(u'|'); }

// A coloured tile: its caption above, the amount in white.
QLabel* ladrilho(QWidget* pai, QHBoxLayout* linha, const QString& nomeValor, const QString& legenda,
                 const QString& cor) {
    // Inside this function the name caixa is the tile and hides the namespace caixa.
    auto* caixa = new QWidget(pai);
    caixa->setStyleSheet(QStringLiteral("background-color: %1;").arg(cor));
    caixa->setFixedHeight(72);
    auto* v = new QVBoxLayout(caixa);
    v->setContentsMargins(10, 4, 10, 4);
    auto* l = new QLabel(legenda, caixa);
    l->setStyleSheet(QStringLiteral("color: white; font: bold 11pt 'Verdana';"));
    auto* valor = new QLabel(QStringLiteral("0,00"), caixa);
    valor->setObjectName(nomeValor);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valor->setStyleSheet(QStringLiteral("color: white; font: bold 18pt 'Verdana';"));
    v->addWidget(l);
    v->addWidget(valor);
    // Equal stretch lets the tiles share the width left in the row.
    linha->addWidget(caixa, 1);
    // The caller gets the amount's label, not the tile, since the amount is the part that changes
    // later.
    return valor;
}

}  // namespace

caixa_inicial::caixa_inicial()
    : TelaFinanceira(QStringLiteral("caixa_inicial"), QStringLiteral("Caixa"), MenuFinanceiro::caixaInicial()) {
    auto* topo = new QHBoxLayout;
    auto* legenda = legendaCadastro(QStringLiteral("Data Movimento"), this);
    D1 = new CaixaData(QStringLiteral("D1"), this);
    Command25 = botaoCalendario(QStringLiteral("Command25"), this);
    Command25->setObjectName(QStringLiteral("Command25"));
    // A click on the calendar button leaves the keyboard focus where it was.
    Command25->setFocusPolicy(Qt::NoFocus);
    Command25->setFixedWidth(36);
    Image10 = new Figura(QStringLiteral("Image10"), QStringLiteral("Pesquisa"), this);
    Image6 = new Figura(QStringLiteral("Image6"), QStringLiteral("Ver todos"), this);
    auto* datas = new QVBoxLayout;
    datas->addWidget(legenda);
    auto* linhaData = new QHBoxLayout;
    linhaData->addWidget(D1);
    linhaData->addWidget(Command25);
    linhaData->addWidget(Image10);
    linhaData->addWidget(Image6);
    datas->addLayout(linhaData);
    topo->addLayout(datas);
    topo->addSpacing(20);
    T1 = ladrilho(this, topo, QStringLiteral("T1"), QStringLiteral("Crédito"), QStringLiteral("#1f5fa8"));
    T2 = ladrilho(this, topo, QStringLiteral("T2"), QStringLiteral("Débito"), QStringLiteral("#c0392b"));
    T3 = ladrilho(this, topo, QStringLiteral("T3"), QStringLiteral("Saldo"), QStringLiteral("#27ae60"));
    corpo->addLayout(topo);

    // The order of these columns is a contract: duploClique() takes 0 as edit, 1 as delete, 2 as
    // the description and 7 as the code, and both ways of filling the list give six texts for
    // columns 2 to 7.
    Grid1 = gradeCadastro(colunas(QStringLiteral(
                              "  Edita   | Apaga  | Descritivo                                 | Documento  | Crédito          "
                              "| Débito           | Forma                   |Controle  ")),
                          this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->linhasDeFiguras();
    Grid1->horizontalHeader()->setStretchLastSection(true);

    auto* meio = new QHBoxLayout;
    meio->addWidget(Grid1, 1);
    auto* lado = new QVBoxLayout;
    Gridrece = gradeCadastro(colunas(QStringLiteral("Forma de Recebimento         |  Valor                  ")), this);
    Gridrece->setObjectName(QStringLiteral("Gridrece"));
    Gridrece->verticalHeader()->setMinimumSectionSize(px(350));
    Gridrece->verticalHeader()->setDefaultSectionSize(px(350));
    Gridrece->horizontalHeader()->setStretchLastSection(true);
    Gridrece->setColumnWidth(0, 180);
    // Its padded titles are wider than the narrow column: from the left they show whole.
    Gridrece->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Gridrece->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Gridrece->setFixedWidth(330);
    lado->addWidget(Gridrece, 1);
    // Both totals start from an empty amount and get their figures in recebimentos().
    Label4 = legendaCadastro(caixa::rotuloTotalVendas(Money()), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label5 = legendaCadastro(caixa::rotuloTotalDescontos(Money()), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    lado->addWidget(Label4);
    lado->addWidget(Label5);
    meio->addLayout(lado);
    corpo->addLayout(meio, 1);

    auto* botoes = new QHBoxLayout;
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Abre Caixa"), this);
    Image13 = new Figura(QStringLiteral("Image13"), QStringLiteral("Fecha Caixa"), this);
    Image14 = new Figura(QStringLiteral("Image14"), QStringLiteral("Novo Cadastro"), this);
    Image15 = new Figura(QStringLiteral("Image15"), QStringLiteral("Imprimir\nFORMATO CUPOM"), this);
    for (Figura* f : {Image12, Image13, Image14, Image15}) {
        f->setMinimumHeight(50);
        botoes->addWidget(f);
    }
    botoes->addStretch(1);
    corpo->addLayout(botoes);

    connect(Command25, &QPushButton::clicked, this, &caixa_inicial::calendario);
    connect(Image10, &QPushButton::clicked, this, &caixa_inicial::pesquisaComRecebimentos);
    connect(Image6, &QPushButton::clicked, this, &caixa_inicial::verTodos);
    connect(Grid1, &Grade::duploClique, this, &caixa_inicial::duploClique);
    connect(Image12, &QPushButton::clicked, this, &caixa_inicial::abreCaixa);
    connect(Image13, &QPushButton::clicked, this, &caixa_inicial::fechaCaixa);
    connect(Image14, &QPushButton::clicked, this, &caixa_inicial::novoCadastro);
    connect(Image15, &QPushButton::clicked, this, &caixa_inicial::imprime);
    connect(D1, &CaixaData::recebeuFoco, this, [] { cursorNormal(); });
    // The three files are the cash book and the two that recebimentos() reads, so a change in one
    // of them refreshes the listing on screen and not a date still being typed.
    acompanhaArquivos(this, {&arq::cavoro18(), &arq::cavoro10(), &arq::cavoro24()}, [this] { releLista(); });
}

void caixa_inicial::carrega() {
    TelaFinanceira::carrega();
    D1->defineData(hoje());
    // Set outside the read, so the takings below are those of today even when the book could not
    // be listed.
    dataLista_ = hoje();
    tenta([&] {
        const Db livro = Db::open(arq::cavoro18());
        mostraLista(caixa::lancamentosDoDia(livro, hoje()), true);
    });
    recebimentos();
}

void caixa_inicial::mostraLista(const caixa::ListaCaixa& l, bool listrada) {
    ++listagem_;
    // Each row carries the stamp of its entry, which duploClique() later uses to edit or delete
    // that very row.
    std::vector<Grade::Linha> linhas;
    linhas.reserve(l.linhas.size());
    for (const caixa::LinhaCaixa& x : l.linhas)
        linhas.push_back({{x.descritivo, x.documento, x.credito, x.debito, x.forma, x.cd}, true, -1, {}, x.carimbo});
    Grid1->preenche(std::move(linhas));
    if (listrada) Grid1->listra();
    T1->setText(l.creditos.format(kFmt));
    T2->setText(l.debitos.format(kFmt));
    T3->setText(l.saldo().format(kFmt));
}

void caixa_inicial::pesquisa() {
    // The date in the box listed again with that day's takings beside it, never the takings of
    // the day listed before; a date that is not one keeps the listing on screen, read again.
    if (lista(false)) recebimentos();
    else releLista();
}

void caixa_inicial::releLista() {
    // The listing on screen, not a date typed since without a search.
    if (!dataLista_.isValid()) {
        verTodos();
        return;
    }
    tenta([&] {
        const Db livro = Db::open(arq::cavoro18());
        mostraLista(caixa::lancamentosDoDia(livro, dataLista_), true);
    });
    recebimentos();
}

bool caixa_inicial::lista(bool listrada) {
    // A refused date ends here with the list, the tiles and dataLista_ untouched.
    if (!D1->confere()) return false;
    ampulheta();
    // The day is read once, so the entries listed and the day remembered for them cannot differ.
    const QDate dia = D1->data();
    tenta([&] {
        const Db livro = Db::open(arq::cavoro18());
        mostraLista(caixa::lancamentosDoDia(livro, dia), listrada);
        // Reached only after the list was read. When the read fails the old day stays, which is
        // still the one on screen, and the takings that follow are read for it.
        dataLista_ = dia;
    });
    cursorNormal();
    // True means that the date was accepted, not that the read succeeded.
    return true;
}

void caixa_inicial::pesquisaComRecebimentos() {
    if (lista(true)) recebimentos();
}

void caixa_inicial::recebimentos() {
    Gridrece->limpa();
    recebidos_.clear();
    // Kept outside the read: if that fails, r is still empty and the panel shows no methods,
    // rather than those of another day.
    caixa::Recebimentos r;
    tenta([&] {
        const Db formas = Db::open(arq::cavoro10());
        const Db pagamentos = Db::open(arq::cavoro24());
        r = caixa::recebimentosDoDia(formas, pagamentos, dataLista_);
    });
    for (const auto& [forma, valor] : r.porForma) Gridrece->adiciona({forma, valor.format(kFmt)});
    // The amounts are kept as Money for the printed summary, which does not read them back from
    // the grid.
    recebidos_ = r.porForma;
    Gridrece->listra();
    Label4->setText(caixa::rotuloTotalVendas(r.totalVendas));
    Label5->setText(caixa::rotuloTotalDescontos(r.totalDescontos));
}

void caixa_inicial::verTodos() {
    // The whole book: rows as they scroll into view; the totals of every entry from the sums the
    // book keeps, worked out off the screen's thread.
    const int listagem = ++listagem_;
    dataLista_ = QDate();  // the summary says "todas as datas"
    // The grid asks for rows after this method has returned. The shared pointer keeps the reader
    // alive and at its place between one page and the next.
    auto leitor = std::make_shared<LeitorPaginado>(caixa::leitorDeTodos());
    Grid1->preenchePaginado(
        [leitor](int n) {
            std::vector<Grade::Linha> out;
            for (const Row& r : leitor->proxima(n)) {
                // The row has the same shape as in mostraLista(), so a double click works alike in
                // both listings.
                const caixa::LinhaCaixa x = caixa::linhaDe(r);
                out.push_back({{x.descritivo, x.documento, x.credito, x.debito, x.forma, x.cd}, true, -1, {}, x.carimbo});
            }
            return out;
        },
        true);
    // This text is also the mark that the sums are pending: fechaCaixa() and imprime() compare T3
    // with it, so the three places must change together.
    for (QLabel* t : {T1, T2, T3}) t->setText(QStringLiteral("…"));
    mostraFiguraNosRotulos(
        {QStringLiteral("caixa_inicial.todos"), {&arq::cavoro18()},
         [] {
             // Runs away from the screen's thread, so it captures nothing and touches no widget.
             // It returns one text of three lines in the order of T1, T2 and T3: credits of 500
             // and debits of 200 end with a balance of 300.
             const caixa::TotaisLivro t = caixa::totaisDoLivro();
             return t.creditos.format(kFmt) + u'\n' + t.debitos.format(kFmt) + u'\n' + t.saldo().format(kFmt);
         }},
        this, {T1, T2, T3}, [this, listagem] { return listagem_ == listagem; });
}

void caixa_inicial::duploClique(int linha, int coluna) {
    const QString descritivo = Grid1->texto(linha, 2);
    const QString codigo = Grid1->texto(linha, 7);
    // A row without a code holds no entry to edit or delete.
    if (codigo.isEmpty()) return;
    // Column 1 deletes and column 0 edits; a double click elsewhere in the row does nothing.
    if (coluna == 1) {
        if (!confirmaExclusao(QStringLiteral("CAIXA"), QStringLiteral("Confirma EXCLUSÃO do lançamento? ") + descritivo)) return;
        if (!tenta(QStringLiteral("Não foi possível apagar o lançamento; nada foi alterado."), [&] {
            Db livro = Db::open(arq::cavoro18());
            // The row's stamp is passed rather than its code, because two rows may share a code.
            caixa::apagaLancamento(livro, Grid1->carimbo(linha));
        })) return;
        // Reached only after a deletion that succeeded; a refusal or a failure has already
        // returned with the list as it was.
        pesquisa();
        D1->setFocus(Qt::OtherFocusReason);
    } else if (coluna == 0) {
        // The right is asked before the editor is touched, so a refusal leaves the entry it was
        // showing.
        if (!direito(QStringLiteral("CAIXA"), QStringLiteral("EDITAR"))) return;
        caixa_grava& ed = form<caixa_grava>();
        ed.buscaLinha(Grid1->carimbo(linha));
        ed.mostra();
    }
}

// The till dialogs post their row, close and have this view list its date again.
void caixa_inicial::abreCaixa() { dialogs().modal(&form<caixa_abrecx>()); }

void caixa_inicial::fechaCaixa() {
    // The withdrawal proposed is the balance on screen, as the tile shows it; a negative
    // balance proposes nothing to take out.
    if (T3->text() == QStringLiteral("…")) aguardaFiguras();  // the book's balance, once it stands there
    // Read after the wait above, or the pending mark would be passed on as the balance.
    const QString saldo = caixa::retiradaProposta(T3->text());
    caixa_fechacx& f = form<caixa_fechacx>();
    // The proposal goes in before the dialog is run, so the user finds it there and can change it.
    f.A1->setText(saldo);
    dialogs().modal(&f);
}

void caixa_inicial::novoCadastro() { form<caixa_grava>().novo(); }

void caixa_inicial::imprime() {
    if (!confirma(QStringLiteral("Confirma impressão do Resumo de Caixa em formato cupom?"))) return;
    // The wait comes after the question, so declining costs no time, and before the tiles are
    // copied into the summary.
    if (T3->text() == QStringLiteral("…")) aguardaFiguras();
    caixa::ResumoDia r;
    r.empresa = nome->text();
    r.data = dataLista_;  // the totals printed are those of the listing, not of a date typed since
    r.creditos = T1->text();
    r.debitos = T2->text();
    r.saldo = T3->text();
    r.recebimentos = recebidos_;
    r.totalVendas = Label4->text();
    r.totalDescontos = Label5->text();
    imprimeCupom(caixa::linhasResumo(r), QStringLiteral("Resumo de Caixa"), {.negrito = true, .corte = false});
}

void caixa_inicial::calendario() {
    // d starts as the date in the box and is written back only when the calendar reports a choice.
    // The listing does not follow until a search is made.
    QDate d = D1->data();
    if (form<Cale>().GetDate(d, QStringLiteral("Data"), D1)) D1->defineData(d);
}

void mostraCaixaInicial() { form<caixa_inicial>().mostra(); }

}  // namespace cavoro
