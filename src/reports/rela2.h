#pragma once
// The service-order report: the orders opened in the period, all of them, of one client or of
// one technician (typed exactly as stored), one line per order.
#include "reports/rela_base.h"

#include <QComboBox>

namespace cavoro {

class rela2 : public FormRelatorio {
    Q_OBJECT
public:
    rela2();
    void carrega() override;

    void imprime(relat::FiltroOS f);  // Image1 period, Image2 client, Image3 technician

    CaixaData *D1, *D2;
    QPushButton *Command25, *Command1;
    QLabel *Label21, *Label2;
    QComboBox *A3, *Combo1;
    Figura *Image1, *Image2, *Image3;
};

}  // namespace cavoro
