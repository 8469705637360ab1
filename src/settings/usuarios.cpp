/*
 * Keeps users and their rights in one table, `cada`, where a user is a group of rows sharing `cd`:
 * one row per right, each repeating the user's own columns. Saving therefore deletes and reinserts
 * the whole group, and loading takes the user from the first row and the rights from all of them.
 * `Carimbo` stamps travel from loading or listing to saving or deleting, where they are checked
 * before rows change. Sign-in reads the same rows and tests the password once per user.
 */
#include "settings/usuarios.h"

#include "common/db.h"
#include "common/secrets.h"
#include "common/textfold.h"
#include "settings/arquivos.h"

#include <QSet>
#include <algorithm>

namespace cavoro {
namespace {

const QString kSim = QStringLiteral("SIM");

// The user's own columns, repeated on each of the user's rows, and the fields they hold.
constexpr std::pair<const char*, QString Usuario::*> kColunas[] = {
    {"cd", &Usuario::cd}, {"a1", &Usuario::a1}, {"a2", &Usuario::a2}, {"a3", &Usuario::a3}, {"c1", &Usuario::c1},
    {"c2", &Usuario::c2}, {"z1", &Usuario::z1}, {"z2", &Usuario::z2}, {"z3", &Usuario::z3}, {"z4", &Usuario::z4},
    {"z5", &Usuario::z5}, {"z6", &Usuario::z6}, {"z7", &Usuario::z7}};

// `kColunas` drives this write and the read in `carregaUsuario`, so a column added there is both
// saved and loaded.
Fields colunasProprias(const Usuario& u) {
    Fields f;
    for (const auto& [coluna, campo] : kColunas) f.emplace_back(QString::fromLatin1(coluna), u.*campo);
    return f;
}

// Separator lines come back as well, since they are stored as rows; `rowid` settles equal values
// of `ordem`.
std::vector<Direito> direitosDe(const Db& db, const QString& cd) {
    std::vector<Direito> out;
    db.forEach(QStringLiteral("SELECT modulo, operacao, permissao FROM cada WHERE cd = ? ORDER BY ordem, rowid"), {cd},
               [&](const Row& r) {
                   out.push_back({r.text(QStringLiteral("modulo")), r.text(QStringLiteral("operacao")),
                                  r.text(QStringLiteral("permissao"))});
               });
    return out;
}

}  // namespace

// The full set of rights in display order, each granted, built once. Shorter lists are prefixes of
// `quatro`, so the order of its operations matters: `tres` lacks Editar and `um` is Acesso alone.
const std::vector<Direito>& listaDireitos() {
    static const std::vector<Direito> lista = [] {
        const QStringList quatro{operacao::Acesso, operacao::Gravar, operacao::Apagar, operacao::Editar};
        const QStringList tres = quatro.mid(0, 3);
        const QStringList um = quatro.mid(0, 1);
        const std::vector<std::pair<QString, QStringList>> areas{
            {area::Orcamento, quatro},        {area::Vendas, quatro},
            {area::OrdServicos, quatro},     {area::NotaFiscal, tres},
            {area::Caixa, quatro},            {area::FluxoDeCaixa, um},
            {area::ContasAPagar, quatro},   {area::ContasAReceber, quatro},
            {area::ReciboAvulso, quatro},    {area::Resultados, um},
            {area::BoletoBancario, um},      {area::Clientes, quatro},
            {area::Fornecedores, quatro},     {area::Produtos, quatro},
            {area::Servicos, quatro},         {area::Usuarios, quatro},
            {area::Empresa, um},              {area::Estoque, quatro},
            {area::Agenda, quatro},           {area::Sms, um},
            {area::LojaVirtual, um},         {area::Relatorios, um},
        };
        std::vector<Direito> l;
        for (size_t i = 0; i < areas.size(); ++i) {
            for (const QString& op : areas[i].second) l.push_back({areas[i].first, op, kSim});
            // A blank line goes between areas, with none after the last: 22 areas hold 66 rights,
            // and 21 separators make 87 entries.
            if (i + 1 < areas.size()) l.push_back({QStringLiteral("  "), QString(), QString()});
        }
        return l;
    }();
    return lista;
}

QString semAspas(QString t) {
    t.remove(u'\'');
    t.remove(u'"');
    return t;
}

// Upper case makes the password case-insensitive. `confereEntrada` folds the typed text the same
// way before verifying; changing only one side would lock users out.
QString hashSenhaUsuario(const QString& senha) { return hashSenha(senha.toUpper()); }

// An empty `cd` means a new user and gets the next code, which is returned. The user exists only
// through the rows of `direitos`: with an empty list nothing is inserted after the delete, and no
// trace of the user remains.
QString gravaUsuario(const Usuario& u, const std::vector<Direito>& direitos, bool manterSenha, Carimbo* carregado) {
    Db db = Db::open(arq::cavoro5());
    Transaction tx(db);
    // Checked inside the transaction and ahead of the delete, so the comparison is with the rows
    // about to be replaced. A new user has nothing to compare.
    if (carregado && !u.cd.isEmpty()) carregado->confere(db, u.cd);
    Usuario g = u;
    if (g.cd.isEmpty()) g.cd = db.nextCode(QStringLiteral("cada"), QStringLiteral("cd"));
    else if (manterSenha && g.a3.isEmpty())
        g.a3 = db.scalar(QStringLiteral("SELECT a3 FROM cada WHERE cd = ? ORDER BY ordem, rowid LIMIT 1"), {g.cd}).toString();
    db.exec(QStringLiteral("DELETE FROM cada WHERE cd = ?"), {g.cd});
    const Fields proprias = colunasProprias(g);
    int ordem = 0;
    for (const Direito& d : direitos) {
        Fields f = proprias;
        f.emplace_back(QStringLiteral("modulo"), d.modulo);
        f.emplace_back(QStringLiteral("operacao"), d.operacao);
        f.emplace_back(QStringLiteral("permissao"), d.permissao);
        f.emplace_back(QStringLiteral("ordem"), ++ordem);
        db.insert(QStringLiteral("cada"), f);
    }
    // Read after the inserts but before the commit, so the stamp describes exactly the rows
    // written here. The caller's copy changes only once the commit has succeeded, and then serves
    // for the next save.
    Carimbo novo = carregado ? Carimbo::le(db, QStringLiteral("cada"), QStringLiteral("cd"), g.cd) : Carimbo();
    tx.commit();
    if (carregado) *carregado = std::move(novo);
    return g.cd;
}

void apagaUsuario(const Carimbo& listado) {
    Db db = Db::open(arq::cavoro5());
    Transaction tx(db);
    listado.confere(db, listado.chave());
    db.exec(QStringLiteral("DELETE FROM cada WHERE cd = ?"), {listado.chave()});
    tx.commit();
    // Announced only after the commit, when the deletion is final.
    anunciaApagado(listado);
}

// For an unknown `cd` it returns false and leaves `u` and `direitos` untouched, though `carimbo`
// has already been overwritten.
bool carregaUsuario(const QString& cd, Usuario& u, std::vector<Direito>& direitos, Carimbo* carimbo) {
    Db db = Db::open(arq::cavoro5());
    if (carimbo) *carimbo = Carimbo::le(db, QStringLiteral("cada"), QStringLiteral("cd"), cd);
    const auto r = db.first(QStringLiteral("SELECT * FROM cada WHERE cd = ? ORDER BY ordem, rowid LIMIT 1"), {cd});
    if (!r) return false;
    for (const auto& [coluna, campo] : kColunas) u.*campo = r->text(QString::fromLatin1(coluna));
    direitos = direitosDe(db, cd);
    return true;
}

namespace {

// The users whose rows meet `onde`, one line per name and status of each, by name: every row of
// each user read in one statement, so each line keeps the stamp of its user as listed.
std::vector<LinhaUsuario> linhasUsuarios(const QString& onde, const Params& p) {
    Db db = Db::open(arq::cavoro5());
    const std::vector<Row> rows = db.query(QStringLiteral("SELECT ") + Carimbo::colunas() +
                                               QStringLiteral(" FROM cada WHERE cd IN (SELECT cd FROM cada%1) ORDER BY cd, rowid").arg(onde),
                                           p);
    struct Chave {
        QString nome, cd;
    };
    std::vector<std::pair<Chave, LinhaUsuario>> out;
    // Walks one user at a time, relying on the order by `cd`: with codes 1, 1, 1, 2 the first pass
    // covers rows 0 to 2 and the second row 3. The loop advances through `i = fim` at its end.
    for (size_t i = 0; i < rows.size();) {
        const QString cd = rows[i].text(QStringLiteral("cd"));
        size_t fim = i;
        while (fim < rows.size() && rows[fim].text(QStringLiteral("cd")) == cd) ++fim;
        const Carimbo c = Carimbo::deLinhas(db, QStringLiteral("cada"), QStringLiteral("cd"), cd,
                                            std::vector<Row>(rows.begin() + qsizetype(i), rows.begin() + qsizetype(fim)));
        QSet<QString> vistos;
        for (size_t k = i; k < fim; ++k) {
            const QString nomeK = rows[k].text(QStringLiteral("a1_k"));
            const QString a2 = rows[k].text(QStringLiteral("a2"));
            // The line break keeps the two parts apart, so "ab" with "c" does not collide with "a"
            // with "bc".
            if (!vistos.contains(nomeK + u'\n' + a2)) {
                vistos.insert(nomeK + u'\n' + a2);
                out.push_back({{nomeK, cd}, {rows[k].text(QStringLiteral("a1")), a2, cd, c}});
            }
        }
        i = fim;
    }
    // Codes compare as text, so "10" comes before "2". The stable sort leaves lines equal in name
    // and code in row order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.first.nome != b.first.nome ? a.first.nome < b.first.nome : a.first.cd < b.first.cd;
    });
    std::vector<LinhaUsuario> l;
    l.reserve(out.size());
    for (auto& [k, linha] : out) l.push_back(std::move(linha));
    return l;
}

}  // namespace

