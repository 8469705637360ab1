#pragma once
// "Caixa Lançamento": a manual credit or debit of the cash book with description, document,
// payment method and value; a new entry under the next code, or the entry in NR rewritten under
// its code; stepping through the cash book in code order; the folder picture opens the payment
// methods register and the method list is current when it closes. Rules in caixa_dia.h.
#include "common/cadastro.h"
#include "cash/caixa_dia.h"
#include "common/ui/telafinanceira.h"

#include <QComboBox>

namespace cavoro {

class CaixaValor;

class caixa_grava : public TelaFinanceira {
    Q_OBJECT
public:
    caixa_grava();
    void carrega() override;

    // Loads the entry whose code is in NR; nothing changes when there is none.
    void busca();
    // Loads the entry row a list showed (an old book may hold its code on two rows).
    void buscaLinha(const Carimbo& listado);
    // Clears the screen for a new entry (focus on A1).
    void limpa();
    // The day view's "Novo Cadastro": shows the editor with a new entry, cleared first when it
    // holds one with a code, so a new entry is never saved over the one it showed.
    void novo();
    // "Grava".
    void grava();
    void navega(Movimento m);
    void formasDePagamento();  // Image13

    QComboBox* A1;      // "Operação"
    QLineEdit* a2;      // "Descritivo"
    QLineEdit* A3;      // "Nr.Documento"
    QComboBox* A4;      // "Forma"
    Figura* Image13;    // payment methods register
    CaixaValor* A5;     // "Valor"
    Figura* Image6;     // Grava
    QLabel* NR;         // code of the entry on screen
    QLabel* dt;         // its date
    QPushButton* Command9;
    QPushButton* Command10;
    QPushButton* Command11;
    QPushButton* Command12;

private:
    // The entry shown as it was loaded or last saved: a save rewrites it only while it is still so.
    Carimbo carimbo_;
    qint64 linhaPedida_ = 0;  // the row busca() loads; 0: the first of the code
    // A deletion of the entry shown (the day view's) clears the editor.
    ObservacaoApagados apagados_{carimbo_, [this] { limpa(); }};
};

}  // namespace cavoro
