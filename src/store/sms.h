#pragma once
// The ordering app's form `sms` ("Aplicativo"): the app's orders of a period handed over into the
// order editor, the product and client uploads, the app's users; its own connection to the app
// database, opened at each action. Not modal; Esc shows the main window, the band unloads it.
#include "common/ui/forms.h"
#include "store/app_regras.h"
#include "store/remoto.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace cavoro {

class sms : public Form {
    Q_OBJECT
public:
    sms();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    QLabel* Image1;   // the band: a click unloads the form
    QLabel* Label17;  // "Aplicativo"
    QLabel* nome;
    QPushButton* Command7;  // Acessar Aplicativo
    QLineEdit* idage;
    QTabWidget* SSTab1;
    // Orders
    QLineEdit *D1, *D2, *Text1;
    Grade* Grid8;
    QPushButton *Command4, *Command3;
    // Products and clients
    QPushButton *Command8, *Command5, *Command9, *Command6;
    Grade *Grid1, *grid2;
    // Users
    QLineEdit *A1, *a2;
    QPushButton* Command10;
    Grade* Grid6;

    remoto::Conexao conexao;

    void listaUsuarios();
    void gravaUsuario();      // Command10
    void apagaUsuario(int linha);
    void acessaAplicativo();  // Command7
    void mostraProdutos();    // Command8
    void mostraClientes();    // Command9
    void enviaProdutos();     // Command5
    void enviaClientes();     // Command6
    void listaPedidos();      // Command4
    void geraPedido(int linha);  // double click on Grid8
    void apagaPedido();       // Command3

private:
    // Opens the connection; false (the user told why) when it cannot.
    bool conecta();
    // A remote failure: the lost-connection rule, or the refusal named after `falha`.
    void falhaRemota(const QString& falha, const remoto::ErroRemoto& e);
    std::vector<app::Produto> produtos_;  // what Grid1 shows
    std::vector<app::Cliente> clientes_;  // what grid2 shows
    std::vector<app::Pedido> pedidos_;    // what Grid8 shows
};

inline const QString kMascaraSenha = QStringLiteral("******");

}  // namespace cavoro
