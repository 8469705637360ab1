// The postal-code lookup against a local service started by the test.
#include "registers/cep.h"
#include "testkit/servidor.h"
#include "testkit/testkit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::test;

namespace {

// A form with the five boxes of the lookup, already typed.
struct Tela {
    // Parent of all the boxes, which it deletes with itself. It has to stay declared before them,
    // since their initialisers take its address.
    QWidget w;
    // The sixth box, numero, is not handed to the lookup; it is there to show that a lookup leaves
    // the rest of the form alone.
    QLineEdit *cep = new QLineEdit(&w), *rua = new QLineEdit(&w), *bairro = new QLineEdit(&w),
              *cidade = new QLineEdit(&w), *uf = new QLineEdit(&w), *numero = new QLineEdit(&w);
    Tela() {
        uf->setMaxLength(2);
        cep->setText("01310-100");
        rua->setText("rua antiga");
        bairro->setText("bairro antigo");
        cidade->setText("cidade antiga");
        uf->setText("XX");
        numero->setText("42");
    }
    // Hands out pointers to the boxes, so the result is usable only while this form exists.
    CaixasCep caixas() { return {cep, rua, bairro, cidade, uf}; }
    QStringList valores() const { return {cep->text(), rua->text(), bairro->text(), cidade->text(), uf->text(), numero->text()}; }
};

// A local service that answers with whatever corpo, tipo and atrasoMs hold when a request arrives,
// so a test can set them after construction but before calling buscaCep. The handler captures
// this, so the object must stay where it was built.
struct Servico {
    QByteArray corpo;
    QByteArray tipo = "text/xml; charset=utf-8";
    int atrasoMs = 0;
    ServidorHttp srv{[this](const PedidoHttp& p) {
        RespostaHttp r;
        // Answers for the addresses named in the external entities test. The lookup itself asks
        // under /cep/ and does not get here.
        if (p.alvo.startsWith("/segredo")) {
            r.corpo = "SEGREDO";
            return r;
        }
        r.corpo = corpo;
        r.tipo = tipo;
        r.atrasoMs = atrasoMs;
        return r;
    }};
    Servico() { defineEnderecoServicoCep(srv.base() + "/cep/"); }
    // The address and the limits are settings outside this object, so they are put back to their
    // defaults here; otherwise the next test would still call a server that has gone.
    ~Servico() {
        defineEnderecoServicoCep({});
        defineLimitesCep({});
    }
};

}  // namespace

TEST(Cep, GoodReplyFillsUpperCaseAndSendsTheCepAsTyped) {
    Ambiente amb;
    Servico s;
    s.corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<webservicecep>\n <uf>sp</uf>\n <cidade>são paulo</cidade>\n"
              " <bairro>Bela Vista</bairro>\n <tipo_logradouro>Avenida</tipo_logradouro>\n"
              " <logradouro>Paulista</logradouro>\n <resultado>1</resultado>\n</webservicecep>\n";
    Tela t;
    // Queued answers for the dialogs: one is used up by each question, so it must be set again
    // before every lookup.
    amb.dialogos().respostas = {true};
    buscaCep(t.caixas());
    EXPECT_EQ(amb.dialogos().textos(), QStringList({"Busca CEP, você está conectado a internet?"}));
    // The street is the logradouro element alone, without the "Avenida" of tipo_logradouro. Upper
    // case covers accented letters too, as in SÃO PAULO.
    EXPECT_EQ(t.valores(), QStringList({"01310-100", "PAULISTA", "BELA VISTA", "SÃO PAULO", "SP", "42"}));
    ASSERT_EQ(s.srv.pedidos().size(), 1u);
    EXPECT_EQ(s.srv.pedidos()[0].alvo, "/cep/web_cep.php?cep=01310-100&formato=xml");

    // No: no request and nothing changes.
    Tela t2;
    amb.dialogos().respostas = {false};
    buscaCep(t2.caixas());
    // The server's list keeps growing over the test, so a size still at 1 means the refused
    // question sent nothing.
    EXPECT_EQ(s.srv.pedidos().size(), 1u);
    EXPECT_EQ(t2.valores(), Tela().valores());
}

