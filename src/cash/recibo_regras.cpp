/*
 * Checks, saves, lists and prints the receipts kept in the `cada` table of cavoro9. An edit goes
 * from le to limpaPagador and confere and then to grava, which takes the stamp le gave and runs no
 * check of its own. Each list is a pair, a paged reader and a count-and-total line, built from the
 * same condition and values so that the two agree. Printing copies one receipt into the scratch
 * file cavoro12 and hands back the row read there.
 */
#include "cash/recibo_regras.h"

#include "cash/arquivos.h"
#include "common/cadastro.h"
#include "common/clock.h"
#include "common/textfold.h"
#include "reports/arquivos.h"

namespace cavoro::recibo {
namespace {

const QString kFmt = QStringLiteral("###,##0.00");

// Takes the first day, then the day after the last one: 1 to 31 March binds 1 March and 1 April.
const QString kDoPeriodo = QStringLiteral("data >= ? AND data < ?");
// Its value is the pattern contem makes, not the bare text of the search box.
const QString kDoPagador = QStringLiteral("parece(A3_k, ?)");

// `onde` becomes part of the SQL text, so it must be one of the constants above; what the user
// typed goes through `valores`.
QString rotulo(const QString& onde, const Params& valores) {
    const Db db = Db::open(arq::cavoro9());
    const auto r = db.first(QStringLiteral("SELECT COUNT(*), somavalor(A1) FROM cada%1")
                                .arg(onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde),
                            valores);
    const qint64 n = r ? r->value(0).toLongLong() : 0;
    // When the query gives no row, n is 0 too, so this test also keeps r->value(1) from being read
    // on an empty `r`.
    const QString total = n == 0 ? QStringLiteral("0") : moneyOf(r->value(1)).format(kFmt);
    return QString::number(n) + QStringLiteral(" recibos. -  Total R$ ") + total;
}

LeitorPaginado leitor(const QStringList& ordem, const QString& onde, const Params& valores) {
    // Every column with the row: each line keeps its row's stamp.
    LeitorPaginado l(arq::cavoro9(), QStringLiteral("*"), ordem);
    if (!onde.isEmpty()) l.filtra(onde, valores);
    return l;
}

}  // namespace

// Gives the first refusal met, the value before the payer. A payer of blanks alone counts as empty
// only once limpaPagador has stripped it.
Recusa confere(const Recibo& r) {
    const FalhaValor f = confereCentavos(r.valor);
    // NaoNumero passes on purpose: a text that is no number gets the plainer Valor below.
    if (f != FalhaValor::Nenhuma && f != FalhaValor::NaoNumero) return Recusa::ValorEmCentavos;
    const auto v = Money::parse(r.valor.trimmed());
    if (r.valor.trimmed().isEmpty() || !v || v->isZero()) return Recusa::Valor;
    if (r.pagador.isEmpty()) return Recusa::Pagador;
    return Recusa::Nenhuma;
}

// `data` is the one value the user does not type; the last argument names it so that a new day
// alone does not count as a change.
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
                         &carimbo, {QStringLiteral("data")});
}

std::optional<Recibo> le(const QString& codigo, Carimbo* carimbo, qint64 linha) {
    const auto r = leRegistro(arq::cavoro9(), codigo, carimbo, linha);
    if (!r) return std::nullopt;
    // Filled by position in the order of Recibo's members, where A10 comes last; a member moved
    // there must move here too.
    return Recibo{r->text(QStringLiteral("A1")), r->text(QStringLiteral("A2")), r->text(QStringLiteral("A3")),
                  r->text(QStringLiteral("A4")), r->text(QStringLiteral("A6")), r->text(QStringLiteral("A7")),
                  r->text(QStringLiteral("A10"))};
}

QString limpaPagador(const QString& texto) {
    QString t = texto;
    // Quotes go first, so blanks that stood behind one become leading and go as well: "' Ana"
    // gives "Ana". Trailing blanks stay.
    t.remove(u'\'').remove(u'"');
    qsizetype i = 0;
    while (i < t.size() && t.at(i) == u' ') ++i;
    return t.mid(i);
}

// Needs a row read with every column, as leitor does, because the stamp is made from the whole
// row.
Listado listadoDe(const Row& r) {
    return {r.text(QStringLiteral("data")), r.text(QStringLiteral("A3")), r.money(QStringLiteral("A1")).format(kFmt),
            r.text(QStringLiteral("cd")), Carimbo::daLinha(arq::cavoro9(), kTabelaCadastro, QStringLiteral("cd"), r)};
}

// The code after the date settles the order of receipts of the same day, which reading by pages
// relies on.
LeitorPaginado leitorDeTodos() { return leitor({QStringLiteral("data"), QStringLiteral("cd")}, {}, {}); }
QString rotuloDeTodos() { return rotulo({}, {}); }

LeitorPaginado leitorDoPeriodo(const QDate& de, const QDate& ate) {
    // A day kept with a time of day still counts: the end is the start of the day after.
    return leitor({QStringLiteral("data"), QStringLiteral("cd")}, kDoPeriodo, {de, ate.addDays(1)});
}
QString rotuloDoPeriodo(const QDate& de, const QDate& ate) { return rotulo(kDoPeriodo, {de, ate.addDays(1)}); }

LeitorPaginado leitorDoPagador(const QString& parte) {
    return leitor({QStringLiteral("A3_k"), QStringLiteral("cd")}, kDoPagador, {contem(parte)});
}
QString rotuloDoPagador(const QString& parte) { return rotulo(kDoPagador, {contem(parte)}); }

std::vector<Row> linhasImpressao(const QString& codigo, const QString& empresa, qint64 linha) {
    Db rascunho = Db::open(arq::cavoro12());
    Transaction tx(rascunho);
    // Emptied before the lookup, so a code that is not found leaves no earlier receipt to be
    // printed.
    rascunho.exec(QStringLiteral("DELETE FROM cada"));
    if (const auto r = leRegistro(arq::cavoro9(), codigo, nullptr, linha)) {
        // The scratch columns have their own names: A2 goes to a1, A4 to a6, A10 to a7 and A7 to
        // a9. A6 is not copied.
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
    // Read before the commit, while no other copy can replace the row.
    std::vector<Row> linhas = rascunho.query(QStringLiteral("SELECT * FROM cada"));
    tx.commit();
    return linhas;
}

}  // namespace cavoro::recibo
