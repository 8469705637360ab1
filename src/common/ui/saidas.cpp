/*
 * Sends each request to open a page, start a program or quit either to a replacement kept in one
 * shared struct or to Qt. The replacement is looked up at every call, so defineSaidas acts from
 * the next request on.
 */
#include "common/ui/saidas.h"

#include "common/ui/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QWidget>

namespace cavoro {
namespace {
SaidasDoPrograma& atuais() {
    static SaidasDoPrograma s;
    return s;
}
}  // namespace

bool abreEndereco(const QUrl& url) {
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || (esquema != QStringLiteral("http") && esquema != QStringLiteral("https")) || url.host().isEmpty())
        return false;
    if (atuais().abre) atuais().abre(url);
    else QDesktopServices::openUrl(url);
    return true;
}

bool abrePagina(const QString& url) { return abreEndereco(QUrl(url, QUrl::StrictMode)); }

bool abrePaginaConfirmada(const QString& url) {
    if (!dialogs().pergunta(kConfirmaInternet)) return false;
    return abrePagina(url);
}

bool iniciaExterno(const QString& programa, const QStringList& argumentos) {
    if (atuais().inicia) return atuais().inicia(programa, argumentos);
    return QProcess::startDetached(programa, argumentos);
}

void encerraPrograma() {
    if (atuais().encerra) {
        atuais().encerra();
        return;
    }
    // The windows disappear at once, while the quit waits its turn in the event queue.
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    // Queued: it also ends a program whose event loop has not started yet.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void defineSaidas(SaidasDoPrograma s) { atuais() = std::move(s); }

}  // namespace cavoro
