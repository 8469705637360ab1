#pragma once
// The commission report: one seller's sale lines of the period with the line amount, the
// percentage of the line's kind (services, products) and the commission.
#include "reports/rela_base.h"

#include <QComboBox>

namespace cavoro {

class rela11 : public FormRelatorio {
    Q_OBJECT
public:
    rela11();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // The seller's percentages into C1 and C2 when a user bears the name in tec.
    void buscaPercentuais();
    void imprime();  // Image1

    CaixaData *D1, *D2;
    QPushButton *Command25, *Command1;
    QLabel *Label5, *Label12, *Label2, *Label4, *Label6;
    QComboBox* tec;
    QLineEdit *C1, *C2;
    Figura* Image1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace cavoro
