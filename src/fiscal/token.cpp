#include "fiscal/token.h"

#include "common/clock.h"
#include "common/ui/dialogs.h"

#include <QByteArray>
#include <libp11.h>
#include <mutex>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace cavoro::nfe {

namespace {

// PKCS#11 return values that tell why a login failed (libp11 reports them as the error reason).
constexpr int kPinIncorreto = 0xA0;    // CKR_PIN_INCORRECT
constexpr int kPinInvalido = 0xA1;     // CKR_PIN_INVALID
constexpr int kPinTamanho = 0xA2;      // CKR_PIN_LEN_RANGE
constexpr int kPinExpirado = 0xA3;     // CKR_PIN_EXPIRED
constexpr int kPinBloqueado = 0xA4;    // CKR_PIN_LOCKED
constexpr int kTokenAusente = 0xE0;    // CKR_TOKEN_NOT_PRESENT
constexpr int kDispositivo = 0x30;     // CKR_DEVICE_ERROR
constexpr int kDispositivoRemovido = 0x32;  // CKR_DEVICE_REMOVED

std::mutex mutexToken;  // settings, the kept PIN and the shared module context

ConfiguracaoToken& conf() {
    static ConfiguracaoToken c;
    return c;
}

// The PIN of the run and the token it belongs to (label + serial number).
QByteArray& pinGuardado() {
    static QByteArray p;
    return p;
}
QByteArray& donoDoPin() {
    static QByteArray d;
    return d;
}
void esquecePinSemTrava() {
    QByteArray& p = pinGuardado();
    if (!p.isEmpty()) OPENSSL_cleanse(p.data(), size_t(p.size()));
    p.clear();
    donoDoPin().clear();
}

// The reason of the last PKCS#11 error in OpenSSL's queue (libp11 registers its own error
// libraries, numbered from ERR_LIB_USER); the queue is emptied.
int motivoPkcs11() {
    int motivo = 0;
    unsigned long e;
    while ((e = ERR_get_error()) != 0)
        if (ERR_GET_LIB(e) >= ERR_LIB_USER) motivo = ERR_GET_REASON(e);
    return motivo;
}

QString textoToken(const char* s) { return QString::fromUtf8(s ? s : "").trimmed(); }

}  // namespace

// The loaded module and its slots (readers), shared by the operations that use a key of it at the
// same time (a module is initialised once at a time). It goes with the last of them, so a token
// pulled out and put back between two operations is found again at the next one.
class ContextoToken {
public:
    PKCS11_CTX* ctx = nullptr;
    PKCS11_SLOT* leitores = nullptr;
    unsigned int nleitores = 0;
    QString modulo;
    bool carregado = false;
    ~ContextoToken() {
        if (leitores) PKCS11_release_all_slots(ctx, leitores, nleitores);
        if (carregado) PKCS11_CTX_unload(ctx);
        if (ctx) PKCS11_CTX_free(ctx);
        ERR_clear_error();
    }
};

class SessaoToken {
public:
    std::shared_ptr<ContextoToken> contexto;
};

namespace {
std::weak_ptr<ContextoToken>& contextoAtual() {
    static std::weak_ptr<ContextoToken> c;
    return c;
}
}  // namespace

void defineConfiguracaoToken(const ConfiguracaoToken& c) {
    std::lock_guard l(mutexToken);
    conf() = c;
}

ConfiguracaoToken configuracaoToken() {
    std::lock_guard l(mutexToken);
    return conf();
}

QString moduloPkcs11Padrao() { return QStringLiteral("opensc-pkcs11.so"); }

QString moduloPkcs11() {
    const QString m = configuracaoToken().modulo.trimmed();
    return m.isEmpty() ? moduloPkcs11Padrao() : m;
}

QString rotuloChaveToken() { return configuracaoToken().rotulo.trimmed(); }

void esquecePinToken() {
    std::lock_guard l(mutexToken);
    esquecePinSemTrava();
}

