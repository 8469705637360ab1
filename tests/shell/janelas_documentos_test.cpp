// The document windows (service-order editor and its payment, order editor, stock document editor
// and its payment, the sale screen) act only on the record they loaded: another copy of the program
// deleting that record and saving another, or changing it, makes their save or confirmation say so
// and write nothing; a deletion made in this copy's list clears or closes them.
#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "cash/formas_regras.h"
#include "catalogue/arquivos.h"
#include "catalogue/caixavalor.h"
#include "common/carimbo.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "common/ui/forms.h"
#include "orders/arquivos.h"
#include "orders/pedido.h"
#include "orders/pedido_grava.h"
#include "orders/pedido_regras.h"
#include "sales/arquivos.h"
#include "sales/venda.h"
#include "sales/venda_grava.h"
#include "sales/venda_impe.h"
#include "sales/venda_pesquisa.h"
#include "sales/venda_pesquisa_regras.h"
#include "service_orders/arquivos.h"
#include "service_orders/ordemdeservico.h"
#include "service_orders/ordemdeservico_fecha.h"
#include "service_orders/ordemdeservico_grava.h"
#include "service_orders/ordemdeservico_regras.h"
#include "stock/arquivos.h"
#include "stock/estoque_grava.h"
#include "stock/estoque_inicial.h"
#include "stock/estoque_pagamento.h"
#include "stock/estoque_regras.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// The two names tell the copies apart: kCliente goes into records stored by this process, kOutro
// into what the other process writes.
const QString kCliente = QStringLiteral("Maria Souza");
const QString kOutro = QStringLiteral("Outro da outra cópia");

// One method leads to Caixa and the other to Receber, so a payment split between them touches both
// kinds of record. Run it before any window or sale here uses Cartão or Boleto.
void cadastraFormas() {
    Db db = Db::open(arq::cavoro10());
    formas::gravaForma(db, "Cartão", "Caixa");
    formas::gravaForma(db, "Boleto", "Receber");
}

// Every row of the files, in the order stored: what a refused window must leave as it was.
QString despejo(const std::vector<const FileLayout*>& arquivos) {
    QString out;
    // The file name heads its rows, so equal rows in two files cannot be confused. Ordering by
    // rowid keeps the stored order, and a row deleted and inserted again at another place shows up
    // as a difference even if its text is the same.
    for (const FileLayout* a : arquivos) {
        out += a->fileName + u'\n';
        for (const Row& r : Db::open(*a).query(QStringLiteral("SELECT * FROM cada ORDER BY rowid"))) {
            for (int i = 0; i < r.size(); ++i) out += r.text(r.names().at(i)) + u'|';
            out += u'\n';
        }
    }
    return out;
}

// Gives the grid line whose cell holds the number. ADD_FAILURE does not stop the test, so a
// missing number is reported and -1 goes on to the caller.
int linhaDe(Grade* g, int coluna, const QString& numero) {
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->texto(r, coluna) == numero) return r;
    ADD_FAILURE() << "not listed: " << numero.toStdString();
    return -1;
}

// The list searched again (`busca`), then a double click on the line of `nr` (its number in column
// `coluna`) in column `acao`: 0 opens the record in its editor, 1 deletes it.
template <class Lista>
void naLista(void (Lista::*busca)(), int coluna, const QString& nr, int acao) {
    // Uses the list already loaded, or builds it, and repeats the search so that records stored
    // since the last one are listed before the line is looked up.
    Lista& lista = form<Lista>();
    (lista.*busca)();
    lista.duploClique(linhaDe(lista.Grid1, coluna, nr), acao);
}

// --- service orders

QString ordemServico(const QString& cliente, const QString& nr = {}) {
    // With nr left empty, as in the calls here, a new order is stored and its number returned. One
    // line of 100 agrees with the three totals of 100,00.
    return os::gravaOrdem(nr, {{"A1", cliente}, {"s23", "Aberta"}, {"data", "17/12/2026"}, {"vv2", "100,00"},
                               {"vv3", "100,00"}, {"vv5", "100,00"}},
                          {*os::novaLinha("1", "000003", "Troca de tela", "100", os::kServico)});
}

// Goes through the list as a user would, so the editor holds the record as it was at that moment.
// Later changes by the other copy are compared with that state.
ordemdeservico_grava& abreOrdemServico(const QString& nr) {
    naLista(&ordemdeservico::periodo, 5, nr, 0);
    ordemdeservico_grava& g = form<ordemdeservico_grava>();
    EXPECT_EQ(g.NR->text(), nr);
    return g;
}

