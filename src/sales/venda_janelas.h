#pragma once
// The side windows of the sale: the frame they share (borderless, grey, a dark title band with
// "Esc - volta" and a close mark that closes the window), the item line editor, the delivery
// address and the purchase history. Each is created afresh when the sale screen opens it and
// unloaded when it closes.
#include "common/ui/forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

class QVBoxLayout;

namespace cavoro {

class Venda;
struct EntregaVenda;
struct LinhaHistoricoVenda;

// Keys of a money or quantity box: digits, Backspace and one decimal comma (a point becomes it);
// what is pasted or dropped follows the same rule.
void caixaNumerica(QLineEdit* e);
// Keys of a box that takes digits only (and Backspace).
void caixaDigitos(QLineEdit* e);

class JanelaVenda : public Form {
    Q_OBJECT
public:
    JanelaVenda(const QString& nomeForm, const QString& titulo, int larguraTwips, int alturaTwips);
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;
    // Esc and the title band.
    virtual void fecha() { descarrega(); }

    Figura* Image7 = nullptr;  // title band with the close mark
    QLabel* doc = nullptr;     // the title
    QLabel* Label2 = nullptr;  // "Esc - volta"

protected:
    void showEvent(QShowEvent* e) override;
    QVBoxLayout* corpo = nullptr;
    // A caption above a box.
    QLabel* legenda(const QString& texto);
    // A box with its caption, added to the body or to `destino`.
    QLineEdit* caixa(const QString& nome, const QString& legenda, QLayout* destino = nullptr);
};

// venda_editar: quantity and unit price of one line, or its removal.
class venda_editar : public JanelaVenda {
    Q_OBJECT
public:
    venda_editar();
    // Fills the editor from the line at `indice` of the sale (what the double click hands over).
    void abre(Venda& venda, int indice, std::function<void()> aoMudar);
    void grava();    // Image6
    void retira();   // Image1

    QLabel* NR;
    QLineEdit* A1;   // product name, disabled
    QLineEdit* A2;   // "Valor de Venda", shown only
    QLineEdit* A3;   // "Novo valor"
    QLineEdit* qt;   // "Quantidade"
    Figura* Image6;
    Figura* Image1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Venda* venda_ = nullptr;
    int indice_ = -1;
    std::function<void()> aoMudar_;
};

// venda_entrega: the delivery address, with the postal-code lookup.
class venda_entrega : public JanelaVenda {
    Q_OBJECT
public:
    venda_entrega();
    void preenche(const EntregaVenda& e);
    EntregaVenda endereco() const;
    // Where the boxes go when the form closes (the sale's delivery address).
    void defineDestino(std::function<void(const EntregaVenda&)> f) { destino_ = std::move(f); }
    // Copies the boxes into the sale.
    void ATUALIZA();
    void fecha() override;
    void cep();  // Command19

    QLineEdit *A11, *A6, *a7, *A8, *A9, *A10, *A12;
    QPlainTextEdit* A15;
    QPushButton* Command19;

private:
    std::function<void(const EntregaVenda&)> destino_;
};

// venda_ver: the purchase history of a client; the caller fills it.
class venda_ver : public JanelaVenda {
    Q_OBJECT
public:
    venda_ver();
    void preenche(const QString& cliente, const std::vector<LinhaHistoricoVenda>& linhas);

    QLabel* Label3;
    QLineEdit* A1;  // the client's name, disabled
    Grade* Grid1;
};

}  // namespace cavoro
