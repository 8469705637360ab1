#pragma once
// What the main window computes from the data files when it loads: the day counters, the
// birthday flag, the greeting text; and the short-date test of the start. No widgets here.
#include "common/db.h"
#include "common/money.h"

#include <QDate>
#include <QString>
#include <functional>

namespace cavoro::arq {

// cavoro60.Mdb: the hidden values of the main window, one row of five texts a1..a5.
const FileLayout& cavoro60();

}  // namespace cavoro::arq

namespace cavoro {

// Appointments dated `dia` (agenda).
int compromissosDoDia(const QDate& dia);
// Open payables ("Pagar") due on `dia`: their total, and how many there are.
Money pagarDoDia(const QDate& dia, int* quantas = nullptr);
// Service orders opened on `dia`: each order's total once, whatever its number of lines.
Money servicosDoDia(const QDate& dia);
// Sales of `dia`: each sale's total once, whatever its number of item lines.
Money vendasDoDia(const QDate& dia);
// The total of documents whose header repeats on each of their lines: each document's total once,
// from its first row. The statement returns the code column `codigo` and the money column `total`.
Money somaPorDocumento(const Db& db, const QString& sql, const Params& valores, const QString& codigo,
                       const QString& total);

// Whether a client was born on the day and month of `dia` (any year).
bool aniversarianteNoDia(const QDate& dia);

// The greeting of the day: `compromissos` appointments, `contas` payables.
QString textoAvisos(int compromissos, int contas);

// The date text in the system's short format (the desktop's regional setting); tests inject it.
QString dataCurtaDoSistema(const QDate& dia);
void injetaDataCurta(std::function<QString(const QDate&)> f);
// The program needs the short date written with ten characters (dd/mm/yyyy).
inline bool dataCurtaAceita(const QString& texto) { return texto.size() == 10; }

}  // namespace cavoro
