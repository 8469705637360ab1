// Text comparison and money in SQL: what every data-file connection installs under names of our
// own, the folded key columns beside indexed text columns, and the guard that keeps every write
// to such a table inside Db::insert and Db::update (so a key always matches its text).
#include "common/db_interno.h"
#include "common/textfold.h"

#include <QFileInfo>
#include <optional>
#include <sqlite3.h>

namespace cavoro {
namespace {

// ---- SQL functions

int collateTexto(void*, int n1, const void* a, int n2, const void* b) {
    return comparaTexto(std::string_view(static_cast<const char*>(a), size_t(n1)),
                        std::string_view(static_cast<const char*>(b), size_t(n2)));
}

std::string_view textoDe(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string_view(reinterpret_cast<const char*>(t), size_t(sqlite3_value_bytes(v))) : std::string_view();
}

// chave(x): the folded key of a text (Null stays Null).
void chaveFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string k = chaveUtf8(textoDe(argv[0]));
    sqlite3_result_text(ctx, k.data(), int(k.size()), SQLITE_TRANSIENT);
}

// chavenome(x): the folded key of a name as the register editors keep it (Null stays Null).
void chaveNomeFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string_view t = textoDe(argv[0]);
    const QByteArray k = chaveNome(QString::fromUtf8(t.data(), qsizetype(t.size()))).toUtf8();
    sqlite3_result_text(ctx, k.constData(), int(k.size()), SQLITE_TRANSIENT);
}

// parece(x, pattern): LIKE with "%" and "_", "\" escaping, case and accents ignored.
void pareceFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, casaLike(textoDe(argv[1]), textoDe(argv[0]), U'\\') ? 1 : 0);
}

// The usual stored text ("12", "-3,5", "1.234,56": sign, digits, dots before the comma, at most
// four decimals, no blanks) read straight from its bytes, as Money::fromText reads it: sums go
// over every row of a file. Anything else (blanks, more decimals, long numbers) says no and
// takes the full rule.
std::optional<std::int64_t> unidadesSimples(std::string_view t) {
    if (t.empty() || t.size() > 20) return std::nullopt;
    size_t i = 0;
    bool neg = false;
    if (t[0] == '-' || t[0] == '+') {
        neg = t[0] == '-';
        i = 1;
    }
    std::int64_t inteiro = 0, fracao = 0;
    int digitos = 0, decimais = 0;
    bool virgula = false, algum = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            algum = true;
            if (virgula) {
                if (++decimais > 4) return std::nullopt;
                fracao = fracao * 10 + (c - '0');
            } else {
                if (++digitos > 14) return std::nullopt;
                inteiro = inteiro * 10 + (c - '0');
            }
        } else if (c == ',' && !virgula) {
            virgula = true;
        } else if (c == '.' && !virgula) {
            continue;
        } else if (c == ',' || c == '.' || c == '-' || c == '+' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            return std::int64_t(0);  // no number: read as zero
        } else {
            return std::nullopt;  // blanks, other characters: the full rule decides
        }
    }
    if (!algum) return std::int64_t(0);
    for (int d = decimais; d < 4; ++d) fracao *= 10;
    const std::int64_t u = inteiro * Money::kScale + fracao;
    return neg ? -u : u;
}

// A stored money or quantity value in units (ten-thousandths): Brazilian text, or a number kept
// by an older writer. Null and text that is no number are zero. Throws ValorForaDoLimite.
std::int64_t unidades(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return 0;
    case SQLITE_INTEGER: return Money::fromInt(sqlite3_value_int64(v)).units();
    case SQLITE_FLOAT: return Money::fromStoredNumber(sqlite3_value_double(v)).units();
    default: {
        const std::string_view t = textoDe(v);
        if (const auto u = unidadesSimples(t)) return *u;
        return Money::fromText(QString::fromUtf8(t.data(), qsizetype(t.size()))).units();
    }
    }
}

