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
    db.forEach(sql, valores, [&](const Row& r) {
        VendaListada v;
        v.data = r.date(QStringLiteral("data")).toString(QStringLiteral("dd/MM/yyyy"));
        v.cliente = r.text(QStringLiteral("cliente"));
        v.total = r.money(QStringLiteral("totalorca"));
        v.valor = v.total.format(u"###,##0.00");
        v.numero = r.text(QStringLiteral("doc"));
        out.push_back(std::move(v));
    });
    return out;
}

}  // namespace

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

std::vector<VendaListada> todasAsVendas() { return lista({}, {}, QStringLiteral("doc")); }

QString linhaTotal(const std::vector<VendaListada>& l) {
    const QString t = QStringLiteral("Total vendas = R$ ");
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
