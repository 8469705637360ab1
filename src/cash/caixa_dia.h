#pragma once
// The cash book of one day as its day view shows it: the entries with their credit and debit
// cells, the credit, debit and balance totals, the sale takings per payment method with the sales
// and discount totals, the deletion of an entry, the entry editor's save and stepping, and the
// lines of the day's summary on the text printer. No widget code: the forms and the tests call it.
#include "common/carimbo.h"
#include "common/db.h"
#include "common/money.h"
#include "common/paginas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace cavoro::caixa {

// One listed entry: the texts of the day view's columns 2 to 7.
struct LinhaCaixa {
    QString descritivo;
    QString documento;
    QString credito;  // VALOR as "###,##0.00" when TP is "CRÉDITO", else empty
    QString debito;   // VALOR as "###,##0.00" when TP is "DÉBITO", else empty
    QString forma;
    QString cd;
    Carimbo carimbo;  // the entry's row as listed
};

// A listing and its totals. Each total is taken as shown (two decimals) after every addition.
struct ListaCaixa {
    std::vector<LinhaCaixa> linhas;
    Money creditos;
    Money debitos;
    Money saldo() const { return creditos - debitos; }
};

// The entries posted on one day, in posting order (the day, then the code).
ListaCaixa lancamentosDoDia(const Db& livro, const QDate& dia);
// Every entry of every day, in code order, with its totals (the whole list at once: prints).
ListaCaixa todosOsLancamentos(const Db& livro);

// "Ver todos" on screen: every entry of every day in code order, read a page at a time as the
// list scrolls (one range of the code index each), and the totals of the whole book from the sums
// the book keeps: each entry taken as shown, two decimals, as the running totals of a listing do.
LeitorPaginado leitorDeTodos();
LinhaCaixa linhaDe(const Row& lancamento);
struct TotaisLivro {
    Money creditos;
    Money debitos;
    Money saldo() const { return creditos - debitos; }
};
TotaisLivro totaisDoLivro();

// The sale takings of one day: one row per payment method of the table, in name order, with
// the sum of the sale payments of the day whose method is exactly that name ("0,00" without).
struct Recebimentos {
    std::vector<std::pair<QString, Money>> porForma;
    Money totalVendas;      // the sum over the method rows
    Money totalDescontos;   // each sale's discount of the day counted once
};
Recebimentos recebimentosDoDia(const Db& formas, const Db& pagamentos, const QDate& dia);

// Deletes the entry a list showed (`listado`: its row's stamp as listed), only while that row is
// still stored so, else RegistroMudou and nothing deleted. This program's editor showing it is
// cleared.
void apagaLancamento(Db& livro, const Carimbo& listado);

// --- the entry editor ("Caixa Lançamento")

// The kind an operation text names: "CRÉDITO" or "DÉBITO" typed in any case, with or without its
// accent, or a beginning of one ("deb"); nullopt for any other text, an empty one included, which
// is refused, never taken as a credit.
std::optional<QString> operacaoDigitada(const QString& texto);
inline const QString kMsgOperacao = QStringLiteral("Escolha a operação na lista: CRÉDITO ou DÉBITO.");

// A typed entry as the editor's boxes hold it.
struct Entrada {
    QString operacao;    // A1
    QString descritivo;  // a2
    QString documento;   // A3
    QString forma;       // A4
    QString valor;       // A5, stored as typed
};

// What the editor's checks find, in their order.
enum class Recusa { Nenhuma, Operacao, Valor, ValorEmCentavos, Descritivo };
// The operation must name one of the two kinds (Operacao: kMsgOperacao); the value must be a number other than zero (an empty box, letters or a lone comma are refused
// like zero: Valor), in reais and cents and not below zero (ValorEmCentavos: the message is
// mensagemFalhaValor(confereCentavos(valor))), then the description must not be empty (blanks pass).
Recusa confereEntrada(const Entrada& e);

// Saves an entry: a new one (empty `codigo`) under the next code dated today, an existing one
// rewritten under its code on its own day, keeping the columns the editor does not carry, only
// while it is still stored as `carimbo` (the editor's load) says, else RegistroMudou. One
// transaction; a failure leaves the file as it was and throws DbError. Returns the code;
// `carimbo` becomes the stamp of the entry as saved.
QString gravaEntrada(Db& livro, const QString& codigo, const Entrada& e, Carimbo& carimbo);

// What the editor loads for a code; nullopt when no row has it.
struct EntradaGravada {
    Entrada entrada;
    QString codigo;
    QDate data;
    Carimbo carimbo;  // the entry's row as read
};
// `linha`: the row a list showed (an old book may hold one code on two rows); 0: the first row.
std::optional<EntradaGravada> leEntrada(const Db& livro, const QString& codigo, qint64 linha = 0);


// --- the day's summary on the text printer

struct ResumoDia {
    QString empresa;   // the heading's company name
    QDate data;        // the day listed; invalid for the listing of every day ("todas as datas")
    QString creditos;  // the tiles' texts as shown
    QString debitos;
    QString saldo;
    std::vector<std::pair<QString, Money>> recebimentos;  // the takings grid, in grid order
    QString totalVendas;     // the label texts as shown
    QString totalDescontos;
};
QStringList linhasResumo(const ResumoDia& r);

// --- the till closing

// The withdrawal the closing proposes: the balance on screen, but never below zero (a negative
// balance, or a text that is no amount, proposes "0,00").
QString retiradaProposta(const QString& saldoNaTela);

// "Total Vendas  R$: " and "Total Descontos  R$: " followed by the amount.
QString rotuloTotalVendas(const Money& m);
QString rotuloTotalDescontos(const Money& m);

}  // namespace cavoro::caixa