// valor(x): the money or quantity text as integer units, for comparisons and ordering.
void valorFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    try {
        sqlite3_result_int64(ctx, unidades(argv[0]));
    } catch (const DbError& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// formausual(x): the units of a value in the usual stored form as the kept sums' triggers read it
// in plain SQL (db_mantidas.cpp: Null, or a text of 1 to 20 characters of digits, dots and
// commas, a sign only first, at least one digit, at most 14 digits before the comma and 4 after
// it, nothing after a second comma or a dot after the comma), Null for a value in any other form.
// It lets a kept sum be summed in full from many rows at the cost of one call per row; it gives
// what those triggers give, value for value.
void formaUsualFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_int64(ctx, 0); return;
    case SQLITE_TEXT: break;
    default: sqlite3_result_null(ctx); return;
    }
    const std::string_view t = textoDe(argv[0]);
    if (t.empty() || t.size() > 20) return sqlite3_result_null(ctx);
    std::int64_t inteiro = 0, fracao = 0;
    int digitos = 0, decimais = 0;
    bool virgula = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            if (virgula) {
                ++decimais;
                if (decimais <= 4) fracao = fracao * 10 + (c - '0');
            } else {
                ++digitos;
                if (digitos <= 14) inteiro = inteiro * 10 + (c - '0');
            }
        } else if (c == '-') {
            if (i != 0) return sqlite3_result_null(ctx);
        } else if (c == ',') {
            if (virgula) return sqlite3_result_null(ctx);
            virgula = true;
        } else if (c == '.') {
            if (virgula) return sqlite3_result_null(ctx);
        } else {
            return sqlite3_result_null(ctx);
        }
    }
    if (digitos + decimais == 0 || digitos > 14 || decimais > 4) return sqlite3_result_null(ctx);
    for (int d = decimais; d < 4; ++d) fracao *= 10;
    const std::int64_t u = inteiro * Money::kScale + fracao;
    sqlite3_result_int64(ctx, t[0] == '-' ? -u : u);
}

// somavalor(x): the exact sum of valor(x) over the rows, integer units; 0 over no rows. A sum
// out of range is an error, never a wrap.
struct Soma {
    std::int64_t total;
    bool estouro;
};

void somaPasso(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* s = static_cast<Soma*>(sqlite3_aggregate_context(ctx, sizeof(Soma)));
    if (!s) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (s->estouro) return;
    try {
        if (__builtin_add_overflow(s->total, unidades(argv[0]), &s->total) || s->total < -Money::kMax)
            throw ValorForaDoLimite();
    } catch (const DbError& e) {
        s->estouro = true;
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void somaFim(sqlite3_context* ctx) {
    auto* s = static_cast<Soma*>(sqlite3_aggregate_context(ctx, 0));
    if (s && s->estouro) {
        sqlite3_result_error(ctx, ValorForaDoLimite().what(), -1);
        return;
    }
    sqlite3_result_int64(ctx, s ? s->total : 0);
}

// ---- Key columns and the write guard

thread_local int escritaPermitida = 0;

bool ehChave(const QString& c) {
    return c.endsWith(QStringLiteral("_k"), Qt::CaseInsensitive) || c.endsWith(QStringLiteral("_n"), Qt::CaseInsensitive);
}

bool temChaves(const Table& t) {
    for (const QStringList& ix : t.indexes)
        for (const QString& c : ix)
            if (ehChave(c)) return true;
    return false;
}

// Prepare-time check of a plain connection (its own file, schema "main").
int guarda(void* dados, int acao, const char* a1, const char* a2, const char* banco, const char*) {
    if (banco && qstrcmp(banco, "main") != 0) return SQLITE_OK;
    return interno::guardaChaves(static_cast<const FileLayout*>(dados), acao, a1, a2);
}

QString aspas(const QString& ident) { return u'"' + ident + u'"'; }

}  // namespace

namespace interno {

void instalaFuncoes(sqlite3* db, const FileLayout* layout) {
    sqlite3_create_collation(db, "TEXTO", SQLITE_UTF8, nullptr, collateTexto);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function(db, "chave", 1, flags, nullptr, chaveFn, nullptr, nullptr);
    sqlite3_create_function(db, "chavenome", 1, flags, nullptr, chaveNomeFn, nullptr, nullptr);
    sqlite3_create_function(db, "parece", 2, flags, nullptr, pareceFn, nullptr, nullptr);
    sqlite3_create_function(db, "valor", 1, flags, nullptr, valorFn, nullptr, nullptr);
    sqlite3_create_function(db, "somavalor", 1, flags, nullptr, nullptr, somaPasso, somaFim);
    sqlite3_create_function(db, "formausual", 1, flags, nullptr, formaUsualFn, nullptr, nullptr);
    if (layout) sqlite3_set_authorizer(db, guarda, const_cast<FileLayout*>(layout));
}

// An INSERT into a table with key columns, or an UPDATE of a text column that has a key or of a
// key itself, must come from Db::insert/update.
int guardaChaves(const FileLayout* layout, int acao, const char* tabela, const char* coluna) {
    if (escritaPermitida > 0 || !layout || (acao != SQLITE_INSERT && acao != SQLITE_UPDATE)) return SQLITE_OK;
    const Table* t = tabela ? layout->table(QString::fromUtf8(tabela)) : nullptr;
    if (!t || !temChaves(*t)) return SQLITE_OK;
    if (acao == SQLITE_INSERT) return SQLITE_DENY;
    const QString col = QString::fromUtf8(coluna);
    for (const Chave& k : chavesDe(*t))
        if (k.coluna.compare(col, Qt::CaseInsensitive) == 0 || k.chave.compare(col, Qt::CaseInsensitive) == 0)
            return SQLITE_DENY;
    return SQLITE_OK;
}

std::vector<Chave> chavesDe(const Table& t) {
    std::vector<Chave> out;
    for (const QStringList& ix : t.indexes)
        for (const QString& c : ix) {
            if (!ehChave(c)) continue;
            const Column* base = t.column(c.chopped(2));
            if (!base || (base->kind != Kind::Text && base->kind != Kind::Memo))
                throw DbError(QStringLiteral("Chave sem coluna de texto: %1.%2").arg(t.name, c));
            bool ja = false;
            for (const Chave& k : out) ja = ja || k.chave.compare(c, Qt::CaseInsensitive) == 0;
            if (!ja) out.push_back({base->name, c, c.endsWith(QStringLiteral("_n"), Qt::CaseInsensitive)});
        }
    return out;
}

Fields comChaves(const Table* t, const Fields& campos) {
    if (!t || !temChaves(*t)) return campos;
    const std::vector<Chave> chaves = chavesDe(*t);
    Fields out;
    out.reserve(campos.size() + chaves.size());
    for (const auto& f : campos) {
        bool ehChave = false;
        for (const Chave& k : chaves) ehChave = ehChave || k.chave.compare(f.first, Qt::CaseInsensitive) == 0;
        if (!ehChave) out.push_back(f);
    }
    for (const Chave& k : chaves)
        for (const auto& [nome, valor] : campos)
            if (nome.compare(k.coluna, Qt::CaseInsensitive) == 0) {
                out.emplace_back(k.chave, valor.isNull() ? QVariant()
                                                         : QVariant(k.nome ? chaveNome(valor.toString()) : chave(valor.toString())));
                break;
            }
    return out;
}

bool escritaPermitidaAgora() { return escritaPermitida > 0; }

PermiteEscrita::PermiteEscrita() { ++escritaPermitida; }
PermiteEscrita::~PermiteEscrita() { --escritaPermitida; }

void completaChaves(Db& db, const Table& t, const QSet<QString>& existentes) {
    PermiteEscrita permite;
    for (const Chave& k : chavesDe(t)) {
        if (existentes.contains(k.chave.toLower())) continue;
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(aspas(t.name), aspas(k.chave)));
        db.exec(QStringLiteral("UPDATE %1 SET %2 = %3(%4)")
                    .arg(aspas(t.name), aspas(k.chave), k.nome ? QStringLiteral("chavenome") : QStringLiteral("chave"), aspas(k.coluna)));
    }
}

}  // namespace interno

