// Every list that deletes acts on a line only as it listed it: a record changed by another copy of
// the program after the listing is not deleted from its stale line; the list says the record was
// changed elsewhere (or, in a register of names, that the name is gone) and the file stays as it was.
#include "accounts/arquivos.h"
#include "accounts/contas.h"
#include "accounts/contas_telas.h"
#include "agenda/agenda_inicial.h"
#include "agenda/agenda_regras.h"
#include "agenda/arquivos.h"
#include "cash/arquivos.h"
#include "cash/caixa_inicial.h"
#include "cash/caixa_pgto.h"
#include "cash/caixa_regras.h"
#include "cash/formas_regras.h"
#include "cash/recibo_grava.h"
#include "cash/recibo_inicial.h"
#include "cash/recibo_regras.h"
#include "catalogue/arquivos.h"
#include "catalogue/categorias.h"
#include "catalogue/produtos.h"
#include "catalogue/produtos_categoria.h"
#include "catalogue/produtos_telas.h"
#include "catalogue/servicos.h"
#include "catalogue/servicos_telas.h"
#include "common/cadastro.h"
#include "common/carimbo.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "common/ui/forms.h"
#include "orders/arquivos.h"
#include "orders/pedido.h"
#include "orders/pedido_regras.h"
#include "registers/arquivos.h"
#include "registers/clientes.h"
#include "registers/fornecedores.h"
#include "sales/arquivos.h"
#include "sales/venda_grava.h"
#include "sales/venda_pesquisa.h"
#include "service_orders/arquivos.h"
#include "service_orders/ordemdeservico.h"
#include "service_orders/ordemdeservico_grava.h"
#include "service_orders/ordemdeservico_status.h"
#include "service_orders/ordemdeservico_regras.h"
#include "settings/arquivos.h"
#include "settings/usuarios.h"
#include "settings/usuarios_inicial.h"
#include "stock/arquivos.h"
#include "stock/estoque_inicial.h"
#include "stock/estoque_regras.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QProcess>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// One list that deletes: how a record of its kind is stored (its code given back), how the list
// shows every record (its grid given back) and in which column the code stands, what the other
// copy changes in the record's rows, and the answers its deletion asks for.
struct ListaQueApaga {
    // Names the list in failure traces; no lookup depends on it.
    const char* nome;
    // A function rather than the layout itself, called at each use to open the file.
    const FileLayout& (*arquivo)();
    // The column of the table cada that holds the code. The child test puts it into its WHERE
    // clause, so it must match what grava returns: "cd" for many kinds, "doc" for sales, the name
    // itself for registers of names.
    const char* chave;
    std::function<QString()> grava;
    // The grid belongs to the form. The test keeps the pointer from the listing until the delete
    // and does not call lista again in between, since a fresh listing would show the changed
    // record and leave no stale line.
    std::function<Grade*()> lista;
    // Counted from zero. linhaDe looks here for the code that grava gave back.
    int coluna;
    // Takes a grid row. Most lists delete through duploClique with column 1, the same column the
    // last test uses for Apaga; the registers of names call apaga directly.
    std::function<void(int linha)> apaga;
    Fields mudanca;
    // Answers queued for the dialogs before the delete, in order. One yes is the default, orders
    // queue two, and the lists given {} queue none.
    std::deque<bool> respostas = {true};
    QString mensagem = kMsgRegistroAlterado;  // a name list's renamed row is another name: gone
};

// A register of names (categories, statuses, groups): listed when it opens.
template <class F>
ListaQueApaga nomes(const char* nome, const FileLayout& (*arquivo)(), std::function<void()> grava, const QString& chave,
                    Fields mudanca, std::deque<bool> respostas, const QString& mensagem) {
    // The name is its own key, so chave is fixed at a1. A change to a1 therefore leaves no row
    // under the listed name, which calls for kMsgRegistroApagado; a change to another column keeps
    // the name and calls for kMsgRegistroAlterado.
    return {nome, arquivo, "a1",
            [grava, chave] {
                grava();
                return chave;
            },
            [] {
                // The names are read as the form opens, so a form still loaded from earlier has to
                // go first for the name just saved to be listed.
                descarrega<F>();
                return form<F>().Grid1;
            },
            0, [](int l) { form<F>().apaga(l); }, std::move(mudanca), std::move(respostas), mensagem};
}

