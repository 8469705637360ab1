// The ordering app against the real MariaDB server: users, the catalogue and client uploads, the
// app orders into the order editor and their deletion; the form `sms` offscreen.
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "common/ui/principal.h"
#include "common/ui/saidas.h"
#include "common/ui/telas.h"
#include "orders/arquivos.h"
#include "orders/pedido_grava.h"
#include "registers/arquivos.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "stock/arquivos.h"
#include "store/app_regras.h"
#include "store/config_remota.h"
#include "settings/configuracoes.h"
#include "store/sms.h"
#include "testkit/mariadb.h"
#include "common/ui/regradata.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>
#include <gtest/gtest.h>
#include <thread>

using namespace cavoro;
using cavoro::test::ServidorMariaDb;

namespace {

struct App : ::testing::Test {
    test::Ambiente amb;
    remoto::Conexao c;

    void SetUp() override {
        CAVORO_PRECISA_MARIADB();
        auto& srv = ServidorMariaDb::compartilhado();
        srv.recria();
        srv.configura(QStringLiteral("AG1"));
        c.abre(*destinoApp(nullptr));
    }
    void TearDown() override {
        descarrega<sms>();
        descarrega<pedido_grava>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        cursorNormal();
    }
    std::vector<QStringList> q(const QString& sql) { return ServidorMariaDb::compartilhado().consulta(sql); }
    void sql(const QString& s) { ServidorMariaDb::compartilhado().sql(s); }
};

void produto(const QString& cd, const QString& nome, const QString& flag, const QString& p1, const QString& p2) {
    Db::open(arq::cavoro6()).insert(QStringLiteral("cada"), {{QStringLiteral("cd"), cd}, {QStringLiteral("a3"), nome},
                                                            {QStringLiteral("a7"), flag}, {QStringLiteral("a12"), p1},
                                                            {QStringLiteral("a13"), p2}});
}

}  // namespace

TEST_F(App, UsuariosDaContaNoFormulario) {
    sql(QStringLiteral("INSERT INTO app.colaborador (IDAGE, c1, c3, c4) VALUES ('AG2', 'Outro', 'Outro', 'x')"));
    sms& s = form<sms>();
    EXPECT_EQ(s.idage->text(), QStringLiteral("AG1"));
    EXPECT_FALSE(s.idage->isEnabled());
    EXPECT_EQ(s.Grid6->rowCount(), 0);
    EXPECT_EQ(s.D1->text(), QStringLiteral("17/12/2026"));

    // Both boxes empty: the name is asked for, nothing is sent.
    s.Command10->click();
    EXPECT_EQ(amb.dialogos().textos(), QStringList{"Digite o nome."});
    s.A1->setText(QStringLiteral("Zé D'Ávila"));
    s.Command10->click();
    EXPECT_EQ(amb.dialogos().ultima(), QStringLiteral("Digite a senha."));
    s.a2->setText(QStringLiteral("s'1\""));
    s.Command10->click();
    EXPECT_EQ(amb.dialogos().ultima(), QStringLiteral("Cadastro realizado."));
    // Saved again at once: the password box was cleared, so it is asked for, nothing sent.
    s.Command10->click();
    EXPECT_EQ(amb.dialogos().ultima(), QStringLiteral("Digite a senha."));
    // The password box is cleared after a save, the name stays; the list masks the password.
    EXPECT_TRUE(s.a2->text().isEmpty());
    EXPECT_EQ(s.A1->text(), QStringLiteral("Zé D'Ávila"));
    ASSERT_EQ(s.Grid6->rowCount(), 1);
    EXPECT_EQ(s.Grid6->texto(0, 1), QStringLiteral("Zé D'Ávila"));
    EXPECT_EQ(s.Grid6->texto(0, 2), kMascaraSenha);
    EXPECT_EQ(q("SELECT c1, c3, c4 FROM app.colaborador WHERE IDAGE = 'AG1'"),
              (std::vector<QStringList>{{"Zé D'Ávila", "Zé D'Ávila", "s'1\""}}));

    // The same name again makes a second user; a delete answered No sends nothing; Yes deletes that one by account and id.
    s.a2->setText(QStringLiteral("2"));
    s.Command10->click();
    ASSERT_EQ(s.Grid6->rowCount(), 2);
    const QString id = s.Grid6->texto(1, 3);
    amb.dialogos().respostas = {false, true};
    emit s.Grid6->duploClique(1, 1);
    EXPECT_EQ(q("SELECT COUNT(*) FROM app.colaborador")[0][0], "3");
    emit s.Grid6->duploClique(1, 1);
    EXPECT_EQ(amb.dialogos().ultima(), QStringLiteral("Excluido."));
    EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM app.colaborador WHERE id = %1").arg(id))[0][0], "0");
    EXPECT_EQ(q("SELECT c3 FROM app.colaborador WHERE IDAGE = 'AG2'"), (std::vector<QStringList>{{"Outro"}}));
    EXPECT_EQ(s.Grid6->rowCount(), 1);
}

