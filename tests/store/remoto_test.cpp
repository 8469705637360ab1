// The remote connection layer against a real MariaDB server.
#include "store/config_remota.h"
#include "store/remoto.h"
#include "testkit/mariadb.h"
#include "testkit/testkit.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::remoto;
using cavoro::test::ServidorMariaDb;

TEST(Remoto, NomeDoServidorEHost) {
    const struct { const char* host; const char* servidor; } casos[] = {
        {"www.minhaloja.com.br", "mysql.minhaloja.com.br"},
        {"minhaloja.com.br", "mysql.minhaloja.com.br"},
        {"WWW.minhaloja.com.br", "mysql.WWW.minhaloja.com.br"},  // only the lower-case prefix goes
        {"loja.www.exemplo.com", "mysql.loja.exemplo.com"},        // wherever it stands
    };
    for (const auto& c : casos) EXPECT_EQ(nomeServidorLoja(QString::fromUtf8(c.host)), QString::fromUtf8(c.servidor));

    // A host may carry a port after a colon, and plain addresses, digits and hyphens are fine.
    for (const char* bom : {"mysql.loja.com.br", "127.0.0.1:3307", "db-1.exemplo.net"})
        EXPECT_TRUE(hostValido(QString::fromUtf8(bom))) << bom;
    // A colon must be followed by a possible TCP port: 0 and 70000 fall outside 1 to 65535, and
    // "loja.com:" has none. Empty text, a space, a slash and a semicolon are refused too.
    for (const char* ruim : {"", "loja.com;PWD=x", "loja com", "host:0", "host:70000", "a/b", "loja.com:"})
        EXPECT_FALSE(hostValido(QString::fromUtf8(ruim))) << ruim;
}

namespace {

// Asks the shared server for its address at each call, which also creates and starts that server
// if nothing has used it before.
Destino destino(const QString& senha = ServidorMariaDb::senha()) {
    return {ServidorMariaDb::compartilhado().servidor(), QStringLiteral("loja"), QStringLiteral("loja"), senha};
}

}  // namespace

