#pragma once
// Stand-alone receipts (cavoro9.Mdb): the editor's checks and save, the list's fills with their
// count-and-total line, and the print's row in the scratch report table. No widget code.
#include "common/db.h"
#include "common/money.h"
#include "common/paginas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include "common/carimbo.h"

#include <optional>
#include <vector>

namespace cavoro::recibo {

// A receipt as the editor's boxes hold it.
struct Recibo {
    QString valor;        // A1, money text as typed
    QString texto;        // A2, free text beside the value
    QString pagador;      // A3, "Recebemos de"
    QString referente;    // A4
    QString obs;          // A6
    QString recebidoPor;  // A7
    QString documento;    // A10
};

enum class Recusa { Nenhuma, Valor, ValorEmCentavos, Pagador };
// The value must be a number other than zero (empty or not a number counts as zero), in reais and
// cents and not below zero (ValorEmCentavos, told by mensagemFalhaValor); then the payer must not
// be empty.
Recusa confere(const Recibo& r);
// Saves under `codigo` (empty: the next code), dated today (a receipt saved as it is stored keeps
// its row and its day), keeping any column the editor does not
// write, only while the receipt is still stored as `carimbo` (the editor's load) says, else
// RegistroMudou. One transaction; throws DbError. Returns the code; `carimbo` becomes the
// receipt's as saved.
QString grava(const QString& codigo, const Recibo& r, Carimbo& carimbo);
// The receipt of that code; nullopt when none. `carimbo`, when given, gets its stamp.
// `linha`: the row a list showed (an old file may hold one code on two rows); 0: the first row.
std::optional<Recibo> le(const QString& codigo, Carimbo* carimbo = nullptr, qint64 linha = 0);
// The payer box's leaving rule: apostrophes and double quotes out, then the leading blanks.
QString limpaPagador(const QString& texto);

// One listed receipt: date, payer, value "###,##0.00", code, and its row as listed.
struct Listado {
    QString data, pagador, valor, codigo;
    Carimbo carimbo;
};
Listado listadoDe(const Row& r);

// The list on screen reads its receipts a page at a time as they scroll into view, so a list of
// the whole history costs what one page costs; its count-and-total line ("3 recibos. -  Total R$
// 1.150,00"; an empty list "0 recibos. -  Total R$ 0") comes from one aggregate over the same rows.
// Every receipt, by date then code:
LeitorPaginado leitorDeTodos();
QString rotuloDeTodos();
// Those dated from `de` to `ate` (both included), by date then code:
LeitorPaginado leitorDoPeriodo(const QDate& de, const QDate& ate);
QString rotuloDoPeriodo(const QDate& de, const QDate& ate);
// Those whose payer contains `parte` (a literal, case and accents ignored; an empty text gives
// every receipt), by payer then code:
LeitorPaginado leitorDoPagador(const QString& parte);
QString rotuloDoPagador(const QString& parte);

// Fills the scratch report table with the one row of the receipt's print (emptied first) and reads
// it back, in one write transaction, so two copies printing at once never mix their rows. A code
// no longer in the file leaves the table empty. Throws DbError.
// `linha`: the row a list showed (an old file may hold one code on two rows); 0: the first row.
std::vector<Row> linhasImpressao(const QString& codigo, const QString& empresa, qint64 linha = 0);

}  // namespace cavoro::recibo
