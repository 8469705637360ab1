#pragma once
// Orders (quotes) without any window: the order as the editor holds it, its item and schedule
// lines and totals, the save over the three order files and the order's receivables, the load,
// the deletion, the list's searches, the print's scratch rows, the client's purchase history and
// the client picker's searches.
#include "common/carimbo.h"
#include "common/listafixa.h"
#include "common/db.h"
#include "common/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace cavoro::pedidos {

inline const QString kCaixa = QStringLiteral("Caixa");
inline const QString kReceber = QStringLiteral("C. Receber");
inline const QStringList kStatus{QStringLiteral("01- Emitido"), QStringLiteral("02- Enviado"),
                                 QStringLiteral("03- Cancelado"), QStringLiteral("04- Outros")};
// The order's status: one of kStatus.
const ListaFixa& status();
// Where a schedule line is posted: "Caixa" or "C. Receber".
const ListaFixa& lancamentos();

inline const QString kMsgSemItens = QStringLiteral("Lance um produto antes de gravar.");
inline const QString kMsgVendedor = QStringLiteral("O campo [Vendedor], não pode ficar em branco.");
inline const QString kMsgStatus = QStringLiteral("O campo [Status], não pode ficar em branco.");
inline const QString kMsgCliente = QStringLiteral("O campo [Nome do cliente], não pode ficar em branco.");
inline const QString kMsgDescontoAcima =
    QStringLiteral("O desconto não pode ser maior que o subtotal com os outros valores, verifique.");
inline const QString kMsgDocumento =
    QStringLiteral("Verifique o CNPJ ou CPF digitado, a quantidade de dígitos esta errada.");
inline const QString kMsgNumeroItem =
    QStringLiteral("A quantidade e o valor unitário precisam ser números, verifique.");

// One line of the item grid, as shown.
struct Item {
    QString quant, descricao, codigo, unid;
    QString unitario;  // "###,##0.00"
    QString subtotal;  // quantity times unit price, "###,##0.00"
};
// One line of the payment schedule, as shown.
struct Parcela {
    QString data;       // dd/mm/yyyy
    QString valor;      // "###,##0.00"
    QString descricao;  // "Sinal", "Entrada", "Parcela" or as typed
    QString lancar;     // "Caixa" or "C. Receber"
    // The stored line this one is (its place in the schedule as loaded or last saved), kept
    // through the user's edits to it; -1 for a line added since. A settled receivable covers the
    // stored line it paid, so this tells which line it still stands for.
    int origem = -1;
};

// A stored order as read or saved: its row, its item lines and its payment schedule.
struct CarimboPedido {
    Carimbo pedido, itens, parcelas;
    QString status;  // the status as stored: one outside the list, not changed, is kept as it is
};

// An order as the editor holds it; OO[1] to OO[17] are the boxes of the same names
// (1 status, 2 seller, 3 client, 4 e-mail, 5 and 6 phones, 7 contact, 8 street, 9 district,
// 10 city, 11 number, 12 origin, 13 state, 14 CNPJ/CPF, 15 payment terms, 16 delivery, 17 remarks).
struct Pedido {
    QString NR;              // six digits; empty for a new order
    QString D1, D2, D3;      // order, return and finished dates, dd/mm/yyyy or empty
    std::array<QString, 18> OO{};
    QString V1 = QStringLiteral("0,00");  // discount
    QString V2 = QStringLiteral("0,00");  // items subtotal
    QString V3 = QStringLiteral("0,00");  // other charges
    QString V4 = QStringLiteral("0,00");  // total
    std::vector<Item> itens;
    std::vector<Parcela> parcelas;
    CarimboPedido carimbo;  // the stored order as loaded or last saved (nothing for a new order)
};

// --- the editor's rules
// A line from the typed quantity (empty: 1) and unit price; nullopt when either is no number.
std::optional<Item> item(const QString& quant, const QString& descricao, const QString& codigo, const QString& unid,
                         const QString& preco);
// V4 = V2 + V3 − V1, formatted "###,##0.00" (a box that is no number counts as zero).
QString total(const QString& V2, const QString& V3, const QString& V1);
// The sum of the lines' subtotals.
Money somaItens(const std::vector<Item>& itens);
// A CNPJ or CPF from what was typed or loaded: the digits, formatted when 11 (CPF) or 14 (CNPJ);
// "" for an empty box; nullopt for any other number of digits.
std::optional<QString> formataDocumento(const QString& texto);
// The client name as the box keeps it: no apostrophes or double quotes, no leading blanks.
QString limpaNome(const QString& texto);
// A schedule line with the amount formatted and the posting the text names (lancamentos());
// a text that names neither is refused (ForaDaLista), never taken as "Caixa".
Parcela parcela(const QString& data, const QString& valor, const QString& descricao, const QString& lancar);

