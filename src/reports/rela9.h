#pragma once
// The stock report: every product with its current stock (the catalogue's stock rule), cost and
// price 1, and the stock's value at cost and at price; "Imprimir" fills the grid, hands the
// chosen products to the layout and asks before running it.
#include "reports/rela_base.h"

#include <QRadioButton>

namespace cavoro {

class rela9 : public FormRelatorio {
    Q_OBJECT
public:
    rela9();
    void carrega() override;

    void preenche();  // the grid and the two totals (Command1's fill)
    void imprime();   // Image1

    Grade* Grid1;
    QLabel *Label2, *t1, *Label3, *t2;
    QRadioButton *Option1, *Option2;
    Figura* Image1;
};

}  // namespace cavoro
