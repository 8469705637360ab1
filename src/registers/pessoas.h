#pragma once
// Rules of the client and supplier boxes, without widgets: the name cleaning, the CNPJ and CPF
// formatting (the sale finds a client by a number it formats the same way), the two-digit day and
// month of birth, and the counts the registers menu shows.
#include <QString>
#include <optional>

namespace cavoro {

// The name when its box is left: apostrophes and double quotes removed, then the leading blanks.
QString limpaNome(const QString& nome);

// A CNPJ when its box is left: "" stays ""; fourteen characters become 99.999.999/9999-99;
// eighteen (already formatted) stay; any other length is refused (nullopt).
std::optional<QString> formataCnpj(const QString& texto);
// A CPF the same way: eleven characters become 999.999.999-99; fourteen stay.
std::optional<QString> formataCpf(const QString& texto);
inline const QString kMsgCnpjErrado = QStringLiteral("Verifique o CNPJ digitado, a quantidade de dígitos esta errada.");
inline const QString kMsgCpfErrado = QStringLiteral("Verifique o CPF digitado, a quantidade de dígitos esta errada.");

// A day or month of birth with at least two digits ("5" gives "05"); "" stays "".
QString doisDigitos(const QString& texto);

// Rows of the clients and suppliers tables (throw DbError when a file cannot be read).
int contaClientes();
int contaFornecedores();

}  // namespace cavoro