TEST_F(App, CatalogoEClientesNumaTransacaoPorConta) {
    // Stock by the full rule: entries minus sales, closed service orders, orders and exits.
    produto("000001", "Arroz", "Sim", "1.234,5", "");
    produto("000002", "Feijão D'Ouro", "Sim", "7,00", "8,00");
    produto("000003", "Sal", "SIM", "1,00", "1,00");
    Db::open(arq::cavoro17()).insert("cada", {{"codigo", "000001"}, {"qtda", "10"}, {"operacao", "Entrada"}});
    Db::open(arq::cavoro17()).insert("cada", {{"codigo", "000001"}, {"qtda", "1"}, {"operacao", "Saída"}});
    Db::open(arq::cavoro13()).insert("cada", {{"codigo", "000001"}, {"quantidade", "2,5"}});
    Db::open(arq::cavoro14()).insert("cada", {{"codigo", "000001"}, {"qtda", "1"}, {"s23", "FECHADA"}, {"tp", "P"}});
    Db::open(arq::cavoro14()).insert("cada", {{"codigo", "000001"}, {"qtda", "5"}, {"s23", "Aberta"}, {"tp", "P"}});
    Db::open(arq::cavoro74()).insert("cada", {{"A3", "000001"}, {"A1", "3"}});
    Db::open(arq::cavoro2()).insert("cada", {{"cd", "000123"}, {"A1", "Ana \"Bia\""}, {"A3", "11 9999"}, {"A6", "Rua A"},
                                             {"A13", ""}, {"A14", "123.456.789-01"}});
    Db::open(arq::cavoro2()).insert("cada", {{"cd", "100000"}, {"A1", "Loja X"}, {"A13", "12.345.678/0001-90"},
                                             {"A14", "123.456.789-01"}});
    sql(QStringLiteral("INSERT INTO app.produto (IDAGE, nros, A1) VALUES ('AG2', '9', 'Do outro')"));

    sms& s = form<sms>();
    // An empty grid is refused before anything is sent.
    s.Command5->click();
    s.Command6->click();
    EXPECT_EQ(amb.dialogos().textos(), QStringList(2, app::kListaVazia));
    EXPECT_THROW(app::enviaProdutos(c, QStringLiteral("AG1"), {}), app::ListaVazia);

    s.Command8->click();
    ASSERT_EQ(s.Grid1->rowCount(), 2);
    EXPECT_EQ((QStringList{s.Grid1->texto(0, 0), s.Grid1->texto(0, 2), s.Grid1->texto(0, 3), s.Grid1->texto(0, 4)}),
              (QStringList{"000001", "2,5", "1.234,50", ""}));
    s.Command5->click();
    EXPECT_EQ(amb.dialogos().ultima(), QStringLiteral("Operação realizada."));
    EXPECT_EQ(q("SELECT ID_NR_RECIBO, nros, A1, v2, esto, T2 FROM app.produto WHERE IDAGE = 'AG1' ORDER BY nros"),
              (std::vector<QStringList>{{"000001", "000001", "Arroz", "1234.50", "2,5", ""},
                                        {"000002", "000002", "Feijão D'Ouro", "7.00", "0", "8.00"}}));
    s.Command9->click();
    s.Command6->click();
    EXPECT_EQ(q("SELECT A1X, A8, A2, nros, ID_NR_RECIBO, cpf FROM app.contato WHERE IDAGE = 'AG1'"),
              (std::vector<QStringList>{{"Loja X", "", "", "100000", "100000", "12.345.678/0001-90"},
                                        {"Ana \"Bia\"", "11 9999", "Rua A", "00123", "00123", "123.456.789-01"}}));
    EXPECT_EQ(q("SELECT A1 FROM app.produto WHERE IDAGE = 'AG2'"), (std::vector<QStringList>{{"Do outro"}}));
}

