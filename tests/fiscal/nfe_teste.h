#pragma once
// What the NF-e component's tests share: one test PKI per run, the A1 files it issues and a note
// made from fixture values.
#include "fiscal/documento.h"
#include "testkit/servidor.h"

#include <QString>

namespace cavoro::test {

inline const QString kSenhaA1 = QStringLiteral("senha-do-a1");
// The test taxpayer's CSCs: identifier 1 and identifier 2.
inline const QString kCsc = QStringLiteral("CSC-DE-TESTE-0123456789");
inline const QString kCsc2 = QStringLiteral("CSC-ID2-TESTE-9876543210");
inline const QString kCnpj = QStringLiteral("11222333000181");

struct PkiNFe {
    Pki pki;
    Emitido empresa, vencido;
    PkiNFe();
};
// The run's test PKI (made once: key generation is slow).
const PkiNFe& pkiNFe();

// Writes the company's A1 (legacy or modern PKCS#12) or the expired one into `pasta`; the path.
QString gravaA1(const QString& pasta, bool legado = true, bool vencido = false);

// A file's bytes ("" when it cannot be read).
QByteArray le(const QString& caminho);

// Folders of the shared official schemas.
QString schemasNFe();     // PL_009
QString schemasEvento();  // evento-canc

// A homologation NFC-e of SP with `itens` items, from fixture values.
void preencheNota(nfe::DocumentoNFe& d, int itens = 3, const QString& cpf = {});

// What follows the signature of note `chave` (in `pastaNotas`): its QR group (text in `qrCode`),
// its validation, its batch `numeroLote` written into `pastaLotes` and the batch's validation,
// errors into `log`. The batch file, or "" (the failure recorded) when a step failed.
QString loteDaNota(const QString& pastaNotas, const QString& chave, const QString& pastaLotes, const QString& numeroLote,
                   const QString& log, QString* qrCode = nullptr);

}  // namespace cavoro::test
