// The photo upload to a loopback HTTP server that keeps the body byte for byte.
#include "catalogue/fotos.h"
#include "store/envia_foto.h"
#include "testkit/servidor.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Checks the photo upload by saving files in the photo folder, calling loja::enviaFoto against a
// loopback server and comparing the returned result with what the server recorded. The first test
// rebuilds the expected request body byte for byte, then tries several reply statuses. The second
// expects a refusal for each bad name and no request at all.
void grava(const QString& nome, const QByteArray& bytes) {
    criaPastaFotos();
    QFile f(pastaFotos() + u'/' + nome);
    // ASSERT_TRUE needs a void function and returns from this helper only; the calling test runs
    // on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(EnviaFoto, CorpoMultipartExatoEStatus) {
    test::Ambiente amb;
    // The explicit length keeps the zero bytes; without it the array would end after four bytes.
    // The CRLF and dashes inside imitate the start of a boundary line.
    const QByteArray jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\r\n--x\x00\xFF\xD9", 20);
    grava(QStringLiteral("000001_1.JPG"), jpeg);
    test::ServidorHttp srv([](const test::PedidoHttp& p) {
        test::RespostaHttp r;
        // A wrong path gets a 404, so the success checks below also prove the address used.
        if (p.alvo != "/app/database/fotos.php") r.linhaStatus = "HTTP/1.1 404 Not Found";
        r.corpo = "gravado";
        return r;
    });
    const QString host = srv.base().mid(7);  // "127.0.0.1:PORT"
    const loja::ResultadoFoto r = loja::enviaFoto(QStringLiteral("000001_1.JPG"), host);
    EXPECT_TRUE(r.enviado);
    EXPECT_EQ(r.status, QStringLiteral("OK (200)"));
    EXPECT_EQ(r.resposta, QByteArray("gravado"));
    // Fatal, because the next line indexes the first request.
    ASSERT_EQ(srv.pedidos().size(), 1u);
    const test::PedidoHttp p = srv.pedidos()[0];
    EXPECT_EQ(p.metodo, QByteArray("POST"));
    const QByteArray tipo = p.cabecalho("Content-Type");
    ASSERT_TRUE(tipo.startsWith("multipart/form-data; boundary=")) << tipo.constData();
    // The boundary is read from the request's own header, so the expected body holds whatever
    // value the sender picks.
    const QByteArray b = tipo.mid(int(qstrlen("multipart/form-data; boundary=")));
    const QByteArray esperado = "--" + b + "\r\nContent-Disposition: form-data; name=\"upload_file\"; filename=\"000001_1.JPG\"\r\n"
                                "Content-Type: image/jpeg\r\n\r\n" + jpeg + "\r\n--" + b + "--\r\n";
    EXPECT_EQ(p.corpo, esperado);

    // Any 2xx reply is done; another status is reported, not taken for success.
    const struct { const char* linha; bool enviado; const char* status; } casos[] = {
        {"HTTP/1.1 201 Created", true, "Created (201)"},
        {"HTTP/1.1 500 Internal Server Error", false, "Internal Server Error (500)"},
        {"HTTP/1.1 404 Not Found", false, "Not Found (404)"},
    };
    for (const auto& c : casos) {
        test::ServidorHttp outro([&](const test::PedidoHttp&) {
            test::RespostaHttp r;
            r.linhaStatus = c.linha;
            return r;
        });
        // The status is the reason phrase, then the code in brackets: "HTTP/1.1 201 Created" gives
        // "Created (201)".
        const loja::ResultadoFoto f = loja::enviaFoto(QStringLiteral("000001_1.JPG"), outro.base().mid(7));
        EXPECT_EQ(f.enviado, c.enviado) << c.linha;
        EXPECT_EQ(f.status, QString::fromUtf8(c.status)) << c.linha;
    }
}

TEST(EnviaFoto, NomesRecusadosNadaEnvia) {
    test::Ambiente amb;
    // These three files exist on disk, so their refusals can't come from a missing file.
    grava(QStringLiteral("x.php"), "<?php ?>");
    grava(QStringLiteral("semext"), "x");
    grava(QStringLiteral("a'b.jpg"), "x");
    test::ServidorHttp srv([](const test::PedidoHttp&) { return test::RespostaHttp{}; });
    const struct { QString nome; const char* status; } casos[] = {
        {QStringLiteral("../x.jpg"), "Nome de arquivo recusado"},
        {QStringLiteral("a'b.jpg"), "Nome de arquivo recusado"},
        {QStringLiteral("a\"b.jpg"), "Nome de arquivo recusado"},
        {QStringLiteral("a\nb.jpg"), "Nome de arquivo recusado"},
        {QStringLiteral(".."), "Nome de arquivo recusado"},
        {QStringLiteral("x.php"), "Invalid file type"},
        {QStringLiteral("semext"), "Invalid file type"},
        {QStringLiteral("falta.jpg"), "File not found"},
    };
    for (const auto& c : casos) {
        const loja::ResultadoFoto r = loja::enviaFoto(c.nome, srv.base().mid(7));
        EXPECT_FALSE(r.enviado) << c.nome.toStdString();
        EXPECT_EQ(r.status, QString::fromUtf8(c.status)) << c.nome.toStdString();
    }
    // One server serves all eight cases, so an empty list shows that none of them sent anything.
    EXPECT_TRUE(srv.pedidos().empty());
}
