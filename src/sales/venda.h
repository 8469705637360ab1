#pragma once
// The sale screen "PDV": quantity and item code boxes, the client's phone, price table, CPF/CNPJ
// and name, the line grid newest first with the running total, the product photo, the moves
// through saved sales, and the ways to the pickers, the item editor, the delivery address, the
// purchase history and the payment step. The sale itself is a Venda held by the screen.
#include "common/cadastro.h"
#include "common/ui/forms.h"
#include "sales/venda_regras.h"

#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace cavoro {

class venda : public Form {
    Q_OBJECT
public:
    venda();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // The sale in progress; after changing it from outside, call mostra().
    Venda& estado() { return venda_; }
    // Shows the sale's state in the boxes, the total and the grid.
    void mostra();

    // Loads the saved sale whose number is in orca.
    void busca();
    // Clears the screen for a new sale (the price table stays).
    void limpa();
    // Clears lines, totals and client but keeps the number.
    void limpa1();

    // Handlers.
    void entraItem();                   // leaving a2
    void navega(Movimento m);           // Command9 .. Command12
    void novaVenda();                   // Image4
    void avanca();                      // Image9 and F1
    void abreProdutos(bool limpaCodigo);  // Image7 (empties a2) and F5
    void abreClientes();                // Image2 and F7
    void editaLinha(int linha);         // double click on Grid1
    void entrega();                     // Image6
    void historico();                   // Image10
    void pesquisa();                    // Command1
    void sair();                        // Esc
    void alternaMaximizado();           // Image21
    void saiuTelefone();
    void saiuDocumento();
    void saiuTabela();

    QLabel* nome;        // company name
    Figura* Image21;     // maximise
    Figura* Image1;      // close
    QLineEdit* A1;       // quantity
    QLineEdit* a2;       // item code
    Figura* Image7;      // product picker
    QLineEdit* tel;
    Figura* Image2;      // client picker
    QLineEdit* tb;
    QLineEdit* cpf;
    QLineEdit* cli;
    QLabel* IMG1;        // product photo
    Grade* Grid1;
    QPushButton *Command9, *Command10, *Command1, *Command11, *Command12;
    Figura *Image4, *Image10, *Image6, *Image9;
    QLineEdit* orca;
    QLabel* VLR;
    QString x2;   // company phone, readable (the outputs print it)
    QString X16;  // font size of the printed receipt

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void ajustaColunas();
    void mostraCaixas();
    void mostraGrade();
    void mostraFoto();
    // A line entered: the grid gets it at the top and is striped again.
    void mostraNovaLinha();
    // Shows a side window modally and takes the keyboard back when it closes.
    void mostraModal(QWidget* janela);

    Venda venda_;
    QWidget* focado_ = nullptr;  // the box that got the focus last (its leaving rule is due)
    // The saved sale shown deleted in this program (the sales search): the screen is cleared.
    ObservacaoApagados apagados_{[this](const QString& arquivo, const QString& tabela, const QString& doc, qint64 linha) {
        if (venda_.carimbo.itens.eh(arquivo, tabela, doc, linha)) limpa();
    }};
};

// Opens the sale screen (loading it the first time) and brings it to the front.
venda& mostraVenda();

// The payment step that F1 hands the checked sale to. It returns whether a payment form was shown.
// The payment form replaces this function through definePagamentoVenda.
bool pagamentoVenda(venda& tela);
void definePagamentoVenda(std::function<bool(venda&)> f);

}  // namespace cavoro