// While another copy uploads to the same app database, this copy's uploads of products and
// clients send nothing and say so; once that upload ended they go.
TEST_F(App, OutraCopiaEnviandoNadaEnviaEDiz) {
    produto("000001", "Arroz", "Sim", "5,00", "");
    Db::open(arq::cavoro2()).insert("cada", {{"cd", "000123"}, {"A1", "Ana"}});
    remoto::Conexao outra;
    outra.abre(*destinoApp(nullptr));
    auto vez = std::make_unique<remoto::VezDeAtualizar>(outra);

    sms& s = form<sms>();
    s.Command8->click();
    s.Command9->click();
    s.Command5->click();
    s.Command6->click();
    EXPECT_EQ(amb.dialogos().textos(), QStringList(2, app::kOutraCopiaNoApp));
    EXPECT_EQ(q("SELECT COUNT(*) FROM app.produto")[0][0], "0");
    EXPECT_EQ(q("SELECT COUNT(*) FROM app.contato")[0][0], "0");

    vez.reset();
    s.Command5->click();
    s.Command6->click();
    EXPECT_EQ(amb.dialogos().ultima(), QStringLiteral("Operação realizada."));
    EXPECT_EQ(q("SELECT COUNT(*) FROM app.produto")[0][0], "1");
    EXPECT_EQ(q("SELECT COUNT(*) FROM app.contato")[0][0], "1");
}

TEST_F(App, QuinhentosProdutosEConexaoPerdidaNoMeioMantemOAnterior) {
    std::vector<app::Produto> ps;
    std::vector<app::Cliente> cs;
    for (int i = 0; i < 500; ++i)
        ps.push_back({QString::number(i).rightJustified(6, u'0'), QStringLiteral("Produto %1").arg(i), QStringLiteral("1"),
                      QStringLiteral("1,00"), QStringLiteral("2,00")});
    for (int i = 0; i < 200; ++i)
        cs.push_back({QStringLiteral("Cliente %1").arg(i), {}, {}, QString::number(i).rightJustified(5, u'0'), {}});
    app::enviaProdutos(c, QStringLiteral("AG1"), ps);
    app::enviaClientes(c, QStringLiteral("AG1"), cs);
    EXPECT_EQ(q("SELECT COUNT(*), COUNT(DISTINCT nros), MIN(v2), MAX(T2) FROM app.produto WHERE IDAGE = 'AG1'"),
              (std::vector<QStringList>{{"500", "500", "1.00", "2.00"}}));
    EXPECT_EQ(q("SELECT COUNT(*) FROM app.contato WHERE IDAGE = 'AG1'")[0][0], "200");

    // A new catalogue whose upload loses the server half-way: the app keeps the previous one.
    auto& srv = ServidorMariaDb::compartilhado();
    sql(QStringLiteral("CREATE TRIGGER app.devagar BEFORE INSERT ON app.produto FOR EACH ROW "
                       "BEGIN IF NEW.A1 = 'Novo 250' THEN SET @x = SLEEP(3); END IF; END"));
    for (int i = 0; i < 500; ++i) ps[size_t(i)].produto = QStringLiteral("Novo %1").arg(i);
    std::thread parada([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        srv.para();
    });
    try {
        app::enviaProdutos(c, QStringLiteral("AG1"), ps);
        ADD_FAILURE() << "the upload reported success";
    } catch (const remoto::ErroRemoto& e) {
        EXPECT_TRUE(e.conexaoPerdida);
    }
    parada.join();
    ASSERT_TRUE(srv.inicia());
    sql(QStringLiteral("DROP TRIGGER app.devagar"));
    EXPECT_EQ(q("SELECT COUNT(*), SUM(A1 LIKE 'Produto %') FROM app.produto WHERE IDAGE = 'AG1'"),
              (std::vector<QStringList>{{"500", "500"}}));
}