template <class F>
ListaQueApaga cadastro(const char* nome, const FileLayout& (*arquivo)()) {
    // The empty code asks for a new record, and the code it receives is what the test later looks
    // for in the grid.
    return {nome, arquivo, "cd", [arquivo] { return gravaRegistro(arquivo(), {}, {{"A1", "Ana"}}); },
            [] {
                form<F>().verTodos();
                return form<F>().Grid1;
            },
            4, [](int l) { form<F>().duploClique(l, 1); }, {{"A4", "9999-0000"}}};
}

template <class F>
ListaQueApaga conta(const char* nome, const contas::TipoConta& (*tipo)(), const FileLayout& (*arquivo)()) {
    // tipo is called inside the lambdas and for the change, so one template serves both receivable
    // and payable accounts, each with its own words for open and settled.
    return {nome, arquivo, "cd",
            [tipo] {
                // Saved as open, with 100,00 due and 0,00 in the ninth field. The other copy then
                // settles it: A2 becomes tipo().quitada, with a date in A8 and the full 100,00 in
                // A9.
                return contas::grava(tipo(), {}, {"20/12/2026", "100,00", "NF 1", tipo().aberta, "Parcela", "Ana", "", "",
                                                  "0,00", "", ""},
                                     contas::Lancar::Nao, {})
                    .codigo;
            },
            [] {
                form<F>().verTodos();
                return form<F>().Grid1;
            },
            6, [](int l) { form<F>().duploClique(l, 1); },
            {{"A2", tipo().quitada}, {"A8", "17/12/2026"}, {"A9", "100,00"}}};
}

