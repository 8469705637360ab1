#pragma once
// Support menu: the pages of the online support (each after the internet question), the backup
// screen and, on F10 alone, the import from a previous system. Esc or the top bar unloads it.
#include "common/ui/menubase.h"

#include <QLineEdit>

namespace cavoro {

class suporte_menu : public MenuBase {
    Q_OBJECT
public:
    suporte_menu();
    void carrega() override;

    Figura* Image4;   // Vídeo Aulas, F1
    Figura* Image3;   // Chamado Técnico, F2
    Figura* Image5;   // Chat, F3
    Figura* Image7;   // Dúvidas Frequentes, F4
    Figura* Image11;  // Backup, F6
    QLineEdit* NR;    // outside the visible area: the import keeps its next code here

};

}  // namespace cavoro
