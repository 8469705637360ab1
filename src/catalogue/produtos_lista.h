#pragma once
// The rows of the product list: what each view selects, the stock of every listed product by the
// stock rule (read for all of them at once), the low-stock mark, and the totals line.
#include <QString>
#include <vector>

namespace cavoro {

enum class VisaoProdutos {
    Primeiros,   // the first ten by name (ties on the tenth name kept); counts the whole table
    Nome,        // names containing a text; totals the stock stored at the last save
    Todos,       // every product by name
    SemEstoque,  // every product whose stock is zero or below
    Categoria,   // the products of one category (whole name compared)
};

struct LinhaProduto {
    QString nome;       // A3
    QString estoque;    // computed stock, plain number text
    QString custo;      // A10 as "###,##0.00"
    QString venda;      // A12 as "###,##0.00"
    QString cd;
    QString interno;    // A1
    QString categoria;  // A5
    QString barras;     // A2
    bool abaixoDoIdeal = false;  // stock below the ideal stock A16: the stock cell is marked
};

struct ListaProdutos {
    std::vector<LinhaProduto> linhas;
    qint64 contagem = 0;
    QString total;   // "0" when no row was listed, else "###,##0.00"
    QString totais;  // the line under the grid
};

ListaProdutos listaProdutos(VisaoProdutos visao, const QString& texto = {});

}  // namespace cavoro