TEST_F(App, PedidoDoAppViraPedidoNoEditorEApagaSoODaConta) {
    sql(QStringLiteral("ALTER TABLE app.venda MODIFY nome TEXT"));
    const QString longo = QStringLiteral("Maria D'Ávila ") + QString(300, u'x');
    sql(QStringLiteral("INSERT INTO app.venda (IDAGE, nros, data, T4, telefone, usuario, nome, obs2, A24, cpf, endereco, "
                       "numero, A5, email) VALUES ('AG1', '0012', '2026-12-17 18:30:00', 21.00, '11 5555', 'JOÃO', '") +
        QString(longo).replace(u'\'', QStringLiteral("''")) + QStringLiteral("', 'Entregar cedo', 'Pix', '123.456.789-01', 'Rua B', '45', 'Campinas', 'm@x.com')"));
    sql(QStringLiteral("INSERT INTO app.venda (IDAGE, nros, data, T4, nome) VALUES ('AG1', '0011', '2026-12-16 09:00:00', 5, 'Ontem'), "
                       "('AG1', '0013', '2026-12-18 00:00:00', 9, 'Amanhã'), ('AG2', '0012', '2026-12-17 09:00:00', 7, 'Do outro')"));
    sql(QStringLiteral("INSERT INTO app.venda_grupo1 (IDAGE, nr_pedido, valor, QTDE, PRODUTO, CODIGO) VALUES "
                       "('AG1', '0012', 10.50, 2, 'Tijolo', '000007'), ('AG2', '0012', 1, 1, 'Outro', '000008')"));

    sms& s = form<sms>();
    s.Command4->click();
    // Today only, by calendar day (18:30 on the last day counts), this account only.
    ASSERT_EQ(s.Grid8->rowCount(), 1);
    EXPECT_EQ(s.Grid8->texto(0, 0), "0012");
    EXPECT_EQ(s.Grid8->texto(0, 3), "21,00");
    EXPECT_EQ(s.Grid8->texto(0, 5), "17/12/2026");
    // An empty start box limits nothing on its side; the end date still does.
    s.D1->setText(QString());
    s.Command4->click();
    ASSERT_EQ(s.Grid8->rowCount(), 2);
    EXPECT_EQ((QStringList{s.Grid8->texto(0, 0), s.Grid8->texto(1, 0)}), (QStringList{"0012", "0011"}));
    // A day the calendar does not have limits nothing without a word: it is refused, the list stays.
    s.D1->setText(QStringLiteral("31/02/2026"));
    s.Command4->click();
    EXPECT_EQ(amb.dialogos().ultima(), kMsgDataInvalida);
    EXPECT_EQ(s.Grid8->rowCount(), 2);
    s.D1->setText(QStringLiteral("18/12/2026"));
    s.Command4->click();
    EXPECT_EQ(s.Grid8->rowCount(), 0);
    s.D1->setText(QStringLiteral("17/12/2026"));
    s.Command4->click();

    amb.dialogos().respostas = {true};
    emit s.Grid8->duploClique(0, 4);
    ASSERT_TRUE(carregado<pedido_grava>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(carregado<sms>());
    pedido_grava& g = form<pedido_grava>();
    EXPECT_TRUE(g.NR->text().isEmpty());
    EXPECT_EQ(g.OO1->currentText(), "01- Emitido");
    EXPECT_EQ(g.OO2->currentText(), "JOÃO");
    EXPECT_EQ(g.OO3->text(), longo.left(app::kTamanhoTexto));
    EXPECT_EQ(g.OO12->text(), "Pedido emitido pela internet: 0012");
    EXPECT_EQ(g.OO15->currentText(), "Pix");
    EXPECT_EQ(g.OO17->toPlainText(), "Entregar cedo");
    ASSERT_EQ(g.Gridma->rowCount(), 1);
    EXPECT_EQ((QStringList{g.Gridma->texto(0, 0), g.Gridma->texto(0, 3), g.Gridma->texto(0, 4), g.Gridma->texto(0, 5)}),
              (QStringList{"2", "UN", "10,50", "21,00"}));
    EXPECT_EQ(g.V4->text(), "21,00");
    amb.dialogos().respostas = {false};  // keep the order on the screen
    g.grava();
    EXPECT_EQ(g.NR->text(), "000001");
    Db pedidos = Db::open(arq::cavoro70x());
    EXPECT_EQ(pedidos.scalar("SELECT OO3 FROM cada WHERE CD = '000001'").toString(), longo.left(app::kTamanhoTexto));
    EXPECT_EQ(pedidos.scalar("SELECT V4 FROM cada WHERE CD = '000001'").toString(), "21,00");

    // Handed over again: asked first, since it became a local order already; No keeps the editor.
    sms& t = form<sms>();
    t.Command4->click();
    ASSERT_EQ(t.Grid8->rowCount(), 1);
    amb.dialogos().respostas = {true, false};
    emit t.Grid8->duploClique(0, 0);
    EXPECT_EQ(amb.dialogos().ultima(),
              QStringLiteral("O pedido 0012 do aplicativo já foi gerado (pedido 000001). Deseja gerar outro pedido com ele?"));
    EXPECT_TRUE(carregado<sms>());
    EXPECT_EQ(g.NR->text(), "000001");

    // The app order is deleted by its number ("12" is looked for as "0012"), with its lines, in
    // this account only; the list no longer shows it.
    t.Text1->setText(QStringLiteral("12"));
    amb.dialogos().respostas = {false, true};
    t.Command3->click();
    EXPECT_EQ(t.Text1->text(), "0012");
    EXPECT_EQ(q("SELECT COUNT(*) FROM app.venda WHERE IDAGE = 'AG1'")[0][0], "3");
    t.Command3->click();
    EXPECT_EQ(q("SELECT nros FROM app.venda WHERE IDAGE = 'AG1' ORDER BY nros"), (std::vector<QStringList>{{"0011"}, {"0013"}}));
    EXPECT_EQ(t.Grid8->rowCount(), 0);
    EXPECT_EQ(q("SELECT COUNT(*) FROM app.venda_grupo1 WHERE IDAGE = 'AG1'")[0][0], "0");
    EXPECT_EQ(q("SELECT COUNT(*) FROM app.venda WHERE IDAGE = 'AG2'")[0][0], "1");
    EXPECT_EQ(q("SELECT COUNT(*) FROM app.venda_grupo1 WHERE IDAGE = 'AG2'")[0][0], "1");
    t.Text1->clear();
    t.Command3->click();
    EXPECT_EQ(amb.dialogos().ultima(), QStringLiteral("Digite o número do pedido ao lado."));
}

// An app that keeps `data` as "dd/mm/yyyy" text: read as dates in the query, so an order of 2020
// is not today's. A line without price or quantity is refused, the order named.
TEST_F(App, DatasEmTextoEItemSemValorOuQuantidade) {
    sql(QStringLiteral("ALTER TABLE app.venda MODIFY data VARCHAR(20)"));
    sql(QStringLiteral("INSERT INTO app.venda (IDAGE, nros, data, T4, nome) VALUES ('AG1', '0020', '17/12/2026', 5, 'Hoje'), "
                       "('AG1', '0021', '15/03/2020', 5, 'Antigo'), ('AG1', '0022', '18/12/2026', 5, 'Amanhã'), "
                       "('AG1', '0023', '2026-12-17', 5, 'ISO'), ('AG1', '0019', '16/12/2026', 5, 'Ontem')"));
    sql(QStringLiteral("INSERT INTO app.venda_grupo1 (IDAGE, nr_pedido, valor, QTDE, PRODUTO, CODIGO) VALUES "
                       "('AG1', '0020', NULL, 2, 'Tijolo', '000007'), ('AG1', '0023', 3, NULL, 'Areia', '000009')"));
    sms& s = form<sms>();
    s.Command4->click();
    ASSERT_EQ(s.Grid8->rowCount(), 2);
    EXPECT_EQ((QStringList{s.Grid8->texto(0, 0), s.Grid8->texto(0, 5), s.Grid8->texto(1, 0), s.Grid8->texto(1, 5)}),
              (QStringList{"0023", "17/12/2026", "0020", "17/12/2026"}));

    const struct { int linha; const char* mensagem; } casos[] = {
        {0, "O pedido 0023 do aplicativo tem o item \"Areia\" sem quantidade: o pedido não foi gerado. Corrija o pedido no aplicativo."},
        {1, "O pedido 0020 do aplicativo tem o item \"Tijolo\" sem valor: o pedido não foi gerado. Corrija o pedido no aplicativo."},
    };
    for (const auto& c : casos) {
        amb.dialogos().respostas = {true};
        emit s.Grid8->duploClique(c.linha, 0);
        EXPECT_EQ(amb.dialogos().ultima(), QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(carregado<pedido_grava>());
    }

    // The server gone: said in Portuguese, the app's database named.
    auto& srv = ServidorMariaDb::compartilhado();
    srv.para();
    s.Command4->click();
    ASSERT_TRUE(srv.inicia());
    EXPECT_TRUE(amb.dialogos().ultima().startsWith(QStringLiteral("Não foi possível conectar ao banco de dados do aplicativo")))
        << amb.dialogos().ultima().toStdString();
}

// An upload that fails on one over-long name names that product; it promises the previous list
// only where the app's tables undo the deletion (InnoDB), not on MyISAM.
TEST_F(App, EnvioQueFalhaNomeiaOProdutoEPrometeSoComTransacao) {
    produto("000001", "Arroz", "Sim", "1,00", "1,00");
    produto("000002", QStringLiteral("Longo ") + QString(300, u'x'), "Sim", "1,00", "1,00");
    produto("000003", "Sal", "Sim", "1,00", "1,00");
    const struct { const char* motor; const char* promessa; const char* restam; } casos[] = {
        {"InnoDB", "o aplicativo mantém a lista anterior.", "3"},
        {"MyISAM", "a lista do aplicativo pode ter ficado incompleta", "1"},
    };
    for (const auto& k : casos) {
        sql(QStringLiteral("ALTER TABLE app.produto ENGINE = ") + QLatin1String(k.motor));
        sql(QStringLiteral("DELETE FROM app.produto"));
        sql(QStringLiteral("INSERT INTO app.produto (IDAGE, nros, A1) VALUES ('AG1', '1', 'Velho 1'), ('AG1', '2', 'Velho 2'), "
                           "('AG1', '3', 'Velho 3')"));
        sms& s = form<sms>();
        s.Command8->click();
        s.Command5->click();
        const QString m = amb.dialogos().ultima();
        EXPECT_TRUE(m.contains(QString::fromUtf8(k.promessa))) << k.motor << ": " << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("Produto 000002 \"Longo xxx"))) << k.motor << ": " << m.toStdString();
        EXPECT_EQ(m.contains(QStringLiteral("mantém a lista anterior")), std::string(k.motor) == "InnoDB") << k.motor;
        EXPECT_EQ(q("SELECT COUNT(*) FROM app.produto WHERE IDAGE = 'AG1'")[0][0], QString::fromUtf8(k.restam)) << k.motor;
        descarrega<sms>();
    }
}

