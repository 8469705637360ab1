/*
 * Lists service orders with their count and sums, and opens, creates or deletes them from the
 * grid. The load step fills the grid at once through mostraLista; every search the user starts
 * goes through pesquisa, which feeds the grid in pages and has the sums worked out apart from it.
 * Both raise the same listing counter, which tells a late sum whether its list is still on the
 * screen. The last search is remembered, so a change of the file can run it again.
 */
#include "service_orders/ordemdeservico.h"
#include "common/ui/releitura.h"
#include "common/ui/figuranatela.h"
#include "service_orders/arquivos.h"

#include "common/clock.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/rights.h"
#include "service_orders/ordemdeservico_grava.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>

namespace cavoro {
namespace {

const QString kArea = area::OrdServicos;

// A sum as the bottom line shows it: a bare 0 when nothing was listed.
QString soma(const QString& prefixo, Money v, bool vazia) {
    // `vazia` tells an empty list from one whose sum is zero: the first shows a plain 0, the
    // second a zero with two decimals.
    return prefixo + (vazia ? QStringLiteral("0") : v.format(u"###,##0.00"));
}

}  // namespace

ordemdeservico::ordemdeservico() : TelaCadastro(QStringLiteral("ordemdeservico"), QStringLiteral("Ordem de Serviço"), false) {
    auto* g = new QGridLayout;
    corpo->addLayout(g);
    cabecalho = new CabecalhoPeriodo(this, g, CabecalhoPeriodo::Estilo::Cadastro, CabecalhoPeriodo::Legendas::Separadas,
                                     QStringLiteral("Image2"), QStringLiteral("Busca"), QStringLiteral("Data"));
    // The controls come from the period header; these members are only pointers to them, assigned
    // in the order controles() gives.
    std::tie(D1, Command25, D2, Command1, Image2) = cabecalho->controles();
    for (QLineEdit* e : {D1, D2}) e->setFixedWidth(170);
    Image6 = new Figura(QStringLiteral("Image6"), QStringLiteral("F1 Nova Ord. Serviço"), this);
    Image6->setMinimumSize(200, 42);
    g->addWidget(Image6, 1, 6);

    A1 = cabecalho->caixaBusca(QStringLiteral("A1"));
    Image7 = new Figura(QStringLiteral("Image7"), QStringLiteral("Busca"), this);
    A6 = comboEditavel(QStringLiteral("A6"), 15.75, this);
    // Needed for the completion of typed text: eventFilter hands the events of this box to
    // completaDigitado.
    A6->installEventFilter(this);
    Image11 = new Figura(QStringLiteral("Image11"), QStringLiteral("Busca"), this);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Ver todos"), this);
    Image12->setMinimumSize(127, 42);
    g->addWidget(legendaCadastro(QStringLiteral("Digite uma parte do nome do cliente"), this), 2, 0, 1, 4);
    g->addWidget(legendaCadastro(QStringLiteral("Selecione  o  status"), this), 2, 5);
    g->addWidget(A1, 3, 0, 1, 4);
    g->addWidget(Image7, 3, 4);
    g->addWidget(A6, 3, 5);
    g->addWidget(Image11, 3, 6);
    g->addWidget(Image12, 3, 7);

    // duploClique relies on this column order: 0 edits, 1 deletes, 3 holds the client and 5 the
    // order number.
    Grid1 = gradeCadastro({pad(QStringLiteral("Edita"), 10), pad(QStringLiteral("Apaga"), 8),
                           pad(QStringLiteral("Data"), 20), QStringLiteral("Cliente"),
                           pad(QStringLiteral("Status"), 34), pad(QStringLiteral("Nr. O.S."), 11)},
                          this);
    Grid1->linhasDeFiguras();
    Grid1->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    corpo->addWidget(Grid1, 1);

    auto* base = new QHBoxLayout;
    NR = legendaCadastro(QStringLiteral("0"), this);
    TS = legendaCadastro(QStringLiteral("0"), this);
    TP = legendaCadastro(QStringLiteral("0"), this);
    tt = legendaCadastro(QStringLiteral("0"), this);
    int i = 0;
    // The labels and `nomes` are paired by position through `i`, so a label added here needs its
    // name at the same place there, or the index runs past the array.
    for (QLabel* l : {NR, TS, TP, tt}) {
        static const char* nomes[] = {"NR", "TS", "TP", "tt"};
        l->setObjectName(QString::fromLatin1(nomes[i++]));
        QFont f = l->font();
        f.setPointSizeF(12);
        l->setFont(f);
        base->addWidget(l, 1);
    }
    corpo->addLayout(base);

    setTabOrder(D1, D2);
    setTabOrder(D2, A1);
    setTabOrder(A1, A6);

    connect(Image2, &QPushButton::clicked, this, &ordemdeservico::periodo);
    connect(Image11, &QPushButton::clicked, this, &ordemdeservico::status);
    connect(Image12, &QPushButton::clicked, this, &ordemdeservico::todas);
    connect(Image7, &QPushButton::clicked, this, &ordemdeservico::cliente);
    connect(Image6, &QPushButton::clicked, this, &ordemdeservico::novaOrdem);
    connect(Grid1, &Grade::duploClique, this, &ordemdeservico::duploClique);
    acompanhaArquivos(this, {&arq::cavoro14()}, [this] {
        if (busca_) {
            // Passing the remembered striping keeps a client search unstriped when it is listed
            // again.
            pesquisa(*busca_, listrada_);
            return;
        }
        // Uses the dates kept at load, not the date boxes, which the user may have changed since
        // without searching.
        tenta(QStringLiteral("Não foi possível ler as ordens de serviço."),
              [&] { mostraLista(os::listaPeriodo(periodoInicial_.first, periodoInicial_.second)); });
        NR->setText(QStringLiteral("Total de  O.S. : ") + NR->text());
    });
}

void ordemdeservico::carrega() {
    TelaCadastro::carrega();
    cabecalho->definePeriodo(hoje().addDays(-7), hoje());
    tenta(QStringLiteral("Não foi possível ler as ordens de serviço."), [&] {
        A6->addItems(os::statuses());
        // Kept before the list is read, as the refresh falls back on this period until a first
        // search is made.
        periodoInicial_ = {cabecalho->de(), cabecalho->ate()};
        mostraLista(os::listaPeriodo(cabecalho->de(), cabecalho->ate()));
    });
    // Qt selects the first item when items are added to an empty combo box, so the text is cleared
    // after addItems; otherwise the status box would open with a status already in it.
    A6->setEditText(QString());
    // mostraLista leaves the bare count in NR. Only the load step's list gets this caption, here
    // and when it is refreshed; searches show the number alone.
    NR->setText(QStringLiteral("Total de  O.S. : ") + NR->text());
}

void ordemdeservico::mostraLista(const os::Lista& l) {
    // Makes any sum still being worked out for an earlier search stale, so it cannot overwrite the
    // labels set below.
    ++listagem_;
    Grid1->limpa();
    for (const os::LinhaLista& x : l.linhas) {
        // The four texts land in columns 2 to 5, after the two action columns. The stamp stays
        // with the row for duploClique to hand to the deletion.
        const int r = Grid1->adiciona({x.data, x.cliente, x.status, x.cd}, true, x.carimbo);
        Grid1->defineTexto(r, 1, QStringLiteral(" "));
    }
    Grid1->listra();
    const bool vazia = l.linhas.empty();
    NR->setText(QString::number(l.linhas.size()));
    TP->setText(soma(QStringLiteral("Produtos R$ "), l.produtos, vazia));
    TS->setText(soma(QStringLiteral("Serviços R$ "), l.servicos, vazia));
    tt->setText(soma(QStringLiteral("Total R$ "), l.total, vazia));
}

void ordemdeservico::pesquisa(const os::BuscaDeOrdens& busca, bool listrada) {
    // A local copy for the last lambda to compare with the member: if search 4 finishes its sums
    // after search 5 has begun, 4 no longer equals 5 and they are dropped.
    const int listagem = ++listagem_;
    // On a refresh `busca` refers to the value inside this very member; the assignment leaves that
    // value in place, so the reference stays valid below.
    busca_ = busca;
    listrada_ = listrada;
    comAmpulheta(QStringLiteral("Não foi possível ler as ordens de serviço."), [&] {
        // Shared, because the grid asks for further pages after this function has returned, and
        // each must continue where the last one stopped.
        auto leitor = std::make_shared<LeitorPaginado>(os::leitorDe(busca));
        Grid1->preenchePaginado(
            [leitor](int n) {
                std::vector<Grade::Linha> out;
                QStringList codigos;
                for (const Row& r : leitor->proxima(n)) {
                    const os::LinhaLista x = os::linhaDe(r);
                    out.push_back({{x.data, x.cliente, x.status, x.cd}, true});
                    codigos << x.cd;
                }
                // One call for the whole page instead of one per order. The stamps are matched by
                // position, so there must be one for each code, in the same order.
                std::vector<Carimbo> c = os::carimbos(codigos);
                for (size_t i = 0; i < out.size(); ++i) out[i].carimbo = std::move(c[i]);
                return out;
            },
            listrada);
    });
    // Stands in until the sums arrive, so the figures of the previous list are not taken for this
    // one's.
    for (QLabel* l : {NR, TP, TS, tt}) l->setText(QStringLiteral("…"));
    mostraFiguraNosRotulos(
        {QStringLiteral("ordemdeservico.") + busca.chave, {&arq::cavoro14()},
         [busca] {
             // May run off the screen's thread, so it works on its own copy of the search and
             // touches no widget.
             const os::Resumo r = os::resumoDe(busca);
             const bool vazia = r.ordens == 0;
             // The order of these parts must match the labels passed below: NR, TP, TS, tt.
             return QStringList{QString::number(r.ordens), soma(QStringLiteral("Produtos R$ "), r.produtos, vazia),
                                soma(QStringLiteral("Serviços R$ "), r.servicos, vazia),
                                soma(QStringLiteral("Total R$ "), r.total, vazia)}
                 .join(u'\n');
         }},
        this, {NR, TP, TS, tt}, [this, listagem] { return listagem_ == listagem; });
}

void ordemdeservico::periodo() {
    // The dates are read only once the header has accepted them. The searches for all orders and
    // by client use no period and skip this check.
    if (!cabecalho->confere()) return;
    pesquisa(os::buscaPeriodo(cabecalho->de(), cabecalho->ate()));
}

void ordemdeservico::status() {
    if (!cabecalho->confere()) return;
    pesquisa(os::buscaStatus(cabecalho->de(), cabecalho->ate(), A6->currentText()));
}

void ordemdeservico::todas() { pesquisa(os::buscaTodas()); }

// The client search alone leaves its lines unstriped.
void ordemdeservico::cliente() { pesquisa(os::buscaCliente(A1->text()), false); }

void ordemdeservico::novaOrdem() { form<ordemdeservico_grava>().novo(); }

void ordemdeservico::duploClique(int linha, int coluna) {
    const QString numero = Grid1->texto(linha, 5);
    // A double click on any column puts the client's name in the search box, even if the action is
    // then refused.
    A1->setText(Grid1->texto(linha, 3));
    if (coluna == 1) {
        if (!confirmaExclusao(kArea, QStringLiteral("Confirma EXCLUSÃO da Ordem de Serviço? ") + numero)) return;
        // Its open receivables go too only when the user says so; settled ones always stay.
        int abertas = 0;
        // Counted before anything is deleted, so a failed read ends here with the order untouched.
        if (!tenta(QStringLiteral("A ordem de serviço não foi apagada."), [&] { abertas = os::contasAbertas(numero); }))
            return;
        // With no open receivables the question is skipped and `contas` is false.
        const bool contas = abertas > 0 && confirma(os::kPerguntaContasAbertas);
        // The order is identified by the row's stamp, not by its number. A failure returns here,
        // so the row leaves the grid only after the deletion has succeeded.
        if (!tenta(QStringLiteral("A ordem de serviço não foi apagada."), [&] { os::apagaOrdem(Grid1->carimbo(linha), contas); })) return;
        D1->setFocus(Qt::OtherFocusReason);
        Grid1->removeRow(linha);
    } else if (coluna == 0) {
        if (!direito(kArea, QStringLiteral("EDITAR"))) return;
        ordemdeservico_grava& g = form<ordemdeservico_grava>();
        // busca() takes no argument, so the number has to be in the editor's box before it is
        // called.
        g.NR->setText(numero);
        g.busca();
        g.mostra();
    }
}

bool ordemdeservico::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        novaOrdem();
        return true;
    }
    return TelaCadastro::teclaForm(e);
}

bool ordemdeservico::eventFilter(QObject* o, QEvent* e) {
    if (completaDigitado(o, e, A6)) return true;
    return TelaCadastro::eventFilter(o, e);
}

void mostraOrdemdeservico() { mostraNaFrente<ordemdeservico>(); }

}  // namespace cavoro
