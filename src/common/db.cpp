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
namespace {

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
    sqlite3_busy_handler(db, interno::esperaOcupado, nullptr);
    interno::instalaFuncoes(db, layout);
}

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

QMutex& layoutMutex() {
    static QMutex m;
    return m;
}
QSet<QString>& checkedLayouts() {
    static QSet<QString> s;
    return s;
}
QString chaveDoLayout(const QString& path, const FileLayout& layout) {
    qsizetype colunas = 0;
    for (const Table& t : layout.tables) colunas += qsizetype(t.columns.size());
    return path + u'|' + QString::number(reinterpret_cast<quintptr>(&layout)) + u'|' + QString::number(colunas);
}

}  // namespace

// ---- Prepared reads of a kept connection
//
// Parsing and planning a small query costs more than running it on an open file, so a kept
// connection keeps its recent reads prepared, by their text, and they travel with it. Only plain
// reads (SELECT, WITH) are kept: no guard that is asked when a statement is prepared (the key
// columns' one, a unit of work's) has anything to refuse in them. A statement is taken out while a
// runner steps it (the same text nested in its own loop prepares a second one) and comes back
// reset, its values unbound: it then holds no lock on the file.
struct ComandosPreparados {
    struct Comando {
        sqlite3_stmt* st = nullptr;
        std::shared_ptr<QStringList> nomes;
        std::vector<int> datas;
        quint64 uso = 0;
    };
    static constexpr qsizetype kMaximo = 48;
    QHash<QString, Comando> porTexto;
    quint64 relogio = 0;

    ~ComandosPreparados() {
        for (const Comando& c : std::as_const(porTexto)) sqlite3_finalize(c.st);
    }
    std::optional<Comando> toma(const QString& sql) {
        auto it = porTexto.find(sql);
        if (it == porTexto.end()) return std::nullopt;
        Comando c = std::move(*it);
        porTexto.erase(it);
        return c;
    }
    void devolve(const QString& sql, Comando c) {
        if (porTexto.contains(sql)) {
            sqlite3_finalize(c.st);
            return;
        }
        if (porTexto.size() >= kMaximo) {
            auto velho = porTexto.begin();
            for (auto it = porTexto.begin(); it != porTexto.end(); ++it)
                if (it->uso < velho->uso) velho = it;
            sqlite3_finalize(velho->st);
            porTexto.erase(velho);
        }
        c.uso = ++relogio;
        porTexto.insert(sql, std::move(c));
    }
    // Whether the connection runs nothing now: every statement it has is one of these, reset.
    static bool ociosa(sqlite3* h, const ComandosPreparados* cs) {
        qsizetype n = 0;
        for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st)) {
            if (sqlite3_stmt_busy(st)) return false;
            ++n;
        }
        return n == (cs ? cs->porTexto.size() : 0);
    }
};

namespace {

// ---- Kept connections
//
// Idle connections by file and layout. A connection is idle only outside a transaction and with no
// statement running, so in the rollback-journal mode it holds no lock on its file: other copies
// of the program write as if it were closed.
struct Guardada {
    sqlite3* h;
    ComandosPreparados* comandos;
    quint64 dispositivo, inode;
};

void fecha(const Guardada& g) {
    delete g.comandos;  // its statements first: a connection closes once it has none
    interno::fechaConexao(g.h);
}
constexpr size_t kGuardadasPorArquivo = 8;  // side-by-side readers of one file

QMutex& guardaMutex() {
    static QMutex m;
    return m;
}
// Called with guardaMutex held.
std::unordered_map<QString, std::vector<Guardada>>& guardadas() {
    // Closed at exit (nothing is pending on an idle connection).
    struct Mapa : std::unordered_map<QString, std::vector<Guardada>> {
        pid_t dono = ::getpid();
        ~Mapa() {
            if (dono != ::getpid()) return;
            for (auto& [k, v] : *this)
                for (const Guardada& g : v) fecha(g);
        }
    };
    static Mapa m;
    // A child process (fork) never uses its parent's connections: it forgets them, unclosed (their
    // prepared statements too).
    if (m.dono != ::getpid()) {
        m.clear();
        m.dono = ::getpid();
    }
    return m;
}

// The file's identity on disk; false when it is missing or empty (neither is opened by its layout:
// see Db::openPath).
bool identidade(const QString& path, quint64* dispositivo, quint64* inode) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || st.st_size == 0) return false;
    *dispositivo = quint64(st.st_dev);
    *inode = quint64(st.st_ino);
    return true;
}

// ---- Kept counts (ContagemMantida)

const QString kTabelaContagens = QStringLiteral("contagens_mantidas");

QString chaveContagem(const Table& t, const ContagemMantida& c) { return t.name + u'.' + c.nome; }

QString gatilho(const Table& t, const ContagemMantida& c, const char* qual) {
    return QStringLiteral("tg_%1_%2_%3").arg(t.name, c.nome, QLatin1String(qual));
}

// The rows of the table that share the group of a row (`lado` NEW or OLD), at most two of them.
QString doMesmoGrupo(const Table& t, const ContagemMantida& c, const char* lado) {
    QStringList cond;
    for (const QString& col : c.colunas) cond << QStringLiteral("%1 IS %2.%1").arg(quoted(col), QLatin1String(lado));
    if (cond.isEmpty()) cond << QStringLiteral("1");
    return QStringLiteral("(SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %2 LIMIT 2))").arg(quoted(t.name), cond.join(QStringLiteral(" AND ")));
}

QString contagemCompleta(const Table& t, const ContagemMantida& c) {
    QStringList grupo;
    for (const QString& col : c.colunas) grupo << quoted(col);
    if (grupo.isEmpty()) return QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(t.name));
    return QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 GROUP BY %2)").arg(quoted(t.name), grupo.join(u", "));
}

