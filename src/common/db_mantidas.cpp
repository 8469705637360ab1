// Kept counts and sums: a table's declared counts (ContagemMantida) and sums (SomaMantida) are kept
// by triggers in the same transaction as every write, so a screen reads a figure of the whole
// history from a few rows; read back through Db::contagemMantida and Db::somaMantida.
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

using interno::quoted;

namespace {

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
    // Counted in full only when the file lacks the count: the statement would count every row
    // before its IGNORE.
    if (!db.first(QStringLiteral("SELECT 1 FROM %1 WHERE nome = ?").arg(kTabelaContagens), {chave}))
        db.exec(QStringLiteral("INSERT INTO %1 (nome, n) SELECT ?, (%2)").arg(kTabelaContagens, contagemCompleta(t, c)), {chave});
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

// Sums in full what the triggers keep from then on (inside the caller's transaction). Each value's
// form is read by formausual(), which gives what formaDoValor gives the triggers at a fraction of
// its cost: a first fill reads every row of the history.
void somaCompleta(Db& db, const Table& t, const SomaMantida& s) {
    const QString nome = chaveSoma(t, s);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE nome = ?").arg(kTabelaSomas), {nome});
    // k, a (a value in no usual form), u (its units): what formaDoValor gives, in cents when the sum
    // keeps them so.
    QString formas = QStringLiteral("SELECT k, CASE WHEN u IS NULL THEN v END AS a, coalesce(u, 0) AS u FROM "
                                    "(SELECT k, v, formausual(v) AS u FROM (%1))")
                         .arg(linhasDaSoma(t, s));
    if (s.emCentavos) formas = QStringLiteral("SELECT k, a, %1 AS u FROM (%2)").arg(emCentavos(QStringLiteral("u")), formas);
    db.exec(QStringLiteral("INSERT INTO %1 (nome, chave, avulso, n, unidades) SELECT ?, k, a, COUNT(*), SUM(u) FROM (%2) "
                           "GROUP BY k COLLATE BINARY, a COLLATE BINARY")
                .arg(kTabelaSomas, formas),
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

}  // namespace

bool interno::mantidasEmDia(const Table& t, const QSet<QString>& objetos) {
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
    return true;
}

void interno::criaMantidas(Db& db, const Table& t) {
    if (!t.contagens.empty())
        db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (nome TEXT PRIMARY KEY, n INTEGER NOT NULL)").arg(kTabelaContagens));
    for (const ContagemMantida& c : t.contagens) criaContagem(db, t, c);
    if (!t.somas.empty()) criaTabelasDeSomas(db);
    for (const SomaMantida& sm : t.somas) criaSoma(db, t, sm);
}

void interno::largaMantidas(Db& db, const Table& t) {
    const QSet<QString> objetos = [&] {
        QSet<QString> o;
        for (const Row& r : db.query(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table', 'trigger')")))
            o.insert(r.text(QStringLiteral("type")) + u':' + r.text(QStringLiteral("name")).toLower());
        return o;
    }();
    const auto larga = [&](const QString& nome) {
        if (objetos.contains(QStringLiteral("trigger:") + nome.toLower())) db.exec(QStringLiteral("DROP TRIGGER ") + quoted(nome));
    };
    for (const ContagemMantida& c : t.contagens) {
        for (const char* qual : {"i", "d", "ua", "ub"}) larga(gatilho(t, c, qual));
        if (objetos.contains(QStringLiteral("table:") + kTabelaContagens))
            db.exec(QStringLiteral("DELETE FROM %1 WHERE nome = ?").arg(kTabelaContagens), {chaveContagem(t, c)});
    }
    for (const SomaMantida& sm : t.somas) {
        for (const char* qual : {"i", "d", "u", "ua", "ub"}) larga(gatilhoSoma(t, sm, qual));
        if (objetos.contains(QStringLiteral("table:") + kTabelaProntas))
            db.exec(QStringLiteral("DELETE FROM %1 WHERE nome = ?").arg(kTabelaProntas), {chaveSoma(t, sm)});
    }
}

CargaEmMassa::CargaEmMassa(Db& db) : db_(db), tx_(db) {
    if (const FileLayout* layout = db_.layout())
        for (const Table& t : layout->tables) interno::largaMantidas(db_, t);
}

void CargaEmMassa::commit() {
    if (const FileLayout* layout = db_.layout())
        for (const Table& t : layout->tables) interno::criaMantidas(db_, t);
    tx_.commit();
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

}  // namespace cavoro
