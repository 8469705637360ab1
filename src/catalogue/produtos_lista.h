#pragma once
// The rows of the product list: what each view selects, the stock of every listed product by the
// stock rule (read for all of them at once), the low-stock mark, and the totals line.
#include "common/carimbo.h"
#include "common/paginas.h"

#include <QString>
#include <vector>

namespace cavoro {

enum class VisaoProdutos {
    Primeiros,   // the first ten by name (ties on the tenth name kept); counts and totals the whole
                 // table (the total comes apart: totalEmEstoque())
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
    qint64 linha = 0;            // the product's row (an old file may hold one code twice)
    Carimbo carimbo;             // the row as listed: what the list's edit opens and its delete checks
};

struct ListaProdutos {
    std::vector<LinhaProduto> linhas;
    qint64 contagem = 0;
    QString total;   // "0" when no row was listed, else "###,##0.00"
    QString totais;  // the line under the grid
};

// `totalAParte`: the first ten's total (the whole catalogue's, which reads the whole history) is
// left out ("…" in the line) for the screen to ask totalEmEstoque() off its thread.
ListaProdutos listaProdutos(VisaoProdutos visao, const QString& texto = {}, bool totalAParte = false);

// The stock of the whole catalogue as the totals line shows it ("0" for no product): the same
// figure as the total of "Ver todos", which the first ten's line shows beside the count of every
// product. It reads the whole history of the stock files (kept while they stay the same).
QString totalEmEstoque();

// "Ver todos" on screen: every product by name, a page at a time as the list scrolls, each page's
// stock read for its own codes (a few index ranges per file, whatever the history); the totals
// line comes apart (the count, and totalEmEstoque()).
class PaginasDeProdutos {
public:
    PaginasDeProdutos();
    std::vector<LinhaProduto> proxima(int n);

private:
    LeitorPaginado leitor_;
};
qint64 contaProdutosCadastrados();
// The totals line of a count and a total.
QString linhaDeTotais(qint64 contagem, const QString& total);

}  // namespace cavoro
