#pragma once
// The service record: load, save (next code inside the transaction, the row rewritten in place),
// count, delete and the rows of the service list.
#include "common/carimbo.h"

#include <QString>
#include <optional>
#include <vector>

namespace cavoro {

struct Servico {
    QString cd;  // "" for a service not saved yet
    QString a1;  // name (required)
    QString a2;  // estimated time
    QString a3;  // description
    QString a4;  // cost, money text as the box holds it
    QString a5;  // price, money text as the box holds it
};

// A stored money text as the service screens show it ("###,##0.00"): a Null shows empty and a
// text that is no number shows unchanged.
QString mostraValorServico(const QString& texto);

// The service of a code with its cost and price shown "###,##0.00"; nullopt when none.
std::optional<Servico> leServico(const QString& cd);
// Saves in one transaction and returns the code; an empty cost or price is stored as "0" (and set
// in `s`) unless the service is stored with it empty; only the values that differ from the stored
// row are written, nothing when none does. Throws DbError.
QString gravaServico(Servico& s, Carimbo* carregado = nullptr);
void apagaServico(const QString& cd);

struct LinhaServico {
    QString nome;   // a1
    QString valor;  // A5 as "###,##0.00"
    QString cd;
};
// The ten highest codes, highest first.
std::vector<LinhaServico> servicosRecentes();
// The services whose name contains the text, by name.
std::vector<LinhaServico> servicosPorNome(const QString& parte);
// Every service, by name.
std::vector<LinhaServico> servicosTodos();

}  // namespace cavoro
