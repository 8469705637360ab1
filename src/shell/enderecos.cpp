/*
 * Resolves the addresses of the online services and opens web pages after checking them.
 * Replacements live in process-wide statics reached through small accessors, and endereco() looks
 * there before falling back to the built-in default. Page opening takes whatever text the caller
 * passes, so a caller wanting a service page gets its address from endereco() first.
 */
#include "shell/enderecos.h"

#include "common/dialogs.h"

#include <QDesktopServices>
#include <QHash>

namespace cavoro {
namespace {

// Being local to the function, the table is built on first use, whatever the initialization order
// of other files.
QHash<int, QString>& definidos() {
    static QHash<int, QString> h;
    return h;
}

QString& caRelay() {
    static QString s;
    return s;
}

std::function<void(const QUrl&)>& navegador() {
    static std::function<void(const QUrl&)> f;
    return f;
}

}  // namespace

QString enderecoPadrao(Endereco qual) {
    switch (qual) {
    case Endereco::Relay: return QStringLiteral("https://www.cavoro.com.br/api/");
    case Endereco::RevendaEmail: return QStringLiteral("https://www.cavoro.com.br/revenda-email/");
    case Endereco::Treinamento: return QStringLiteral("https://loja.cavoro.com.br/treinamento.html");
    case Endereco::Chamado: return QStringLiteral("https://suporte.cavoro.com.br/");
    case Endereco::Chat: return QStringLiteral("https://www.cavoro.com.br/chat/chat.php");
    case Endereco::Duvidas: return QStringLiteral("https://www.cavoro.com.br/duvidas/");
    }
    return {};
}

QString endereco(Endereco qual) {
    // value() gives an empty text for a missing key and adds nothing to the table.
    const QString d = definidos().value(int(qual));
    return d.isEmpty() ? enderecoPadrao(qual) : d;
}

void defineEndereco(Endereco qual, const QString& url) {
    // Text made only of spaces counts as empty and removes the replacement.
    if (url.trimmed().isEmpty()) definidos().remove(int(qual));
    else definidos().insert(int(qual), url.trimmed());
}

HttpOpcoes opcoesRelay() {
    HttpOpcoes o;
    o.caBundle = caRelay();
    return o;
}

void defineCaRelay(const QString& arquivoCa) { caRelay() = arquivoCa; }

bool abrePagina(const QString& url) {
    const QUrl u(url, QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    // The host test also refuses plain words, which parse as valid relative addresses.
    if (!u.isValid() || u.host().isEmpty() || (esquema != u"http" && esquema != u"https")) return false;
    if (navegador()) navegador()(u);
    else QDesktopServices::openUrl(u);
    return true;
}

bool abrePaginaConfirmada(const QString& url) {
    // The question comes before the address is checked, so Yes can still end in false.
    if (!dialogs().pergunta(kConfirmaInternet)) return false;
    return abrePagina(url);
}

void defineNavegador(std::function<void(const QUrl&)> abre) { navegador() = std::move(abre); }

}  // namespace cavoro
