#pragma once
// The sales reports: the period's sales summed up one line per sale, their item lines (all, of
// one client, of one product, of one seller) and their payments by method; preview only, with
// the printer dialog beside them.
#include "reports/rela_base.h"

#include <QComboBox>

namespace cavoro {

class rela3 : public FormRelatorio {
    Q_OBJECT
public:
    rela3();
    void carrega() override;

    void resumido();                            // Image1
    void detalhado(relat::FiltroVenda f);       // Image2, Image3, Image4, Image8
    void pagamentos();                          // Image5

    CaixaData *D1, *D2;
    QPushButton *Command25, *Command1;
    Figura *Image1, *Image2, *Image5, *Image3, *Image4, *Image8;
    QComboBox *A5, *Combo1, *Combo2;
    QPushButton* SSCommand1;  // printer dialog
};

}  // namespace cavoro
