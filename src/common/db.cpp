#include "common/db.h"
#include "common/db_interno.h"

#include "common/dates.h"
#include "common/programfolder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QMutex>
#include <QSet>
#include <sqlite3.h>

namespace cavoro {
namespace {

constexpr int kBusyMs = 15000;
const char* const kDateDecl = "DATETEXT";

QString quoted(const QString& ident) {
    for (QChar c : ident)
        if (!(c.isLetterOrNumber() || c == u'_'))
            throw DbError(QStringLiteral("Nome inválido no arquivo de dados: ") + ident);
    return u'"' + ident + u'"';
}

const char* declOf(Kind k) {
    switch (k) {
    case Kind::Text: return "TEXT COLLATE NOCASE";
    case Kind::Memo: return "LONGTEXT COLLATE NOCASE";
    case Kind::Date: return kDateDecl;
    case Kind::Code: return "TEXT";
    case Kind::Integer: return "INTEGER";
    case Kind::Real: return "REAL";
    }
    return "TEXT";
}

void install(sqlite3* db, const FileLayout* layout) {
    sqlite3_busy_timeout(db, kBusyMs);
    interno::instalaFuncoes(db, layout);
}

QString errText(sqlite3* db, const QString& path) {
    // The key-column guard refused a raw write (see db_texto.cpp).
    const QString motivo = sqlite3_errcode(db) == SQLITE_AUTH
                               ? QStringLiteral("tabela com colunas de chave só é gravada por Db::insert e Db::update")
                               : QString::fromUtf8(sqlite3_errmsg(db));
    return QStringLiteral("Erro no arquivo de dados %1: %2").arg(QFileInfo(path).fileName(), motivo);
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
        const QByteArray s = v.toDate().toString(Qt::ISODate).toUtf8();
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
    QString s;
    if (v.metaType() == QMetaType::fromType<Money>()) {
        s = v.value<Money>().format();
    } else {
        s = v.toString();
    }
    const QByteArray u = s.toUtf8();
    sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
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

QMutex& layoutMutex() {
    static QMutex m;
    return m;
}
QSet<QString>& checkedLayouts() {
    static QSet<QString> s;
    return s;
}

void execRaw(sqlite3* db, const QString& path, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString e = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        throw DbError(QStringLiteral("Erro no arquivo de dados %1: %2").arg(QFileInfo(path).fileName(), e));
    }
}

void applyLayout(Db& db, const FileLayout& layout) {
    sqlite3* h = db.handle();
    // Switching a new file to WAL needs a moment alone with it; another copy creating the same
    // file at once makes it busy, and the busy handler does not cover this pragma.
    for (int tentativa = 0;; ++tentativa) {
        try {
            execRaw(h, db.path(), "PRAGMA journal_mode=WAL");
            break;
        } catch (const DbError&) {
            if (sqlite3_errcode(h) != SQLITE_BUSY && sqlite3_errcode(h) != SQLITE_LOCKED) throw;
            if (tentativa * 20 >= kBusyMs) throw;
            sqlite3_sleep(20);
        }
    }
    Transaction tx(db);
    // An older file first takes the numbered steps it lacks; the layout then adds what is declared.
    interno::migra(db, db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toLongLong() == 0);
    for (const Table& t : layout.tables) {
        const bool existia = db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=?"),
                                       {t.name}).toLongLong() > 0;
        QStringList defs;
        for (const Column& c : t.columns) defs << quoted(c.name) + u' ' + QLatin1String(declOf(c.kind));
        db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(quoted(t.name), defs.join(u", ")));
        QSet<QString> have;
        for (const Row& r : db.query(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(t.name))))
            have.insert(r.text(QStringLiteral("name")).toLower());
        for (const Column& c : t.columns) {
            if (have.contains(c.name.toLower())) continue;
            db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                        .arg(quoted(t.name), quoted(c.name), QLatin1String(declOf(c.kind))));
        }
        interno::completaChaves(db, t, have);
        for (const QStringList& idx : t.indexes) {
            QStringList qc;
            for (const QString& c : idx) qc << quoted(c);
            const QString name = QStringLiteral("ix_%1_%2").arg(t.name, idx.join(u'_'));
            db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                        .arg(quoted(name), quoted(t.name), qc.join(u", ")));
        }
        if (!existia)
            for (const auto& linha : t.startRows) db.insert(t.name, linha);
        if (t.oneRow && db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(t.name))).toLongLong() == 0) {
            db.insert(t.name, t.firstRow);
        }
    }
    tx.commit();
}

