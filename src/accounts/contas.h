#pragma once
// The two account ledgers, receivables (cavoro7.Mdb) and payables (cavoro8.Mdb), share one shape
// and one set of rules; a `TipoConta` names what differs: the files, the rights area, the two
// status words, the texts, the cash-book side of a settlement and the counters a change
// recomputes. The editor's checks and save (with the optional cash-book posting in the same unit
// of work), the list's fills and totals, the deletion and the account groups. No widget code.
#include "common/cadastro.h"
#include "common/carimbo.h"
#include "common/listafixa.h"
#include "common/db.h"
#include "common/money.h"
#include "common/paginas.h"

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
    QString origem;                  // the mark of its cash-book postings (caixa::kOrigemReceber)
    QString lancamento;              // "crédito" / "débito", as the repeated question names it
    QString perguntaDeNovo;          // "Deseja créditar o caixa de novo?"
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

// The two statuses of a ledger: open and settled.
const ListaFixa& listaStatus(const TipoConta& t);
// The status a text names: an empty text is the open word, any other goes through listaStatus
// ("paga" is "Paga", never "Pagar"); nullopt for a text that names neither.
std::optional<QString> normalizaStatus(const TipoConta& t, const QString& texto);
// The leaving rule of the document and description boxes: quotes out, then the leading blanks.
QString semAspas(const QString& texto);

// The save's checks in their order: a status that names neither word (Status: the list's
// message), the amount (a number other than zero: Valor; in reais and
// cents and not below zero: ValorEmCentavos), the amount settled in reais and cents and not below
// zero (QuitadoEmCentavos; both told by mensagemFalhaValor), the name, then a settled account
// needs the amount settled (an account set "Recebido" with nothing received is refused, not
// stored as settled).
enum class Recusa { Nenhuma, Status, Valor, ValorEmCentavos, QuitadoEmCentavos, Nome, ValorQuitado };
Recusa confere(const TipoConta& t, const Conta& c);
// Whether a save asks to post the settlement to the cash book: settled, with an amount.
bool perguntaCaixa(const TipoConta& t, const Conta& c);

// The cash-book posting that the settlement of account `codigo` (its row `linha`, as the editor
// loaded it; 0: the first row of the code) already has: the book's row marked with the account and
// that row (a deleted account's posting is no longer marked; one marked before postings named the
// row counts only while one row holds the code), or, for a row posted before the book marked them
// and while one row holds the code, an unmarked row of the same kind, description, document,
// bank-slip number and amount while the stored account is settled.
struct Lancada {
    QString codigo;  // the cash-book row
    QDate data;
    QString valor;
};
std::optional<Lancada> lancada(const TipoConta& t, const QString& codigo, const Conta& c, qint64 linha = 0);
// "O caixa já tem o crédito desta conta: R$ 150,00 em 10/12/2026. Deseja créditar o caixa de novo?"
QString perguntaJaLancada(const TipoConta& t, const Lancada& l);

// How a save posts the settlement: not at all; only while the book holds no posting of it (the
// answer to the plain question); or again, the user having been told of the one there.
enum class Lancar { Nao, SeNaoLancada, DeNovo };
struct Gravacao {
    QString codigo;                   // the account's code; empty when nothing was written
    std::optional<Lancada> jaLancada; // SeNaoLancada found a posting: nothing was written
    Carimbo carimbo;                  // the account as saved: what the editor holds next
};
// Saves the account under `codigo` (empty: the next code) and posts the settlement to the cash
// book as `lancar` says (the account's description, document and bank-slip number, the amount
// settled, dated today, marked with the account): both in one unit of work, so the account never
// stands settled with a lost posting nor the posting without the account. Whether the book already
// holds the posting is looked up inside that unit, under its write lock: with SeNaoLancada and a
// posting found, nothing is written and the posting is returned, so the user can be asked again.
// An existing account is replaced only while it is still stored as `carregado` says (the editor's
// load), else RegistroMudou and nothing written. A status that names neither word is
// ForaDaLista, nothing written. Throws DbError.
Gravacao grava(const TipoConta& t, const QString& codigo, const Conta& c, Lancar lancar, const Carimbo& carregado);
// The account of a code (the row `linha` a list showed when given: an old file may hold one code
// on two rows, each an account of its own; else the first); `carimbo`, when given, gets the stamp
// of the row read.
std::optional<Conta> le(const TipoConta& t, const QString& codigo, Carimbo* carimbo = nullptr, qint64 linha = 0);

// The list: due date, "description / name", status, amount "###,##0.00", code.
struct Listada {
    QString vencimento, descritivoNome, status, valor, codigo;
    bool quitada = false;
    Carimbo carimbo;  // the account's row as listed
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
Lista todas(const TipoConta& t);

// "Ver todos" on screen: every account in calendar order then by code, read a page at a time as
// the list scrolls (one range of the due-date and code index each), and the totals line from the
// sums the file keeps per due date and status (each amount taken as shown, two decimals, as the
// running totals are), in the time of the keys whatever the history.
LeitorPaginado leitorDeTodas(const TipoConta& t);
Listada listadaDe(const TipoConta& t, const Row& conta);
QString rotuloDeTodas(const TipoConta& t);
// The same for the accounts due in a period (both days included), as doPeriodo lists them.
LeitorPaginado leitorDoPeriodo(const TipoConta& t, const QDate& de, const QDate& ate);
QString rotuloDoPeriodo(const TipoConta& t, const QDate& de, const QDate& ate);
// And for those whose name contains `parte` (a literal, case and accents ignored; an empty text
// gives every account with a name): no sum is kept per name, its totals line reads the rows.
LeitorPaginado leitorDoNome(const TipoConta& t, const QString& parte);
QString rotuloDoNome(const TipoConta& t, const QString& parte);

// Deletes the account a list showed (`listada`: its row's stamp as listed) only while that row is
// still stored so, else RegistroMudou and nothing deleted. Its cash-book posting stays in the book
// but no longer names the account (in the same unit of work), nor does a posting of an earlier
// version naming the code alone, so neither another row of the code nor an account given the code
// later is told it was posted already; this program's editor showing it is cleared.
void apaga(const TipoConta& t, const Carimbo& listada);

// --- account groups: a name list, insert only, deletion by name
QStringList grupos(const TipoConta& t);
// Adds a name when no row has it (letter case ignored); false when it was there already.
bool incluiGrupo(const TipoConta& t, const QString& nome);
// Deletes the first row of that name; false when none.
// The groups with each row's stamp: the groups' register list.
std::vector<Nomeado> gruposListados(const TipoConta& t);
// Deletes the group a list showed, only while its row is still stored so (else RegistroMudou).
void apagaGrupo(const TipoConta& t, const Carimbo& listado);

}  // namespace cavoro::contas