struct Produto {
    QString cd, unid, custo;
};
// Every product name, in name order.
QStringList nomesProdutos();
// The first product of exactly that name: code, unit and cost (the order's line price).
std::optional<Produto> produto(const QString& nome);
// Company lines of the print: name; street and number; city and state; phone and CNPJ/CPF.
QStringList cabecalhoEmpresa();

// --- load and save
// What the save refuses first, in the editor's order; empty when it may be saved. A status that
// names no option of its list (and is not the status stored) is refused with the list's message;
// a discount that would take the total below zero is refused last.
QString recusa(const Pedido& p);
// Saves the order (numbering a new one) over the three order files, replacing its rows, and its
// receivables "Obra: " + client, all together or nothing. The order's receivables stand for the
// stored schedule's "C. Receber" lines they were made for or paid (see cobertura); each line of
// `p` follows its stored line through `origem`:
// - a line the user did not move or re-price keeps its receivables as stored (code, due date,
//   slip number and notes the owner gave them);
// - a line moved or re-priced keeps its open receivable, given the new date and what its settled
//   ones leave unpaid; a new line (or one that was "Caixa") gets a new open receivable;
// - a stored line removed or now posted to "Caixa" loses its open receivables, and what was
//   received for it covers no other line: `aviso` names that amount (and any amount received above
//   a line re-priced below it) in Portuguese;
// - an open receivable that stands for no stored line goes; settled ones always stay.
// A stored order (NR given) is replaced only while it is still stored as `p.carimbo` stamped it
// (RegistroMudou otherwise, nothing written); `p.carimbo` then stamps it as saved and each line's
// `origem` is its new place. Returns the number. Throws DbError.
QString grava(Pedido& p, QString* aviso = nullptr);

// Which stored schedule line each of an order's receivables stands for. The receivables, open ones
// first (each was made for the line it bills), each kind in code order, are matched to the "C. Receber" lines: whole, to a line
// of the same amount nothing covers yet (of the same date first, then the nearest date); then to
// what is left of the lines, nearest date first: an open receivable only where it fits whole, a
// settled one spread over lines when no single line holds it (an older save covered by amount);
// last, an open receivable left over (raised by the owner) to the nearest line no open one bills.
struct LinhaGuardada {
    QDate data;
    Money valor;
    bool receber = false;
    QString descricao;
};
struct ContaGuardada {
    QDate vencimento;
    Money valor;
    bool aberta = false;
};
struct Cobertura {
    size_t conta, linha;
    Money valor;  // the part of the receivable that covers the line
};
std::vector<Cobertura> cobertura(const std::vector<LinhaGuardada>& linhas, const std::vector<ContaGuardada>& contas);
std::optional<Pedido> carrega(const QString& numero);
// Deletes the order a list showed (`listado`: its stamp as listed) in the three files; its open
// receivables too when asked. An order no longer stored as listed is RegistroMudou, nothing
// deleted; this program's editor showing it is told.
void apaga(const Carimbo& listado, bool comContasAbertas);

// --- the list
struct Listado {
    QString data, vendedor, status, cliente, valor, cd;
    Money total;
    Carimbo carimbo;  // the order's row as listed
};
std::vector<Listado> doPeriodo(const QDate& de, const QDate& ate);
std::vector<Listado> todos();
std::vector<Listado> porNumero(const QString& numero);
std::vector<Listado> porStatus(const QString& status, const QDate& dia);
std::vector<Listado> porCliente(const QString& parte, const QDate& dia);
// The prefix and the sum ("0" when nothing was listed).
QString linhaTotal(const QString& prefixo, const std::vector<Listado>& l);
// A typed number as six digits ("12" → "000012"); a text that is no number stays as typed.
QString numeroDigitado(const QString& texto);

// --- print and history
// The print of the order on screen: empties the scratch report table, writes one row per item
// line and returns those rows as the report reads them, all in one transaction (another copy's
// print cannot empty them before the report is drawn). Throws DbError.
std::vector<Row> linhasImpressao(const Pedido& p, const QStringList& cabecalho);
struct LinhaHistorico {
    QString data, numero, quant, produto, valor;
};
// Every stored item line of the client's orders, the newest first.
std::vector<LinhaHistorico> historico(const QString& cliente);

// --- client picker
struct Cliente {
    QString nome, fone, rua, cd, fone2, numero, bairro, cidade, uf, doc, email;
};
std::vector<Cliente> clientesPorNome(const QString& parte);
std::vector<Cliente> clientesPorRua(const QString& parte);

}  // namespace cavoro::pedidos
