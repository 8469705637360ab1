#pragma once
// Sales as the shop makes them (20 lines, part paid in cash, part on credit) and the check that
// every stored sale is whole: its item lines, its payment rows and its postings, or none of them.
#include "sales/venda_fecha_regras.h"
#include "sales/venda_regras.h"

#include <QString>
#include <QStringList>
#include <utility>

namespace cavoro::test {

// A sale of 20 lines paid with "Dinheiro" (credited to the cash book) and "FIADO" (a receivable),
// its amounts drawn from `semente`, so that a re-save changes every amount. `numero` empty: a
// new sale; else a re-save of that number.
std::pair<Venda, Fechamento> vendaDeVinteLinhas(unsigned semente, const QString& numero = {});

// Saves and re-saves such sales without end (a re-save takes a random number up to the highest
// one stored), writing one byte to `canal` after each save. For a child process that is killed;
// leaves with exit code 2 when a save fails.
[[noreturn]] void gravaVendasSemParar(unsigned semente, int canal);

struct ConferenciaVendas {
    int vendas = 0;         // sale numbers found in any of the four files
    QStringList quebradas;  // the numbers whose rows or postings are not whole, with what is wrong
};

// Checks every sale of the sale files in `pasta` (the program folder when empty): 20 item lines,
// two payment rows, one cash credit of the "Dinheiro" amount and one receivable of the "FIADO"
// amount, the same total on the item and payment rows.
ConferenciaVendas confereVendas(const QString& pasta = {});

}  // namespace cavoro::test
