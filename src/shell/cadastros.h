#pragma once
// Registers menu: the counts of clients, services, suppliers and products, and the register lists
// behind the rights check. It unloads itself once it has opened a screen; Esc brings the main
// window forward and leaves the menu loaded with its counts.
#include "common/ui/menubase.h"

namespace cavoro {

class cadastros : public MenuBase {
    Q_OBJECT
public:
    cadastros();
    void carrega() override;

    Figura* Image4;  // Clientes, F1
    Figura* Image3;  // Fornecedores, F2
    Figura* Image5;  // Produtos, F3
    Figura* Image7;  // Serviços, F4
    Figura* Image8;  // Usuários, F5
    Figura* Image9;  // Empresa, F6
    Rotulo* Image6;   // tile Clientes
    Rotulo* Image10;  // tile Serviços
    Rotulo* Image11;  // tile Produtos
    Rotulo* Image12;  // tile Fornecedores
    Rotulo* n1;  // clients
    Rotulo* n2;  // services
    Rotulo* n3;  // suppliers
    Rotulo* n4;  // products

};

}  // namespace cavoro
