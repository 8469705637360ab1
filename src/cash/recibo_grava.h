#pragma once
// "Recibo Avulso": a stand-alone receipt typed, looked through and saved: the value with the free
// text beside it, the payer, what it refers to, a document number, notes and who received it.
// Saving posts nothing anywhere else. Rules in recibo_regras.h.
#include "common/ui/telafinanceira.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace cavoro {

class CaixaValor;

class recibo_grava : public EditorFinanceiro {
    Q_OBJECT
public:
    recibo_grava();
    void carrega() override;

    void busca() override;
    void limpa() override;
    void grava();
    void pesquisaPagador();  // Image10

    CaixaValor* A1;       // "Valor"
    QLineEdit* A2;        // the text beside the value
    QComboBox* A3;        // "Recebemos de"
    Figura* Image10;      // payer search
    QLineEdit* A4;        // "Referente"
    QLineEdit* A10;       // "Número documento"
    QPlainTextEdit* A6;   // "Observações"
    QComboBox* A7;        // "Recebido por"
    Figura* Image6;       // Grava

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    const FileLayout& arquivo() const override;
};

}  // namespace cavoro
