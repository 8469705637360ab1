/*
 * Runs parameterized statements on the store's remote MySQL or MariaDB database and turns failures
 * into `ErroRemoto`. A connection is opened with `abre`; after that `executa` writes and
 * `consulta` reads, both through `roda`, which takes a prepared statement from the connection's
 * cache, binds the values as text and executes it. Library errors on an open connection mostly go
 * through `falha`, which closes a lost connection and finds out whether the server ended the
 * transaction. `emTransacao_` and `pontos_` tell the methods who must undo a failed write, so
 * writes that belong together go inside `escreveInteiro`. Rows come back as text, converted when
 * `Linha` is asked, and `Colunas` shapes values for the column they go to.
 */
#include "store/remoto.h"

#include <mysql.h>
#include <errmsg.h>
#include <mysqld_error.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <cstdlib>
#include <cstring>

namespace cavoro::remoto {

// Accepts a name or IPv4 address with an optional port: "loja.com" and "loja.com:3306" pass, while
// "loja.com:70000" matches the pattern's five digits and is refused by the range check.
bool hostValido(const QString& host) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9.-]+(:([0-9]{1,5}))?$"));
    const auto m = re.match(host);
    if (!m.hasMatch()) return false;
    // The second group is empty when the text has no port, which is valid: `abre` then leaves the
    // port to the library.
    if (m.capturedLength(2) > 0) {
        const int porta = m.captured(2).toInt();
        if (porta < 1 || porta > 65535) return false;
    }
    return true;
}

QString nomeServidorLoja(const QString& hostLoja) {
    QString h = hostLoja;
    h.remove(QStringLiteral("www."), Qt::CaseSensitive);
    return QStringLiteral("mysql.") + h;
}

// A lost connection also counts as an ended transaction, since the server rolls back what a
// vanished session left open. Callers can therefore test `encerraTransacao` alone to know that
// earlier writes are gone.
ErroRemoto::ErroRemoto(const QString& m, unsigned c, bool perdida, bool encerra)
    : std::runtime_error(m.toStdString()), mensagem(m), codigo(c), conexaoPerdida(perdida),
      encerraTransacao(encerra || perdida) {}

