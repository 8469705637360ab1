// Payables, the cash flow and the bank slip on the offscreen platform: a payable paid with its
// cash-book debit and counted in the cash flow's tiles; the cash flow over a period crossing months
// with accounts due before 1900 and after 2050; the slip against a loopback HTTPS service (success,
// error statuses, a redirect, a reply without the markers, a refused connection, an untrusted
// certificate); the client picker.
#include "accounts/arquivos.h"
#include "accounts/boleto.h"
#include "accounts/boleto_regras.h"
#include "accounts/contas_telas.h"
#include "accounts/fluxo.h"
#include "accounts/fluxo_regras.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "catalogue/caixavalor.h"
#include "common/ui/saidas.h"
#include "registers/arquivos.h"
#include "settings/configuracoes.h"
#include "testkit/servidor.h"
#include "common/ui/regradata.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

class FluxoBoleto : public ::testing::Test {
protected:
    void SetUp() override {
        defineSaidas({[this](const QUrl& u) { abertos << u; }, {}, {}});
    }
    void TearDown() override {
        defineSaidas({});
        boletos::defineCa({});
        defineEnderecoServico("boleto", {});
        descarrega<boleto_cliente>();
        descarrega<boleto>();
        descarrega<fluxo>();
        descarrega<pagar_grava>();
        QApplication::processEvents();
    }
    void conta(const FileLayout& f, const QString& cd, const QDate& vence, const QString& status, const QString& valor) {
        Db db = Db::open(f);
        db.insert("cada", {{"cd", cd}, {"a1", vence}, {"a2", status}, {"a4", valor}, {"A5", "X"}, {"A9", "0"}});
    }
    test::Ambiente amb;
    QList<QUrl> abertos;
};

}  // namespace

TEST_F(FluxoBoleto, ContaPagaComDebitoNoCaixaEContadaNosLadrilhos) {
    pagar_grava& ed = form<pagar_grava>();
    ed.A1->setText("20/12/2026");
    ed.A4->setText("300,00");
    ed.A5->setEditText("Fornecedor Ltda");
    ed.A11->setText("Aluguel");
    amb.dialogos().respostas = {false};
    ed.grava();
    EXPECT_EQ(ed.NR->text(), "000001");
    ed.A1->setText("10/12/2026");  // overdue
    ed.A4->setText("50,00");
    ed.NR->clear();
    amb.dialogos().respostas = {false};
    ed.grava();
    {
        const fluxocaixa::Ladrilhos l = fluxocaixa::ladrilhos(QDate(2026, 12, 17));
        EXPECT_EQ(l.proximosPagamentos.format(), "300,00");
        EXPECT_EQ(l.contasAtrasadas.format(), "50,00");
    }
    // Paid: the question, and the payable with its debit written together.
    ed.NR->setText("000001");
    ed.busca();
    ed.a2->setEditText("Paga");
    ed.A9->setText("300,00");
    ed.A10->setText("4455");
    amb.dialogos().mensagens.clear();
    amb.dialogos().respostas = {true, false};
    ed.grava();
    EXPECT_EQ(amb.dialogos().textos(), QStringList({"Deseja debitar o caixa?", "Operação realizada com sucesso.",
                                                    "Deseja limpar a tela para um novo cadastro?"}));
    const Row d = *Db::open(arq::cavoro18()).first("SELECT * FROM cada");
    EXPECT_EQ(d.text("tp"), "DÉBITO");
    EXPECT_EQ(d.text("DESCRITIVO"), "Aluguel");
    EXPECT_EQ(d.text("FORMA"), "4455");
    EXPECT_EQ(d.text("valor"), "300,00");
    caixa::lancacaixa(caixa::lancamentoAbertura(QTime(8, 0), "500,00"));

    fluxo& f = form<fluxo>();
    EXPECT_EQ(f.T4->text(), "0,00");  // paid: no longer upcoming
    EXPECT_EQ(f.T3->text(), "50,00");
    EXPECT_EQ(f.T1->text(), "200,00");  // today's credits minus today's debits
    EXPECT_EQ(f.Grid1->rowCount(), 8);  // today to today + 7
}