// Fills the payment window without confirming it, so the caller decides what happens next. The
// parts 60 and 40 add up to the order's 100,00, and saiValor() must follow each pair before the
// next one overwrites the same two boxes.
ordemdeservico_fecha& recebimento(ordemdeservico_grava& g) {
    g.recebe();
    ordemdeservico_fecha& f = form<ordemdeservico_fecha>();
    f.a1->setEditText("Cartão");
    f.a2->setText("60");
    f.saiValor();
    f.a1->setEditText("Boleto");
    f.a2->setText("40");
    f.saiValor();
    f.A7->setEditText("ANA");
    return f;
}

// --- orders

pedidos::Pedido pedidoDe(const QString& cliente) {
    pedidos::Pedido p;
    p.D1 = "17/12/2026";
    p.OO[1] = pedidos::kStatus[0];
    p.OO[2] = "ANA";
    p.OO[3] = cliente;
    // Two units at 50 make the 100,00 in V2 and V4, and the single instalment covers that whole
    // amount. Change the three together.
    p.itens = {*pedidos::item("2", "Tinta", "000001", "UN", "50")};
    p.V2 = p.V4 = "100,00";
    p.parcelas = {pedidos::parcela("24/12/2026", "100,00", "Parcela", pedidos::kReceber)};
    return p;
}

// The order number stands in column 7 of this list, while the service orders and sales have theirs
// in column 5 and the stock documents in column 6.
pedido_grava& abrePedido(const QString& nr) {
    naLista(&pedido::listaPeriodo, 7, nr, 0);
    pedido_grava& g = form<pedido_grava>();
    EXPECT_EQ(g.NR->text(), nr);
    return g;
}

// --- stock documents

QString documentoEstoque(const QString& fornecedor) {
    // One line of 10,00 equals the document total, which is also the amount the payment case
    // enters. The number comes back in cd.
    return estoque::grava({"", fornecedor, "NF 9", estoque::kEntrada, "10,00", "0,00", "0,00", "0,00", "10,00",
                           {{"1", "", "Parafuso", "10,00"}}},
                          "30", QDate(2026, 12, 17))
        .cd;
}

estoque_grava& abreDocumento(const QString& cd) {
    naLista(&estoque_inicial::listaPeriodo, 6, cd, 0);
    estoque_grava& e = form<estoque_grava>();
    EXPECT_EQ(e.NR->text(), cd);
    // Set again by hand to the same 30 that documentoEstoque passes when storing, so that this box
    // does not differ from the stored document.
    e.MM->setText("30");
    return e;
}

// --- sales

Venda vendaDe(const QString& cliente) {
    Venda v;
    v.cli = cliente;
    // Four units at 25,00 come to 100,00, the sum that pagamentoVenda splits.
    v.adicionaLinha("000001", "Caneta", "000001", "4", Money::fromText(u"25,00"));
    return v;
}

// The split is fixed at 60,00 and 40,00, so total has to be 100,00; a sale with another value
// needs another grid.
Fechamento pagamentoVenda(const QString& total) {
    Fechamento f = Fechamento::novo(total, {});
    f.grade = {{"Cartão", "60,00"}, {"Boleto", "40,00"}};
    f.A1 = "Boleto";
    f.a7 = "ANA";
    return f;
}

// Returns the sale screen with the stored sale loaded; orca in its state carries the number and is
// empty when no stored sale is shown.
cavoro::venda& abreVenda(const QString& nr) {
    naLista(&venda_pesquisa::listaTodas, 5, nr, 0);
    cavoro::venda& v = form<cavoro::venda>();
    EXPECT_EQ(v.estado().orca, nr);
    return v;
}

