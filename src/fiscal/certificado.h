#pragma once
// The company's digital certificate for one operation. Kind 1 ("A1"): a PKCS#12 file read into
// memory; its password is the stored setting, opened with lesegredo only here, at the moment of
// use, and never written to a message or log. Kind 2 ("A3", token) is not supported yet.
#include <QByteArray>
#include <QString>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace cavoro::nfe {

class Certificado {
public:
    Certificado() = default;
    ~Certificado();
    Certificado(const Certificado&) = delete;
    Certificado& operator=(const Certificado&) = delete;

    // Loads the certificate; false with a Portuguese text in erro() when it cannot be used
    // (missing file, wrong password, expired, unsupported kind).
    bool carrega(int tipo, const QString& arquivo, const QString& senhaGuardada);
    QString erro() const { return erro_; }

    EVP_PKEY* chave() const { return chave_; }
    X509* certificado() const { return cert_; }
    // PEM texts for the TLS client certificate, held in memory only.
    QByteArray certificadoPem() const;
    QByteArray chavePem() const;

private:
    EVP_PKEY* chave_ = nullptr;
    X509* cert_ = nullptr;
    QString erro_;
};

}  // namespace cavoro::nfe
