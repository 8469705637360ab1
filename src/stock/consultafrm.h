#pragma once
// The price lookup "Consulta Preço": the products offered for sale with their current stock, both
// sale prices and the barcode; the first 30 by name whenever the name box takes the focus, then a
// name, barcode, category or promotion list; a double click shows the product in detail
// (consulta_indi); F2, F3 and F5 hand over to the orders, the sale and the NFC-e. The lists are in
// stock/consulta_regras.h.
#include "common/ui/cadastro_telas.h"
#include "stock/consulta_regras.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace cavoro {

class CaixaValor;

class consultafrm : public TelaCadastro {
    Q_OBJECT
public:
    consultafrm();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    void primeiros30();  // A1 taking the focus
    void pesquisaNome();  // Image10
    void pesquisaBarras();  // Image6 and F4
    void pesquisaCategoria();  // Image7
    void promocoes();  // Image11
    void detalhe(int linha);  // double click on a row

    QLineEdit* A1 = nullptr;
    Figura* Image10 = nullptr;
    QLineEdit* A2 = nullptr;
    Figura* Image6 = nullptr;
    QComboBox* A5 = nullptr;
    Figura* Image7 = nullptr;
    Figura* Image11 = nullptr;
    Grade* Grid1 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostra(const std::vector<consulta::Linha>& l);
    void executa(const std::function<std::vector<consulta::Linha>()>& lista, bool comAmpulheta);
    // F2, F3, F5: the rights check of `area`, the screen, then this form closes.
    void passaPara(const QString& area, const QString& tela);
    std::vector<QString> codigos_;  // the product code of each row
};

// Shows the price lookup (loading it the first time) in front, the first 30 products listed and
// the focus in its name box.
void mostraConsulta();

// The product detail pop-up "Consulta": one product with its prices, current stock, notes and photo.
class consulta_indi : public Form {
    Q_OBJECT
public:
    consulta_indi();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // Shows the product of code `cd` (named `nome`) modally.
    void abre(const QString& cd, const QString& nome);
    // Loads the product: the one handed over while A3 still holds its name, otherwise the first
    // product of the name typed in A3; then its photo and its stock.
    void carregaProduto();

    QLabel* Image7 = nullptr;  // the top band: closes
    QLabel* doc = nullptr;     // "Consulta"
    QLineEdit* A3 = nullptr;
    QLineEdit* A4 = nullptr;
    QLineEdit* A1 = nullptr;
    CaixaValor* A12 = nullptr;
    CaixaValor* A13 = nullptr;
    CaixaValor* estoque = nullptr;
    QPlainTextEdit* A15 = nullptr;
    QLabel* NR = nullptr;
    QLineEdit* F1 = nullptr;
    QLabel* IMG1 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString nomeEntregue_;  // the name handed over with the code in NR
};

}  // namespace cavoro