TEST(Cep, RepliesThatChangeOnlyWhatTheyCarry) {
    Ambiente amb;
    const Tela antes;
    struct Caso {
        const char* nome;
        QByteArray corpo;
        QByteArray tipo;
        QStringList esperado;
    };
    const QStringList nada = antes.valores();
    // An element holding only a blank counts as empty, and rj, mg and then an empty uf leave MG.
    // In the Latin-1 bodies \xE3 and \xE9 are single bytes; a hex escape swallows any hex digit
    // after it, so a letter from a to f must not follow directly.
    const Caso casos[] = {
        {"missing and empty elements", "<r><logradouro></logradouro><bairro>centro</bairro><cidade> </cidade></r>", "text/xml",
         {"01310-100", "rua antiga", "CENTRO", "cidade antiga", "XX", "42"}},
        {"later element wins, empty one does not", "<r><uf>rj</uf><uf>mg</uf><uf/></r>", "text/xml",
         {"01310-100", "rua antiga", "bairro antigo", "cidade antiga", "MG", "42"}},
        {"upper-case names and nested elements are ignored", "<r><LOGRADOURO>x</LOGRADOURO><d><bairro>y</bairro></d></r>",
         "text/xml", nada},
        {"not XML", "<html><body>Erro 500", "text/html", nada},
        {"plain text", "logradouro=Rua A", "text/plain", nada},
        {"empty body", "", "text/xml", nada},
        {"declared Latin-1", QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><r><cidade>S\xE3o Jos\xE9</cidade></r>"),
         "text/xml", {"01310-100", "rua antiga", "bairro antigo", "SÃO JOSÉ", "XX", "42"}},
        {"Latin-1 named by the reply's charset only", QByteArray("<r><bairro>Jardim Am\xE9rica</bairro></r>"),
         "text/xml; charset=ISO-8859-1", {"01310-100", "rua antiga", "JARDIM AMÉRICA", "cidade antiga", "XX", "42"}},
    };
    for (const Caso& c : casos) {
        // A new server for each case; its destructor resets the address before the next one sets
        // its own.
        Servico s;
        s.corpo = c.corpo;
        s.tipo = c.tipo;
        Tela t;
        amb.dialogos().respostas = {true};
        buscaCep(t.caixas());
        EXPECT_EQ(t.valores(), c.esperado) << c.nome;
        // An empty queue proves that the question was asked, so unchanged boxes cannot come from a
        // lookup that never started.
        EXPECT_TRUE(amb.dialogos().respostas.empty()) << c.nome;
    }
    // An error status writes nothing, even with a body that looks like a reply.
    {
        // Servico has no field for the status line, so this case runs its own server and has to
        // set and reset the address by hand.
        ServidorHttp erro([](const PedidoHttp&) {
            RespostaHttp r;
            r.linhaStatus = "HTTP/1.1 500 Internal Server Error";
            r.corpo = "<r><uf>SP</uf></r>";
            return r;
        });
        defineEnderecoServicoCep(erro.base() + "/");
        Tela t;
        amb.dialogos().respostas = {true};
        buscaCep(t.caixas());
        EXPECT_EQ(t.valores(), nada);
        EXPECT_EQ(amb.dialogos().ultima(), "Erro Ocorrido : 500 - Internal Server Error");
        defineEnderecoServicoCep({});
    }
    // Nothing listens at the address: nothing changes, and the user is told in Portuguese.
    defineEnderecoServicoCep(QStringLiteral("http://127.0.0.1:%1/").arg(portaLivre()));
    Tela t;
    amb.dialogos().respostas = {true};
    buscaCep(t.caixas());
    EXPECT_EQ(t.valores(), nada);
    // Only the start is compared, because the technical detail after it depends on the system.
    EXPECT_TRUE(amb.dialogos().ultima().startsWith(
        "Serviço de consulta de CEP: não foi possível conectar ao servidor. Verifique a conexão com a internet e tente de novo.\n"
        "Detalhe técnico: "))
        << amb.dialogos().ultima().toStdString();
    // The 8 cases add one question each, and the two failures add a question and a message each:
    // 12 in all. Unreadable replies therefore change nothing without telling the user.
    EXPECT_EQ(amb.dialogos().mensagens.size(), size_t(std::size(casos) + 4));  // the questions and the two failures
    defineEnderecoServicoCep({});
}

