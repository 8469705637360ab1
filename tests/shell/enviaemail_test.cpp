/*
 * Drives the e-mail form and the sending function behind it against a test HTTP server, comparing
 * what arrives there with what the user is told. A test points the relay address at the server
 * through Relay, fills the form with preenche, presses a key or clicks, and reads the recorded
 * requests back with consulta. The relay address, its CA and the loaded form are shared by the
 * whole process, so Relay's destructor clears all three. Tests declare the environment first, then
 * the server, then Relay, so the form is unloaded while the other two still exist.
 */
#include "shell/apoio.h"
#include "common/ui/enviaemail.h"
#include "testkit/servidor.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::test;

namespace {

// The relay's address and CA given back at the end of each test.
struct Relay {
    // Sets both values even when no CA is passed, so an address is never paired with a CA left
    // over from elsewhere.
    explicit Relay(const QString& base, const QString& ca = {}) {
        defineEndereco(Endereco::Relay, base);
        defineCaRelay(ca);
    }
    // Writes empty values, not those found at construction, so two Relay objects must not overlap:
    // the inner one's end would wipe the outer one's address. The TLS test closes a block around
    // its first Relay for this reason.
    ~Relay() {
        defineEndereco(Endereco::Relay, {});
        defineCaRelay({});
        // Also runs when no form was loaded, as in the TLS test.
        descarrega<enviaemail>();
    }
};

// Parses what follows the first '?': "/api/envia.php?campo1=x" gives "campo1=x". Without a '?'
// indexOf returns -1 and the whole target is parsed.
QUrlQuery consulta(const PedidoHttp& p) {
    const QByteArray alvo = p.alvo;
    return QUrlQuery(QString::fromUtf8(alvo.mid(alvo.indexOf('?') + 1)));
}

// Only fills the boxes; sending is left to the caller. The returned reference is valid until the
// form is unloaded.
enviaemail& preenche(const QString& para, const QString& assunto, const QString& mensagem) {
    enviaemail& f = form<enviaemail>();
    f.x2->setText(para);
    f.TxtAssunto->setText(assunto);
    f.TxtMensagem->setPlainText(mensagem);
    return f;
}

}  // namespace

TEST(Enviaemail, RequestText) {
    // A CR LF pair counts as one line break, so it must give one <br>, not two; a lone LF gives
    // the same.
    EXPECT_EQ(campo3("a\r\nb\r\nc"), "a<br>b<br>c");
    EXPECT_EQ(campo3("a\nb"), "a<br>b");
    EXPECT_EQ(campo3(""), "");
    // The '&' of the message must travel as %26, or the server would read the rest as another
    // parameter. Blanks go as %20 and "ú" as its two UTF-8 bytes.
    EXPECT_EQ(urlRelay("https://relay.example.com.br/api/", "x@y.com", "Venda número: 000012", "a&b"),
              "https://relay.example.com.br/api/envia.php?campo1=x%40y.com&campo2=Venda%20n%C3%BAmero%3A%20000012"
              "&campo3=a%26b");
}

TEST(Enviaemail, SendsToTheRelay) {
    Ambiente amb;
    ServidorHttp srv([](const PedidoHttp&) { return RespostaHttp{}; });
    Relay relay(srv.base() + "/api/");
    enviaemail& f = preenche("cliente@exemplo.com.br", "Venda número: 000012", "Olá & até\r\nb\r\nc");
    EXPECT_EQ(f.Text1->text(), "Status: Clique em enviar");
    // The checks below do not wait, so the whole exchange has to be over when the key press
    // returns.
    tecla(f, Qt::Key_F1);
    EXPECT_EQ(amb.dialogos().textos(), QStringList{"E-mail enviado com sucesso.OK"});
    EXPECT_EQ(amb.dialogos().mensagens[0].icone, Icone::Nenhum);
    EXPECT_TRUE(amb.dialogos().mensagens[0].titulo.isEmpty());
    EXPECT_EQ(f.Text1->text(), "Status: E-mail enviado com sucesso.");
    EXPECT_FALSE(ampulhetaAtiva());
    const auto pedidos = srv.pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].metodo, "GET");
    EXPECT_TRUE(pedidos[0].alvo.startsWith("/api/envia.php?campo1="));
    const QUrlQuery q = consulta(pedidos[0]);
    EXPECT_EQ(q.queryItemValue("campo1", QUrl::FullyDecoded), "cliente@exemplo.com.br");
    EXPECT_EQ(q.queryItemValue("campo2", QUrl::FullyDecoded), "Venda número: 000012");
    EXPECT_EQ(q.queryItemValue("campo3", QUrl::FullyDecoded), "Olá & até<br>b<br>c");

    // The form stays open; F1 again sends the same e-mail again, an empty message included.
    f.TxtMensagem->clear();
    // Sends through the click on Image1 instead of the key, so both triggers are seen to reach the
    // server.
    f.Image1->click();
    ASSERT_EQ(srv.pedidos().size(), 2u);
    // queryItemValue returns an empty string for a missing parameter too, so its presence is
    // checked separately.
    EXPECT_TRUE(consulta(srv.pedidos()[1]).hasQueryItem("campo3"));
    EXPECT_EQ(consulta(srv.pedidos()[1]).queryItemValue("campo3"), "");
    // Esc closes it; a click on the banner too.
    tecla(f, Qt::Key_Escape);
    EXPECT_FALSE(carregado<enviaemail>());
    // f refers to an unloaded form from here on; g is a new load.
    enviaemail& g = form<enviaemail>();
    EXPECT_TRUE(g.x2->text().isEmpty());  // the boxes start empty at every load
    clica(g.Image7, QPointF(400, 10));
    EXPECT_FALSE(carregado<enviaemail>());
}

