#include "common/cadastro.h"

#include "common/dates.h"
#include "common/textfold.h"

#include <QRegularExpression>
#include <QSet>

namespace cavoro {
namespace {

// Column names come from the program, never from what the user types; they are still checked to
// be plain names of the file's table before they go into a statement's text.
const Table& tabela(const FileLayout& arquivo, const QString& nome) {
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const Table* t = arquivo.table(kTabelaCadastro);
    if (!simples.match(nome).hasMatch() || !t || !t->column(nome))
        throw DbError(QStringLiteral("Coluna desconhecida em %1: %2").arg(arquivo.fileName, nome));
    return *t;
}

QString primeiroCodigo(const Db& db, const QString& sql, const Params& p = {}) {
    const QVariant v = db.scalar(sql, p);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

}  // namespace

int contaRegistros(const FileLayout& arquivo) {
    const Db db = Db::open(arquivo);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toInt();
}

std::optional<Row> leRegistro(const FileLayout& arquivo, const QString& cd, Carimbo* carimbo, qint64 linha) {
    if (cd.isEmpty()) {
        if (carimbo) *carimbo = {};
        return std::nullopt;
    }
    const Db db = Db::open(arquivo);
    // The row asked for (a list's line), else the first row of the code: the record is its row.
    std::optional<Row> r =
        linha > 0 ? db.first(QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada WHERE rowid = ? AND cd = ?"),
                             {linha, cd})
                  : db.first(QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"),
                             {cd});
    if (carimbo)
        *carimbo = r ? Carimbo::daLinha(db, kTabelaCadastro, QStringLiteral("cd"), *r)
                     : Carimbo::deLinhas(db, kTabelaCadastro, QStringLiteral("cd"), cd, {});
    return r;
}

QString procuraCodigo(const FileLayout& arquivo, const QString& col, const QString& valor, qint64* linha) {
    const Db db = Db::open(arquivo);
    const auto r = db.first(
        QStringLiteral("SELECT rowid, cd FROM cada WHERE %1 ORDER BY rowid LIMIT 1").arg(tabela(arquivo, col).igual(col)), {valor});
    if (linha) *linha = r ? r->integer(QStringLiteral("rowid")) : 0;
    return r ? r->text(QStringLiteral("cd")) : QString();
}

qint64 gravaLinha(Db& db, const QString& tabela, const QString& coluna, const QString& cd, const Fields& campos,
                  const Carimbo* carregado) {
    Fields linha;
    linha.emplace_back(coluna, cd);
    for (const auto& c : campos)
        if (c.first.compare(coluna, Qt::CaseInsensitive) != 0) linha.push_back(c);
    // The row the editor loaded; without a stamp (a caller that keeps none) the first of the code.
    QVariant rowid;
    if (carregado && carregado->linha() > 0) rowid = carregado->linha();
    else if (!cd.isEmpty())
        rowid = db.scalar(QStringLiteral("SELECT rowid FROM \"%1\" WHERE \"%2\" = ? ORDER BY rowid LIMIT 1").arg(tabela, coluna), {cd});
    // Rewritten in place: the columns not written stay as stored, and another row of the same
    // code (an old file may hold two) is never touched.
    if (rowid.isValid() && !rowid.isNull() && db.update(tabela, linha, QStringLiteral("rowid = ?"), {rowid}) > 0)
        return rowid.toLongLong();
    db.insert(tabela, linha);
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

namespace {

// A value as the file keeps it, for comparing what a save would write with what is stored.
QString comoGuardado(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

}  // namespace

Fields camposMudados(const Db& db, const QString& cd, const Fields& campos, qint64 linha, const QStringList& selo) {
    const std::optional<Row> r =
        linha > 0
            ? db.first(QStringLiteral("SELECT * FROM cada WHERE rowid = ?"), {linha})
            : db.first(QStringLiteral("SELECT * FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"), {cd});
    if (!r) return campos;
    Fields out, selados;
    for (const auto& [nome, valor] : campos) {
        if (nome.compare(QStringLiteral("cd"), Qt::CaseInsensitive) == 0) continue;
        if (selo.contains(nome, Qt::CaseInsensitive)) selados.emplace_back(nome, valor);
        else if (!r->names().contains(nome, Qt::CaseInsensitive) || comoGuardado(r->value(nome)) != comoGuardado(valor))
            out.emplace_back(nome, valor);
    }
    if (!out.empty()) out.insert(out.end(), selados.begin(), selados.end());
    return out;
}

QString gravaRegistro(const FileLayout& arquivo, const QString& cdDado, const Fields& campos, Carimbo* carregado,
                      const QStringList& selo) {
    Db db = Db::open(arquivo);
    Transaction tx(db);
    if (carregado && !cdDado.isEmpty()) carregado->confere(db, cdDado);
    // Only what differs from the stored row is written; saved as it is stored, nothing is (the day
    // of its last change stays).
    const Fields escritos = cdDado.isEmpty() ? campos : camposMudados(db, cdDado, campos, carregado ? carregado->linha() : 0, selo);
    if (!cdDado.isEmpty() && escritos.empty()) {
        tx.commit();
        return cdDado;
    }
    const QString cd = cdDado.isEmpty() ? db.nextCode(kTabelaCadastro, QStringLiteral("cd")) : cdDado;
    const qint64 rowid = gravaLinha(db, kTabelaCadastro, QStringLiteral("cd"), cd, escritos,
                                    carregado && !cdDado.isEmpty() ? carregado : nullptr);
    Carimbo novo = carregado ? Carimbo::daLinha(db, kTabelaCadastro, QStringLiteral("cd"), rowid) : Carimbo();
    tx.commit();
    if (carregado) *carregado = std::move(novo);
    return cd;
}

void mantemGuardado(Fields& campos, const Row& guardado) {
    for (auto& [coluna, valor] : campos) {
        if (!guardado.has(coluna)) continue;
        const QVariant antes = guardado.value(coluna);
        const bool data = valor.typeId() == QMetaType::QDate || antes.typeId() == QMetaType::QDate;
        const bool igual = data ? guardado.date(coluna) == (valor.typeId() == QMetaType::QDate ? valor.toDate() : leData(valor.toString()))
                                : valor.toString() == guardado.text(coluna);
        if (igual) valor = antes;
    }
}

bool reescreveSeMudou(Db& db, const QString& tabela, const QString& coluna, const QString& chave,
                      const std::function<void()>& escreve) {
    const QString sql = QStringLiteral("SELECT * FROM \"%1\" WHERE \"%2\" = ? ORDER BY rowid").arg(tabela, coluna);
    // Each value with its kind: a Null is not an empty text, a number not its digits.
    const auto guardadas = [&] {
        QStringList out;
        for (const Row& r : db.query(sql, {chave}))
            for (int i = 0; i < r.size(); ++i) {
                const QVariant& v = r.at(i);
                out << (v.isNull() ? QStringLiteral("\x01") : QString::number(v.typeId()) + u':' + v.toString());
            }
        return out;
    };
    const QStringList antes = guardadas();
    Transaction parte(db);
    escreve();
    if (guardadas() == antes) return false;  // the savepoint is undone
    parte.commit();
    return true;
}

void apagaLinha(Db& db, const Carimbo& listado) {
    listado.confere(db, listado.chave());
    const qint64 n = listado.linha() > 0
                         ? db.exec(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(listado.tabela()), {listado.linha()})
                         : 0;
    if (n == 0) throw RegistroMudou(true);
}

void apagaRegistro(const FileLayout& arquivo, const Carimbo& listado) {
    Db db = Db::open(arquivo);
    Transaction tx(db);
    apagaLinha(db, listado);
    tx.commit();
    anunciaApagado(listado);
}

std::vector<Nomeado> nomesListados(const Db& db, const QString& coluna, const QString& resto, const Params& p) {
    std::vector<Nomeado> out;
    db.forEach(QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada ") + resto, p, [&](const Row& r) {
        out.push_back({r.text(coluna), r, Carimbo::daLinha(db, kTabelaCadastro, coluna, r)});
    });
    return out;
}

std::vector<Row> dezMaisNovos(const FileLayout& arquivo) {
    const Db db = Db::open(arquivo);
    return db.query(QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada ORDER BY cd DESC, rowid DESC LIMIT 10"));
}

std::vector<Row> pesquisaParte(const FileLayout& arquivo, const QString& col, const QString& texto) {
    const Db db = Db::open(arquivo);
    const Table& t = tabela(arquivo, col);
    return db.query(QStringLiteral("SELECT %1 FROM cada WHERE %2 ORDER BY %3, cd, rowid").arg(Carimbo::colunas(), t.parece(col), t.ordem(col)),
                    {contem(texto)});
}

std::vector<Row> todosRegistros(const FileLayout& arquivo, const QString& ordem) {
    const Db db = Db::open(arquivo);
    const Table& t = tabela(arquivo, ordem);
    return db.query(QStringLiteral("SELECT %1 FROM cada ORDER BY %2, cd, rowid").arg(Carimbo::colunas(), t.ordem(ordem)));
}

Passo navega(const FileLayout& arquivo, Movimento m, const QString& nr, const QString& col) {
    const Db db = Db::open(arquivo);
    tabela(arquivo, col);  // checked: a plain column of the file's table
    // Codes and sale numbers are digit texts of one width: compared and ordered exactly.
    const QString c = u'"' + col + u'"';
    const auto um = [&](const char* sql, const Params& p = {}) {
        return primeiroCodigo(db, QString::fromLatin1(sql).arg(c), p);
    };
    const auto extremo = [&](bool primeiro) {
        const QString cd = primeiro ? um("SELECT %1 FROM cada WHERE %1 IS NOT NULL ORDER BY %1 LIMIT 1")
                                    : um("SELECT %1 FROM cada WHERE %1 IS NOT NULL ORDER BY %1 DESC LIMIT 1");
        // An empty file leaves the code as it was; the editor's load then finds nothing.
        return Passo{true, cd.isEmpty() ? nr : cd};
    };
    switch (m) {
    case Movimento::Primeiro: return extremo(true);
    case Movimento::Ultimo: return extremo(false);
    case Movimento::Anterior: {
        if (nr.isEmpty()) return {};
        if (um("SELECT %1 FROM cada WHERE %1 = ? LIMIT 1", {nr}).isEmpty())
            return Passo{true, nr};  // the record is gone: the code stays and nothing loads
        const QString antes = um("SELECT %1 FROM cada WHERE %1 < ? ORDER BY %1 DESC LIMIT 1", {nr});
        if (antes.isEmpty()) return {};
        return Passo{true, antes};
    }
    case Movimento::Proximo: {
        if (nr.isEmpty()) return {};
        if (um("SELECT %1 FROM cada WHERE %1 = ? LIMIT 1", {nr}).isEmpty())
            return extremo(true);  // the record is gone: the first one is shown
        const QString depois = um("SELECT %1 FROM cada WHERE %1 > ? ORDER BY %1 LIMIT 1", {nr});
        if (depois.isEmpty()) return {};
        return Passo{true, depois};
    }
    }
    return {};
}

Passo navegaLinha(const FileLayout& arquivo, Movimento m, const QString& nr, qint64 linha) {
    // No row loaded (a new record, a record kept in many rows): the step by code.
    if (linha <= 0) return navega(arquivo, m, nr);
    const Db db = Db::open(arquivo);
    // Codes are digit texts of one width, compared exactly; within a code, the rows in the order
    // stored. Each step is one range of the code index (which holds the rowid).
    const auto passo = [&](const char* sql, const Params& p = {}) -> std::optional<Passo> {
        const auto r = db.first(QString::fromLatin1(sql), p);
        if (!r) return std::nullopt;
        return Passo{true, r->text(QStringLiteral("cd")), r->integer(QStringLiteral("rowid"))};
    };
    const auto extremo = [&](bool primeiro) {
        const auto p = primeiro ? passo("SELECT rowid, cd FROM cada WHERE cd IS NOT NULL ORDER BY cd, rowid LIMIT 1")
                                : passo("SELECT rowid, cd FROM cada WHERE cd IS NOT NULL ORDER BY cd DESC, rowid DESC LIMIT 1");
        // An empty file leaves the code as it was; the editor's load then finds nothing.
        return p ? *p : Passo{true, nr};
    };
    switch (m) {
    case Movimento::Primeiro: return extremo(true);
    case Movimento::Ultimo: return extremo(false);
    case Movimento::Anterior:
    case Movimento::Proximo: {
        if (nr.isEmpty()) return {};
        const auto aqui = db.first(QStringLiteral("SELECT rowid FROM cada WHERE rowid = ? AND cd = ?"), {linha, nr});
        const bool proximo = m == Movimento::Proximo;
        // The record is gone: going back keeps the code and loads nothing, going on shows the first.
        if (!aqui) return proximo ? extremo(true) : Passo{true, nr};
        const Params p{nr, aqui->integer(QStringLiteral("rowid"))};
        const auto mesmo = proximo ? passo("SELECT rowid, cd FROM cada WHERE cd = ? AND rowid > ? ORDER BY rowid LIMIT 1", p)
                                   : passo("SELECT rowid, cd FROM cada WHERE cd = ? AND rowid < ? ORDER BY rowid DESC LIMIT 1", p);
        if (mesmo) return *mesmo;
        const auto outro = proximo ? passo("SELECT rowid, cd FROM cada WHERE cd > ? ORDER BY cd, rowid LIMIT 1", {nr})
                                   : passo("SELECT rowid, cd FROM cada WHERE cd < ? ORDER BY cd DESC, rowid DESC LIMIT 1", {nr});
        return outro ? *outro : Passo{};
    }
    }
    return {};
}

}  // namespace cavoro
