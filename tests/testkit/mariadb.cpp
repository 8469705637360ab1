/*
 * Runs a private MariaDB server for the tests, with its data, socket and log in a folder of its
 * own under the system's temporary folder. The single shared instance installs the data folder,
 * starts mariadbd as a child process, then creates the users, databases and grants; if installing
 * or starting fails, the reason stays in erro_. Tests then reset the tables or restart the server
 * with other options, while the port and data stay the same. The child's process id and a cached
 * root connection over the socket are the shared state, and stopping the server clears both.
 */
#include "testkit/mariadb.h"
#include "testkit/servidor.h"

#include "settings/configuracoes.h"
#include "store/config_remota.h"

#include <mysql.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cavoro::test {

namespace {

// Looks in the sbin folders first because mariadbd often lives there and an ordinary user's PATH
// may leave them out. Empty when the program is found nowhere.
QString programa(const QString& nome) {
    for (const QString& d : {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/sbin")})
        if (QFile::exists(d + u'/' + nome)) return d + u'/' + nome;
    return QStandardPaths::findExecutable(nome);
}

// mariadbd refuses to run as root unless --user=root is given, so both installing and starting ask
// this.
bool ehRoot() { return ::geteuid() == 0; }

// The tables of the store and of the app, with the columns the program reads and writes. Texts
// compare without regard to case and accents (utf8mb4_general_ci), as the hosted databases do;
// dates and amounts that the program reads have the database's own types.
const char* const kLoja[] = {
    "CREATE TABLE categoria (categoria_id INT AUTO_INCREMENT PRIMARY KEY, categoria_title VARCHAR(255), "
    "categoria_url VARCHAR(255))",
    "CREATE TABLE sub (sub_id INT AUTO_INCREMENT PRIMARY KEY, sub_title VARCHAR(255), sub_url VARCHAR(255), "
    "sub_categoria VARCHAR(20))",
    "CREATE TABLE item (item_id INT AUTO_INCREMENT PRIMARY KEY, item_title VARCHAR(255), item_categoria VARCHAR(20), "
    "item_keywords TEXT, item_url VARCHAR(255), item_desc TEXT, item_sub VARCHAR(20), item_show VARCHAR(5), "
    "item_oferta VARCHAR(5), item_views VARCHAR(10), item_largura VARCHAR(10), item_altura VARCHAR(10), "
    "item_comprimento VARCHAR(10), item_peso VARCHAR(10), item_parc VARCHAR(5), item_desconto VARCHAR(10), "
    "item_calcula_frete VARCHAR(5), item_slide VARCHAR(5), item_zoom VARCHAR(5), item_destaque VARCHAR(5), "
    "item_estoque VARCHAR(30), item_preco VARCHAR(30), KEY (item_title))",
    "CREATE TABLE foto (foto_id INT AUTO_INCREMENT PRIMARY KEY, foto_item VARCHAR(20), foto_url VARCHAR(255), "
    "KEY (foto_item))",
    "CREATE TABLE config (config_id VARCHAR(10) PRIMARY KEY, config_site_title VARCHAR(255), "
    "config_site_description TEXT, config_site_fone1 VARCHAR(40), config_site_fone2 VARCHAR(40), "
    "config_site_email VARCHAR(255), config_site_rua VARCHAR(255), config_site_num VARCHAR(20), "
    "config_site_bairro VARCHAR(100), config_site_cidade VARCHAR(100), config_site_uf VARCHAR(2), "
    "config_site_cep VARCHAR(20))",
    "INSERT INTO config (config_id) VALUES ('1')",
    "CREATE TABLE pedido (pedido_id INT AUTO_INCREMENT PRIMARY KEY, pedido_data DATETIME, pedido_cliente INT, "
    "pedido_total_produto DECIMAL(12,2))",
    "CREATE TABLE cliente (cliente_id INT AUTO_INCREMENT PRIMARY KEY, cliente_nome VARCHAR(255))",
};

// Each string is one whole statement, because the administrator connection is opened without
// support for several statements in one call.
const char* const kApp[] = {
    "CREATE TABLE colaborador (id INT AUTO_INCREMENT PRIMARY KEY, IDAGE VARCHAR(30), c1 VARCHAR(100), "
    "c3 VARCHAR(100), c4 VARCHAR(100))",
    "CREATE TABLE produto (IDAGE VARCHAR(30), ID_NR_RECIBO VARCHAR(20), nros VARCHAR(20), A1 VARCHAR(255), "
    "v2 VARCHAR(30), esto VARCHAR(30), T2 VARCHAR(30), KEY (IDAGE))",
    "CREATE TABLE contato (IDAGE VARCHAR(30), A1X VARCHAR(255), A8 VARCHAR(40), A2 VARCHAR(255), nros VARCHAR(20), "
    "ID_NR_RECIBO VARCHAR(20), cpf VARCHAR(20), KEY (IDAGE))",
    "CREATE TABLE venda (IDAGE VARCHAR(30), nros VARCHAR(20), data DATETIME, T4 DECIMAL(12,2), telefone VARCHAR(40), "
    "usuario VARCHAR(100), nome VARCHAR(255), obs2 TEXT, A24 VARCHAR(100), cpf VARCHAR(20), endereco VARCHAR(255), "
    "numero VARCHAR(20), A5 VARCHAR(100), email VARCHAR(255))",
    "CREATE TABLE venda_grupo1 (IDAGE VARCHAR(30), nr_pedido VARCHAR(20), valor DECIMAL(12,2), QTDE DECIMAL(12,3), "
    "PRODUTO VARCHAR(255), CODIGO VARCHAR(20))",
};

}  // namespace

// Created at the first call and destroyed at normal process exit, which stops the server and
// removes its folder.
ServidorMariaDb& ServidorMariaDb::compartilhado() {
    static ServidorMariaDb s;
    return s;
}

ServidorMariaDb::ServidorMariaDb() {
    // The process id in the name keeps test programs running at the same time apart. A folder left
    // by an earlier process with the same id is cleared first.
    pasta_ = QDir::tempPath() + QStringLiteral("/cavoro-mariadb-%1").arg(::getpid());
    QDir(pasta_).removeRecursively();
    QDir().mkpath(pasta_);
    // Chosen once and kept, so every restart answers at the same address.
    porta_ = portaLivre();
    // When either step fails the object still exists, but without users or databases.
    if (instala() && inicia()) {
        // An apostrophe in the password is doubled to stay inside the SQL text.
        sql(QStringLiteral("CREATE USER 'loja'@'%' IDENTIFIED BY '") + QString(senha()).replace(u'\'', QStringLiteral("''")) + u'\'');
        sql(QStringLiteral("CREATE USER 'appuser'@'%' IDENTIFIED BY '") + QString(senha()).replace(u'\'', QStringLiteral("''")) + u'\'');
        recria();
        // Grants are kept by database name and outlast a DROP DATABASE, so recria can drop and
        // create both databases later without granting again.
        sql(QStringLiteral("GRANT ALL ON loja.* TO 'loja'@'%'"));
        sql(QStringLiteral("GRANT ALL ON app.* TO 'appuser'@'%'"));
    }
}

ServidorMariaDb::~ServidorMariaDb() {
    // The server must be down before its data files are removed.
    para();
    QDir(pasta_).removeRecursively();
}

bool ServidorMariaDb::instala() {
    const QString inst = programa(QStringLiteral("mariadb-install-db"));
    if (inst.isEmpty() || programa(QStringLiteral("mariadbd")).isEmpty()) {
        erro_ = QStringLiteral("mariadb-server is not installed (scripts/install-deps.sh)");
        return false;
    }
    // The server's temporary files stay in its own folder: nothing another program clears in the
    // system's temporary folder breaks the installation or a query.
    QDir().mkpath(pasta_ + QStringLiteral("/tmp"));
    // --no-defaults keeps the machine's own configuration files out and has to come first. The
    // "normal" method gives root an account with an empty password, which admin() relies on.
    QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("--auth-root-authentication-method=normal"),
                     QStringLiteral("--skip-test-db"), QStringLiteral("--datadir=") + pasta_ + QStringLiteral("/dados"),
                     QStringLiteral("--tmpdir=") + pasta_ + QStringLiteral("/tmp")};
    if (ehRoot()) args << QStringLiteral("--user=root");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(inst, args);
    // Also fails when the program could not be started or takes over two minutes. Only the end of
    // its output is kept.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        erro_ = QStringLiteral("mariadb-install-db failed: ") + QString::fromLocal8Bit(p.readAll().right(2000));
        return false;
    }
    return true;
}

