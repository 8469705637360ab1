// Statements on a data file: values bound, rows read (dates as dates), a unit of work's file that
// names its own tables, inserts and updates with their key columns, transactions. Opening files and
// keeping their connections is db_conexoes.cpp; the layout db_layout.cpp; kept counts and sums
// db_mantidas.cpp.
#include "common/db.h"
#include "common/db_interno.h"

#include "common/avisos.h"
#include "common/carimbo.h"
#include "common/dates.h"
#include "common/programfolder.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <map>
#include <QMutex>
#include <QSet>
#include <atomic>
#include <sqlite3.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace cavoro {

QString interno::quoted(const QString& ident) {
    for (QChar c : ident)
        if (!(c.isLetterOrNumber() || c == u'_'))
            throw DbError(QStringLiteral("Nome inválido no arquivo de dados: ") + ident);
    return u'"' + ident + u'"';
}

namespace {

using interno::kDateDecl;
using interno::quoted;

QString errText(sqlite3* db, const QString& path) {
    // The key-column guard refused a raw write (see db_texto.cpp).
    if (sqlite3_errcode(db) == SQLITE_AUTH)
        return QStringLiteral("Erro no arquivo de dados %1: tabela com colunas de chave só é gravada por Db::insert e Db::update")
            .arg(QFileInfo(path).fileName());
    return interno::erroDoArquivo(db, path);
}

// A text in UTF-8. A short one with no character beyond two UTF-8 bytes (nearly every value of
// a shop's rows) is encoded on the stack: a print binds hundreds of thousands of values, and an
// allocation for each showed in its time.
void bindTexto(sqlite3_stmt* st, int i, QStringView s) {
    constexpr qsizetype kCurto = 256;
    if (s.size() <= kCurto) {
        char buf[2 * kCurto];
        int n = 0;
        bool cabe = true;
        for (const QChar c : s) {
            const char16_t u = c.unicode();
            if (u < 0x80) {
                buf[n++] = char(u);
            } else if (u < 0x800) {
                buf[n++] = char(0xC0 | (u >> 6));
                buf[n++] = char(0x80 | (u & 0x3F));
            } else {
                cabe = false;
                break;
            }
        }
        if (cabe) {
            sqlite3_bind_text(st, i, buf, n, SQLITE_TRANSIENT);
            return;
        }
    }
    const QByteArray u = s.toUtf8();
    sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void bind(sqlite3_stmt* st, int i, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        sqlite3_bind_int64(st, i, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, i, v.toDouble());
        return;
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (d.isValid() && d.year() >= 0 && d.year() <= 9999) {
            // yyyy-mm-dd by hand: a print binds thousands of dates, and the locale's formatting is slow.
            char s[10];
            const auto digitos = [&s](int at, int valor, int n) {
                for (int k = n - 1; k >= 0; --k, valor /= 10) s[at + k] = char('0' + valor % 10);
            };
            digitos(0, d.year(), 4);
            s[4] = '-';
            digitos(5, d.month(), 2);
            s[7] = '-';
            digitos(8, d.day(), 2);
            sqlite3_bind_text(st, i, s, 10, SQLITE_TRANSIENT);
            return;
        }
        const QByteArray s = d.toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(st, i, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QByteArray s = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        sqlite3_bind_text(st, i, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        break;
    }
    if (v.typeId() == QMetaType::QString) {
        bindTexto(st, i, *static_cast<const QString*>(v.constData()));
        return;
    }
    QString s;
    if (v.metaType() == QMetaType::fromType<Money>()) {
        s = v.value<Money>().format();
    } else {
        s = v.toString();
    }
    bindTexto(st, i, s);
}

QVariant readDate(const QString& s) {
    if (s.isEmpty()) return QVariant();
    if (s.size() == 10) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid()) return d;
    } else {
        QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
        if (dt.isValid()) return dt;
    }
    return s;
}

}  // namespace

// ---- Row

