#pragma once
// The payment form "Pagamento": the sale's total split over the payment methods, the discount by
// percent or value, the rest and the change, the seller, and F2 to finish, which shows the output
// form (that saves the sale) while this form stays open. The rules live in venda_fecha_regras.h;
// the form moves their values to and from its controls.
#include "common/ui/forms.h"
#include "sales/venda_fecha_regras.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace cavoro {

class venda;

class venda_fecha : public Form {
    Q_OBJECT
public:
    venda_fecha();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // Fills the form for the sale on the screen (the sale screen's part of the opening).
    void abrePara(venda& tela);
    // The values of the controls as the save reads them.
    Fechamento fechamento() const;

    // Handlers (also called by tests).
    void entraForma();    // A1 takes the focus
    void saiForma();      // A1 loses the focus
    void entraValor();    // a2 takes the focus
    void saiValor();      // a2 loses the focus: books the amount
    void removeLinha(int linha);  // double click on a method row (0 = first method)
    bool saiPercentual(); // DD1 loses the focus; false when the discount was refused
    bool saiDesconto();   // DD2 loses the focus; false when the discount was refused
    void finaliza();      // F2 and Image2
    void fecha();         // Esc and Image7

    QComboBox* A1;
    QLineEdit* a2;
    Grade* Grid1;
    QLabel* VLR;
    QLineEdit* DD1;
    QLineEdit* DD2;
    QLabel* tt;
    QLabel* resta;
    QComboBox* a7;
    QLabel* ddt;
    QLineEdit* D1;
    Figura* Image2;
    Figura* Image7;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostra();
    void deControles();
    Fechamento f_;
    venda* tela_ = nullptr;
};

// Opens the payment form for the sale on the screen; true when it was shown.
bool abreVendaFecha(venda& tela);

}  // namespace cavoro
