#include "shell/totais.h"

#include "accounts/arquivos.h"
#include "agenda/arquivos.h"
#include "catalogue/arquivos.h"
#include "common/ui/procedures.h"
#include "sales/arquivos.h"
#include "settings/arquivos.h"
#include "stock/arquivos.h"

namespace cavoro {
namespace {

qint64 linhas(const FileLayout& l) {
    return Db::open(l).scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toLongLong();
}

}  // namespace

qint64 contaServicos() { return linhas(arq::cavoro4()); }
qint64 contaProdutos() { return linhas(arq::cavoro6()); }

Money totalPagarAberto() {
    // One range of the status, due-date and amount index.
    return Db::open(arq::cavoro8()).money(QStringLiteral("SELECT somavalor(a4) FROM cada WHERE a2 = ?"),
                                          {QStringLiteral("Pagar")});
}

Money totalVendas() {
    // Every item row of a sale repeats its total: the first row of each sale number, found in the
    // number's index, summed in the engine.
    return Db::open(arq::cavoro13())
        .money(QStringLiteral("SELECT somavalor(totalorca) FROM cada WHERE rowid IN "
                              "(SELECT MIN(rowid) FROM cada GROUP BY doc)"));
}

qint64 contaAgenda() { return linhas(arq::cavoro16()); }

qint64 contaDocumentosEstoque() { return Db::open(arq::cavoro17()).contagemMantida(QStringLiteral("cada"), QStringLiteral("documentos")); }

QString textoContagem(qint64 n) { return QString::number(n); }

QString textoTotal(const Money& m) { return m.format(u"###,##0.00"); }

}  // namespace cavoro
