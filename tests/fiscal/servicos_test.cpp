// Transmitter, canceller, voider and status service against a fake tax authority on 127.0.0.1
// that demands the client certificate and checks every request with the official schemas and
// the xmlsec1 tool.
#include "common/secrets.h"
#include "fiscal/assinador.h"
#include "fiscal/autoridade_fiscal.h"
#include "fiscal/documento.h"
#include "fiscal/enderecos.h"
#include "fiscal/lote.h"
#include "fiscal/nfe_teste.h"
#include "fiscal/sefaz.h"
#include "fiscal/servicos.h"
#include "fiscal/validador.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::nfe;

using test::le;

namespace {

// A program folder with the A1 file, the authority's CA bundle and a fake authority.
struct Sefaz : ::testing::Test {
    test::Ambiente amb;
    QString a1, senha, ca;
    std::unique_ptr<test::AutoridadeFiscal> autoridade;

    void SetUp() override {
        // Leaves autoridade null and a1 empty; TearDown still runs after the skip.
        if (test::pastaShared().isEmpty()) GTEST_SKIP() << "the shared folder of outside files (../shared) is not present";
        a1 = test::gravaA1(amb.pasta());
        // The services take the password in the form guardasegredo returns, not as plain text, so
        // tests must pass senha and not kSenhaA1.
        senha = guardasegredo(test::kSenhaA1);
        // The voider finds the schemas in its working folder.
        autoridade = test::iniciaAutoridade(amb.pasta(), &ca);
    }
    void TearDown() override {
        // Makes every test in this fixture also assert that the authority had no complaint about
        // the requests it received, even where the test body checks just the client side.
        if (autoridade) EXPECT_EQ(autoridade->problemas(), QStringList());
        autoridade.reset();
        // The settings are global, and several tests below replace them with a wrong CA or a short
        // timeout that must not reach the next test.
        defineConexaoSefaz({});
    }

    // Generate, sign, QR group, validate, batch, validate: the batch file.
    QString lotePronto(DocumentoNFe& d, const QString& numeroLote = QStringLiteral("0000001")) {
        // The document belongs to the caller, so after this call d.chave() names both the signed
        // file in NFCE and the note inside the returned batch.
        test::preencheNota(d, 3);
        const QString pasta = amb.arquivo(QStringLiteral("NFCE"));
        EXPECT_TRUE(d.gera(pasta)) << d.erro().toStdString();
        const QString arq = QDir(pasta).filePath(d.chave() + QStringLiteral(".xml"));
        AssinadorNFe a;
        EXPECT_TRUE(a.assina(arq, 2, 1, a1, senha, {})) << a.erro().toStdString();
        return test::loteDaNota(pasta, d.chave(), amb.arquivo(QStringLiteral("NFCE_lotes")), numeroLote,
                                amb.arquivo(QStringLiteral("ErroLog.txt")));
    }
};

}  // namespace

