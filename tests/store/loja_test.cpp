// Publishing, sync and clearing the online store against a real MariaDB server.
#include "catalogue/arquivos.h"
#include "catalogue/fotos.h"
#include "common/db.h"
#include "sales/arquivos.h"
#include "stock/arquivos.h"
#include "store/config_remota.h"
#include "store/loja_regras.h"
#include "testkit/mariadb.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>

using namespace cavoro;
using cavoro::test::ServidorMariaDb;

namespace {

void produto(const QString& cd, const QString& interno, const QString& nome, const QString& cat, const QString& sub,
             const QString& flag, const QString& preco, const QString& foto = {}) {
    Db::open(arq::cavoro6()).insert(QStringLiteral("cada"),
        {{QStringLiteral("cd"), cd}, {QStringLiteral("a1"), interno}, {QStringLiteral("a3"), nome},
         {QStringLiteral("a5"), cat}, {QStringLiteral("a6"), sub}, {QStringLiteral("a7"), flag},
         {QStringLiteral("a13"), preco}, {QStringLiteral("f1"), foto}});
}

void movimento(const QString& cd, const QString& qtda, const QString& op) {
    Db::open(arq::cavoro17()).insert(QStringLiteral("cada"), {{QStringLiteral("codigo"), cd}, {QStringLiteral("qtda"), qtda},
                                                              {QStringLiteral("operacao"), op}});
}

void venda(const QString& cd, const QString& qtd) {
    Db::open(arq::cavoro13()).insert(QStringLiteral("cada"), {{QStringLiteral("codigo"), cd}, {QStringLiteral("quantidade"), qtd}});
}

struct Loja : ::testing::Test {
    test::Ambiente amb;
    remoto::Conexao c;
    // The photo upload, taken as done.
    const loja::EnviaFotoFn enviaOk = [](const QString&) { return QString(); };

    void SetUp() override {
        CAVORO_PRECISA_MARIADB();
        auto& srv = ServidorMariaDb::compartilhado();
        srv.recria();
        srv.configura();
        Db::open(arq::cavoro21()).insert(QStringLiteral("cada"), {{QStringLiteral("a1"), QStringLiteral("Calçados Femininos")}});
        Db::open(arq::cavoro21()).insert(QStringLiteral("cada"), {{QStringLiteral("a1"), QStringLiteral("Bebidas")}});
        Db::open(arq::cavoro22()).insert(QStringLiteral("cada"), {{QStringLiteral("a1"), QStringLiteral("Tênis")},
                                                                  {QStringLiteral("a2"), QStringLiteral("Calçados Femininos")}});
        Db::open(arq::cavoro22()).insert(QStringLiteral("cada"), {{QStringLiteral("a1"), QStringLiteral("Refrigerante")},
                                                                  {QStringLiteral("a2"), QStringLiteral("Bebidas")}});
        produto("000001", "A1", "Tênis D'Ávila Rosa", "Calçados Femininos", "Tênis", "Sim", "1.234,5", "000001_1.jpg");
        produto("000002", "A2", "Pão de  Queijo", "Bebidas", "Refrigerante", "Sim", "0,00");
        produto("000003", "A3", "Guaraná", "Bebidas", "Refrigerante", "sim", "3,00");  // not exactly "Sim"
        movimento("000001", "10", "Entrada");
        movimento("000001", "2", "Saída");
        venda("000001", "3");
        movimento("000002", "2,5", "Entrada");
        criaPastaFotos();
        QFile f(pastaFotos() + QStringLiteral("/000001_1.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xFF\xD8\xFF\xE0 jpeg", 9));
        f.close();
        QString motivo;
        auto d = destinoLoja(&motivo);
        ASSERT_TRUE(d) << motivo.toStdString();
        c.abre(*d);
    }

    std::vector<QStringList> q(const QString& sql) { return ServidorMariaDb::compartilhado().consulta(sql); }
};

}  // namespace

