#pragma once
// A program folder ready to issue NFC-e: NFC-e settings of a homologation issuer in SP, the A1
// file, the official schemas, products with their fiscal codes, approximate-tax rates and a fake
// tax authority; sales are written straight into the sale tables as the sale's save writes them.
#include "fiscal/autoridade_fiscal.h"
#include "testkit/testkit.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace cavoro::test {

struct LinhaVenda {
    QString codigo, produto, quantidade, unitario, total;
};

// The settings, products and tax rates of the NFC-e tests (no authority, no schemas).
void preparaEmitente(const QString& pastaPrograma, const QString& ambiente = QStringLiteral("Homologação"));
// A product of the catalogue with its NCM, CFOP and CST.
void gravaProduto(const QString& cd, const QString& ncm, const QString& cfop = QStringLiteral("5102"),
                  const QString& cst = QStringLiteral("060"), const QString& unidade = QStringLiteral("UN"));
// A sale saved as the sale screen saves it: one cavoro13 row per line, one cavoro24 row.
void gravaVenda(const QString& doc, const QDate& data, const QString& cliente, const std::vector<LinhaVenda>& linhas);

// A sale saved by the sale's own save (number, rows, payments, postings): each line as the item
// editor takes it (quantity and unit price as typed), the discount as typed into the payment form
// (a value, or a percent ending in "%"), the payments as typed there (an amount above what is
// due gives change).
struct ItemVendido {
    QString codigo, nome, quantidade, preco;
};
struct PagamentoVendido {
    QString forma, valor;
};
QString salvaVenda(const std::vector<ItemVendido>& itens, const std::vector<PagamentoVendido>& pagamentos,
                   const QString& desconto = {}, const QString& cliente = QStringLiteral("Consumidor"));

// The whole setting for the chain, with the fake authority on 127.0.0.1.
struct EmissaoNfce {
    Ambiente amb;
    QString ca;
    std::unique_ptr<AutoridadeFiscal> autoridade;
    // False (and the reason) when the shared outside files are absent.
    bool prepara(QString* motivo);
    ~EmissaoNfce();
};

}  // namespace cavoro::test
