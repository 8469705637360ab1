#pragma once
// Signer of the NF-e component: the enveloped XML signature the tax authority asks for
// (C14N 1.0, RSA-SHA1, SHA-1 digest, one Reference to the Id of infNFe, infEvento or infInut,
// only the signer's certificate in X509Data), written into the file in place.
#include <QByteArray>
#include <QString>

namespace cavoro::nfe {

class Certificado;

class AssinadorNFe {
public:
    // Signs the file in place. `tipoDocumento` is kept for the callers (2: NFC-e); the element
    // signed is found from the document. Certificate: kind (1 "A1", 2 "A3"), file, stored password.
    bool assina(const QString& arquivo, int tipoDocumento, int tipoCertificado, const QString& arquivoCertificado,
                const QString& senha, const QString& reservado = {});
    // Signs XML in memory with a certificate already loaded; empty on failure.
    QByteArray assinaXml(const QByteArray& xml, const Certificado& cert);
    QString erro() const { return erro_; }

private:
    QString erro_;
};

}  // namespace cavoro::nfe
