#pragma once
// The register side menu: the column of six picture buttons (clients, suppliers, products,
// services, users, company) that the register forms carry on their left edge, repeated by F1 to
// F6, each running its register's rights check before showing that register's list. A form
// places one, passes its keys to tecla() from its teclaForm, and picks the variant of its own
// register.
#include "common/forms.h"

#include <QLabel>

namespace cavoro {

class MenuLateral : public QWidget {
    Q_OBJECT
public:
    enum Entrada { Clientes, Fornecedores, Produtos, Servicos, Usuarios, Empresa, Nenhuma = -1 };

    struct Variante {
        Entrada propria = Nenhuma;       // the form's own register: its key does nothing
        bool figuraPropriaAtiva = false;  // its picture still runs the entry (the user editor)
        bool descarregaAoSair = true;     // the form unloads after showing another register
    };
    // The variants of the forms of the settings area.
    static Variante usuariosInicial() { return {Usuarios, false, false}; }
    static Variante usuariosGrava() { return {Usuarios, true, true}; }
    static Variante empresa() { return {Empresa, false, true}; }

    // Built on `dono` (the register form) at the left edge, under its top bar.
    MenuLateral(Form* dono, Variante v);

    Figura* Image4;  // Clientes, F1
    Figura* Image3;  // Fornecedores, F2
    Figura* Image5;  // Produtos, F3
    Figura* Image7;  // Serviços, F4
    Figura* Image8;  // Usuários, F5
    Figura* Image9;  // Empresa, F6
    QLabel* Label1;  // "Esc - volta"

    // F1 to F6 and Esc of the form; true when taken (other keys go on to the focused control).
    bool tecla(QKeyEvent* e);
    // Runs one entry as its picture does.
    void entrada(Entrada e);

private:
    void clique(Entrada e);
    Form* dono_;
    Variante v_;
};

}  // namespace cavoro