// ---- The rule as SQL text, for code that picks a column at run time

QString Table::chaveDe(const QString& col) const {
    for (const interno::Chave& k : interno::chavesDe(*this))
        if (!k.nome && k.coluna.compare(col, Qt::CaseInsensitive) == 0) return k.chave;
    return {};
}

QString Table::igual(const QString& col) const {
    const Column* c = column(col);
    if (!c) throw DbError(QStringLiteral("Coluna inexistente: ") + col);
    const QString k = chaveDe(c->name);
    if (!k.isEmpty()) return aspas(k) + QStringLiteral(" = chave(?)");
    if (c->kind == Kind::Text || c->kind == Kind::Memo) return aspas(c->name) + QStringLiteral(" = ? COLLATE TEXTO");
    return aspas(c->name) + QStringLiteral(" = ?");
}

QString Table::ordem(const QString& col) const {
    const Column* c = column(col);
    if (!c) throw DbError(QStringLiteral("Coluna inexistente: ") + col);
    const QString k = chaveDe(c->name);
    if (!k.isEmpty()) return aspas(k);
    if (c->kind == Kind::Text || c->kind == Kind::Memo) return aspas(c->name) + QStringLiteral(" COLLATE TEXTO");
    return aspas(c->name);
}

QString Table::parece(const QString& col) const {
    const Column* c = column(col);
    if (!c) throw DbError(QStringLiteral("Coluna inexistente: ") + col);
    const QString k = chaveDe(c->name);
    return QStringLiteral("parece(%1, ?)").arg(aspas(k.isEmpty() ? c->name : k));
}

QString Table::colunas() const {
    QStringList l;
    for (const Column& c : columns) l << aspas(c.name);
    return l.join(u',');
}

// ---- Money from SQL

Money moneyOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return Money();
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return Money::fromUnits(v.toLongLong());
    throw DbError(QStringLiteral("Soma de valores fora do padrão: use valor() ou somavalor()."));
}

Money Db::money(const QString& sql, const Params& params) const { return moneyOf(scalar(sql, params)); }

}  // namespace cavoro
