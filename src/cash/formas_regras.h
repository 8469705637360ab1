#pragma once
// The payment methods table: the lists every payment form fills from it, the check of a chosen
// method, the routing of a payment ("Caixa" to a cash-book credit, "Receber" to a receivable)
// and the rules of its register (insert only, delete by name).
#include "common/carimbo.h"
#include "common/listafixa.h"
#include "common/db.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace cavoro::formas {

inline const QString kCaixa = QStringLiteral("Caixa");
inline const QString kReceber = QStringLiteral("Receber");
// What a payment form shows when its method box names no method of the table.
inline const QString kFormaNaoCadastrada = QStringLiteral("Forma de pagamento não  cadastrada.");

enum class Destino { Caixa, Receber, Nenhum };

struct FormaPagamento {
    QString nome;
    QString credito;  // A1: "Caixa" or "Receber" (anything else in a file filled by other means)
    Carimbo carimbo;  // its row as read: the register's deletion acts on it only while stored so
};

// Where a payment with this credit goes; the two words compare exactly, case and accents counting.
Destino destinoDoCredito(const QString& credito);

// Every method in name order: what every list of methods shows.
std::vector<FormaPagamento> formasPorNome(const Db& formas);
// Every method ordered by credit ("Caixa" before "Receber"): the register after a change.
std::vector<FormaPagamento> formasPorCredito(const Db& formas);
// The names alone, in name order (the method boxes of the payment forms and editors).
QStringList nomesDasFormas(const Db& formas);
QStringList nomesDasFormas();

// The credit of the method of that name (letter case ignored); nullopt when there is none.
std::optional<QString> creditoDaForma(const Db& formas, const QString& nome);
// Whether a method of that name exists: the payment forms accept only such a method.
bool formaCadastrada(const Db& formas, const QString& nome);
// The routing of one payment: the method's credit; a method without a row posts nothing.
Destino roteia(const Db& formas, const QString& nome);

// Where a method's money goes: "Caixa" or "Receber".
const ListaFixa& creditos();
// The register's credit box: an empty text is "Caixa"; any other goes through creditos() and a
// text that names neither is refused (ForaDaLista), never taken as "Caixa".
QString normalizaCredito(const QString& texto);

enum class Gravacao { Incluida, JaExistia, NomeVazio };
// Adds a method when no row has that name (letter case ignored); an existing method keeps its
// credit. The credit is normalised first (a credit that names neither option is refused). An empty name writes nothing (a name of blanks is a name).
Gravacao gravaForma(Db& formas, const QString& nome, const QString& credito);
// Deletes the method a list showed (its row's stamp), only while that row is still stored so, else
// RegistroMudou and nothing deleted.
void apagaForma(Db& formas, const Carimbo& listada);

}  // namespace cavoro::formas