const std::vector<ListaQueApaga>& listas() {
    // Built once and walked by position. The parent sends its codes in this order and the child, a
    // second run of the same program, pairs them with its own listas() by index, so the order must
    // not depend on anything that differs between the two processes.
    static const std::vector<ListaQueApaga> l{
        {"caixa do dia", arq::cavoro18, "cd",
         [] { return caixa::lancacaixa({caixa::kCredito, "Ana", "", "Dinheiro", "10,00"}); },
         [] {
             form<caixa_inicial>().pesquisa();
             return form<caixa_inicial>().Grid1;
         },
         7, [](int l) { form<caixa_inicial>().duploClique(l, 1); }, {{"valor", "1.000,00"}}},
        {"recibos", arq::cavoro9, "cd",
         [] {
             // The call needs a Carimbo to work with; this list has no use for it afterwards.
             Carimbo c;
             return recibo::grava({}, {"10,00", "", "Ana", "", "", "", ""}, c);
         },
         [] {
             form<recibo_inicial>().verTodos();
             return form<recibo_inicial>().Grid1;
         },
         6, [](int l) { form<recibo_inicial>().duploClique(l, 1); }, {{"A3", "Bruno"}, {"A1", "300,00"}}},
        conta<receber_inicial>("contas a receber", contas::receber, arq::cavoro7),
        conta<pagar_inicial>("contas a pagar", contas::pagar, arq::cavoro8),
        cadastro<clientes_inicial>("clientes", arq::cavoro2),
        cadastro<fornecedores_inicial>("fornecedores", arq::cavoro3),
        {"serviços", arq::cavoro4, "cd",
         [] {
             Servico s{{}, "Conserto", "", "", "1,00", "2,00"};
             return gravaServico(s);
         },
         [] {
             form<servicos_inicial>().verTodos();
             return form<servicos_inicial>().Grid1;
         },
         4, [](int l) { form<servicos_inicial>().duploClique(l, 1); }, {{"A5", "20,00"}}},
        {"produtos", arq::cavoro6, "CD",
         [] {
             Produto p;
             p.a3 = "Caneta";
             return gravaProduto(p);
         },
         [] {
             form<produtos_inicial>().verTodos();
             return form<produtos_inicial>().Grid1;
         },
         6, [](int l) { form<produtos_inicial>().duploClique(l, 1); }, {{"A12", "9,90"}}},
        {"usuários", arq::cavoro5, "cd",
         [] {
             Usuario u;
             u.a1 = "ANA";
             // Two permissions are saved for one user. The change sets permissao by the user's
             // code alone, so it reaches each row stored under that code.
             return gravaUsuario(u, {{"VENDAS", "ACESSO", "SIM"}, {"VENDAS", "GRAVAR", "SIM"}});
         },
         [] {
             form<usuarios_inicial>().verTodos();
             return form<usuarios_inicial>().Grid1;
         },
         4, [](int l) { form<usuarios_inicial>().duploClique(l, 1); }, {{"permissao", "NÃO"}}},
        {"agenda", arq::cavoro16, "cd",
         [] { return agenda::grava({{}, "17/12/2026", "10:00", "Ana", "", "Visita"}, std::nullopt).gravado.cd; },
         [] {
             form<agenda_inicial>().listaTodos();
             return form<agenda_inicial>().Grid1;
         },
         6, [](int l) { form<agenda_inicial>().duploClique(l, 1); }, {{"tarefa", "Outra visita"}}},
        {"movimentos de estoque", arq::cavoro17, "cd",
         [] {
             return estoque::grava({"", "Atacado", "NF 9", estoque::kEntrada, "10,00", "0,00", "0,00", "0,00", "10,00",
                                    {{"1", "", "Parafuso", "10,00"}}},
                                   "30", QDate(2026, 12, 17))
                 .cd;
         },
         [] {
             form<estoque_inicial>().listaTodos();
             return form<estoque_inicial>().Grid1;
         },
         6, [](int l) { form<estoque_inicial>().duploClique(l, 1); }, {{"fornecedor", "Outro"}}},
        {"pedidos", arq::cavoro70x, "CD",
         [] {
             pedidos::Pedido p;
             p.D1 = "17/12/2026";
             p.OO[1] = pedidos::kStatus[0];
             p.OO[3] = "Ana";
             // The figures agree with each other: 2 units at 50 make the 100,00 put in V2 and V4.
             p.itens = {*pedidos::item("2", "Tinta", "000001", "UN", "50")};
             p.V2 = p.V4 = "100,00";
             return pedidos::grava(p);
         },
         [] {
             form<pedido>().listaTodos();
             return form<pedido>().Grid1;
         },
         7, [](int l) { form<pedido>().duploClique(l, 1); }, {{"OO3", "Outro"}}, {true, true}},
        {"ordens de serviço", arq::cavoro14, "cd",
         [] {
             // The single line of 100 matches the 100,00 in vv5; the other copy later lowers vv5
             // to 80,00 and leaves the rest alone.
             return os::gravaOrdem({}, {{"A1", "Ana"}, {"s23", "Aberta"}, {"data", "17/12/2026"}, {"vv5", "100,00"}},
                                   {*os::novaLinha("1", "000003", "Troca de tela", "100", os::kServico)});
         },
         [] {
             form<ordemdeservico>().todas();
             return form<ordemdeservico>().Grid1;
         },
         5, [](int l) { form<ordemdeservico>().duploClique(l, 1); }, {{"vv5", "80,00"}}},
        {"vendas", arq::cavoro13, "doc",
         [] {
             Venda v;
             v.cli = "Ana";
             // The line is added before the closing is created, because the closing is opened with
             // v.vlr.
             v.adicionaLinha("000001", "Caneta", "000001", "4", Money::fromText(u"25,00"));
             Fechamento f = Fechamento::novo(v.vlr, {});
             // One payment in Dinheiro for the same v.vlr the closing was opened with, so nothing
             // is left to pay.
             f.grade = {{"Dinheiro", v.vlr}};
             return gravaVenda(v, f).numero;
         },
         [] {
             form<venda_pesquisa>().listaTodas();
             return form<venda_pesquisa>().Grid1;
         },
         5, [](int l) { form<venda_pesquisa>().duploClique(l, 1); }, {{"cliente", "Outro"}}},
        nomes<produtos_categoria>("categorias", arq::cavoro21, [] { gravaCategoria("Bebidas"); }, "Bebidas",
                                  {{"a1", "Bebidas e sucos"}}, {true}, kMsgRegistroApagado),
        nomes<produtos_subcategoria>("subcategorias", arq::cavoro22, [] { gravaSubcategoria("Sucos", "Bebidas"); }, "Sucos",
                                     {{"a2", "Mercearia"}}, {true}, kMsgRegistroAlterado),
        nomes<ordemdeservico_status>("status das ordens de serviço", arq::cavoro15, [] { os::gravaStatus("Fechada"); },
                                     "Fechada", {{"a1", "Encerrada"}}, {}, kMsgRegistroApagado),
        nomes<receber_grupo>("grupos de contas a receber", arq::cavoro20,
                             [] { contas::incluiGrupo(contas::receber(), "Aluguel"); }, "Aluguel", {{"A1", "Aluguéis"}}, {},
                             kMsgRegistroApagado),
        nomes<pagar_grupo>("grupos de contas a pagar", arq::cavoro19, [] { contas::incluiGrupo(contas::pagar(), "Luz"); },
                           "Luz", {{"A1", "Energia"}}, {}, kMsgRegistroApagado),
        {"formas de pagamento", arq::cavoro10, "nome",
         [] {
             // Pix is the key here and stays. The other copy changes only a1, so the default
             // message, changed elsewhere, is the one expected, not the message for a name that is
             // gone.
             Db formas = Db::open(arq::cavoro10());
             formas::gravaForma(formas, "Pix", "Caixa");
             return QStringLiteral("Pix");
         },
         [] {
             descarrega<caixa_pgto>();
             return form<caixa_pgto>().Grid1;
         },
         0, [](int l) { form<caixa_pgto>().apaga(l); }, {{"a1", "Receber"}}},
    };
    return l;
}