TEST_F(Loja, PublicaEDepoisSincronizaEstoqueEPreco) {
    loja::Listas l = loja::carregaListas(true);
    ASSERT_EQ(l.produtos.size(), 2u);
    EXPECT_EQ(l.hostUpload, QStringLiteral("www.loja-teste.com.br"));
    EXPECT_EQ(l.produtos[0].estoque, QStringLiteral("5"));  // 10 - (3 + 2)
    EXPECT_EQ(l.produtos[0].valor, QStringLiteral("1.234,50"));
    EXPECT_EQ(l.produtos[1].estoque, QStringLiteral("2,5"));

    QStringList enviadas;
    auto envia = [&](const QString& f) { enviadas << f; return QString(); };
    loja::Resultado r = loja::publica(c, l, false, envia);
    EXPECT_TRUE(r.ok()) << r.falhas.join(u'\n').toStdString();

    EXPECT_EQ(q("SELECT categoria_title, categoria_url FROM loja.categoria ORDER BY categoria_id"),
              (std::vector<QStringList>{{"bebidas", "bebidas"}, {"calçados femininos", "calcados femininos"}}));
    const auto cats = q("SELECT categoria_id FROM loja.categoria ORDER BY categoria_id");
    EXPECT_EQ(q("SELECT sub_title, sub_url, sub_categoria FROM loja.sub ORDER BY sub_id"),
              (std::vector<QStringList>{{"refrigerante", "refrigerante", cats[0][0]}, {"tênis", "tenis", cats[1][0]}}));
    const auto itens = q("SELECT item_title, item_keywords, item_url, item_desc, item_estoque, item_preco, item_categoria, "
                         "item_views, item_peso, item_calcula_frete FROM loja.item ORDER BY item_title");
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0], (QStringList{"Pão de  Queijo", "Pão de  Queijo", "pao-de--queijo", "<p><b>Pão de  Queijo</b></p>",
                                     "2,5", "0.00", cats[0][0], "0", "0.5", "2"}));
    EXPECT_EQ(itens[1].mid(0, 6), (QStringList{"Tênis D'Ávila Rosa", "Tênis D'Ávila Rosa", "tenis-d'avila-rosa",
                                               "<p><b>Tênis D'Ávila Rosa</b></p>", "5", "1234.50"}));
    EXPECT_EQ(q("SELECT foto_url FROM loja.foto ORDER BY foto_url"),
              (std::vector<QStringList>{{"000001_1.jpg"}, {"semfoto.jpg"}}));
    EXPECT_EQ(enviadas, QStringList{"000001_1.jpg"});  // a new photo row comes with its upload
    enviadas.clear();

    // A second publish inserts nothing twice; with the option ticked the photo goes up again.
    l = loja::carregaListas(true);
    r = loja::publica(c, l, true, envia);
    EXPECT_TRUE(r.ok()) << r.falhas.join(u'\n').toStdString();
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.categoria")[0][0], "2");
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.sub")[0][0], "2");
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item")[0][0], "2");
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.foto")[0][0], "2");
    EXPECT_EQ(enviadas, QStringList{"000001_1.jpg"});

    // Stock and price change: the sync rewrites the items the store has, and adds none.
    venda("000001", "1,5");
    Db::open(arq::cavoro6()).exec(QStringLiteral("UPDATE cada SET a13 = ? WHERE cd = ?"), {QStringLiteral("99,90"), QStringLiteral("000001")});
    produto("000004", "A4", "Novo", "Bebidas", "Refrigerante", "Sim", "1,00");
    ServidorMariaDb::compartilhado().sql(QStringLiteral("UPDATE loja.item SET item_views = '40'"));
    l = loja::carregaListas(false);
    r = loja::sincroniza(c, l);
    EXPECT_TRUE(r.ok()) << r.falhas.join(u'\n').toStdString();
    EXPECT_EQ(q("SELECT item_estoque, item_preco, item_views FROM loja.item WHERE item_title = 'Tênis D''Ávila Rosa'"),
              (std::vector<QStringList>{{"3,5", "99.90", "0"}}));
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item")[0][0], "2");
}

TEST_F(Loja, LimpaSoOCatalogo) {
    loja::Listas l = loja::carregaListas(true);
    ASSERT_TRUE(loja::publica(c, l, false, enviaOk).ok());
    ServidorMariaDb::compartilhado().sql(QStringLiteral("INSERT INTO loja.pedido SET pedido_total_produto = 10"));
    EXPECT_TRUE(loja::limpaLoja(c).ok());
    for (const char* t : {"sub", "categoria", "item", "foto"})
        EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM loja.%1").arg(QLatin1String(t)))[0][0], "0") << t;
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.pedido")[0][0], "1");
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.config")[0][0], "1");
}

