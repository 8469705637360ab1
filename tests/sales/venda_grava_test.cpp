// The save of a sale: numbering, item and payment rows, the postings by each method's routing,
// a re-save, and two programs saving at once.
#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "cash/formas_regras.h"
#include "catalogue/arquivos.h"
#include "common/avisos.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "sales/arquivos.h"
#include "sales/venda_grava.h"
#include "sales/venda_regras.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

using namespace cavoro;

namespace {

// Routes Cartão to the cash file and Boleto to the receivables. Dinheiro and FIADO need no entry
// here: the tests that never call this still see them posted to cash and to the receivables.
void cadastraFormas() {
    Db db = Db::open(arq::cavoro10());
    formas::gravaForma(db, QStringLiteral("Cartão"), QStringLiteral("Caixa"));
    formas::gravaForma(db, QStringLiteral("Boleto"), QStringLiteral("Receber"));
}

// The lines come to 2 x 12,50 = 25,00 plus 1 x 75,00. The number is left unset, so a save takes a
// new one; a test turns the sale into a re-save by setting orca and the carimbo of its last save.
Venda vendaDeTeste(const QString& cli = QStringLiteral("Maria")) {
    Venda v;
    v.cli = cli;
    v.tel = QStringLiteral("1999");
    v.cpf = QStringLiteral("123.456.789-09");
    v.adicionaLinha(QStringLiteral("000001"), QStringLiteral("Caneta"), QStringLiteral("000001"), QStringLiteral("2"),
                    Money::fromText(u"12,50"));
    v.adicionaLinha(QStringLiteral("S000003"), QStringLiteral("Montagem"), QStringLiteral("000003"), QStringLiteral("1"),
                    Money::fromText(u"75,00"));
    return v;  // 100,00, the service line on top
}

// Fills the grid directly instead of through lancaValor, so amounts are neither capped nor checked
// against the total and a test can pass rows the booking step would refuse. The order matters: the
// last row's method becomes A1, the method stored on the sale itself, even when that row has no
// amount.
Fechamento pagamento(const Venda& v, std::vector<LinhaPagamento> valores) {
    Fechamento f = Fechamento::novo(v.vlr, {});
    f.grade = std::move(valores);
    f.A1 = f.grade.empty() ? QString() : f.grade.back().forma;
    f.a7 = QStringLiteral("ANA");
    return f;
}

// Gives each row as text in the order of cols, whatever order the SELECT has. A null column comes
// out as an empty text, so a test that must tell the two apart reads the value with scalar()
// instead.
std::vector<QStringList> linhas(const FileLayout& arq, const QString& sql, const std::vector<const char*>& cols,
                                const Params& p = {}) {
    const Db db = Db::open(arq);
    std::vector<QStringList> out;
    for (const Row& r : db.query(sql, p)) {
        QStringList l;
        for (const char* c : cols) l << r.text(QString::fromLatin1(c));
        out.push_back(l);
    }
    return out;
}

}  // namespace