// Every row of the file, in the order stored.
QString despejo(const FileLayout& arquivo) {
    // The whole file becomes one text, with the rowid first in each row. Comparing two dumps shows
    // a deleted or altered row, and also one removed and stored again under another rowid.
    QString out;
    for (const Row& r : Db::open(arquivo).query(QStringLiteral("SELECT rowid, * FROM cada ORDER BY rowid"))) {
        for (int i = 0; i < r.size(); ++i) out += r.value(i).toString() + u'|';
        out += u'\n';
    }
    return out;
}

int linhaDe(Grade* g, int coluna, const QString& codigo) {
    // Wants the exact text of the cell, since one code may be part of another. On a miss it
    // records a failure and returns -1, but that does not stop the caller, which has to check the
    // result itself.
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->texto(r, coluna) == codigo) return r;
    ADD_FAILURE() << "not listed: " << codigo.toStdString();
    return -1;
}

}  // namespace

// The other copy of the program: it changes the listed record of every list.
TEST(ListasQueApagam, FilhoMudaORegistro) {
    // The parent test passes the folder and the codes through the environment. Without them, as in
    // an ordinary run of all the tests, there is no file to change and the test is skipped.
    const QString pasta = qEnvironmentVariable("CAVORO_TESTE_PASTA_LISTAS");
    if (pasta.isEmpty()) GTEST_SKIP() << "run by ListasQueApagam.AStaleLineDeletesNothingAndSaysSo";
    // Has to come before the first Db::open, so that the changes land in the parent's files.
    definePastaPrograma(pasta);
    // The codes travel in one text split at commas, so no code or name saved by listas() may
    // contain a comma. The size check that follows catches one that does, or a list missing on one
    // side.
    const QStringList codigos = qEnvironmentVariable("CAVORO_TESTE_CODIGOS").split(u',');
    ASSERT_EQ(codigos.size(), qsizetype(listas().size()));
    for (size_t i = 0; i < listas().size(); ++i) {
        const ListaQueApaga& l = listas()[i];
        // A record may have several rows, so one or more changed is right. Zero must fail: the
        // listed line would still be current, and the parent would be deleting an unchanged
        // record.
        ASSERT_GT(Db::open(l.arquivo()).update("cada", l.mudanca, QStringLiteral("%1 = ?").arg(l.chave), {codigos[qsizetype(i)]}), 0)
            << l.nome;
    }
}

