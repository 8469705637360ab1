#pragma once
// The addresses of the outside services the menus reach, by name. Each is a setting of the
// installation kept with the others in the settings (settings/configuracoes.h, enderecoServico):
// table `enderecos` of cavoro1.Mdb, https defaults, a definition in memory for tests. Pages open
// through common/ui/saidas.h (abrePagina: http and https only).
#include "common/http.h"
#include "common/ui/saidas.h"

#include <QString>

namespace cavoro {

enum class Endereco {
    Relay,         // mail relay: base address of its "/api/" folder, ending with "/"
    RevendaEmail,  // e-mail resale service page (operations menu, F7)
    Treinamento,   // training videos page, path "/treinamento.html" (support menu, F1)
    Chamado,       // support-ticket site home page (support menu, F2)
    Chat,          // chat page, path "/chat/chat.php" (support menu, F3)
    Duvidas,       // frequently asked questions, path "/duvidas/" (support menu, F4)
};

// The settings key of an address ("relay", "chat" ...).
QString chaveEndereco(Endereco qual);
// The address in use (a settings file that cannot be read gives the default).
QString endereco(Endereco qual);
// The built-in default (always https).
QString enderecoPadrao(Endereco qual);
// Defines an address in memory; an empty text gives the stored setting back.
void defineEndereco(Endereco qual, const QString& url);

// Options of the requests to the mail relay: the program's time limits, the system's CA bundle
// unless another bundle file was defined (a relay with its own certificate authority, tests).
HttpOpcoes opcoesRelay();
void defineCaRelay(const QString& arquivoCa);

}  // namespace cavoro
