#pragma once
// The company's digital certificate for one operation. Kind 1 ("A1"): a PKCS#12 file read into
// memory; its password is the stored setting, opened with lesegredo only here, at the moment of
// use, and never written to a message or log. Kind 2 ("A3"): the key and certificate on a PKCS#11
// token (see token.h); the file and password are not used, the key never leaves the token.
#include <QByteArray>
#include <QString>
#include <memory>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace cavoro::nfe {

class SessaoToken;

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
    // True for the token: the key cannot be written out, only used through chave().
    bool noToken() const { return token_ != nullptr; }
    // An A1 certificate loaded once per run: the file is read again only when it changes (size,
    // time, file) or another stored password is given; its validity is checked at each use. The
    // key stays in memory until the program ends (freed, and so wiped, at exit). Kind 2 (the
    // token) is opened at each call. nullptr with the Portuguese text in *erro on failure.
    static std::shared_ptr<const Certificado> emUso(int tipo, const QString& arquivo, const QString& senhaGuardada,
                                                    QString* erro);

    // PEM texts for the TLS client certificate, held in memory only (chavePem is empty for a token).
    QByteArray certificadoPem() const;
    QByteArray chavePem() const;

private:
    bool confereValidade();

    EVP_PKEY* chave_ = nullptr;
    X509* cert_ = nullptr;
    std::shared_ptr<SessaoToken> token_;  // the open token; the destructor frees the key first
    QString erro_;
};

}  // namespace cavoro::nfe