TEST(ListasQueApagam, AStaleLineDeletesNothingAndSaysSo) {
    test::Ambiente amb;
    {
        // Dinheiro is named by the cash entry and by the sale, so it is registered before the
        // lists save their records. The braces close this Db before the others are opened.
        Db formas = Db::open(arq::cavoro10());
        formas::gravaForma(formas, "Dinheiro", "Caixa");
    }
    QStringList codigos;
    std::vector<Grade*> grades;
    // Each record is saved and listed before the child starts. This order is what makes the lines
    // stale: the grids hold the records as they were before the change.
    for (const ListaQueApaga& l : listas()) {
        codigos << l.grava();
        grades.push_back(l.lista());
    }

    QProcess outra;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CAVORO_TESTE_PASTA_LISTAS", amb.pasta());
    env.insert("CAVORO_TESTE_CODIGOS", codigos.join(u','));
    outra.setProcessEnvironment(env);
    // Lets failures inside the child appear in this test's own output; otherwise only an exit code
    // would be seen.
    outra.setProcessChannelMode(QProcess::ForwardedChannels);
    // Starts this same executable again, limited to the child test, so the change truly comes from
    // another process with its own connections and forms.
    outra.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ListasQueApagam.FilhoMudaORegistro"});
    ASSERT_TRUE(outra.waitForFinished(60000));
    // A failed check in the child gives a non-zero exit code. Stopping here avoids deleting lines
    // whose records may not have been changed.
    ASSERT_EQ(outra.exitCode(), 0);

    for (size_t i = 0; i < listas().size(); ++i) {
        const ListaQueApaga& l = listas()[i];
        SCOPED_TRACE(l.nome);
        // Taken after the child's change, so the comparison at the end asks that the delete add
        // nothing to it: the other copy's new values must survive as well.
        const QString antes = despejo(l.arquivo());
        // Searches the old grid, where a renamed name still stands as it was listed: "Bebidas" is
        // found although the file now says "Bebidas e sucos".
        const int linha = linhaDe(grades[i], l.coluna, codigos[qsizetype(i)]);
        ASSERT_GE(linha, 0);
        // Messages from earlier saves and deletes are dropped, so the one found below comes from
        // this delete.
        amb.dialogos().mensagens.clear();
        amb.dialogos().respostas = l.respostas;
        l.apaga(linha);
        EXPECT_TRUE(amb.dialogos().textos().contains(l.mensagem)) << amb.dialogos().textos().join(" / ").toStdString();
        EXPECT_EQ(despejo(l.arquivo()), antes);
    }
}

// ---- an older file holding one code on two rows, as the screens meet it

namespace {

// A list of a record kept in one row: the row copied by hand under the code of the first record
// (Ana's), how the list shows them, the editor its edit picture opens (the name it shows, its
// save of a new name) and the delete of a line.
struct Repetido {
    const char* nome;
    const FileLayout& (*arquivo)();
    std::function<QString(const QString& nome)> grava;
    std::function<Grade*()> lista;
    // The grid column that shows the name. Both rows share a code, so the name is what tells their
    // lines apart.
    int colunaNome;
    // Column 0 edits and column 1 deletes, as the test below uses them.
    std::function<void(int linha, int coluna)> clica;
    std::function<QString()> nomeNoEditor;
    std::function<void(const QString& nome)> salvaNoEditor;
};

template <class L, class E>
Repetido registro(const char* nome, const FileLayout& (*arquivo)()) {
    // The name goes into A1, the same field that the editor form E shows and saves through the two
    // lambdas further down.
    return {nome, arquivo, [arquivo](const QString& n) { return gravaRegistro(arquivo(), {}, {{"A1", n}}); },
            [] {
                form<L>().verTodos();
                return form<L>().Grid1;
            },
            2, [](int l, int c) { form<L>().duploClique(l, c); }, [] { return form<E>().A1->text(); },
            [](const QString& n) {
                form<E>().A1->setText(n);
                form<E>().grava();
            }};
}

const std::vector<Repetido>& repetidos() {
    static const std::vector<Repetido> r{
        {"recibos", arq::cavoro9,
         [](const QString& n) {
             Carimbo c;
             return recibo::grava({}, {"10,00", "", n, "", "", "", ""}, c);
         },
         [] {
             form<recibo_inicial>().verTodos();
             return form<recibo_inicial>().Grid1;
         },
         4, [](int l, int c) { form<recibo_inicial>().duploClique(l, c); },
         [] { return form<recibo_grava>().A3->currentText(); },
         [](const QString& n) {
             // The name box is a combo box, so the new name is put in as typed text and need not
             // be one of its entries.
             form<recibo_grava>().A3->setEditText(n);
             form<recibo_grava>().grava();
         }},
        {"contas a receber", arq::cavoro7,
         [](const QString& n) {
             return contas::grava(contas::receber(), {}, {"20/12/2026", "100,00", "NF 1", "Receber", "Parcela", n, "", "", "0,00", "", ""},
                                  contas::Lancar::Nao, {})
                 .codigo;
         },
         [] {
             form<receber_inicial>().verTodos();
             return form<receber_inicial>().Grid1;
         },
         3, [](int l, int c) { form<receber_inicial>().duploClique(l, c); },
         [] { return form<receber_grava>().A5->currentText(); },
         [](const QString& n) {
             form<receber_grava>().A5->setEditText(n);
             form<receber_grava>().grava();
         }},
        registro<clientes_inicial, clientes_grava>("clientes", arq::cavoro2),
    };
    return r;
}

// The row of `de` moved under the code `para` by hand, beside the row already there.
void poeSobOCodigo(const FileLayout& arquivo, const QString& de, const QString& para) {
    // The row of `de` is moved, not copied: its code is rewritten and nothing stays under the old
    // one. Afterwards two rows answer to `para`, told apart by rowid.
    Db db = Db::open(arquivo);
    db.exec("UPDATE cada SET cd = ? WHERE cd = ?", {para, de});
}

int linhaComTexto(Grade* g, int coluna, const QString& parte) {
    // Accepts part of the cell's text, unlike linhaDe, so the cell may show more than the name.
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->texto(r, coluna).contains(parte)) return r;
    ADD_FAILURE() << "not listed: " << parte.toStdString();
    return -1;
}

