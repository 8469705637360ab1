/*
 * Connects the settings area to the rest of the program by registering functions: two open forms
 * by name, two supply the company name and the mail relay. Call it before any of these is
 * requested.
 */
#include "settings/telas.h"

#include "common/ui/enviaemail.h"
#include "common/ui/forms.h"
#include "common/ui/principal.h"
#include "common/ui/telas.h"
#include "settings/configuracoes.h"
#include "settings/empresa.h"
#include "settings/enderecos.h"
#include "settings/usuarios_inicial.h"

namespace cavoro {
namespace {

// Shown not modally, in front.
bool mostraNaFrente(QWidget& w) {
    poeNaFrente(&w);
    return true;
}

}  // namespace

void registraTelasConfiguracoes() {
    registraTela(QStringLiteral("usuarios_inicial"),
                 [](const QVariantMap&) { return mostraNaFrente(form<usuarios_inicial>()); });
    registraTela(QStringLiteral("empresa"), [](const QVariantMap&) { return mostraNaFrente(form<empresa>()); });
    // Being lambdas, these read the settings when called, not at registration.
    defineNomeDaEmpresa([] { return leEmpresa()[QStringLiteral("nome")]; });
    defineDestinoRelay([] { return DestinoRelay{endereco(Endereco::Relay), opcoesRelay()}; });
}

}  // namespace cavoro
