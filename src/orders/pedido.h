#pragma once
// The order list "Pedido": today's orders when it opens, then a period, a number, a status or a
// part of a client's name (today's orders), or every order, with the total line; a double click
// opens an order in the editor or deletes it; F1 and "F1 Novo Pedido" open the editor for a new one.
#include "common/ui/cabecalhoperiodo.h"
#include "common/ui/cadastro_telas.h"
#include "orders/pedido_regras.h"

#include <QComboBox>

namespace cavoro {

class pedido : public TelaCadastro {
    Q_OBJECT
public:
    pedido();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    void listaPeriodo();  // Image10
    void listaTodos();    // Image12
    void listaNumero();   // Image2
    void listaStatus();   // Image7
    void listaCliente();  // Image3
    void novo(bool fechaLista);  // F1, Image14
    void duploClique(int linha, int coluna);

    QLineEdit *D1, *D2;
    QPushButton *Command25, *Command1;
    Figura* Image10;
    QLineEdit* cdc;
    Figura *Image2, *Image14;
    QComboBox* a1;
    Figura* Image7;
    QComboBox* a7;
    Figura *Image3, *Image12;
    Grade* Grid1;
    QLabel* nr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostraLista(const std::vector<pedidos::Listado>& l, const QString& prefixo);
    // Lists with `f` and keeps it: brought back after the file changed, the screen lists again so.
    void busca(std::function<std::vector<pedidos::Listado>()> f);
    CabecalhoPeriodo* cabecalho;
    std::function<std::vector<pedidos::Listado>()> listagem_;
    QString prefixo_;
};

// Shows the list (loading it the first time) in front.
void mostraPedido();

}  // namespace cavoro