int Row::index(const QString& name) const {
    if (!names_) return -1;
    for (int i = 0; i < names_->size(); ++i)
        if ((*names_)[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Row::value(const QString& name) const {
    const int i = index(name);
    if (i < 0) throw DbError(QStringLiteral("Coluna inexistente: ") + name);
    return values_[size_t(i)];
}

QString Row::text(const QString& name) const {
    const QVariant v = value(name);
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return mostraData(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return v.toString();
}

QDate Row::date(const QString& name) const {
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString s = v.toString();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    return d.isValid() ? d : leData(s);
}

QDateTime Row::dateTime(const QString& name) const {
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// ---- A file of a unit of work: its own tables named with its schema

namespace {

// Sets which schema the guard of a unit of work lets the statement touch while it is prepared
// or stepped; the unit's own statements run with none set.
class EsquemaEmUso {
public:
    EsquemaEmUso(GuardaEsquema* g, const QString& schema, const FileLayout* layout) : g_(g) {
        if (g_) {
            antes_ = g_->esperado;
            layoutAntes_ = g_->layout;
            g_->esperado = schema.toUtf8();
            g_->layout = layout;
        }
    }
    ~EsquemaEmUso() {
        if (g_) {
            g_->esperado = antes_;
            g_->layout = layoutAntes_;
        }
    }
    EsquemaEmUso(const EsquemaEmUso&) = delete;
    EsquemaEmUso& operator=(const EsquemaEmUso&) = delete;

private:
    GuardaEsquema* g_;
    QByteArray antes_;
    const FileLayout* layoutAntes_ = nullptr;
};

bool palavra(const QString& p, std::initializer_list<const char*> lista) {
    for (const char* l : lista)
        if (p.compare(QLatin1String(l), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Names every table of `tabelas` that stands where a statement names a table (after FROM, JOIN,
// INTO, UPDATE, and in a FROM list after a comma) with `schema`, unless the statement already
// named a schema there. Literals, quoted names and comments are copied as they are.
QString qualificaTabelas(const QString& sql, const QString& schema, const QStringList& tabelas) {
    QString out;
    out.reserve(sql.size() + 32);
    const int n = int(sql.size());
    bool esperaTabela = false;          // the next name is in a table's place
    std::vector<bool> listaFrom{false}; // per parenthesis level: inside a FROM list
    QChar ultimo;                       // the last character that was not blank
    auto seguinte = [&](int j) {
        while (j < n && sql[j].isSpace()) ++j;
        return j < n ? sql[j] : QChar();
    };
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            out += c;
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            int j = int(sql.indexOf(u'\n', i));
            if (j < 0) j = n;
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int j = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            j = j < 0 ? n : j + 2;
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u'\'') {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == u'\'') {
                    if (j + 1 < n && sql[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            out += QStringView(sql).mid(i, j - i);
            i = j;
            esperaTabela = false;
            ultimo = u'\'';
            continue;
        }
        if (c.isDigit()) {
            int j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'.')) ++j;
            out += QStringView(sql).mid(i, j - i);
            i = j;
            esperaTabela = false;
            ultimo = u'0';
            continue;
        }
        QString nome;
        bool entreAspas = false;
        int j = i;
        if (c == u'"' || c == u'`' || c == u'[') {
            const QChar fim = c == u'[' ? QChar(u']') : c;
            entreAspas = true;
            j = i + 1;
            while (j < n) {
                if (sql[j] == fim) {
                    if (fim != u']' && j + 1 < n && sql[j + 1] == fim) {
                        nome += fim;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                nome += sql[j++];
            }
        } else if (c.isLetter() || c == u'_') {
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$')) ++j;
            nome = sql.mid(i, j - i);
        }
        if (j > i) {
            const bool jaQualificada = ultimo == u'.' || seguinte(j) == u'.';
            if (esperaTabela && !jaQualificada && tabelas.contains(nome, Qt::CaseInsensitive)) {
                QString q = nome;
                q.replace(u'"', QStringLiteral("\"\""));
                out += u'"' + schema + QStringLiteral("\".\"") + q + u'"';
            } else {
                out += QStringView(sql).mid(i, j - i);
            }
            esperaTabela = false;
            if (!entreAspas) {
                if (palavra(nome, {"FROM"})) {
                    esperaTabela = true;
                    listaFrom.back() = true;
                } else if (palavra(nome, {"JOIN", "INTO", "UPDATE"})) {
                    esperaTabela = true;
                } else if (palavra(nome, {"WHERE", "GROUP", "ORDER", "LIMIT", "HAVING", "WINDOW", "UNION", "EXCEPT",
                                          "INTERSECT", "ON", "USING", "SET", "VALUES", "RETURNING", "SELECT"})) {
                    listaFrom.back() = false;
                }
            }
            ultimo = u'a';
            i = j;
            continue;
        }
        if (c == u'(') {
            listaFrom.push_back(false);
            esperaTabela = false;
        } else if (c == u')') {
            if (listaFrom.size() > 1) listaFrom.pop_back();
            esperaTabela = false;
        } else if (c == u',') {
            esperaTabela = listaFrom.back();
        } else {
            esperaTabela = false;
        }
        ultimo = c;
        out += c;
        ++i;
    }
    return out;
}

}  // namespace

QString Db::doArquivo(const QString& sql) const {
    if (schema_.isEmpty()) return sql;
    return qualificaTabelas(sql, schema_, tabelas_);
}

// ---- Statement runner

namespace {
// The statements kept prepared on a connection: reads and row writes, never a transaction's own
// statements, a pragma or a change of the layout.
bool guardavel(const QString& sql) {
    const QStringView t = QStringView(sql).trimmed();
    for (const char16_t* p : {u"SELECT", u"WITH", u"INSERT", u"UPDATE", u"DELETE", u"REPLACE"})
        if (t.startsWith(QStringView(p), Qt::CaseInsensitive)) return true;
    return false;
}
}  // namespace

QString Db::chaveDoComando(const QString& texto) const {
    // The key columns' guard is asked when a statement is prepared: one prepared while
    // Db::insert/update may write them is kept apart from the same text run by anyone else. The
    // handles of a unit of work share its connection: each keeps its own, as each has its guard.
    QString c;
    if (!schema_.isEmpty()) c = schema_ + u'\x02';
    if (interno::escritaPermitidaAgora()) c += u'\x01';
    return c + texto;
}

StatementRunner::StatementRunner(const Db& db, const QString& sql, const Params& params) : db_(db) {
    const QString texto = db.doArquivo(sql);
    const bool manter = db.comandos_ && guardavel(texto);
    const QString chave = manter ? db.chaveDoComando(texto) : QString();
    // A write of a plain connection: never to a file a unit of work of this program holds, nor to
    // a file known damaged (checked again each time a kept write runs).
    const auto podeGravar = [&] {
        if (db.naUnidade()) return;
        try {
            if (sqlite3_get_autocommit(db.handle()) && interno::emUnidadeDesteProcesso(db.path()))
                throw DbError(QStringLiteral("O arquivo de dados %1 já está numa gravação em curso deste programa.")
                                  .arg(QFileInfo(db.path()).fileName()));
            interno::recusaDanificado(db.path(), db.handle());
        } catch (...) {
            sqlite3_finalize(st_);
            st_ = nullptr;
            throw;
        }
    };
    std::optional<ComandosPreparados::Comando> pronto;
    if (manter) pronto = db.comandos_->toma(chave);
    if (pronto) {
        st_ = pronto->st;
        names_ = std::move(pronto->nomes);
        dateCols_ = std::move(pronto->datas);
        sql_ = chave;
        guardavel_ = true;
        if (!sqlite3_stmt_readonly(st_)) podeGravar();
    } else {
        const QByteArray u = texto.toUtf8();
        int rc;
        {
            const EsquemaEmUso guarda(db.guarda_, db.schema_, db.layout_);
            rc = sqlite3_prepare_v2(db.handle(), u.constData(), int(u.size()), &st_, nullptr);
        }
        if (rc != SQLITE_OK) throw DbError(errText(db.handle(), db.path()));
        if (!sqlite3_stmt_readonly(st_)) podeGravar();
        if (manter) {
            sql_ = chave;
            guardavel_ = true;
        }
        colunas();
    }
    const int expected = sqlite3_bind_parameter_count(st_);
    if (expected != int(params.size())) {
        sqlite3_finalize(st_);
        st_ = nullptr;
        throw DbError(QStringLiteral("Erro no arquivo de dados %1: %2 parâmetros esperados, %3 dados")
                          .arg(QFileInfo(db.path()).fileName()).arg(expected).arg(params.size()));
    }
    for (int i = 0; i < int(params.size()); ++i) bind(st_, i + 1, params[size_t(i)]);
}

void StatementRunner::colunas() {
    const int n = sqlite3_column_count(st_);
    names_ = std::make_shared<QStringList>();
    names_->reserve(n);
    dateCols_.clear();
    for (int i = 0; i < n; ++i) {
        names_->append(QString::fromUtf8(sqlite3_column_name(st_, i)));
        const char* decl = sqlite3_column_decltype(st_, i);
        if (decl && qstricmp(decl, kDateDecl) == 0) dateCols_.push_back(i);
    }
}

StatementRunner::~StatementRunner() {
    if (st_ && guardavel_ && db_.comandos_) {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        db_.comandos_->devolve(sql_, {st_, std::move(names_), std::move(dateCols_), 0});
        return;
    }
    sqlite3_finalize(st_);
}

bool StatementRunner::next() {
    int rc;
    {
        const EsquemaEmUso guarda(db_.guarda_, db_.schema_, db_.layout_);
        rc = sqlite3_step(st_);
    }
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
        interno::anunciaConfirmadas(db_.handle());
        return false;
    }
    throw DbError(errText(db_.handle(), db_.path()));
}

Row StatementRunner::row() {
    // A kept statement prepared again after another connection changed the file's tables (a
    // column added) may have other columns than when its names were read.
    if (sqlite3_column_count(st_) != int(names_->size())) colunas();
    const int n = int(names_->size());
    std::vector<QVariant> vals;
    vals.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(st_, i)) {
        case SQLITE_INTEGER: vals[size_t(i)] = qint64(sqlite3_column_int64(st_, i)); break;
        case SQLITE_FLOAT: vals[size_t(i)] = sqlite3_column_double(st_, i); break;
        case SQLITE_BLOB:
            vals[size_t(i)] = QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, i)), sqlite3_column_bytes(st_, i));
            break;
        case SQLITE_NULL: break;
        default:
            vals[size_t(i)] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                                sqlite3_column_bytes(st_, i));
        }
    }
    for (int i : dateCols_)
        if (vals[size_t(i)].typeId() == QMetaType::QString) vals[size_t(i)] = readDate(vals[size_t(i)].toString());
    return Row(names_, std::move(vals));
}

std::vector<Row> Db::query(const QString& sql, const Params& params) const {
    std::vector<Row> out;
    StatementRunner r(*this, sql, params);
    while (r.next()) out.push_back(r.row());
    return out;
}

std::optional<Row> Db::first(const QString& sql, const Params& params) const {
    StatementRunner r(*this, sql, params);
    if (r.next()) return r.row();
    return std::nullopt;
}

QVariant Db::scalar(const QString& sql, const Params& params) const {
    StatementRunner r(*this, sql, params);
    if (r.next()) return r.row().value(0);
    return {};
}

qint64 Db::exec(const QString& sql, const Params& params) {
    StatementRunner r(*this, sql, params);
    while (r.next()) {
    }
    return sqlite3_changes64(db_);
}

Kind Db::kindOf(const QString& table, const QString& column) const {
    if (layout_)
        if (const Table* t = layout_->table(table))
            if (const Column* c = t->column(column)) return c->kind;
    return Kind::Text;
}

QVariant Db::toStored(Kind kind, const QVariant& v) {
    if (kind != Kind::Date) return v;
    if (!v.isValid() || v.isNull()) return QVariant();
    if (v.typeId() == QMetaType::QDate) return v.toDate().isValid() ? v : QVariant();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().isValid() ? v : QVariant();
    const QString s = v.toString().trimmed();
    const QDate br = leData(s);
    if (br.isValid()) return br;
    const QDate iso = QDate::fromString(s, Qt::ISODate);
    if (iso.isValid()) return iso;
    const QDateTime isoT = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (isoT.isValid()) return isoT;
    const QDateTime brT = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (brT.isValid()) return brT;
    return QVariant();
}

void Db::insert(const QString& table, const Fields& given) {
    const Fields fields = interno::comChaves(layout_ ? layout_->table(table) : nullptr, given);
    const interno::PermiteEscrita permite;
    QStringList names, marks;
    Params params;
    for (const auto& [name, value] : fields) {
        names << quoted(name);
        marks << QStringLiteral("?");
        params.push_back(toStored(kindOf(table, name), value));
    }
    if (fields.empty()) {
        exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table)));
        return;
    }
    // Kept prepared on the connection: the triggers of a table that keeps counts or sums are
    // compiled with the statement.
    StatementRunner r(*this, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted(table), names.join(u','), marks.join(u',')),
                      params);
    while (r.next()) {
    }
}

