#pragma once
// Current stock of a product. No balance is kept anywhere: every figure is worked out, when it is
// shown, from what the other files hold under the product's code:
//   entries and exits of the stock movements, sold quantities, product lines of closed service
//   orders and order lines (whatever the order's status).
// current stock = entries - (sold + closed service orders + ordered + exits)
// Some screens leave terms out (Forma); every screen that shows a stock figure calls this unit.
#include "common/money.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace cavoro {

enum class FormaEstoque {
    Completa,           // sales, closed service orders and orders go out
    SemOrdensServico,   // the sale's product picker: sales and orders go out
    MovimentosEVendas,  // store publishing and stock sync: only sales go out
};

struct TermosEstoque {
    Money vendas;         // sold quantities
    Money ordensServico;  // product lines of closed service orders
    Money pedidos;        // order lines
    Money entradas;       // stock movements "Entrada"
    Money saidas;         // stock movements "Saída"

    // What went out besides the exits, as the product editor shows it under "Vendas".
    Money saidaTotal(FormaEstoque forma = FormaEstoque::Completa) const;
    Money atual(FormaEstoque forma = FormaEstoque::Completa) const;
};

// The terms of one product, each summed over the whole history of its file. Terms that the form
// leaves out are not read (they stay 0). Throws DbError when a file cannot be read.
TermosEstoque termosEstoque(const QString& codigo, FormaEstoque forma = FormaEstoque::Completa);
Money estoqueAtual(const QString& codigo, FormaEstoque forma = FormaEstoque::Completa);

// The terms of many products at once, by grouped queries over each file rather than one query
// per product. Codes without rows are absent from the result (their terms are all 0).
QHash<QString, TermosEstoque> termosEstoqueDe(const QStringList& codigos,
                                             FormaEstoque forma = FormaEstoque::Completa);
// The terms of every product code that appears in the files.
QHash<QString, TermosEstoque> termosEstoqueTodos(FormaEstoque forma = FormaEstoque::Completa);

// A quantity as the stock screens show it: decimal comma, no grouping, only the decimals the
// value has, minus sign when negative ("2,5", "-3", "0").
QString textoQuantidade(Money q);

// The four figures of the product editor's stock row.
struct FigurasEstoque {
    QString vendas;    // esto1: everything that went out but the exits
    QString entradas;  // esto2
    QString saidas;    // esto3
    QString atual;     // estoque
};
FigurasEstoque figurasEstoque(const QString& codigo);

}  // namespace cavoro