// Follows the successful path from one transmission to the archived document: first the values the
// transmitter extracts from the answer, then the nfeProc file built from them.
TEST_F(Sefaz, NotaAutorizadaViraNfeProcValido) {
    DocumentoNFe d;
    const QString lote = lotePronto(d);
    TransmissorNFe t;
    ASSERT_TRUE(t.envia(35, 2, 1, a1, senha, {}, lote, false)) << t.erro().toStdString();
    EXPECT_EQ(t.protocolo().size(), 15);
    EXPECT_EQ(t.chave(), d.chave());
    EXPECT_EQ(t.dhRecbto(), QStringLiteral("2026-12-17T10:00:05-03:00"));
    EXPECT_FALSE(t.digVal().isEmpty());
    // The digest the authority returns has to be the one inside the signed file; this ties the
    // protocol to the exact content that was sent.
    EXPECT_TRUE(le(amb.arquivo(QStringLiteral("NFCE/") + d.chave() + QStringLiteral(".xml"))).contains("<DigestValue>" + t.digVal().toLatin1()));
    EXPECT_EQ(t.resultado1(), QStringLiteral("100"));
    EXPECT_EQ(t.motivo(), QStringLiteral("100 - Autorizado o uso da NF-e"));
    // The client certificate the authority saw is the company's A1.
    ASSERT_EQ(autoridade->pedidos().size(), 1u);
    EXPECT_TRUE(autoridade->pedidos()[0].certificadoCliente.contains(test::kCnpj));

    // The authorised document, written on a fresh model with the values the chain passes.
    DocumentoNFe aut;
    const QString pasta = amb.arquivo(QStringLiteral("NFCE_autorizadas"));
    // The reason text passed here differs from the authority's wording on purpose of comparison:
    // the xMotivo check below can tell which of the two ended up in the file.
    ASSERT_TRUE(aut.gravaAutorizada(amb.arquivo(QStringLiteral("NFCE/") + d.chave() + QStringLiteral(".xml")), QStringLiteral("4.00"), 2,
                                    QStringLiteral("MNFE"), t.chave(), t.dhRecbto(), t.protocolo(), t.digVal(), QStringLiteral("100"),
                                    QStringLiteral("Autorizado o uso de NFc-e (IdNFe: NFe") + d.chave() + u')', pasta))
        << aut.erro().toStdString();
    // Comparing the whole listing checks the name, NFCE_ plus the key, and also that no temporary
    // or second file stays behind.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("NFCE_") + d.chave() + QStringLiteral(".xml")});
    const QString proc = aut.arquivoAutorizado();
    const QByteArray x = le(proc);
    // The protNFe as the authority returned it.
    EXPECT_TRUE(x.contains("<xMotivo>Autorizado o uso da NF-e</xMotivo>"));
    EXPECT_TRUE(x.contains("<verAplic>SVRS-TESTE-1</verAplic>"));
    // The helpers return their complaints, so an empty string means success. The file is checked
    // with xmllint, then its signature over infNFe against the test CA, and last with the
    // component's own validator, so a mistake shared by writer and validator would still show.
    EXPECT_EQ(test::validaComXmllint(proc, test::schemasNFe() + QStringLiteral("/procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(test::verificaAssinatura(proc, ca, QStringLiteral("infNFe")), QString());
    ValidadorNFe v;
    EXPECT_TRUE(v.valida(proc, test::schemasNFe(), {}, -1));
}

TEST_F(Sefaz, RespostasSemAutorizacao) {
    // Rejection and denial: an answer came back, no protocol, no authorised document.
    struct Caso {
        test::Resposta r;
        const char* cStat;
        // Whether the answer carries a protocol although the note was not authorised: a denial
        // does, a rejection does not.
        bool protocoloDevolvido;
    } casos[] = {{test::Resposta::Rejeita539, "539", false}, {test::Resposta::Denega110, "110", true}};
    int n = 0;
    for (const auto& c : casos) {
        DocumentoNFe d;
        // The counter gives batches 0000001 and 0000002, keeping the two cases apart in the same
        // folder.
        const QString lote = lotePronto(d, QStringLiteral("000000%1").arg(++n));
        // Sets the next answer, so it has to come before envia; lotePronto sends nothing and
        // cannot use it up.
        autoridade->roteiro({c.r});
        TransmissorNFe t;
        // True means that an answer was received and understood, not that the note was authorised.
        // Callers must look at protocolo, which stays empty here.
        ASSERT_TRUE(t.envia(35, 2, 1, a1, senha, {}, lote, false)) << t.erro().toStdString();
        EXPECT_TRUE(t.protocolo().isEmpty());
        EXPECT_EQ(t.resultado1(), QString::fromLatin1(c.cStat));
        EXPECT_TRUE(t.motivo().startsWith(QString::fromLatin1(c.cStat) + QStringLiteral(" - ")));
        // A denial's protocol is delivered through resultado2 so that it cannot be mistaken for an
        // authorisation: for 110 it is filled, for 539 empty.
        EXPECT_EQ(t.resultado2().isEmpty(), !c.protocoloDevolvido);
        DocumentoNFe aut;
        // Hands over resultado2 as the protocol. In the denial case that is a real, non-empty
        // number, so the refusal must rest on more than a missing protocol.
        EXPECT_FALSE(aut.gravaAutorizada(amb.arquivo(QStringLiteral("NFCE/") + d.chave() + QStringLiteral(".xml")), QStringLiteral("4.00"), 2,
                                         QStringLiteral("MNFE"), t.chave(), t.dhRecbto(), t.resultado2(), t.digVal(), t.resultado1(),
                                         t.motivo(), amb.arquivo(QStringLiteral("NFCE_autorizadas"))));
        EXPECT_TRUE(QDir(amb.arquivo(QStringLiteral("NFCE_autorizadas"))).isEmpty());
    }
}

TEST_F(Sefaz, FalhasDeTransporteEDeResposta) {
    DocumentoNFe d;
    // One batch serves all the cases, since a failed transmission leaves the file usable for
    // another attempt.
    const QString lote = lotePronto(d);
    // The status service refuses the external entity too, and never shows the file it names.
    autoridade->roteiro({test::Resposta::EntidadeExterna});
    StatusServicoNFe s;
    short uf = 35, am = 2;
    QString txt;
    bool b = false;
    EXPECT_FALSE(s.StatusServico(uf, am, 1, a1, senha, txt, b, true));
    // The marker belongs to the local file named by the external entity; its absence from the
    // message shows that the entity was not expanded into text the user could see.
    EXPECT_FALSE(s.MsgErro().contains(QStringLiteral("SEGREDO-LOCAL")));
    EXPECT_TRUE(s.MsgRetorno().isEmpty());
    EXPECT_TRUE(s.MsgErro().startsWith(QStringLiteral("A SEFAZ respondeu com um XML inválido."))) << s.MsgErro().toStdString();
    // The last value, 1500 ms, is half of the authority's 3000 ms delay, so the slow answer runs
    // into the timeout. Raising it above the delay would make that case stop testing anything. The
    // CA is passed again because the call replaces the settings as a whole.
    defineConexaoSefaz({ca, 5000, 1500});
    autoridade->atrasoMs = 3000;
    struct Caso {
        test::Resposta r;
        const char* erro;
    } casos[] = {
        {test::Resposta::Http500, "A SEFAZ não atendeu o pedido. Erro Ocorrido : 500"},
        {test::Resposta::XmlMalformado, "A SEFAZ respondeu com um XML inválido."},
        {test::Resposta::EntidadeExterna, "A SEFAZ respondeu com um XML inválido."},
        {test::Resposta::OutraNota, "A resposta da SEFAZ é de outra nota"},
        {test::Resposta::Lenta, "SEFAZ: o servidor não respondeu a tempo."},
    };
    for (const auto& c : casos) {
        autoridade->roteiro({c.r});
        TransmissorNFe t;
        EXPECT_FALSE(t.envia(35, 2, 1, a1, senha, {}, lote, false));
        // Compares the beginning alone, as the messages may continue with details such as the
        // parser's or server's own text.
        EXPECT_TRUE(t.erro().startsWith(QString::fromUtf8(c.erro))) << t.erro().toStdString();
        EXPECT_FALSE(t.erro().contains(QStringLiteral("SEGREDO-LOCAL")));
        // Matters most for the answer about another note: its protocol must not be kept as if it
        // belonged to this one.
        EXPECT_TRUE(t.protocolo().isEmpty());
    }
}

TEST_F(Sefaz, ServidorNaoConfiavelECertificadoRecusado) {
    DocumentoNFe d;
    const QString lote = lotePronto(d);
    // A CA bundle that does not hold the authority's chain: the server is not trusted.
    test::Pki outra;
    // A second PKI has its own root, so the authority's certificate cannot be verified with this
    // bundle although the server itself is unchanged.
    defineConexaoSefaz({outra.salvaCa(amb.arquivo(QStringLiteral("outra"))), 5000, 10000});
    // The same transmitter is used for all the attempts, so the checks also show that each failure
    // replaces the previous error text.
    TransmissorNFe t;
    EXPECT_FALSE(t.envia(35, 2, 1, a1, senha, {}, lote, false));
    EXPECT_TRUE(t.erro().startsWith(QStringLiteral("SEFAZ: não foi possível estabelecer uma conexão segura"))) << t.erro().toStdString();
    // A missing CA bundle setting file is named.
    defineConexaoSefaz({amb.arquivo(QStringLiteral("nao-existe.pem")), 5000, 10000});
    EXPECT_FALSE(t.envia(35, 2, 1, a1, senha, {}, lote, false));
    EXPECT_TRUE(t.erro().startsWith(QStringLiteral("Cadeia de certificados da SEFAZ não encontrada"))) << t.erro().toStdString();
    // Restores the working connection. From here on a failure can come from the arguments alone,
    // and an unwanted request would actually reach the authority and be counted.
    defineConexaoSefaz({ca, 5000, 10000});
    // Unknown state, expired certificate, token: nothing goes out.
    EXPECT_FALSE(t.envia(0, 2, 1, a1, senha, {}, lote, false));
    EXPECT_TRUE(t.erro().startsWith(QStringLiteral("UF do emitente desconhecida")));
    // Writes the expired certificate under its own name with the same password, so the file opens
    // normally and the validity date is what stops the call.
    EXPECT_FALSE(t.envia(35, 2, 1, test::gravaA1(amb.pasta(), true, true), senha, {}, lote, false));
    EXPECT_TRUE(t.erro().startsWith(QStringLiteral("Certificado digital vencido")));
    // The third argument is 2 instead of the 1 used with the A1 file; it selects the token, hence
    // no file or password, and the error names A3.
    EXPECT_FALSE(t.envia(35, 2, 2, {}, {}, {}, lote, false));
    EXPECT_TRUE(t.erro().contains(QStringLiteral("A3")));
    // Covers the whole test: neither the failed TLS connections nor the calls refused locally left
    // a request at the authority.
    EXPECT_TRUE(autoridade->pedidos().empty());
}

// Runs the cancellation in its two steps, prepara to build and sign the event and envia to send
// it, for two answers that register the event and one that does not.
TEST_F(Sefaz, Cancelamento) {
    struct Caso {
        test::Resposta r;
        const char* cStat;
        bool registrado;
    } casos[] = {{test::Resposta::Evento135, "135", true}, {test::Resposta::Evento155, "155", true}, {test::Resposta::Evento573, "573", false}};
    for (const auto& c : casos) {
        autoridade->roteiro({c.r});
        CanceladorNFe k;
        k.idLote = QStringLiteral("0000001");
        k.cOrgao = QStringLiteral("35");
        k.tpAmb = QStringLiteral("2");
        k.CNPJ = QStringLiteral("11.222.333/0001-81");
        // Given with the .xml ending, the form in which emite stores the name in RNFE; the Id
        // checked below shows that the ending is removed.
        k.chNFe = QStringLiteral("35261211222333000181650010000000421000000129.xml");
        k.nProt = QStringLiteral("135260000000001");
        k.dhEvento = QStringLiteral("2026-12-17T14:05:09-03:00");
        k.tpEvento = QStringLiteral("110111");
        k.nSeqEvento = QStringLiteral("1");
        k.verEvento = QStringLiteral("1.00");
        // The ampersand forces XML escaping, so the signature and schema checks also cover a
        // reason with a reserved character.
        k.xJust = QStringLiteral("Cliente desistiu da compra & pediu estorno");
        const QString saida = amb.arquivo(QStringLiteral("NFCE_canceladas/"));
        const QString log = amb.arquivo(QStringLiteral("ErroLog.txt"));
        ASSERT_TRUE(k.prepara(saida, test::schemasEvento(), log, 1, 2, 1, a1, senha, {})) << k.erro().toStdString();
        EXPECT_FALSE(k.eventoPreparado().contains(u'\n'));
        // The Id joins "ID", the event type 110111, the 44-digit key and the sequence padded to
        // two digits, so nSeqEvento 1 appears as 01. The literal is split before the last digit
        // but is one string to the compiler.
        EXPECT_TRUE(k.eventoPreparado().contains(QStringLiteral("Id=\"ID110111352612112223330001816500100000004210000001290" "1\"")));
        // Sends the exact text prepara signed; altering it in between would break the signature.
        // As with the transmitter, true means that an answer arrived, so 573 passes here too and
        // cStat has to be read.
        ASSERT_TRUE(k.envia(k.eventoPreparado(), test::schemasEvento(), log, 1, 2, 1, a1, senha, {}, false)) << k.erro().toStdString();
        EXPECT_EQ(k.cStat(), QString::fromLatin1(c.cStat));
        EXPECT_EQ(k.protocolo().isEmpty(), !c.registrado);
        if (c.registrado) {
            const QString proc = k.arquivoRegistrado();
            ASSERT_TRUE(QFile::exists(proc));
            EXPECT_EQ(test::validaComXmllint(proc, test::schemasEvento() + QStringLiteral("/procEventoCancNFe_v1.00.xsd")), QString());
            // The signed element is infEvento here, not infNFe, and the helper needs the right
            // name to find what the signature covers.
            EXPECT_EQ(test::verificaAssinatura(proc, ca, QStringLiteral("infEvento")), QString());
            // The cases share one key, so a file left by 135 could satisfy the existence check of
            // 155.
            QFile::remove(proc);
        } else {
            EXPECT_TRUE(k.motivo().startsWith(QStringLiteral("573 - ")));
            EXPECT_TRUE(k.arquivoRegistrado().isEmpty());
        }
    }
    // A short reason or an unknown state never reaches the authority.
    CanceladorNFe k;
    k.cOrgao = QStringLiteral("35");
    k.chNFe = QStringLiteral("35261211222333000181650010000000421000000129");
    k.xJust = QStringLiteral("curto");
    // The five-character reason is refused while preparing, before there is an event to send.
    EXPECT_FALSE(k.prepara({}, test::schemasEvento(), {}, 1, 2, 1, a1, senha));
    k.cOrgao = QStringLiteral("0");
    // The short reason is still set, yet the error below is about the state, so the state is
    // checked before the reason.
    EXPECT_FALSE(k.prepara({}, test::schemasEvento(), {}, 1, 2, 1, a1, senha));
    EXPECT_TRUE(k.erro().startsWith(QStringLiteral("UF do emitente desconhecida")));
    // One request for each of the three cases above; the two refused preparations added none.
    EXPECT_EQ(autoridade->pedidos().size(), 3u);
}

TEST_F(Sefaz, InutilizacaoEStatus) {
    InutilizadorNFe i;
    // Voids a range of one number, 7 to 7, with zero-padded values and a punctuated CNPJ; the
    // later calls pass plain forms. The first argument is the folder where the schemas are found
    // and where NFCE_inutilizadas is created.
    ASSERT_TRUE(i.inutiliza(amb.pasta(), 35, QStringLiteral("11.222.333/0001-81"), QStringLiteral("26"), QStringLiteral("65"),
                            QStringLiteral("1"), QStringLiteral("000007"), QStringLiteral("000007"),
                            QStringLiteral("Numeração pulada por falha de energia"), 2, 1, a1, senha, {}, false))
        << i.erro().toStdString();
    EXPECT_TRUE(i.resultado().startsWith(QStringLiteral("102 - ")));
    EXPECT_EQ(i.protocolo().size(), 15);
    const QStringList procs = QDir(amb.arquivo(QStringLiteral("NFCE_inutilizadas"))).entryList(QDir::Files);
    // Fatal, because the next line takes the first entry.
    ASSERT_EQ(procs.size(), 1);
    const QString proc = amb.arquivo(QStringLiteral("NFCE_inutilizadas/") + procs[0]);
    EXPECT_EQ(test::validaComXmllint(proc, test::schemasNFe() + QStringLiteral("/procInutNFe_v4.00.xsd")), QString());
    EXPECT_EQ(test::verificaAssinatura(proc, ca, QStringLiteral("infInut")), QString());

    autoridade->roteiro({test::Resposta::Inutiliza563});
    // Unlike envia of the transmitter and the canceller, inutiliza returns false when the
    // authority refuses, with its code and reason in erro().
    EXPECT_FALSE(i.inutiliza(amb.pasta(), 35, QStringLiteral("11222333000181"), QStringLiteral("26"), QStringLiteral("65"),
                             QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("8"), QStringLiteral("Numeração pulada por falha"), 2,
                             1, a1, senha, {}, false));
    EXPECT_TRUE(i.erro().startsWith(QStringLiteral("563 - "))) << i.erro().toStdString();
    // Empty numbers are caught before sending. The same object is reused, so the message must
    // replace the 563 from the previous call.
    EXPECT_FALSE(i.inutiliza(amb.pasta(), 35, QStringLiteral("11222333000181"), QStringLiteral("26"), QStringLiteral("65"),
                             QStringLiteral("1"), QString(), QString(), QStringLiteral("Numeração pulada por falha"), 2, 1, a1, senha, {}, false));
    EXPECT_TRUE(i.erro().startsWith(QStringLiteral("Número a inutilizar inválido")));

    StatusServicoNFe s;
    short uf = 35, am = 2;
    QString txt;
    bool b = false;
    // No answer is scripted at this point, so this gets the authority's normal reply; the scripted
    // 563 was used up by the refused voiding.
    ASSERT_TRUE(s.StatusServico(uf, am, 1, a1, senha, txt, b, true)) << s.MsgErro().toStdString();
    EXPECT_EQ(s.Cstat(), QStringLiteral("107"));
    EXPECT_EQ(s.MsgRetorno(), QStringLiteral("Servico em Operacao"));
    EXPECT_EQ(s.strAmbiente(), QStringLiteral("2 - Homologação"));
    EXPECT_EQ(s.codUF(), QStringLiteral("35"));
    EXPECT_EQ(s.strVersao(), QStringLiteral("SVRS-TESTE-1"));
    EXPECT_EQ(s.dhRecbto(), QStringLiteral("2026-12-17T10:00:05-03:00"));
    EXPECT_EQ(s.tMed(), QStringLiteral("1"));
    uf = 0;
    EXPECT_FALSE(s.StatusServico(uf, am, 1, a1, senha, txt, b, true));
    EXPECT_TRUE(s.MsgErro().startsWith(QStringLiteral("UF do emitente desconhecida")));
    // The accepted voiding, the one refused with 563 and the first status query make three; the
    // empty number and state 0 never left the program.
    EXPECT_EQ(autoridade->pedidos().size(), 3u);
}

TEST(SefazEnderecos, TabelaPorEstadoAmbienteEServico) {
    // Every state has all four services in both environments; an unknown one has none.
    for (int uf : {11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 35, 41, 42, 43, 50, 51, 52, 53})
        for (int amb : {1, 2})
            for (Servico s : {Servico::Autorizacao, Servico::RecepcaoEvento, Servico::Inutilizacao, Servico::StatusServico})
                EXPECT_TRUE(enderecoServico(uf, amb, s).startsWith(QStringLiteral("https://"))) << uf;
    // The loop accepts any https address, so one entry is compared in full to catch a wrong host
    // or path.
    EXPECT_EQ(enderecoServico(35, 2, Servico::StatusServico), QStringLiteral("https://homologacao.nfce.fazenda.sp.gov.br/ws/NFeStatusServico4.asmx"));
    // An empty address is the sign for no such service; state 0 and environment 0 are tried
    // separately so that each is seen to be refused by itself.
    EXPECT_TRUE(enderecoServico(0, 2, Servico::Autorizacao).isEmpty());
    EXPECT_TRUE(enderecoServico(35, 0, Servico::Autorizacao).isEmpty());
}
