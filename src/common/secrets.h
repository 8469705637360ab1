#pragma once
// Secret settings at rest (passwords, tokens, certificate passwords): sealed with a random key of
// the installation that lives in a subfolder of the program folder readable by its owner only,
// never in a data file and never in the backup. A stored value without our prefix is a plain
// value of an earlier version and comes back unchanged.
#include <QString>

namespace cavoro {

QString guardasegredo(const QString& plain);
QString lesegredo(const QString& stored);
// What a secret saved as `valor` is stored as: the stored sealed text `guardado` while it opens to
// `valor` (sealing draws a new nonce, so sealing again would change a value nobody edited), else
// `valor` sealed anew (a plain value of an earlier version is sealed all the same).
QString selaComoGuardado(const QString& guardado, const QString& valor);
// Whether a stored value is sealed but this installation's key cannot open it (lesegredo gives ""):
// it was sealed by another installation. A restored backup brings the sealed values, never the key.
bool seladoComOutraChave(const QString& stored);

// Salted password hash (Argon2id) and its check. A stored value that is not such a hash is a
// plain password of an earlier version: it is compared as text.
QString hashSenha(const QString& senha);
bool confereSenha(const QString& senha, const QString& armazenada);
bool ehHashSenha(const QString& armazenada);

// The folder of the installation's key, inside the program folder.
inline const QString kPastaChave = QStringLiteral(".chave");

}  // namespace cavoro
