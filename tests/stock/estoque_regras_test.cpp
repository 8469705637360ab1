// Stock movement documents without a window: the save (rows, products tied and created, refusals,
// numbering under two writers), loading and browsing, the list's queries and the payment.
#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "catalogue/arquivos.h"
#include "catalogue/estoque.h"
#include "catalogue/produtos.h"
#include "common/db.h"
#include "orders/pedido_regras.h"
#include "service_orders/ordemdeservico_regras.h"
#include "stock/arquivos.h"
#include "stock/consulta_regras.h"
#include "stock/estoque_regras.h"
#include "testkit/testkit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QSet>
#include <sys/wait.h>
#include <unistd.h>

using namespace cavoro;
using namespace cavoro::estoque;

namespace {

const QDate kHoje(2026, 12, 17);

void produto(const QString& cd, const QString& nome, const QString& custo = "4,00") {
    Db db = Db::open(arq::cavoro6());
    db.insert("cada", {{"CD", cd}, {"A3", nome}, {"A10", custo}, {"Check2", "0"}});
}

Documento entrada(const QString& fornecedor, std::vector<Linha> linhas) {
    Documento d;
    d.fornecedor = fornecedor;
    d.documento = "NF 123";
    d.linhas = std::move(linhas);
    return d;
}

std::vector<Row> linhasDe(const QString& cd) {
    const Db db = Db::open(arq::cavoro17());
    return db.query("SELECT * FROM cada WHERE cd = ? ORDER BY rowid", {cd});
}

int contaProdutos() { return Db::open(arq::cavoro6()).scalar("SELECT COUNT(*) FROM cada").toInt(); }

}  // namespace

TEST(EstoqueGrava, EntryTiesAndCreatesProductsAndRaisesStockExitLowersIt) {
    test::Ambiente amb;
    produto("000001", "Caneta Azul");
    produto("000002", "Lápis");
    Documento d = entrada("Papelaria Sul", {{"10", "999", "caneta azul", "2,00", "20,00", "", ""},
                                            {"2,5", "", "Lápis", "1,00", "2,50", "", ""},
                                            {"4", "CX-9", "Caderno 96 folhas", "10,00", "40,00", "48201000", "7891234567895"}});
    d.vv1 = "62,50";
    d.vv5 = "62,50";
    const Gravado g = grava(d, "30", kHoje);
    EXPECT_EQ(g.cd, "000001");
    ASSERT_EQ(g.produtosCriados, QStringList{"000003"});

    const auto rows = linhasDe(g.cd);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text("codigo"), "000001");  // the existing product of that name, whatever the grid said
    EXPECT_EQ(rows[1].text("codigo"), "000002");
    EXPECT_EQ(rows[2].text("codigo"), "000003");
    for (const Row& r : rows) {
        EXPECT_EQ(r.text("operacao"), "Entrada");
        EXPECT_EQ(r.date("data"), kHoje);
        EXPECT_EQ(r.text("vv5"), "62,50");
        EXPECT_EQ(r.text("fornecedor"), "Papelaria Sul");
    }

    // The created product, priced at cost plus margin.
    const auto p = Db::open(arq::cavoro6()).first("SELECT * FROM cada WHERE CD = '000003'");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->text("A1"), "CX-9");
    EXPECT_EQ(p->text("A2"), "7891234567895");
    EXPECT_EQ(p->text("A3"), "Caderno 96 folhas");
    EXPECT_EQ(p->text("A10"), "10,00");
    EXPECT_EQ(p->text("A11"), "30");
    EXPECT_EQ(p->text("A12"), "13");
    EXPECT_EQ(p->text("A13"), "13");
    EXPECT_EQ(p->text("A14"), "48201000");
    EXPECT_EQ(p->text("A15"), "Cadastro automatico pela entrada nr: NF 123  -   Papelaria Sul");
    EXPECT_EQ(p->text("A9"), "Ativo");
    EXPECT_EQ(p->text("A16"), "1");
    EXPECT_EQ(p->text("Check2"), "0");
    EXPECT_EQ(p->date("data"), kHoje);

    // The catalogue's stock rule counts the entry.
    EXPECT_EQ(estoqueAtual("000001"), Money::fromInt(10));
    EXPECT_EQ(estoqueAtual("000002"), Money::fromUnits(25000));
    EXPECT_EQ(estoqueAtual("000003"), Money::fromInt(4));

    // An exit keeps its codes as typed, looks up and creates nothing, and lowers the stock.
    Documento s = entrada("Perdas", {{"3", "000001", "Caneta Azul", "2,00", "", "", ""},
                                     {"1", "XYZ", "Sem cadastro", "0,00", "", "", ""}});
    s.operacao = kSaida;
    const Gravado gs = grava(s, "", kHoje);
    EXPECT_EQ(gs.cd, "000002");
    EXPECT_TRUE(gs.produtosCriados.isEmpty());
    EXPECT_EQ(linhasDe(gs.cd)[1].text("codigo"), "XYZ");
    EXPECT_EQ(contaProdutos(), 3);
    EXPECT_EQ(estoqueAtual("000001"), Money::fromInt(7));
}

