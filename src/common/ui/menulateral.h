#pragma once
// The register side menu: the column of six picture buttons (clients, suppliers, products,
// services, users, company) that the register forms carry on their left edge, repeated by F1 to
// F6, each running its register's rights check before showing that register's list (the company
// entry shows the settings form). A form places one (or gets one from the register frame
// TelaCadastro), passes its keys to tecla() from its teclaForm, and picks the variant of its own
// register: what its own key and picture do, and whether it stays loaded behind the screen it
// opened.
#include "common/ui/comandos.h"
#include "common/ui/forms.h"

#include <QLabel>

namespace cavoro {

class MenuLateral : public QWidget {
    Q_OBJECT
public:
    enum Entrada { Clientes, Fornecedores, Produtos, Servicos, Usuarios, Empresa, Nenhuma = -1 };

    struct Variante {
        Entrada propria = Nenhuma;        // the form's own register: its key does nothing
        bool figuraPropriaAtiva = false;  // its picture still runs the entry (the user editor)
        bool descarregaAoSair = true;     // the form unloads after showing another register
        bool propriaFecha = false;        // its own key and picture close the form (register editors)
    };
    // The variants of the settings forms.
    static Variante usuariosInicial() { return {Usuarios, false, false, false}; }
    static Variante usuariosGrava() { return {Usuarios, true, true, false}; }
    static Variante empresa() { return {Empresa, false, true, false}; }
    // The variants of the registers of people.
    static Variante clientesGrava() { return {Clientes, false, true, true}; }
    static Variante fornecedoresGrava() { return {Fornecedores, false, false, true}; }
    static Variante fornecedoresInicial() { return {Fornecedores, false, false, false}; }
    // The variants of the registers of products and services.
    static Variante produtosGrava() { return {Produtos, false, true, true}; }
    static Variante servicosGrava() { return {Servicos, false, true, true}; }
    static Variante servicosInicial() { return {Servicos, false, false, false}; }

    // Built on `dono` (the register form) at the left edge, under its top bar; a form that lays
    // its widgets out may also put it into a layout (its size is fixed).
    MenuLateral(Form* dono, Variante v);
    // The six entries, in key order (F1 clients ... F6 company).
    static const Comandos& comandos();
    void defineVariante(Variante v) { v_ = v; }
    const Variante& variante() const { return v_; }

    Figura* Image4;  // Clientes, F1
    Figura* Image3;  // Fornecedores, F2
    Figura* Image5;  // Produtos, F3
    Figura* Image7;  // Serviços, F4
    Figura* Image8;  // Usuários, F5
    Figura* Image9;  // Empresa, F6
    QLabel* Label1;  // "Esc - volta"

    // The picture of entry e.
    Figura* figura(Entrada e) const;
    // F1 to F6 and Esc of the form; true when taken (other keys go on to the focused control).
    bool tecla(QKeyEvent* e);
    // Runs one entry as its picture does.
    void entrada(Entrada e);

private:
    void clique(Entrada e);
    void fechaDono();
    Form* dono_;
    Variante v_;
};

// Entry n (1 clients, 2 suppliers, 3 products, 4 services, 5 users, 6 company) of the register side
// menu: the rights check (its area, "ACESSO"); when it passes, the hourglass for the clients,
// suppliers and products entries, then the screen opened by name (common/ui/telas.h). True when
// shown.
bool abreEntradaRegistro(int n);

}  // namespace cavoro