// Follows one sale through the four files it reaches: items, payments, cash and receivables. The
// client and street are longer than the sales file keeps, and the last payment row is blank, so
// the cuts and the skipped row show in the results.
TEST(VendaGrava, ItemAndPaymentRowsWithPostingsByRouting) {
    test::Ambiente amb;
    cadastraFormas();
    // Only the product gets a cost. The service has no entry to take one from, which is why its
    // custo is expected to be null further down.
    Db::open(arq::cavoro6()).insert("cada", {{"CD", "000001"}, {"A3", "Caneta"}, {"A10", "4,10"}});
    QStringList mudancas;  // committed changes of the sales file (the main window's n4 follows them)
    auto obs = std::make_unique<Observacao>(QStringList{arq::cavoro13().fileName},
                                            [&](const QString& a) { mudancas << a; });

    // Sixty letters are cut to 50 in the items file but reach the receivable whole, so the two
    // expectations on the client differ on purpose.
    Venda v = vendaDeTeste(QString(60, u'J'));
    v.entrega.rua = QString(70, u'R');
    v.entrega.obs = QStringLiteral("portão azul");
    // FIADO has no amount, so it makes no payment row and no posting, yet as the last row it is
    // the method written on the items.
    Fechamento f = pagamento(v, {{"Boleto", "40,00"}, {"Dinheiro", "60,00"}, {"FIADO", ""}});
    f.DD1 = QStringLiteral("00");
    const VendaGravada g = gravaVenda(v, f);
    // Ends the observation before the checks, so the list holds just what the save announced.
    obs.reset();
    EXPECT_EQ(g.numero, "000001");
    // Two item rows were written but a single change is announced: one notice for the committed
    // save, not one for each row.
    EXPECT_EQ(mudancas, QStringList{"cavoro13.mdb"});

    // Ordering by rowid checks the order in which the rows were inserted, which is part of what
    // the save promises.
    const auto itens = linhas(arq::cavoro13(), "SELECT * FROM cada ORDER BY rowid",
                              {"doc", "data", "cliente", "forma", "vende", "totalorca", "dd1", "dd2", "dd3", "E1", "E8",
                               "item", "codigo", "TP", "produto", "quantidade", "unitario", "total", "custo", "cd"});
    ASSERT_EQ(itens.size(), 2u);
    const QString j50(50, u'J'), r50(50, u'R');
    // In the sale's order, the first line sold first, though the screen shows the newest on top.
    EXPECT_EQ(itens[0], (QStringList{"000001", "17/12/2026", j50, "FIADO", "ANA", "100,00", "00", "0,00", "100,00", r50,
                                     "portão azul", "1", "000001", "P", " Caneta", "2", "12,50", "25,00", "4,10", " 000001"}));
    // Skips the 11 sale-wide columns, doc to E8, already checked on the first row, and compares
    // from item on.
    EXPECT_EQ(itens[1].mid(11), (QStringList{"2", "S000003", "S", " Montagem", "1", "75,00", "75,00", "", " 000003"}));
    // Reopened, the screen shows the lines as it did before the save: the newest on top.
    Venda reaberta;
    // buscaVenda finds the sale by the number in orca, so it has to be set first.
    reaberta.orca = g.numero;
    buscaVenda(reaberta);
    ASSERT_EQ(reaberta.linhas.size(), 2u);
    EXPECT_EQ(reaberta.linhas[0].item, "2");
    EXPECT_EQ(reaberta.linhas[1].item, "1");
    const Db vi = Db::open(arq::cavoro13());
    EXPECT_TRUE(vi.scalar("SELECT custo FROM cada WHERE codigo = 'S000003'").isNull());

    EXPECT_EQ(linhas(arq::cavoro24(), "SELECT * FROM cada ORDER BY rowid",
                     {"nrvenda", "data", "forma", "valor", "totalorca", "dd1", "dd2", "dd3"}),
              (std::vector<QStringList>{{"000001", "17/12/2026", "Boleto", "40,00", "100,00", "00", "0,00", "100,00"},
                                        {"000001", "17/12/2026", "Dinheiro", "60,00", "100,00", "00", "0,00", "100,00"}}));
    // Each method goes to one file alone: the 60,00 in cash is here and the 40,00 of the Boleto is
    // in the receivables. Both files start their own count at 000001.
    EXPECT_EQ(linhas(arq::cavoro18(), "SELECT * FROM cada ORDER BY cd",
                     {"cd", "TP", "DESCRITIVO", "DOCUMENTO", "FORMA", "VALOR", "DATA"}),
              (std::vector<QStringList>{{"000001", "CRÉDITO", "Venda - 000001", "000001", "Dinheiro", "60,00", "17/12/2026"}}));
    EXPECT_EQ(linhas(arq::cavoro7(), "SELECT * FROM cada ORDER BY cd",
                     {"cd", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10", "A11"}),
              (std::vector<QStringList>{{"000001", "17/12/2026", "Receber", "000001", "40,00", QString(60, u'J'), "", "",
                                         "", "0", "", "Venda - 000001"}}));
}

// Saves two sales, then the first one again with other methods, so what the re-save removes can be
// told from what belongs to the other sale.
TEST(VendaGrava, AReSaveKeepsTheNumberAndLeavesOnlyTheNewPostings) {
    test::Ambiente amb;
    cadastraFormas();
    Venda v = vendaDeTeste();
    const VendaGravada primeira = gravaVenda(v, pagamento(v, {{"Boleto", "40,00"}, {"Dinheiro", "60,00"}}));
    Venda outra = vendaDeTeste(QStringLiteral("Pedro"));
    EXPECT_EQ(gravaVenda(outra, pagamento(outra, {{"Dinheiro", "100,00"}})).numero, "000002");

    // Reopened: another method, another client, two "Receber" methods.
    v.orca = QStringLiteral("000001");
    // Without the stamp of the latest save, gravaVenda takes the screen as out of date and throws
    // RegistroMudou.
    v.carimbo = primeira.carimbo;
    // The apostrophe would break any SQL statement that pasted the name in as text.
    v.cli = QStringLiteral("Maria D'Ávila");
    const VendaGravada g = gravaVenda(v, pagamento(v, {{"Boleto", "30,00"}, {"Cartão", "50,00"}, {"FIADO", "20,00"}}));
    EXPECT_EQ(g.numero, "000001");
    // A screen still holding the sale as first saved (another window saved it since), or none,
    // writes nothing.
    Venda velha = v;
    // The copy was taken before v received the stamp of the second save, so it still carries the
    // first one. Moving the update of v.carimbo above the copy would make this save valid and the
    // check fail.
    velha.cli = QStringLiteral("Outro");
    EXPECT_THROW(gravaVenda(velha, pagamento(velha, {{"Dinheiro", "100,00"}})), RegistroMudou);
    velha.carimbo = {};
    EXPECT_THROW(gravaVenda(velha, pagamento(velha, {{"Dinheiro", "100,00"}})), RegistroMudou);
    v.carimbo = g.carimbo;
    // The stamp returned by a save must equal the one a fresh read works out. If they differed, a
    // screen that stays open after saving could not save again.
    EXPECT_EQ(v.carimbo.itens, [] {
        Venda lida;
        lida.orca = QStringLiteral("000001");
        buscaVenda(lida);
        return lida.carimbo.itens;
    }());
    // Still two rows: the re-save replaces the items instead of adding to them.
    const Db it = Db::open(arq::cavoro13());
    EXPECT_EQ(it.scalar("SELECT COUNT(*) FROM cada WHERE doc = '000001'").toInt(), 2);
    EXPECT_EQ(linhas(arq::cavoro24(), "SELECT forma, valor FROM cada WHERE nrvenda = ? ORDER BY rowid", {"forma", "valor"},
                     {QStringLiteral("000001")}),
              (std::vector<QStringList>{{"Boleto", "30,00"}, {"Cartão", "50,00"}, {"FIADO", "20,00"}}));
    // Sale 000002 comes first because the old 60,00 credit of sale 000001 was removed and its
    // 50,00 was posted anew, with a higher cd.
    EXPECT_EQ(linhas(arq::cavoro18(), "SELECT DOCUMENTO, FORMA, VALOR FROM cada ORDER BY cd", {"DOCUMENTO", "FORMA", "VALOR"}),
              (std::vector<QStringList>{{"000002", "Dinheiro", "100,00"}, {"000001", "Cartão", "50,00"}}));
    EXPECT_EQ(linhas(arq::cavoro7(), "SELECT A3, A4, A5, A11 FROM cada ORDER BY cd", {"A3", "A4", "A5", "A11"}),
              (std::vector<QStringList>{{"000001", "30,00", "Maria D'Ávila", "Venda - 000001"},
                                        {"000001", "20,00", "Maria D'Ávila", "Venda - 000001"}}));
}

// A credit sale whose receivable the client already paid: re-saving it keeps the settled one and
// posts only what it does not cover, so the client never owes twice; the credit's due date is the
// "Data Pagamento" typed in the payment step.
TEST(VendaGrava, AReSaveKeepsSettledReceivablesAndTheCreditDueDate) {
    test::Ambiente amb;
    cadastraFormas();
    Venda v = vendaDeTeste();
    Fechamento f = pagamento(v, {{"FIADO", "100,00"}});
    f.vencimentoFiado = QDate(2027, 1, 20);
    const VendaGravada primeira = gravaVenda(v, f);
    EXPECT_EQ(primeira.postagem.quitadas, 0);
    EXPECT_EQ(linhas(arq::cavoro7(), "SELECT A1, A2, A4 FROM cada", {"A1", "A2", "A4"}),
              (std::vector<QStringList>{{"20/01/2027", "Receber", "100,00"}}));
    // Without a date (a method other than the credit) the receivable is due today.
    Venda boleto = vendaDeTeste();
    gravaVenda(boleto, pagamento(boleto, {{"Boleto", "100,00"}}));
    EXPECT_EQ(linhas(arq::cavoro7(), "SELECT A1 FROM cada WHERE A3 = '000002'", {"A1"}),
              (std::vector<QStringList>{{"17/12/2026"}}));

    // Settles the receivable directly in its file. The sale's stamp from before this change is
    // still accepted by the save that follows.
    Db::open(arq::cavoro7()).exec("UPDATE cada SET A2 = 'Recebido', A9 = '100,00' WHERE A3 = '000001'");
    v.orca = QStringLiteral("000001");
    v.carimbo = primeira.carimbo;
    struct Caso {
        std::vector<LinhaPagamento> grade;
        std::vector<QStringList> abertas;  // the open receivables of the sale after the re-save
        int quitadas;                      // the settled receivables the re-posting kept
    };
    // The cases run in sequence on the same sale, each starting from what the one before left. In
    // the second, 30,00 + 100,00 = 130,00 is due to the receivables and the settled 100,00 covers
    // part, leaving 30,00 open. In the third, Cartão goes to cash, so that open 30,00 must
    // disappear while the settled one stays.
    const std::vector<Caso> casos{
        {{{"FIADO", "100,00"}}, {}, 0},                                   // the same sale: nothing written
        {{{"Boleto", "30,00"}, {"FIADO", "100,00"}}, {{"30,00"}}, 1},   // covered first, the rest posted
        {{{"Cartão", "100,00"}}, {}, 1},                                  // paid otherwise: the settled one stays
    };
    for (const Caso& c : casos) {
        const VendaGravada g = gravaVenda(v, pagamento(v, c.grade));
        // Each save that writes may change the stamp, so the next round needs the one just
        // returned.
        v.carimbo = g.carimbo;
        EXPECT_EQ(g.postagem.quitadas, c.quitadas);
        EXPECT_EQ(linhas(arq::cavoro7(), "SELECT A4 FROM cada WHERE A3 = '000001' AND A2 = 'Receber' ORDER BY cd", {"A4"}),
                  c.abertas);
        EXPECT_EQ(linhas(arq::cavoro7(), "SELECT A4 FROM cada WHERE A3 = '000001' AND A2 = 'Recebido'", {"A4"}),
                  (std::vector<QStringList>{{"100,00"}}));
    }
}

TEST(VendaGrava, AFailedPostingLeavesNothingWritten) {
    test::Ambiente amb;
    Venda v = vendaDeTeste();
    v.carimbo = gravaVenda(v, pagamento(v, {{"Dinheiro", "100,00"}})).carimbo;
    {
        // The inner block releases this handle before the save opens the file. The trigger belongs
        // to the database file, so it also stops the new sale tried at the end.
        Db contas = Db::open(arq::cavoro7());
        contas.exec("CREATE TRIGGER falha BEFORE INSERT ON cada BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    }
    v.orca = QStringLiteral("000001");
    // Moving from cash to credit means removing the cash posting and inserting a receivable. The
    // insert fails, so the work done in the other files has to be undone as well.
    EXPECT_THROW(gravaVenda(v, pagamento(v, {{"FIADO", "100,00"}})), DbError);
    // The earlier save stands whole: its rows and its cash credit.
    EXPECT_EQ(linhas(arq::cavoro24(), "SELECT forma FROM cada", {"forma"}), (std::vector<QStringList>{{"Dinheiro"}}));
    EXPECT_EQ(Db::open(arq::cavoro13()).scalar("SELECT COUNT(*) FROM cada").toInt(), 2);
    EXPECT_EQ(linhas(arq::cavoro18(), "SELECT FORMA FROM cada", {"FORMA"}), (std::vector<QStringList>{{"Dinheiro"}}));
    // A new sale that fails takes no number.
    Venda n = vendaDeTeste();
    EXPECT_THROW(gravaVenda(n, pagamento(n, {{"FIADO", "100,00"}})), DbError);
    EXPECT_EQ(Db::open(arq::cavoro13()).scalar("SELECT MAX(doc) FROM cada").toString(), "000001");
}

// The sale's method is one the register holds: a text it lacks ("Pix" typed and F2) is refused
// and nothing is written.
TEST(VendaGrava, AMethodTheRegisterLacksIsRefused) {
    test::Ambiente amb;
    Venda v = vendaDeTeste();
    // The grid holds a valid method and only A1 is wrong, so the refusal comes from the sale's own
    // method.
    Fechamento f = pagamento(v, {{"Dinheiro", "100,00"}});
    f.A1 = QStringLiteral("Pix");
    EXPECT_THROW(gravaVenda(v, f), ForaDaLista);
    EXPECT_EQ(Db::open(arq::cavoro13()).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
    EXPECT_EQ(Db::open(arq::cavoro24()).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
    // Case does not matter when the method is looked up, and the refused attempt used up no
    // number.
    f.A1 = QStringLiteral("dinheiro");
    EXPECT_EQ(gravaVenda(v, f).numero, "000001");
}

// The child of the test below: saves sales on the folder it is given.
TEST(VendaGrava, FilhoGravaVendas) {
    // In an ordinary run the variable is not set and this test is skipped; it works only when
    // started by the parent test.
    const QString pasta = qEnvironmentVariable("CAVORO_TESTE_PASTA_VENDAS");
    if (pasta.isEmpty()) GTEST_SKIP() << "run by VendaGrava.TwoProgramsNeverShareANumber";
    definePastaPrograma(pasta);
    // Each sale makes two item rows, two payment rows, one cash posting and one receivable; the
    // parent's totals are built on these counts.
    for (int i = 0; i < 25; ++i) {
        Venda v = vendaDeTeste();
        gravaVenda(v, pagamento(v, {{"Dinheiro", "60,00"}, {"FIADO", "40,00"}}));
    }
}

TEST(VendaGrava, TwoProgramsNeverShareANumber) {
    test::Ambiente amb;
    // Opens every file once beforehand, so the two children do not both meet a new folder and set
    // up the same files at the same time.
    for (const FileLayout* a : {&arq::cavoro13(), &arq::cavoro24(), &arq::cavoro18(), &arq::cavoro7(), &arq::cavoro10(),
                                &arq::cavoro6()})
        Db::open(*a);
    std::vector<std::unique_ptr<QProcess>> filhos;
    // Both children are started before either is waited for, so their saves overlap.
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CAVORO_TESTE_PASTA_VENDAS", amb.pasta());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        // Runs this same test program again with one test selected. A skipped test, or a filter
        // that matches nothing, also exits with 0, so the row counts below are what prove that the
        // children saved.
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=VendaGrava.FilhoGravaVendas"});
        filhos.push_back(std::move(p));
    }
    for (auto& p : filhos) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    const Db it = Db::open(arq::cavoro13());
    // Two children with 25 sales each give 50 numbers. A number used twice would lower this count
    // and leave four item rows under one doc, which the next check catches.
    EXPECT_EQ(it.scalar("SELECT COUNT(DISTINCT doc) FROM cada").toInt(), 50);
    EXPECT_EQ(it.scalar("SELECT COUNT(*) FROM (SELECT doc FROM cada GROUP BY doc HAVING COUNT(*) <> 2)").toInt(), 0);
    // With 50 different numbers, a greatest of 000050 also shows that none was skipped.
    EXPECT_EQ(it.scalar("SELECT MAX(doc) FROM cada").toString(), "000050");
    EXPECT_EQ(Db::open(arq::cavoro24()).scalar("SELECT COUNT(*) FROM cada").toInt(), 100);
    // Counting distinct cd values shows that the postings, numbered apart from the sales, do not
    // collide either.
    EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT COUNT(DISTINCT cd) FROM cada").toInt(), 50);
    EXPECT_EQ(Db::open(arq::cavoro7()).scalar("SELECT COUNT(DISTINCT cd) FROM cada").toInt(), 50);
}