bool abreToken(std::shared_ptr<SessaoToken>& sessao, EVP_PKEY** chave, X509** cert, QString* erro) {
    *chave = nullptr;
    *cert = nullptr;
    auto falha = [&](const QString& texto) {
        ERR_clear_error();
        if (erro) *erro = texto;
        return false;
    };
    const QString modulo = moduloPkcs11();
    const QString rotulo = rotuloChaveToken();

    std::unique_lock trava(mutexToken);
    std::shared_ptr<ContextoToken> c = contextoAtual().lock();
    if (!c || c->modulo != modulo) {
        c = std::make_shared<ContextoToken>();
        c->modulo = modulo;
        c->ctx = PKCS11_CTX_new();
        if (!c->ctx) return falha(QStringLiteral("Não foi possível iniciar o acesso ao token do certificado A3."));
        if (PKCS11_CTX_load(c->ctx, modulo.toLocal8Bit().constData()) != 0)
            return falha(QStringLiteral("Não foi possível carregar o módulo PKCS#11 do token (%1). Verifique se o "
                                        "programa do token está instalado e o caminho do módulo nas configurações "
                                        "do certificado A3.")
                             .arg(modulo));
        c->carregado = true;
        if (PKCS11_enumerate_slots(c->ctx, &c->leitores, &c->nleitores) != 0) {
            c->leitores = nullptr;
            c->nleitores = 0;
            // No reader at all (or the card service is not running): no token to use.
            return falha(QStringLiteral("Token do certificado A3 não encontrado. Conecte o token ao computador "
                                        "e tente de novo."));
        }
        contextoAtual() = c;
    }

    const QString semToken = QStringLiteral("Token do certificado A3 não encontrado. Conecte o token ao computador "
                                            "e tente de novo.");
    PKCS11_SLOT* slot = nullptr;
    for (unsigned int i = 0; i < c->nleitores && !slot; ++i)
        if (c->leitores[i].token && c->leitores[i].token->initialized) slot = &c->leitores[i];
    if (!slot) return falha(semToken);
    PKCS11_TOKEN* token = slot->token;
    const QByteArray dono = QByteArray(token->label ? token->label : "") + '\n' + (token->serialnr ? token->serialnr : "");
    if (token->userPinLocked)
        return falha(QStringLiteral("O PIN do token do certificado A3 está bloqueado. Desbloqueie o token com o "
                                    "programa do fabricante."));

    int logado = 0;
    if (token->loginRequired && (PKCS11_is_logged_in(slot, 0, &logado) != 0 || !logado)) {
        // A PIN kept for another token is not tried on this one (each wrong try counts against it).
        if (donoDoPin() != dono) esquecePinSemTrava();
        if (pinGuardado().isEmpty()) {
            // The box is modal: the lock is released while the user types.
            trava.unlock();
            QString pergunta = QStringLiteral("Digite o PIN do token do certificado digital A3 (%1):").arg(textoToken(token->label));
            if (token->userPinFinalTry)
                pergunta += QStringLiteral("\nAtenção: esta é a última tentativa antes de o token se bloquear.");
            std::optional<QString> digitado = dialogs().entrada(pergunta, QStringLiteral("Certificado A3"), {}, true);
            trava.lock();
            if (!digitado) return falha(QStringLiteral("PIN do token não informado: a operação foi cancelada."));
            QByteArray pin = digitado->toUtf8();
            digitado->fill(QChar(u'\0'));
            if (pin.isEmpty()) return falha(QStringLiteral("PIN do token não informado: a operação foi cancelada."));
            esquecePinSemTrava();
            pinGuardado() = pin;
            donoDoPin() = dono;
            OPENSSL_cleanse(pin.data(), size_t(pin.size()));
        }
        ERR_clear_error();
        if (PKCS11_login(slot, 0, pinGuardado().constData()) != 0) {
            esquecePinSemTrava();
            const int motivo = motivoPkcs11();
            switch (motivo) {
            case kPinIncorreto:
            case kPinInvalido:
            case kPinTamanho:
                return falha(QStringLiteral("PIN do token do certificado A3 incorreto. Atenção: o token se bloqueia "
                                            "depois de algumas tentativas erradas."));
            case kPinBloqueado:
                return falha(QStringLiteral("O PIN do token do certificado A3 está bloqueado. Desbloqueie o token com "
                                            "o programa do fabricante."));
            case kPinExpirado:
                return falha(QStringLiteral("O PIN do token do certificado A3 expirou. Troque o PIN com o programa do "
                                            "fabricante."));
            case kTokenAusente:
            case kDispositivo:
            case kDispositivoRemovido:
                return falha(semToken);
            default:
                return falha(QStringLiteral("O token do certificado A3 recusou o acesso (código %1).").arg(motivo));
            }
        }
    }

    PKCS11_KEY* chaves = nullptr;
    unsigned int nchaves = 0;
    PKCS11_CERT* certs = nullptr;
    unsigned int ncerts = 0;
    if (PKCS11_enumerate_keys(token, &chaves, &nchaves) != 0 || PKCS11_enumerate_certs(token, &certs, &ncerts) != 0)
        return falha(semToken);
    // The first private key that has its certificate (same id), or the one of the label set. A
    // token often keeps the expired certificate beside the renewed one: a pair valid now comes
    // first; with none valid, the first pair is taken and its expiry is what the user is told.
    PKCS11_KEY* escolhida = nullptr;
    PKCS11_CERT* certEscolhido = nullptr;
    const time_t agoraSeg = time_t(agora().toSecsSinceEpoch());
    for (unsigned int i = 0; i < nchaves; ++i) {
        PKCS11_KEY* k = &chaves[i];
        if (!k->isPrivate) continue;
        if (!rotulo.isEmpty() && textoToken(k->label) != rotulo) continue;
        for (unsigned int j = 0; j < ncerts; ++j) {
            PKCS11_CERT* ct = &certs[j];
            if (!ct->x509 || ct->id_len != k->id_len || (k->id_len != 0 && memcmp(ct->id, k->id, k->id_len) != 0)) continue;
            const bool valido = X509_cmp_time(X509_get0_notAfter(ct->x509), const_cast<time_t*>(&agoraSeg)) >= 0 &&
                                X509_cmp_time(X509_get0_notBefore(ct->x509), const_cast<time_t*>(&agoraSeg)) <= 0;
            if (!escolhida || valido) {
                escolhida = k;
                certEscolhido = ct;
            }
            if (valido) i = nchaves;  // done
            break;
        }
    }
    if (!escolhida) {
        if (!rotulo.isEmpty())
            return falha(QStringLiteral("O token do certificado A3 não tem chave privada com certificado e com o "
                                        "rótulo \"%1\". Verifique o rótulo nas configurações do certificado A3.")
                             .arg(rotulo));
        return falha(QStringLiteral("O token do certificado A3 não tem nenhum certificado com chave privada."));
    }
    EVP_PKEY* k = PKCS11_get_private_key(escolhida);
    if (!k) return falha(QStringLiteral("Não foi possível usar a chave privada do token do certificado A3."));
    // The key's private half stays on the token; the flag tells the XML signer the key can still
    // sign (its private operations run elsewhere).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (RSA* rsa = const_cast<RSA*>(EVP_PKEY_get0_RSA(k))) RSA_set_flags(rsa, RSA_FLAG_EXT_PKEY);
#pragma GCC diagnostic pop
    *chave = k;
    *cert = X509_dup(certEscolhido->x509);
    sessao = std::make_shared<SessaoToken>();
    sessao->contexto = c;
    ERR_clear_error();
    return true;
}

}  // namespace cavoro::nfe
