#include "common/http.h"
#include "testkit/servidor.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::test;

TEST(Http, StatusTextQueryEncodingAndFailures) {
    ServidorHttp srv([](const PedidoHttp& p) {
        RespostaHttp r;
        if (p.alvo.startsWith("/falta")) r.linhaStatus = "HTTP/1.1 404 Not Found";
        r.corpo = p.alvo;
        return r;
    });
    const QString url = montaUrl(srv.base(), "envia.php", {{"campo1", "a@b.com"}, {"campo3", "Olá & até<br>já=1"}});
    HttpResposta ok = httpGet(url);
    ASSERT_TRUE(ok.sucesso()) << ok.erro.toStdString();
    EXPECT_EQ(ok.corpo, "/envia.php?campo1=a%40b.com&campo3=Ol%C3%A1%20%26%20at%C3%A9%3Cbr%3Ej%C3%A1%3D1");

    HttpResposta nf = httpGet(srv.base() + "/falta");
    EXPECT_TRUE(nf.respondeu);
    EXPECT_FALSE(nf.sucesso());
    EXPECT_EQ(mensagemErroHttp(nf), "Erro Ocorrido : 404 - Not Found");

    // A reply above the size limit is a failure, not a truncated success.
    HttpOpcoes pequeno;
    pequeno.maxCorpo = 8;
    HttpResposta grande = httpGet(url, pequeno);
    EXPECT_FALSE(grande.respondeu);
    EXPECT_TRUE(grande.corpo.isEmpty());
    EXPECT_EQ(mensagemErroHttp(grande), "Erro Ocorrido : a resposta do serviço passou do tamanho permitido");

    // Nothing listens there: the failure text, no status.
    HttpResposta recusado = httpGet(QStringLiteral("http://127.0.0.1:1/"));
    EXPECT_FALSE(recusado.respondeu);
    EXPECT_TRUE(mensagemErroHttp(recusado).startsWith("Erro Ocorrido : "));
    EXPECT_GT(mensagemErroHttp(recusado).size(), 16);
}

TEST(Http, TimeLimitAndTls) {
    Pki pki;
    test::Ambiente amb;
    TlsServidor tls{pki.emite("127.0.0.1", {"127.0.0.1"}), pki.ca().certPem};
    ServidorHttp srv(
        [](const PedidoHttp& p) {
            RespostaHttp r;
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
    semCa.caBundle.clear();
    EXPECT_FALSE(httpGet(srv.base() + "/", semCa).respondeu);
    // A slow answer ends at the total time limit.
    o.totalMs = 300;
    HttpResposta lento = httpGet(srv.base() + "/lento", o);
    EXPECT_FALSE(lento.respondeu);
}