std::vector<LinhaUsuario> listaUsuarios() { return linhasUsuarios({}, {}); }

std::vector<LinhaUsuario> procuraUsuarios(const QString& parte) {
    // The condition becomes part of the SQL text, while the searched text goes as a bound
    // parameter.
    return linhasUsuarios(QStringLiteral(" WHERE parece(a1_k, ?)"), {contem(parte)});
}

namespace {
// No row and a NULL value both give an empty string, which `usuarioExiste` takes as absent.
QString umCodigo(const QString& sql, const Params& p = {}) {
    Db db = Db::open(arq::cavoro5());
    const QVariant v = db.scalar(sql, p);
    return v.isValid() ? v.toString() : QString();
}
}  // namespace

bool usuarioExiste(const QString& cd) { return !umCodigo(QStringLiteral("SELECT cd FROM cada WHERE cd = ? LIMIT 1"), {cd}).isEmpty(); }

// Users whose names share the same `a1_k` appear as a single name.
QStringList nomesUsuarios() {
    QStringList out;
    Db db = Db::open(arq::cavoro5());
    db.forEach(QStringLiteral("SELECT a1 FROM cada GROUP BY a1_k ORDER BY a1_k"), {},
               [&](const Row& r) { out << r.text(QStringLiteral("a1")); });
    return out;
}

