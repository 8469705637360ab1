/*
 * Turns each `Endereco` into its text key and hands that key to the settings functions, which hold
 * the addresses themselves. The only state kept here is the CA file name, written by
 * `defineCaRelay` and read by `opcoesRelay`.
 */
#include "settings/enderecos.h"

#include "common/db.h"
#include "settings/configuracoes.h"

namespace cavoro {
namespace {

QString& caRelay() {
    static QString s;
    return s;
}

}  // namespace

QString chaveEndereco(Endereco qual) {
    switch (qual) {
    case Endereco::Relay: return QStringLiteral("relay");
    case Endereco::RevendaEmail: return QStringLiteral("revenda_email");
    case Endereco::Treinamento: return QStringLiteral("treinamento");
    case Endereco::Chamado: return QStringLiteral("chamado");
    case Endereco::Chat: return QStringLiteral("chat");
    case Endereco::Duvidas: return QStringLiteral("duvidas");
    }
    return {};
}

QString enderecoPadrao(Endereco qual) { return enderecoServicoPadrao(chaveEndereco(qual)); }

// Only DbError falls back to the default; other exceptions reach the caller.
QString endereco(Endereco qual) {
    try {
        return enderecoServico(chaveEndereco(qual));
    } catch (const DbError&) {
        return enderecoPadrao(qual);
    }
}

void defineEndereco(Endereco qual, const QString& url) { defineEnderecoServico(chaveEndereco(qual), url); }

// Built anew on each call, so `defineCaRelay` affects only options requested after it.
HttpOpcoes opcoesRelay() {
    HttpOpcoes o;
    o.caBundle = caRelay();
    return o;
}

void defineCaRelay(const QString& arquivoCa) { caRelay() = arquivoCa; }

}  // namespace cavoro
