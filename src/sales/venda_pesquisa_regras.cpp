#include "sales/venda_pesquisa_regras.h"

#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "common/db.h"
#include "common/textfold.h"
#include "sales/arquivos.h"

namespace cavoro {
namespace {

std::vector<VendaListada> lista(const QString& onde, const Params& valores, const QString& ordem) {
    const Db db = Db::open(arq::cavoro13());
    std::vector<VendaListada> out;
    const QString sql = QStringLiteral("SELECT data, cliente, totalorca, doc FROM cada") +
                        (onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde) +
                        QStringLiteral(" GROUP BY data, cliente, totalorca, doc ORDER BY ") + ordem;
    db.forEach(sql, valores, [&](const Row& r) { out.push_back(vendaDe(r)); });
    return out;
}

const QString kColunas = QStringLiteral("data, cliente, totalorca, doc");
const QString kTotal = QStringLiteral("Total vendas = R$ ");

// The total line from the first row of each sale (every item row repeats the sale's header).
QString totalDosPrimeiros(const QString& onde, const Params& valores, const QString& grupo) {
    const auto r = Db::open(arq::cavoro13()).first(
        QStringLiteral("SELECT COUNT(*), somavalor(totalorca) FROM cada WHERE rowid IN (SELECT MIN(rowid) FROM cada%1 GROUP BY %2)")
            .arg(onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde, grupo),
        valores);
    if (!r || r->value(0).toLongLong() == 0) return kTotal + u'0';
    return kTotal + moneyOf(r->value(1)).format(u"###,##0.00");
}

}  // namespace

VendaListada vendaDe(const Row& r) {
    VendaListada v;
    v.data = r.date(QStringLiteral("data")).toString(QStringLiteral("dd/MM/yyyy"));
    v.cliente = r.text(QStringLiteral("cliente"));
    v.total = r.money(QStringLiteral("totalorca"));
    v.valor = v.total.format(u"###,##0.00");
    v.numero = r.text(QStringLiteral("doc"));
    return v;
}

LeitorPaginado leitorDeTodas() {
    LeitorPaginado l(arq::cavoro13(), kColunas, {QStringLiteral("doc")});
    l.porGrupo();
    return l;
}

LeitorPaginado leitorDoPeriodo(const QDate& de, const QDate& ate) {
    // Days kept with a time of day still count: the end is the start of the day after.
    LeitorPaginado l(arq::cavoro13(), kColunas, {QStringLiteral("data"), QStringLiteral("doc")});
    l.filtra(QStringLiteral("data >= ? AND data < ?"), {de, ate.addDays(1)}).porGrupo();
    return l;
}

QString linhaTotalDeTodas() { return totalDosPrimeiros({}, {}, QStringLiteral("doc")); }

QString linhaTotalDoPeriodo(const QDate& de, const QDate& ate) {
    return totalDosPrimeiros(QStringLiteral("data >= ? AND data < ?"), {de, ate.addDays(1)}, QStringLiteral("data, doc"));
}

std::vector<VendaListada> vendasDoPeriodo(const QDate& de, const QDate& ate) {
    // Days kept with a time of day still count: the end is the start of the day after.
    return lista(QStringLiteral("data >= ? AND data < ?"), {de, ate.addDays(1)}, QStringLiteral("data, doc"));
}

std::vector<VendaListada> vendasDoCliente(const QString& parte) {
    return lista(QStringLiteral("parece(cliente_k, ?)"), {contem(parte)}, QStringLiteral("data, doc"));
}

std::vector<VendaListada> vendasDoVendedor(const QString& vendedor) {
    return lista(QStringLiteral("vende = ? COLLATE TEXTO"), {vendedor}, QStringLiteral("data, doc"));
}


QString linhaTotal(const std::vector<VendaListada>& l) {
    const QString& t = kTotal;
    if (l.empty()) return t + u'0';
    Money s;
    for (const VendaListada& v : l) s += v.total;
    return t + s.format(u"###,##0.00");
}

void apagaVenda(const QString& numero) {
    // The sale's rows and the postings it made go in one commit, through the same files as its save.
    UnidadeDeTrabalho uow({&arq::cavoro13(), &arq::cavoro24(), &arq::cavoro18(), &arq::cavoro7()});
    uow[arq::cavoro24()].exec(QStringLiteral("DELETE FROM cada WHERE nrvenda = ?"), {numero});
    uow[arq::cavoro13()].exec(QStringLiteral("DELETE FROM cada WHERE doc = ?"), {numero});
    caixa::removeLancamentosVenda(uow[arq::cavoro18()], numero);
    receber::removeContasVenda(uow[arq::cavoro7()], numero);
    uow.commit();
}

}  // namespace cavoro
