#pragma once
// "Fluxo de Caixa": the open receivables and payables overdue and upcoming, today's cash-book
// balance, and the day grid of a chosen period. Reads only. Rules in fluxo_regras.h.
#include "common/ui/cabecalhoperiodo.h"
#include "common/ui/telafinanceira.h"

namespace cavoro {

class fluxo : public TelaFinanceira {
    Q_OBJECT
public:
    fluxo();
    void carrega() override;

    void pesquisa();  // Image10: the day grid from D1 to D2

    QLabel* T2;  // Recebimentos atrasados
    QLabel* T3;  // Contas atrasadas
    QLabel* T4;  // Próximos pagamentos
    QLabel* t5;  // Próximos recebimentos
    QLabel* T1;  // Saldo em caixa
    QLineEdit* D1;
    QPushButton* Command25;
    QLineEdit* D2;
    QPushButton* Command1;
    Figura* Image10;
    Grade* Grid1;

private:
    void ladrilhos();
    void listaDias(const QDate& de, const QDate& ate);
    CabecalhoPeriodo* cabecalho;
    std::pair<QDate, QDate> listados_;  // the period of the day grid on screen
};

}  // namespace cavoro
