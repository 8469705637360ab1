#pragma once
// The lists of the sales search and the deletion of a sale, without any widget. A listed sale is
// one sale number, however many item rows it has.
#include "common/carimbo.h"
#include "common/money.h"
#include "common/paginas.h"

#include <QDate>
#include <QString>
#include <vector>

namespace cavoro {

inline const QString kMsgDigiteNome = QStringLiteral("Digite o nome antes.");
inline const QString kMsgSelecioneVendedor = QStringLiteral("Selecione do nome do vendedor antes.");

struct VendaListada {
    QString data;      // dd/mm/yyyy
    QString cliente;
    QString valor;     // totalorca "###,##0.00"
    QString numero;
    Money total;
    Carimbo carimbo;  // the sale's item rows as listed
};

// The sales of a period, both days included, by date.
std::vector<VendaListada> vendasDoPeriodo(const QDate& de, const QDate& ate);
// A search of the sales by date: the condition its item rows meet, and the name of its total line
// among the kept figures.
struct BuscaDeVendas {
    QString onde;
    Params valores;
    QString chave;
    // The sum the file keeps that answers its total line (empty: none, the rows are read), and the
    // condition over that sum's keys.
    QString soma;
    QString condicaoSoma;
    Params valoresSoma;
};
BuscaDeVendas buscaDoPeriodo(const QDate& de, const QDate& ate);  // both days included
// The client contains the text anywhere, case and accents ignored; the seller, case ignored.
BuscaDeVendas buscaDoCliente(const QString& parte);
BuscaDeVendas buscaDoVendedor(const QString& vendedor);

// Every sale by number, and the sales a search finds by date, one row per sale, read a page at a
// time; vendaDe gives a read row as listed.
LeitorPaginado leitorDeTodas();
LeitorPaginado leitorDe(const BuscaDeVendas& b);
VendaListada vendaDe(const Row& r);

// "Total vendas = R$ " and the sum of the listed totals ("0" for an empty list).
QString linhaTotal(const std::vector<VendaListada>& l);
// The same line for those lists, from one aggregate over the file instead of their rows.
QString linhaTotalDeTodas();
QString linhaTotalDe(const BuscaDeVendas& b);

// Deletes a sale a list showed (`listada`: the stamp of its item rows as listed): its item rows,
// its payment rows, its cash-book credits and its open receivables in one commit (all or none; a
// settled receivable records money received and stays); the sale screen showing it is told. A
// sale no longer stored as listed is RegistroMudou; on any error (DbError) nothing is deleted.
void apagaVenda(const Carimbo& listada);
// The stamps of the sales a list page shows, in the order of `numeros`.
std::vector<Carimbo> carimbosDeVendas(const QStringList& numeros);

}  // namespace cavoro
