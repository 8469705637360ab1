/*
 * Sends HTTP requests with libcurl and turns their outcome into a reply or a sentence for the
 * user. The GET, the POST and the file upload all go through `executa`, which blocks the calling
 * thread, uses a new handle per request and lets callbacks fill a `Coleta` on its stack. A reply
 * with any HTTP status counts as answered; only a failed transfer gets a failure kind and an error
 * text, which `mensagemErroHttp` puts into words. Redirects are not followed, so a 302 comes back
 * as the reply.
 */
#include "common/http.h"

#include <QUrl>
#include <curl/curl.h>
#include <openssl/ssl.h>

namespace cavoro {
namespace {

struct Coleta {
    qsizetype max = 0;
    bool grandeDemais = false;
    QByteArray corpo;
    QByteArray linhaStatus;
    QByteArray tipo;
};

// Called once per piece of the body. The limit is checked before appending, so `corpo` never grows
// past `max`: with a limit of 1000 and 900 bytes held, a piece of 100 fits and one of 200 stops
// the transfer. The flag lets `executa` tell this apart from other failures.
size_t recebeCorpo(char* p, size_t s, size_t n, void* u) {
    auto* c = static_cast<Coleta*>(u);
    if (c->corpo.size() + qsizetype(s * n) > c->max) {
        c->grandeDemais = true;
        return 0;  // libcurl ends the transfer
    }
    c->corpo.append(p, qsizetype(s * n));
    return s * n;
}

// Receives one header line per call, the status line included. The name with its colon is 13
// characters, so "Content-Type: text/xml" leaves "text/xml". Ignored lines must also return their
// full size, or libcurl aborts the transfer.
size_t recebeCabecalho(char* p, size_t s, size_t n, void* u) {
    auto* c = static_cast<Coleta*>(u);
    const QByteArray linha = QByteArray(p, qsizetype(s * n)).trimmed();
    if (linha.startsWith("HTTP/")) {
        c->linhaStatus = linha;  // the last one wins (after a 100 Continue)
    } else if (linha.toLower().startsWith("content-type:")) {
        c->tipo = linha.mid(13).trimmed();
    }
    return s * n;
}

// Puts a client key held outside the program's memory into the TLS context of the request.
CURLcode usaChaveCliente(CURL*, void* sslCtx, void* dados) {
    const auto* o = static_cast<const HttpOpcoes*>(dados);
    auto* ctx = static_cast<SSL_CTX*>(sslCtx);
    // The certificate goes first: OpenSSL then refuses a private key that does not belong to it.
    // The context takes its own references, so the caller still owns both objects.
    if (SSL_CTX_use_certificate(ctx, o->certificadoCliente) != 1 || SSL_CTX_use_PrivateKey(ctx, o->chaveCliente) != 1)
        return CURLE_SSL_CERTPROBLEM;
    // Such keys (tokens, smart cards) all sign with PKCS#1 v1.5, while RSA-PSS, the only RSA
    // signature TLS 1.3 allows, needs a raw RSA operation many tokens lack: TLS 1.2 with PKCS#1.
    if (EVP_PKEY_get_base_id(o->chaveCliente) == EVP_PKEY_RSA &&
        (SSL_CTX_set_max_proto_version(ctx, TLS1_2_VERSION) != 1 ||
         SSL_CTX_set1_client_sigalgs_list(ctx, "RSA+SHA256:RSA+SHA384:RSA+SHA512:RSA+SHA1") != 1))
        return CURLE_SSL_CERTPROBLEM;
    return CURLE_OK;
}

// Groups libcurl's codes by what the user can be told. A proxy name that does not resolve counts
// as a server not found, and codes not listed become `Outra`.
FalhaHttp tipoDeFalha(CURLcode rc) {
    switch (rc) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return FalhaHttp::Endereco;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return FalhaHttp::Servidor;
    case CURLE_COULDNT_CONNECT: return FalhaHttp::Conexao;
    case CURLE_OPERATION_TIMEDOUT: return FalhaHttp::Prazo;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_USE_SSL_FAILED: return FalhaHttp::Seguranca;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return FalhaHttp::Interrompida;
    default: return FalhaHttp::Outra;
    }
}

// The function static makes the global setup run once, even when several threads send their first
// request together.
void iniciaCurl() {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ok;
}

// One file part of a multipart/form-data body.
struct ParteArquivo {
    QByteArray campo, nomeArquivo, tipo, conteudo;
};

// With neither `corpoPost` nor `parte` the request is a GET. A non-null but empty `corpoPost` is
// still a POST, with an empty body.
HttpResposta executa(const QString& url, const QByteArray* corpoPost, const QByteArray& tipo, const HttpOpcoes& o,
                     const ParteArquivo* parte = nullptr) {
    iniciaCurl();
    HttpResposta r;
    CURL* h = curl_easy_init();
    if (!h) {
        r.erro = QStringLiteral("não foi possível iniciar a conexão");
        return r;
    }
    Coleta c;
    c.max = o.maxCorpo;
    char erro[CURL_ERROR_SIZE] = {};
    const QByteArray u = url.toUtf8();
    const QByteArray ca = o.caBundle.toLocal8Bit();
    curl_easy_setopt(h, CURLOPT_URL, u.constData());
    // An address with another scheme fails as an unsupported protocol, which `tipoDeFalha` reports
    // as `Endereco`.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, o.conexaoMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, o.totalMs);
    // Keeps libcurl from using signals for its timeouts, which do not mix with several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // The certificate chain must verify, and with 2 the certificate must also name the host being
    // called.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, recebeCorpo);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &c);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, recebeCabecalho);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &c);
    // Without a bundle, libcurl keeps its default certificate authorities.
    if (!ca.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    curl_blob cert{}, chave{};
    if (!o.certificadoPem.isEmpty()) {
        cert = {const_cast<char*>(o.certificadoPem.constData()), size_t(o.certificadoPem.size()), CURL_BLOB_COPY};
        curl_easy_setopt(h, CURLOPT_SSLCERTTYPE, "PEM");
        curl_easy_setopt(h, CURLOPT_SSLCERT_BLOB, &cert);
    }
    if (!o.chavePem.isEmpty()) {
        chave = {const_cast<char*>(o.chavePem.constData()), size_t(o.chavePem.size()), CURL_BLOB_COPY};
        curl_easy_setopt(h, CURLOPT_SSLKEYTYPE, "PEM");
        curl_easy_setopt(h, CURLOPT_SSLKEY_BLOB, &chave);
    }
    // Both halves are needed. `o` is passed by address and used during the transfer, which ends
    // before this function returns.
    if (o.chaveCliente && o.certificadoCliente) {
        curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, usaChaveCliente);
        curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &o);
    }
    curl_slist* cab = nullptr;
    if (corpoPost) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // libcurl does not copy this body, so it must stay alive until the transfer ends. The
        // explicit size lets it contain zero bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, corpoPost->constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corpoPost->size()));
        if (!tipo.isEmpty()) cab = curl_slist_append(cab, ("Content-Type: " + tipo).constData());
        // An empty "Expect:" removes the header libcurl may add to larger bodies, and with it the
        // wait for a 100 Continue.
        cab = curl_slist_append(cab, "Expect:");
    }
    curl_mime* mime = nullptr;
    if (parte) {
        // The body is built by libcurl's MIME API: boundary, part headers and escaping are its own.
        mime = curl_mime_init(h);
        curl_mimepart* p = curl_mime_addpart(mime);
        curl_mime_name(p, parte->campo.constData());
        curl_mime_filename(p, parte->nomeArquivo.constData());
        curl_mime_type(p, parte->tipo.constData());
        curl_mime_data(p, parte->conteudo.constData(), size_t(parte->conteudo.size()));
        curl_easy_setopt(h, CURLOPT_MIMEPOST, mime);
        cab = curl_slist_append(cab, "Expect:");
    }
    for (const auto& [k, v] : o.cabecalhos) cab = curl_slist_append(cab, (k + ": " + v).constData());
    if (cab) curl_easy_setopt(h, CURLOPT_HTTPHEADER, cab);

    const CURLcode rc = curl_easy_perform(h);
    if (rc == CURLE_OK) {
        r.respondeu = true;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
        // "HTTP/1.1 404 Not Found": the text after the code.
        const QList<QByteArray> partes = c.linhaStatus.split(' ');
        // For "HTTP/1.1 404 Not Found" the text starts at 8 + 3 + 2 = 13, giving "Not Found". A
        // line with no text after the code has fewer than three parts and leaves `statusTexto` as
        // it was.
        if (partes.size() >= 3) r.statusTexto = QString::fromUtf8(c.linhaStatus.mid(partes[0].size() + partes[1].size() + 2));
        r.corpo = std::move(c.corpo);
        r.tipo = c.tipo;
    } else {
        // The size flag is looked at first, because libcurl itself reports only a write error
        // there. Otherwise its detailed message is preferred to the general one for the code.
        r.erro = c.grandeDemais ? QStringLiteral("a resposta do serviço passou do tamanho permitido")
                                : QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(rc));
        r.falha = c.grandeDemais ? FalhaHttp::Tamanho : tipoDeFalha(rc);
    }
    // The handle only refers to the header list and the form, so both are released after the
    // transfer. Either may be null here.
    curl_slist_free_all(cab);
    curl_easy_cleanup(h);
    curl_mime_free(mime);
    return r;
}

}  // namespace

