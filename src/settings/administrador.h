#pragma once
// The administrator code: four digits of the installation that unlock the sign-in reset and the
// emptying of data files. Only its Argon2id hash is kept, in the installation's protected folder
// beside the secrets key (never in a data file, never in the backup). There is no built-in value:
// the first time the code is asked for and none is set, the user defines it, typed twice.
#include <QString>

namespace cavoro {

inline const QString kMsgSemCodigoAdministrador = QStringLiteral(
    "O código do administrador ainda não foi definido. Ele é definido nas configurações, ao marcar "
    "a opção de pedir senha ao entrar.");

bool codigoAdministradorDefinido();
// Stores the code (four digits); false when it is not four digits or cannot be written.
bool defineCodigoAdministrador(const QString& codigo);
// True when `codigo` is the code set (exact comparison); false when none is set.
bool confereCodigoAdministrador(const QString& codigo);

// When no code is set yet, has the user define one (typed twice, masked). True when a code is set
// at the end.
bool garanteCodigoAdministrador(const QString& titulo);

// The sign-in's question: asks for the existing code and never defines one (whoever sits at the
// sign-in must not be able to set it). No code yet: says so and gives false.
bool pedeCodigoAdministradorExistente(const QString& pergunta, const QString& titulo);

// The settings form's change of the code: the current code first (masked), then the new one typed
// twice. True when the new code was stored; every refusal is told.
bool alteraCodigoAdministrador(const QString& titulo);

// Asks for the code in a masked input box with `pergunta` and `titulo`. When none is set it first
// has the user define one. True only when the typed code is the code; an empty answer or Cancel
// gives false without a message, another code "Senha não autorizada." (so does the sign-in's
// question above).
bool pedeCodigoAdministrador(const QString& pergunta, const QString& titulo);

}  // namespace cavoro