TEST_F(FluxoBoleto, FluxoAtravessaMesesEContaVencimentosAntesDe1900EDepoisDe2050) {
    conta(arq::cavoro7(), "000001", QDate(1899, 12, 31), "Receber", "10,00");
    conta(arq::cavoro7(), "000002", QDate(2026, 12, 16), "Receber", "5,00");
    conta(arq::cavoro7(), "000003", QDate(2026, 12, 17), "Receber", "100,00");
    conta(arq::cavoro7(), "000004", QDate(2051, 1, 2), "Receber", "7,00");
    conta(arq::cavoro7(), "000005", QDate(2027, 1, 2), "Recebido", "1.000,00");
    conta(arq::cavoro7(), "000006", QDate(2027, 1, 2), "Receber", "100,00");
    conta(arq::cavoro8(), "000001", QDate(1850, 5, 5), "Pagar", "1,50");
    conta(arq::cavoro8(), "000002", QDate(2099, 1, 1), "Pagar", "2,50");
    conta(arq::cavoro8(), "000003", QDate(2027, 1, 2), "Pagar", "250,00");
    conta(arq::cavoro8(), "000004", QDate(2026, 12, 31), "Paga", "99,00");
    fluxo& f = form<fluxo>();
    EXPECT_EQ(f.T2->text(), "15,00");
    EXPECT_EQ(f.t5->text(), "207,00");
    EXPECT_EQ(f.T3->text(), "1,50");
    EXPECT_EQ(f.T4->text(), "252,50");
    EXPECT_EQ(f.T1->text(), "0,00");
    f.D1->setText("30/12/2026");
    f.D2->setText("03/01/2027");
    f.pesquisa();
    ASSERT_EQ(f.Grid1->rowCount(), 5);
    EXPECT_EQ(f.Grid1->texto(0, 0), "30/12/2026");
    EXPECT_EQ(f.Grid1->texto(1, 2), "0,00");  // the paid payable counts nowhere
    const QStringList dia{f.Grid1->texto(3, 0), f.Grid1->texto(3, 1), f.Grid1->texto(3, 2), f.Grid1->texto(3, 3)};
    EXPECT_EQ(dia, QStringList({"02/01/2027", "100,00", "250,00", "-150,00"}));
    EXPECT_EQ(f.Grid1->texto(4, 3), "0,00");
    // D1 after D2: the header alone; a half-typed date is refused and kept, never today; an
    // empty one is today.
    f.D1->setText("05/01/2027");
    f.pesquisa();
    EXPECT_EQ(f.Grid1->rowCount(), 0);
    f.D1->setText("1");
    f.D2->setText("17/12/2026");
    f.pesquisa();
    EXPECT_EQ(amb.dialogos().ultima(), kMsgDataInvalida);
    EXPECT_EQ(f.D1->text(), "1//");
    EXPECT_EQ(f.Grid1->rowCount(), 0);
    f.D1->clear();
    f.pesquisa();
    EXPECT_EQ(f.D1->text(), "17/12/2026");
    ASSERT_EQ(f.Grid1->rowCount(), 1);
    EXPECT_EQ(f.Grid1->texto(0, 1), "100,00");
}