TEST(Enviaemail, MissingFieldsAndFailures) {
    Ambiente amb;
    // The subject travels as campo2, so each send below chooses its own answer by the text put in
    // TxtAssunto. A subject not listed here gets the default response.
    ServidorHttp srv([](const PedidoHttp& p) {
        RespostaHttp r;
        if (p.alvo.contains("campo2=falta")) r.linhaStatus = "HTTP/1.1 404 Not Found";
        if (p.alvo.contains("campo2=erro")) r.linhaStatus = "HTTP/1.1 500 Internal Server Error";
        if (p.alvo.contains("campo2=301")) r.linhaStatus = "HTTP/1.1 301 Moved Permanently";
        if (p.alvo.contains("campo2=302")) r.linhaStatus = "HTTP/1.1 302 Found";
        if (p.alvo.contains("campo2=307")) r.linhaStatus = "HTTP/1.1 307 Temporary Redirect";
        return r;
    });
    Relay relay(srv.base() + "/api/");
    // Both empty: only the recipient's message.
    enviaemail& f = preenche("", "", "");
    tecla(f, Qt::Key_F1);
    EXPECT_EQ(amb.dialogos().textos(), QStringList{kFalteEmail});
    f.x2->setText("a@b.com");
    tecla(f, Qt::Key_F1);
    EXPECT_EQ(amb.dialogos().ultima(), kFalteAssunto);
    // Both refusals happened before any connection was made.
    EXPECT_TRUE(srv.pedidos().empty());

    f.TxtAssunto->setText("falta");
    tecla(f, Qt::Key_F1);
    EXPECT_EQ(amb.dialogos().ultima(), "Erro Ocorrido : 404 - Not Found");
    EXPECT_NE(f.Text1->text(), "Status: E-mail enviado com sucesso.");
    f.TxtAssunto->setText("erro");
    tecla(f, Qt::Key_F1);
    EXPECT_EQ(amb.dialogos().ultima(), "Erro Ocorrido : 500 - Internal Server Error");
    // A redirect is no delivery: the relay did not take the e-mail where it was sent.
    for (const auto& [assunto, texto] : std::vector<std::pair<QString, QString>>{
             {"301", "Erro Ocorrido : 301 - Moved Permanently"},
             {"302", "Erro Ocorrido : 302 - Found"},
             {"307", "Erro Ocorrido : 307 - Temporary Redirect"}}) {
        f.TxtAssunto->setText(assunto);
        tecla(f, Qt::Key_F1);
        EXPECT_EQ(amb.dialogos().ultima(), texto);
        EXPECT_EQ(f.Text1->text(), "Status: E-mail não enviado, verifique e tente novamente.");
        // The same answer seen without the form: the function itself must report the failure.
        EXPECT_FALSE(enviaPeloRelay("a@b.com", assunto, "m").enviado);
    }
    EXPECT_EQ(f.x2->text(), "a@b.com");  // the boxes keep their texts
    EXPECT_FALSE(ampulhetaAtiva());
    EXPECT_TRUE(carregado<enviaemail>());
}

TEST(Enviaemail, RefusedConnectionIsNoSuccess) {
    Ambiente amb;
    QString base;
    {
        // Started only to obtain an address that was really in use; base is copied out because the
        // server ends with the block.
        ServidorHttp fechado([](const PedidoHttp&) { return RespostaHttp{}; });
        base = fechado.base() + "/api/";
    }  // nothing listens there any more
    Relay relay(base);
    const ResultadoEnvio r = enviaPeloRelay("a@b.com", "assunto", "texto");
    EXPECT_FALSE(r.enviado);
    EXPECT_TRUE(r.mensagem.startsWith("Serviço de envio de e-mail: não foi possível conectar ao servidor.")) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains("\nDetalhe técnico: "));
    // An empty message is accepted, so the dialog below comes from the failed connection and not
    // from a missing field.
    enviaemail& f = preenche("a@b.com", "assunto", "");
    tecla(f, Qt::Key_F1);
    EXPECT_TRUE(amb.dialogos().ultima().startsWith("Serviço de envio de e-mail: "));
    EXPECT_FALSE(amb.dialogos().ultima().contains("sucesso"));
    EXPECT_FALSE(ampulhetaAtiva());
    EXPECT_TRUE(carregado<enviaemail>());
}

TEST(Enviaemail, RelayOverTlsWithItsOwnCertificate) {
    Ambiente amb;
    Pki pki;
    // Both halves of the test use this one server and certificate; only the CA handed to Relay
    // differs, so that alone turns the refusal into a delivery.
    TlsServidor tls{pki.emite("127.0.0.1", {"127.0.0.1"}), {}};
    ServidorHttp srv([](const PedidoHttp&) { return RespostaHttp{}; }, tls);
    ASSERT_TRUE(srv.base().startsWith("https://"));
    {
        // The system's CAs do not know this certificate: refused, never reported as sent.
        Relay semCa(srv.base() + "/api/");
        EXPECT_FALSE(enviaPeloRelay("a@b.com", "s", "m").enviado);
    }
    Relay relay(srv.base() + "/api/", pki.salvaCa(amb.pasta()));
    const ResultadoEnvio r = enviaPeloRelay("a@b.com", "Assunto", "linha 1\r\nlinha 2");
    EXPECT_TRUE(r.enviado) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, "E-mail enviado com sucesso.OK");
    // The refused attempt left no request behind: the only one recorded is from the second Relay.
    ASSERT_EQ(srv.pedidos().size(), 1u);
    EXPECT_EQ(consulta(srv.pedidos()[0]).queryItemValue("campo3", QUrl::FullyDecoded), "linha 1<br>linha 2");
}
