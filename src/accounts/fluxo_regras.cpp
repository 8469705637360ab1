/*
 * Computes the cash-flow figures from the two account files and the cash book. The tiles split the
 * open accounts at today's date; the day list sums them by due day in one grouped query per file,
 * then walks the calendar to fill the gaps.
 */
#include "accounts/fluxo_regras.h"

#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "common/db.h"

#include <QHash>

namespace cavoro::fluxocaixa {
namespace {

// Overdue and upcoming open accounts of one ledger: two ranges of the status, due-date and amount
// index, read from the index alone.
std::pair<Money, Money> abertas(const FileLayout& arquivo, const QString& aberta, const QDate& hoje) {
    const Db db = Db::open(arquivo);
    // An account due today counts as upcoming: with today the 10th, the 9th falls in the first sum
    // and the 10th in the second.
    const auto r = db.first(QStringLiteral("SELECT (SELECT somavalor(a4) FROM cada WHERE a2 = ? AND a1 < ?), "
                                           "(SELECT somavalor(a4) FROM cada WHERE a2 = ? AND a1 >= ?)"),
                            {aberta, hoje, aberta, hoje});
    if (!r) return {};
    return {moneyOf(r->value(0)), moneyOf(r->value(1))};
}

// The open accounts of each day of the range, from the same index.
QHash<QDate, Money> porDia(const FileLayout& arquivo, const QString& aberta, const QDate& de, const QDate& ate) {
    QHash<QDate, Money> m;
    const Db db = Db::open(arquivo);
    // The end is the day after `ate`, exclusive, so a due value carrying a time on the last day
    // still counts.
    db.forEach(QStringLiteral("SELECT substr(a1, 1, 10), somavalor(a4) FROM cada WHERE a2 = ? AND a1 >= ? AND a1 < ? "
                              "GROUP BY substr(a1, 1, 10)"),
               {aberta, de, ate.addDays(1)}, [&](const Row& r) {
                   m.insert(QDate::fromString(r.value(0).toString(), Qt::ISODate), moneyOf(r.value(1)));
               });
    return m;
}

}  // namespace

Ladrilhos ladrilhos(const QDate& hoje) {
    Ladrilhos l;
    // The pair comes as overdue, then upcoming; the targets must keep that order.
    std::tie(l.receberAtrasado, l.proximosRecebimentos) = abertas(arq::cavoro7(), QStringLiteral("Receber"), hoje);
    std::tie(l.contasAtrasadas, l.proximosPagamentos) = abertas(arq::cavoro8(), QStringLiteral("Pagar"), hoje);
    const Db livro = Db::open(arq::cavoro18());
    l.saldoCaixa = caixa::movimentoDoDia(livro, hoje).saldo();
    return l;
}

std::vector<Dia> dias(const QDate& de, const QDate& ate) {
    std::vector<Dia> out;
    // Also keeps a negative day count out of the reserve below, where size_t would turn it huge.
    if (!de.isValid() || !ate.isValid() || de > ate) return out;
    const auto entradas = porDia(arq::cavoro7(), QStringLiteral("Receber"), de, ate);
    const auto saidas = porDia(arq::cavoro8(), QStringLiteral("Pagar"), de, ate);
    out.reserve(size_t(de.daysTo(ate) + 1));
    // value() gives a default Money for a day missing from the hash.
    for (QDate d = de; d <= ate; d = d.addDays(1)) out.push_back({d, entradas.value(d), saidas.value(d)});
    return out;
}

}  // namespace cavoro::fluxocaixa