// Unloads the payment windows before the editors or the sale screen they belong to. The last line
// carries out deletions left to deleteLater(), which would otherwise wait for an event loop and
// could leave an old window around for the next case.
void descarregaTudo() {
    descarrega<ordemdeservico_fecha>();
    descarrega<ordemdeservico_grava>();
    descarrega<ordemdeservico>();
    descarrega<pedido_grava>();
    descarrega<pedido>();
    descarrega<estoque_pagamento>();
    descarrega<estoque_grava>();
    descarrega<estoque_inicial>();
    descarrega<venda_impe>();
    descarrega<venda_pesquisa>();
    descarrega<cavoro::venda>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One window holding a stored record: how this copy stores and opens it, how the other copy
// deletes it and saves another record of the same kind or changes it, and what the stale window
// does then. `arquivos` are the files that window writes, the first one holding the record under
// `chave`.
struct Caso {
    // Also the key by which the child process finds the same case, so it must be unique in the
    // list.
    const char* nome;
    const char* chave;
    std::function<QString()> grava;                      // stores the record, gives its number
    std::function<void(test::Ambiente&, const QString&)> abre;
    std::function<void(const QString&)> apagaESalvaOutro;  // as the other copy
    std::function<void(const QString&)> altera;            // as the other copy
    // Tries to save or confirm in the window that abre left open, after the other copy has acted.
    std::function<void(test::Ambiente&, const QString&)> age;
    std::vector<const FileLayout*> arquivos;
    QStringList antes = {};  // what the window asks before it writes
};

const std::vector<Caso>& casos() {
    // Built once in each process. The lambdas capture nothing and get the number as an argument,
    // so the child can run the entry that its parent chose by name.
    static const std::vector<Caso> c{
        {"editor da ordem de serviço", "cd",
         [] { return ordemServico(kCliente); },
         [](test::Ambiente&, const QString& nr) { abreOrdemServico(nr).A10->setText("Trocar a bateria também"); },
         [](const QString& nr) {
             // The child lists the record afresh before deleting it, so its own deletion works on
             // current data and is not refused as stale. The order saved next may receive the
             // freed number, a case the main test allows for.
             os::apagaOrdem(test::documentoListado(arq::cavoro14(), nr), true);
             ordemServico(kOutro);
         },
         [](const QString& nr) {
             // Written straight to the file, without an editor, so that one column changes and the
             // record keeps its number.
             Db::open(arq::cavoro14()).update("cada", {{"a1", kOutro}}, "cd = ?", {nr});
         },
         [](test::Ambiente& amb, const QString&) {
             // An answer is ready in case the save goes as far as a question. The expected texts
             // for this case hold only the refusal, so a question asked before it would fail the
             // comparison.
             amb.dialogos().respostas = {false};
             form<ordemdeservico_grava>().gravaOrdem();
         },
         {&arq::cavoro14()}},
        {"recebimento da ordem de serviço", "cd",
         [] { return ordemServico(kCliente); },
         [](test::Ambiente&, const QString& nr) { recebimento(abreOrdemServico(nr)); },
         [](const QString& nr) {
             os::apagaOrdem(test::documentoListado(arq::cavoro14(), nr), true);
             ordemServico(kOutro);
         },
         [](const QString& nr) {
             // Changes the amounts and not the client, since the payment window works with what is
             // still to be received.
             Db::open(arq::cavoro14()).update("cada", {{"vv5", "80,00"}, {"vv4", "20,00"}}, "cd = ?", {nr});
         },
         [](test::Ambiente&, const QString&) { form<ordemdeservico_fecha>().confirma(); },
         {&arq::cavoro14(), &arq::cavoro24x(), &arq::cavoro18(), &arq::cavoro7()}},
        {"editor de pedidos", "CD",
         [] {
             pedidos::Pedido p = pedidoDe(kCliente);
             return pedidos::grava(p);
         },
         [](test::Ambiente&, const QString& nr) { abrePedido(nr).OO17->setPlainText("Entregar de manhã"); },
         [](const QString& nr) {
             pedidos::apaga(test::documentoListado(arq::cavoro70x(), nr, "CD"), true);
             pedidos::Pedido p = pedidoDe(kOutro);
             pedidos::grava(p);
         },
         [](const QString& nr) { Db::open(arq::cavoro70x()).update("cada", {{"OO3", kOutro}}, "CD = ?", {nr}); },
         [](test::Ambiente& amb, const QString&) {
             amb.dialogos().respostas = {false, false};
             form<pedido_grava>().grava();
         },
         {&arq::cavoro70x(), &arq::cavoro74(), &arq::cavoro75(), &arq::cavoro7()}},
        {"editor de estoque", "cd",
         [] { return documentoEstoque("Atacado"); },
         [](test::Ambiente&, const QString& cd) { abreDocumento(cd).a2->setText("NF 10"); },
         [](const QString& cd) {
             estoque::apaga(test::documentoListado(arq::cavoro17(), cd));
             documentoEstoque(kOutro);
         },
         [](const QString& cd) { Db::open(arq::cavoro17()).update("cada", {{"fornecedor", kOutro}}, "cd = ?", {cd}); },
         [](test::Ambiente& amb, const QString&) {
             // The first answer accepts the question listed in antes, which this editor asks
             // before it checks the record. The second would serve only a save that went on.
             amb.dialogos().respostas = {true, false};
             form<estoque_grava>().grava();
         },
         {&arq::cavoro17(), &arq::cavoro6()},
         {"Confirma movimentação?"}},
        {"pagamento de estoque", "cd",
         [] { return documentoEstoque("Atacado"); },
         [](test::Ambiente&, const QString& cd) { abreDocumento(cd); },
         [](const QString& cd) {
             estoque::apaga(test::documentoListado(arq::cavoro17(), cd));
             documentoEstoque(kOutro);
         },
         [](const QString& cd) { Db::open(arq::cavoro17()).update("cada", {{"vv5", "5,00"}}, "cd = ?", {cd}); },
         [](test::Ambiente& amb, const QString&) {
             // The payment window is modal, so paga() does not return until it closes; this
             // callback fills and finishes it from inside that call. The cast leaves other dialogs
             // alone.
             amb.dialogos().aoModal = [](QWidget* w) {
                 auto* p = qobject_cast<estoque_pagamento*>(w);
                 if (!p) return;
                 p->A1->setEditText(estoque::kCaixa);
                 p->a2->setText("10,00");
                 p->adicionaLinha();
                 p->finaliza();
             };
             form<estoque_grava>().paga();
         },
         {&arq::cavoro17(), &arq::cavoro18(), &arq::cavoro8()}},
        {"venda", "doc",
         [] {
             const Venda v = vendaDe(kCliente);
             return gravaVenda(v, pagamentoVenda(v.vlr)).numero;
         },
         [](test::Ambiente&, const QString& nr) { abreVenda(nr); },
         [](const QString& nr) {
             apagaVenda(test::documentoListado(arq::cavoro13(), nr, "doc"));
             const Venda v = vendaDe(kOutro);
             gravaVenda(v, pagamentoVenda(v.vlr));
         },
         [](const QString& nr) { Db::open(arq::cavoro13()).update("cada", {{"cliente", kOutro}}, "doc = ?", {nr}); },
         [](test::Ambiente&, const QString&) {
             // The total is taken from the state loaded on the screen. The other copy's change
             // touches only the client, so the payment still adds up and the refusal must come
             // from the record itself.
             cavoro::venda& tela = form<cavoro::venda>();
             mostraVendaImpe(tela, pagamentoVenda(tela.estado().vlr));
         },
         {&arq::cavoro13(), &arq::cavoro24(), &arq::cavoro18(), &arq::cavoro7()}},
    };
    return c;
}

const Caso& casoDe(const QString& nome) {
    for (const Caso& c : casos())
        if (nome == QString::fromUtf8(c.nome)) return c;
    // The result is a reference, so there is no empty value to give back. An unknown name throws,
    // which makes the test in the child fail and its exit code show it.
    throw std::runtime_error("unknown case");
}

// Runs the other copy of the program: a process of its own on the same folder.
void outraCopia(const test::Ambiente& amb, const Caso& c, const QString& nr, const char* acao) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The environment carries the folder, the case, the number and the action to the child. The
    // filter in start() limits it to the one test that reads them, so the child does not start the
    // whole suite again.
    env.insert("CAVORO_TESTE_PASTA_JANELAS", amb.pasta());
    env.insert("CAVORO_TESTE_CASO", QString::fromUtf8(c.nome));
    env.insert("CAVORO_TESTE_NUMERO", nr);
    env.insert("CAVORO_TESTE_ACAO", QString::fromLatin1(acao));
    p.setProcessEnvironment(env);
    // The child's messages appear in this test's output, where a failure on that side can be read.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=JanelasDocumentos.FilhoMexeNoRegistro"});
    // Waits for the child to end, for at most 60 seconds, so its writes are finished before the
    // caller reads the files. Google Test makes the exit code nonzero if a check failed there.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
}

}  // namespace