void Db::insertMany(const QString& table, const std::vector<Fields>& rows) {
    const Table* t = layout_ ? layout_->table(table) : nullptr;
    const bool comChaves = t && !interno::chavesDe(*t).empty();
    // Its statements are prepared here, not by a runner: the check of a write is made once.
    if (!naUnidade()) interno::recusaDanificado(path_, db_);
    const interno::PermiteEscrita permite;
    struct Preparado {
        sqlite3_stmt* st = nullptr;
        std::vector<Kind> kinds;
        QString texto;  // its key among the connection's kept statements
    };
    std::map<QString, Preparado> preparados;  // by the row's column names
    // Given back to the connection's kept statements (their triggers compiled once per
    // connection), or finalized on a connection that keeps none.
    const auto fecha = qScopeGuard([&] {
        for (auto& [chave, p] : preparados) {
            if (!comandos_) {
                sqlite3_finalize(p.st);
                continue;
            }
            sqlite3_reset(p.st);
            sqlite3_clear_bindings(p.st);
            comandos_->devolve(p.texto, {p.st, std::make_shared<QStringList>(), {}, 0});
        }
    });
    // The rows of one print nearly always name the same columns as the row before.
    const Fields* anterior = nullptr;
    std::map<QString, Preparado>::iterator it;
    const auto mesmasColunas = [](const Fields& a, const Fields& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) { return x.first == y.first; });
    };
    for (const Fields& dada : rows) {
        if (dada.empty()) {
            insert(table, dada);
            anterior = nullptr;
            continue;
        }
        // A table with key columns gets them added; any other row is bound as given, uncopied.
        Fields comChave;
        if (comChaves) comChave = interno::comChaves(t, dada);
        const Fields& f = comChaves ? comChave : dada;
        const bool igual = anterior && mesmasColunas(*anterior, dada);
        anterior = &dada;
        QString chave;
        if (!igual) {
            for (const auto& [name, value] : f) chave += name + u'\x1f';
            it = preparados.find(chave);
        }
        if (!igual && it == preparados.end()) {
            QStringList names, marks;
            Preparado p;
            for (const auto& [name, value] : f) {
                names << quoted(name);
                marks << QStringLiteral("?");
                p.kinds.push_back(kindOf(table, name));
            }
            // Inside a unit of work the table is this handle's file's own, and the statement is
            // kept to that file as every statement of a handle is.
            const QString texto =
                doArquivo(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted(table), names.join(u','), marks.join(u',')));
            p.texto = chaveDoComando(texto);
            if (std::optional<ComandosPreparados::Comando> pronto = comandos_ ? comandos_->toma(p.texto) : std::nullopt) {
                p.st = pronto->st;
            } else {
                const QByteArray sql = texto.toUtf8();
                const EsquemaEmUso guarda(guarda_, schema_, layout_);
                if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &p.st, nullptr) != SQLITE_OK)
                    throw DbError(errText(db_, path_));
            }
            it = preparados.emplace(chave, std::move(p)).first;
        }
        sqlite3_stmt* st = it->second.st;
        sqlite3_reset(st);
        int i = 0;
        for (const auto& [name, value] : f) {
            bind(st, i + 1, toStored(it->second.kinds[size_t(i)], value));
            ++i;
        }
        const EsquemaEmUso guarda(guarda_, schema_, layout_);
        if (sqlite3_step(st) != SQLITE_DONE) throw DbError(errText(db_, path_));
    }
}

