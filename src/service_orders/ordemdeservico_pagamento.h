#pragma once
// The payment of a saved service order without any widget: the amounts split over the payment
// methods (the sale's payment rules: each method capped at what is still open, the change), the
// amounts of the last confirmation brought back, and the confirmation that stores the split and
// posts it to the cash book and the receivables by each method's routing.
#include "accounts/lancafina.h"
#include "sales/venda_fecha_regras.h"

#include <QString>
#include <vector>

namespace cavoro::os {

inline const QString kMsgRecebido = QStringLiteral("Recebimento registrado.");
inline const QString kMsgFiadoSemClienteOrdem =
    QStringLiteral("Você não pode usar a opção FIADO, sem identificar o cliente na ordem de serviço.");
inline const QString kMsgOutraOrdem = QStringLiteral(
    "O editor não mostra mais a ordem de serviço deste recebimento. Abra o recebimento de novo pela "
    "ordem que deseja receber; nada foi lançado.");
inline const QString kMsgQuitadas = QStringLiteral(
    "Esta ordem de serviço já tem contas recebidas: elas foram mantidas e contam como pagas; verifique os valores lançados.");

// A fresh payment of an order of `total` over the methods, with the amounts of the order's last
// confirmation in their methods' lines ("###,###.00").
Fechamento pagamentoDaOrdem(const QString& numero, const QString& total, const QStringList& formas);

// An amount the cash book holds for the order under a method that a repeated confirmation would
// lower or remove (a typed 15,00 in place of the 25,00 received before).
struct Reducao {
    QString forma;
    Money noCaixa;  // what the book holds for the order and method now, every day's
    Money fica;     // what it would hold after the confirmation
    bool operator==(const Reducao&) const = default;
};
// The question asked before such a confirmation, naming each amount; "Não" is its default.
QString perguntaReducao(const std::vector<Reducao>& reducoes);

struct Recebimento {
    caixa::Postagem postagem;
    int quitadas = 0;  // settled receivables of the order, kept
    // Amounts of the cash book the confirmation would lower and the user has not accepted: when
    // any, nothing was written.
    std::vector<Reducao> reducoes;
};

// Confirms the payment of order `numero` for `cliente` with the grid's amounts: the order's rows of
// the payments file are replaced and each amount is posted by its method's routing, a repeated
// confirmation posting only what changed (caixa::lancaServico: earlier days' credits and settled
// receivables stay and count as paid; receivables stay as they stand while what is owed did not
// change). An amount of the cash book that it would lower goes ahead only when it is among
// `aceitas` (the user answered the question of perguntaReducao); otherwise nothing is written and
// the reductions are returned. Looked up and posted in one write over the three files: a failure
// leaves every one as it was (DbError).
Recebimento confirmaPagamento(const QString& numero, const QString& cliente, const std::vector<LinhaPagamento>& grade,
                              const std::vector<Reducao>& aceitas = {});

}  // namespace cavoro::os
