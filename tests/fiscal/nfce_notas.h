#pragma once
// The emission chain's program folder (NFC-e settings, A1, schemas, fake tax authority) with the
// event schemas and the DANFE layout, and notes stored the way the emission chain stores them:
// the NF row, the GR items and the authorised nfeProc in NFCE_autorizadas, made with the component.
#include "fiscal/autoridade_fiscal.h"
#include "fiscal/nfce_fixture.h"
#include "testkit/testkit.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace cavoro::test {

struct NotaEmitida {
    QString numero, chave, protocolo, qrCode, xml;  // xml: the authorised document's path
};

class NfceNotas : public ::testing::Test {
protected:
    EmissaoNfce emissao;
    Ambiente& amb = emissao.amb;
    QString& ca = emissao.ca;
    std::unique_ptr<AutoridadeFiscal>& autoridade = emissao.autoridade;

    void SetUp() override;
    void TearDown() override;

    // Emits note `numero` (six digits) with `itens` items through the component and the fake
    // authority, and stores its rows as the chain does (TP "Emitido", the protocol columns).
    NotaEmitida emite(const QString& numero, int itens = 3, const QString& cpf = {});
    // A note row without transmission (TP "" and no protocol), with one item.
    void guardaSemAutorizacao(const QString& numero, const QString& data = QStringLiteral("17/12/2026"));
};

QString leTexto(const QString& caminho);
// Runs a tool; its standard output.
QString roda(const QString& programa, const QStringList& args, bool* ok = nullptr);

}  // namespace cavoro::test