TEST(EstoqueGrava, PricesLinesOfOneNameAndSavingAgain) {
    test::Ambiente amb;
    // Two lines naming one missing product create it once; both rows carry its code.
    Documento d = entrada("F", {{"1", "", "Cola", "10,00", "", "", ""}, {"2", "", "COLA", "10,00", "", "", ""}});
    Gravado g = grava(d, "12,5", kHoje);
    EXPECT_EQ(g.produtosCriados, QStringList{"000001"});
    EXPECT_EQ(linhasDe(g.cd)[1].text("codigo"), "000001");
    EXPECT_EQ(Db::open(arq::cavoro6()).scalar("SELECT A12 FROM cada").toString(), "11,25");

    // An empty margin is stored as "0" and the price is the cost.
    grava(entrada("F", {{"1", "", "Tesoura", "10,00", "", "", ""}}), "", kHoje);
    EXPECT_EQ(Db::open(arq::cavoro6()).scalar("SELECT A11 || '|' || A12 FROM cada WHERE A3 = 'Tesoura'").toString(), "0|10");

    // Saved again two days later with one line less: same code, only the last grid, the new date.
    d.cd = g.cd;
    d.carimbo = g.carimbo;
    const Carimbo primeiro = g.carimbo;
    d.linhas.pop_back();
    g = grava(d, "12,5", kHoje.addDays(2));
    EXPECT_EQ(g.cd, "000001");
    EXPECT_TRUE(g.produtosCriados.isEmpty());
    const auto rows = linhasDe("000001");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].date("data"), kHoje.addDays(2));
    EXPECT_EQ(g.carimbo, leDocumento("000001")->carimbo);
    // The stamp of the first save is old now (as in a second window), and no stamp is nothing
    // loaded: neither writes.
    d.carimbo = primeiro;
    d.linhas.push_back({"9", "", "Cola", "10,00", "", "", ""});
    EXPECT_THROW(grava(d, "12,5", kHoje), RegistroMudou);
    d.carimbo = {};
    EXPECT_THROW(grava(d, "12,5", kHoje), RegistroMudou);
    EXPECT_EQ(linhasDe("000001").size(), 1u);
}