HttpResposta httpGet(const QString& url, const HttpOpcoes& opcoes) { return executa(url, nullptr, {}, opcoes); }

HttpResposta httpPost(const QString& url, const QByteArray& corpo, const QByteArray& tipo, const HttpOpcoes& opcoes) {
    return executa(url, &corpo, tipo, opcoes);
}

HttpResposta httpPostArquivo(const QString& url, const QByteArray& campo, const QString& nomeArquivo,
                             const QByteArray& tipo, const QByteArray& conteudo, const HttpOpcoes& opcoes) {
    // No content type is passed on: libcurl writes the multipart one itself, with the boundary it
    // chose.
    const ParteArquivo p{campo, nomeArquivo.toUtf8(), tipo, conteudo};
    return executa(url, nullptr, {}, opcoes, &p);
}

// A slash is added only when neither side has one. Names and values of the query are
// percent-encoded, the base and the path go in as given: base "s?a=1" with the pair q, "x y" gives
// "s?a=1&q=x%20y".
QString montaUrl(const QString& base, const QString& caminho, const QList<QPair<QString, QString>>& consulta) {
    QString url = base;
    if (!caminho.isEmpty()) {
        if (!url.endsWith(u'/') && !caminho.startsWith(u'/')) url += u'/';
        url += caminho;
    }
    if (!consulta.isEmpty()) {
        QStringList partes;
        for (const auto& [k, v] : consulta)
            partes << QString::fromLatin1(QUrl::toPercentEncoding(k)) + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(v));
        url += (url.contains(u'?') ? u'&' : u'?') + partes.join(u'&');
    }
    return url;
}

