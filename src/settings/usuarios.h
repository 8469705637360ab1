#pragma once
// The users table (cavoro5.Mdb, table cada): one row per user and line of the rights list, the
// user's own columns repeated on every row, the rows kept in the order they were written.
#include "common/carimbo.h"
#include "common/ui/rights.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace cavoro {

// The rights list: 22 areas, 66 rights, a separator row ("  ", "", "") after every area but the
// last, 87 lines in all, every right "SIM".
const std::vector<Direito>& listaDireitos();

// A user's own columns (the same on each of the user's rows).
struct Usuario {
    QString cd;      // six digits; empty for a user not saved yet
    QString a1;      // name
    QString a2 = QStringLiteral("Ativo");  // "Ativo" or "Bloqueado"
    QString a3;      // password hash (never shown)
    QString c1 = QStringLiteral("0"), c2 = QStringLiteral("0");  // commissions in percent
    QString z1, z2, z3, z4, z5, z6, z7;  // phone, street, number, district, CPF, work card, admission
};

// The stored form of a typed password: the Argon2id hash of the upper-cased text.
QString hashSenhaUsuario(const QString& senha);
// A name or password as stored and compared: apostrophes and double quotes dropped (the sign-in
// and the user editor both drop them).
QString semAspas(QString t);

// Replaces every row of the user's code by one row per line of `direitos`, in order, in one
// transaction. A user without a code gets the next one, taken inside that transaction. With
// `manterSenha` and an empty `a3`, the hash the code already has is kept. Returns the code.
// Throws DbError when the file fails (nothing changed then).
// With `carregado` (the editor's stamp) an existing user is replaced only while still stored as
// stamped, else RegistroMudou and nothing written; the stamp becomes the user's as saved.
QString gravaUsuario(const Usuario& u, const std::vector<Direito>& direitos, bool manterSenha = false,
                     Carimbo* carregado = nullptr);
// Deletes the user a list showed (`listado`: the stamp of its rows as listed), only while it is
// still stored so (else RegistroMudou, nothing deleted); this program's editor showing it is cleared.
void apagaUsuario(const Carimbo& listado);
// The user of a code (own columns from the first row) and its rights in stored order; `carimbo`,
// when given, gets the stamp of its rows as read (of nothing when none).
bool carregaUsuario(const QString& cd, Usuario& u, std::vector<Direito>& direitos, Carimbo* carimbo = nullptr);

// One line per user (name, status, code), ordered by name: the user list and the sign-in box.
struct LinhaUsuario {
    QString a1, a2, cd;
    Carimbo carimbo;  // the user's rows as listed
};
std::vector<LinhaUsuario> listaUsuarios();
// The same, only the users whose name contains `parte` (a literal text, case and accents ignored).
std::vector<LinhaUsuario> procuraUsuarios(const QString& parte);

bool usuarioExiste(const QString& cd);
// The distinct names, ordered: the seller, technician and receiver boxes of other forms.
QStringList nomesUsuarios();

// One sign-in attempt against the table.
struct Entrada {
    enum Situacao { Aceita, Bloqueado, Recusada } situacao = Recusada;
    QString cd;
    std::vector<Direito> direitos;  // the user's rows in stored order, separators included
};
// Takes the users whose name equals `nome` (case ignored), verifies the password once per user,
// and gives the rights of the first user it verifies. A password stored in plain by an earlier
// version is accepted (case ignored) and replaced by its hash at once.
Entrada confereEntrada(const QString& nome, const QString& senha);

}  // namespace cavoro
