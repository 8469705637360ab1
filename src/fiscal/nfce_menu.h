#pragma once
// The NFC-e menu: the notes list, cancellation, voiding, the service status and the folder of
// authorised notes.
#include "fiscal/status_servico.h"
#include "common/ui/menubase.h"

#include <QLineEdit>

namespace cavoro {

class nfce_menu : public MenuBase {
    Q_OBJECT
public:
    nfce_menu();
    void carrega() override;

    Figura* Image4;  // Consulta NFC-e, F1
    Figura* Image9;  // Cancela NFC-e, F2
    Figura* Image8;  // Inutiliza NFC-e, F3
    Figura* Image5;  // Status Serviço NFC-e, F4
    Figura* Image3;  // Acesso pasta XML, F5
    QLineEdit* Text1;
    CamposStatus campos;  // tc, amb1, amb, nc, sid, uf of the status query

    void consulta();
    void cancela();
    void inutiliza();
    void status();
    void pastaXml();

protected:
    void showEvent(QShowEvent* e) override;
};

// Shows the NFC-e menu as a modeless window (the start form's "Opções" and the menus call it).
bool abreNfceMenu();

}  // namespace cavoro