TEST(EstoqueGrava, RefusesWhatIsNoNumberBeforeWriting) {
    test::Ambiente amb;
    grava(entrada("F", {{"1", "", "Cola", "1,00", "", "", ""}}), "0", kHoje);
    const auto tenta = [](const Documento& d, const QString& margem) {
        try {
            grava(d, margem, kHoje);
        } catch (const Recusa& r) {
            return r.mensagem;
        }
        return QString();
    };
    struct Caso {
        const char* nome;
        Linha linha;
        QString margem;
        QString operacao;
        const char* trecho;
    } casos[] = {
        {"margin", {"1", "", "Novo", "1,00"}, "3x", kEntrada, "margem"},
        {"quantity", {"2,5,", "", "Novo", "1,00"}, "0", kEntrada, "quantidade"},
        {"empty quantity", {"", "", "Novo", "1,00"}, "0", kEntrada, "quantidade"},
        {"value", {"1", "", "Novo", ","}, "0", kEntrada, "valor"},
        {"exit quantity", {"x", "000001", "Cola", "1,00"}, "", kSaida, "quantidade"},
        {"entry without a name", {"1", "", " ", "1,00"}, "0", kEntrada, "descritivo"},
    };
    for (const Caso& c : casos) {
        Documento d = entrada("F", {{"1", "", "Outro", "1,00"}, c.linha});
        d.operacao = c.operacao;
        EXPECT_TRUE(tenta(d, c.margem).contains(QString::fromUtf8(c.trecho))) << c.nome;
    }
    // An operation that names neither is refused, never saved as an entry.
    for (const QString& op : {QString("baixa"), QString()}) {
        Documento d = entrada("F", {{"1", "", "Outro", "1,00"}});
        d.operacao = op;
        EXPECT_THROW(grava(d, "10", kHoje), ForaDaLista) << op.toStdString();
    }
    // Nothing of the refused saves reached either file.
    EXPECT_EQ(Db::open(arq::cavoro17()).scalar("SELECT COUNT(*) FROM cada").toInt(), 1);
    EXPECT_EQ(contaProdutos(), 1);
}

TEST(EstoqueGrava, TwoProcessesNeverShareANumber) {
    test::Ambiente amb;
    { Db::open(arq::cavoro17()); Db::open(arq::cavoro6()); }
    // Two copies of the program on one folder: this process and a child, each saving documents.
    const auto escritor = [](const QString& quem) {
        for (int i = 0; i < 15; ++i)
            grava(entrada(quem, {{"1", "", "Item " + quem, "1,00"}, {"2", "", "Outro " + quem, "1,00"}}), "10", kHoje);
    };
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        int codigo = 0;
        try {
            escritor(QStringLiteral("B"));
        } catch (...) {
            codigo = 1;
        }
        _exit(codigo);
    }
    escritor(QStringLiteral("A"));
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "the other process failed a save";
    const Db db = Db::open(arq::cavoro17());
    EXPECT_EQ(db.scalar("SELECT COUNT(DISTINCT cd) FROM cada").toInt(), 30);
    // Every document holds exactly its own two lines of one writer.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM (SELECT cd FROM cada GROUP BY cd "
                        "HAVING COUNT(*) = 2 AND COUNT(DISTINCT fornecedor) = 1)")
                  .toInt(),
              30);
    EXPECT_EQ(contaProdutos(), 4);
}

TEST(EstoqueGrava, LoadsAsStoredAndBrowsesInCodeOrder) {
    test::Ambiente amb;
    Documento d = entrada("F", {{"2", "", "A", "10,00"}, {"1", "", "B", "5,50"}, {"1", "", "C", "0,50"}});
    d.vv1 = "26,00";
    d.vv2 = "0,00";
    d.vv5 = "26,00";
    grava(d, "10", kHoje);
    grava(entrada("G", {{"1", "", "A", "1,00"}}), "10", kHoje);
    grava(entrada("H", {{"1", "", "A", "1,00"}}), "10", kHoje);

    const auto doc = leDocumento("000001");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->vv1, "26,00");
    EXPECT_EQ(doc->vv2, ",00");  // a loaded money text has no leading zero
    ASSERT_EQ(doc->linhas.size(), 3u);
    EXPECT_EQ(doc->linhas[0].subtotal, "20,00");
    EXPECT_EQ(doc->linhas[2].valor, "0,50");  // the unit value shown with its own decimals, as stored
    EXPECT_EQ(doc->linhas[2].unitario, "0,50");
    EXPECT_FALSE(leDocumento("000009"));

    struct Caso {
        Movimento m;
        QString de;
        bool carrega;
        QString para;
    } casos[] = {
        {Movimento::Proximo, "000001", true, "000002"},  // past the three rows of the first document
        {Movimento::Anterior, "000002", true, "000001"},
        {Movimento::Anterior, "000001", false, ""},
        {Movimento::Proximo, "000003", false, ""},
        {Movimento::Proximo, "", false, ""},
        {Movimento::Proximo, "000007", true, "000001"},  // a code no longer there: the first one
        {Movimento::Ultimo, "", true, "000003"},
    };
    for (const Caso& c : casos) {
        const Passo p = navega(arq::cavoro17(), c.m, c.de);
        EXPECT_EQ(p.carrega, c.carrega) << c.de.toStdString();
        if (c.carrega) EXPECT_EQ(p.nr, c.para);
    }
}

