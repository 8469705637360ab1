#pragma once
// Reports menu: the eleven report forms, each shown modally, and the company name that every
// report prints as its first header line (`nome`). It checks no right itself.
#include "common/ui/menubase.h"

namespace cavoro {

class relatorios : public MenuBase {
    Q_OBJECT
public:
    relatorios();
    void carrega() override;

    Figura* Image6;   // Orçamentos (rela1)
    Figura* Image10;  // Serviços (rela2)
    Figura* Image8;   // Vendas (rela3)
    Figura* Image12;  // Caixa (rela10)
    Figura* Image15;  // Clientes (rela4)
    Figura* Image16;  // Produtos (rela5)
    Figura* Image20;  // Comissões (rela11)
    Figura* Image17;  // Estoque (rela9)
    Figura* Image18;  // Agenda (rela6)
    Figura* Image13;  // Contas a pagar (rela7)
    Figura* Image14;  // Contas a receber (rela8)
};

}  // namespace cavoro
