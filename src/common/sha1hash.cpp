/*
 * Computes SHA-1 through OpenSSL's EVP interface, with one digest context held for the object's
 * whole life. Both public methods run the same sequence of start, feed and finish on that context,
 * so one object can hash many inputs in turn but not two at once. Each failing step throws a
 * Sha1Error with its own number.
 */
#include "common/sha1hash.h"

#include <QFile>
#include <QFileInfo>
#include <openssl/err.h>
#include <openssl/evp.h>

namespace cavoro {
namespace {
const QString kOrigem = QStringLiteral("SHA1Hash.HashFile");
// Takes the oldest code off OpenSSL's error queue; the cast to int shows a code above 0x7FFFFFFF
// as a negative number.
QString erroSistema() { return QString::number(qint64(static_cast<int>(ERR_get_error()))); }
}  // namespace

SHA1Hash::SHA1Hash() {
    ctx_ = EVP_MD_CTX_new();
    if (!ctx_)
        throw Sha1Error(kErroContexto, QStringLiteral("SHA1Hash.Class_Initialize"),
                        QStringLiteral("Failed to obtain access to CryptoAPI, system error ") + erroSistema());
}

SHA1Hash::~SHA1Hash() { EVP_MD_CTX_free(ctx_); }

void SHA1Hash::CreateHash() {
    // Starting again resets the context, which is required after a finished digest.
    if (EVP_DigestInit_ex(ctx_, EVP_sha1(), nullptr) != 1)
        throw Sha1Error(kErroCriar, kOrigem,
                        QStringLiteral("Failed to create CryptoAPI Hash object, system error ") + erroSistema());
}

void SHA1Hash::HashData(const char* data, qsizetype n) {
    if (EVP_DigestUpdate(ctx_, data, size_t(n)) != 1)
        throw Sha1Error(kErroDados, kOrigem,
                        QStringLiteral("Failed to hash data block, system error ") + erroSistema());
}

QString SHA1Hash::GetHashValue() {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx_, md, &len) != 1)
        throw Sha1Error(kErroValor, kOrigem,
                        QStringLiteral("Failed to obtain hash value, system error ") + erroSistema());
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(md), int(len)).toHex().toUpper());
}

QString SHA1Hash::HashBytes(const QByteArray& bytes) {
    CreateHash();
    HashData(bytes.constData(), bytes.size());
    return GetHashValue();
}

QString SHA1Hash::HashFile(const QString& path) {
    QFileInfo info(path);
    QFile f(path);
    if (!info.exists() || info.isDir() || !f.open(QIODevice::ReadOnly))
        throw Sha1Error(kErroArquivo, kOrigem, QStringLiteral("File doesn't exist"));
    CreateHash();
    QByteArray block(kBloco, Qt::Uninitialized);
    // Reading in blocks keeps memory use constant: 40000 bytes go through as 16384, 16384 and
    // 7232.
    for (;;) {
        const qint64 n = f.read(block.data(), kBloco);
        if (n <= 0) break;
        HashData(block.constData(), n);
    }
    return GetHashValue();
}

}  // namespace cavoro