QString linhaGuardada(const FileLayout& arquivo, const QString& parte) {
    // Gives back the first row, rowid and all columns, where the text occurs in any column, or
    // empty text when there is none. The names used must not occur inside one another: "Ana" is
    // not found in "Bruno Lima".
    for (const Row& r : Db::open(arquivo).query("SELECT rowid, * FROM cada ORDER BY rowid")) {
        QString t;
        for (int i = 0; i < r.size(); ++i) t += r.value(i).toString() + u'|';
        if (t.contains(parte)) return t;
    }
    return {};
}

}  // namespace

TEST(ListasQueApagam, EachRowOfACodeHeldTwiceIsOpenedSavedAndDeletedAlone) {
    for (const Repetido& c : repetidos()) {
        SCOPED_TRACE(c.nome);
        // Each kind gets its own Ambiente, so the two rows counted below are the ones saved in
        // this round.
        test::Ambiente amb;
        const QString cd = c.grava("Ana");
        // Ana's code is kept and Bruno's record is moved under it, so both lines of the list now
        // carry the same code.
        poeSobOCodigo(c.arquivo(), c.grava("Bruno"), cd);
        // Kept whole, rowid included, to show later that saving Bruno did not touch this row.
        const QString ana = linhaGuardada(c.arquivo(), "Ana");

        // Edita on Bruno's line opens Bruno; its save rewrites Bruno's row alone.
        Grade* g = c.lista();
        ASSERT_EQ(g->rowCount(), 2);
        c.clica(linhaComTexto(g, c.colunaNome, "Bruno"), 0);
        // Opening by code alone could bring up Ana, who has the same code and was stored first.
        EXPECT_EQ(c.nomeNoEditor(), "Bruno");
        amb.dialogos().mensagens.clear();
        amb.dialogos().respostas = {false};
        c.salvaNoEditor("Bruno Lima");
        EXPECT_TRUE(amb.dialogos().textos().contains("Operação realizada com sucesso.")) << amb.dialogos().textos().join(" / ").toStdString();
        // An update by code alone would have rewritten both rows, and this text would differ.
        EXPECT_EQ(linhaGuardada(c.arquivo(), "Ana"), ana);
        EXPECT_FALSE(linhaGuardada(c.arquivo(), "Bruno Lima").isEmpty());

        // Apaga on Ana's line deletes Ana's row alone.
        g = c.lista();
        amb.dialogos().respostas = {true};
        c.clica(linhaComTexto(g, c.colunaNome, "Ana"), 1);
        EXPECT_TRUE(linhaGuardada(c.arquivo(), "Ana").isEmpty());
        // Both rows share the code, so a delete by code would have taken this one as well.
        EXPECT_FALSE(linhaGuardada(c.arquivo(), "Bruno Lima").isEmpty());
    }
}
