#pragma once
// The addresses of the outside services the shell reaches (mail relay, support and resale pages),
// each behind one function with an https default, and the one way the program opens a web page.
//
// Each address is a setting of the installation. Until the settings record carries them, the
// defaults below are used; defineEndereco() replaces one (the settings load step, tests).
#include "common/http.h"

#include <QString>
#include <QUrl>
#include <functional>

namespace cavoro {

enum class Endereco {
    Relay,         // mail relay: base address of its "/api/" folder, ending with "/"
    RevendaEmail,  // e-mail resale service page (operations menu, F7)
    Treinamento,   // training videos page, path "/treinamento.html" (support menu, F1)
    Chamado,       // support-ticket site home page (support menu, F2)
    Chat,          // chat page, path "/chat/chat.php" (support menu, F3)
    Duvidas,       // frequently asked questions, path "/duvidas/" (support menu, F4)
};

// The address in use: the one defined, else the default.
QString endereco(Endereco qual);
// The built-in default (always https).
QString enderecoPadrao(Endereco qual);
// Replaces an address; an empty text gives the default back.
void defineEndereco(Endereco qual, const QString& url);

// Options of the requests to the mail relay: the program's time limits, the system's CA bundle
// unless another bundle file was defined (a relay with its own certificate authority, tests).
HttpOpcoes opcoesRelay();
void defineCaRelay(const QString& arquivoCa);

// The question asked before any page of the online services opens.
inline const QString kConfirmaInternet =
    QStringLiteral("Para acessar este serviço é preciso estar conectado a internet, confirma?");

// Opens an http or https address in the desktop's browser; any other scheme, or an address that
// does not parse, opens nothing. Failures are not reported. True when the address was handed over.
bool abrePagina(const QString& url);
// The internet question, then abrePagina on Yes. True when the page was handed over.
bool abrePaginaConfirmada(const QString& url);
// Tests replace the browser with a recorder (nullptr gives the desktop back).
void defineNavegador(std::function<void(const QUrl&)> abre);

}  // namespace cavoro