TEST_F(FluxoBoleto, BoletoContraUmServicoHttpsLocal) {
    test::Pki pki;
    test::RespostaHttp resposta;
    test::ServidorHttp servidor([&](const test::PedidoHttp&) { return resposta; },
                                test::TlsServidor{pki.emite("127.0.0.1", {"127.0.0.1"}), {}});
    boletos::defineCa(pki.salvaCa(amb.pasta()));
    defineEnderecoServico("boleto", servidor.base());
    gravaEmpresa({{"x15", "tok&en 1"}});

    boleto& b = form<boleto>();
    EXPECT_EQ(b.X15->text(), "tok&en 1");
    EXPECT_EQ(b.X10->text(), "17/12/2026");
    b.X1->setText("João & Filhos");
    b.X2->setText("12.345.678/0001-99");
    b.X9->setText("Serviço de dezembro");
    b.X11->setText("1.234,50");

    struct Caso {
        QByteArray status, corpo;
        QString mensagem;  // empty: the link is opened
    };
    const QByteArray ok = R"({"data":{"charges":[{"code":1,"link":"https://pague.exemplo/b?id=9&x=1","installmentLink":"x"}]}})";
    const std::vector<Caso> casos = {
        {"HTTP/1.1 200 OK", ok, {}},
        {"HTTP/1.1 400 Bad Request", R"({"errorMessage":"token inválido"})",
         QString::fromUtf8(R"(Erro Ocorrido : 400 - {"errorMessage":"token inválido"})")},
        {"HTTP/1.1 503 Service Unavailable", "fora do ar", "Erro Ocorrido : 503 - fora do ar"},
        {"HTTP/1.1 302 Found", ok, "Erro Ocorrido : 302 - " + QString::fromUtf8(ok)},
        {"HTTP/1.1 200 OK", R"({"success":true})", R"(Erro Ocorrido : 200 - {"success":true})"},
        {"HTTP/1.1 200 OK", R"j({"link":"javascript:alert(1)","installmentLink":"x"})j",
         R"j(Erro Ocorrido : 200 - {"link":"javascript:alert(1)","installmentLink":"x"})j"},
    };
    for (const Caso& c : casos) {
        resposta.linhaStatus = c.status;
        resposta.corpo = c.corpo;
        abertos.clear();
        amb.dialogos().mensagens.clear();
        amb.dialogos().respostas = {true};
        b.geraBoleto();
        if (c.mensagem.isEmpty()) {
            ASSERT_EQ(abertos.size(), 1);
            EXPECT_EQ(abertos.first().toString(), "https://pague.exemplo/b?id=9&x=1");
            EXPECT_EQ(amb.dialogos().textos(), QStringList{"Confirma emissão do boleto?"});
        } else {
            EXPECT_TRUE(abertos.isEmpty()) << c.status.toStdString();
            EXPECT_EQ(amb.dialogos().ultima(), c.mensagem) << c.status.toStdString();
        }
        EXPECT_EQ(b.X1->text(), "João & Filhos");  // the form keeps its fields
    }
    // What reached the service: the path and the six values, each whole.
    const auto pedidos = servidor.pedidos();
    ASSERT_FALSE(pedidos.empty());
    const QUrl alvo(QString::fromUtf8("https://h" + pedidos.front().alvo));
    EXPECT_EQ(alvo.path(), boletos::kCaminho);
    const QUrlQuery q(alvo);
    EXPECT_EQ(q.queryItemValue("token", QUrl::FullyDecoded), "tok&en 1");
    EXPECT_EQ(q.queryItemValue("amount", QUrl::FullyDecoded), "1234.50");
    EXPECT_EQ(q.queryItemValue("payerName", QUrl::FullyDecoded), "João & Filhos");
    EXPECT_EQ(q.queryItemValue("payerCpfCnpj", QUrl::FullyDecoded), "12345678000199");
    EXPECT_EQ(q.queryItemValue("description", QUrl::FullyDecoded), "Serviço de dezembro");
    EXPECT_EQ(q.queryItemValue("dueDate", QUrl::FullyDecoded), "17/12/2026");

    // An untrusted certificate: the service's authority is not the one the program trusts.
    test::Pki outra;
    boletos::defineCa(outra.salvaCa(amb.arquivo("outra")));
    abertos.clear();
    amb.dialogos().respostas = {true};
    b.geraBoleto();
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_TRUE(amb.dialogos().ultima().startsWith("Serviço de boleto bancário: não foi possível estabelecer uma conexão segura"))
        << amb.dialogos().ultima().toStdString();

    // A refused connection: the service named in Portuguese, the technical reason below.
    defineEnderecoServico("boleto", "https://127.0.0.1:" + QString::number(test::portaLivre()));
    amb.dialogos().respostas = {true};
    b.geraBoleto();
    EXPECT_TRUE(abertos.isEmpty());
    const QStringList linhas = amb.dialogos().ultima().split(u'\n');
    ASSERT_EQ(linhas.size(), 2) << amb.dialogos().ultima().toStdString();
    EXPECT_EQ(linhas[0], "Serviço de boleto bancário: não foi possível conectar ao servidor. Verifique a conexão com a internet e "
                         "tente de novo.");
    EXPECT_TRUE(linhas[1].startsWith("Detalhe técnico: ")) << linhas[1].toStdString();

    // A plain http address would carry the token in clear: nothing is sent.
    const size_t enviados = servidor.pedidos().size();
    test::ServidorHttp claro([](const test::PedidoHttp&) { return test::RespostaHttp{}; });
    defineEnderecoServico("boleto", claro.base());
    ASSERT_TRUE(claro.base().startsWith("http://"));
    amb.dialogos().respostas = {true};
    b.geraBoleto();
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_EQ(amb.dialogos().ultima(), boletos::mensagemEnderecoInseguro(claro.base()));
    EXPECT_TRUE(claro.pedidos().empty());
    EXPECT_EQ(servidor.pedidos().size(), enviados);

    // The checks, in their order; No sends nothing.
    const size_t antes = servidor.pedidos().size();
    b.X11->setText("0,00");
    b.geraBoleto();
    EXPECT_EQ(amb.dialogos().ultima(), "Digite o valor do boleto antes.");
    b.X1->clear();
    b.geraBoleto();
    EXPECT_EQ(amb.dialogos().ultima(), "Digite o nome do cliente antes.");
    gravaEmpresa({{"x15", ""}});
    b.geraBoleto();
    EXPECT_EQ(amb.dialogos().ultima(), "Tokey de boleto não cadastrado em cadastro da empresa.");
    EXPECT_EQ(amb.dialogos().mensagens.back().icone, Icone::Exclamacao);
    EXPECT_EQ(servidor.pedidos().size(), antes);
}