// Two copies publishing the same catalogue at once: one publishes, the other is told and sends
// nothing, and the store holds every category, subcategory, item and photo row once. Each
// copy's photo upload waits for the other copy's run to end, so the two runs overlap whichever
// takes the turn first.
TEST_F(Loja, DuasCopiasPublicandoJuntasUmaPublicaAOutraNadaEnvia) {
    QString motivo;
    const auto d = destinoLoja(&motivo);
    ASSERT_TRUE(d) << motivo.toStdString();
    loja::Listas listas[2] = {loja::carregaListas(true), loja::carregaListas(true)};
    remoto::Conexao conexoes[2];
    for (auto& k : conexoes) k.abre(*d);
    std::atomic<int> prontas{0};
    std::atomic<bool> terminou[2] = {false, false};
    loja::Resultado r[2];
    auto copia = [&](int i) {
        const loja::EnviaFotoFn envia = [&, i](const QString&) {
            for (int t = 0; t < 1000 && !terminou[1 - i]; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return QString();
        };
        ++prontas;
        while (prontas < 2) std::this_thread::yield();
        r[i] = loja::publica(conexoes[i], listas[i], false, envia);
        terminou[i] = true;
    };
    std::thread a(copia, 0), b(copia, 1);
    a.join();
    b.join();
    const int publicou = r[0].ok() ? 0 : 1;
    EXPECT_TRUE(r[publicou].ok()) << r[publicou].falhas.join(u'\n').toStdString();
    EXPECT_TRUE(r[1 - publicou].outraCopia);
    EXPECT_TRUE(r[1 - publicou].falhas.isEmpty());
    EXPECT_TRUE(listas[1 - publicou].produtos[0].itemId.isEmpty());  // it learnt no id: it sent nothing
    for (const char* t : {"categoria", "sub", "item", "foto"})
        EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM loja.%1").arg(QLatin1String(t)))[0][0], "2") << t;

    // The turn went back with the run: the copy told to wait publishes now, over the same rows.
    loja::Listas l = loja::carregaListas(true);
    EXPECT_TRUE(loja::publica(conexoes[1 - publicou], l, false, enviaOk).ok());
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item")[0][0], "2");
}

// A copy holding the turn keeps every run of the others out (publish, sync, clearing) until its
// connection ends, also without giving it back (the program died, the connection dropped).
TEST_F(Loja, VezPresaAteAConexaoDeQuemAtualizaAcabar) {
    QString motivo;
    const auto d = destinoLoja(&motivo);
    ASSERT_TRUE(d) << motivo.toStdString();
    remoto::Conexao outra;
    outra.abre(*d);
    auto vez = std::make_unique<remoto::VezDeAtualizar>(outra);
    loja::Listas l = loja::carregaListas(true);
    const loja::Resultado runs[] = {loja::publica(c, l, false, enviaOk), loja::sincroniza(c, l), loja::limpaLoja(c)};
    for (const loja::Resultado& r : runs) {
        EXPECT_TRUE(r.outraCopia);
        EXPECT_FALSE(r.ok());
    }
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item")[0][0], "0");
    EXPECT_THROW(remoto::VezDeAtualizar{c}, remoto::OutraCopiaAtualizando);

    const QString id = outra.primeira(QStringLiteral("SELECT CONNECTION_ID() AS id"))->texto(QStringLiteral("id"));
    ServidorMariaDb::compartilhado().sql(QStringLiteral("KILL CONNECTION ") + id);
    vez.reset();  // the connection is gone: nothing to give back
    l = loja::carregaListas(true);
    EXPECT_TRUE(loja::publica(c, l, false, enviaOk).ok());
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item")[0][0], "2");
}

// A photo's name reaches its row only after its upload went; a failed upload is tried again on the
// next run, also when the name changed.
TEST_F(Loja, FotoSoDepoisDoEnvioQueDeuCerto) {
    QStringList enviadas;
    QString falha = QStringLiteral("Not Found (404)");
    auto envia = [&](const QString& f) { enviadas << f; return falha; };
    auto foto = [&] {
        return q("SELECT f.foto_url FROM loja.foto f JOIN loja.item i ON i.item_id = f.foto_item "
                 "WHERE i.item_title LIKE 'Tênis%'");
    };
    auto publica = [&] {
        loja::Listas l = loja::carregaListas(true);
        return loja::publica(c, l, false, envia);
    };
    auto muda = [](const char* f) {
        Db::open(arq::cavoro6()).exec(QStringLiteral("UPDATE cada SET f1 = ? WHERE cd = ?"),
                                      {QString::fromUtf8(f), QStringLiteral("000001")});
    };
    const struct {
        const char* foto;        // the product's photo before the run
        bool envioFunciona;
        const char* linha;       // the store's photo row after it
    } passos[] = {
        {"000001_1.jpg", false, "semfoto.jpg"},   // new row, upload failed: no name yet
        {"000001_1.jpg", true, "000001_1.jpg"},   // tried again, it went
        {"000001_1.jpg", true, "000001_1.jpg"},   // same name: nothing sent
        {"000001_2.jpg", true, "000001_2.jpg"},   // name changed: sent
        {"000001_3.jpg", false, "000001_2.jpg"},  // changed, failed: the row keeps the old name
        {"000001_3.jpg", true, "000001_3.jpg"},   // tried again
    };
    const QStringList enviosEsperados[] = {{"000001_1.jpg"}, {"000001_1.jpg"}, {}, {"000001_2.jpg"},
                                           {"000001_3.jpg"}, {"000001_3.jpg"}};
    for (size_t i = 0; i < std::size(passos); ++i) {
        muda(passos[i].foto);
        falha = passos[i].envioFunciona ? QString() : QStringLiteral("Not Found (404)");
        enviadas.clear();
        const loja::Resultado r = publica();
        EXPECT_EQ(r.ok(), passos[i].envioFunciona) << i;
        if (!passos[i].envioFunciona)
            EXPECT_TRUE(r.falhas.contains(QStringLiteral("Envio da foto \"") + QString::fromUtf8(passos[i].foto) +
                                          QStringLiteral("\": a loja não aceitou a foto (resposta Not Found (404))")))
                << i << r.falhas.join(u'\n').toStdString();
        EXPECT_EQ(enviadas, enviosEsperados[i]) << i;
        EXPECT_EQ(foto(), (std::vector<QStringList>{{QString::fromUtf8(passos[i].linha)}})) << i;
    }
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.foto")[0][0], "2");
}

// Names the store's server takes for one title (as the title column compares them: case,
// accents, trailing blanks, "ñ" and "n" under utf8mb4_general_ci) are named and none of them is
// published over another; the others go. A column that tells them apart takes them all.
TEST_F(Loja, NomesQueALojaNaoDistingueNaoSaoPublicados) {
    produto("000005", "A5", "PÃO DE  QUEIJO ", "Bebidas", "Refrigerante", "Sim", "10,00");
    produto("000008", "A8", "Pimenta Jalapeño", "Bebidas", "Refrigerante", "Sim", "11,00");
    produto("000009", "A9", "Pimenta Jalapeno", "Bebidas", "Refrigerante", "Sim", "2,00");
    const struct {
        const char* comparacao;
        int falhas;
        const char* itens;  // by item_id
    } casos[] = {
        {"utf8mb4_bin", 0, "Tênis D'Ávila Rosa|Pão de  Queijo|PÃO DE  QUEIJO |Pimenta Jalapeño|Pimenta Jalapeno"},
        {"utf8mb4_general_ci", 2, "Tênis D'Ávila Rosa"},
    };
    auto& srv = ServidorMariaDb::compartilhado();
    for (const auto& k : casos) {
        srv.sql(QStringLiteral("DELETE FROM loja.item"));
        srv.sql(QStringLiteral("DELETE FROM loja.foto"));
        srv.sql(QStringLiteral("ALTER TABLE loja.item MODIFY item_title VARCHAR(255) COLLATE ") + QLatin1String(k.comparacao));
        loja::Listas l = loja::carregaListas(true);
        const loja::Resultado r = loja::publica(c, l, false, enviaOk);
        EXPECT_EQ(r.ok(), k.falhas == 0) << k.comparacao;
        ASSERT_EQ(r.falhas.size(), k.falhas) << k.comparacao << ": " << r.falhas.join(u'\n').toStdString();
        if (k.falhas) {
            EXPECT_TRUE(r.falhas[0].contains(QStringLiteral("\"Pão de  Queijo\"")) &&
                        r.falhas[0].contains(QStringLiteral("\"PÃO DE  QUEIJO \"")))
                << r.falhas[0].toStdString();
            EXPECT_TRUE(r.falhas[1].contains(QStringLiteral("\"Pimenta Jalapeño\", \"Pimenta Jalapeno\"")))
                << r.falhas[1].toStdString();
            EXPECT_FALSE(loja::mensagemFalhas(QStringLiteral("A operação terminou"), r).contains(loja::kLojaAtualizada));
        }
        EXPECT_EQ(q("SELECT GROUP_CONCAT(item_title ORDER BY item_id SEPARATOR '|') FROM loja.item")[0][0],
                  QString::fromUtf8(k.itens)) << k.comparacao;
    }
    // The sync leaves them alone as well, also when the store already has one of them.
    srv.sql(QStringLiteral("INSERT INTO loja.item SET item_title = 'Pimenta Jalapeno', item_preco = '2.00'"));
    loja::Listas l = loja::carregaListas(false);
    EXPECT_FALSE(loja::sincroniza(c, l).ok());
    EXPECT_EQ(q("SELECT item_title, item_preco FROM loja.item ORDER BY item_id"),
              (std::vector<QStringList>{{"Tênis D'Ávila Rosa", "1234.50"}, {"Pimenta Jalapeno", "2.00"}}));
}

// Stock, weight and price go to the store in the form of their columns: a number column gets a
// point and its own decimals (DECIMAL(10,0) takes the weight 0.5 as 1, an INT the stock 2,5 as 3),
// so no product is refused or taken with a warning; a text column keeps the grid's text.
TEST_F(Loja, ColunasNumericasDaLojaRecebemSeuFormato) {
    movimento("000007", "1,25", "Saída");
    produto("000007", "A7", "Sal", "Bebidas", "Refrigerante", "Sim", "2,00");
    const struct {
        const char* colunas;  // the store's types for stock, weight and price
        const char* tenis;    // stock 5, price 1.234,50
        const char* pao;      // stock 2,5, price 0,00
        const char* sal;      // stock -1,25, price 2,00
        const char* peso;
    } casos[] = {
        {"item_estoque DECIMAL(10,2), MODIFY item_peso DECIMAL(10,0), MODIFY item_preco DECIMAL(10,2)",
         "5.00|1234.50", "2.50|0.00", "-1.25|2.00", "1"},
        {"item_estoque INT, MODIFY item_peso INT, MODIFY item_preco DECIMAL(12,4)", "5|1234.5000", "3|0.0000", "-1|2.0000", "1"},
        {"item_estoque DECIMAL(10,1), MODIFY item_peso DECIMAL(6,3), MODIFY item_preco DOUBLE", "5.0|1234.5", "2.5|0",
         "-1.3|2", "0.500"},
    };
    auto& srv = ServidorMariaDb::compartilhado();
    for (const auto& k : casos) {
        srv.sql(QStringLiteral("DELETE FROM loja.item"));
        srv.sql(QStringLiteral("ALTER TABLE loja.item MODIFY ") + QString::fromUtf8(k.colunas));
        c.abre(*destinoLoja(nullptr));
        loja::Listas l = loja::carregaListas(true);
        loja::Resultado r = loja::publica(c, l, false, enviaOk);
        EXPECT_TRUE(r.ok()) << k.colunas << ": " << r.falhas.join(u'\n').toStdString() << r.desfeita.toStdString();
        // The sync rewrites them in the same forms.
        l = loja::carregaListas(false);
        r = loja::sincroniza(c, l);
        EXPECT_TRUE(r.ok()) << k.colunas << ": " << r.falhas.join(u'\n').toStdString() << r.desfeita.toStdString();
        EXPECT_EQ(q("SELECT CONCAT(item_estoque, '|', item_preco), item_peso FROM loja.item ORDER BY item_title"),
                  (std::vector<QStringList>{{QString::fromUtf8(k.pao), QString::fromUtf8(k.peso)},
                                            {QString::fromUtf8(k.sal), QString::fromUtf8(k.peso)},
                                            {QString::fromUtf8(k.tenis), QString::fromUtf8(k.peso)}}))
            << k.colunas;
    }
}

// Each product is written under a savepoint of its own: a product the store refuses (a name too
// long) or takes only with a warning (a name whose blanks pass the column's size) is undone alone
// and named, and the others are published. Where the items' table keeps no transactions (MyISAM)
// the warned one stays as the server wrote it, and its line says so.
TEST_F(Loja, ProdutoRecusadoDesfeitoSozinhoOsOutrosPublicados) {
    const QString longo = QStringLiteral("Produto ") + QString(292, u'x');
    const QString brancos = QStringLiteral("Sal grosso") + QString(300, u' ');
    produto("000006", "A6", longo, "Bebidas", "Refrigerante", "Sim", "1,00");
    produto("000007", "A7", brancos, "Bebidas", "Refrigerante", "Sim", "1,00");
    const struct {
        const char* motor;  // MyISAM keys hold at most 1000 bytes: the title's index goes
        const char* itens;
        bool ficou;  // the warned one stayed in the store
    } casos[] = {{"ENGINE = InnoDB", "Pão de  Queijo|Tênis D'Ávila Rosa", false},
                 {"DROP KEY item_title, ENGINE = MyISAM", "Pão de  Queijo|Sal grosso|Tênis D'Ávila Rosa", true}};
    auto& srv = ServidorMariaDb::compartilhado();
    // The address text (each blank a "-") fits: only the title's blanks pass its size.
    srv.sql(QStringLiteral("ALTER TABLE loja.item MODIFY item_url TEXT"));
    for (const auto& k : casos) {
        srv.sql(QStringLiteral("DELETE FROM loja.item"));
        srv.sql(QStringLiteral("DELETE FROM loja.foto"));
        srv.sql(QStringLiteral("ALTER TABLE loja.item ") + QLatin1String(k.motor));
        loja::Listas l = loja::carregaListas(true);
        const loja::Resultado r = loja::publica(c, l, false, enviaOk);
        const QString falhas = r.falhas.join(u'\n');
        EXPECT_TRUE(r.desfeita.isEmpty()) << k.motor << ": " << r.desfeita.toStdString();
        EXPECT_FALSE(r.interrompido) << k.motor;
        ASSERT_EQ(r.falhas.size(), 2) << k.motor << ": " << falhas.toStdString();
        EXPECT_TRUE(falhas.contains(QStringLiteral("Produto \"") + longo.left(57) + QStringLiteral("...\": texto longo demais")))
            << k.motor << ": " << falhas.toStdString();
        EXPECT_TRUE(falhas.contains(QStringLiteral("Produto \"Sal grosso ")) &&
                    falhas.contains(QStringLiteral("Data truncated for column 'item_title'")))
            << k.motor << ": " << falhas.toStdString();
        EXPECT_EQ(falhas.contains(QStringLiteral("O servidor gravou assim mesmo")), k.ficou) << k.motor << ": " << falhas.toStdString();
        EXPECT_EQ(q("SELECT GROUP_CONCAT(TRIM(item_title) ORDER BY item_title SEPARATOR '|') FROM loja.item")[0][0],
                  QString::fromUtf8(k.itens)) << k.motor;
        // The published ones have their photo rows.
        EXPECT_EQ(q("SELECT COUNT(*) FROM loja.foto f JOIN loja.item i ON i.item_id = f.foto_item "
                    "WHERE i.item_title IN ('Tênis D''Ávila Rosa', 'Pão de  Queijo')")[0][0], "2") << k.motor;
    }
}

// A single write outside a step runs in a transaction of its own: the site data that the server
// takes only with a warning (a number whose blanks pass the column's size) is undone, so the
// failure named leaves the store's row as it was.
TEST_F(Loja, DadosDoSiteComAvisoNaoFicamGravados) {
    loja::DadosSite d{QStringLiteral("Loja Nova"), {}, {}, {}, {}, QStringLiteral("12") + QString(30, u' '), {}, {}, {}, {}, {}};
    const loja::Resultado r = loja::gravaDadosSiteRemoto(c, d);
    ASSERT_EQ(r.falhas.size(), 1) << r.desfeita.toStdString();
    EXPECT_TRUE(r.falhas[0].startsWith(QStringLiteral("Dados do site: "))) << r.falhas[0].toStdString();
    EXPECT_TRUE(r.desfeita.isEmpty()) << r.desfeita.toStdString();
    EXPECT_EQ(q("SELECT config_site_title, config_site_num FROM loja.config"), (std::vector<QStringList>{{"NULL", "NULL"}}));
    d.A6 = QStringLiteral("12");
    EXPECT_TRUE(loja::gravaDadosSiteRemoto(c, d).ok());
    EXPECT_EQ(q("SELECT config_site_title, config_site_num FROM loja.config"), (std::vector<QStringList>{{"Loja Nova", "12"}}));
}

// A server in non-strict mode would cut a 300-character name to 255, never find it again and add
// it once more on every publish: the session is strict, the name is refused and named.
TEST_F(Loja, ServidorNaoEstritoNomeLongoRecusadoSemDuplicar) {
    auto& srv = ServidorMariaDb::compartilhado();
    srv.sql(QStringLiteral("SET GLOBAL sql_mode = ''"));
    remoto::Conexao nova;
    nova.abre(*destinoLoja(nullptr));
    srv.sql(QStringLiteral("SET GLOBAL sql_mode = DEFAULT"));
    const QString longo = QStringLiteral("Produto ") + QString(292, u'x');
    produto("000006", "A6", longo, "Bebidas", "Refrigerante", "Sim", "1,00");
    for (int vez = 0; vez < 2; ++vez) {
        loja::Listas l = loja::carregaListas(true);
        const loja::Resultado r = loja::publica(nova, l, false, enviaOk);
        EXPECT_FALSE(r.ok()) << vez;
        EXPECT_TRUE(r.falhas.join(u'\n').contains(QStringLiteral("Produto \"") + longo.left(57) + QStringLiteral("...\": texto longo demais")))
            << r.falhas.join(u'\n').toStdString();
        EXPECT_EQ(q("SELECT COUNT(*), SUM(item_title LIKE 'Produto xxx%') FROM loja.item"),
                  (std::vector<QStringList>{{"2", "0"}})) << vez;
    }
}

// A second session holds an item the run needs and then asks for one the run wrote: the deadlock
// ends the run's transaction; the run stops, says the step was undone and writes nothing after it.
TEST_F(Loja, ImpasseDesfazAEtapaDosProdutosEPara) {
    auto& srv = ServidorMariaDb::compartilhado();
    for (int i = 10; i < 14; ++i)
        produto(QStringLiteral("0000%1").arg(i), QStringLiteral("B%1").arg(i), QStringLiteral("Produto %1").arg(i),
                QStringLiteral("Bebidas"), QStringLiteral("Refrigerante"), QStringLiteral("Sim"), QStringLiteral("1,00"));
    loja::Listas l = loja::carregaListas(true);
    ASSERT_TRUE(loja::publica(c, l, false, enviaOk).ok());
    const auto id = [&](const char* t) {
        return q(QStringLiteral("SELECT item_id FROM loja.item WHERE item_title = '%1'").arg(QString::fromUtf8(t)))[0][0];
    };
    // The grid runs by internal code: A1, A2, B10 ... B13. The other session holds "Produto 11"
    // (and much else, so the server picks the run as the victim), then wants "Tênis", written
    // first by the run.
    remoto::Conexao outra;
    outra.abre(*destinoLoja(nullptr));
    outra.iniciaTransacao();
    outra.executa(QStringLiteral("UPDATE item SET item_views = '7' WHERE item_id = ?"), {id("Produto 11")});
    for (int i = 0; i < 40; ++i) outra.executa(QStringLiteral("INSERT INTO categoria SET categoria_title = 'carga'"));
    movimento("000001", "100", "Entrada");
    std::thread segunda([&] {
        // Once the run waits for "Produto 11" (it holds "Tênis" then).
        for (int i = 0; i < 200; ++i) {
            if (srv.consulta(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = 'loja' AND "
                                             "INFO LIKE 'UPDATE item SET item_title%' AND TIME_MS > 300"))[0][0] != u"0")
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        try {
            outra.executa(QStringLiteral("UPDATE item SET item_views = '8' WHERE item_id = ?"), {id("Tênis D''Ávila Rosa")});
            outra.confirma();
        } catch (const remoto::ErroRemoto&) {
            outra.desfaz();
        }
    });
    l = loja::carregaListas(true);
    const loja::Resultado r = loja::publica(c, l, false, enviaOk);
    segunda.join();
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.interrompido);
    EXPECT_TRUE(r.desfeita.contains(QStringLiteral("dos produtos foi desfeita"))) << r.desfeita.toStdString();
    EXPECT_TRUE(r.falhas.isEmpty()) << r.falhas.join(u'\n').toStdString();
    // Nothing of the step stayed, and nothing after it ran in autocommit.
    EXPECT_EQ(q("SELECT item_estoque FROM loja.item WHERE item_title LIKE 'Tênis%'")[0][0], "5");
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item")[0][0], "6");
    EXPECT_TRUE(loja::mensagemFalhas(QStringLiteral("A operação terminou"), r).startsWith(QStringLiteral("A gravação dos produtos foi desfeita")));
}