// The child of the test below: the other copy, deleting the record and saving another, or
// changing it.
TEST(JanelasDocumentos, FilhoMexeNoRegistro) {
    const QString pasta = qEnvironmentVariable("CAVORO_TESTE_PASTA_JANELAS");
    // In an ordinary run the variable is not set and the test is skipped. It does its work only
    // when outraCopia starts it.
    if (pasta.isEmpty()) GTEST_SKIP() << "run by JanelasDocumentos.AStaleWindowSaysSoAndWritesNothing";
    // Must come before the first file is opened, so that this process works on the parent's
    // folder.
    definePastaPrograma(pasta);
    const Caso& c = casoDe(qEnvironmentVariable("CAVORO_TESTE_CASO"));
    const QString nr = qEnvironmentVariable("CAVORO_TESTE_NUMERO");
    if (qEnvironmentVariable("CAVORO_TESTE_ACAO") == "apaga") c.apagaESalvaOutro(nr);
    else c.altera(nr);
}

TEST(JanelasDocumentos, AStaleWindowSaysSoAndWritesNothing) {
    for (const Caso& c : casos()) {
        // Six cases with two actions each make twelve rounds, and each has its own folder and
        // newly opened windows.
        for (const char* acao : {"apaga", "altera"}) {
            SCOPED_TRACE(std::string(c.nome) + ", " + acao);
            test::Ambiente amb;
            descarregaTudo();
            cadastraFormas();
            const QString nr = c.grava();
            c.abre(amb, nr);
            outraCopia(amb, c, nr, acao);
            // Taken after the other copy has finished, so its deletion or change belongs to the
            // expected state and only writes by the stale window count as a difference.
            const QString antes = despejo(c.arquivos);
            // Deleted, or deleted and its number given again (a copy of an earlier version).
            const bool existe = Db::open(*c.arquivos.front())
                                    .scalar(QStringLiteral("SELECT COUNT(*) FROM cada WHERE %1 = ?").arg(c.chave), {nr})
                                    .toInt() > 0;
            // Drops whatever opening the record and filling the window may have shown, leaving
            // only the messages of the attempt itself.
            amb.dialogos().mensagens.clear();
            c.age(amb, nr);
            // The whole list of texts is compared, order included. If a record under the number
            // still exists, changed or replaced by another, the window must report a change; if
            // there is none, a deletion.
            EXPECT_EQ(amb.dialogos().textos(), c.antes + QStringList{existe ? kMsgRegistroAlterado : kMsgRegistroApagado});
            EXPECT_EQ(despejo(c.arquivos), antes);
            descarregaTudo();
        }
    }
}

