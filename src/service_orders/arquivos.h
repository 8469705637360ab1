#pragma once
// Service-order files: orders with their lines, statuses and payments.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

// Service orders: one row per item line with the order header repeated (one header-only row
// for an order without lines).
const FileLayout& cavoro14();  // cavoro14.Mdb
// Service-order statuses: one row per status name.
const FileLayout& cavoro15();  // cavoro15.Mdb
// Service-order payments: one row per payment method of a received order.
const FileLayout& cavoro24x();  // cavoro24x.Mdb

}  // namespace cavoro::arq

// Columns of the service orders that other areas read (the main window, the purchase history).
namespace cavoro::col::cavoro14 {
inline const QString cd = QStringLiteral("cd");      // order number
inline const QString data = QStringLiteral("data");  // opening date
inline const QString a1 = QStringLiteral("a1");      // client name
inline const QString s1 = QStringLiteral("s1");      // line description
inline const QString vv5 = QStringLiteral("vv5");    // the order's total, on every line
}  // namespace cavoro::col::cavoro14
