#pragma once
// "Recibo Avulso" list: the receipts of a period, of a part of the payer's name, or all of them,
// with their count and total; a double click edits, deletes or prints a receipt through the report
// renderer ("recibo.rpt": preview, printer, PDF). Rules in recibo_regras.h.
#include "cash/recibo_regras.h"
#include "common/ui/cabecalhoperiodo.h"
#include "common/ui/telafinanceira.h"

namespace cavoro {

class recibo_inicial : public TelaFinanceira {
    Q_OBJECT
public:
    recibo_inicial();
    void carrega() override;

    void pesquisaData();   // Image10
    void pesquisaNome();   // Image13
    void verTodos();       // Image12
    void novoCadastro();   // Image14
    void duploClique(int linha, int coluna);
    // Prints the receipt of that code: the scratch row written, then the layout shown in its
    // preview window. `pdf` non-empty writes that PDF file instead (no window). True when done.
    // `linha`: the row of the line clicked (an old file may hold one code on two rows).
    bool imprimir(const QString& codigo, const QString& pdf = {}, qint64 linha = 0);

    QLineEdit* D1;
    QPushButton* Command25;
    QLineEdit* D2;
    QPushButton* Command1;
    Figura* Image10;
    QLineEdit* A1;
    Figura* Image13;
    Figura* Image12;
    Figura* Image14;
    Grade* Grid1;
    QLabel* NR;

private:
    // Lists with `l` (the listing as the user asked for it) and keeps it: the screen brought back
    // after the file changed lists again so.
    void lista(std::function<void()> l);
    // Fills the list a page at a time from `leitor`; the count-and-total line (figure `figura`,
    // worked out by `rotulo`) is kept per file version or worked out off the screen's thread.
    void paginado(LeitorPaginado leitor, const QString& figura, std::function<QString()> rotulo);
    int listagemAtual_ = 0;  // the listing on screen: a late total of an earlier one is dropped
    CabecalhoPeriodo* cabecalho;
    std::function<void()> listagem_;
};

}  // namespace cavoro