// The count's triggers: a row that comes alone into its group adds one, the last row that leaves
// it takes one away. An update of the grouped columns leaves its group (before) and joins the new
// one (after): a row that stays in its group, alone or not, changes nothing.
void criaContagem(Db& db, const Table& t, const ContagemMantida& c) {
    const QString tab = quoted(t.name);
    const QString soma = QStringLiteral("UPDATE %1 SET n = n %2 1 WHERE nome = '%3' AND %4 = %5;")
                             .arg(kTabelaContagens);
    const QString chave = chaveContagem(t, c);
    QStringList colunas;
    for (const QString& col : c.colunas) colunas << quoted(col);
    const QString de = colunas.isEmpty() ? QString() : QStringLiteral(" OF ") + colunas.join(u", ");
    db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 BEGIN %3 END")
                .arg(quoted(gatilho(t, c, "i")), tab, QString(soma).arg(QStringLiteral("+")).arg(chave, doMesmoGrupo(t, c, "NEW")).arg(1)));
    db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER DELETE ON %2 BEGIN %3 END")
                .arg(quoted(gatilho(t, c, "d")), tab, QString(soma).arg(QStringLiteral("-")).arg(chave, doMesmoGrupo(t, c, "OLD")).arg(0)));
    if (!colunas.isEmpty()) {
        db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE UPDATE%2 ON %3 BEGIN %4 END")
                    .arg(quoted(gatilho(t, c, "ua")), de, tab,
                         QString(soma).arg(QStringLiteral("-")).arg(chave, doMesmoGrupo(t, c, "OLD")).arg(1)));
        db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE%2 ON %3 BEGIN %4 END")
                    .arg(quoted(gatilho(t, c, "ub")), de, tab,
                         QString(soma).arg(QStringLiteral("+")).arg(chave, doMesmoGrupo(t, c, "NEW")).arg(1)));
    }
    db.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (nome, n) SELECT ?, (%2)").arg(kTabelaContagens, contagemCompleta(t, c)),
            {chave});
}

// ---- Kept sums (SomaMantida)
//
// One row per sum, key and value form: `n` groups and `unidades`, the sum of their values in the
// usual stored form read in plain SQL (sign, digits, dots before the comma, at most four decimals:
// what valor() reads straight from the bytes), `avulso` Null. A value in any other form (a number
// of an older writer, a text with blanks, a long number) is counted on a row of its own with the
// value in `avulso`, read by valor() when the sum is read, so the triggers never need a function
// of ours. `somas_prontas` names the sums the file keeps: a sum missing there (a file emptied
// whole) is summed again in full.

const QString kTabelaSomas = QStringLiteral("somas_mantidas");
const QString kTabelaProntas = QStringLiteral("somas_prontas");

QString chaveSoma(const Table& t, const SomaMantida& s) { return t.name + u'.' + s.nome; }

QString gatilhoSoma(const Table& t, const SomaMantida& s, const char* qual) {
    return QStringLiteral("tg_%1_soma_%2_%3").arg(t.name, s.nome, QLatin1String(qual));
}

// The units of a value in cents as a list shows it (half away from zero), in SQL over `u`.
QString emCentavos(const QString& u) {
    return QStringLiteral("CASE WHEN %1 >= 0 THEN (%1 + 50) / 100 ELSE (%1 - 50) / 100 END * 100").arg(u);
}

// The key `k`, the value `v` of the SELECT `vsel` (one column `v`) as `a` when it is in no usual
// form, and its units `u` (0 for such a value; Null is 0 in the usual form), in cents when the
// sum keeps them so.
QString formaDoValor(const QString& k, const QString& vsel, bool centavos) {
    if (centavos) return QStringLiteral("SELECT k, a, %1 AS u FROM (%2)").arg(emCentavos(QStringLiteral("u")), formaDoValor(k, vsel, false));
    // i: the integer part without dots or sign, c: the comma's place.
    return QStringLiteral(
               "SELECT k, CASE WHEN ok THEN NULL ELSE v END AS a, CASE WHEN ok AND v IS NOT NULL THEN "
               "(CASE WHEN substr(v, 1, 1) = '-' THEN -1 ELSE 1 END) * (CAST(i AS INTEGER) * 10000 + "
               "CAST(substr(CASE c WHEN 0 THEN '' ELSE substr(v, c + 1) END || '0000', 1, 4) AS INTEGER)) ELSE 0 END AS u "
               "FROM (SELECT k, v, c, i, v IS NULL OR (typeof(v) = 'text' AND length(v) BETWEEN 1 AND 20 AND v NOT GLOB '*[^0-9.,-]*' "
               "AND instr(substr(v, 2), '-') = 0 AND v NOT GLOB '*,*[,.]*' AND v GLOB '*[0-9]*' AND length(i) <= 14 "
               "AND (c = 0 OR length(v) - c <= 4)) AS ok "
               "FROM (SELECT k, v, c, replace(replace(CASE c WHEN 0 THEN v ELSE substr(v, 1, c - 1) END, '.', ''), '-', '') AS i "
               "FROM (SELECT %1 AS k, v, instr(v, ',') AS c FROM (%2))))")
        .arg(k, vsel);
}

QString ladoDe(const QString& modelo, const char* lado) {
    return modelo.isEmpty() ? QString() : QString(modelo).arg(QLatin1String(lado));
}
QString chaveDoLado(const SomaMantida& s, const char* lado) {
    return s.chave.isEmpty() ? QStringLiteral("NULL") : ladoDe(s.chave, lado);
}

// The group of the row `lado` (NEW or OLD).
QString doGrupo(const SomaMantida& s, const char* lado) {
    QStringList cond;
    for (const QString& col : s.grupo) cond << QStringLiteral("%1 IS %2.%1").arg(quoted(col), QLatin1String(lado));
    return cond.join(QStringLiteral(" AND "));
}

