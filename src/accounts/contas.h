#pragma once
// The two account ledgers, receivables (cavoro7.Mdb) and payables (cavoro8.Mdb), share one shape
// and one set of rules; a `TipoConta` names what differs: the files, the rights area, the two
// status words, the texts, the cash-book side of a settlement and the counters a change
// recomputes. The editor's checks and save (with the optional cash-book posting in the same unit
// of work), the list's fills and totals, the deletion and the account groups. No widget code.
#include "common/db.h"
#include "common/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace cavoro::contas {

struct TipoConta {
    const FileLayout& (*arquivo)();  // the accounts
    const FileLayout& (*grupos)();   // the account groups
    const FileLayout& (*pessoas)();  // clients or suppliers, for the name box's list
    QString area;                    // rights area
    QString aberta;                  // "Receber" / "Pagar"
    QString quitada;                 // "Recebido" / "Paga"
    QString titulo;                  // "Contas a Receber"
    QString rotuloNome;              // "Nome do cliente"
    QString rotuloQuitadoEm;         // "Recebido em"
    QString rotuloValorQuitado;      // "Valor recebido"
    QString colunaNome;              // "Descritivo  / Cliente"
    QString totalQuitado;            // " contas. -  Total recebido = R$ "
    QString totalAberto;             // "    Total a receber = R$ "
    QString perguntaCaixa;           // "Deseja créditar o caixa?"
    bool credito;                    // a settlement credits (true) or debits the cash book
};
const TipoConta& receber();
const TipoConta& pagar();

// An account as the editor's boxes hold it.
struct Conta {
    QString vencimento;     // A1, dd/mm/yyyy
    QString valor;          // A4
    QString documento;      // A3
    QString status;         // a2
    QString descritivo;     // A11
    QString nome;           // A5
    QString grupo;          // a7
    QString quitadoEm;      // A8, dd/mm/yyyy or empty
    QString valorQuitado;   // A9
    QString boleto;         // A10
    QString obs;            // A6
};

// The status box's leaving rule: the open word unless the text is exactly one of the two words.
QString normalizaStatus(const TipoConta& t, const QString& texto);
// The leaving rule of the document and description boxes: quotes out, then the leading blanks.
QString semAspas(const QString& texto);

// The amount must be a number other than zero (Valor); the amount and the amount settled are in
// reais and cents and not below zero (ValorEmCentavos, QuitadoEmCentavos: told by
// mensagemFalhaValor); then the name must not be empty.
enum class Recusa { Nenhuma, Valor, ValorEmCentavos, QuitadoEmCentavos, Nome };
Recusa confere(const Conta& c);
// Whether a save asks to post the settlement to the cash book: settled, with an amount.
bool perguntaCaixa(const TipoConta& t, const Conta& c);

// Saves the account under `codigo` (empty: the next code) and, when `lancaCaixa`, posts the
// settlement to the cash book (the account's description, document and bank-slip number, the
// amount settled, dated today): both in one unit of work, so the account never stands settled
// with a lost posting nor the posting without the account. Throws DbError. Returns the code.
QString grava(const TipoConta& t, const QString& codigo, const Conta& c, bool lancaCaixa);
std::optional<Conta> le(const TipoConta& t, const QString& codigo);

// The list: due date, "description / name", status, amount "###,##0.00", code.
struct Listada {
    QString vencimento, descritivoNome, status, valor, codigo;
    bool quitada = false;
};
struct Lista {
    std::vector<Listada> linhas;
    Money quitado;
    Money aberto;
    bool comQuitado = false;
    bool comAberto = false;
    QString rotulo(const TipoConta& t) const;
};
// Due from `de` to `ate` (both included), in calendar order then by code.
Lista doPeriodo(const TipoConta& t, const QDate& de, const QDate& ate);
// Whose name contains `parte` (a literal, case and accents ignored), in calendar order.
Lista doNome(const TipoConta& t, const QString& parte);
Lista todas(const TipoConta& t);

// Deletes the account of that code; false when it was gone.
bool apaga(const TipoConta& t, const QString& codigo);

// --- account groups: a name list, insert only, deletion by name
QStringList grupos(const TipoConta& t);
// Adds a name when no row has it (letter case ignored); false when it was there already.
bool incluiGrupo(const TipoConta& t, const QString& nome);
// Deletes the first row of that name; false when none.
bool apagaGrupo(const TipoConta& t, const QString& nome);

}  // namespace cavoro::contas
