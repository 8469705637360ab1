#pragma once
// Sale files: sale items and sale payments.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

// Sale items: one row per item line, the sale header repeated on every row.
const FileLayout& cavoro13();  // cavoro13.Mdb
// Sale payments: one row per payment method used in a sale.
const FileLayout& cavoro24();  // cavoro24.Mdb

}  // namespace cavoro::arq

// Columns of the sale items that other areas read (the main window, the finance menu, the purchase
// history, the NFC-e, the postings).
namespace cavoro::col::cavoro13 {
inline const QString doc = QStringLiteral("doc");              // sale number, six digits
inline const QString data = QStringLiteral("data");            // sale date
inline const QString cliente = QStringLiteral("cliente");      // client name
inline const QString produto = QStringLiteral("produto");      // item description
inline const QString unitario = QStringLiteral("unitario");    // unit price
inline const QString totalorca = QStringLiteral("totalorca");  // the sale's total, on every item row
}  // namespace cavoro::col::cavoro13