// Adds (sinal +1) or takes away (-1) at key `k` what the SELECT `vsel` of one column `v` gives:
// one group and its value when it gives a row, nothing when it gives none.
QString aplicaSoma(const QString& nome, bool centavos, int sinal, const QString& k, const QString& vsel) {
    const QString n = u'\'' + nome + u'\'';
    const QString x = formaDoValor(k, vsel, centavos);
    QString out;
    if (sinal > 0)
        out += QStringLiteral("INSERT INTO %1 (nome, chave, avulso, n, unidades) SELECT %2, k, a, 0, 0 FROM (%3) AS x WHERE NOT EXISTS "
                              "(SELECT 1 FROM %1 WHERE nome = %2 AND chave IS x.k AND avulso IS x.a);")
                   .arg(kTabelaSomas, n, x);
    out += QStringLiteral("UPDATE %1 SET n = n %2 1, unidades = unidades %2 x.u FROM (%3) AS x WHERE nome = %4 AND chave IS x.k AND avulso IS x.a;")
               .arg(kTabelaSomas, sinal > 0 ? QStringLiteral("+") : QStringLiteral("-"), x, n);
    if (sinal < 0) out += QStringLiteral("DELETE FROM %1 WHERE nome = %2 AND chave IS %3 AND n = 0;").arg(kTabelaSomas, n, k);
    return out;
}

// The rows of the sum in full: its key and the value of each group's first row.
QString linhasDaSoma(const Table& t, const SomaMantida& s) {
    const QString tab = quoted(t.name);
    const QString k = s.chave.isEmpty() ? QStringLiteral("NULL") : QString(s.chave).arg(tab);
    QString onde;
    if (!s.grupo.isEmpty()) {
        QStringList g;
        for (const QString& col : s.grupo) g << quoted(col);
        onde = QStringLiteral(" WHERE rowid IN (SELECT MIN(rowid) FROM %1 GROUP BY %2)").arg(tab, g.join(u", "));
    } else if (!s.filtro.isEmpty()) {
        onde = QStringLiteral(" WHERE ") + QString(s.filtro).arg(tab);
    }
    return QStringLiteral("SELECT %1 AS k, %2 AS v FROM %3%4").arg(k, quoted(s.valor), tab, onde);
}

// Sums in full what the triggers keep from then on (inside the caller's transaction).
void somaCompleta(Db& db, const Table& t, const SomaMantida& s) {
    const QString nome = chaveSoma(t, s);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE nome = ?").arg(kTabelaSomas), {nome});
    db.exec(QStringLiteral("INSERT INTO %1 (nome, chave, avulso, n, unidades) SELECT ?, k, a, COUNT(*), SUM(u) FROM (%2) "
                           "GROUP BY k COLLATE BINARY, a COLLATE BINARY")
                .arg(kTabelaSomas, formaDoValor(QStringLiteral("k"), linhasDaSoma(t, s), s.emCentavos)),
            {nome});
    db.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (nome) VALUES (?)").arg(kTabelaProntas), {nome});
}

void criaTabelasDeSomas(Db& db) {
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (nome TEXT NOT NULL, chave, avulso, n INTEGER NOT NULL, unidades INTEGER NOT NULL)")
                .arg(kTabelaSomas));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1 ON %1 (nome, chave, avulso)").arg(kTabelaSomas));
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (nome TEXT PRIMARY KEY)").arg(kTabelaProntas));
}

