#pragma once
// The one way to the remote MySQL/MariaDB databases of the online store and of the ordering app
// (MariaDB Connector/C). Server, database, user and password are separate values, never one
// connection text; every value is bound (prepared statements, kept and reused per connection);
// columns are read by name without regard to case, numbers and dates by their database types.
// A failed statement throws ErroRemoto; `conexaoPerdida` tells a lost or closed connection (the
// caller stops the action, reopens and says so) from a statement the server refused.
// The session runs in strict SQL mode (a value that does not fit is refused, never cut), and a
// write that leaves warnings is a failure; `encerraTransacao` tells an error after which the
// remote transaction is gone (a deadlock, a lost connection), so the caller stops its step. The
// server says so itself: the transaction flag of the status every reply carries (the same on
// MySQL and MariaDB). `escreveInteiro` runs one record's writes whole: under a savepoint of the
// open transaction, or in a transaction of their own.
#include "common/money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

struct st_mysql;

namespace cavoro::remoto {

// Where a connection goes. `servidor` may carry ":porta".
struct Destino {
    QString servidor;
    QString banco;
    QString usuario;
    QString senha;
};

// A host as the settings may hold it: letters, digits, ".", "-", optionally ":port" (1-65535).
bool hostValido(const QString& host);
// The store's database server: "mysql." + the store host with every lower-case "www." removed.
QString nomeServidorLoja(const QString& hostLoja);

class ErroRemoto : public std::runtime_error {
public:
    ErroRemoto(const QString& mensagem, unsigned codigo, bool conexaoPerdida, bool encerraTransacao = false);
    QString mensagem;        // the server's or the connector's text
    unsigned codigo;         // the server's or the connector's error number
    bool conexaoPerdida;     // the connection is closed, lost or could not be opened
    bool encerraTransacao;   // the open transaction ended with it (deadlock, lost connection...)
    bool comAvisos = false;  // the write ran, but the server left warnings
    // Undoing that write left it stored: its tables keep no transactions (MyISAM).
    bool ficouGravado = false;
};

// A refused statement for the user: a Portuguese phrase that says what happened (a known error by
// its own phrase: a value too long, a duplicate key, a check constraint, a value the column does
// not take...; any other refusal of the server as such), the server's own text in parentheses
// ("texto longo demais para a coluna (Data too long ...)"), and that the write stayed stored where
// undoing it could not (`ficouGravado`).
QString descreve(const ErroRemoto& e);
// A name as messages show it: cut to 60 characters ("..." at the end) when longer.
QString nomeCurto(const QString& nome);

// The file of the certificate authorities a server's certificate is checked against (the
// system's). Tests point it at their own authority; an empty text gives back the system's.
void defineAutoridades(const QString& arquivo);

// One row of a result: values by column name, without regard to case.
class Linha {
public:
    bool nulo(const QString& coluna) const;
    QVariant valor(const QString& coluna) const;  // invalid when the column is absent or Null
    QString texto(const QString& coluna) const;    // "" for Null
    // A number column (DECIMAL, INT, DOUBLE) read by its type: the server's text has a decimal
    // point. nullopt for Null or a value that is not a number.
    std::optional<Money> numero(const QString& coluna) const;
    // A DATE/DATETIME column (or a text in ISO form); invalid for Null or no date.
    QDateTime dataHora(const QString& coluna) const;

private:
    friend class Conexao;
    std::shared_ptr<const QHash<QString, int>> indices_;
    std::vector<std::optional<QByteArray>> valores_;
    std::vector<int> tipos_;
};

// Parameters: every value is sent as text (an invalid QVariant as NULL).
using Parametros = QList<QVariant>;

class Conexao;

// The columns of one table of the connection's database, as the server declares them, so that a
// value goes in the column's own form and titles are compared as the column compares them.
class Colunas {
public:
    // Reads them from the server's catalogue; a table it does not show has none. Throws ErroRemoto.
    static Colunas de(Conexao& c, const QString& tabela);
    // The value for `coluna`: a number column (DECIMAL, INT, FLOAT...) takes `numero` in point
    // form with exactly the column's decimals, rounded half away from zero as the server rounds
    // ("0.5" into DECIMAL(10,0) is "1", 2,5 into DECIMAL(10,3) "2.500"); an empty `texto` into a
    // number column that takes NULL is NULL; any other column, a column not known, or no number,
    // takes `texto`.
    QVariant valor(const QString& coluna, const QString& texto, const std::optional<Money>& numero) const;
    // Whether `coluna` is a number column that does not take NULL: an empty value has no form
    // there, and the caller names what is missing instead of sending it.
    bool recusaVazio(const QString& coluna) const;
    // An expression that compares `expressao` as the text column `coluna` compares its values (its
    // character set and collation); `expressao` itself when the column is no known text column.
    QString comparadoComo(const QString& coluna, const QString& expressao) const;

private:
    struct Coluna {
        bool numero = false;
        int escala = -1;  // decimals; -1: as many as the value has (FLOAT, DOUBLE)
        QString conjunto, comparacao;
        bool aceitaNulo = true;
    };
    QHash<QString, Coluna> colunas_;
};

class Conexao {
public:
    Conexao();
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    // Closes what was open and connects. Throws ErroRemoto (conexaoPerdida) when it cannot.
    // TLS is used whenever the server offers it, with the server's certificate verified.
    void abre(const Destino& destino, int tempoLimiteSegundos = 15);
    // Reconnects to the last destination with the given connection time limit.
    void reabre(int tempoLimiteSegundos);
    void fecha();
    bool aberta() const { return mysql_ != nullptr; }

