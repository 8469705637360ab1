/*
 * Seals short texts with libsodium's secretbox under a key kept in a file, and hashes passwords
 * with Argon2id. Sealing and opening both get the key from chave(), which reads the file on each
 * call and creates it on first use. The prefix alone decides whether a stored text is opened or
 * handed back as it is. Passwords do not use the key: their hash is one-way and carries its own
 * salt and cost settings, so it can be checked on another installation.
 */
#include "common/secrets.h"

#include "common/programfolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <sodium.h>
#include <optional>
#include <stdexcept>

namespace cavoro {
namespace {

const QString kPrefixo = QStringLiteral("$cvs1$");

void iniciaSodium() {
    // sodium_init() gives 1 when the library was already started, so just a negative result is a
    // failure. The static keeps the first outcome for later calls.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium não pôde ser iniciada");
}

QByteArray chave() {
    iniciaSodium();
    const QString dir = pastaPrograma() + u'/' + kPastaChave;
    const QString file = dir + QStringLiteral("/segredos.key");
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray k = f.readAll();
        if (k.size() == crypto_secretbox_KEYBYTES) return k;
    }
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QByteArray k(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(k.data(), size_t(k.size()));
    // The user is told which file could not be written and what to look at; the system's own
    // reason only follows.
    const auto falha = [&file](const QString& motivo) {
        QString texto = QStringLiteral("Não foi possível gravar a chave dos segredos em %1. Verifique se a pasta do "
                                       "programa pode ser gravada e se há espaço no disco.")
                            .arg(QDir::toNativeSeparators(file));
        if (!motivo.isEmpty()) texto += u'\n' + motivo;
        return std::runtime_error(texto.toStdString());
    };
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) throw falha(out.errorString());
    // The access is narrowed before the key bytes are written, and commit() then renames the
    // finished file into place, so a partly written key does not appear under the final name.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(k);
    if (!out.commit()) throw falha(out.errorString());
    // The key must survive a power cut before anything is sealed with it, or those values could
    // not be opened again.
    if (!sincronizaPastaDe(file)) throw falha(QString());
    return k;
}

}  // namespace

QString guardasegredo(const QString& plain) {
    if (plain.isEmpty()) return {};
    const QByteArray k = chave();
    const QByteArray msg = plain.toUtf8();
    // Each sealing needs a fresh nonce under the same key, and it is stored in front of the box
    // because opening needs it again. A 5-byte text gives 24 + 16 + 5 = 45 bytes, which is 60
    // Base64 characters after the prefix.
    QByteArray nonce(crypto_secretbox_NONCEBYTES, Qt::Uninitialized);
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    QByteArray box(int(msg.size() + crypto_secretbox_MACBYTES), Qt::Uninitialized);
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(box.data()),
                          reinterpret_cast<const unsigned char*>(msg.constData()), size_t(msg.size()),
                          reinterpret_cast<const unsigned char*>(nonce.constData()),
                          reinterpret_cast<const unsigned char*>(k.constData()));
    return kPrefixo + QString::fromLatin1((nonce + box).toBase64());
}

namespace {

// Opens a sealed value; nothing when the key cannot open it.
std::optional<QString> abre(const QString& stored) {
    const QByteArray raw = QByteArray::fromBase64(stored.mid(kPrefixo.size()).toLatin1());
    // Anything shorter than nonce plus tag would give the message buffer below a negative size.
    // Exactly 40 bytes passes and holds an empty message.
    if (raw.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return std::nullopt;
    const QByteArray k = chave();
    const QByteArray nonce = raw.left(crypto_secretbox_NONCEBYTES);
    const QByteArray box = raw.mid(crypto_secretbox_NONCEBYTES);
    QByteArray msg(int(box.size() - crypto_secretbox_MACBYTES), Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(msg.data()),
                                   reinterpret_cast<const unsigned char*>(box.constData()), size_t(box.size()),
                                   reinterpret_cast<const unsigned char*>(nonce.constData()),
                                   reinterpret_cast<const unsigned char*>(k.constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(msg);
}

}  // namespace

QString lesegredo(const QString& stored) {
    if (!stored.startsWith(kPrefixo)) return stored;
    return abre(stored).value_or(QString());
}

QString selaComoGuardado(const QString& guardado, const QString& valor) {
    const QString aberto = lesegredo(guardado);
    // The second test tells sealed from plain: lesegredo() returns a plain text unchanged, so
    // equality with `guardado` means it still has to be sealed. A sealed text that cannot be
    // opened reads as empty, so saving an empty value keeps it.
    return aberto == valor && aberto != guardado ? guardado : guardasegredo(valor);
}

bool seladoComOutraChave(const QString& stored) { return stored.startsWith(kPrefixo) && !abre(stored); }

// The salt is drawn anew on each call, so two hashes of one password differ; compare through
// confereSenha(), not by text.
QString hashSenha(const QString& senha) {
    iniciaSodium();
    const QByteArray p = senha.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), size_t(p.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("sem memória para calcular a senha");
    return QString::fromLatin1(out);
}

bool ehHashSenha(const QString& armazenada) { return armazenada.startsWith(QStringLiteral("$argon2id$")); }

bool confereSenha(const QString& senha, const QString& armazenada) {
    if (!ehHashSenha(armazenada)) return senha == armazenada;
    iniciaSodium();
    const QByteArray p = senha.toUtf8();
    const QByteArray h = armazenada.toLatin1();
    return crypto_pwhash_str_verify(h.constData(), p.constData(), size_t(p.size())) == 0;
}

}  // namespace cavoro