// The sum's triggers. A group counts by its first row: a row that comes first into its group
// replaces the group's former first row (or makes the group), the first row that leaves hands over
// to the next (or ends the group). An update takes away what the groups of the row before and
// after gave and adds what they give once the row changed.
void criaSoma(Db& db, const Table& t, const SomaMantida& s) {
    const QString tab = quoted(t.name);
    const QString nome = chaveSoma(t, s);
    const QString v = quoted(s.valor);
    const auto cria = [&](const char* qual, const QString& momento, const QString& corpo, const QString& quando = {}) {
        db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 %2 ON %3%4 BEGIN %5 END")
                    .arg(quoted(gatilhoSoma(t, s, qual)), momento, tab, quando.isEmpty() ? QString() : QStringLiteral(" WHEN ") + quando, corpo));
    };
    if (s.grupo.isEmpty()) {
        const auto linha = [&](const char* lado) {
            QString sel = QStringLiteral("SELECT %1.%2 AS v").arg(QLatin1String(lado), v);
            if (!s.filtro.isEmpty()) sel += QStringLiteral(" WHERE ") + ladoDe(s.filtro, lado);
            return sel;
        };
        cria("i", QStringLiteral("AFTER INSERT"), aplicaSoma(nome, s.emCentavos, +1, chaveDoLado(s, "NEW"), linha("NEW")));
        cria("d", QStringLiteral("AFTER DELETE"), aplicaSoma(nome, s.emCentavos, -1, chaveDoLado(s, "OLD"), linha("OLD")));
        cria("u", QStringLiteral("AFTER UPDATE"),
             aplicaSoma(nome, s.emCentavos, -1, chaveDoLado(s, "OLD"), linha("OLD")) + aplicaSoma(nome, s.emCentavos, +1, chaveDoLado(s, "NEW"), linha("NEW")));
    } else {
        // The first row of a group as it stands (`extra` narrows it further).
        const auto primeira = [&](const char* lado, const QString& extra) {
            return QStringLiteral("SELECT %1 AS v FROM %2 WHERE %3%4 ORDER BY rowid LIMIT 1").arg(v, tab, doGrupo(s, lado), extra);
        };
        // The row moved to another group: that group counts apart.
        QStringList mesmo;
        for (const QString& col : s.grupo) mesmo << QStringLiteral("NEW.%1 IS OLD.%1").arg(quoted(col));
        const QString outroGrupo = QStringLiteral(" AND NOT (%1)").arg(mesmo.join(QStringLiteral(" AND ")));
        const auto primeiroDoGrupo = [&](const char* lado) {
            return QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 WHERE %2 AND rowid < %3.rowid)").arg(tab, doGrupo(s, lado), QLatin1String(lado));
        };
        cria("i", QStringLiteral("AFTER INSERT"),
             aplicaSoma(nome, s.emCentavos, -1, chaveDoLado(s, "NEW"), primeira("NEW", QStringLiteral(" AND rowid <> NEW.rowid"))) +
                 aplicaSoma(nome, s.emCentavos, +1, chaveDoLado(s, "NEW"), QStringLiteral("SELECT NEW.%1 AS v").arg(v)),
             primeiroDoGrupo("NEW"));
        cria("d", QStringLiteral("AFTER DELETE"),
             aplicaSoma(nome, s.emCentavos, -1, chaveDoLado(s, "OLD"), QStringLiteral("SELECT OLD.%1 AS v").arg(v)) +
                 aplicaSoma(nome, s.emCentavos, +1, chaveDoLado(s, "OLD"), primeira("OLD", {})),
             primeiroDoGrupo("OLD"));
        cria("ua", QStringLiteral("BEFORE UPDATE"),
             aplicaSoma(nome, s.emCentavos, -1, chaveDoLado(s, "OLD"), primeira("OLD", {})) +
                 aplicaSoma(nome, s.emCentavos, -1, chaveDoLado(s, "NEW"), primeira("NEW", outroGrupo)));
        cria("ub", QStringLiteral("AFTER UPDATE"),
             aplicaSoma(nome, s.emCentavos, +1, chaveDoLado(s, "OLD"), primeira("OLD", {})) +
                 aplicaSoma(nome, s.emCentavos, +1, chaveDoLado(s, "NEW"), primeira("NEW", outroGrupo)));
    }
    if (!db.first(QStringLiteral("SELECT 1 FROM %1 WHERE nome = ?").arg(kTabelaProntas), {nome})) somaCompleta(db, t, s);
}

const std::vector<const char*>& gatilhosDaSoma(const SomaMantida& s) {
    static const std::vector<const char*> linha{"i", "d", "u"}, grupo{"i", "d", "ua", "ub"};
    return s.grupo.isEmpty() ? linha : grupo;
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
        for (const SomaMantida& sm : t.somas) {
            for (const QString& tb : {kTabelaSomas, kTabelaProntas})
                if (!objetos.contains(QStringLiteral("table:") + tb)) return false;
            for (const char* qual : gatilhosDaSoma(sm))
                if (!objetos.contains(QStringLiteral("trigger:") + gatilhoSoma(t, sm, qual).toLower())) return false;
        }
        for (const ContagemMantida& c : t.contagens) {
            if (!objetos.contains(QStringLiteral("table:") + kTabelaContagens)) return false;
            for (const char* qual : {"i", "d", "ua", "ub"})
                if ((!c.colunas.isEmpty() || qual[0] != 'u') && !objetos.contains(QStringLiteral("trigger:") + gatilho(t, c, qual).toLower()))
                    return false;
        }
    }
    return true;
}

void applyLayout(Db& db, const FileLayout& layout) {
    // A file in order is left alone: even a write transaction that writes nothing must wait, at its
    // commit, for every reader of the file, such as the start's page check of a big file.
    if (layoutEmDia(db, layout)) return;
    Transaction tx(db);
    // An older file first takes the numbered steps it lacks; the layout then adds what is declared.
    interno::migra(db, db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toLongLong() == 0);
    for (const Table& t : layout.tables) {
        interno::completaTabela(db, t);
        if (!t.contagens.empty())
            db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (nome TEXT PRIMARY KEY, n INTEGER NOT NULL)").arg(kTabelaContagens));
        for (const ContagemMantida& c : t.contagens) criaContagem(db, t, c);
        if (!t.somas.empty()) criaTabelasDeSomas(db);
        for (const SomaMantida& sm : t.somas) criaSoma(db, t, sm);
    }
    interno::completaTabela(db, interno::tabelaNumeracao());
    tx.commit();
}

// A record Db::apagaAnunciando deleted: file name, table, key.
struct Apagado {
    QString arquivo, tabela, chave;
};

// What a connection wrote since its last commit: the update hook notes each file (schema) a row
// changed in, a rollback forgets them, and once the connection is back outside a transaction those
// files are announced changed (common/avisos.h). The state is the hooks' user pointer and goes
// away with the connection.
struct Escuta {
    sqlite3* h;
    std::vector<QByteArray> esquemas;
    QStringList arquivos;
    // Records deleted by apagaAnunciando, announced with the commit (forgotten with a rollback).
    std::vector<Apagado> apagados;
};

void aoMudar(void* p, int, const char* esquema, const char*, sqlite3_int64) {
    auto* e = static_cast<Escuta*>(p);
    for (const QByteArray& x : e->esquemas)
        if (x == esquema) return;
    e->esquemas.emplace_back(esquema);
    e->arquivos << QFileInfo(QString::fromUtf8(sqlite3_db_filename(e->h, esquema))).fileName();
}

void aoDesfazer(void* p) {
    auto* e = static_cast<Escuta*>(p);
    e->esquemas.clear();
    e->arquivos.clear();
    e->apagados.clear();
}

// The state of a listening connection (nullptr when it does not listen).
Escuta* escutaDe(sqlite3* h) {
    // Read back and put again: SQLite tells a hook's user pointer only by replacing it.
    void* p = sqlite3_update_hook(h, nullptr, nullptr);
    sqlite3_update_hook(h, p ? aoMudar : nullptr, p);
    return static_cast<Escuta*>(p);
}

