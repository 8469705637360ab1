#pragma once
// The program's one HTTP client (libcurl): HTTP/1.1 so replies carry their status text, connect and
// total time limits, TLS peer and host checks always on, every query value percent-encoded.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace cavoro {

struct HttpOpcoes {
    long conexaoMs = 10000;
    long totalMs = 30000;
    // A reply body larger than this ends the request as a failure (no outside service of the
    // program answers anything near it).
    qsizetype maxCorpo = 16 * 1024 * 1024;
    // CA bundle that verifies the server (a file); empty uses the system's bundle.
    QString caBundle;
    // Client certificate and key held in memory (PEM), for services that demand one.
    QByteArray certificadoPem;
    QByteArray chavePem;
    // Or a client key that cannot be written out (on a token): OpenSSL's objects, used as they are
    // in the TLS handshake. Not owned; they must outlive the call.
    EVP_PKEY* chaveCliente = nullptr;
    X509* certificadoCliente = nullptr;
    QList<QPair<QByteArray, QByteArray>> cabecalhos;  // extra request headers
};

// Why no reply came back, in the terms the user is told.
enum class FalhaHttp {
    Nenhuma,      // a reply came back
    Endereco,     // the address is not one the client can ask (malformed, not http or https)
    Servidor,     // the server's name was not found
    Conexao,      // the server could not be reached
    Seguranca,    // the secure connection failed (certificate not trusted, handshake)
    Prazo,        // the time limit passed
    Interrompida, // the connection broke before the reply was complete
    Tamanho,      // the reply passed the size limit
    Outra,
};

struct HttpResposta {
    bool respondeu = false;  // a reply came back (any status)
    FalhaHttp falha = FalhaHttp::Nenhuma;
    long status = 0;
    QString statusTexto;     // the reason phrase of the status line ("Not Found")
    QByteArray corpo;
    QByteArray tipo;         // Content-Type
    QString erro;            // why no reply came back

    // Only a 2xx reply is done: a redirect (3xx) is not followed, so whatever was asked did not
    // happen where it was sent.
    bool sucesso() const { return respondeu && status >= 200 && status < 300; }
};

HttpResposta httpGet(const QString& url, const HttpOpcoes& opcoes = {});
HttpResposta httpPost(const QString& url, const QByteArray& corpo, const QByteArray& tipo,
                      const HttpOpcoes& opcoes = {});

// A multipart/form-data POST of one file in field `campo` (body built by libcurl's MIME API).
HttpResposta httpPostArquivo(const QString& url, const QByteArray& campo, const QString& nomeArquivo,
                             const QByteArray& tipo, const QByteArray& conteudo, const HttpOpcoes& opcoes = {});

// base + caminho + "?" + query with every key and value percent-encoded (UTF-8).
QString montaUrl(const QString& base, const QString& caminho, const QList<QPair<QString, QString>>& consulta = {});

// The program's message for a failed request to the service named `servico` ("Serviço de boleto
// bancário"): a reply with a failing status gives "Erro Ocorrido : " followed by the status, " - "
// and the status text; no reply gives a Portuguese sentence that names the service and says what
// to do, with the technical reason (libcurl's text) on the line below.
QString mensagemErroHttp(const HttpResposta& r, const QString& servico);

// True for an address of the https scheme with a host: the only kind a service that carries a
// token or a password may be given.
bool enderecoHttps(const QString& url);

}  // namespace cavoro
