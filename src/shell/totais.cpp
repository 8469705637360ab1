#include "shell/totais.h"

#include "accounts/arquivos.h"
#include "agenda/arquivos.h"
#include "catalogue/arquivos.h"
#include "common/ui/procedures.h"
#include "shell/inicio_regras.h"
#include "sales/arquivos.h"
#include "settings/arquivos.h"
#include "stock/arquivos.h"

namespace cavoro {
namespace {

qint64 linhas(const FileLayout& l) {
    return Db::open(l).scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toLongLong();
}

// Sum of a money column over the rows a statement returns (exact, in fixed point).
Money soma(const FileLayout& l, const QString& sql, const Params& p = {}) {
    Money total;
    Db::open(l).forEach(sql, p, [&](const Row& r) { total += Money::fromText(r.value(0).toString()); });
    return total;
}

}  // namespace

qint64 contaServicos() { return linhas(arq::cavoro4()); }
qint64 contaProdutos() { return linhas(arq::cavoro6()); }

Money totalPagarAberto() {
    return soma(arq::cavoro8(), QStringLiteral("SELECT a4 FROM cada WHERE a2 = ?"), {QStringLiteral("Pagar")});
}

Money totalVendas() {
    // Every item row of a sale repeats its total: one row per sale number.
    return somaPorDocumento(Db::open(arq::cavoro13()), QStringLiteral("SELECT doc, totalorca FROM cada"), {},
                            col::cavoro13::doc, col::cavoro13::totalorca);
}

qint64 contaAgenda() { return linhas(arq::cavoro16()); }

qint64 contaDocumentosEstoque() {
    return Db::open(arq::cavoro17())
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM cada "
                               "GROUP BY data, operacao, fornecedor, documento, cd)"))
        .toLongLong();
}

QString textoContagem(qint64 n) { return QString::number(n); }

QString textoTotal(const Money& m) { return m.format(u"###,##0.00"); }

}  // namespace cavoro
