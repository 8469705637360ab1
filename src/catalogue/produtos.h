#pragma once
// The product record: the values the product editor shows and saves, the price worked out from
// cost and margin, the name rule, the save that keeps what the editor does not write, the look-ups
// by code, internal code and barcode, and the delete of the product list.
#include "common/carimbo.h"
#include "common/db.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace cavoro {

// One product as the editor holds it: every value is text, stored as typed.
struct Produto {
    QString cd;       // "" for a product not saved yet
    QString a1;       // internal code
    QString a2;       // barcode
    QString a3;       // name (required)
    QString a4;       // unit
    QString a5;       // category name
    QString a6;       // subcategory name
    QString a7;       // "Sim" publishes it to the store and the app
    QString a8;       // the hidden text of the photo page
    QString a9;       // "Ativo" / "Bloqueado"
    QString a10;      // cost
    QString a11;      // margin (%)
    QString a12;      // sale price 1
    QString a13;      // sale price 2
    QString a14;      // NCM
    QString a15;      // notes
    QString a16;      // ideal stock
    QString f1;       // photo file name in "fotos"
    QString data;     // registration date, dd/mm/yyyy
    QString estoque;  // the stock figure shown at the save
    bool check1 = false;  // on promotion
    bool check2 = false;  // hidden from the sales look-ups
};

// The first sale price from cost and margin: cost + cost x margin / 100, the product formed in
// four-decimal money, the division by 100 rounded half to even at the fourth decimal. Plain text with a decimal comma and only the decimals it has ("13,7389", "112,5").
// nullopt when the cost or the margin is not a number or the arithmetic overflows.
std::optional<QString> precoPorMargem(const QString& custo, const QString& margem);

// The name as the editor keeps it once its box is left: no apostrophe, no double quote, no
// leading blank (trailing blanks stay).
QString regraNomeProduto(const QString& nome);

// The code of the first product of that name, read through `produtos` (a handle on the product
// file, a unit of work's too); "" when none. The name rule applies to both sides: a product whose
// name the editor cleaned is found by the text it came from (a supplier's `Parafuso 1/4" inox`),
// and one stored with its quotes (before the rule, or by an earlier system) by the clean spelling.
// Case and accents are ignored, as in every name comparison.
QString codigoPorNome(const Db& produtos, const QString& nome);
// The row (rowid) of that product, 0 when none: what a look-up by name reads next, since an older
// file may hold its code on another product too.
qint64 linhaPorNome(const Db& produtos, const QString& nome);

// Saves the product in one transaction and returns its code: a new product takes the next code
// (highest plus one, six digits) inside the transaction; a saved one has its row rewritten in
// place, so every column the editor does not write (the fiscal x1, x2, A31 and any other) keeps
// its stored value. An empty status is stored as "Ativo" (and set in `p`). Throws DbError.
QString gravaProduto(Produto& p, Carimbo* carregado = nullptr);

// The product of a code, as the editor loads it (every column but `estoque`); nullopt when none.
// By code alone (the first row holding it): for a code typed or stored elsewhere, which names no row.
std::optional<Produto> leProduto(const QString& cd);
// The code of the first product whose internal code / barcode equals the text; "" when none.
QString codigoPorInterno(const QString& a1);
QString codigoPorBarras(const QString& a2);
// Deletes the product of a code (the first row with it); the lines of sales, orders and movements
// are left as they are.
void apagaProduto(const QString& cd);

}  // namespace cavoro