    // A statement without rows: the number of rows it matched (for UPDATE: found, not only
    // changed; the connection asks for found rows).
    quint64 executa(const QString& sql, const Parametros& parametros = {});
    // The id the server gave the row the last `executa` inserted (its AUTO_INCREMENT column); 0
    // when it gave none.
    quint64 ultimoId() const { return ultimoId_; }
    std::vector<Linha> consulta(const QString& sql, const Parametros& parametros = {});
    std::optional<Linha> primeira(const QString& sql, const Parametros& parametros = {});

    void iniciaTransacao();
    void confirma();
    void desfaz();  // never throws
    bool emTransacao() const { return emTransacao_; }

    // Runs the writes of `escritas` as one whole. Inside an open transaction they run under a
    // savepoint of their own: when they fail (a refusal, warnings) only they are undone and the
    // transaction goes on. Outside one they run in a transaction of their own, so a failure
    // leaves nothing of them. The error passes on; an error that ended the open transaction
    // passes on as it is. Where the tables keep no transactions nothing can be undone: the
    // error then says what stayed (`ficouGravado`).
    void escreveInteiro(const std::function<void()>& escritas);

    // Whether every one of these tables of the connection's database keeps its changes in
    // transactions (InnoDB and the like; MyISAM does not): only then does an undone step leave
    // the tables as they were. A table that is not found counts as not transactional.
    bool transacionais(const QStringList& tabelas);

    // Statements sent since the connection opened (benchmarks, tests).
    quint64 comandos() const { return comandos_; }

private:
    struct Preparado;
    Preparado& prepara(const QString& sql);
    // Prepares (or reuses), binds and runs one statement.
    Preparado& roda(const QString& sql, const Parametros& parametros);
    [[noreturn]] void falha(unsigned codigo, const char* texto);
    // Whether the server still holds an open transaction for this session: the transaction flag
    // of the server status of a fresh reply (an error reply carries no status).
    bool transacaoAberta();
    // A statement without parameters or rows; a failure goes through `falha`.
    void comando(const char* sql);
    // Rolls back (to the savepoint `ponto`, or the whole transaction when null); false when the
    // server said that tables without transactions kept their changes.
    bool volta(const char* ponto);
    // A write's warnings as one text, the first one's number in `codigo`.
    QString avisos(unsigned* codigo);

    bool emTransacao_ = false;
    int pontos_ = 0;  // `escreveInteiro` calls in course

    st_mysql* mysql_ = nullptr;
    std::optional<Destino> destino_;
    std::map<QString, std::unique_ptr<Preparado>> preparados_;
    quint64 comandos_ = 0;
    quint64 ultimoId_ = 0;
};

// Another copy of the program (on this or another computer) holds the turn to update the same
// remote database: nothing was sent.
class OutraCopiaAtualizando : public std::runtime_error {
public:
    OutraCopiaAtualizando() : std::runtime_error("outra cópia do programa está atualizando o banco remoto") {}
};

// The turn of one run that rewrites a remote catalogue (the store's publish, sync and clearing,
// the app's uploads): a lock the server holds for this connection, named after the connection's
// database, so two copies never write one catalogue at once and duplicate what they insert. The
// server gives it back when the run ends, and by itself when the connection ends (the program
// died, the connection dropped), so a dead run never keeps the others out.
class VezDeAtualizar {
public:
    // Takes the turn at once, or throws OutraCopiaAtualizando while another connection holds it;
    // ErroRemoto when the server cannot be asked.
    explicit VezDeAtualizar(Conexao& c);
    ~VezDeAtualizar();  // gives the turn back; never throws
    VezDeAtualizar(const VezDeAtualizar&) = delete;
    VezDeAtualizar& operator=(const VezDeAtualizar&) = delete;

private:
    Conexao& c_;
};

}  // namespace cavoro::remoto