// Adding a user is one write in a transaction of its own: one the server takes only with a
// warning (a name whose blanks pass the column's size) is undone and said to be not saved, so
// saving again makes no second user. Where the table keeps no transactions (MyISAM) the user
// stays: the message says it was saved with warnings and the list shows it.
TEST_F(App, UsuarioGravadoComAvisoNaoFicaOuEDito) {
    const struct {
        const char* motor;
        const char* mensagem;
        int usuarios;  // after two clicks
    } casos[] = {{"InnoDB", "O usuário não foi cadastrado.", 0},
                 {"MyISAM", "O usuário foi cadastrado com avisos do servidor do aplicativo", 1}};
    for (const auto& k : casos) {
        sql(QStringLiteral("DELETE FROM app.colaborador"));
        sql(QStringLiteral("ALTER TABLE app.colaborador ENGINE = ") + QLatin1String(k.motor));
        sms& s = form<sms>();
        s.A1->setText(QStringLiteral("Ana") + QString(150, u' '));
        s.a2->setText(QStringLiteral("1"));
        s.Command10->click();
        EXPECT_TRUE(amb.dialogos().ultima().startsWith(QString::fromUtf8(k.mensagem)))
            << k.motor << ": " << amb.dialogos().ultima().toStdString();
        EXPECT_EQ(s.Grid6->rowCount(), k.usuarios) << k.motor;
        if (k.usuarios == 0) {  // saved again: still none
            s.Command10->click();
            EXPECT_TRUE(amb.dialogos().ultima().startsWith(QString::fromUtf8(k.mensagem))) << k.motor;
        }
        EXPECT_EQ(q("SELECT COUNT(*) FROM app.colaborador")[0][0], QString::number(k.usuarios)) << k.motor;
        descarrega<sms>();
    }
}