QString mensagemErroHttp(const HttpResposta& r, const QString& servico) {
    // An answered request shows its status alone, as in "Erro Ocorrido : 404 - Not Found";
    // `servico` appears only in transfer failures.
    if (r.respondeu) return QStringLiteral("Erro Ocorrido : ") + QString::number(r.status) + QStringLiteral(" - ") + r.statusTexto;
    QString frase;
    switch (r.falha) {
    case FalhaHttp::Endereco:
        frase = QStringLiteral("o endereço do serviço não é válido. Confira-o nas configurações.");
        break;
    case FalhaHttp::Servidor:
        frase = QStringLiteral("o servidor não foi encontrado. Verifique a conexão com a internet e o endereço do serviço.");
        break;
    case FalhaHttp::Conexao:
        frase = QStringLiteral("não foi possível conectar ao servidor. Verifique a conexão com a internet e tente de novo.");
        break;
    case FalhaHttp::Seguranca:
        frase = QStringLiteral("não foi possível estabelecer uma conexão segura com o servidor (o certificado dele não "
                               "foi reconhecido). Nada foi enviado.");
        break;
    case FalhaHttp::Prazo:
        frase = QStringLiteral("o servidor não respondeu a tempo. Tente de novo em alguns instantes.");
        break;
    case FalhaHttp::Interrompida:
        frase = QStringLiteral("a conexão caiu antes da resposta. Tente de novo.");
        break;
    case FalhaHttp::Tamanho:
        frase = QStringLiteral("a resposta do servidor passou do tamanho permitido.");
        break;
    case FalhaHttp::Nenhuma:
    case FalhaHttp::Outra:
        frase = QStringLiteral("a comunicação com o servidor falhou. Tente de novo.");
        break;
    }
    QString m = servico + QStringLiteral(": ") + frase;
    // For `Tamanho` the detail would only repeat the sentence above.
    if (!r.erro.isEmpty() && r.falha != FalhaHttp::Tamanho) m += QStringLiteral("\nDetalhe técnico: ") + r.erro;
    return m;
}

// Strict parsing refuses malformed addresses that a tolerant parse would repair. Surrounding
// blanks are ignored in the check only; the caller's text keeps them.
bool enderecoHttps(const QString& url) {
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    return u.isValid() && u.scheme().compare(u"https", Qt::CaseInsensitive) == 0 && !u.host().isEmpty();
}

}  // namespace cavoro
