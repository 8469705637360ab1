#pragma once
// The bank slip: the request to the outside bank-slip service (its address a setting, the token
// a secret of the settings record), the reading of its reply, and the CPF/CNPJ rule of the payer's
// document. No widget code.
#include "common/http.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace cavoro::boletos {

// The fixed path of the service.
inline const QString kCaminho = QStringLiteral("/boletofacil/integration/api/v1/issue-charge");
// The service as its failures name it.
inline const QString kServico = QStringLiteral("Serviço de boleto bancário");
// The message for a service address that is not https: the token would travel in clear.
QString mensagemEnderecoInseguro(const QString& base);

struct Pedido {
    QString token;       // X15
    QString descricao;   // X9
    QString valor;       // X11, money text
    QString nome;        // X1
    QString documento;   // X2
    QString vencimento;  // X10, dd/mm/yyyy
};

// What the form's checks find, in their order (token, name, amount).
enum class Recusa { Nenhuma, Token, Nome, Valor };
Recusa confere(const Pedido& p);
QString mensagemRecusa(Recusa r);

// The request's address: the service's base, the path, the six values percent-encoded.
QString endereco(const QString& base, const Pedido& p);

// The outcome: the slip's address to open, or the message to show (nothing is opened then).
struct Resultado {
    std::optional<QUrl> link;
    QString mensagem;
};
// Reads a reply: a 2xx status whose body holds both markers gives the link between them (an
// http or https address); any other status, a 2xx without the markers or a link that is not a
// web address gives "Erro Ocorrido : " with the status and the body; no reply at all gives the
// service's failure in Portuguese (common/http.h, mensagemErroHttp).
Resultado interpreta(const HttpResposta& r);
// Sends the request to the service at `base`; an address that is not https sends nothing (the
// request carries the token).
Resultado emite(const Pedido& p, const QString& base, const HttpOpcoes& opcoes);

// The options of the service's requests: the program's time limits and the system's CA bundle
// unless another file was defined (a service with its own authority; tests).
HttpOpcoes opcoes();
void defineCa(const QString& arquivo);

// The document rule of the payer's box: empty stays empty; 11 digits become a CPF
// (999.999.999-99), 14 a CNPJ (99.999.999/9999-99), blanks and the rule's own punctuation not
// counted; nullopt for any other count.
std::optional<QString> formataDocumento(const QString& texto);

}  // namespace cavoro::boletos
