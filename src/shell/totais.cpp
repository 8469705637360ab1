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
    // The amounts the file keeps per status, compared as the status column compares.
    return Db::open(arq::cavoro8())
        .somaMantida(QStringLiteral("cada"), QStringLiteral("porSituacao"), QStringLiteral("chave = ? COLLATE NOCASE"),
                     {QStringLiteral("Pagar")})
        .soma;
}

Money totalVendas() {
    // Every item row of a sale repeats its total: the file keeps the sum of each sale number's first row.
    return Db::open(arq::cavoro13()).somaMantida(QStringLiteral("cada"), QStringLiteral("vendas")).soma;
}

qint64 contaAgenda() { return linhas(arq::cavoro16()); }

qint64 contaDocumentosEstoque() { return Db::open(arq::cavoro17()).contagemMantida(QStringLiteral("cada"), QStringLiteral("documentos")); }

QString textoContagem(qint64 n) { return QString::number(n); }

QString textoTotal(const Money& m) { return m.format(u"###,##0.00"); }

}  // namespace cavoro
