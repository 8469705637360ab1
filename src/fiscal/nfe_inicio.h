#pragma once
// NFC-e start: the stored sales (today's, or all), the number of the sale to invoice and its
// hand-over to the item list; the way to the NFC-e menu and the homologation test line (F3).
#include "fiscal/nfce_tela.h"

#include <QComboBox>
#include <QLabel>

namespace cavoro {

class nfe_inicio : public JanelaNfce {
    Q_OBJECT
public:
    nfe_inicio();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    nfce::BarraTitulo* Image7;
    QLabel* Label21;
    QComboBox* A1;
    Figura* Image2;  // "NFc-e"
    Grade* Grid1;
    QPushButton* Command1;  // "Ver todas"
    QPushButton* Command2;  // "Opções"

    void listaVendas(bool todas);
    void entrega();     // Image2
    void linhaTeste();  // F3
    void opcoes();      // Command2: the NFC-e menu
};

}  // namespace cavoro
