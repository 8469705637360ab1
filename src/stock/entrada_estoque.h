#pragma once
// The quick stock entry or exit of one product, opened modally by the product editor: one
// movement document of one line, numbered and written in one transaction.
#include "common/ui/forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

namespace cavoro {

class CaixaValor;

// Writes the movement and returns its document code: the next code of the movement file, one row
// with the product's code and name, the quantity, "Entrada" or "Saída", today's date. Throws DbError.
QString gravaMovimentoRapido(const QString& codigo, const QString& descricao, const QString& quantidade, bool entrada);

class entrada_estoque : public Form {
    Q_OBJECT
public:
    entrada_estoque();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // Shows the form modally for product `codigo` (`descricao` its name), quantity "0";
    // `depois` runs after a saved movement.
    void abre(const QString& codigo, const QString& descricao, std::function<void()> depois);

    // Image12: saves the movement (nothing with an empty quantity).
    void grava();

    // Runs after a saved movement, once the form has closed (the product editor recomputes the
    // stock it shows).
    std::function<void()> aoGravar;

    QLineEdit* D4 = nullptr;    // product code, display only
    QLineEdit* D2 = nullptr;    // product name, display only
    CaixaValor* D1 = nullptr;   // quantity
    QRadioButton* Option1 = nullptr;  // ENTRADA
    QRadioButton* Option2 = nullptr;  // SAÍDA
    Figura* Image12 = nullptr;
    QLabel* Image7 = nullptr;   // the top band: closes without saving
    QLabel* doc = nullptr;      // heading "Entrada Estoque"
    QLineEdit* nr = nullptr;    // hidden: the code of the document just written

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool primeiroFoco_ = false;
};

}  // namespace cavoro