TEST_F(FluxoBoleto, SemTokenAvisaAoAbrir) {
    // No token in the settings: said when the screen opens, not after the slip is typed.
    boleto& b = form<boleto>();
    b.show();
    QApplication::processEvents();
    ASSERT_EQ(amb.dialogos().textos(), QStringList{"Tokey de boleto não cadastrado em cadastro da empresa."});
    EXPECT_EQ(amb.dialogos().mensagens.back().icone, Icone::Exclamacao);
    // The token typed in the settings while the screen stays open is the one the slip takes.
    gravaEmpresa({{"x15", "tok-8"}});
    b.X1->setText("Maria");
    b.X11->setText("10,00");
    amb.dialogos().mensagens.clear();
    amb.dialogos().respostas = {false};
    b.geraBoleto();
    EXPECT_EQ(amb.dialogos().textos(), QStringList{"Confirma emissão do boleto?"});
    b.hide();
    // With a token the screen opens without a word, and takes the token typed since.
    gravaEmpresa({{"x15", "tok-9"}});
    amb.dialogos().mensagens.clear();
    b.show();
    QApplication::processEvents();
    EXPECT_TRUE(amb.dialogos().mensagens.empty());
    EXPECT_EQ(b.X15->text(), "tok-9");
}

TEST_F(FluxoBoleto, RegraDoDocumentoEEscolhaDoCliente) {
    struct Caso {
        const char *digitado, *resultado;
    };
    for (const Caso& c : {Caso{"12345678901", "123.456.789-01"}, Caso{"12345678000199", "12.345.678/0001-99"},
                          Caso{"123.456.789-01", "123.456.789-01"}, Caso{"", ""}})
        EXPECT_EQ(boletos::formataDocumento(c.digitado).value_or("<erro>"), c.resultado) << c.digitado;
    EXPECT_FALSE(boletos::formataDocumento("1234567890"));

    Db::open(arq::cavoro2()).insert("cada", {{"cd", "000001"}, {"a1", "Maria D'Ávila"}, {"a13", "12.345.678/0001-99"},
                                             {"a6", "Rua A"}, {"a7", "10"}, {"a8", "Centro"}, {"a9", "Campinas"}, {"a10", "SP"}});
    boleto& b = form<boleto>();
    b.X8->setText("13000-000");
    amb.dialogos().aoModal = [&](QWidget* w) {
        auto* c = qobject_cast<boleto_cliente*>(w);
        ASSERT_NE(c, nullptr);
        c->escolhe(0);  // an empty grid hands nothing over and stays open
        EXPECT_FALSE(c->descarregado());
        EXPECT_EQ(b.X1->text(), "");
        c->A1->setText("d'á");
        c->pesquisa(true);
        ASSERT_EQ(c->Grid1->rowCount(), 1);
        emit c->Grid1->duploClique(0, 3);
    };
    b.pesquisaCliente();
    EXPECT_EQ(b.X1->text(), "Maria D'Ávila");
    EXPECT_EQ(b.X2->text(), "12.345.678/0001-99");
    EXPECT_EQ(b.X7->text(), "SP");
    EXPECT_EQ(b.X8->text(), "13000-000");  // the postal code is not handed over
    // Esc copies nothing.
    b.X1->setText("Outro");
    amb.dialogos().aoModal = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); };
    b.pesquisaCliente();
    EXPECT_EQ(b.X1->text(), "Outro");
}
