#pragma once
// What the program does outside its windows: opening an address in the browser, starting another
// program, ending the program. Tests replace them so that nothing leaves the test.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace cavoro {

// Opens an http or https address in the desktop's browser; any other scheme, or an address with no
// host, opens nothing (false). Failures of the browser are passed over, as the forms that open
// pages ask. The one way the program opens a web page.
bool abreEndereco(const QUrl& url);
// The same for an address kept as text: one that does not parse strictly opens nothing.
bool abrePagina(const QString& url);

// The question asked before a page of the online services opens.
inline const QString kConfirmaInternet =
    QStringLiteral("Para acessar este serviço é preciso estar conectado a internet, confirma?");
// The internet question, then abrePagina on Yes. True when the page was handed over.
bool abrePaginaConfirmada(const QString& url);

// Starts a program with an argument list (never through a shell), not awaited. False when it
// could not be started.
bool iniciaExterno(const QString& programa, const QStringList& argumentos);
// Ends the program: every window hides and the event loop ends (at once, or as soon as it runs).
// The one end of the program (close button, sign-in Esc, the import, the short-date guard...).
void encerraPrograma();

struct SaidasDoPrograma {
    std::function<void(const QUrl&)> abre;
    std::function<bool(const QString&, const QStringList&)> inicia;
    std::function<void()> encerra;
};
// Replaces the real actions (tests); empty functions give the real ones back.
void defineSaidas(SaidasDoPrograma s);

}  // namespace cavoro
