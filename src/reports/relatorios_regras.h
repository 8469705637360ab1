#pragma once
// What each report form hands to its layout: the rows of its source file that the period and the
// form's filter take, as scratch-table rows (columns of reports/arquivos.h, cavoro12.Mdb), each
// carrying the report's header values (company name, title, period). No widget code: the forms
// call these with the values of their boxes. A file that cannot be read throws DbError.
#include "common/db.h"
#include "common/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace cavoro::relat {

struct Periodo {
    QDate de, ate;  // both days belong to the period
};

// "Data inicial: 01/12/2024 Data final: 16/12/2024"
QString textoPeriodo(const Periodo& p);

// The three header lines a period report prints (empe1 to empe3); they also reach the renderer
// as named values, so a report without rows still shows them.
struct Cabecalho {
    QString empresa;
    QString titulo;
    QString periodo;  // empty on the stock report
};

// --- the lists the forms offer (names as stored, in the order the forms show them)

QStringList nomesClientes();      // every client's a1, by name, repeated and empty names included
QStringList nomesFornecedores();  // every supplier's a1, by name
QStringList nomesProdutos();      // every product's name a3, by name
QStringList vendedores();         // one entry per user (grouped on a1, a2, cd), by name
QStringList usuarios();           // each distinct user name once, by name

// --- quotes, clients, products

inline const QString kTituloOrcamentos = QStringLiteral("Orçamentos emitidos por período.");
inline const QString kTituloClientes = QStringLiteral("Clientes cadastrados.");
inline const QString kTituloProdutos = QStringLiteral("Produtos cadastrados.");

// Each distinct (date, client, total, number) of the quotes dated in the period, by date.
std::vector<Fields> orcamentos(const Cabecalho& c, const Periodo& p);
// The clients and the products registered in the period, by date.
std::vector<Fields> clientes(const Cabecalho& c, const Periodo& p);
std::vector<Fields> produtos(const Cabecalho& c, const Periodo& p);

// --- payables and receivables

enum class Livro { Pagar, Receber };
enum class FiltroConta { Nenhum, Status, Nome, Grupo };

QString tituloContas(Livro l);  // "Contas a pagar / pagas", "Contas a receber / recebidas"

// The accounts due in the period (by due date); a filter keeps those whose status, name or group
// equals `texto` exactly (case and blanks count; an empty column never matches).
std::vector<Fields> contas(Livro l, const Cabecalho& c, const Periodo& p, FiltroConta f = FiltroConta::Nenhum,
                           const QString& texto = {});

// --- sales

inline const QString kTituloVendas = QStringLiteral("Vendas emitidas por período.");
inline const QString kTituloPagamentos = QStringLiteral("Vendas por forma de pagamento e período.");
enum class FiltroVenda { Nenhum, Cliente, Produto, Vendedor };

// The title of an item report: "Vendas para o cliente: " + the box's text, and so on.
QString tituloVendas(FiltroVenda f, const QString& texto);

// One row per sale of the period (grouped on date, client, total and number), by date.
std::vector<Fields> vendasResumo(const Cabecalho& c, const Periodo& p);
// The item lines of the period's sales; a filter keeps the lines whose client or seller equals
// the box's text exactly, or whose product does without leading blanks. Client and product are
// stored cut to 50 characters, so the box's text is cut the same way first. Each line carries
// its sale's number and whole total; `unitario` is the line's cost (cost x quantity), `vv1` its
// share of the sale's discount (the line totals less the sale's total, shared in proportion to
// the line totals, in cents, the last line taking what is left) and `vv2` the line's total less
// that share: what the line brought in.
std::vector<Fields> vendasItens(const Cabecalho& c, const Periodo& p, FiltroVenda f = FiltroVenda::Nenhum,
                                const QString& texto = {});
// One row per payment method of each sale of the period: the method in `cliente`, the amount
// in `total`, the sale's number in `doc`.
std::vector<Fields> vendasPagamentos(const Cabecalho& c, const Periodo& p);

// --- stock

inline const QString kTituloEstoque = QStringLiteral("Estoque.");

struct LinhaEstoque {
    Money estoque;
    QString codigo, nome;
    QString custo, venda;  // formatted "###,##0.00"
};
struct Estoque {
    std::vector<LinhaEstoque> linhas;  // every product, in the product file's order
    QString totalCusto = QStringLiteral("0");
    QString totalVenda = QStringLiteral("0");
};
// Every product with its current stock (the catalogue's one stock rule) and the stock's value at
// cost and at price 1, each partial total brought to whole cents. A cost or price that is not a
// number counts as 0.
Estoque estoque();
// The scratch rows of the stock report: every product ("Completo") or those whose stock is not
// zero ("Somente com estoque").
std::vector<Fields> estoqueRascunho(const Cabecalho& c, const Estoque& e, bool somenteComEstoque);

// --- cash book

inline const QString kTituloCaixaDia = QStringLiteral("Movimento de caixa.");
inline const QString kTituloCaixaPeriodo = QStringLiteral("Movimento de caixa por período.");
QString periodoCaixaDia(const QDate& dia);          // "Data : 17/12/2026"
QString periodoCaixa(const Periodo& p);             // "De : 01/12/2026 até : 17/12/2026"

// The cash-book entries of the period, by date: credits in `totalorca`, debits in `unitario`.
// The one-day report leaves `data` empty.
std::vector<Fields> caixa(const Cabecalho& c, const Periodo& p, bool comData);

// --- commission

struct Percentuais {
    QString servicos, produtos;  // c1 and c2 of the users file, as stored
};
// The percentages of the first user row whose name equals `nome` (case ignored); none when no
// user bears it.
std::optional<Percentuais> percentuaisDe(const QString& nome);

QString tituloComissao(const QString& vendedor);  // "Comissão -  " + name

// The refusal of a percentage that is not a number (an empty one counts as 0), naming the box:
// "Comissão Serviços inválida: ..."; "" when both may be used.
QString recusaPercentual(const QString& legenda, const QString& percentual);

// The seller's sale lines of the period: line amount (quantity x unit price), the percentage of
// the line's kind (service "S", product "P") and the commission. A percentage that is not a
// number counts as 0.
std::vector<Fields> comissoes(const Cabecalho& c, const Periodo& p, const QString& vendedor, const QString& pctServicos,
                              const QString& pctProdutos);

// --- service orders

inline const QString kTituloServicos = QStringLiteral("Serviços realizados por período.");
enum class FiltroOS { Nenhum, Cliente, Tecnico };

// Each service order opened in the period once, by date; a filter keeps the orders whose client
// or technician equals the text exactly.
std::vector<Fields> servicos(const Cabecalho& c, const Periodo& p, FiltroOS f = FiltroOS::Nenhum,
                             const QString& texto = {});

// --- agenda

inline const QString kTituloAgenda = QStringLiteral("Agenda por período.");
std::vector<Fields> agenda(const Cabecalho& c, const Periodo& p);

}  // namespace cavoro::relat
