#pragma once
// Stock movement file: one row per item of an entry or exit document.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

const FileLayout& cavoro17();  // cavoro17.Mdb

}  // namespace cavoro::arq

// Columns of the stock movements that other areas read (the purchase history, the stock rule).
namespace cavoro::col::cavoro17 {
inline const QString cd = QStringLiteral("cd");                  // product code
inline const QString fornecedor = QStringLiteral("fornecedor");  // supplier name
inline const QString descricao = QStringLiteral("descricao");    // product description
inline const QString valor = QStringLiteral("valor");            // unit value
}  // namespace cavoro::col::cavoro17