sqlite3* openHandle(const QString& path, bool create, int esperaDiarioMs, const FileLayout* layout = nullptr) {
    // No global memory statistics: they take one process-wide lock on every allocation, which
    // serialises connections that read side by side on several threads. Set before SQLite starts.
    static const bool semEstatistica = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    (void)semEstatistica;
    sqlite3* h = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString e = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory");
        const int codigo = h ? sqlite3_extended_errcode(h) : rc;
        sqlite3_close(h);
        throw DbError(QStringLiteral("Não foi possível abrir o arquivo de dados %1: %2.\nMensagem do banco de dados: %3")
                          .arg(QFileInfo(path).fileName(), interno::motivo(codigo), e));
    }
    install(h, layout);
    if (esperaDiarioMs >= 0) {
        try {
            interno::ajustaDiario(h, path, QByteArrayLiteral("main"), esperaDiarioMs);
            // A commit of one file ends when its journal is deleted: the folder is flushed too,
            // so a power failure right after it cannot bring the journal back and undo it.
            sqlite3_exec(h, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
        } catch (...) {
            sqlite3_close_v2(h);
            throw;
        }
    }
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

sqlite3* interno::abreConexao(const QString& caminho, bool cria) { return openHandle(caminho, cria, -1); }

void interno::escutaMudancas(sqlite3* h) {
    if (!h) return;
    auto* e = new Escuta{h, {}, {}};
    delete static_cast<Escuta*>(sqlite3_update_hook(h, aoMudar, e));
    sqlite3_rollback_hook(h, aoDesfazer, e);
}

void interno::anunciaConfirmadas(sqlite3* h) {
    if (!h || !sqlite3_get_autocommit(h)) return;
    // A connection not listening yet (a file being created or completed) is left without a hook,
    // never given one without its state.
    Escuta* e = escutaDe(h);
    if (!e || (e->arquivos.isEmpty() && e->apagados.empty())) return;
    const QStringList arquivos = std::exchange(e->arquivos, {});
    const std::vector<Apagado> apagados = std::exchange(e->apagados, {});
    e->esquemas.clear();
    for (const QString& a : arquivos) anunciaMudanca(a);
    for (const Apagado& a : apagados) anunciaApagado(a.arquivo, a.tabela, a.chave);
}

size_t interno::apagadosAnotados(sqlite3* h) {
    const Escuta* e = h ? escutaDe(h) : nullptr;
    return e ? e->apagados.size() : 0;
}

void interno::esqueceApagadosDesde(sqlite3* h, size_t n) {
    if (Escuta* e = h ? escutaDe(h) : nullptr; e && e->apagados.size() > n) e->apagados.resize(n);
}

void interno::fechaConexao(sqlite3* h) {
    if (!h) return;
    anunciaConfirmadas(h);
    delete static_cast<Escuta*>(sqlite3_update_hook(h, nullptr, nullptr));
    sqlite3_rollback_hook(h, nullptr, nullptr);
    sqlite3_close_v2(h);
}

// ---- Statement runner

namespace {
bool ehLeitura(const QString& sql) {
    const QStringView t = QStringView(sql).trimmed();
    return t.startsWith(u"SELECT", Qt::CaseInsensitive) || t.startsWith(u"WITH", Qt::CaseInsensitive);
}
}  // namespace

StatementRunner::StatementRunner(const Db& db, const QString& sql, const Params& params, bool insercao) : db_(db) {
    const QString texto = db.doArquivo(sql);
    // A kept insert is told apart from any read of the same text.
    const QString chave = insercao ? u'\x01' + texto : texto;
    // A write of a plain connection: never to a file a unit of work of this program holds, nor to
    // a file known damaged (checked again each time a kept insert runs).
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
    if (db.comandos_) pronto = db.comandos_->toma(chave);
    if (pronto) {
        st_ = pronto->st;
        names_ = std::move(pronto->nomes);
        dateCols_ = std::move(pronto->datas);
        sql_ = chave;
        guardavel_ = true;
        if (insercao) podeGravar();
    } else {
        const QByteArray u = texto.toUtf8();
        int rc;
        {
            const EsquemaEmUso guarda(db.guarda_, db.schema_, db.layout_);
            rc = sqlite3_prepare_v2(db.handle(), u.constData(), int(u.size()), &st_, nullptr);
        }
        if (rc != SQLITE_OK) throw DbError(errText(db.handle(), db.path()));
        const bool leitura = sqlite3_stmt_readonly(st_);
        if (!leitura) podeGravar();
        if (db.comandos_ && ((leitura && ehLeitura(texto)) || insercao)) {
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

// ---- Db

Db Db::open(const FileLayout& layout) {
    // The usual case, a file under its own name in the program folder, found with one look.
    if (!layout.fileName.contains(u'/') && !layout.fileName.contains(u'\\')) {
        const QString direto = pastaPrograma() + u'/' + layout.fileName;
        quint64 dispositivo = 0, inode = 0;
        if (identidade(direto, &dispositivo, &inode)) return abre(direto, layout, true, dispositivo, inode);
    }
    return openPath(caminho(layout.fileName), layout);
}

Db Db::openPath(const QString& path, const FileLayout& layout) {
    quint64 dispositivo = 0, inode = 0;
    const bool existe = identidade(path, &dispositivo, &inode);
    if (!existe) {
        // A file emptied to nothing is a damaged one, and so is a file that a folder holding the
        // program's set has lost: made again empty, it would pass for a shop without data.
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
            if (S_ISREG(st.st_mode) && st.st_size == 0) throw DbError(interno::textoArquivoVazio(path));
        } else if (interno::perdidoDoConjunto(path)) {
            throw DbError(interno::textoArquivoPerdido(path));
        }
        // A new file is built whole under a name of its own and only then put in place: a process
        // that dies meanwhile, or a full disk, leaves no file a later start would call damaged.
        const QFileInfo fi(path);
        static std::atomic<int> seq{0};
        const QString temporario = fi.absolutePath() + u'/' +
                                   interno::nomeTemporario(fi.fileName(), ::getpid(), seq++);
        const auto limpa = qScopeGuard([&] {
            QFile::remove(temporario);
            QFile::remove(temporario + QStringLiteral("-journal"));
        });
        try {
            QFile::remove(temporario + QStringLiteral("-journal"));
            Db novo(openHandle(temporario, true, interno::kEsperaDiarioMs, &layout), temporario, &layout);
            applyLayout(novo, layout);
        } catch (const DbError& e) {
            throw DbError(QString(e.mensagem).replace(QFileInfo(temporario).fileName(), fi.fileName()));
        }
        const QByteArray origem = QFile::encodeName(temporario), destino = QFile::encodeName(path);
        const auto falha = [&](int erro) {
            return DbError(QStringLiteral("Não foi possível criar o arquivo de dados %1: %2.")
                               .arg(fi.fileName(), QString::fromLocal8Bit(strerror(erro))));
        };
        const int fd = ::open(origem.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw falha(errno);
        const int sincronizado = ::fsync(fd);
        const int erroSync = errno;
        ::close(fd);
        if (sincronizado != 0) throw falha(erroSync);
        // Never over a file another copy of the program made meanwhile: that one stays.
        if (::link(origem.constData(), destino.constData()) != 0) {
            const int erro = errno;
            if (erro != EEXIST) {
                // A file system without hard links: a rename, which does not look before it goes.
                if (erro != EPERM && erro != ENOTSUP && erro != EOPNOTSUPP) throw falha(erro);
                if (!QFileInfo::exists(path) && ::rename(origem.constData(), destino.constData()) != 0) throw falha(errno);
            }
        }
        sincronizaPastaDe(path);
        if (!identidade(path, &dispositivo, &inode)) throw falha(ENOENT);
    }
    return abre(path, layout, existe, dispositivo, inode);
}

Db Db::abre(const QString& path, const FileLayout& layout, bool exists, quint64 dispositivo, quint64 inode) {
    const QString key = chaveDoLayout(path, layout);
    bool check;
    {
        QMutexLocker lock(&layoutMutex());
        if (!exists) checkedLayouts().remove(key);
        check = !checkedLayouts().contains(key);
    }
    if (!check) {
        // A kept connection of this very file (the same one on disk).
        QMutexLocker lock(&guardaMutex());
        auto it = guardadas().find(key);
        if (it != guardadas().end()) {
            std::vector<Guardada>& v = it->second;
            for (size_t i = v.size(); i-- > 0;) {
                const Guardada g = v[i];
                if (g.dispositivo == dispositivo && g.inode == inode) {
                    v.erase(v.begin() + qsizetype(i));
                    Db db(g.h, path, &layout);
                    db.comandos_ = g.comandos;
                    db.chaveGuarda_ = key;
                    db.dispositivo_ = dispositivo;
                    db.inode_ = inode;
                    return db;
                }
            }
            // Connections of a file that was replaced: closed.
            for (const Guardada& g : v) fecha(g);
            v.clear();
        }
    }
    // The first opening in the process waits for a file to leave write-ahead mode; later ones try once.
    // Never made here (see openPath): a file gone since is an error, not a new empty file.
    Db db(openHandle(path, false, check ? interno::kEsperaDiarioMs : 0, &layout), path, &layout);
    if (check) {
        applyLayout(db, layout);
        QMutexLocker lock(&layoutMutex());
        checkedLayouts().insert(key);
    }
    interno::escutaMudancas(db.handle());  // creating or completing the file is no change anyone counts
    db.comandos_ = new ComandosPreparados;
    if (identidade(path, &dispositivo, &inode)) {
        db.chaveGuarda_ = key;
        db.dispositivo_ = dispositivo;
        db.inode_ = inode;
    }
    return db;
}

void Db::solta() {
    sqlite3* h = std::exchange(db_, nullptr);
    ComandosPreparados* comandos = std::exchange(comandos_, nullptr);
    if (!h || !schema_.isEmpty()) {  // a file of a unit of work leaves the connection to the unit
        delete comandos;
        return;
    }
    // A file someone put in write-ahead mode is not kept open: it has to come back to the
    // rollback journal, which needs the file to itself.
    struct stat wal {};
    if (!chaveGuarda_.isEmpty() && sqlite3_get_autocommit(h) && ComandosPreparados::ociosa(h, comandos) &&
        ::stat(QFile::encodeName(path_ + QStringLiteral("-wal")).constData(), &wal) != 0) {
        interno::anunciaConfirmadas(h);
        QMutexLocker lock(&guardaMutex());
        std::vector<Guardada>& v = guardadas()[chaveGuarda_];
        if (v.size() < kGuardadasPorArquivo) {
            v.push_back({h, comandos, dispositivo_, inode_});
            return;
        }
    }
    fecha({h, comandos, 0, 0});
}

QByteArray Db::versao() const {
    if (!db_ || !schema_.isEmpty()) return {};
    quint64 dispositivo = 0, inode = 0;
    if (!identidade(path_, &dispositivo, &inode)) return {};
    const bool propria = sqlite3_get_autocommit(db_);
    if (propria && sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return {};
    QByteArray out;
    // A read takes the file's read lock, held to the end of the transaction: no commit can
    // change the header meanwhile.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master LIMIT 1", -1, &st, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_file* f = nullptr;
        unsigned char cabecalho[100] = {};
        if ((rc == SQLITE_ROW || rc == SQLITE_DONE) &&
            sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods) {
            const int lido = f->pMethods->xRead(f, cabecalho, int(sizeof cabecalho), 0);
            if (lido == SQLITE_OK || lido == SQLITE_IOERR_SHORT_READ) {
                // The change counter (bytes 24-27) goes up at every commit in the rollback-journal mode.
                out = QByteArray::number(dispositivo) + ':' + QByteArray::number(inode) + ':' +
                      QByteArray(reinterpret_cast<const char*>(cabecalho) + 24, 8).toHex();
            }
        }
    }
    if (propria) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    return out;
}

void fechaConexoesGuardadas(const QString& pasta) {
    std::vector<Guardada> fechar;
    const QString prefixo = pasta.isEmpty() ? QString() : QDir::cleanPath(QDir(pasta).absolutePath()) + u'/';
    {
        QMutexLocker lock(&guardaMutex());
        for (auto it = guardadas().begin(); it != guardadas().end();) {
            if (prefixo.isEmpty() || it->first.startsWith(prefixo)) {
                for (const Guardada& g : it->second) fechar.push_back(g);
                it = guardadas().erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const Guardada& g : fechar) fecha(g);
    interno::fechaUnidadesGuardadas(prefixo);
}

void interno::fechaConexoesDoArquivo(const QString& caminho) {
    std::vector<Guardada> fechar;
    const QString prefixo = caminho + u'|';
    {
        QMutexLocker lock(&guardaMutex());
        for (auto it = guardadas().begin(); it != guardadas().end();) {
            if (QDir::cleanPath(it->first.left(it->first.indexOf(u'|'))) + u'|' == prefixo) {
                for (const Guardada& g : it->second) fechar.push_back(g);
                it = guardadas().erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const Guardada& g : fechar) fecha(g);
    interno::fechaUnidadesDoArquivo(caminho);
}

bool interno::identidadeArquivo(const QString& caminho, quint64* dispositivo, quint64* inode) {
    return identidade(caminho, dispositivo, inode);
}

void interno::preparaArquivo(const QString& caminho, const FileLayout& layout) {
    const QFileInfo fi(caminho);
    if (fi.exists() && fi.isFile() && fi.size() == 0) throw DbError(interno::textoArquivoVazio(caminho));
    if (fi.exists()) {
        QMutexLocker lock(&layoutMutex());
        if (checkedLayouts().contains(chaveDoLayout(caminho, layout))) return;
    }
    Db::openPath(caminho, layout);
}

Db Db::openExisting(const QString& path) {
    if (!QFileInfo::exists(path))
        throw DbError(QStringLiteral("Arquivo de dados não encontrado: ") + QFileInfo(path).fileName());
    Db db(openHandle(path, false, 0), path, nullptr);
    interno::escutaMudancas(db.handle());
    return db;
}

Db::Db(Db&& o) noexcept
    : db_(std::exchange(o.db_, nullptr)), path_(std::move(o.path_)), layout_(o.layout_),
      schema_(std::move(o.schema_)), guarda_(std::exchange(o.guarda_, nullptr)), tabelas_(std::move(o.tabelas_)),
      chaveGuarda_(std::move(o.chaveGuarda_)), dispositivo_(o.dispositivo_), inode_(o.inode_),
      comandos_(std::exchange(o.comandos_, nullptr)) {}

Db& Db::operator=(Db&& o) noexcept {
    if (this != &o) {
        solta();
        db_ = std::exchange(o.db_, nullptr);
        path_ = std::move(o.path_);
        layout_ = o.layout_;
        schema_ = std::move(o.schema_);
        guarda_ = std::exchange(o.guarda_, nullptr);
        tabelas_ = std::move(o.tabelas_);
        chaveGuarda_ = std::move(o.chaveGuarda_);
        dispositivo_ = o.dispositivo_;
        inode_ = o.inode_;
        comandos_ = std::exchange(o.comandos_, nullptr);
    }
    return *this;
}

Db::~Db() { solta(); }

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

qint64 Db::apagaAnunciando(const QString& table, const QString& keyColumn, const QString& where, const Params& params) {
    const std::vector<Row> apagadas =
        query(QStringLiteral("DELETE FROM %1 WHERE %2 RETURNING %3").arg(quoted(table), where, quoted(keyColumn)), params);
    if (apagadas.empty()) return 0;
    const QString arquivo = QFileInfo(path_).fileName();
    QStringList chaves;
    for (const Row& r : apagadas) {
        const QString chave = r.value(0).toString();
        if (!chaves.contains(chave)) chaves << chave;
    }
    Escuta* e = escutaDe(db_);
    for (const QString& chave : chaves) {
        if (e) e->apagados.push_back({arquivo, table, chave});
        else anunciaApagado(arquivo, table, chave);
    }
    // Outside a transaction the deletion is committed already: announced now.
    interno::anunciaConfirmadas(db_);
    return qint64(apagadas.size());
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
                      params, true);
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
    };
    std::map<QString, Preparado> preparados;  // by the row's column names
    const auto fecha = qScopeGuard([&] {
        for (auto& [chave, p] : preparados) sqlite3_finalize(p.st);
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
            const QByteArray sql = doArquivo(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                 .arg(quoted(table), names.join(u','), marks.join(u',')))
                                       .toUtf8();
            const EsquemaEmUso guarda(guarda_, schema_, layout_);
            if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &p.st, nullptr) != SQLITE_OK)
                throw DbError(errText(db_, path_));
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

qint64 Db::contagemMantida(const QString& table, const QString& nome) {
    const Table* t = layout_ ? layout_->table(table) : nullptr;
    const ContagemMantida* c = nullptr;
    if (t)
        for (const ContagemMantida& x : t->contagens)
            if (x.nome == nome) c = &x;
    if (!c) throw DbError(QStringLiteral("Contagem desconhecida em %1: %2.%3").arg(QFileInfo(path_).fileName(), table, nome));
    const QString sql = QStringLiteral("SELECT n FROM %1 WHERE nome = ?").arg(kTabelaContagens);
    const QVariant n = scalar(sql, {chaveContagem(*t, *c)});
    if (n.isValid()) return n.toLongLong();
    // Lost (the file emptied whole): counted once, under the write lock so that no write comes
    // between the count and its keeping.
    Transaction tx(*this);
    exec(QStringLiteral("INSERT OR IGNORE INTO %1 (nome, n) SELECT ?, (%2)").arg(kTabelaContagens, contagemCompleta(*t, *c)),
         {chaveContagem(*t, *c)});
    const qint64 contada = scalar(sql, {chaveContagem(*t, *c)}).toLongLong();
    tx.commit();
    return contada;
}

namespace {

// The kept sum of `nome` of a table of the layout, summed in full first when the file lacks it.
const SomaMantida& somaPronta(Db& db, const FileLayout* layout, const QString& path, const QString& table, const QString& nome,
                              QString* chave) {
    const Table* t = layout ? layout->table(table) : nullptr;
    const SomaMantida* sm = nullptr;
    if (t)
        for (const SomaMantida& x : t->somas)
            if (x.nome == nome) sm = &x;
    if (!sm) throw DbError(QStringLiteral("Soma desconhecida em %1: %2.%3").arg(QFileInfo(path).fileName(), table, nome));
    *chave = chaveSoma(*t, *sm);
    if (!db.first(QStringLiteral("SELECT 1 FROM %1 WHERE nome = ?").arg(kTabelaProntas), {*chave})) {
        // Lost (the file emptied whole): summed once, under the write lock so that no write comes
        // between the sum and its keeping.
        Transaction tx(db);
        if (!db.first(QStringLiteral("SELECT 1 FROM %1 WHERE nome = ?").arg(kTabelaProntas), {*chave})) somaCompleta(db, *t, *sm);
        tx.commit();
    }
    return *sm;
}

// A kept value of another form read in units, in cents when the sum keeps them so.
QString avulsoLido(const SomaMantida& s) { return s.emCentavos ? emCentavos(QStringLiteral("valor(avulso)")) : QStringLiteral("valor(avulso)"); }

// Adds one kept row (groups, units or a value of another form) to a sum read.
void somaLinha(Db::SomaLida& s, std::int64_t& unidades, const Row& r) {
    const auto soma = [&](std::int64_t u) {
        if (__builtin_add_overflow(unidades, u, &unidades) || unidades < -Money::kMax) throw ValorForaDoLimite();
    };
    s.grupos += r.value(0).toLongLong();
    if (r.value(3).toBool()) {
        // A sum past the integers was turned into a real by SQLite.
        const QVariant u = r.value(1);
        if (u.typeId() != QMetaType::LongLong && u.typeId() != QMetaType::Int) throw ValorForaDoLimite();
        soma(u.toLongLong());
    } else {
        std::int64_t u = 0;
        if (__builtin_mul_overflow(r.value(2).toLongLong(), r.value(0).toLongLong(), &u)) throw ValorForaDoLimite();
        soma(u);
    }
}

}  // namespace

Db::SomaLida Db::somaMantida(const QString& table, const QString& nome, const QString& condicao, const Params& valores) {
    QString chave;
    const SomaMantida& sm = somaPronta(*this, layout_, path_, table, nome, &chave);
    const QString onde = condicao.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(condicao);
    Params p{chave};
    p.insert(p.end(), valores.begin(), valores.end());
    SomaLida out;
    std::int64_t unidades = 0;
    forEach(QStringLiteral("SELECT n, unidades, %3, avulso IS NULL FROM %1 WHERE nome = ?%2").arg(kTabelaSomas, onde, avulsoLido(sm)), p,
            [&](const Row& r) { somaLinha(out, unidades, r); });
    out.soma = Money::fromUnits(unidades);
    return out;
}

std::vector<std::pair<QVariant, Db::SomaLida>> Db::somaMantidaPorChave(const QString& table, const QString& nome) {
    QString chave;
    const SomaMantida& sm = somaPronta(*this, layout_, path_, table, nome, &chave);
    std::vector<std::pair<QVariant, SomaLida>> out;
    std::int64_t unidades = 0;
    QVariant atual;
    bool primeira = true;
    const auto fecha = [&] {
        if (!primeira) out.back().second.soma = Money::fromUnits(unidades);
    };
    // In key order, each key's rows together.
    forEach(QStringLiteral("SELECT n, unidades, %2, avulso IS NULL, chave FROM %1 WHERE nome = ? AND n > 0 "
                           "ORDER BY nome, chave")
                .arg(kTabelaSomas, avulsoLido(sm)),
            {chave}, [&](const Row& r) {
                const QVariant k = r.value(4);
                if (primeira || !(k == atual) || k.isNull() != atual.isNull()) {
                    fecha();
                    out.emplace_back(k, SomaLida{});
                    unidades = 0;
                    atual = k;
                    primeira = false;
                }
                somaLinha(out.back().second, unidades, r);
            });
    fecha();
    return out;
}

QString Db::chavesMantidas(const QString& table, const QString& nome, const QString& condicao) {
    return QStringLiteral("SELECT chave FROM %1 WHERE nome = '%2.%3' AND n > 0%4")
        .arg(kTabelaSomas, quoted(table).mid(1).chopped(1), quoted(nome).mid(1).chopped(1),
             condicao.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(condicao));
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
