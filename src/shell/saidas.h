#pragma once
// What the shell does outside its windows: opening an address in the browser, starting another
// program, ending the program. Tests replace them so that nothing leaves the test.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace cavoro {

// Opens an http or https address in the desktop's browser; any other scheme is refused (false).
// Failures are passed over, as the forms that open pages ask.
bool abreEndereco(const QUrl& url);
// Starts a program with an argument list (never through a shell), not awaited. False when it
// could not be started.
bool iniciaExterno(const QString& programa, const QStringList& argumentos);
// Ends the program: every window closes and the event loop ends (at once, or as soon as it runs).
void encerraPrograma();

struct SaidasDoPrograma {
    std::function<void(const QUrl&)> abre;
    std::function<bool(const QString&, const QStringList&)> inicia;
    std::function<void()> encerra;
};
// Replaces the real actions (tests); empty functions give the real ones back.
void defineSaidas(SaidasDoPrograma s);

}  // namespace cavoro
