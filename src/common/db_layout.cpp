// A file's layout: the tables, columns, key columns and indexes its FileLayout declares, created or
// completed when the file is first opened in the process (after the numbered steps of
// db_versoes.cpp), and the kept counts and sums it declares (db_mantidas.cpp).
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

using interno::kDateDecl;
using interno::quoted;

namespace {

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

// Whether the file already has everything the layout declares, read without a write lock: its
// version, every table with its columns and key columns, every index, the one-row tables' row.
bool layoutEmDia(Db& db, const FileLayout& layout) {
    if (db.scalar(QStringLiteral("PRAGMA user_version")).toInt() != interno::versaoDosArquivos()) return false;
    QSet<QString> objetos;
    for (const Row& r : db.query(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table', 'index', 'trigger')")))
        objetos.insert(r.text(QStringLiteral("type")) + u':' + r.text(QStringLiteral("name")).toLower());
    std::vector<const Table*> tabelas;
    for (const Table& t : layout.tables) tabelas.push_back(&t);
    tabelas.push_back(&interno::tabelaNumeracao());
    for (const Table* pt : tabelas) {
        const Table& t = *pt;
        if (!objetos.contains(QStringLiteral("table:") + t.name.toLower())) return false;
        QSet<QString> have;
        for (const Row& r : db.query(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(t.name))))
            have.insert(r.text(QStringLiteral("name")).toLower());
        for (const Column& c : t.columns)
            if (!have.contains(c.name.toLower())) return false;
        for (const interno::Chave& k : interno::chavesDe(t))
            if (!have.contains(k.chave.toLower())) return false;
        for (const QStringList& idx : t.indexes)
            if (!objetos.contains(QStringLiteral("index:ix_%1_%2").arg(t.name, idx.join(u'_')).toLower())) return false;
        if (t.oneRow && !db.first(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quoted(t.name)))) return false;
        if (!interno::mantidasEmDia(t, objetos)) return false;
    }
    return true;
}

}  // namespace

QMutex& interno::layoutMutex() {
    static QMutex m;
    return m;
}
QSet<QString>& interno::checkedLayouts() {
    static QSet<QString> s;
    return s;
}
QString interno::chaveDoLayout(const QString& path, const FileLayout& layout) {
    qsizetype colunas = 0;
    for (const Table& t : layout.tables) colunas += qsizetype(t.columns.size());
    return path + u'|' + QString::number(reinterpret_cast<quintptr>(&layout)) + u'|' + QString::number(colunas);
}

void interno::aplicaLayout(Db& db, const FileLayout& layout) {
    // A file in order is left alone: even a write transaction that writes nothing must wait, at its
    // commit, for every reader of the file, such as the start's page check of a big file.
    if (layoutEmDia(db, layout)) return;
    Transaction tx(db);
    // An older file first takes the numbered steps it lacks; the layout then adds what is declared.
    interno::migra(db, db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toLongLong() == 0);
    for (const Table& t : layout.tables) {
        interno::completaTabela(db, t);
        interno::criaMantidas(db, t);
    }
    interno::completaTabela(db, interno::tabelaNumeracao());
    tx.commit();
}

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

const Table& interno::tabelaNumeracao() {
    // The highest number given per numbered column (`tabela`, `coluna` in lower case).
    static const Table t{.name = QStringLiteral("numeracao"),
                         .columns = {{QStringLiteral("tabela"), Kind::Code},
                                     {QStringLiteral("coluna"), Kind::Code},
                                     {QStringLiteral("ultimo"), Kind::Code}},
                         .indexes = {{QStringLiteral("tabela"), QStringLiteral("coluna")}}};
    return t;
}

void interno::completaTabela(Db& db, const Table& t) {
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

void interno::preparaArquivo(const QString& caminho, const FileLayout& layout) {
    const QFileInfo fi(caminho);
    if (fi.exists() && fi.isFile() && fi.size() == 0) throw DbError(interno::textoArquivoVazio(caminho));
    if (fi.exists()) {
        QMutexLocker lock(&interno::layoutMutex());
        if (interno::checkedLayouts().contains(interno::chaveDoLayout(caminho, layout))) return;
    }
    Db::openPath(caminho, layout);
}

}  // namespace cavoro