TEST(EstoqueLista, OneLinePerDocumentByPeriodSupplierAndProductCode) {
    test::Ambiente amb;
    produto("000010", "Dez");
    produto("000021", "Vinte e um");
    grava(entrada("Atacado Norte", {{"1", "", "Dez", "1,00"}, {"1", "", "Vinte e um", "1,00"}}), "1", kHoje);
    grava(entrada("atacado nórte", {{"1", "", "Dez", "1,00"}}), "1", kHoje.addDays(-3));
    grava(entrada("Outro", {{"1", "", "Vinte e um", "1,00"}}), "1", kHoje.addDays(-1));

    const auto cds = [](const std::vector<Listado>& l) {
        QStringList out;
        for (const Listado& x : l) out << x.cd;
        return out;
    };
    // Read a page at a time, whatever the page's size: one line per document (not per line).
    const auto todas = [](LeitorPaginado l, int pagina) {
        std::vector<Listado> out;
        for (int i = 0; i < 20 && !l.fim(); ++i)
            for (const Row& r : l.proxima(pagina)) out.push_back(listadoDe(r));
        return out;
    };
    for (int pagina : {1, 2, 200}) {
        EXPECT_EQ(cds(todas(leitorDoPeriodo(kHoje, kHoje), pagina)), QStringList{"000001"});
        EXPECT_EQ(cds(todas(leitorDoPeriodo(kHoje.addDays(-3), kHoje), pagina)), (QStringList{"000002", "000003", "000001"}));
        EXPECT_EQ(cds(todas(leitorDoPeriodo(kHoje.addDays(-2), kHoje.addDays(-1)), pagina)), QStringList{"000003"});
        EXPECT_EQ(cds(todas(leitorDeTodos(), pagina)), (QStringList{"000002", "000003", "000001"}));
        EXPECT_EQ(cds(todas(leitorDoFornecedor("ATACADO NORTE"), pagina)), (QStringList{"000002", "000001"}));
        EXPECT_EQ(cds(todas(leitorDoProduto("1"), pagina)), (QStringList{"000002", "000003", "000001"}));
        EXPECT_EQ(cds(todas(leitorDoProduto("21"), pagina)), (QStringList{"000003", "000001"}));
    }
    EXPECT_EQ(cds(todas(leitorDoFornecedor("%"), 200)), QStringList{});
    const Listado l = todas(leitorDeTodos(), 200).front();
    EXPECT_EQ(l.data, "14/12/2026");
    EXPECT_EQ(l.operacao, "Entrada");

    apaga(test::documentoListado(arq::cavoro17(), "000001"));
    EXPECT_TRUE(linhasDe("000001").empty());
    EXPECT_EQ(contaProdutos(), 2);
}