TEST(Cep, ExternalEntitiesAreNeverFetchedNorExpanded) {
    Ambiente amb;
    Servico s;
    const QString segredo = amb.arquivo("segredo.txt");
    {
        // The block closes the file before the lookup runs, so its content is on disk for an
        // entity that might read it.
        QFile f(segredo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("CONTEUDO SECRETO");
    }
    // Four routes to foreign text: a local file, a network address, an internal entity and an
    // external DTD. The uf element comes last and uses none of them.
    s.corpo = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n"
              "  <!ENTITY arq SYSTEM \"file://" + segredo.toUtf8() + "\">\n"
              "  <!ENTITY rede SYSTEM \"" + s.srv.base().toUtf8() + "/segredo\">\n"
              "  <!ENTITY interna \"expandida\">\n"
              "  <!ENTITY % dtd SYSTEM \"" + s.srv.base().toUtf8() + "/segredo.dtd\"> %dtd;\n"
              "]>\n<r><logradouro>&arq;</logradouro><bairro>&rede;</bairro><cidade>&interna;</cidade><uf>sp</uf></r>";
    Tela t;
    amb.dialogos().respostas = {true};
    buscaCep(t.caixas());
    // Only the postal-code request reached the server: neither the entity nor the DTD was fetched.
    ASSERT_EQ(s.srv.pedidos().size(), 1u);
    EXPECT_TRUE(s.srv.pedidos()[0].alvo.startsWith("/cep/web_cep.php"));
    for (const QString& v : t.valores()) {
        EXPECT_FALSE(v.contains("SECRETO")) << v.toStdString();
        EXPECT_FALSE(v.contains("SEGREDO")) << v.toStdString();
        // Filled boxes are in upper case, so the expanded text of the internal entity would show
        // up as EXPANDIDA.
        EXPECT_FALSE(v.contains("EXPANDIDA")) << v.toStdString();
    }
    // The entities do not stop the reading: the plain element after them still arrives.
    EXPECT_EQ(t.uf->text(), "SP");

    // The parser alone, on the same document: nothing of the entities comes back.
    const EnderecoCep e = interpretaRespostaCep(s.corpo);
    EXPECT_FALSE(e.logradouro);
    EXPECT_FALSE(e.bairro);
    EXPECT_EQ(e.uf, QString("SP"));

    // An oversized reply is not parsed at all.
    QByteArray grande = "<r><uf>sp</uf><x>" + QByteArray(kTamanhoMaximoCep, 'a') + "</x></r>";
    // The uf element stands before the filler, so a parser that read until it hit the limit would
    // already have found it. No value means the size was checked first.
    EXPECT_FALSE(interpretaRespostaCep(grande).uf);
}

TEST(Cep, ServiceThatNeverAnswersEndsAtTheTimeLimit) {
    Ambiente amb;
    Servico s;
    s.corpo = "<r><uf>SP</uf></r>";
    s.atrasoMs = 5000;
    // Both limits lie far below the 5000 ms delay. Ending under 3000 ms leaves room for a slow
    // machine and still proves that the wait was cut short.
    defineLimitesCep({1000, 400});
    Tela t;
    amb.dialogos().respostas = {true};
    QElapsedTimer relogio;
    relogio.start();
    buscaCep(t.caixas());
    EXPECT_LT(relogio.elapsed(), 3000);
    // The delayed body is a valid reply that would have put SP in the box, so the untouched XX
    // shows that it was not used.
    EXPECT_EQ(t.valores(), Tela().valores());
}
