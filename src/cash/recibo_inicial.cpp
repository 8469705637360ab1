/*
 * Lists receipts page by page and edits, deletes or prints the one double-clicked. Each search is
 * a closure kept in listagem_, run at once and again when the receipts file changes. Its run goes
 * through paginado, which gives the grid a reader for the rows and requests the total for the
 * label apart from them. Row actions use the stamp that each grid row carries.
 */
#include "cash/recibo_inicial.h"

#include "common/ui/releitura.h"
#include "cash/recibo_grava.h"
#include "common/clock.h"
#include "common/programfolder.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/ui/dialogs.h"
#include "common/ui/figuranatela.h"
#include "common/ui/rights.h"
#include "common/cadastro.h"
#include "cash/arquivos.h"
#include "reports/relatorio.h"

#include <QGridLayout>
#include <QHeaderView>

namespace cavoro {

recibo_inicial::recibo_inicial()
    : TelaFinanceira(QStringLiteral("recibo_inicial"), QStringLiteral("Recibo Avulso"), MenuFinanceiro::reciboInicial()) {
    auto* g = new QGridLayout;
    cabecalho = new CabecalhoPeriodo(this, g, CabecalhoPeriodo::Estilo::Financeiro);
    std::tie(D1, Command25, D2, Command1, Image10) = cabecalho->controles();
    std::tie(A1, Image13, Image12) = cabecalho->buscaNome();
    Image14 = new Figura(QStringLiteral("Image14"), QStringLiteral("Novo Cadastro"), this);
    g->addWidget(Image14, 1, 6);
    corpo->addLayout(g);

    // The three picture columns come first, so the texts from paginado start at column 3: date 3,
    // payer 4, value 5, code 6. duploClique reads the payer and the code by these indexes, so
    // moving a column means changing it too.
    Grid1 = gradeCadastro(QStringLiteral("  Edita   | Apaga  | Imprime  |  Data           | Cliente                    "
                                         "                                     |  Valor          | Controle")
                              .split(u'|'),
                          this);
    Grid1->linhasDeFiguras();
    // Each row: edit, delete and print pictures before its texts.
    Grid1->defineFiguras({QIcon(caminho(QStringLiteral("e.jpg"))), QIcon(caminho(QStringLiteral("a.jpg"))),
                          QIcon(caminho(QStringLiteral("p.jpg")))},
                         {QString(), QStringLiteral(" "), QStringLiteral("  ")});
    Grid1->horizontalHeader()->setStretchLastSection(true);
    corpo->addWidget(Grid1, 1);
    NR = cabecalho->rotuloTotal(QStringLiteral("NR"), QStringLiteral("0"));
    corpo->addWidget(NR);

    connect(Image10, &QPushButton::clicked, this, &recibo_inicial::pesquisaData);
    connect(Image13, &QPushButton::clicked, this, &recibo_inicial::pesquisaNome);
    connect(Image12, &QPushButton::clicked, this, &recibo_inicial::verTodos);
    connect(Image14, &QPushButton::clicked, this, &recibo_inicial::novoCadastro);
    connect(Grid1, &Grade::duploClique, this, &recibo_inicial::duploClique);
    acompanhaArquivos(this, {&arq::cavoro9()}, [this] {
        // listagem_ is empty until carrega has run, and calling an empty std::function throws.
        if (listagem_) listagem_();
    });
}

void recibo_inicial::carrega() {
    TelaFinanceira::carrega();
    cabecalho->definePeriodo(hoje(), hoje());
    const QDate d = hoje();
    lista([this, d] {
        // Both places of the key take the same day, so it equals the key pesquisaData builds for a
        // period of that one day.
        paginado(recibo::leitorDoPeriodo(d, d), QStringLiteral(".periodo.%1.%1").arg(d.toString(Qt::ISODate)),
                 [d] { return recibo::rotuloDoPeriodo(d, d); });
    });
}

// The closure outlives the call that made it, since file changes run it again. It must therefore
// hold copies of its dates or text, not references to the caller's locals.
void recibo_inicial::lista(std::function<void()> l) {
    listagem_ = std::move(l);
    listagem_();
}

void recibo_inicial::paginado(LeitorPaginado leitor, const QString& figura, std::function<QString()> rotulo) {
    // Numbers this listing so a total that arrives late can be recognised: if listing 4 is still
    // waiting when listing 5 starts, its test compares 5 with 4, fails, and the label is left to
    // listing 5.
    const int listagem = ++listagemAtual_;
    // The reader moves forward with each page. Behind a shared pointer, copies of the page
    // callback continue from one common position, and the reader lives as long as any of them.
    auto l = std::make_shared<LeitorPaginado>(std::move(leitor));
    Grid1->preenchePaginado([l](int n) {
        std::vector<Grade::Linha> out;
        for (const Row& r : l->proxima(n)) {
            const recibo::Listado x = recibo::listadoDe(r);
            out.push_back({{x.data, x.pagador, x.valor, x.codigo}, true, -1, {}, x.carimbo});
        }
        return out;
    });
    // Replaces the previous listing's total at once, so it is not shown beside the new rows while
    // the new one is awaited.
    NR->setText(QStringLiteral("…"));
    mostraFiguraNosRotulos({objectName() + figura, {&arq::cavoro9()}, std::move(rotulo)}, this, {NR},
                           [this, listagem] { return listagemAtual_ == listagem; });
}

void recibo_inicial::pesquisaData() {
    if (!cabecalho->confere()) return;
    // The dates are read once the header has accepted them and then stay fixed: editing the boxes
    // afterwards does not alter what a refresh lists.
    const QDate de = cabecalho->de(), ate = cabecalho->ate();
    comAmpulheta([&] {
        lista([this, de, ate] {
            paginado(recibo::leitorDoPeriodo(de, ate),
                     QStringLiteral(".periodo.%1.%2").arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate)),
                     [de, ate] { return recibo::rotuloDoPeriodo(de, ate); });
        });
    });
}

