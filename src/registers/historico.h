#pragma once
// Purchase history of a client or supplier: the lines of sales and service orders whose client
// name equals the name shown (and, for a supplier, the stock movements that carry it as their
// supplier), each kind in ascending order of its date, sales first.
#include <QString>
#include <vector>

namespace cavoro {

class Grade;
}  // namespace cavoro
class QWidget;
class QLineEdit;
namespace cavoro {

struct LinhaHistorico {
    QString data;       // dd/mm/yyyy, "" when the row has none
    QString numero;     // sale number, order number or stock document code
    QString descricao;  // product, problem reported or item description
    QString valor;      // money as "###,###.00" ("" when the row has none)
    QString tipo;       // "Venda", "Serviço" or "Estoque"
};

// The history of `nome` (compared as the files compare text: case and accents ignored, whole text).
// `comEstoque` adds the stock movements (the supplier editor). Throws DbError when a file cannot be
// read.
std::vector<LinhaHistorico> historicoCompras(const QString& nome, bool comEstoque);

// A stored money text in the history's format "###,###.00": 1234,5 gives "1.234,50", zero ",00";
// "" stays "" and a text that is not a number is shown as stored.
QString valorHistorico(const QString& texto);

// The history grid of an editor: five columns with the client's or the supplier's header widths.
Grade* criaGradeHistorico(bool fornecedor, QWidget* parent);
// The "Mostrar" button: refuses an empty name (message, focus to the name box), else fills the grid.
void mostraHistorico(QLineEdit* nome, Grade* grade, bool comEstoque);

}  // namespace cavoro