TEST_F(Loja, ConsultaQueFalhaNuncaInsereEFalhasSaoNomeadas) {
    auto& srv = ServidorMariaDb::compartilhado();
    // The store's user may insert categories but not read them: every look-up fails.
    srv.sql(QStringLiteral("REVOKE ALL ON loja.* FROM 'loja'@'%'"));
    for (const char* t : {"sub", "item", "foto", "config", "pedido", "cliente"})
        srv.sql(QStringLiteral("GRANT ALL ON loja.%1 TO 'loja'@'%'").arg(QLatin1String(t)));
    srv.sql(QStringLiteral("GRANT INSERT ON loja.categoria TO 'loja'@'%'"));
    remoto::Conexao c2;
    c2.abre(*destinoLoja(nullptr));
    loja::Listas l = loja::carregaListas(true);
    const loja::Resultado r = loja::publica(c2, l, false, enviaOk);
    srv.sql(QStringLiteral("GRANT ALL ON loja.* TO 'loja'@'%'"));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.interrompido);
    EXPECT_TRUE(r.falhas.join(u'\n').contains(QStringLiteral("Categoria \"Bebidas\""))) << r.falhas.join(u'\n').toStdString();
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.categoria")[0][0], "0");
    // The items still went (without their category ids).
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item")[0][0], "2");

    // The item look-up by title fails (the user may write items but not read them): no item is
    // inserted a second time, each product is named.
    srv.sql(QStringLiteral("REVOKE ALL ON loja.* FROM 'loja'@'%'"));
    srv.sql(QStringLiteral("REVOKE ALL ON loja.item FROM 'loja'@'%'"));
    for (const char* t : {"sub", "categoria", "foto", "config", "pedido", "cliente"})
        srv.sql(QStringLiteral("GRANT ALL ON loja.%1 TO 'loja'@'%'").arg(QLatin1String(t)));
    srv.sql(QStringLiteral("GRANT INSERT, UPDATE ON loja.item TO 'loja'@'%'"));
    remoto::Conexao c3;
    c3.abre(*destinoLoja(nullptr));
    l = loja::carregaListas(true);
    const loja::Resultado ri = loja::publica(c3, l, false, enviaOk);
    srv.sql(QStringLiteral("GRANT ALL ON loja.* TO 'loja'@'%'"));
    EXPECT_FALSE(ri.ok());
    EXPECT_TRUE(ri.falhas.join(u'\n').contains(QStringLiteral("Produto \"Pão de  Queijo\""))) << ri.falhas.join(u'\n').toStdString();
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item")[0][0], "2");

    // An update of the site data that matches no row is a failure, not success.
    srv.sql(QStringLiteral("DELETE FROM loja.config"));
    const loja::Resultado s = loja::gravaDadosSiteRemoto(c2, {QStringLiteral("Loja"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
    EXPECT_EQ(s.falhas.size(), 1);
}

TEST_F(Loja, ServidorParadoNoMeioENovaExecucaoSemDuplicar) {
    auto& srv = ServidorMariaDb::compartilhado();
    for (int i = 10; i < 40; ++i)
        produto(QStringLiteral("0000%1").arg(i), QStringLiteral("B%1").arg(i), QStringLiteral("Produto %1").arg(i),
                QStringLiteral("Bebidas"), QStringLiteral("Refrigerante"), QStringLiteral("Sim"), QStringLiteral("1,00"));
    // The store stalls on one item while the server goes down.
    srv.sql(QStringLiteral("CREATE TRIGGER loja.devagar BEFORE INSERT ON loja.item FOR EACH ROW "
                           "BEGIN IF NEW.item_title = 'Produto 20' THEN SET @x = SLEEP(3); END IF; END"));
    loja::Listas l = loja::carregaListas(true);
    std::thread parada([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        srv.para();
    });
    const loja::Resultado r = loja::publica(c, l, false, enviaOk);
    parada.join();
    EXPECT_TRUE(r.interrompido);
    EXPECT_FALSE(r.ok());
    ASSERT_TRUE(srv.inicia());
    srv.sql(QStringLiteral("DROP TRIGGER loja.devagar"));
    // The item step is one transaction: nothing of it stayed.
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item")[0][0], "0");

    c.reabre(5);
    l = loja::carregaListas(true);
    const loja::Resultado r2 = loja::publica(c, l, false, enviaOk);
    EXPECT_TRUE(r2.ok()) << r2.falhas.join(u'\n').toStdString();
    EXPECT_EQ(q("SELECT COUNT(*), COUNT(DISTINCT item_title) FROM loja.item"), (std::vector<QStringList>{{"32", "32"}}));
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.categoria")[0][0], "2");
    EXPECT_EQ(q("SELECT COUNT(*) FROM loja.foto")[0][0], "32");
}

// A product without category, subcategory or second price (the product editor asks for none of
// them), and a subcategory without category, on a store whose id and price columns are numbers:
// where the column takes NULL they go as NULL; where it does not, each is named in Portuguese with
// what it lacks before anything of it is sent, and the others are published.
TEST_F(Loja, VazioVaiComoNuloOuENomeadoAntesDeEnviar) {
    produto("000009", "A9", "Avulso", "", "", "Sim", "");
    Db::open(arq::cavoro22()).insert(QStringLiteral("cada"), {{QStringLiteral("a1"), QStringLiteral("Diversos")},
                                                              {QStringLiteral("a2"), QString()}});
    const struct {
        const char* nulo;  // NULL or NOT NULL for the numeric category, subcategory and price columns
        const char* falhas;
        const char* avulso;  // its item row: category, subcategory, price
        const char* diversos;  // its subcategory row's category
    } casos[] = {
        {"NULL", "", "NULL|NULL|NULL", "NULL"},
        {"NOT NULL",
         "Subcategoria \"Diversos\": sem \"Categoria\". A loja exige a categoria da subcategoria; a subcategoria não foi "
         "enviada.\n"
         "Produto \"Avulso\": sem \"Categoria\", sem \"Sub categoria\", sem \"Valor de Venda 2\". A loja exige estes "
         "valores; o produto não foi enviado.",
         nullptr, nullptr},
    };
    auto& srv = ServidorMariaDb::compartilhado();
    for (const auto& k : casos) {
        for (const char* t : {"item", "sub", "categoria", "foto"}) srv.sql(QStringLiteral("DELETE FROM loja.") + QLatin1String(t));
        const QString nulo = QString::fromUtf8(k.nulo);
        srv.sql(QStringLiteral("ALTER TABLE loja.item MODIFY item_categoria INT %1, MODIFY item_sub INT %1, "
                               "MODIFY item_preco DECIMAL(10,2) %1").arg(nulo));
        srv.sql(QStringLiteral("ALTER TABLE loja.sub MODIFY sub_categoria INT %1").arg(nulo));
        // The publish, then the sync of the same rows (its writes take the same check).
        for (int passo = 0; passo < 2; ++passo) {
            loja::Listas l = loja::carregaListas(passo == 0);
            const loja::Resultado r = passo == 0 ? loja::publica(c, l, false, enviaOk) : loja::sincroniza(c, l);
            EXPECT_EQ(r.falhas.join(u'\n'), QString::fromUtf8(k.falhas)) << k.nulo << " " << passo;
            EXPECT_TRUE(r.desfeita.isEmpty()) << r.desfeita.toStdString();
        }
        const auto avulso = q("SELECT CONCAT_WS('|', IFNULL(item_categoria, 'NULL'), IFNULL(item_sub, 'NULL'), "
                              "IFNULL(item_preco, 'NULL')) FROM loja.item WHERE item_title = 'Avulso'");
        EXPECT_EQ(avulso, k.avulso ? std::vector<QStringList>{{QString::fromUtf8(k.avulso)}} : std::vector<QStringList>{})
            << k.nulo;
        const auto diversos = q("SELECT sub_categoria FROM loja.sub WHERE sub_title = 'diversos'");
        EXPECT_EQ(diversos, k.diversos ? std::vector<QStringList>{{QString::fromUtf8(k.diversos)}} : std::vector<QStringList>{})
            << k.nulo;
        // The products that have them all are published with their ids as numbers.
        EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item i JOIN loja.categoria k ON k.categoria_id = i.item_categoria "
                    "JOIN loja.sub s ON s.sub_id = i.item_sub WHERE i.item_title IN ('Tênis D''Ávila Rosa', 'Pão de  Queijo')")[0][0],
                  "2") << k.nulo;
    }
}

