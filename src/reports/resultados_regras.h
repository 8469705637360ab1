#pragma once
// The figures of the results screen without any widget: the sales and the service orders of each
// month of a year, and the ranking of what was sold in a period with its print.
#include "common/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace cavoro::resultado {

// The first and last day of a month (February's last day by diasdomes).
struct Periodo {
    QDate de, ate;
};
Periodo periodoDoMes(int ano, int mes);

// Twelve monthly figures ("###,##0.00", "0,00" for a month without rows) and their sum.
struct Ano {
    std::array<Money, 12> valores;
    std::array<QString, 12> figuras;
    QString total;  // the sum of the twelve figures as shown, "###,##0.00"
};
// Sales: the line totals of the sale items dated in each month (before the sales' discounts).
Ano vendasDoAno(int ano);
// Services: the total of each service order opened in the month, once per order (the first of
// its rows that carries one).
Ano servicosDoAno(int ano);

// The value axis of a chart: from zero to `maximo` in steps of `passo`, a round number (1, 2 or 5
// times a power of ten, never below 1) chosen so that the greatest figure needs at most five steps;
// `marcas` counts the labels, zero included. A year without figures gets 0 to 5 in steps of 1.
struct Escala {
    qint64 maximo;
    qint64 passo;
    int marcas;
};
Escala escalaRedonda(Money maior);

// One ranking row: the sale lines of the period that share quantity, name, unit price and cost
// (each compared by its value: "1" and "1,0" are one quantity).
struct LinhaRanking {
    QString quantidade;  // the summed quantity, "3", "2,5"
    QString produto;
    QString custo;       // cost x quantity, "###,##0.00"
    QString venda;       // unit price x quantity
};
struct Ranking {
    std::vector<LinhaRanking> linhas;
    // Cost, sale and result totals, each the sum of its column as shown; "0" without rows.
    QString custo = QStringLiteral("0");
    QString venda = QStringLiteral("0");
    QString resultado = QStringLiteral("0");
};
Ranking ranking(const QDate& de, const QDate& ate);

// The lines the ranking prints on the text printer (the paper cut comes from the receipt job).
QStringList impressaoRanking(const QString& empresa, const QDate& de, const QDate& ate,
                             const std::vector<LinhaRanking>& linhas);

}  // namespace cavoro::resultado