TEST(EstoquePagamento, PostsCashDebitsAndPayablesTogether) {
    test::Ambiente amb;
    EXPECT_FALSE(jaLancado("Atacado", "77"));
    // A line with a destination that names neither refuses the whole payment: nothing posted.
    EXPECT_THROW(lancaPagamento("Atacado", "77", {{kCaixa, "24/12/2026", "100,00"}, {"OUTRO", "24/12/2026", "9,00"}}),
                 ForaDaLista);
    EXPECT_FALSE(jaLancado("Atacado", "77"));
    const auto n = lancaPagamento("Atacado", "77",
                                  {{kCaixa, "24/12/2026", "100,00"},
                                   {"contas a pagar", "24/12/2026", "1.234,56"},
                                   {kContasAPagar, "24/01/2027", "50,00"}});
    EXPECT_EQ(n, 3);
    const auto caixa = Db::open(arq::cavoro18()).query("SELECT * FROM cada");
    ASSERT_EQ(caixa.size(), 1u);
    EXPECT_EQ(caixa[0].text("cd"), "000001");
    EXPECT_EQ(caixa[0].text("tp"), "DÉBITO");
    EXPECT_EQ(caixa[0].text("DESCRITIVO"), "Atacado");
    EXPECT_EQ(caixa[0].text("DOCUMENTO"), "77");
    EXPECT_EQ(caixa[0].text("valor"), "100,00");
    EXPECT_EQ(caixa[0].date("data"), kHoje);  // the day of the posting, not the line's
    const auto contas = Db::open(arq::cavoro8()).query("SELECT * FROM cada ORDER BY cd");
    ASSERT_EQ(contas.size(), 2u);
    EXPECT_EQ(contas[0].text("cd"), "000001");
    EXPECT_EQ(contas[1].text("cd"), "000002");
    EXPECT_EQ(contas[0].date("a1"), QDate(2026, 12, 24));
    EXPECT_EQ(contas[0].text("a2"), "Pagar");
    EXPECT_EQ(contas[0].text("a4"), "1.234,56");
    EXPECT_EQ(contas[0].text("A5"), "Atacado");
    EXPECT_EQ(contas[0].text("A3"), "77");
    EXPECT_EQ(contas[0].text("A9"), "0");
    EXPECT_EQ(contas[0].text("A11"), "Pgto. fornecedor");
    EXPECT_TRUE(contas[0].value("A8").isNull());
    EXPECT_TRUE(jaLancado("Atacado", "77"));
    EXPECT_FALSE(jaLancado("Atacado", "78"));

    // Posting the same document again is found by the posting itself, which then writes nothing;
    // only an explicit "again" posts a second time.
    EXPECT_EQ(lancaPagamento("ATACADO", "77", {{kCaixa, "24/12/2026", "5,00"}}), std::nullopt);
    EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT COUNT(*) FROM cada").toInt(), 1);
    EXPECT_EQ(lancaPagamento("Atacado", "77", {{kCaixa, "24/12/2026", "5,00"}}, true), 1);
    EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT COUNT(*) FROM cada").toInt(), 2);
}

TEST(EstoqueRegras, EditorArithmetic) {
    EXPECT_EQ(subtotal("2", "10,00"), "20,00");
    EXPECT_EQ(subtotal("2,5", "1.000,10"), "2.500,25");
    EXPECT_EQ(subtotal("1,005", "2,99"), "3,00");  // exact 3,00495 rounded once
    EXPECT_EQ(subtotal(",", "1"), "");
    EXPECT_EQ(subtotal("1.000", "0,0333333333"), "33,33");  // every decimal of the unit value, not 33,30
    EXPECT_EQ(subtotal("-2", "0,125"), "-0,25");
    // A unit value kept with its own decimals (ten at most) and shown with four.
    const struct {
        const char* digitado;
        const char* guardado;
        const char* mostrado;
    } unitarios[] = {{"0,0333333333", "0,0333333333", "0,0333"}, {"10", "10,00", "10,00"}, {"1234,5", "1.234,50", "1.234,50"},
                     {"0,12345", "0,12345", "0,1235"},          {"007,50", "7,50", "7,50"}, {"-0,00005", "-0,00005", "-0,0001"}};
    for (const auto& u : unitarios) {
        EXPECT_EQ(unitarioGuardado(u.digitado), QString::fromUtf8(u.guardado)) << u.digitado;
        EXPECT_EQ(unitarioMostrado(u.guardado), QString::fromUtf8(u.mostrado)) << u.guardado;
    }
    EXPECT_EQ(unitarioGuardado("0,00000000001"), std::nullopt);
    EXPECT_EQ(unitarioGuardado("1,2,3"), std::nullopt);
    EXPECT_EQ(totalDocumento("25,50", "3", "1,5", "2"), "28,00");
    EXPECT_EQ(somaTexto("25,50", "5,50", true), "20,00");
    EXPECT_EQ(regraFornecedor("  D'Ávila \"ME\"  "), "DÁvila ME  ");
    EXPECT_EQ(operacoes().exige("saida"), kSaida);
    EXPECT_EQ(operacoes().exige("ENT"), kEntrada);
}

