#pragma once
// Consumer identification: CPF or CNPJ (check digits verified) and optional name and address,
// written into the item list on confirmation.
#include "fiscal/nfce_tela.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace cavoro {

class nfce_cpf : public JanelaNfce {
    Q_OBJECT
public:
    nfce_cpf();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    nfce::BarraTitulo* Image7;
    QLineEdit* A1;  // "1" CPF, "2" CNPJ
    QLineEdit* a2;  // CPF, mask ###.###.###-##
    QLineEdit* A3;  // CNPJ, mask ########/####-##
    QLabel* Label4;
    QLineEdit* A5;
    QLineEdit* A8;
    QLineEdit* F10;
    QLineEdit* A9;
    QLineEdit* A10;
    QComboBox* A12;
    QComboBox* A14;
    QLineEdit* CM;
    Figura* Image1;  // "CONFIRMA" (F1)

    // The value of the CPF box: the digits typed.
    QString valorCpf() const;
    void saiTipo();       // leaving A1
    bool saiCpf();        // leaving a2: false when the CPF was refused
    void buscaCodigo();   // municipality code look-up
    void confirma();      // Image1 / F1
};

}  // namespace cavoro
