#pragma once
// The supplier screens: the editor and the list of people built for the suppliers register.
#include "registers/clientes.h"

namespace cavoro {

// fornecedores_grava: the supplier editor; its side menu leaves it open behind the form it shows.
class fornecedores_grava : public EditorPessoa {
    Q_OBJECT
public:
    fornecedores_grava();
};

// fornecedores_inicial: the supplier list (name search, side menu).
class fornecedores_inicial : public ListaPessoa {
    Q_OBJECT
public:
    fornecedores_inicial();
    Figura* Image10;  // Pesquisa

protected:
    EditorCadastro& editor() override;
};

}  // namespace cavoro