sqlite3* openHandle(const QString& path, bool create, const FileLayout* layout) {
    // No global memory statistics: they take one process-wide lock on every allocation, which
    // serialises connections that read side by side on several threads. Set before SQLite starts.
    static const bool semEstatistica = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    (void)semEstatistica;
    sqlite3* h = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString e = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("sem memória");
        sqlite3_close(h);
        throw DbError(QStringLiteral("Não foi possível abrir o arquivo de dados %1: %2")
                          .arg(QFileInfo(path).fileName(), e));
    }
    install(h, layout);
    return h;
}

}  // namespace

const Column* Table::column(const QString& n) const {
    for (const Column& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const Table* FileLayout::table(const QString& n) const {
    for (const Table& t : tables)
        if (t.name.compare(n, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

std::vector<Column> cols(std::initializer_list<const char*> names, Kind kind) {
    std::vector<Column> out;
    for (const char* n : names) out.push_back({QString::fromUtf8(n), kind});
    return out;
}

std::vector<Column> cols(const char* prefix, int from, int to, Kind kind) {
    std::vector<Column> out;
    for (int i = from; i <= to; ++i) out.push_back({QString::fromUtf8(prefix) + QString::number(i), kind});
    return out;
}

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

// ---- Statement runner

StatementRunner::StatementRunner(const Db& db, const QString& sql, const Params& params) : db_(db) {
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(db.handle(), u.constData(), int(u.size()), &st_, nullptr) != SQLITE_OK)
        throw DbError(errText(db.handle(), db.path()));
    const int expected = sqlite3_bind_parameter_count(st_);
    if (expected != int(params.size())) {
        sqlite3_finalize(st_);
        st_ = nullptr;
        throw DbError(QStringLiteral("Erro no arquivo de dados %1: %2 parâmetros esperados, %3 dados")
                          .arg(QFileInfo(db.path()).fileName()).arg(expected).arg(params.size()));
    }
    for (int i = 0; i < int(params.size()); ++i) bind(st_, i + 1, params[size_t(i)]);
    const int n = sqlite3_column_count(st_);
    names_ = std::make_shared<QStringList>();
    names_->reserve(n);
    for (int i = 0; i < n; ++i) {
        names_->append(QString::fromUtf8(sqlite3_column_name(st_, i)));
        const char* decl = sqlite3_column_decltype(st_, i);
        if (decl && qstricmp(decl, kDateDecl) == 0) dateCols_.push_back(i);
    }
}

StatementRunner::~StatementRunner() { sqlite3_finalize(st_); }

bool StatementRunner::next() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DbError(errText(db_.handle(), db_.path()));
}

Row StatementRunner::row() const {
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

// ---- Db

Db Db::open(const FileLayout& layout) { return openPath(caminho(layout.fileName), layout); }

Db Db::openPath(const QString& path, const FileLayout& layout) {
    qsizetype colunas = 0;
    for (const Table& t : layout.tables) colunas += qsizetype(t.columns.size());
    const QString key = path + u'|' + QString::number(reinterpret_cast<quintptr>(&layout)) + u'|' +
                        QString::number(colunas);
    const bool exists = QFileInfo::exists(path);
    bool check;
    {
        QMutexLocker lock(&layoutMutex());
        if (!exists) checkedLayouts().remove(key);
        check = !checkedLayouts().contains(key);
    }
    Db db(openHandle(path, true, &layout), path, &layout);
    if (check) {
        applyLayout(db, layout);
        QMutexLocker lock(&layoutMutex());
        checkedLayouts().insert(key);
    }
    return db;
}

Db Db::openExisting(const QString& path) {
    if (!QFileInfo::exists(path))
        throw DbError(QStringLiteral("Arquivo de dados não encontrado: ") + QFileInfo(path).fileName());
    return Db(openHandle(path, false, nullptr), path, nullptr);
}

Db::Db(Db&& o) noexcept : db_(std::exchange(o.db_, nullptr)), path_(std::move(o.path_)), layout_(o.layout_) {}

Db& Db::operator=(Db&& o) noexcept {
    if (this != &o) {
        sqlite3_close_v2(db_);
        db_ = std::exchange(o.db_, nullptr);
        path_ = std::move(o.path_);
        layout_ = o.layout_;
    }
    return *this;
}

Db::~Db() { sqlite3_close_v2(db_); }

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
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted(table), names.join(u','), marks.join(u',')),
         params);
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
    const QString t = quoted(table), c = quoted(column);
    qint64 highest = 0;
    const QString top = scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(c, t)).toString();
    bool ok = false;
    const qint64 n = top.toLongLong(&ok);
    if (top.isEmpty()) {
        highest = 0;
    } else if (ok && top.size() <= width) {
        highest = n;
    } else {
        // Codes of other widths or with letters: the largest number among them.
        highest = scalar(QStringLiteral("SELECT MAX(CAST(%1 AS INTEGER)) FROM %2 WHERE %1 NOT GLOB '*[^0-9]*'")
                             .arg(c, t))
                      .toLongLong();
    }
    return QString::number(highest + 1).rightJustified(width, u'0');
}

