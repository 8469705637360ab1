/*
 * Runs the HTTP client against a server started inside the test, whose handler sends back part of
 * what it received, so the reply itself shows what went over the wire. Failures are checked twice:
 * by the kind recorded in the reply, and by the Portuguese message built from it and the service's
 * name. The TLS case builds its own certificates and adds to a single set of options step by step.
 */
#include "common/http.h"
#include "testkit/servidor.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::test;

TEST(Http, StatusTextQueryEncodingAndFailures) {
    ServidorHttp srv([](const PedidoHttp& p) {
        RespostaHttp r;
        // Other targets come back as the body, which lets the encoded query be compared as the
        // server saw it.
        if (p.alvo.startsWith("/falta")) r.linhaStatus = "HTTP/1.1 404 Not Found";
        r.corpo = p.alvo;
        return r;
    });
    // The second value holds a space, "&", "<" and "=", which would break the query if sent raw:
    // "&" must arrive as %26, and "á" as its two UTF-8 bytes, %C3%A1.
    const QString url = montaUrl(srv.base(), "envia.php", {{"campo1", "a@b.com"}, {"campo3", "Olá & até<br>já=1"}});
    HttpResposta ok = httpGet(url);
    ASSERT_TRUE(ok.sucesso()) << ok.erro.toStdString();
    EXPECT_EQ(ok.corpo, "/envia.php?campo1=a%40b.com&campo3=Ol%C3%A1%20%26%20at%C3%A9%3Cbr%3Ej%C3%A1%3D1");

    HttpResposta nf = httpGet(srv.base() + "/falta");
    // An error status still counts as an answer: respondeu is true and only sucesso is false, so
    // the message carries the status and not a connection failure.
    EXPECT_TRUE(nf.respondeu);
    EXPECT_FALSE(nf.sucesso());
    EXPECT_EQ(mensagemErroHttp(nf, "Serviço de teste"), "Erro Ocorrido : 404 - Not Found");

    // A reply above the size limit is a failure, not a truncated success.
    HttpOpcoes pequeno;
    // The echoed target is far longer than 8 bytes, so the limit is sure to be hit.
    pequeno.maxCorpo = 8;
    HttpResposta grande = httpGet(url, pequeno);
    EXPECT_FALSE(grande.respondeu);
    EXPECT_TRUE(grande.corpo.isEmpty());
    EXPECT_EQ(mensagemErroHttp(grande, "Serviço de teste"), "Serviço de teste: a resposta do servidor passou do tamanho permitido.");

    // Nothing listens there: a Portuguese sentence naming the service, libcurl's reason below it.
    HttpResposta recusado = httpGet(QStringLiteral("http://127.0.0.1:%1/").arg(portaLivre()));
    EXPECT_FALSE(recusado.respondeu);
    EXPECT_EQ(recusado.falha, FalhaHttp::Conexao);
    const QStringList linhas = mensagemErroHttp(recusado, "Serviço de teste").split(u'\n');
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0], "Serviço de teste: não foi possível conectar ao servidor. Verifique a conexão com a internet e tente de novo.");
    EXPECT_EQ(linhas[1], "Detalhe técnico: " + recusado.erro);
    EXPECT_FALSE(recusado.erro.isEmpty());
    // An address that is not http or https.
    HttpResposta ftp = httpGet(QStringLiteral("ftp://127.0.0.1/"));
    EXPECT_EQ(ftp.falha, FalhaHttp::Endereco);
    EXPECT_TRUE(mensagemErroHttp(ftp, "Serviço de teste").startsWith("Serviço de teste: o endereço do serviço não é válido."));
}

TEST(Http, OnlyHttpsAddressesCarryTokens) {
    for (const char* bom : {"https://boleto.exemplo.com.br", "HTTPS://127.0.0.1:8443/api/", " https://x.com "})
        EXPECT_TRUE(enderecoHttps(QString::fromUtf8(bom))) << bom;
    for (const char* ruim : {"http://boleto.exemplo.com.br", "boleto.exemplo.com.br", "https://", "", "ftp://x.com", "https//x.com"})
        EXPECT_FALSE(enderecoHttps(QString::fromUtf8(ruim))) << ruim;
}

TEST(Http, TimeLimitAndTls) {
    Pki pki;
    test::Ambiente amb;
    TlsServidor tls{pki.emite("127.0.0.1", {"127.0.0.1"}), pki.ca().certPem};
    ServidorHttp srv(
        [](const PedidoHttp& p) {
            RespostaHttp r;
            // Echoing the client certificate's name proves that it reached the server, not merely
            // that the connection opened.
            r.corpo = p.certificadoCliente.toUtf8();
            if (p.alvo == "/lento") r.atrasoMs = 2000;
            return r;
        },
        tls);
    HttpOpcoes o;
    o.caBundle = pki.salvaCa(amb.pasta());
    // The server demands a client certificate: without one the request fails.
    EXPECT_FALSE(httpGet(srv.base() + "/", o).sucesso());
    const Emitido cliente = pki.emite("EMPRESA TESTE:11222333000181");
    o.certificadoPem = cliente.certPem;
    o.chavePem = cliente.chavePem;
    HttpResposta r = httpGet(srv.base() + "/", o);
    ASSERT_TRUE(r.sucesso()) << r.erro.toStdString();
    EXPECT_TRUE(r.corpo.contains("EMPRESA TESTE:11222333000181"));
    // An unknown CA is refused: the peer is always checked.
    HttpOpcoes semCa = o;
    // Only the CA is dropped from the copy; the client certificate stays, so the refusal can come
    // only from checking the server.
    semCa.caBundle.clear();
    HttpResposta desconhecido = httpGet(srv.base() + "/", semCa);
    EXPECT_FALSE(desconhecido.respondeu);
    EXPECT_EQ(desconhecido.falha, FalhaHttp::Seguranca);
    // A slow answer ends at the total time limit.
    o.totalMs = 300;
    // The options still hold the CA and client certificate, so the handshake can pass and the 300
    // ms limit runs out against the 2000 ms delay.
    HttpResposta lento = httpGet(srv.base() + "/lento", o);
    EXPECT_FALSE(lento.respondeu);
    EXPECT_EQ(lento.falha, FalhaHttp::Prazo);
    EXPECT_TRUE(mensagemErroHttp(lento, "SEFAZ").startsWith("SEFAZ: o servidor não respondeu a tempo."));
}
