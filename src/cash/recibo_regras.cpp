#include "cash/recibo_regras.h"

#include "cash/arquivos.h"
#include "common/cadastro.h"
#include "common/clock.h"
#include "common/textfold.h"
#include "reports/arquivos.h"

namespace cavoro::recibo {
namespace {

const QString kFmt = QStringLiteral("###,##0.00");

Lista lista(const QString& sql, const Params& p) {
    Lista l;
    const Db db = Db::open(arq::cavoro9());
    db.forEach(sql, p, [&](const Row& r) {
        const Money v = r.money(QStringLiteral("A1"));
        l.linhas.push_back({r.text(QStringLiteral("data")), r.text(QStringLiteral("A3")), v.format(kFmt),
                            r.text(QStringLiteral("cd"))});
        l.total += v;
    });
    return l;
}

}  // namespace

Recusa confere(const Recibo& r) {
    const FalhaValor f = confereCentavos(r.valor);
    if (f != FalhaValor::Nenhuma && f != FalhaValor::NaoNumero) return Recusa::ValorEmCentavos;
    const auto v = Money::parse(r.valor.trimmed());
    if (r.valor.trimmed().isEmpty() || !v || v->isZero()) return Recusa::Valor;
    if (r.pagador.isEmpty()) return Recusa::Pagador;
    return Recusa::Nenhuma;
}

QString grava(const QString& codigo, const Recibo& r, Carimbo& carimbo) {
    return gravaRegistro(arq::cavoro9(), codigo,
                         {{QStringLiteral("data"), hoje()},
                          {QStringLiteral("A1"), r.valor},
                          {QStringLiteral("A2"), r.texto},
                          {QStringLiteral("A3"), r.pagador},
                          {QStringLiteral("A4"), r.referente},
                          {QStringLiteral("A10"), r.documento},
                          {QStringLiteral("A6"), r.obs},
                          {QStringLiteral("A7"), r.recebidoPor}},
                         &carimbo);
}

std::optional<Recibo> le(const QString& codigo, Carimbo* carimbo) {
    const auto r = leRegistro(arq::cavoro9(), codigo, carimbo);
    if (!r) return std::nullopt;
    return Recibo{r->text(QStringLiteral("A1")), r->text(QStringLiteral("A2")), r->text(QStringLiteral("A3")),
                  r->text(QStringLiteral("A4")), r->text(QStringLiteral("A6")), r->text(QStringLiteral("A7")),
                  r->text(QStringLiteral("A10"))};
}

QString limpaPagador(const QString& texto) {
    QString t = texto;
    t.remove(u'\'').remove(u'"');
    qsizetype i = 0;
    while (i < t.size() && t.at(i) == u' ') ++i;
    return t.mid(i);
}

QString Lista::rotulo() const {
    const QString t = linhas.empty() ? QStringLiteral("0") : total.format(kFmt);
    return QString::number(linhas.size()) + QStringLiteral(" recibos. -  Total R$ ") + t;
}

Lista doPeriodo(const QDate& de, const QDate& ate) {
    return lista(QStringLiteral("SELECT * FROM cada WHERE data >= ? AND data < ? ORDER BY data, cd"),
                 {de, ate.addDays(1)});
}

Lista doPagador(const QString& parte) {
    return lista(QStringLiteral("SELECT * FROM cada WHERE parece(A3, ?) ORDER BY A3 COLLATE TEXTO, cd"), {contem(parte)});
}

Lista todos() { return lista(QStringLiteral("SELECT * FROM cada ORDER BY data, cd"), {}); }

std::vector<Row> linhasImpressao(const QString& codigo, const QString& empresa) {
    Db rascunho = Db::open(arq::cavoro12());
    Transaction tx(rascunho);
    rascunho.exec(QStringLiteral("DELETE FROM cada"));
    if (const auto r = leRegistro(arq::cavoro9(), codigo)) {
        rascunho.insert(QStringLiteral("cada"), {{QStringLiteral("empe1"), empresa},
                                                 {QStringLiteral("data"), r->text(QStringLiteral("data"))},
                                                 {QStringLiteral("vv1"), r->text(QStringLiteral("A1"))},
                                                 {QStringLiteral("a1"), r->text(QStringLiteral("A2"))},
                                                 {QStringLiteral("a3"), r->text(QStringLiteral("A3"))},
                                                 {QStringLiteral("doc"), r->text(QStringLiteral("cd"))},
                                                 {QStringLiteral("a6"), r->text(QStringLiteral("A4"))},
                                                 {QStringLiteral("a7"), r->text(QStringLiteral("A10"))},
                                                 {QStringLiteral("a9"), r->text(QStringLiteral("A7"))}});
    }
    std::vector<Row> linhas = rascunho.query(QStringLiteral("SELECT * FROM cada"));
    tx.commit();
    return linhas;
}

}  // namespace cavoro::recibo
