#pragma once
// The payment step of a sale without any widget: the amount split over the payment methods, the
// discount by percent or by value, the rest still to pay, the change, the rule that a sale on
// credit needs a named client, and the checks before the sale is finished. The payment form
// `venda_fecha` moves these values between its controls; the save reads them as they stand.
#include "common/carimbo.h"
#include "common/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace cavoro {

inline const QString kFiado = QStringLiteral("FIADO");
inline const QString kMsgFiadoSemCliente =
    QStringLiteral("Você não pode usar a opção FIADO, sem identificar o cliente na tela de vendas.");
inline const QString kMsgValorTotalLancado = QStringLiteral("Já foi lançado o valor total, verifique.");
inline const QString kMsgSemVendedor = QStringLiteral("Selecione o atendente/vendedor antes.");
inline const QString kDicaVendedor = QStringLiteral("Escolha na lista ou digite o nome de quem atendeu");
inline const QString kMsgSemPagamento = QStringLiteral("Favor lançar o pagamento.");
inline const QString kMsgValoresPassam =
    QStringLiteral("Os valores lançados passam do total: corrija-os antes de finalizar.");
inline const QString kMsgDescontoMaior = QStringLiteral("O desconto não pode ser maior que o total da venda.");
inline const QString kMsgDescontoLancado =
    QStringLiteral("Os valores já lançados passam do total com esse desconto. Retire um valor antes.");

// One row of the payment grid: the method and the amount booked with it ("" when not used).
struct LinhaPagamento {
    QString forma;
    QString valor;
    QString recebido;  // the amount handed over when it was more than `valor` (change given)
};

// What the payment form holds: every amount is the text its control shows.
struct Fechamento {
    QString A1;     // the method box: the method chosen or typed last
    QString a7;     // the seller
    QString VLR;    // total before the discount
    QString tt;     // total after the discount: the amount to pay
    QString DD1 = QStringLiteral("00");    // discount percent
    QString DD2 = QStringLiteral("0,00");  // discount value
    QString resta;  // the rest still to pay: tt less the booked amounts
    std::vector<LinhaPagamento> grade;     // one row per method, in name order
    QDate vencimentoFiado;  // "Data Pagamento": the due date of the credit ("FIADO") receivable
    // The receivables of a reopened sale as the window read them with its due date: what the
    // window shows of them is written back, or left, only while they are still stored so (another
    // window or copy changing one since makes the finish "changed elsewhere").
    Carimbo contas;

    // A fresh payment for a sale of `total` (the sale screen's running total) over these methods.
    static Fechamento novo(const QString& total, const QStringList& formas);

    Money somaLancada() const;
    // The rest as the method box recomputes it when it takes the focus: tt minus the booked
    // amounts (empty tt, DD1 and DD2 take their defaults first).
    void recalculaResta();
    // The grid row of a method (exact name); -1 when none.
    int linhaDa(const QString& forma) const;
};

// The outcome of one booking: a message to show ("" when none) and whether the method box must
// be emptied (a method that is not registered).
struct ResultadoLancamento {
    bool lancado = false;
    QString mensagem;
    bool limpaForma = false;
};

// Books the amount `a2` for the method in f.A1 (the amount box being left). `cliente` is the sale
// screen's client; `cadastrada` says whether the method is in the payment methods table. An amount
// above what is still due for that method books what is due and shows the change; nothing booked
// ever adds up to more than the total. "FIADO" without a client is refused with `semCliente` (the
// payment of another screen names its own).
ResultadoLancamento lancaValor(Fechamento& f, QString& a2, const QString& cliente, bool cadastrada,
                               const QString& semCliente = kMsgFiadoSemCliente);

// A double click on a method row: its amount leaves the grid and returns to the rest.
void removeValor(Fechamento& f, int linha);

// The discount percent box left with `digitado`. A percent above 100, or one that would leave the
// booked amounts above the total, is refused: the message is returned and the payment stays as it
// was before the typing (discount, total and rest). Accepted, tt is VLR less the discount and the
// rest is tt less what is booked. Returns the message to show ("" when none).
QString descontoPercentual(Fechamento& f, const QString& digitado);
// The discount value box left with `digitado`, refused and accepted the same way.
QString descontoValor(Fechamento& f, const QString& digitado);

// The check of the finish (F2): what is missing, if anything. Part of the sale unpaid is accepted;
// amounts above the total (one lowered after they were booked: a discount, a line removed) are not.
enum class FaltaFinalizar { Nada, Vendedor, Pagamento, Excede };
FaltaFinalizar podeFinalizar(const Fechamento& f);
// Finishing with part of the total unbooked (allowed, never by surprise): the question to ask first,
// naming the amount left; "" when everything is booked.
QString perguntaFaltaLancar(const Fechamento& f);
// The refusal of amounts above the total: the change, as booking an amount shows it, and what to do.
QString mensagemExcede(const Fechamento& f);

}  // namespace cavoro
