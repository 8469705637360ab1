#pragma once
// The one way to the remote MySQL/MariaDB databases of the online store and of the ordering app
// (MariaDB Connector/C). Server, database, user and password are separate values, never one
// connection text; every value is bound (prepared statements, kept and reused per connection);
// columns are read by name without regard to case, numbers and dates by their database types.
// A failed statement throws ErroRemoto; `conexaoPerdida` tells a lost or closed connection (the
// caller stops the action, reopens and says so) from a statement the server refused.
// The session runs in strict SQL mode (a value that does not fit is refused, never cut), and a
// write that leaves warnings is a failure; `encerraTransacao` tells an error after which the
// remote transaction is gone (a deadlock, a lost connection), so the caller stops its step.
#include "common/money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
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
};

// A refused statement for the user: a Portuguese phrase where the error is a known one, the
// server's own text in parentheses ("texto longo demais para a coluna (Data too long ...)").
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
    std::vector<Linha> consulta(const QString& sql, const Parametros& parametros = {});
    std::optional<Linha> primeira(const QString& sql, const Parametros& parametros = {});

    void iniciaTransacao();
    void confirma();
    void desfaz();  // never throws
    bool emTransacao() const { return emTransacao_; }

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
    // A write's warnings as one text, the first one's number in `codigo`.
    QString avisos(unsigned* codigo);

    bool emTransacao_ = false;

    st_mysql* mysql_ = nullptr;
    std::optional<Destino> destino_;
    std::map<QString, std::unique_ptr<Preparado>> preparados_;
    quint64 comandos_ = 0;
};

}  // namespace cavoro::remoto