namespace {

const QString kAutoridadesDoSistema = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");

// Returned by reference so that `defineAutoridades` can replace the value `abre` reads.
QString& autoridades() {
    static QString arquivo = kAutoridadesDoSistema;
    return arquivo;
}

// The session's SQL mode: the server's own, with every table strict (a text too long for its
// column, or a value its column cannot take, is refused instead of being cut or replaced).
// The lists that grouping gathers into one text are never cut (the collision check of the
// store's titles gathers a product's position per title).
const char* const kModoEstrito =
    "SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'STRICT_ALL_TABLES'), "
    "group_concat_max_len = 16777216";

// Errors after which the connection cannot be used any more.
bool perdeConexao(unsigned codigo) {
    // A code listed here makes `falha` close the handle, so adding one also drops the prepared
    // statements and the open transaction.
    switch (codigo) {
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case CR_SERVER_LOST_EXTENDED:
    case CR_UNKNOWN_HOST:
    case CR_COMMANDS_OUT_OF_SYNC:
    case ER_CONNECTION_KILLED:
    case ER_SERVER_SHUTDOWN:
    case ER_QUERY_INTERRUPTED:
    case 4031:  // the server closed an idle connection
        return true;
    default:
        return false;
    }
}

// MySQL's number for a failed CHECK constraint (MariaDB's is ER_CONSTRAINT_FAILED).
constexpr unsigned kRestricaoVioladaMySql = 3819;

// Tells `Linha::numero` which result columns carry the server's own number format. Other types,
// dates and texts among them, are read there as typed text.
bool ehNumero(int tipo) {
    switch (tipo) {
    case MYSQL_TYPE_DECIMAL: case MYSQL_TYPE_NEWDECIMAL: case MYSQL_TYPE_TINY: case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG: case MYSQL_TYPE_LONGLONG: case MYSQL_TYPE_INT24: case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE: case MYSQL_TYPE_YEAR:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Builds the user's sentence from the error number and keeps the server's text in parentheses for
// support. A code with no sentence, such as 0 or a connector failure, gives the bare message.
QString descreve(const ErroRemoto& e) {
    QString frase;
    switch (e.codigo) {
    case ER_DATA_TOO_LONG: frase = QStringLiteral("texto longo demais para a coluna do banco remoto"); break;
    case ER_TRUNCATED_WRONG_VALUE_FOR_FIELD: case WARN_DATA_TRUNCATED: case ER_TRUNCATED_WRONG_VALUE:
    case ER_WARN_DATA_OUT_OF_RANGE:
        frase = QStringLiteral("valor que a coluna do banco remoto não aceita"); break;
    case ER_LOCK_DEADLOCK: frase = QStringLiteral("impasse com outra conexão ao banco remoto"); break;
    case ER_LOCK_WAIT_TIMEOUT: frase = QStringLiteral("outra conexão prendeu o registro por tempo demais"); break;
    case ER_TABLEACCESS_DENIED_ERROR: case ER_COLUMNACCESS_DENIED_ERROR: case ER_DBACCESS_DENIED_ERROR:
        frase = QStringLiteral("o usuário do banco remoto não tem permissão para isto"); break;
    case ER_NO_SUCH_TABLE: frase = QStringLiteral("a tabela não existe no banco remoto"); break;
    case ER_BAD_FIELD_ERROR: frase = QStringLiteral("a coluna não existe no banco remoto"); break;
    case ER_DUP_ENTRY: case ER_DUP_ENTRY_WITH_KEY_NAME: case ER_DUP_KEY:
        frase = QStringLiteral("o banco remoto já tem um registro com este valor, que não pode se repetir"); break;
    case ER_CONSTRAINT_FAILED: case kRestricaoVioladaMySql:
        frase = QStringLiteral("valor que uma regra (restrição) do banco remoto não permite"); break;
    case ER_BAD_NULL_ERROR: case ER_NO_DEFAULT_FOR_FIELD: case ER_WARN_NULL_TO_NOTNULL:
        frase = QStringLiteral("a coluna do banco remoto exige um valor, e ele ficou vazio"); break;
    case ER_DATA_OUT_OF_RANGE: case ER_DIVISION_BY_ZERO: case ER_WRONG_VALUE_FOR_TYPE:
        frase = QStringLiteral("valor fora do que a coluna do banco remoto aceita"); break;
    case ER_NO_REFERENCED_ROW: case ER_NO_REFERENCED_ROW_2:
        frase = QStringLiteral("o registro aponta para outro que o banco remoto não tem"); break;
    case ER_ROW_IS_REFERENCED: case ER_ROW_IS_REFERENCED_2:
        frase = QStringLiteral("outro registro do banco remoto depende deste"); break;
    case ER_SIGNAL_EXCEPTION:
        frase = QStringLiteral("uma regra do próprio banco remoto recusou a gravação"); break;
    case ER_PS_MANY_PARAM:
        frase = QStringLiteral("comando grande demais para o banco remoto"); break;
    default:
        // Any other refusal of the server: its own (English) text, after a sentence that says what
        // happened. The connector's own failures (2000-2999) are connection failures, told elsewhere.
        if (e.codigo >= 1000 && (e.codigo < 2000 || e.codigo >= 3000))
            frase = QStringLiteral("o banco remoto recusou o comando");
        break;
    }
    QString texto = frase.isEmpty() ? e.mensagem : frase + QStringLiteral(" (") + e.mensagem + u')';
    // Set when a rollback could not take the write back, so the user learns that the remote data
    // did change despite the error.
    if (e.ficouGravado)
        texto += QStringLiteral(". O servidor gravou assim mesmo e a gravação permaneceu: as tabelas do banco remoto não "
                                "guardam transações");
    return texto;
}

// Sixty characters pass whole; sixty-one become 57 plus three dots, so the result stays within 60.
QString nomeCurto(const QString& nome) { return nome.size() > 60 ? nome.left(57) + QStringLiteral("...") : nome; }

// An empty path restores the system's file. The change takes effect at the next `abre`; a
// connection already open is not touched.
void defineAutoridades(const QString& arquivo) {
    autoridades() = arquivo.isEmpty() ? kAutoridadesDoSistema : arquivo;
}

// ---- Linha ----

static int indiceDe(const QHash<QString, int>& ix, const QString& coluna) {
    // Lower case matches the keys `consulta` stores, so callers may write a column's name in
    // either case. A name the result does not have gives -1.
    return ix.value(coluna.toLower(), -1);
}

// A column missing from the result reads the same as NULL, so a misspelled name raises no error
// here.
bool Linha::nulo(const QString& coluna) const {
    const int i = indiceDe(*indices_, coluna);
    return i < 0 || !valores_[size_t(i)].has_value();
}

// NULL comes back as an invalid QVariant, which `Vinculos` binds as NULL again; a value read here
// and written back keeps the difference between NULL and an empty text.
QVariant Linha::valor(const QString& coluna) const {
    if (nulo(coluna)) return {};
    return texto(coluna);
}

// NULL, a missing column and an empty text all look the same here; ask `nulo` when the difference
// matters.
QString Linha::texto(const QString& coluna) const {
    const int i = indiceDe(*indices_, coluna);
    if (i < 0 || !valores_[size_t(i)]) return {};
    return QString::fromUtf8(*valores_[size_t(i)]);
}

std::optional<Money> Linha::numero(const QString& coluna) const {
    const int i = indiceDe(*indices_, coluna);
    if (i < 0 || !valores_[size_t(i)]) return std::nullopt;
    const QString t = QString::fromUtf8(*valores_[size_t(i)]).trimmed();
    // The column's type decides the reading. In a number column a point is the decimal mark, so
    // its text must not reach the Brazilian parser below, where a point can separate thousands.
    if (ehNumero(tipos_[size_t(i)])) {
        // The server's own text: digits, a point, perhaps an exponent for floating columns.
        if (auto m = Money::parsePoint(t)) return m;
        bool ok = false;
        const double d = t.toDouble(&ok);
        // Reached by text such as "1e20" when the point parser does not take it.
        if (ok) return Money::fromStoredNumber(d);
        return std::nullopt;
    }
    // A text column holding an amount: point form, else the Brazilian form.
    if (auto m = Money::parsePoint(t)) return m;
    return Money::parse(t);
}

QDateTime Linha::dataHora(const QString& coluna) const {
    const QString t = texto(coluna).trimmed();
    if (t.isEmpty()) return {};
    // Nineteen characters are the date and time without fractions: "2024-03-05 14:07:09.250000" is
    // read as 14:07:09.
    QDateTime dt = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        // A date column has no time part and becomes midnight of that day.
        const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    if (dt.isValid() && dt.date().year() == 0) return {};  // "0000-00-00"
    return dt;
}

// ---- Colunas ----

Colunas Colunas::de(Conexao& c, const QString& tabela) {
    // A table the database does not have gives an empty set and no error. With it `valor` returns
    // the text as it came, `recusaVazio` says false and `comparadoComo` leaves the expression
    // alone.
    Colunas cs;
    for (const Linha& l : c.consulta(QStringLiteral(
             "SELECT COLUMN_NAME, DATA_TYPE, NUMERIC_SCALE, CHARACTER_SET_NAME, COLLATION_NAME, IS_NULLABLE "
             "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"), {tabela})) {
        static const QSet<QString> numeros{
            QStringLiteral("tinyint"), QStringLiteral("smallint"), QStringLiteral("mediumint"), QStringLiteral("int"),
            QStringLiteral("integer"), QStringLiteral("bigint"), QStringLiteral("decimal"), QStringLiteral("numeric"),
            QStringLiteral("float"), QStringLiteral("double"), QStringLiteral("real")};
        Coluna k;
        k.numero = numeros.contains(l.texto(QStringLiteral("DATA_TYPE")).toLower());
        bool ok = false;
        const int escala = l.texto(QStringLiteral("NUMERIC_SCALE")).toInt(&ok);
        // Floating columns normally report a NULL scale, whose empty text fails `toInt`; -1 then
        // marks "no fixed number of decimals". An integer column reports 0 and keeps 0.
        k.escala = ok && escala >= 0 ? escala : -1;
        k.conjunto = l.texto(QStringLiteral("CHARACTER_SET_NAME"));
        k.comparacao = l.texto(QStringLiteral("COLLATION_NAME"));
        k.aceitaNulo = l.texto(QStringLiteral("IS_NULLABLE")).compare(QStringLiteral("YES"), Qt::CaseInsensitive) == 0;
        cs.colunas_.insert(l.texto(QStringLiteral("COLUMN_NAME")).toLower(), k);
    }
    return cs;
}

// Gives the value to bind for a column: text columns and unknown ones get the text, number columns
// the parsed amount in point form.
QVariant Colunas::valor(const QString& coluna, const QString& texto, const std::optional<Money>& numero) const {
    const auto it = colunas_.constFind(coluna.toLower());
    if (it == colunas_.cend() || !it->numero) return texto;
    // An empty value: a number column that takes NULL gets NULL (never "", which it refuses, nor
    // a zero nobody typed); one that does not gets the text, which the caller checks first.
    if (!numero) return it->aceitaNulo && texto.trimmed().isEmpty() ? QVariant() : QVariant(texto);
    // The column's own scale is used because a decimal with too many places is rounded by the
    // server with a note, and `executa` takes any warning for a failure. For decimal(10,2), 12.5
    // goes as "12.50".
    return it->escala >= 0 ? numero->toPoint(it->escala) : numero->toPointTrim(0, 4);
}

// The case in which `valor` would send an empty text to a number column that takes no NULL.
// Callers ask first, so the user can be told before the server refuses.
bool Colunas::recusaVazio(const QString& coluna) const {
    const auto it = colunas_.constFind(coluna.toLower());
    return it != colunas_.cend() && it->numero && !it->aceitaNulo;
}

// Makes an expression compare by the column's own rules for case and accents, whatever the
// connection's collation. For a latin1 column, "?" becomes "CONVERT(? USING latin1) COLLATE
// latin1_swedish_ci".
QString Colunas::comparadoComo(const QString& coluna, const QString& expressao) const {
    // The names go into the statement's text: only a name of letters, digits and "_" does.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z0-9_]+$"));
    const auto it = colunas_.constFind(coluna.toLower());
    // Number and date columns have no character set; their empty name fails the pattern and the
    // expression stays as it is.
    if (it == colunas_.cend() || !nome.match(it->conjunto).hasMatch() || !nome.match(it->comparacao).hasMatch())
        return expressao;
    return QStringLiteral("CONVERT(") + expressao + QStringLiteral(" USING ") + it->conjunto + QStringLiteral(") COLLATE ") +
           it->comparacao;
}

// ---- Conexao ----

struct Conexao::Preparado {
    // Null until `mysql_stmt_init` succeeds; the destructor allows for that because `prepara` can
    // throw in between.
    MYSQL_STMT* stmt = nullptr;
    ~Preparado() {
        if (stmt) mysql_stmt_close(stmt);
    }
};

Conexao::Conexao() = default;

Conexao::~Conexao() { fecha(); }

// The statements go first, while the handle they were made on still exists. `destino_` stays,
// which is what lets `reabre` work afterwards. Calling it on a closed connection does nothing
// harmful.
void Conexao::fecha() {
    preparados_.clear();
    emTransacao_ = false;
    if (mysql_) {
        mysql_close(mysql_);
        mysql_ = nullptr;
    }
}

// Does not return: it ends in a throw, and callers rely on that.
void Conexao::falha(unsigned codigo, const char* texto) {
    const bool perdida = perdeConexao(codigo);
    // Copied before anything else, since the text lives in the connection or in a statement, and
    // both `fecha` and the next command would overwrite or free it.
    const QString msg = QString::fromUtf8(texto);
    if (perdida) fecha();
    bool encerra = false;
    // `transacaoAberta` also says false when its own probe fails. The rollback below then makes
    // the answer true, so the flag and the server agree.
    if (!perdida && emTransacao_ && !transacaoAberta()) {
        // Some errors end the transaction on the server (a deadlock rolls it back whole): the
        // server's word, so no later statement of the step runs in autocommit unawares.
        mysql_rollback(mysql_);
        emTransacao_ = false;
        encerra = true;
    }
    throw ErroRemoto(msg, codigo, perdida, encerra);
}

// Asks the server, not `emTransacao_`, which may be out of date after an error. A failure to ask
// counts as no open transaction.
bool Conexao::transacaoAberta() {
    // An error reply carries no server status, so the status kept is that of the reply before
    // the error; a statement that does nothing brings the server's status as it is now.
    if (!mysql_ || mysql_query(mysql_, "DO 0") != 0) return false;
    unsigned status = 0;
    if (mariadb_get_infov(mysql_, MARIADB_CONNECTION_SERVER_STATUS, &status)) return false;
    return (status & SERVER_STATUS_IN_TRANS) != 0;
}

// Sends the text as it is, without parameters, so it suits fixed commands such as the savepoints;
// values belong in `executa`.
void Conexao::comando(const char* sql) {
    if (!mysql_) throw ErroRemoto(QStringLiteral("A conexão com o banco de dados remoto não está aberta."),
                                  CR_SERVER_GONE_ERROR, true);
    // Counted before sending, so a refused command counts too.
    ++comandos_;
    if (mysql_query(mysql_, sql)) falha(mysql_errno(mysql_), mysql_error(mysql_));
}

// Undoes back to a savepoint, or the whole transaction when `ponto` is null, and returns whether
// everything was really undone. The whole rollback reports failure by returning false; the
// savepoint form can also throw through `comando`.
bool Conexao::volta(const char* ponto) {
    if (!ponto) {
        // Cleared before the rollback, so a failed one does not leave later writes believing they
        // are inside a transaction.
        emTransacao_ = false;
        if (!mysql_) return true;
        ++comandos_;
        // A warning of the rollback: tables without transactions kept their changes.
        return mysql_rollback(mysql_) == 0 && mysql_warning_count(mysql_) == 0;
    }
    const QByteArray sql = QByteArrayLiteral("ROLLBACK TO SAVEPOINT ") + ponto;
    comando(sql.constData());
    return mysql_warning_count(mysql_) == 0;
}

// Runs `escritas` so that it is kept or undone as a unit. With no transaction open it starts and
// commits its own; inside one it sets a savepoint and leaves the commit to whoever opened the
// transaction.
void Conexao::escreveInteiro(const std::function<void()>& escritas) {
    const bool propria = !emTransacao_;
    if (propria) iniciaTransacao();
    // Savepoints are named by depth, so a record's writes may hold whole records of their own.
    const QByteArray ponto = QByteArrayLiteral("cavoro_escrita_") + QByteArray::number(pontos_);
    // The outermost call with its own transaction sets no savepoint but uses up depth 0, so a call
    // nested in it sets "cavoro_escrita_1". Two nested calls in a row reuse that name, and the
    // server replaces the older savepoint.
    if (!propria) comando((QByteArrayLiteral("SAVEPOINT ") + ponto).constData());
    // A depth above zero also tells `executa` not to roll back by itself after a warning, because
    // this method will.
    ++pontos_;
    try {
        escritas();
    } catch (const ErroRemoto& e) {
        --pontos_;
        // The savepoint went away with the transaction, so there is nothing to roll back to, and
        // trying would raise a second error over the first.
        if (e.conexaoPerdida || e.encerraTransacao) {
            if (propria && !e.conexaoPerdida) {
                // The transaction that ended was this write's own: for the caller a refusal.
                ErroRemoto f = e;
                // The caller had no transaction of its own to lose and may go on with the next
                // record.
                f.encerraTransacao = false;
                throw f;
            }
            throw;
        }
        ErroRemoto f = e;
        const bool desfeito = volta(propria ? nullptr : ponto.constData());
        // Needs both facts: the server accepted the write with warnings, and the rollback did not
        // take it back.
        f.ficouGravado = e.comAvisos && !desfeito;
        throw f;
    } catch (...) {
        --pontos_;
        // For exceptions that did not come from the database. `emTransacao_` is tested because an
        // error handled inside `escritas` may already have ended the transaction and its
        // savepoints.
        if (propria) desfaz();
        else if (emTransacao_) volta(ponto.constData());
        throw;
    }
    --pontos_;
    // Nested writes stay pending until the outer transaction commits.
    if (!propria) return;
    try {
        confirma();
    } catch (const ErroRemoto& e) {
        if (e.conexaoPerdida) throw;
        ErroRemoto f = e;  // its own transaction: for the caller a refusal
        f.encerraTransacao = false;
        throw f;
    }
}

// Must run before another command replaces the server's warning list. Joins all the messages and
// gives the first code found, since `descreve` can phrase just one.
QString Conexao::avisos(unsigned* codigo) {
    QStringList ts;
    *codigo = 0;
    if (mysql_query(mysql_, "SHOW WARNINGS") == 0) {
        if (MYSQL_RES* r = mysql_store_result(mysql_)) {
            while (MYSQL_ROW row = mysql_fetch_row(r)) {
                // The columns of SHOW WARNINGS are level, code and message.
                if (!*codigo && row[1]) *codigo = unsigned(std::strtoul(row[1], nullptr, 10));
                ts << QString::fromUtf8(row[2] ? row[2] : "") + QStringLiteral(" (") + QString::fromUtf8(row[1] ? row[1] : "") + u')';
            }
            mysql_free_result(r);
        }
    }
    if (ts.isEmpty()) ts << QStringLiteral("o servidor deixou avisos no comando");
    return ts.join(QStringLiteral("; "));
}

// Closes what was open and connects again. `mysql_` is assigned after a successful connect, so a
// failure leaves the object closed and not half open.
void Conexao::abre(const Destino& destino, int tempoLimiteSegundos) {
    fecha();
    destino_ = destino;
    QString host = destino.servidor;
    unsigned porta = 0;
    // "loja.com:3307" is split into "loja.com" and 3307; without a colon the port stays 0, which
    // the library takes as its default.
    const int dois = host.lastIndexOf(u':');
    if (dois > 0) {
        porta = host.mid(dois + 1).toUInt();
        host = host.left(dois);
    }
    // Checks the text as given, port included, so a port that did not parse above is refused here
    // before it is used.
    if (!hostValido(destino.servidor) || host.isEmpty())
        throw ErroRemoto(QStringLiteral("Servidor inválido: ") + destino.servidor, CR_UNKNOWN_HOST, true);

    const QByteArray h = host.toUtf8(), u = destino.usuario.toUtf8(), s = destino.senha.toUtf8(),
                     b = destino.banco.toUtf8();
    // TLS whenever the server offers it, the server's certificate checked against the system's
    // authorities; only a server that has no TLS at all is reached in the clear (a certificate
    // that fails its check never falls back).
    const QByteArray ca = autoridades().toLocal8Bit();
    const bool temCa = QFile::exists(autoridades());
    for (int tentativa = temCa ? 0 : 1; tentativa < 2; ++tentativa) {
        MYSQL* m = mysql_init(nullptr);
        if (!m) throw ErroRemoto(QStringLiteral("Sem memória para a conexão."), CR_OUT_OF_MEMORY, true);
        const unsigned limite = unsigned(tempoLimiteSegundos);
        // Seconds allowed for each network read or write, apart from the caller's limit for
        // connecting, which would be too short for a long statement.
        const unsigned leitura = 300;
        mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &limite);
        mysql_optionsv(m, MYSQL_OPT_READ_TIMEOUT, &leitura);
        mysql_optionsv(m, MYSQL_OPT_WRITE_TIMEOUT, &leitura);
        mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        // Forced because the library would reach "localhost" through a local socket and ignore the
        // port.
        const unsigned tcp = MYSQL_PROTOCOL_TCP;
        mysql_optionsv(m, MYSQL_OPT_PROTOCOL, &tcp);
        if (tentativa == 0) {
            const my_bool verifica = 1;
            mysql_optionsv(m, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verifica);
            mysql_optionsv(m, MYSQL_OPT_SSL_CA, ca.constData());
        }
        // Runs as part of connecting, so a session made by `reabre` gets the strict mode as well.
        mysql_optionsv(m, MYSQL_INIT_COMMAND, kModoEstrito);
        // Found rows: an UPDATE that matched a row counts it even when nothing changed, so
        // "matched no row" is told apart from "already up to date".
        if (mysql_real_connect(m, h.constData(), u.constData(), s.constData(), b.constData(), porta, nullptr,
                               CLIENT_FOUND_ROWS)) {
            mysql_ = m;
            return;
        }
        // The code and text are taken before `mysql_close` frees them.
        const unsigned codigo = mysql_errno(m);
        const QString msg = QString::fromUtf8(mysql_error(m));
        mysql_close(m);
        // Other failures, such as a wrong password or an unreachable host, end the attempt here,
        // so the user does not wait for the time limit twice.
        if (tentativa == 0 && codigo == CR_SSL_CONNECTION_ERROR && msg.contains(QStringLiteral("does not support")))
            continue;
        throw ErroRemoto(msg, codigo, true);
    }
}

void Conexao::reabre(int tempoLimiteSegundos) {
    // The new session starts with no transaction and without the named lock of `VezDeAtualizar`:
    // the server dropped both with the old session, so the caller must take them again.
    if (!destino_) throw ErroRemoto(QStringLiteral("Nenhuma conexão para reabrir."), CR_CONNECTION_ERROR, true);
    abre(*destino_, tempoLimiteSegundos);
}

// One statement is kept per SQL text until `fecha`. Values go as parameters; writing them into the
// text would add a cache entry for each value. The reference returned dies when the connection
// closes.
Conexao::Preparado& Conexao::prepara(const QString& sql) {
    if (!mysql_) throw ErroRemoto(QStringLiteral("A conexão com o banco de dados remoto não está aberta."),
                                  CR_SERVER_GONE_ERROR, true);
    auto it = preparados_.find(sql);
    if (it != preparados_.end()) return *it->second;
    auto p = std::make_unique<Preparado>();
    p->stmt = mysql_stmt_init(mysql_);
    if (!p->stmt) falha(mysql_errno(mysql_), mysql_error(mysql_));
    const QByteArray texto = sql.toUtf8();
    if (mysql_stmt_prepare(p->stmt, texto.constData(), (unsigned long)texto.size())) {
        // Code and text are copied because `reset` closes the statement that holds them. A
        // statement that failed to prepare does not enter the cache.
        const unsigned codigo = mysql_stmt_errno(p->stmt);
        const std::string msg = mysql_stmt_error(p->stmt);
        p.reset();
        falha(codigo, msg.c_str());
    }
    // Makes `mysql_stmt_store_result` work out each column's longest value, which `consulta` needs
    // to size its buffers.
    const my_bool max = 1;
    mysql_stmt_attr_set(p->stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &max);
    return *preparados_.emplace(sql, std::move(p)).first->second;
}

namespace {

// Holds the values of one execution. `binds` points into the other vectors, which are sized once
// in the constructor; resizing them later would leave those pointers dangling.
struct Vinculos {
    std::vector<QByteArray> textos;
    std::vector<MYSQL_BIND> binds;
    std::vector<my_bool> nulos;
    std::vector<unsigned long> tamanhos;

    explicit Vinculos(const Parametros& ps) : textos(size_t(ps.size())), binds(size_t(ps.size())),
                                              nulos(size_t(ps.size())), tamanhos(size_t(ps.size())) {
        for (size_t i = 0; i < size_t(ps.size()); ++i) {
            std::memset(&binds[i], 0, sizeof(MYSQL_BIND));
            const QVariant& v = ps[qsizetype(i)];
            // An invalid or null value goes as NULL, an empty text as ''. Everything else is sent
            // as text for the server to convert: 12 goes as "12".
            nulos[i] = !v.isValid() || v.isNull() ? 1 : 0;
            textos[i] = nulos[i] ? QByteArray() : v.toString().toUtf8();
            tamanhos[i] = (unsigned long)textos[i].size();
            binds[i].buffer_type = MYSQL_TYPE_STRING;
            binds[i].buffer = const_cast<char*>(textos[i].constData());
            binds[i].buffer_length = tamanhos[i];
            binds[i].length = &tamanhos[i];
            binds[i].is_null = &nulos[i];
        }
    }
};

}  // namespace

Conexao::Preparado& Conexao::roda(const QString& sql, const Parametros& parametros) {
    Preparado& p = prepara(sql);
    // The bound values are read while the statement runs; nothing refers to them afterwards.
    Vinculos v(parametros);
    // The library is not told how many binds it receives; with too few it would read past the end
    // of the vector.
    if (mysql_stmt_param_count(p.stmt) != (unsigned long)parametros.size())
        throw ErroRemoto(QStringLiteral("Parâmetros não conferem com o comando."), CR_INVALID_PARAMETER_NO, false);
    if (!v.binds.empty() && mysql_stmt_bind_param(p.stmt, v.binds.data())) falha(mysql_stmt_errno(p.stmt), mysql_stmt_error(p.stmt));
    ++comandos_;
    if (mysql_stmt_execute(p.stmt)) falha(mysql_stmt_errno(p.stmt), mysql_stmt_error(p.stmt));
    return p;
}

// Returns the rows affected, which for an UPDATE means the rows matched (see `abre`). `ultimoId_`
// is replaced at each call and is 0 when the statement generated no id, so read it before the next
// write.
quint64 Conexao::executa(const QString& sql, const Parametros& parametros) {
    Preparado& p = roda(sql, parametros);
    const my_ulonglong n = mysql_stmt_affected_rows(p.stmt);
    ultimoId_ = quint64(mysql_stmt_insert_id(p.stmt));
    mysql_stmt_free_result(p.stmt);
    if (mysql_warning_count(mysql_) > 0) {
        // A write the server took with warnings did not write what was sent: a failure. Within
        // `escreveInteiro` that write alone is undone there; else a transaction is undone whole,
        // so nothing of it stays.
        unsigned codigo = 0;
        // Gathered before any rollback, which would replace the warning list.
        const QString texto = avisos(&codigo);
        // True inside a transaction opened directly with `iniciaTransacao`, outside
        // `escreveInteiro`. There nobody else would undo the write, so the whole transaction goes
        // and the error says that it ended.
        const bool dentro = emTransacao_ && pontos_ == 0;
        bool desfeito = true;
        if (dentro) desfeito = volta(nullptr);
        ErroRemoto e(texto, codigo, false, dentro);
        e.comAvisos = true;
        e.ficouGravado = dentro && !desfeito;
        throw e;
    }
    return n == (my_ulonglong)-1 ? 0 : quint64(n);
}

std::vector<Linha> Conexao::consulta(const QString& sql, const Parametros& parametros) {
    Preparado& p = roda(sql, parametros);
    // Brings the whole result to the client, which frees the connection for the next command and
    // makes `max_length` known.
    if (mysql_stmt_store_result(p.stmt)) falha(mysql_stmt_errno(p.stmt), mysql_stmt_error(p.stmt));

    std::vector<Linha> linhas;
    MYSQL_RES* meta = mysql_stmt_result_metadata(p.stmt);
    // The statement returns no columns, so there are no rows to read.
    if (!meta) {
        mysql_stmt_free_result(p.stmt);
        return linhas;
    }
    const unsigned n = mysql_num_fields(meta);
    MYSQL_FIELD* campos = mysql_fetch_fields(meta);
    auto indices = std::make_shared<QHash<QString, int>>();
    std::vector<int> tipos(n);
    for (unsigned i = 0; i < n; ++i) {
        const QString nome = QString::fromUtf8(campos[i].name).toLower();
        // When two columns share a name the first one wins; give the other an alias to reach it.
        if (!indices->contains(nome)) indices->insert(nome, int(i));
        tipos[i] = campos[i].type;
    }
    std::vector<QByteArray> buf(n);
    std::vector<MYSQL_BIND> binds(n);
    std::vector<my_bool> nulos(n), erros(n);
    std::vector<unsigned long> tamanhos(n);
    for (unsigned i = 0; i < n; ++i) {
        // Numbers and dates come as text of at most 64 characters; texts as long as the longest.
        const unsigned long cap = std::max<unsigned long>(campos[i].max_length, 64) + 1;
        // A longest value of 10 gives a buffer of 65 bytes, one of 200 gives 201.
        buf[i].resize(qsizetype(cap));
        std::memset(&binds[i], 0, sizeof(MYSQL_BIND));
        binds[i].buffer_type = MYSQL_TYPE_STRING;
        binds[i].buffer = buf[i].data();
        binds[i].buffer_length = cap;
        binds[i].length = &tamanhos[i];
        binds[i].is_null = &nulos[i];
        binds[i].error = &erros[i];
    }
    // Frees `campos` too; from here on just the copied names and types are used.
    mysql_free_result(meta);
    if (n && mysql_stmt_bind_result(p.stmt, binds.data())) falha(mysql_stmt_errno(p.stmt), mysql_stmt_error(p.stmt));
    for (;;) {
        const int r = mysql_stmt_fetch(p.stmt);
        if (r == MYSQL_NO_DATA) break;
        // 1 is an error. A truncation code is not: it falls through to the row, where the column
        // is read again at full size.
        if (r == 1) falha(mysql_stmt_errno(p.stmt), mysql_stmt_error(p.stmt));
        Linha l;
        // The rows share one name index and own their values, so they stay usable after the
        // connection closes.
        l.indices_ = indices;
        l.tipos_ = tipos;
        l.valores_.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            // Left without a value, which `Linha::nulo` reports as NULL.
            if (nulos[i]) continue;
            if (tamanhos[i] > (unsigned long)buf[i].size()) {  // truncated: read the column again
                QByteArray grande(qsizetype(tamanhos[i]), '\0');
                MYSQL_BIND b;
                std::memset(&b, 0, sizeof b);
                unsigned long t = 0;
                b.buffer_type = MYSQL_TYPE_STRING;
                b.buffer = grande.data();
                b.buffer_length = tamanhos[i];
                b.length = &t;
                if (mysql_stmt_fetch_column(p.stmt, &b, i, 0)) falha(mysql_stmt_errno(p.stmt), mysql_stmt_error(p.stmt));
                l.valores_[i] = grande.left(qsizetype(t));
            } else {
                l.valores_[i] = QByteArray(buf[i].constData(), qsizetype(tamanhos[i]));
            }
        }
        linhas.push_back(std::move(l));
    }
    mysql_stmt_free_result(p.stmt);
    return linhas;
}

// Reads the full result and keeps the first row, so a query that may match many should carry its
// own LIMIT.
std::optional<Linha> Conexao::primeira(const QString& sql, const Parametros& parametros) {
    auto ls = consulta(sql, parametros);
    if (ls.empty()) return std::nullopt;
    return std::move(ls.front());
}

// The server commits an open transaction when a new one starts, so this must not be called inside
// one; `escreveInteiro` checks `emTransacao_` for that reason.
void Conexao::iniciaTransacao() {
    if (!mysql_) throw ErroRemoto(QStringLiteral("A conexão com o banco de dados remoto não está aberta."),
                                  CR_SERVER_GONE_ERROR, true);
    ++comandos_;
    if (mysql_query(mysql_, "START TRANSACTION")) falha(mysql_errno(mysql_), mysql_error(mysql_));
    emTransacao_ = true;
}

// The transaction is over whether the commit works or not: on failure it is rolled back, and the
// error carries `encerraTransacao` if one was open.
void Conexao::confirma() {
    if (!mysql_) throw ErroRemoto(QStringLiteral("A conexão com o banco de dados remoto não está aberta."),
                                  CR_SERVER_GONE_ERROR, true);
    ++comandos_;
    const bool dentro = emTransacao_;
    emTransacao_ = false;
    if (mysql_commit(mysql_)) {
        const unsigned codigo = mysql_errno(mysql_);
        // Copied because the rollback overwrites the connection's error.
        const std::string msg = mysql_error(mysql_);
        mysql_rollback(mysql_);
        const bool perdida = perdeConexao(codigo);
        if (perdida) fecha();
        throw ErroRemoto(QString::fromStdString(msg), codigo, perdida, dentro);
    }
}

// Drops the result of the rollback and does not throw, so it can be used while another error is
// being handled, even on a closed connection.
void Conexao::desfaz() { volta(nullptr); }

// Tells whether a rollback would really undo writes to all these tables. One MyISAM table among
// InnoDB ones gives false, and so does a missing table or a view, which has no engine.
bool Conexao::transacionais(const QStringList& tabelas) {
    // An empty list would produce "IN ()", which the server refuses.
    if (tabelas.isEmpty()) return true;
    QString sql = QStringLiteral(
        "SELECT t.TABLE_NAME, e.TRANSACTIONS FROM information_schema.TABLES t "
        "LEFT JOIN information_schema.ENGINES e ON e.ENGINE = t.ENGINE "
        "WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_NAME IN (");
    Parametros ps;
    for (int i = 0; i < tabelas.size(); ++i) {
        sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
        ps << tabelas[i];
    }
    sql += u')';
    const auto linhas = consulta(sql, ps);
    QSet<QString> sim;
    for (const auto& l : linhas)
        if (l.texto(QStringLiteral("TRANSACTIONS")).compare(QStringLiteral("YES"), Qt::CaseInsensitive) == 0)
            sim.insert(l.texto(QStringLiteral("TABLE_NAME")).toLower());
    // Checks the names asked for and not the rows returned, so a table the server did not list
    // counts as a no.
    for (const QString& t : tabelas)
        if (!sim.contains(t.toLower())) return false;
    return true;
}

namespace {
// Per database of the server (the lock names are the server's), hashed to stay within the 64
// characters MySQL allows a lock's name.
const QString kNomeDaVez = QStringLiteral("CONCAT('cavoro.atualiza.', SHA1(DATABASE()))");
}  // namespace

// Takes the server's named lock without waiting: 1 means granted, 0 that another session holds it,
// NULL that the server failed. The lock belongs to the session, so a commit or rollback does not
// release it. The connection must outlive this object.
VezDeAtualizar::VezDeAtualizar(Conexao& c) : c_(c) {
    const auto l = c.primeira(QStringLiteral("SELECT GET_LOCK(%1, 0) AS vez").arg(kNomeDaVez));
    if (!l || l->nulo(QStringLiteral("vez")))
        throw ErroRemoto(QStringLiteral("O servidor não concedeu a vez de atualizar o banco remoto."), 0, false);
    // Throwing from the constructor means the destructor does not run, so a turn that was not
    // obtained is not given back.
    if (l->texto(QStringLiteral("vez")) != u"1") throw OutraCopiaAtualizando();
}

VezDeAtualizar::~VezDeAtualizar() {
    // A connection closed meanwhile gave it back already.
    if (!c_.aberta()) return;
    // A destructor must not throw, and an error here can be dropped: if the connection was lost,
    // the server releases the lock with the session.
    try {
        c_.primeira(QStringLiteral("SELECT RELEASE_LOCK(%1) AS devolvida").arg(kNomeDaVez));
    } catch (const ErroRemoto&) {
    }
}

}  // namespace cavoro::remoto