// The upload sends prices and stock in their columns' forms: number columns get a point and
// their own decimals (the stock 2,5 into DECIMAL(10,3) is 2.500, into INT 3).
TEST_F(App, CatalogoEmColunasNumericas) {
    sql(QStringLiteral("ALTER TABLE app.produto MODIFY v2 DECIMAL(10,2), MODIFY esto DECIMAL(10,3), MODIFY T2 INT"));
    app::enviaProdutos(c, QStringLiteral("AG1"), {{"000001", "Arroz", "2,5", "1.234,50", "8,50"},
                                                  {"000002", "Sal", "-1,25", "7,00", "0,00"}});
    EXPECT_EQ(q("SELECT v2, esto, T2 FROM app.produto WHERE IDAGE = 'AG1' ORDER BY nros"),
              (std::vector<QStringList>{{"1234.50", "2.500", "9"}, {"7.00", "-1.250", "0"}}));
}

TEST(AppForm, SemBancoDoAplicativoNaoAbre) {
    test::Ambiente amb;
    gravaEmpresa({{QStringLiteral("x10"), QStringLiteral("AG1")}});
    ConfigRemota c;
    c.senha = QStringLiteral("x");
    gravaConfigRemota(c);
    EXPECT_FALSE(abreTela(QStringLiteral("sms")));
    EXPECT_FALSE(carregado<sms>());
    EXPECT_EQ(amb.dialogos().textos(), QStringList{kSemApp});
}

