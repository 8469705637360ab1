// The store menu and the store screens, offscreen with scripted dialogs; the screens against the
// real MariaDB server.
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "common/ui/principal.h"
#include "common/ui/rights.h"
#include "common/ui/telas.h"
#include "settings/configuracoes.h"
#include "stock/arquivos.h"
#include "store/config_remota.h"
#include "store/loja_telas.h"
#include "testkit/mariadb.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace cavoro;
using cavoro::test::ServidorMariaDb;

namespace {

void tecla(QWidget& w, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

bool ampulhetaAtiva() { return QApplication::overrideCursor() != nullptr; }

void entra(const std::vector<std::pair<QString, QString>>& acessos) {
    std::vector<Direito> g;
    for (const auto& [a, perm] : acessos) g.push_back({a, QStringLiteral("ACESSO"), perm});
    Sessao::atual().defineUsuario(QStringLiteral("ANA"));
    Sessao::atual().preencheGrade(std::move(g));
}

// Every screen opened by name recorded; the main window's showing counted.
struct Aberturas {
    QStringList abertos;
    int principal = 0;
    Aberturas() {
        defineInterceptadorAbridores([this](const QString& n) {
            abertos << n;
            return true;
        });
        defineMostraPrincipal([this] { ++principal; });
    }
    ~Aberturas() {
        defineInterceptadorAbridores(nullptr);
        defineMostraPrincipal(nullptr);
        descarrega<loja_inicial>();
        Sessao::atual().defineUsuario({});
        Sessao::atual().preencheGrade({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        cursorNormal();
    }
};

void produto(const QString& cd, const QString& nome, const QString& preco) {
    Db::open(arq::cavoro6()).insert(QStringLiteral("cada"),
        {{QStringLiteral("cd"), cd}, {QStringLiteral("a1"), cd}, {QStringLiteral("a3"), nome},
         {QStringLiteral("a5"), QStringLiteral("Calçados")}, {QStringLiteral("a6"), QStringLiteral("Tênis")},
         {QStringLiteral("a7"), QStringLiteral("Sim")}, {QStringLiteral("a13"), preco}});
}

void movimento(const QString& cd, const QString& qtda, const QString& op) {
    Db::open(arq::cavoro17()).insert(QStringLiteral("cada"), {{QStringLiteral("codigo"), cd}, {QStringLiteral("qtda"), qtda},
                                                              {QStringLiteral("operacao"), op}});
}

}  // namespace

TEST(LojaMenu, ChecaLojaDireitosEColunaLateral) {
    test::Ambiente amb;
    Aberturas ab;
    // No store database: the four store screens refuse, with the reason; blanks count as set.
    gravaEmpresa({{QStringLiteral("x26"), QStringLiteral("www.loja.com.br")}, {QStringLiteral("x27"), QString()},
                  {QStringLiteral("x10"), QString()}});
    loja_inicial& m = mostraMenu<loja_inicial>();
    for (Figura* f : {m.Image6, m.Image14, m.Image8, m.Image12}) f->click();
    EXPECT_EQ(amb.dialogos().textos(), QStringList(4, kSemLoja));
    EXPECT_TRUE(ab.abertos.isEmpty());

    // A store database and the remote settings: the screen opens and the menu stays beneath it.
    gravaEmpresa({{QStringLiteral("x27"), QStringLiteral(" ")}});
    ConfigRemota c;
    c.senha = QStringLiteral("x");
    gravaConfigRemota(c);
    m.Image14->click();
    EXPECT_EQ(ab.abertos, QStringList{"loja_atualiza"});
    EXPECT_EQ(m.tmp->text(), QStringLiteral("mysql.loja.com.br"));
    EXPECT_TRUE(carregado<loja_inicial>());

    // The side column: a refused right keeps the menu and opens nothing; the app needs its account
    // first; F4 does nothing; a screen opened closes the menu.
    amb.dialogos().mensagens.clear();
    ab.abertos.clear();
    entra({{QStringLiteral("ESTOQUE"), QStringLiteral("NÃO")}, {QStringLiteral("SMS"), QStringLiteral("SIM")}});
    m.Image4->click();
    tecla(m, Qt::Key_F1);
    EXPECT_EQ(amb.dialogos().mensagens.size(), 2u);
    m.Image5->click();
    EXPECT_EQ(amb.dialogos().ultima(), kAppNaoConfigurado);
    tecla(m, Qt::Key_F4);
    m.Image7->click();
    tecla(m, Qt::Key_Escape);
    EXPECT_EQ(ab.principal, 1);
    EXPECT_TRUE(ab.abertos.isEmpty());
    EXPECT_TRUE(carregado<loja_inicial>());
    EXPECT_FALSE(ampulhetaAtiva());
    tecla(m, Qt::Key_F2);
    EXPECT_EQ(ab.abertos, QStringList{"agenda_inicial"});
    EXPECT_FALSE(carregado<loja_inicial>());

    // With the app account the side button opens the app form.
    gravaEmpresa({{QStringLiteral("x10"), QStringLiteral("AG1")}});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mostraMenu<loja_inicial>().Image5->click();
    EXPECT_EQ(ab.abertos, (QStringList{"agenda_inicial", "sms"}));
    EXPECT_FALSE(carregado<loja_inicial>());
}

namespace {

struct LojaTelas : ::testing::Test {
    test::Ambiente amb;

    void SetUp() override {
        CAVORO_PRECISA_MARIADB();
        auto& srv = ServidorMariaDb::compartilhado();
        srv.recria();
        srv.configura();
        Db::open(arq::cavoro21()).insert(QStringLiteral("cada"), {{QStringLiteral("a1"), QStringLiteral("Calçados")}});
        Db::open(arq::cavoro22()).insert(QStringLiteral("cada"), {{QStringLiteral("a1"), QStringLiteral("Tênis")},
                                                                  {QStringLiteral("a2"), QStringLiteral("Calçados")}});
        produto("000001", "Tênis D'Ávila", "99,90");
        produto("000002", "Sapato", "150,00");
        movimento("000001", "10", "Entrada");
        movimento("000002", "4", "Entrada");
    }
    void TearDown() override {
        descarrega<loja_atualiza>();
        descarrega<loja_sincroniza>();
        descarrega<loja_vendas>();
        descarrega<loja_dados>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        cursorNormal();
    }
    std::vector<QStringList> q(const QString& sql) { return ServidorMariaDb::compartilhado().consulta(sql); }
};

}  // namespace

TEST_F(LojaTelas, PublicaSincronizaEApagaPelaTela) {
    loja_atualiza& a = form<loja_atualiza>();
    ASSERT_EQ(a.Grid3->rowCount(), 2);
    EXPECT_EQ(a.nr->text(), QStringLiteral("Total de produtos para a loja virtual: 2"));
    EXPECT_EQ(a.Text1->text(), QStringLiteral("www.loja-teste.com.br"));
    a.Image2->click();
    EXPECT_EQ(amb.dialogos().textos(), QStringList{loja::kLojaAtualizada});
    EXPECT_FALSE(ampulhetaAtiva());
    EXPECT_EQ(q("SELECT item_title, item_estoque, item_preco FROM loja.item ORDER BY item_title"),
              (std::vector<QStringList>{{"Sapato", "4", "150.00"}, {"Tênis D'Ávila", "10", "99.90"}}));
    // The grid shows the store's ids after the run.
    const auto ids = q("SELECT item_id FROM loja.item WHERE item_title = 'Tênis D''Ávila'");  // the first row
    EXPECT_EQ(a.Grid3->rowCount(), 2);
    EXPECT_EQ(a.Grid3->texto(0, 7), ids[0][0]);
    EXPECT_FALSE(a.Grid3->texto(0, 1).isEmpty());
    descarrega<loja_atualiza>();

    // A later sync, after the stock changed, rewrites the stock and adds nothing.
    movimento("000001", "3", "Saída");
    loja_sincroniza& s = form<loja_sincroniza>();
    s.Image2->click();
    EXPECT_EQ(amb.dialogos().ultima(), loja::kLojaAtualizada);
    EXPECT_EQ(q("SELECT item_estoque FROM loja.item WHERE item_title = 'Tênis D''Ávila'")[0][0], "7");
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item")[0][0], "2");

    // Clearing asks first: No sends nothing.
    loja_atualiza& b = form<loja_atualiza>();
    amb.dialogos().respostas = {false, true};
    b.Image3->click();
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item")[0][0], "2");
    b.Image3->click();
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item")[0][0], "0");
    EXPECT_EQ(amb.dialogos().mensagens[amb.dialogos().mensagens.size() - 2].texto, QStringLiteral("Confirma operação?"));
}

// While another copy publishes, this copy's publish and sync say so, with no cursor left busy,
// and the store stays as it was.
TEST_F(LojaTelas, OutraCopiaAtualizandoATelaDizENadaEnvia) {
    QString motivo;
    const auto d = destinoLoja(&motivo);
    ASSERT_TRUE(d) << motivo.toStdString();
    remoto::Conexao outra;
    outra.abre(*d);
    remoto::VezDeAtualizar vez(outra);
    form<loja_atualiza>().Image2->click();
    form<loja_sincroniza>().Image2->click();
    EXPECT_EQ(amb.dialogos().textos(), QStringList(2, loja::kOutraCopiaNaLoja));
    EXPECT_FALSE(ampulhetaAtiva());
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item")[0][0], "0");
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.categoria")[0][0], "0");
}

TEST_F(LojaTelas, ServidorParadoAvisaQueParouENuncaSucesso) {
    auto& srv = ServidorMariaDb::compartilhado();
    loja_atualiza& a = form<loja_atualiza>();
    srv.para();
    a.Image2->click();
    ASSERT_TRUE(srv.inicia());
    ASSERT_EQ(amb.dialogos().mensagens.size(), 1u);
    // In Portuguese, the store's database named, the connector's reason below.
    const QString m = amb.dialogos().ultima();
    EXPECT_TRUE(m.startsWith(QStringLiteral("Não foi possível conectar ao banco de dados da loja virtual (servidor ") +
                             srv.servidor() + QStringLiteral(").")))
        << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("\n\nMotivo técnico: "))) << m.toStdString();
    EXPECT_FALSE(ampulhetaAtiva());
    // Run again once the server is back: it completes.
    a.Image2->click();
    EXPECT_EQ(amb.dialogos().ultima(), loja::kLojaAtualizada);
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item")[0][0], "2");
}

TEST_F(LojaTelas, DadosDoSiteNoRegistroENaLoja) {
    loja_dados& d = form<loja_dados>();
    d.A1->setText(QStringLiteral("Loja D'Ávila"));
    d.A9->setText(QStringLiteral("SP"));
    d.A11->setText(QStringLiteral("a@b.com"));
    d.Image2->click();
    EXPECT_EQ(amb.dialogos().ultima(), QStringLiteral("Operação realizada com sucesso."));
    EXPECT_EQ(q("SELECT config_site_title, config_site_uf, config_site_email FROM loja.config"),
              (std::vector<QStringList>{{"Loja D'Ávila", "SP", "a@b.com"}}));
    EXPECT_EQ(leEmpresa()[QStringLiteral("S1")], QStringLiteral("Loja D'Ávila"));
}

TEST_F(LojaTelas, VendasDaLojaListadasEApagaSoAsListadas) {
    auto& srv = ServidorMariaDb::compartilhado();
    srv.sql(QStringLiteral("INSERT INTO loja.cliente (cliente_id, cliente_nome) VALUES (7, 'Maria D''Ávila')"));
    srv.sql(QStringLiteral("INSERT INTO loja.pedido VALUES (1, '2026-12-10 14:30:00', 7, 1234.5), "
                           "(2, '2026-12-11 09:00:00', 99, 10)"));
    loja_vendas& v = form<loja_vendas>();
    EXPECT_EQ(v.NR->text(), "0");
    v.Image2->click();
    ASSERT_EQ(v.Grid1->rowCount(), 2);
    EXPECT_EQ(v.NR->text(), "2");
    const QStringList l1{v.Grid1->texto(0, 0), v.Grid1->texto(0, 1), v.Grid1->texto(0, 2), v.Grid1->texto(0, 3)};
    const QStringList l2{v.Grid1->texto(1, 0), v.Grid1->texto(1, 1), v.Grid1->texto(1, 2), v.Grid1->texto(1, 3)};
    EXPECT_EQ(l1, (QStringList{"11/12/2026", "99", "10,00", "2"}));
    EXPECT_EQ(l2, (QStringList{"10/12/2026", "Maria D'Ávila", "1.234,50", "1"}));
    // A double click takes a row off the screen only.
    emit v.Grid1->duploClique(0, 0);
    EXPECT_EQ(v.Grid1->rowCount(), 1);
    EXPECT_EQ(v.Grid1->texto(0, 3), "1");
    EXPECT_EQ(v.NR->text(), "2");

    // An order that arrives after the listing stays when the listed ones go, and so does the one
    // taken off the list.
    srv.sql(QStringLiteral("INSERT INTO loja.pedido VALUES (3, '2026-12-12 09:00:00', 7, 5)"));
    amb.dialogos().respostas = {true};
    v.Image3->click();
    EXPECT_EQ(amb.dialogos().ultima(), QStringLiteral("Operação realizada."));
    EXPECT_EQ(q("SELECT pedido_id FROM loja.pedido ORDER BY pedido_id"), (std::vector<QStringList>{{"2"}, {"3"}}));
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.cliente")[0][0], "1");

    // A store whose customers' table has no name column lists the customer ids.
    srv.sql(QStringLiteral("ALTER TABLE loja.cliente DROP COLUMN cliente_nome"));
    v.Image2->click();
    ASSERT_EQ(v.Grid1->rowCount(), 2);
    EXPECT_EQ((QStringList{v.Grid1->texto(0, 1), v.Grid1->texto(0, 3), v.Grid1->texto(1, 1), v.Grid1->texto(1, 3)}),
              (QStringList{"7", "3", "99", "2"}));
}