bool ServidorMariaDb::inicia() {
    // Already running: calling again does no harm, but options changed in the meantime need a stop
    // first.
    if (pid_ > 0) return true;
    const QByteArray bin = programa(QStringLiteral("mariadbd")).toLocal8Bit();
    std::vector<QByteArray> args{bin, "--no-defaults", ("--datadir=" + pasta_ + "/dados").toLocal8Bit(),
                                 ("--socket=" + pasta_ + "/sock").toLocal8Bit(), ("--tmpdir=" + pasta_ + "/tmp").toLocal8Bit(),
                                 ("--port=" + QString::number(porta_)).toLocal8Bit(), "--bind-address=127.0.0.1",
                                 "--skip-name-resolve", ("--pid-file=" + pasta_ + "/pid").toLocal8Bit(),
                                 ("--log-error=" + pasta_ + "/erro.log").toLocal8Bit(),
                                 "--innodb-buffer-pool-size=64M", "--innodb-log-file-size=32M",
                                 "--character-set-server=utf8mb4", "--collation-server=utf8mb4_general_ci"};
    if (ehRoot()) args.push_back("--user=root");
    // Added last, so an option given here wins over the same one above.
    for (const QString& e : extras_) args.push_back(e.toLocal8Bit());
    // The pointers refer to the bytes held in args, so args must not change from here on. All of
    // this is prepared before the fork, leaving the child nothing to do but exec.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    // If exec fails, _exit ends the child at once, without running the destructors and exit
    // handlers copied from the test program.
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid < 0) {
        erro_ = QStringLiteral("fork failed");
        return false;
    }
    pid_ = pid;
    // Ready when the administrator connects through the socket.
    for (int i = 0; i < 300; ++i) {
        int estado = 0;
        // Notices a server that ended early, for example over a bad option, instead of waiting out
        // the full time. The call also reaps the child, so pid_ is cleared and para() will not
        // signal an id that may since belong to another process.
        if (::waitpid(pid_, &estado, WNOHANG) == pid_) {
            pid_ = 0;
            QFile log(pasta_ + QStringLiteral("/erro.log"));
            log.open(QIODevice::ReadOnly);
            erro_ = QStringLiteral("mariadbd ended at start: ") + QString::fromLocal8Bit(log.readAll().right(2000));
            return false;
        }
        // The connection made by this probe stays cached for sql() and consulta().
        if (admin()) return true;
        QThread::msleep(100);
    }
    erro_ = QStringLiteral("mariadbd did not answer within 30 s");
    para();
    return false;
}

