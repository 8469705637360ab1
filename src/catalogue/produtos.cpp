#include "catalogue/produtos.h"

#include "catalogue/arquivos.h"
#include "catalogue/estoque.h"
#include "common/cadastro.h"
#include "common/db.h"
#include "common/money.h"
#include "common/textfold.h"

#include <cmath>
#include <limits>

namespace cavoro {
namespace {

const QString kTabela = QStringLiteral("cada");

Fields camposGravados(const Produto& p) {
    return {
        {"CD", p.cd},       {"A1", p.a1},   {"A2", p.a2},   {"A3", p.a3},   {"A4", p.a4},
        {"A5", p.a5},       {"A6", p.a6},   {"A7", p.a7},   {"A8", p.a8},   {"A9", p.a9},
        {"A10", p.a10},     {"A11", p.a11}, {"A12", p.a12}, {"A13", p.a13}, {"A14", p.a14},
        {"A15", p.a15},     {"A16", p.a16}, {"f1", p.f1},   {"data", p.data}, {"estoque", p.estoque},
        {"Check1", p.check1 ? QStringLiteral("1") : QStringLiteral("0")},
        {"Check2", p.check2 ? QStringLiteral("1") : QStringLiteral("0")},
    };
}

Produto deLinha(const Row& r) {
    Produto p;
    p.cd = r.text("CD");
    p.a1 = r.text("A1");
    p.a2 = r.text("A2");
    p.a3 = r.text("A3");
    p.a4 = r.text("A4");
    p.a5 = r.text("A5");
    p.a6 = r.text("A6");
    p.a7 = r.text("A7");
    p.a8 = r.text("A8");
    p.a9 = r.text("A9");
    p.a10 = r.text("A10");
    p.a11 = r.text("A11");
    p.a12 = r.text("A12");
    p.a13 = r.text("A13");
    p.a14 = r.text("A14");
    p.a15 = r.text("A15");
    p.a16 = r.text("A16");
    p.f1 = r.text("f1");
    p.data = r.text("data");
    p.check1 = r.text("Check1") == QLatin1String("1");
    p.check2 = r.text("Check2") == QLatin1String("1");
    return p;
}

QString primeiroCodigo(const char* coluna, const QString& valor) {
    Db db = Db::open(arq::cavoro6());
    const QVariant v = db.scalar(QStringLiteral("SELECT CD FROM cada WHERE %1 LIMIT 1").arg(db.layout()->table(QStringLiteral("cada"))->igual(QLatin1String(coluna))), {valor});
    return v.isValid() ? v.toString() : QString();
}

}  // namespace

std::optional<QString> precoPorMargem(const QString& custo, const QString& margem) {
    // A blank box is no number to the money conversion either.
    if (custo.trimmed().isEmpty() || margem.trimmed().isEmpty()) return std::nullopt;
    // cost x margin in four-decimal money, then the share of 100; beyond the type's range the
    // rule gives up.
    try {
        const std::optional<Money> c = Money::parse(custo);
        const std::optional<Money> m = Money::parse(margem);
        if (!c || !m) return std::nullopt;
        const Money acrescimo = (*c * *m) / std::int64_t(100);
        return textoQuantidade(*c + acrescimo);
    } catch (const ValorForaDoLimite&) {
        return std::nullopt;
    }
}

QString regraNomeProduto(const QString& nome) { return nomeSemAspas(nome); }

namespace {

// One probe of the name key; of several products alike by the rule, the one stored exactly as
// asked comes first, then the oldest.
std::optional<Row> porNome(const Db& produtos, const QString& nome) {
    return produtos.first(
        QStringLiteral("SELECT rowid, CD FROM cada WHERE A3_n = chavenome(?1) ORDER BY A3_k = chave(?1) DESC, rowid LIMIT 1"), {nome});
}

}  // namespace

QString codigoPorNome(const Db& produtos, const QString& nome) {
    const auto r = porNome(produtos, nome);
    return r ? r->text(QStringLiteral("CD")) : QString();
}

qint64 linhaPorNome(const Db& produtos, const QString& nome) {
    const auto r = porNome(produtos, nome);
    return r ? r->integer(QStringLiteral("rowid")) : 0;
}

QString gravaProduto(Produto& p, Carimbo* carregado) {
    if (p.a9.isEmpty()) p.a9 = QStringLiteral("Ativo");
    Db db = Db::open(arq::cavoro6());
    Transaction tx(db);
    if (carregado && !p.cd.isEmpty()) carregado->confere(db, p.cd);
    QString cd = p.cd;
    if (cd.isEmpty()) cd = db.nextCode(kTabela, QStringLiteral("CD"));
    Produto gravar = p;
    gravar.cd = cd;
    // Rewritten in place: the columns the editor does not write stay as stored. Should an old
    // copy of the program have left two rows with this code, only the row the editor loaded is
    // rewritten and no product is lost.
    // Only what differs from the stored row is written: a value left as stored keeps its form and
    // its Null, and a save without a change writes nothing.
    const Fields campos = p.cd.isEmpty() ? camposGravados(gravar) : camposMudados(db, cd, camposGravados(gravar), carregado ? carregado->linha() : 0);
    if (!p.cd.isEmpty() && campos.empty()) {
        tx.commit();
        return cd;
    }
    const qint64 linha = gravaLinha(db, kTabela, QStringLiteral("CD"), cd, campos, p.cd.isEmpty() ? nullptr : carregado);
    Carimbo novo = carregado ? Carimbo::daLinha(db, kTabela, QStringLiteral("cd"), linha) : Carimbo();
    tx.commit();
    if (carregado) *carregado = std::move(novo);
    p.cd = cd;
    return cd;
}

std::optional<Produto> leProduto(const QString& cd) {
    Db db = Db::open(arq::cavoro6());
    const auto r = db.first(QStringLiteral("SELECT * FROM cada WHERE CD = ? ORDER BY rowid LIMIT 1"), {cd});
    if (!r) return std::nullopt;
    return deLinha(*r);
}

QString codigoPorInterno(const QString& a1) { return primeiroCodigo("A1", a1); }
QString codigoPorBarras(const QString& a2) { return primeiroCodigo("A2", a2); }

void apagaProduto(const QString& cd) {
    Db db = Db::open(arq::cavoro6());
    Transaction tx(db);
    const auto r = db.first(QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada WHERE CD = ? ORDER BY rowid LIMIT 1"), {cd});
    if (!r) return;
    const Carimbo c = Carimbo::daLinha(db, kTabela, QStringLiteral("cd"), *r);
    apagaLinha(db, c);
    tx.commit();
    anunciaApagado(c);
}

}  // namespace cavoro
