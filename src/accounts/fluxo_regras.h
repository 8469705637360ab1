#pragma once
// The cash flow: the open receivables and payables overdue (due before today) and upcoming (due
// today or later), today's cash-book balance, and one row per day of a period with the open
// receivables and payables falling due that day. Grouped queries, one pass per file. No widget.
#include "common/money.h"

#include <QDate>
#include <vector>

namespace cavoro::fluxocaixa {

struct Ladrilhos {
    Money receberAtrasado;  // T2
    Money contasAtrasadas;  // T3
    Money proximosPagamentos;  // T4
    Money proximosRecebimentos;  // t5
    Money saldoCaixa;       // T1: today's credits minus today's debits
};
// Throws DbError when a file cannot be read.
Ladrilhos ladrilhos(const QDate& hoje);

struct Dia {
    QDate data;
    Money entradas;
    Money saidas;
    Money saldo() const { return entradas - saidas; }
};
// Every calendar day from `de` to `ate` (none when `de` is later), days without accounts at zero.
// Throws DbError (and gives nothing) when a query fails.
std::vector<Dia> dias(const QDate& de, const QDate& ate);

}  // namespace cavoro::fluxocaixa