// The data folder is kept, so databases and users survive. The options also hold for later calls
// of inicia(), until another list replaces them; an empty list goes back to the plain server.
bool ServidorMariaDb::reiniciaCom(const QStringList& opcoes) {
    para();
    extras_ = opcoes;
    return inicia();
}

void ServidorMariaDb::para() {
    // The cached connection has to go along with the server. If it stayed, admin() would return it
    // after a restart and inicia() would report the new server ready before it answers.
    if (admin_) {
        mysql_close(admin_);
        admin_ = nullptr;
    }
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int estado = 0;
    // SIGTERM lets the server shut down in order, with 600 rounds of 50 ms, about 30 seconds, to
    // do so. After that it is killed, and the blocking wait leaves no zombie process.
    for (int i = 0; i < 600; ++i) {
        if (::waitpid(pid_, &estado, WNOHANG) == pid_) {
            pid_ = 0;
            return;
        }
        QThread::msleep(50);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &estado, 0);
    pid_ = 0;
}

// Connects on first use and returns null while the server does not accept connections, which is
// what lets inicia() use it as a readiness check. A failed attempt is not cached, so the next call
// tries again.
st_mysql* ServidorMariaDb::admin() {
    if (admin_) return admin_;
    MYSQL* m = mysql_init(nullptr);
    const QByteArray sock = (pasta_ + QStringLiteral("/sock")).toLocal8Bit();
    const unsigned tempo = 2;
    mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &tempo);
    mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // With "localhost" and a socket path the client uses the Unix socket, not the TCP port.
    if (!mysql_real_connect(m, "localhost", "root", "", nullptr, 0, sock.constData(), 0)) {
        mysql_close(m);
        return nullptr;
    }
    admin_ = m;
    return admin_;
}

