#pragma once
// The cash-book report: the entries of one day ("Caixa do dia", rela10.rpt) or of a period
// ("Movimento por data", rela10x.rpt), previewed or exported as a spreadsheet.
#include "reports/rela_base.h"

namespace cavoro {

class rela10 : public FormRelatorio {
    Q_OBJECT
public:
    rela10();

    void caixaDoDia();      // Image1
    void movimentoPorData();  // Image2

    CaixaData *D1, *DD1, *DD2;
    QPushButton *Command25, *Command2, *Command3;
    Figura *Image1, *Image2;
};

}  // namespace cavoro
