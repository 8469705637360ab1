#pragma once
// A real MariaDB server for the store and app tests: installed into a temporary folder and
// started on a free loopback port the first time a test program asks for it, stopped when the
// program ends. It holds the store database "loja" and the app database "app" with the tables and
// columns the program uses, and the users "loja" and "appuser" with one password, as a hosted
// store and app give them. Tests stop and start it to lose the connection for real.
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

struct st_mysql;

namespace cavoro::test {

class ServidorMariaDb {
public:
    static ServidorMariaDb& compartilhado();
    ~ServidorMariaDb();

    bool ativo() const { return pid_ > 0; }
    QString erro() const { return erro_; }
    int porta() const { return porta_; }
    QString servidor() const { return QStringLiteral("127.0.0.1:%1").arg(porta_); }
    static QString senha() { return QStringLiteral("s3nh@'Loja\"1"); }

    // Stops the server (the connections of the program see it gone) and starts it again.
    void para();
    bool inicia();
    // Starts it again with these further server options (TLS certificates...); none: as it began.
    bool reiniciaCom(const QStringList& opcoes);
    QString pasta() const { return pasta_; }

    // Empties both databases: the tables are made again, empty; the store's config row "1" exists.
    void recria();
    // An administrator's statement (the test's own rows); fails the test on error.
    void sql(const QString& comando);
    // Rows of an administrator's query, each column as text ("NULL" for Null).
    std::vector<QStringList> consulta(const QString& comando);

    // Points the program folder of the running test at this server: the settings record's store
    // host, store database and app account id, and the installation's remote settings.
    void configura(const QString& idage = QStringLiteral("AG1"));

private:
    ServidorMariaDb();
    bool instala();
    st_mysql* admin();

    QString pasta_;
    QStringList extras_;
    int porta_ = 0;
    int pid_ = 0;
    QString erro_;
    st_mysql* admin_ = nullptr;
};

}  // namespace cavoro::test

// The server is needed: in CI (CI=true) a server that cannot start fails the test; elsewhere
// the test is skipped with the reason.
#define CAVORO_PRECISA_MARIADB()                                                                         \
    do {                                                                                                 \
        auto& srv_ = ::cavoro::test::ServidorMariaDb::compartilhado();                                   \
        if (!srv_.ativo()) {                                                                             \
            if (qEnvironmentVariable("CI") == u"true") FAIL() << "MariaDB did not start: " << srv_.erro().toStdString(); \
            GTEST_SKIP() << "MariaDB did not start: " << srv_.erro().toStdString();                     \
        }                                                                                                \
    } while (0)
