/*
 * Loads a signing key and its certificate from a PKCS#12 file or a token, checks the dates against
 * the program's clock and hands the result out as a shared read-only object. emUso builds on
 * carrega, which fills chave_ and cert_ and ends in confereValidade. A file-based certificate is
 * kept in statics behind a mutex, while other kinds go through carrega at each call. The PEM
 * writers read the loaded fields, so they need a load that succeeded.
 */
#include "fiscal/certificado.h"

#include "common/clock.h"
#include "common/secrets.h"
#include "fiscal/nfe_comum.h"
#include "fiscal/token.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QFileInfo>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

namespace cavoro::nfe {

Certificado::~Certificado() {
    // Both free calls accept null, so an object that never loaded can be destroyed too. The token
    // goes last because its key signs through the open session.
    EVP_PKEY_free(chave_);
    X509_free(cert_);
    token_.reset();
}

bool Certificado::carrega(int tipo, const QString& arquivo, const QString& senhaGuardada) {
    iniciaBibliotecas();
    erro_.clear();
    if (tipo == 2) {
        // The token: its file and password arguments are passed empty and not used.
        if (!abreToken(token_, &chave_, &cert_, &erro_) || !chave_ || !cert_) {
            // A failed opening may have filled just one of the two. Resetting all three keeps the
            // destructor from freeing them again and makes noToken() false.
            EVP_PKEY_free(chave_);
            X509_free(cert_);
            chave_ = nullptr;
            cert_ = nullptr;
            token_.reset();
            if (erro_.isEmpty()) erro_ = QStringLiteral("Não foi possível usar o token do certificado A3.");
            return false;
        }
        return confereValidade();
    }
    if (tipo != 1) {
        erro_ = QStringLiteral("Tipo de certificado digital inválido: use A1 ou A3 nas configurações da NFC-e.");
        return false;
    }
    const QString nome = QFileInfo(local(arquivo)).fileName();
    QFile f(local(arquivo));
    if (arquivo.trimmed().isEmpty() || QFileInfo(arquivo).isDir() || !f.open(QIODevice::ReadOnly)) {
        erro_ = QStringLiteral("Arquivo do certificado digital não encontrado: %1").arg(nome.isEmpty() ? arquivo : nome);
        return false;
    }
    const QByteArray bytes = f.readAll();
    // d2i_PKCS12 moves the pointer it is given past what it read, hence a separate one; `bytes`
    // must outlive the call.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, long(bytes.size()));
    if (!p12) {
        erro_ = QStringLiteral("O arquivo %1 não é um certificado digital A1 (PKCS#12) válido.").arg(nome);
        return false;
    }
    QByteArray senha = lesegredo(senhaGuardada).toUtf8();
    // The MAC is checked apart from the parse so that a wrong password gets its own message. A
    // file without a MAC skips the check. An empty password is tried both as a zero-length text
    // and as no password, which PKCS#12 encodes differently.
    const bool macOk = !PKCS12_mac_present(p12) || PKCS12_verify_mac(p12, senha.constData(), -1) == 1 ||
                       (senha.isEmpty() && PKCS12_verify_mac(p12, nullptr, 0) == 1);
    STACK_OF(X509)* cadeia = nullptr;
    const bool ok = macOk && PKCS12_parse(p12, senha.constData(), &chave_, &cert_, &cadeia) == 1;
    // Wiped only here because the MAC check and the parse both read it.
    OPENSSL_cleanse(senha.data(), size_t(senha.size()));
    PKCS12_free(p12);
    // The extra certificates are collected only to be freed; the signer's own is the one kept.
    sk_X509_pop_free(cadeia, X509_free);
    // A failed first try, such as the empty password, leaves entries in OpenSSL's queue that a
    // later call could report as its own.
    ERR_clear_error();
    if (!macOk) {
        erro_ = QStringLiteral("Senha do certificado digital incorreta.");
        return false;
    }
    if (!ok || !chave_ || !cert_) {
        erro_ = QStringLiteral("Não foi possível ler a chave privada do certificado digital %1.").arg(nome);
        return false;
    }
    return confereValidade();
}

bool Certificado::confereValidade() {
    // Validity against the program's clock.
    const qint64 agoraSeg = agora().toSecsSinceEpoch();
    const time_t t = time_t(agoraSeg);
    // tm_mon counts from 0 and tm_year from 1900: day 5, month 2, year 126 gives "05/03/2026".
    auto data = [](const ASN1_TIME* a) {
        struct tm tm {};
        ASN1_TIME_to_tm(a, &tm);
        return QStringLiteral("%1/%2/%3").arg(tm.tm_mday, 2, 10, QChar(u'0')).arg(tm.tm_mon + 1, 2, 10, QChar(u'0')).arg(tm.tm_year + 1900);
    };
    // X509_cmp_time gives -1 for a time earlier than or equal to the one passed, so a certificate
    // ending this very second is already expired, and one starting this second is valid.
    if (X509_cmp_time(X509_get0_notAfter(cert_), const_cast<time_t*>(&t)) < 0) {
        erro_ = QStringLiteral("Certificado digital vencido em %1. Instale um certificado válido.").arg(data(X509_get0_notAfter(cert_)));
        return false;
    }
    if (X509_cmp_time(X509_get0_notBefore(cert_), const_cast<time_t*>(&t)) > 0) {
        erro_ = QStringLiteral("Certificado digital válido somente a partir de %1.").arg(data(X509_get0_notBefore(cert_)));
        return false;
    }
    return true;
}

std::shared_ptr<const Certificado> Certificado::emUso(int tipo, const QString& arquivo, const QString& senhaGuardada,
                                                    QString* erro) {
    if (tipo != 1) {
        auto c = std::make_shared<Certificado>();
        if (c->carrega(tipo, arquivo, senhaGuardada)) return c;
        if (erro) *erro = c->erro();
        return nullptr;
    }
    // What identifies the loaded file: its path, its identity on disk and the password given
    // (only a digest of the stored text is kept beside the key).
    const QFileInfo fi(local(arquivo));
    // With the metadata change time in the key, a file replaced by one of equal size and
    // modification time is still noticed when that time differs.
    const QByteArray chave = fi.absoluteFilePath().toUtf8() + '|' + QByteArray::number(fi.size()) + '|' +
                             QByteArray::number(fi.lastModified().toMSecsSinceEpoch()) + '|' +
                             QByteArray::number(fi.metadataChangeTime().toMSecsSinceEpoch()) + '|' +
                             QCryptographicHash::hash(senhaGuardada.toUtf8(), QCryptographicHash::Sha256);
    static QMutex trava;
    static QByteArray chaveGuardada;
    static std::shared_ptr<Certificado> guardado;  // freed at exit: EVP_PKEY_free wipes the key
    // Held through the load, so two threads asking together do not both read the file, and erro_
    // of the shared object is written and copied under the lock.
    QMutexLocker lock(&trava);
    if (guardado && chaveGuardada == chave && fi.exists()) {
        if (guardado->confereValidade()) return guardado;
        if (erro) *erro = guardado->erro();
        return nullptr;
    }
    auto c = std::make_shared<Certificado>();
    if (!c->carrega(tipo, arquivo, senhaGuardada)) {
        if (erro) *erro = c->erro();
        return nullptr;
    }
    // Replaced only after a full load, so a failure leaves the earlier pair as it was. Callers
    // still holding the old certificate keep it alive through their shared_ptr.
    guardado = c;
    chaveGuardada = chave;
    return c;
}

namespace {
// Takes ownership of `b`. The data pointer belongs to the BIO, so the bytes are copied before it
// is freed.
QByteArray doBio(BIO* b) {
    char* dados = nullptr;
    const long n = BIO_get_mem_data(b, &dados);
    QByteArray r(dados, int(n));
    BIO_free(b);
    return r;
}
}  // namespace

QByteArray Certificado::certificadoPem() const {
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, cert_);
    return doBio(b);
}

QByteArray Certificado::chavePem() const {
    if (noToken()) return {};
    BIO* b = BIO_new(BIO_s_mem());
    // No cipher is given, so the PEM text holds the key unencrypted.
    PEM_write_bio_PrivateKey(b, chave_, nullptr, nullptr, 0, nullptr, nullptr);
    return doBio(b);
}

}  // namespace cavoro::nfe