void Db::emptyAll() {
    Transaction tx(*this);
    std::vector<QString> tables;
    for (const Row& r : query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%'")))
        tables.push_back(r.text(QStringLiteral("name")));
    for (const QString& name : tables) exec(QStringLiteral("DELETE FROM %1").arg(quoted(name)));
    tx.commit();
}

// ---- Transaction

Transaction::Transaction(Db& db) : db_(db) { db_.exec(QStringLiteral("BEGIN IMMEDIATE")); }

Transaction::~Transaction() {
    if (!done_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    db_.exec(QStringLiteral("COMMIT"));
    done_ = true;
}

void copiaArquivoDados(const QString& origem, const QString& destino, int esperaMs) {
    const QString nome = QFileInfo(origem).fileName();
    auto falha = [&](int rc) {
        QString motivo;
        switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: motivo = QStringLiteral("o arquivo está bloqueado por outro programa"); break;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH: motivo = QStringLiteral("o arquivo não pôde ser aberto"); break;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: motivo = QStringLiteral("o arquivo está danificado"); break;
        case SQLITE_FULL: motivo = QStringLiteral("o disco está cheio"); break;
        default: motivo = QString::fromUtf8(sqlite3_errstr(rc));
        }
        return DbError(QStringLiteral("Não foi possível copiar o arquivo de dados %1: %2.").arg(nome, motivo));
    };
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    const auto fecha = qScopeGuard([&] {
        sqlite3_close_v2(src);
        sqlite3_close_v2(dst);
    });
    int rc = sqlite3_open_v2(origem.toUtf8().constData(), &src, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) throw falha(rc);
    sqlite3_busy_timeout(src, esperaMs);
    rc = sqlite3_open_v2(destino.toUtf8().constData(), &dst,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) throw falha(rc);
    sqlite3_busy_timeout(dst, esperaMs);
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) throw falha(sqlite3_errcode(dst));
    // One step over every page: the source stays in one read transaction, so the copy is one
    // state of the file. A busy source is waited for (its busy timeout), then tried again.
    QElapsedTimer relogio;
    relogio.start();
    do {
        rc = sqlite3_backup_step(b, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && relogio.elapsed() < esperaMs) sqlite3_sleep(50);
        else if (rc != SQLITE_OK) break;
    } while (true);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) throw falha(rc);
    // The copy stands alone in one file (no write-ahead log to carry along), and it reads back.
    if (sqlite3_exec(dst, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(dst, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw falha(sqlite3_errcode(dst));
}

QVariant paramData(const QString& ddmmyyyy) { return Db::toStored(Kind::Date, ddmmyyyy); }

}  // namespace cavoro