TEST(EstoqueGrava, AFailedWriteLeavesEveryFileAsItWas) {
    test::Ambiente amb;
    // A file that refuses new rows half-way through (as a full disk would).
    const auto recusa = [](const FileLayout& f) {
        Db db = Db::open(f);
        db.exec("CREATE TRIGGER recusa BEFORE INSERT ON cada BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    };
    recusa(arq::cavoro17());
    EXPECT_THROW(grava(entrada("F", {{"1", "", "Produto novo", "1,00"}}), "10", kHoje), DbError);
    EXPECT_EQ(contaProdutos(), 0);  // the product the line created went back with the movement

    recusa(arq::cavoro8());
    EXPECT_THROW(lancaPagamento("F", "1", {{kCaixa, "17/12/2026", "10,00"}, {kContasAPagar, "24/12/2026", "5,00"}}),
                 DbError);
    EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
}

// A product stored with quotes (by an earlier version, before the editor's name rule reached every
// writer) is found by the clean spelling everywhere a product is looked up by name, and the clean
// one by the quoted text; of two products alike by the rule, the one spelt as asked comes first.
TEST(EstoqueGrava, EveryLookUpByNameAppliesTheNameRuleToBothSides) {
    test::Ambiente amb;
    {
        // The file as an earlier version left it: no name key yet.
        static const FileLayout antigo = [] {
            FileLayout f = arq::cavoro6();
            auto& ix = f.tables[0].indexes;
            ix.erase(std::remove(ix.begin(), ix.end(), QStringList{"A3_n"}), ix.end());
            return f;
        }();
        Db db = Db::open(antigo);
        db.insert("cada", {{"CD", "000001"}, {"A3", "Tubo 1/2\""}, {"A10", "4,00"}, {"A12", "6,00"}, {"Check2", "0"}});
        db.insert("cada", {{"CD", "000002"}, {"A3", "Pão d'água"}, {"A10", "0,30"}, {"A12", "0,50"}, {"Check2", "0"}});
        ASSERT_FALSE(db.first("SELECT 1 FROM pragma_table_info('cada') WHERE name = 'A3_n'"));
    }
    fechaConexoesGuardadas();
    const struct {
        const char* pergunta;
        const char* cd;
    } casos[] = {{"Tubo 1/2", "000001"}, {"  tubo 1/2\"", "000001"}, {"TUBO 1/2\"", "000001"},
                 {"Pão dágua", "000002"}, {"pao d'agua", "000002"}, {"Tubo", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pergunta);
        const QString nome = QString::fromUtf8(c.pergunta), cd = QString::fromUtf8(c.cd);
        EXPECT_EQ(codigoPorNome(Db::open(arq::cavoro6()), nome), cd);
        const auto p = produtoPorNome(nome);
        EXPECT_EQ(p ? p->cd : QString(), cd);
        const auto d = consulta::detalhePorNome(nome);
        EXPECT_EQ(d ? d->cd : QString(), cd);
        const auto o = pedidos::produto(nome);
        EXPECT_EQ(o ? o->cd : QString(), cd);
        const auto s = os::precoProduto(nome);
        EXPECT_EQ(s ? s->codigo : QString(), cd);
    }

    // An entry line of the clean spelling ties to the stored product: one product, one stock.
    const Gravado g = grava(entrada("F", {{"10", "", "Tubo 1/2", "4,00", "", "", ""}}), "10", kHoje);
    EXPECT_TRUE(g.produtosCriados.isEmpty());
    EXPECT_EQ(contaProdutos(), 2);
    EXPECT_EQ(linhasDe(g.cd).at(0).text("codigo"), "000001");

    // A second product alike by the rule: each spelling finds its own.
    produto("000003", "Tubo 1/2");
    EXPECT_EQ(codigoPorNome(Db::open(arq::cavoro6()), "Tubo 1/2"), "000003");
    EXPECT_EQ(codigoPorNome(Db::open(arq::cavoro6()), "Tubo 1/2\""), "000001");
    EXPECT_EQ(os::precoProduto("tubo 1/2")->codigo, "000003");
}