// A record deleted through this copy's list: the windows that show it are cleared or closed, so
// nothing is saved or posted for it afterwards.
TEST(JanelasDocumentos, DeletingFromTheListClearsOrClosesItsWindows) {
    test::Ambiente amb;
    descarregaTudo();
    cadastraFormas();

    {  // a service order in its editor and its payment window
        const QString nr = ordemServico(kCliente);
        const QString outra = ordemServico("Bia");
        // The third order exists to be deleted while the second is open, which shows that an
        // unrelated deletion does not clear the editor.
        const QString terceira = ordemServico("Caio");
        ordemdeservico_grava& g = abreOrdemServico(nr);
        recebimento(g);
        amb.dialogos().respostas = {true, true};
        naLista(&ordemdeservico::periodo, 5, nr, 1);
        // A window closed through deleteLater() is gone only after this call, so carregado must
        // not be asked earlier. The same applies to the blocks below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(carregado<ordemdeservico_fecha>());
        // Closing the editor and emptying it are both accepted, since either way no number is left
        // to save under. The payment window above must be gone altogether.
        EXPECT_TRUE(!carregado<ordemdeservico_grava>() || form<ordemdeservico_grava>().NR->text().isEmpty());
        // Another order's deletion leaves the editor as it is.
        ordemdeservico_grava& h = abreOrdemServico(outra);
        amb.dialogos().respostas = {true};
        naLista(&ordemdeservico::periodo, 5, terceira, 1);
        EXPECT_EQ(h.NR->text(), outra);
        EXPECT_EQ(h.A1->text(), "Bia");
    }
    {  // an order (quote)
        pedidos::Pedido p = pedidoDe(kCliente);
        const QString nr = pedidos::grava(p);
        abrePedido(nr);
        amb.dialogos().respostas = {true, true};
        naLista(&pedido::listaPeriodo, 7, nr, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!carregado<pedido_grava>() || form<pedido_grava>().NR->text().isEmpty());
    }
    {  // a stock document
        const QString cd = documentoEstoque("Atacado");
        abreDocumento(cd);
        amb.dialogos().respostas = {true};
        naLista(&estoque_inicial::listaPeriodo, 6, cd, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!carregado<estoque_grava>() || form<estoque_grava>().NR->text().isEmpty());
    }
    {  // a sale on the sale screen
        const Venda v = vendaDe(kCliente);
        const QString nr = gravaVenda(v, pagamentoVenda(v.vlr)).numero;
        abreVenda(nr);
        amb.dialogos().respostas = {true};
        naLista(&venda_pesquisa::listaTodas, 5, nr, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // An empty orca means that the screen holds no stored sale, so a payment made afterwards
        // cannot be posted to the deleted one.
        EXPECT_TRUE(!carregado<cavoro::venda>() || form<cavoro::venda>().estado().orca.isEmpty());
    }
    // Runs while amb still exists, so the windows are destroyed before the folder they work on is
    // given up.
    descarregaTudo();
}
