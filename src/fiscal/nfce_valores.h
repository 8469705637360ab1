#pragma once
// The values of one NFC-e, computed once from the item list before the note takes a number: each
// item's total as quantity x unit price, the sale's discount spread over the items, the note's
// total, and the payments with their kinds and the change. The note's rows, the document and the
// checks all read this one computation, so the totals can never disagree with the items.
//
// The tax authority refuses a note whose values break its rules; what the list alone can tell is
// checked here, before numbering, with a message the shop can act on.
#include "common/money.h"
#include "fiscal/nfce_itens.h"

#include <QString>
#include <optional>
#include <vector>

namespace cavoro::nfce {

// A unit price as the item list shows it: thousands point, decimal comma, two to ten decimals
// ("2,999", "0,0049", "1.234,50"). A text that is no number is kept as it is.
QString formataUnitario(const QString& texto);
// Quantity x unit price to the cent (half away from zero), with the quantity taken to the four
// decimals and the price to the ten decimals that the note carries; nullopt when either is no
// number.
std::optional<Money> totalDoItem(const QString& quantidade, const QString& unitario);

// The unit price that makes quantity x unit price the line total given (ten decimals at most,
// shown as the item list shows it); "" when the quantity is zero or either is no number. A sale
// line whose stored unit price was rounded for display still carries its exact total.
QString unitarioDoTotal(const QString& quantidade, const Money& total);

// The kind of payment (tPag) of a payment method: its credit "Receber" gives 05 (store credit);
// otherwise its name: "DINHEIRO" 01, "CHEQUE" 02, a name with "CRÉDITO" 03 and with "DÉBITO" 04
// (card payments, with the card group), "PIX" 17, "BOLETO" 15, any other 99 with the name as the
// description.
struct TipoPagamento {
    QString tPag;
    QString xPag;        // description of an "other" method (99)
    bool cartao = false; // the card group goes with it
};
TipoPagamento tipoPagamento(const QString& forma, const QString& credito);

struct PagamentoNota {
    QString forma;  // the method's name as the sale has it ("" for the list's own cash payment)
    TipoPagamento tipo;
    Money valor;    // vPag: what the method covered, plus what was handed over beyond it
};

struct ValoresNota {
    std::vector<Money> vProd, vDesc;  // per item, in list order
    Money totalProdutos, desconto, total;  // ICMSTot vProd, vDesc and vNF
    std::vector<PagamentoNota> pagamentos;
    Money troco;   // vTroco: what was paid beyond the total
    QString erro;  // not empty: the note cannot be made from this list (the message)
};
// The values of the note the list makes. A list filled from a sale declares the sale's payment
// methods, each covering what is still open of the note (in the sale's order), with the money
// handed over beyond it as change; a list without a sale is paid in cash ("01").
ValoresNota valoresDaNota(const ListaItens& lista);

// A series the authority takes for an NFC-e: 0 to 889 (empty counts as 0).
bool serieValida(const QString& serie);
// The message for a series it does not take.
QString erroSerie(const QString& serie);
// The NCM rule: eight digits, or "00" for what is not goods.
bool ncmValido(const QString& ncm);

// The message for a technical-responsible CNPJ of the settings that the authority refuses (973);
// "" when it is empty or valid.
QString erroResponsavelTecnico(const QString& cnpj);

// What the authority would refuse in the list or the settings, checked before the note takes a
// number: "" when the note may go, else the message (naming the product where one is at fault).
QString conferenciaAntesDeNumerar(const ListaItens& lista, const QString& serie, const ValoresNota& valores,
                                  const QString& cnpjResponsavel);

// The random numeric code of an access key (cNF): eight digits from the system's cryptographic
// generator, never the note's number and never a sequence the authority refuses.
QString codigoNumericoAleatorio(const QString& nNF);
bool codigoNumericoValido(const QString& cNF, const QString& nNF);

// The CSC identifier of the QR code: the settings' "Token:" without leading zeros when it holds
// digits, else 1.
int identificadorCsc(const QString& token);

}  // namespace cavoro::nfce