// A refusal the server words in English is named in Portuguese with the product, the server's
// own reason kept in parentheses; the other products go.
TEST_F(Loja, RecusaDoServidorEmPortuguesComOProduto) {
    produto("000009", "A9", "Pao de  Queijo", "Bebidas", "Refrigerante", "Sim", "5,00");  // same address text
    const struct {
        const char* alteracao;  // of the store, after its tables are made again
        const char* produto;    // the one refused
        const char* frase;
        const char* motivo;     // part of the server's own text
    } casos[] = {
        {"ALTER TABLE loja.item ADD UNIQUE KEY url_unica (item_url)", "Pao de  Queijo",
         "o banco remoto já tem um registro com este valor, que não pode se repetir", "Duplicate entry"},
        {"ALTER TABLE loja.item MODIFY item_preco DECIMAL(10,2), ADD CONSTRAINT preco_positivo CHECK (item_preco > 0)",
         "Pão de  Queijo", "valor que uma regra (restrição) do banco remoto não permite", "preco_positivo"},
        {"CREATE TRIGGER loja.bloqueia BEFORE INSERT ON loja.item FOR EACH ROW IF NEW.item_title LIKE 'Tênis%' THEN "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Blocked by the store'; END IF",
         "Tênis D'Ávila Rosa", "uma regra do próprio banco remoto recusou a gravação", "Blocked by the store"},
    };
    auto& srv = ServidorMariaDb::compartilhado();
    for (const auto& k : casos) {
        srv.recria();
        srv.sql(QStringLiteral("ALTER TABLE loja.item MODIFY item_title VARCHAR(255) COLLATE utf8mb4_bin"));
        srv.sql(QString::fromUtf8(k.alteracao));
        c.abre(*destinoLoja(nullptr));
        loja::Listas l = loja::carregaListas(true);
        const loja::Resultado r = loja::publica(c, l, false, enviaOk);
        ASSERT_EQ(r.falhas.size(), 1) << k.alteracao << ": " << r.falhas.join(u'\n').toStdString();
        const QString inicio = QStringLiteral("Produto \"%1\": %2 (").arg(QString::fromUtf8(k.produto), QString::fromUtf8(k.frase));
        EXPECT_TRUE(r.falhas[0].startsWith(inicio) && r.falhas[0].contains(QString::fromUtf8(k.motivo)))
            << r.falhas[0].toStdString();
        EXPECT_EQ(q("SELECT COUNT(*) FROM loja.item")[0][0], "2") << k.alteracao;
    }
}