qint64 Db::update(const QString& table, const Fields& given, const QString& where, const Params& whereParams) {
    const Fields fields = interno::comChaves(layout_ ? layout_->table(table) : nullptr, given);
    const interno::PermiteEscrita permite;
    QStringList sets;
    Params params;
    for (const auto& [name, value] : fields) {
        sets << quoted(name) + QStringLiteral("=?");
        params.push_back(toStored(kindOf(table, name), value));
    }
    params.insert(params.end(), whereParams.begin(), whereParams.end());
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quoted(table), sets.join(u','));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return exec(sql, params);
}

QString Db::nextCode(const QString& table, const QString& column, int width) {
    return proximoNumero({{this, table, column}}, width);
}

void Db::emptyAll() {
    Transaction tx(*this);
    std::vector<QString> tables;
    for (const Row& r : query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%'")))
        tables.push_back(r.text(QStringLiteral("name")));
    for (const QString& name : tables)
        if (name.compare(interno::tabelaNumeracao().name, Qt::CaseInsensitive) != 0)  // a number given stays given
            exec(QStringLiteral("DELETE FROM %1").arg(quoted(name)));
    tx.commit();
}

// ---- Transaction

Transaction::Transaction(Db& db) : db_(db) {
    if (sqlite3_get_autocommit(db_.handle())) {
        // A file a unit of work of this program holds is written through that unit's handle; a
        // connection of its own would wait on the unit until the busy timeout.
        if (!db_.naUnidade() && interno::emUnidadeDesteProcesso(db_.path()))
            throw DbError(QStringLiteral("O arquivo de dados %1 já está numa gravação em curso deste programa.")
                              .arg(QFileInfo(db_.path()).fileName()));
        // A unit of work checked its files when it took them.
        if (!db_.naUnidade()) interno::recusaDanificado(db_.path(), db_.handle());
        db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
        return;
    }
    // Inside the caller's transaction (or a unit of work): a savepoint of its own, named apart
    // from any other one open on the connection.
    static std::atomic<quint64> serie{0};
    savepoint_ = QStringLiteral("tx%1").arg(++serie);
    db_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
    apagados_ = interno::apagadosAnotados(db_.handle());
}

Transaction::~Transaction() {
    if (done_) return;
    if (savepoint_.isEmpty()) {
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    const QByteArray desfaz = QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(savepoint_).toUtf8();
    sqlite3_exec(db_.handle(), desfaz.constData(), nullptr, nullptr, nullptr);
    // A savepoint undone undoes its deletions: none of them is announced with the outer commit.
    interno::esqueceApagadosDesde(db_.handle(), apagados_);
}

void Transaction::commit() {
    if (savepoint_.isEmpty()) {
        // A commit that fails throws before this line; the destructor then undoes what SQLite
        // did not undo itself.
        db_.exec(QStringLiteral("COMMIT"));
        done_ = true;
        return;
    }
    db_.exec(QStringLiteral("RELEASE ") + savepoint_);
    done_ = true;
}

QVariant paramData(const QString& ddmmyyyy) { return Db::toStored(Kind::Date, ddmmyyyy); }

}  // namespace cavoro