#include "common/cadastro.h"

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

std::optional<Row> leRegistro(const FileLayout& arquivo, const QString& cd, Carimbo* carimbo) {
    if (cd.isEmpty()) {
        if (carimbo) *carimbo = {};
        return std::nullopt;
    }
    const Db db = Db::open(arquivo);
    if (!carimbo) return db.first(QStringLiteral("SELECT * FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"), {cd});
    // Every row of the code (an old file may hold two) in one read: the first is the record.
    std::vector<Row> linhas =
        db.query(QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada WHERE cd = ? ORDER BY rowid"), {cd});
    *carimbo = Carimbo::deLinhas(db, kTabelaCadastro, QStringLiteral("cd"), cd, linhas);
    if (linhas.empty()) return std::nullopt;
    return std::move(linhas.front());
}

QString procuraCodigo(const FileLayout& arquivo, const QString& col, const QString& valor) {
    const Db db = Db::open(arquivo);
    return primeiroCodigo(db,
                          QStringLiteral("SELECT cd FROM cada WHERE %1 ORDER BY rowid LIMIT 1").arg(tabela(arquivo, col).igual(col)),
                          {valor});
}

namespace {

// A value as the file keeps it, for comparing what a save would write with what is stored.
QString comoGuardado(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

}  // namespace

QString gravaRegistro(const FileLayout& arquivo, const QString& cdDado, const Fields& campos, Carimbo* carregado,
                      const QStringList& selo) {
    Db db = Db::open(arquivo);
    Transaction tx(db);
    if (carregado && !cdDado.isEmpty()) carregado->confere(db, cdDado);
    const QString cd = cdDado.isEmpty() ? db.nextCode(kTabelaCadastro, QStringLiteral("cd")) : cdDado;

    QSet<QString> escritas{QStringLiteral("cd")};
    for (const auto& [nome, valor] : campos) escritas.insert(nome.toLower());

    Fields linha;
    linha.emplace_back(QStringLiteral("cd"), cd);
    // Columns the form does not write come over from the old row unchanged.
    const auto antiga = db.first(QStringLiteral("SELECT * FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"), {cd});
    if (antiga && !cdDado.isEmpty()) {
        bool igual = true;
        for (const auto& [nome, valor] : campos) {
            if (selo.contains(nome, Qt::CaseInsensitive) || nome.compare(QStringLiteral("cd"), Qt::CaseInsensitive) == 0) continue;
            if (!antiga->names().contains(nome, Qt::CaseInsensitive) || comoGuardado(antiga->value(nome)) != comoGuardado(valor)) {
                igual = false;
                break;
            }
        }
        if (igual) {
            tx.commit();
            return cd;
        }
    }
    if (antiga) {
        for (int i = 0; i < antiga->size(); ++i) {
            const QString nome = antiga->names().at(i);
            if (escritas.contains(nome.toLower())) continue;
            linha.emplace_back(nome, antiga->value(i));
        }
    }
    for (const auto& c : campos)
        if (c.first.compare(QStringLiteral("cd"), Qt::CaseInsensitive) != 0) linha.push_back(c);

    db.exec(QStringLiteral("DELETE FROM cada WHERE cd = ?"), {cd});
    db.insert(kTabelaCadastro, linha);
    Carimbo novo = carregado ? Carimbo::le(db, kTabelaCadastro, QStringLiteral("cd"), cd) : Carimbo();
    tx.commit();
    if (carregado) *carregado = std::move(novo);
    return cd;
}

bool apagaRegistro(const FileLayout& arquivo, const QString& cd) {
    Db db = Db::open(arquivo);
    const bool apagou =
        db.exec(QStringLiteral("DELETE FROM cada WHERE rowid = (SELECT rowid FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1)"),
                {cd}) > 0;
    if (apagou) anunciaApagado(arquivo.fileName, kTabelaCadastro, cd);
    return apagou;
}

std::vector<Row> dezMaisNovos(const FileLayout& arquivo) {
    const Db db = Db::open(arquivo);
    return db.query(QStringLiteral("SELECT * FROM cada ORDER BY cd DESC LIMIT 10"));
}

std::vector<Row> pesquisaParte(const FileLayout& arquivo, const QString& col, const QString& texto) {
    const Db db = Db::open(arquivo);
    const Table& t = tabela(arquivo, col);
    return db.query(QStringLiteral("SELECT %1 FROM cada WHERE %2 ORDER BY %3, cd").arg(t.colunas(), t.parece(col), t.ordem(col)),
                    {contem(texto)});
}

std::vector<Row> todosRegistros(const FileLayout& arquivo, const QString& ordem) {
    const Db db = Db::open(arquivo);
    const Table& t = tabela(arquivo, ordem);
    return db.query(QStringLiteral("SELECT %1 FROM cada ORDER BY %2, cd").arg(t.colunas(), t.ordem(ordem)));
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

}  // namespace cavoro