void recibo_inicial::pesquisaNome() {
    // An empty name lists every receipt: its rows come as the list scrolls too.
    const QString parte = A1->text();
    comAmpulheta([&] {
        // The copy of the text matters because duploClique writes the clicked payer into A1. A
        // refresh that read the box again would turn into a search for that payer.
        lista([this, parte] {
            paginado(recibo::leitorDoPagador(parte), QStringLiteral(".pagador.") + parte,
                     [parte] { return recibo::rotuloDoPagador(parte); });
        });
    });
}

void recibo_inicial::verTodos() {
    comAmpulheta([&] {
        lista([this] { paginado(recibo::leitorDeTodos(), QStringLiteral(".todos"), [] { return recibo::rotuloDeTodos(); }); });
    });
}

void recibo_inicial::novoCadastro() { form<recibo_grava>().novo(); }

// Columns 0, 1 and 2 edit, delete and print; a double click on another column only copies the
// payer into A1.
void recibo_inicial::duploClique(int linha, int coluna) {
    const QString codigo = Grid1->texto(linha, 6);
    A1->setText(Grid1->texto(linha, 4));
    if (coluna == 2) {
        if (confirma(QStringLiteral("Confirma IMPRESSÃO do recibo? ") + A1->text())) imprimir(codigo, {}, Grid1->carimbo(linha).linha());
    } else if (coluna == 1) {
        if (!confirmaExclusao(QStringLiteral("RECIBO AVULSO"), QStringLiteral("Confirma EXCLUSÃO do recibo? ") + A1->text())) return;
        if (!tenta(QStringLiteral("Não foi possível apagar o recibo; nada foi alterado."), [&] {
            apagaRegistro(arq::cavoro9(), Grid1->carimbo(linha));
        })) return;
        D1->setFocus(Qt::OtherFocusReason);
        // Reached only when the deletion succeeded, so a receipt that could not be deleted stays
        // in the grid.
        Grid1->removeRow(linha);
    } else if (coluna == 0) {
        if (!direito(QStringLiteral("RECIBO AVULSO"), QStringLiteral("EDITAR"))) return;
        recibo_grava& ed = form<recibo_grava>();
        ed.buscaLinha(Grid1->carimbo(linha));
        ed.mostra();
    }
}

// An empty `pdf` opens the preview, as the grid does; otherwise the report goes to that path. The
// rows are read before the report is opened, so a failed read returns false without showing
// anything of it.
bool recibo_inicial::imprimir(const QString& codigo, const QString& pdf, qint64 linha) {
    std::vector<Row> linhas;
    if (!tenta([&] { linhas = recibo::linhasImpressao(codigo, nome->text(), linha); })) return false;
    Relatorio r = Relatorio::abre(QStringLiteral("recibo.rpt"));
    r.dados(std::move(linhas)).parametro(QStringLiteral("empe1"), nome->text());
    return pdf.isEmpty() ? r.preview(this) : r.pdf(pdf);
}

}  // namespace cavoro