// Users may share a name, so they are tried in order of `cd` and the first whose password matches
// decides the result. With no match, `e` keeps its initial values.
Entrada confereEntrada(const QString& nome, const QString& senha) {
    Entrada e;
    if (nome.isEmpty() || senha.isEmpty()) return e;
    Db db = Db::open(arq::cavoro5());
    // One line per user of that name: the password is verified once per user, not per right.
    struct Candidato {
        QString cd, a2, a3;
    };
    std::vector<Candidato> candidatos;
    // Every row of a user carries the same name, status and hash: the first one speaks for all.
    db.forEach(QStringLiteral("SELECT cd, a2, a3, MIN(ordem) FROM cada WHERE a1_k = chave(?) GROUP BY cd ORDER BY cd"), {nome},
               [&](const Row& r) {
                   candidatos.push_back(
                       {r.text(QStringLiteral("cd")), r.text(QStringLiteral("a2")), r.text(QStringLiteral("a3"))});
               });
    for (const Candidato& c : candidatos) {
        bool confere = false;
        // An empty `a3` is neither plain nor a hash and matches no password.
        const bool plano = !c.a3.isEmpty() && !ehHashSenha(c.a3);
        if (plano) confere = senha.toUpper() == c.a3.toUpper();
        else if (!c.a3.isEmpty()) confere = confereSenha(senha.toUpper(), c.a3);
        if (!confere) continue;
        e.cd = c.cd;
        // Tested after the password, so a blocked user is reported as such only to someone who
        // typed it correctly.
        if (c.a2.compare(QStringLiteral("Bloqueado"), Qt::CaseInsensitive) == 0) {
            e.situacao = Entrada::Bloqueado;
            return e;
        }
        if (plano) {
            // A password of an earlier version, in plain: replaced by its hash now.
            const QString hash = hashSenhaUsuario(senha);
            Transaction tx(db);
            // Updates every row of the user, keeping the repeated columns equal.
            db.exec(QStringLiteral("UPDATE cada SET a3 = ? WHERE cd = ?"), {hash, c.cd});
            tx.commit();
        }
        e.direitos = direitosDe(db, c.cd);
        // A right password is still refused when the user has no rights; `e.cd` is filled in
        // either case.
        e.situacao = e.direitos.empty() ? Entrada::Recusada : Entrada::Aceita;
        return e;
    }
    return e;
}

}  // namespace cavoro
