#pragma once
// The "A3" certificate: key and certificate kept on a PKCS#11 token (smart card or USB token).
// The key never leaves the token: OpenSSL gets a key object whose private operations run on the
// token through libp11 (the library of OpenSSL's PKCS#11 engine), so the XML signer and the TLS
// client of the tax-authority calls use it exactly as they use an A1 key.
//
// Settings (installation settings; the NFC-e settings screen keeps them and hands them over with
// defineConfiguracaoToken when the program starts or the settings change):
//  - the PKCS#11 module: empty means OpenSC's module, "opensc-pkcs11.so", found by the system's
//    library search (on Debian /usr/lib/<arch>/opensc-pkcs11.so); a token maker's own module is
//    given by its full path;
//  - the label of the key: empty means the first key on the token that has its certificate.
// The PIN is never a setting: it is asked in a masked box at the first use in a run, kept in
// memory for that run only, never written anywhere, and forgotten when the token refuses it.
#include <QString>
#include <memory>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace cavoro::nfe {

struct ConfiguracaoToken {
    QString modulo;  // PKCS#11 module; empty: moduloPkcs11Padrao()
    QString rotulo;  // label of the key (and its certificate); empty: the first pair
};
void defineConfiguracaoToken(const ConfiguracaoToken& c);
ConfiguracaoToken configuracaoToken();

QString moduloPkcs11Padrao();  // "opensc-pkcs11.so"
QString moduloPkcs11();        // the setting, else the default
QString rotuloChaveToken();    // the setting ("" = the first pair)

// Forgets the PIN kept for the run (cleansed from memory).
void esquecePinToken();

// An open token: the module loaded and the session logged in, alive as long as a key taken from
// it is in use.
class SessaoToken;

// Opens the token and takes the key and its certificate (new references the caller frees before
// letting `sessao` go). False with a Portuguese text in `erro` when the module, the token, the PIN
// or the pair is missing; the PIN is asked through the program's dialogs when none is kept.
bool abreToken(std::shared_ptr<SessaoToken>& sessao, EVP_PKEY** chave, X509** cert, QString* erro);

}  // namespace cavoro::nfe