TEST(AppRegras, NumeroDoPedido) {
    const std::pair<const char*, const char*> casos[] = {
        {"12", "0012"}, {"0012", "0012"}, {"12345", "12345"}, {"x'1", "x'1"}, {"", ""}};
    for (const auto& [entra, sai] : casos) EXPECT_EQ(app::numeroPedido(QString::fromUtf8(entra)), QString::fromUtf8(sai)) << entra;
}

TEST_F(App, AbrePeloNomeEscMantemFaixaFechaEPaginaPerguntaAntes) {
    ASSERT_TRUE(abreTela(QStringLiteral("sms")));
    ASSERT_TRUE(carregado<sms>());
    sms& s = form<sms>();
    EXPECT_EQ(s.SSTab1->currentIndex(), 0);
    EXPECT_EQ(s.SSTab1->tabText(0), QStringLiteral("Pedidos do APP "));
    int principal = 0;
    defineMostraPrincipal([&] { ++principal; });
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&s, &esc);
    defineMostraPrincipal(nullptr);
    EXPECT_EQ(principal, 1);
    EXPECT_TRUE(carregado<sms>());

    // The app's page: the internet question first; No opens nothing.
    ConfigRemota cfg = leConfigRemota();
    cfg.appEndereco = QStringLiteral("https://app.exemplo.com.br");
    gravaConfigRemota(cfg);
    QList<QUrl> paginas;
    defineSaidas({[&](const QUrl& u) { paginas << u; }, {}, {}});
    amb.dialogos().respostas = {false, true};
    s.Command7->click();
    EXPECT_TRUE(paginas.isEmpty());
    s.Command7->click();
    defineSaidas({});
    EXPECT_EQ(amb.dialogos().mensagens[0].texto, kConfirmaInternet);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(paginas[0].toString(), QStringLiteral("https://app.exemplo.com.br"));

    // A click on the band unloads the form.
    QMouseEvent clique(QEvent::MouseButtonPress, QPointF(3, 3), s.Image1->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s.Image1, &clique);
    EXPECT_FALSE(carregado<sms>());
}