TEST(Remoto, ValoresLigadosTiposEColunasSemCaixa) {
    CAVORO_PRECISA_MARIADB();
    auto& srv = ServidorMariaDb::compartilhado();
    // Fresh tables matter here: the ids count from 1 again, and the checks below rely on client 1
    // and on exact row counts.
    srv.recria();
    Conexao c;
    c.abre(destino());
    // An apostrophe and a quote are data, not SQL.
    const QString nome = QStringLiteral("D'Ávila \"Calçados\"; DROP TABLE item; --");
    EXPECT_EQ(c.executa(QStringLiteral("INSERT INTO cliente SET cliente_nome = ?"), {nome}), 1u);
    // Values go in as text and the server converts them to DATETIME, INT and DECIMAL(12,2). The
    // client "1" is the id AUTO_INCREMENT gave to the row just inserted, so the join below finds
    // it.
    c.executa(QStringLiteral("INSERT INTO pedido SET pedido_data = ?, pedido_cliente = ?, pedido_total_produto = ?"),
              {QStringLiteral("2026-12-17 15:30:00"), QStringLiteral("1"), QStringLiteral("1234.50")});
    auto l = c.primeira(QStringLiteral("SELECT * FROM pedido p JOIN cliente c ON c.cliente_id = p.pedido_cliente"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->texto(QStringLiteral("CLIENTE_NOME")), nome);  // any case of the column's name
    // The stored 1234.50 is shown in Brazilian form, with a dot for thousands and a comma for
    // decimals.
    EXPECT_EQ(l->numero(QStringLiteral("Pedido_Total_Produto"))->format(), QStringLiteral("1.234,50"));
    EXPECT_EQ(l->dataHora(QStringLiteral("pedido_data")), QDateTime(QDate(2026, 12, 17), QTime(15, 30)));
    // A column the result does not have reads as null instead of raising an error.
    EXPECT_TRUE(l->nulo(QStringLiteral("sem_coluna")));
    // Titles compare without regard to case and accents on the server.
    EXPECT_TRUE(c.primeira(QStringLiteral("SELECT 1 FROM cliente WHERE cliente_nome = ?"),
                           {QStringLiteral("d'avila \"calcados\"; drop table item; --")}));
    // An update counts the rows it matched, also when nothing changed; none matched gives 0.
    EXPECT_EQ(c.executa(QStringLiteral("UPDATE cliente SET cliente_nome = ? WHERE cliente_id = ?"), {nome, QStringLiteral("1")}), 1u);
    EXPECT_EQ(c.executa(QStringLiteral("UPDATE cliente SET cliente_nome = ? WHERE cliente_id = ?"), {nome, QStringLiteral("99")}), 0u);
    // A write the server takes only with a warning (the amount cut to two decimals) is a failure;
    // inside a transaction the transaction is undone and said to be gone.
    c.iniciaTransacao();
    // This row is accepted by the server; it is here to show that the failure of the next
    // statement takes it away too.
    c.executa(QStringLiteral("INSERT INTO cliente SET cliente_nome = ?"), {QStringLiteral("Na transação")});
    try {
        // The column is DECIMAL(12,2), so 1.234 would be kept as 1.23.
        c.executa(QStringLiteral("INSERT INTO pedido SET pedido_total_produto = ?"), {QStringLiteral("1.234")});
        ADD_FAILURE() << "a write with warnings went as success";
    } catch (const ErroRemoto& e) {
        // The two flags are independent: the connection survives, while the transaction does not.
        // The message has to name the column concerned.
        EXPECT_FALSE(e.conexaoPerdida);
        EXPECT_TRUE(e.encerraTransacao);
        EXPECT_TRUE(e.mensagem.contains(QStringLiteral("pedido_total_produto"))) << e.mensagem.toStdString();
    }
    EXPECT_FALSE(c.emTransacao());
    EXPECT_TRUE(c.consulta(QStringLiteral("SELECT * FROM cliente WHERE cliente_nome = 'Na transação'")).empty());
    // The one order left is the one written before the transaction began.
    EXPECT_EQ(c.consulta(QStringLiteral("SELECT * FROM pedido")).size(), 1u);
    // A refused statement is an error of its own, the connection stays usable.
    try {
        // No transaction is open at this point, so only this statement is at stake.
        c.executa(QStringLiteral("INSERT INTO pedido SET pedido_total_produto = ?"), {QStringLiteral("abc")});
        ADD_FAILURE() << "no error";
    } catch (const ErroRemoto& e) {
        EXPECT_FALSE(e.conexaoPerdida);
    }
    // Asked on the same connection after the refusal. The single client is the first one, as "Na
    // transação" was undone.
    EXPECT_EQ(c.consulta(QStringLiteral("SELECT * FROM cliente")).size(), 1u);
}

TEST(Remoto, SenhaErradaEConexaoPerdida) {
    CAVORO_PRECISA_MARIADB();
    auto& srv = ServidorMariaDb::compartilhado();
    srv.recria();
    Conexao c;
    try {
        c.abre(destino(QStringLiteral("errada")));
        ADD_FAILURE() << "connected with a wrong password";
    } catch (const ErroRemoto& e) {
        // A refused login is reported as a lost connection too, since no session exists
        // afterwards. 1045 is the server's access denied code. The password tried must not leak
        // into the message.
        EXPECT_TRUE(e.conexaoPerdida);
        EXPECT_EQ(e.codigo, 1045u);
        EXPECT_FALSE(e.mensagem.contains(QStringLiteral("errada")));
    }
    // A failed open leaves the object closed, and the same object can then be opened with the
    // right password.
    EXPECT_FALSE(c.aberta());

    c.abre(destino());
    // The server goes away under an open connection, so the loss only shows when the next query is
    // sent.
    srv.para();
    try {
        c.consulta(QStringLiteral("SELECT * FROM item"));
        ADD_FAILURE() << "read from a stopped server";
    } catch (const ErroRemoto& e) {
        EXPECT_TRUE(e.conexaoPerdida) << e.codigo;
    }
    // The server comes back on the same port and with the same data folder, so the address given
    // to abre still holds and the tables are still there.
    ASSERT_TRUE(srv.inicia());
    c.reabre(5);
    EXPECT_TRUE(c.consulta(QStringLiteral("SELECT * FROM item")).empty());
}

namespace {

// True only when the command started, ended by itself within 60 seconds and returned 0. Relative
// file names in the arguments resolve inside pasta.
bool openssl(const QStringList& args, const QString& pasta) {
    QProcess p;
    p.setWorkingDirectory(pasta);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

// TLS with the certificate checked: a server whose certificate comes from an authority the system
// trusts is reached over TLS; a self-signed one is refused, never reached in the clear.
TEST(Remoto, TlsCertificadoConfiavelAceitoAutoassinadoRecusado) {
    CAVORO_PRECISA_MARIADB();
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) GTEST_SKIP() << "openssl is not installed";
    QTemporaryDir d;
    const QString p = d.path();
    const QString sub = QStringLiteral("/CN=127.0.0.1");
    // The test's own authority: a self-signed certificate that later signs the others. With -nodes
    // the key is stored without a passphrase, so nothing waits for input.
    ASSERT_TRUE(openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
                         "-subj", "/CN=Autoridade de teste"}, p));
    ASSERT_TRUE(openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "srv.key", "-out", "srv.csr", "-subj", sub}, p));
    QFile ext(p + QStringLiteral("/ext.cnf"));
    ASSERT_TRUE(ext.open(QIODevice::WriteOnly));
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    ext.close();
    ASSERT_TRUE(openssl({"x509", "-req", "-in", "srv.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                         "srv.pem", "-days", "2", "-extfile", "ext.cnf"}, p));
    // The address is right here, so the missing authority is the only reason left to refuse it.
    ASSERT_TRUE(openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "self.key", "-out", "self.pem", "-days",
                         "2", "-subj", sub, "-addext", "subjectAltName=IP:127.0.0.1"}, p));
    // From the trusted authority, but for another host.
    ASSERT_TRUE(openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "outro.key", "-out", "outro.csr", "-subj",
                         "/CN=outro.exemplo.com.br"}, p));
    ASSERT_TRUE(openssl({"x509", "-req", "-in", "outro.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                         "outro.pem", "-days", "2"}, p));

    auto& srv = ServidorMariaDb::compartilhado();
    // The server is shared with other tests, so the authorities and start options are put back
    // even when an ASSERT leaves the test early. Declared after the temporary folder, it is
    // destroyed before it, while the certificate files still exist.
    struct Volta {
        ServidorMariaDb& srv;
        ~Volta() {
            defineAutoridades({});
            EXPECT_TRUE(srv.reiniciaCom({}));
        }
    } volta{srv};
    srv.recria();
    defineAutoridades(p + QStringLiteral("/ca.pem"));  // the system's authorities, for this test

    ASSERT_TRUE(srv.reiniciaCom({QStringLiteral("--ssl-cert=") + p + QStringLiteral("/srv.pem"),
                                 QStringLiteral("--ssl-key=") + p + QStringLiteral("/srv.key")}));
    Conexao c;
    c.abre(destino());
    // The server itself reports the protocol of this session. The value is empty on an unencrypted
    // connection, so a text starting with "TLS" proves the encryption.
    const auto tls = c.primeira(QStringLiteral(
        "SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = 'SSL_VERSION'"));
    ASSERT_TRUE(tls);
    EXPECT_TRUE(tls->texto(QStringLiteral("VARIABLE_VALUE")).startsWith(QStringLiteral("TLS"))) << tls->texto(QStringLiteral("VARIABLE_VALUE")).toStdString();
    c.fecha();

    // Each name picks a certificate and key pair made above: self.pem with self.key, then
    // outro.pem with outro.key.
    for (const char* recusado : {"self", "outro"}) {
        const QString r = p + u'/' + QLatin1String(recusado);
        ASSERT_TRUE(srv.reiniciaCom({QStringLiteral("--ssl-cert=") + r + QStringLiteral(".pem"),
                                     QStringLiteral("--ssl-key=") + r + QStringLiteral(".key")}));
        try {
            c.abre(destino());
            ADD_FAILURE() << recusado << ": the certificate was accepted";
        } catch (const ErroRemoto& e) {
            EXPECT_TRUE(e.conexaoPerdida);
            // 2026 is the client library's own code for a failed TLS connection, which tells this
            // refusal from a login error such as 1045.
            EXPECT_EQ(e.codigo, 2026u) << recusado << ": " << e.mensagem.toStdString();
            EXPECT_TRUE(mensagemSemConexao(e, BancoRemoto::Loja, srv.servidor()).contains(QStringLiteral("A conexão segura (TLS)")));
        }
    }
    EXPECT_FALSE(c.aberta());
}

TEST(Remoto, ConfiguracaoSelada) {
    test::Ambiente amb;
    ConfigRemota c;
    c.senha = QStringLiteral("segredo-123");
    c.appServidor = QStringLiteral("db.app.com.br");
    c.appBanco = QStringLiteral("appdb");
    c.appUsuario = QStringLiteral("appu");
    gravaConfigRemota(c);
    const ConfigRemota l = leConfigRemota();
    EXPECT_EQ(l.senha, c.senha);
    EXPECT_EQ(l.appUsuario, c.appUsuario);
    // Nothing of the password in the settings file in the clear.
    QFile f(amb.arquivo(QStringLiteral("cavoro1.Mdb")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Searches the raw bytes of the whole file, whatever field the password might have ended up
    // in.
    EXPECT_FALSE(f.readAll().contains("segredo-123"));
    // The store needs its database set, then the password.
    QString motivo;
    // A password is already saved, yet the reason given is the missing store: that check comes
    // first.
    EXPECT_FALSE(destinoLoja(&motivo));
    EXPECT_EQ(motivo, kSemLoja);
}