// 40,000 products are more than one statement's placeholders allow for the collision check: it
// is done in parts, names that collide in two far parts of the grid are still found, and the
// others are published.
TEST_F(Loja, QuarentaMilProdutosPublicadosEmPartes) {
    constexpr int kProdutos = 40000;
    loja::Listas l;
    l.produtos.reserve(kProdutos);
    for (int i = 0; i < kProdutos; ++i) {
        loja::LinhaProduto p;
        p.categoria = QStringLiteral("Bebidas");
        p.sub = QStringLiteral("Refrigerante");
        p.produto = QStringLiteral("Produto %1").arg(i);
        p.estoque = QStringLiteral("1");
        p.valor = QStringLiteral("2,00");
        l.produtos.push_back(p);
    }
    l.produtos[5].produto = QStringLiteral("Colisão distante");
    l.produtos[kProdutos - 5].produto = QStringLiteral("COLISAO DISTANTE");
    const loja::Resultado r = loja::publica(c, l, false, enviaOk);
    ASSERT_EQ(r.falhas.size(), 1) << r.falhas.mid(0, 3).join(u'\n').toStdString();
    EXPECT_TRUE(r.falhas[0].startsWith(QStringLiteral("Produtos \"Colisão distante\", \"COLISAO DISTANTE\": a loja não distingue")))
        << r.falhas[0].toStdString();
    EXPECT_TRUE(r.desfeita.isEmpty() && !r.interrompido) << r.desfeita.toStdString();
    EXPECT_EQ(q("SELECT COUNT(*), COUNT(DISTINCT item_title), SUM(item_title LIKE 'Colis%') FROM loja.item"),
              (std::vector<QStringList>{{"39998", "39998", "0"}}));
}
