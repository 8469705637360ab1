#pragma once
// Sales menu: price lookup, orders, point of sale, service orders, NFC-e and the separate NF-e
// program. It stays open behind every screen it opens; Esc unloads it, uncovering the main window.
#include "common/ui/menubase.h"

#include <QLineEdit>

namespace cavoro {

class vendas_menu : public MenuBase {
    Q_OBJECT
public:
    vendas_menu();
    void carrega() override;

    Figura* Image4;  // Consulta preço, F1
    Figura* Image9;  // Pedido, F2
    Figura* Image8;  // PDV, F3
    Figura* Image6;  // Ordem de Serviço, F4
    Figura* Image5;  // NFC-e, F5
    Figura* Image3;  // NF-e, F6
    Rotulo* Image21;  // maximise mark
    QLineEdit* Text1;  // outside the visible area: takes the focus, which puts the pointer back

    void alternaMaximizado();

protected:
    void showEvent(QShowEvent* e) override;
};

// Starts the separate NF-e program "NFE/NFE" of the program folder, not awaited, when it is there;
// anything that goes wrong is passed over. True when a process was started.
bool iniciaProgramaNfe();

}  // namespace cavoro