// A failed ASSERT returns from this method only. The caller goes on with its next statement, so
// one failure in recria() may bring more after it.
void ServidorMariaDb::sql(const QString& comando) {
    MYSQL* m = admin();
    ASSERT_NE(m, nullptr) << "no administrator connection";
    const QByteArray c = comando.toUtf8();
    ASSERT_EQ(mysql_real_query(m, c.constData(), (unsigned long)c.size()), 0)
        << mysql_error(m) << " in " << c.constData();
    // A result set has to be taken and freed before the next command, or the client library
    // reports commands out of sync.
    if (MYSQL_RES* r = mysql_store_result(m)) mysql_free_result(r);
}

// Returns a value, so it cannot use ASSERT: it records the failure and returns no rows.
std::vector<QStringList> ServidorMariaDb::consulta(const QString& comando) {
    std::vector<QStringList> linhas;
    MYSQL* m = admin();
    if (!m) {
        ADD_FAILURE() << "no administrator connection";
        return linhas;
    }
    const QByteArray c = comando.toUtf8();
    if (mysql_real_query(m, c.constData(), (unsigned long)c.size()) != 0) {
        ADD_FAILURE() << mysql_error(m) << " in " << c.constData();
        return linhas;
    }
    MYSQL_RES* r = mysql_store_result(m);
    // A statement without a result set, such as an UPDATE, gives no rows.
    if (!r) return linhas;
    const unsigned n = mysql_num_fields(r);
    while (MYSQL_ROW row = mysql_fetch_row(r)) {
        // The lengths belong to the current row only, so they are read after each fetch. With them
        // a value containing a zero byte is not cut short. A SQL NULL comes back as the text
        // "NULL".
        unsigned long* tam = mysql_fetch_lengths(r);
        QStringList l;
        for (unsigned i = 0; i < n; ++i)
            l << (row[i] ? QString::fromUtf8(row[i], qsizetype(tam[i])) : QStringLiteral("NULL"));
        linhas.push_back(l);
    }
    mysql_free_result(r);
    return linhas;
}

// Dropping the databases also restarts the AUTO_INCREMENT ids at 1. Open client connections are
// not closed, only the databases under them are replaced.
void ServidorMariaDb::recria() {
    for (const char* b : {"loja", "app"}) {
        sql(QStringLiteral("DROP DATABASE IF EXISTS ") + QLatin1String(b));
        sql(QStringLiteral("CREATE DATABASE ") + QLatin1String(b) +
            QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"));
    }
    // The table statements carry no database name, so the current database decides where they
    // land. It is "app" at the end, and later administrator queries without a database name go
    // there.
    sql(QStringLiteral("USE loja"));
    for (const char* c : kLoja) sql(QString::fromUtf8(c));
    sql(QStringLiteral("USE app"));
    for (const char* c : kApp) sql(QString::fromUtf8(c));
}

// Points the program's saved settings at this server: both remote addresses are its own, and the
// app's user and database are those the constructor set up.
void ServidorMariaDb::configura(const QString& idage) {
    gravaEmpresa({{QStringLiteral("x26"), QStringLiteral("www.loja-teste.com.br")},
                  {QStringLiteral("x27"), QStringLiteral("loja")},
                  {QStringLiteral("x10"), idage}});
    ConfigRemota c;
    c.senha = senha();
    c.lojaServidor = servidor();
    c.appServidor = servidor();
    c.appBanco = QStringLiteral("app");
    c.appUsuario = QStringLiteral("appuser");
    gravaConfigRemota(c);
}

}  // namespace cavoro::test
