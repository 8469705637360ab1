#pragma once
// Finance menu: open receivables, open payables, the cash-book balance and the sales total over
// the whole history, and the finance screens behind the rights check. It unloads itself once it
// has opened a screen; Esc brings the main window forward and leaves the menu loaded.
#include "common/ui/menubase.h"

namespace cavoro {

class financeiro : public MenuBase {
    Q_OBJECT
public:
    financeiro();
    void carrega() override;

    Figura* Image4;  // Caixa, F1
    Figura* Image3;  // Fluxo de caixa, F2 (and F7)
    Figura* Image5;  // Contas a pagar, F3
    Figura* Image7;  // Contas a receber, F4
    Figura* Image8;  // Recibo avulso, F5
    Figura* Image9;  // Resultados, F6
    Rotulo* Image14;  // tile Receber
    Rotulo* Image13;  // tile Pagar
    Rotulo* Image6;   // tile Caixa
    Rotulo* Image12;  // tile Resultados
    Rotulo* n1;  // open receivables
    Rotulo* n2;  // open payables
    Rotulo* N3;  // cash-book balance
    Rotulo* n4;  // sales total (no command of its own)

};

}  // namespace cavoro
