// The "A3" certificate on a token: a SoftHSM2 token made by the test (with its own tools, not
// with the code under test), holding the company's key and certificate issued by the test CA,
// used for signing and for the client certificate of the fake tax authority.
#include "fiscal/assinador.h"
#include "fiscal/autoridade_fiscal.h"
#include "fiscal/certificado.h"
#include "fiscal/documento.h"
#include "fiscal/enderecos.h"
#include "fiscal/lote.h"
#include "fiscal/nfe_comum.h"
#include "fiscal/nfe_teste.h"
#include "fiscal/sefaz.h"
#include "fiscal/servicos.h"
#include "fiscal/token.h"
#include "fiscal/validador.h"
#include "fiscal/arquivos.h"
#include "fiscal/nfce_cadeia.h"
#include "fiscal/nfce_fixture.h"
#include "settings/configuracoes.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

using namespace cavoro;
using namespace cavoro::nfe;

namespace {

const QString kPin = QStringLiteral("4321");

QByteArray le(const QString& caminho) {
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

bool grava(const QString& caminho, const QByteArray& dados) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}

QByteArray der(X509* c) {
    unsigned char* p = nullptr;
    const int n = i2d_X509(c, &p);
    QByteArray r(reinterpret_cast<const char*>(p), n);
    OPENSSL_free(p);
    return r;
}

QByteArray der(EVP_PKEY* k) {
    unsigned char* p = nullptr;
    const int n = i2d_PrivateKey(k, &p);
    QByteArray r(reinterpret_cast<const char*>(p), n);
    OPENSSL_free(p);
    return r;
}

QString moduloSoftHsm() {
    for (const char* c : {"/usr/lib/softhsm/libsofthsm2.so", "/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so"})
        if (QFileInfo::exists(QString::fromLatin1(c))) return QString::fromLatin1(c);
    return {};
}

// A SoftHSM2 token in a temporary folder, made once for the run with softhsm2-util and
// pkcs11-tool: first a private key without certificate (never chosen), then the company's pair
// (label "empresa"), then the expired pair (label "vencida").
struct TokenDeTeste {
    QTemporaryDir dir;
    QString modulo, conf, confVazio, motivoSemToken;

    TokenDeTeste() {
        modulo = moduloSoftHsm();
        const QString util = QStandardPaths::findExecutable(QStringLiteral("softhsm2-util"));
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pkcs11-tool"));
        if (modulo.isEmpty() || util.isEmpty() || tool.isEmpty()) {
            motivoSemToken = QStringLiteral("softhsm2 or the pkcs11 tools (opensc) are not installed");
            return;
        }
        const QString pastaTokens = dir.filePath(QStringLiteral("tokens"));
        const QString pastaVazia = dir.filePath(QStringLiteral("vazio"));
        QDir().mkpath(pastaTokens);
        QDir().mkpath(pastaVazia);
        conf = dir.filePath(QStringLiteral("softhsm2.conf"));
        confVazio = dir.filePath(QStringLiteral("softhsm2-vazio.conf"));
        grava(conf, ("directories.tokendir = " + pastaTokens + "\nobjectstore.backend = file\nlog.level = ERROR\n").toUtf8());
        grava(confVazio, ("directories.tokendir = " + pastaVazia + "\nobjectstore.backend = file\nlog.level = ERROR\n").toUtf8());
        qputenv("SOFTHSM2_CONF", conf.toLocal8Bit());
        QString saida;
        if (test::executa(util, {QStringLiteral("--init-token"), QStringLiteral("--free"), QStringLiteral("--label"),
                                 QStringLiteral("EMPRESA TESTE"), QStringLiteral("--so-pin"), QStringLiteral("87654321"),
                                 QStringLiteral("--pin"), kPin},
                          &saida) != 0) {
            motivoSemToken = QStringLiteral("softhsm2 cannot make a token here: ") + saida;
            return;
        }
        const test::PkiNFe& p = test::pkiNFe();
        struct Objeto {
            QByteArray dados;
            const char* tipo;
            const char* id;
            const char* rotulo;
        } objetos[] = {{der(p.vencido.chave.get()), "privkey", "01", "sem-certificado"},
                       {der(p.empresa.chave.get()), "privkey", "02", "empresa"},
                       {der(p.empresa.cert.get()), "cert", "02", "empresa"},
                       {der(p.vencido.chave.get()), "privkey", "03", "vencida"},
                       {der(p.vencido.cert.get()), "cert", "03", "vencida"}};
        int n = 0;
        for (const Objeto& o : objetos) {
            const QString arq = dir.filePath(QStringLiteral("objeto%1.der").arg(++n));
            grava(arq, o.dados);
            if (test::executa(tool, {QStringLiteral("--module"), modulo, QStringLiteral("--login"), QStringLiteral("--pin"), kPin,
                                     QStringLiteral("--write-object"), arq, QStringLiteral("--type"), QString::fromLatin1(o.tipo),
                                     QStringLiteral("--id"), QString::fromLatin1(o.id), QStringLiteral("--label"),
                                     QString::fromLatin1(o.rotulo)},
                              &saida) != 0) {
                motivoSemToken = QStringLiteral("pkcs11-tool cannot write to the SoftHSM2 token: ") + saida;
                return;
            }
            QFile::remove(arq);
        }
    }
};

TokenDeTeste& tokenDeTeste() {
    static TokenDeTeste t;
    return t;
}

// Input boxes answered from the script, recording whether each one hid what was typed.
struct DialogosPin : test::ScriptedDialogs {
    std::vector<bool> mascarados;
    std::function<void()> aoPedir;  // runs while the input box is open
    std::optional<QString> entrada(const QString& texto, const QString& titulo, const QString& inicial, bool mascarado) override {
        mascarados.push_back(mascarado);
        if (aoPedir) aoPedir();
        return ScriptedDialogs::entrada(texto, titulo, inicial, mascarado);
    }
};

struct Token : ::testing::Test {
    test::Ambiente amb;
    DialogosPin* dialogos = nullptr;
    std::unique_ptr<Dialogs> anteriores;

    void SetUp() override {
        const TokenDeTeste& t = tokenDeTeste();
        if (!t.motivoSemToken.isEmpty()) GTEST_SKIP() << t.motivoSemToken.toStdString();
        qputenv("SOFTHSM2_CONF", t.conf.toLocal8Bit());
        defineConfiguracaoToken({t.modulo, {}});
        esquecePinToken();
        auto d = std::make_unique<DialogosPin>();
        dialogos = d.get();
        anteriores = instalaDialogs(std::move(d));
    }
    void TearDown() override {
        if (anteriores) instalaDialogs(std::move(anteriores));
        esquecePinToken();
        defineConfiguracaoToken({});
    }

    // A generated, unsigned note in the NFCE folder.
    QString notaGerada(DocumentoNFe& d) {
        test::preencheNota(d, 3);
        const QString pasta = amb.arquivo(QStringLiteral("NFCE"));
        EXPECT_TRUE(d.gera(pasta)) << d.erro().toStdString();
        return QDir(pasta).filePath(d.chave() + QStringLiteral(".xml"));
    }
};

}  // namespace

TEST_F(Token, AssinaNotaComAChaveDoTokenEPedeOPinUmaVez) {
    CAVORO_PRECISA_SHARED();
    DocumentoNFe d;
    const QString arq = notaGerada(d);
    dialogos->entradas = {kPin};
    AssinadorNFe a;
    // The chain passes the token's file and password empty.
    ASSERT_TRUE(a.assina(arq, 2, 2, {}, {}, {})) << a.erro().toStdString();
    ASSERT_EQ(dialogos->mascarados, std::vector<bool>{true});
    EXPECT_EQ(dialogos->mensagens[0].titulo, QStringLiteral("Certificado A3"));

    const QByteArray x = le(arq);
    // Only the signer's certificate, the token's, in X509Data; no line breaks.
    EXPECT_EQ(x.count("<X509Certificate>"), 1);
    EXPECT_TRUE(x.contains("<X509Certificate>" + der(test::pkiNFe().empresa.cert.get()).toBase64() + "</X509Certificate>"));
    EXPECT_FALSE(semDeclaracao(x).contains('\n'));
    const QString ca = test::pkiNFe().pki.salvaCa(amb.pasta());
    EXPECT_EQ(test::verificaAssinatura(arq, ca, QStringLiteral("infNFe")), QString());
    EXPECT_EQ(test::validaComXmllint(arq, test::schemasNFe() + QStringLiteral("/nfe_v4.00.xsd")), QString());
    ValidadorNFe v;
    EXPECT_TRUE(v.valida(arq, test::schemasNFe(), amb.arquivo(QStringLiteral("ErroLog.txt")), 0, 3)) << v.erro().toStdString();

    // The PIN is kept for the run: the next signature asks nothing (an unexpected box fails).
    ASSERT_TRUE(a.assina(arq, 2, 2, {}, {}, {})) << a.erro().toStdString();
    EXPECT_EQ(dialogos->mascarados.size(), 1u);
    EXPECT_EQ(test::verificaAssinatura(arq, ca, QStringLiteral("infNFe")), QString());
    // Forgotten, it is asked again.
    esquecePinToken();
    dialogos->entradas = {kPin};
    EXPECT_TRUE(a.assina(arq, 2, 2, {}, {}, {})) << a.erro().toStdString();
    EXPECT_EQ(dialogos->mascarados.size(), 2u);
}

TEST_F(Token, PinErradoTokenAusenteECanceladoNaoTocamNoArquivo) {
    DocumentoNFe d;
    const QString arq = notaGerada(d);
    const QByteArray antes = le(arq);
    AssinadorNFe a;
    struct Caso {
        const char* nome;
        std::optional<QString> pin;  // the answer of the box; no answer expected when the box is not shown
        bool pedePin;
        bool semToken;
        QString modulo;
        QString rotulo;
        QString inicioErro;
    } casos[] = {
        {"wrong PIN", QStringLiteral("0000"), true, false, {}, {}, QStringLiteral("PIN do token do certificado A3 incorreto")},
        {"box cancelled", std::nullopt, true, false, {}, {}, QStringLiteral("PIN do token não informado")},
        {"empty PIN", QString(), true, false, {}, {}, QStringLiteral("PIN do token não informado")},
        {"no token", {}, false, true, {}, {}, QStringLiteral("Token do certificado A3 não encontrado")},
        {"no module", {}, false, false, QStringLiteral("/nao/existe/modulo-pkcs11.so"), {},
         QStringLiteral("Não foi possível carregar o módulo PKCS#11 do token (/nao/existe/modulo-pkcs11.so)")},
        {"unknown label", kPin, true, false, {}, QStringLiteral("outra"),
         QStringLiteral("O token do certificado A3 não tem chave privada com certificado e com o rótulo \"outra\"")},
        {"expired pair by label", kPin, true, false, {}, QStringLiteral("vencida"), QStringLiteral("Certificado digital vencido em 01/01/2025")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        esquecePinToken();
        dialogos->mascarados.clear();
        dialogos->entradas.clear();
        if (c.pedePin) dialogos->entradas.push_back(c.pin);
        qputenv("SOFTHSM2_CONF", (c.semToken ? tokenDeTeste().confVazio : tokenDeTeste().conf).toLocal8Bit());
        defineConfiguracaoToken({c.modulo.isEmpty() ? tokenDeTeste().modulo : c.modulo, c.rotulo});
        EXPECT_FALSE(a.assina(arq, 2, 2, {}, {}, {}));
        EXPECT_TRUE(a.erro().startsWith(c.inicioErro)) << a.erro().toStdString();
        EXPECT_EQ(dialogos->mascarados.size(), c.pedePin ? 1u : 0u);
        // The PIN never shows in a message.
        EXPECT_FALSE(a.erro().contains(kPin));
        EXPECT_FALSE(a.erro().contains(QStringLiteral("0000")));
        EXPECT_EQ(le(arq), antes);
    }
    // After a wrong PIN the right one is asked for and works (the wrong one was not kept).
    qputenv("SOFTHSM2_CONF", tokenDeTeste().conf.toLocal8Bit());
    defineConfiguracaoToken({tokenDeTeste().modulo, QStringLiteral("empresa")});
    esquecePinToken();
    dialogos->entradas = {QStringLiteral("0000")};
    EXPECT_FALSE(a.assina(arq, 2, 2, {}, {}, {}));
    dialogos->entradas = {kPin};
    EXPECT_TRUE(a.assina(arq, 2, 2, {}, {}, {})) << a.erro().toStdString();
    EXPECT_TRUE(dialogos->entradas.empty());
}

TEST_F(Token, CertificadoDoTokenEscolheOParComChavePrivada) {
    dialogos->entradas = {kPin};
    Certificado c;
    ASSERT_TRUE(c.carrega(2, {}, {})) << c.erro().toStdString();
    EXPECT_TRUE(c.noToken());
    // The key without a certificate comes first on the token and is passed over; of the two pairs
    // the one valid today is taken, whatever the token's order.
    EXPECT_EQ(X509_cmp(c.certificado(), test::pkiNFe().empresa.cert.get()), 0);
    EXPECT_EQ(X509_check_private_key(c.certificado(), c.chave()), 1);
    // The key cannot be written out: only the certificate has a PEM.
    EXPECT_TRUE(c.chavePem().isEmpty());
    EXPECT_TRUE(c.certificadoPem().startsWith("-----BEGIN CERTIFICATE-----"));
}

// A note issued end to end with the token: sign, QR group, validate, batch, transmit with the
// token's certificate as the client certificate, authorised document; then the cancellation,
// the voiding and the status service with the token too.
TEST_F(Token, CadeiaPedeOPinAntesDeTomarOsArquivosDasNotas) {
    // While the PIN box waits for the user, another copy of the program can still write the
    // notes files: the chain asks for the token before it numbers the note.
    CAVORO_PRECISA_SHARED();
    test::preparaEmitente(amb.pasta());
    QString ca;
    const auto autoridade = test::iniciaAutoridade(amb.pasta(), &ca);
    gravaNfce({{QStringLiteral("tc"), QStringLiteral("A3")}});
    test::gravaVenda(QStringLiteral("000010"), QDate(2026, 12, 17), QStringLiteral("Consumidor"),
                     {{QStringLiteral("000001"), QStringLiteral("Pão de queijo"), QStringLiteral("2,5"), QStringLiteral("4,00"),
                       QStringLiteral("10,00")}});
    struct SemEnvio : nfce::CadeiaNfce {
        using CadeiaNfce::CadeiaNfce;
        void passo6() override {}
    };
    int pedidos = 0;
    dialogos->aoPedir = [&] {
        ++pedidos;
        for (const FileLayout* f : {&arq::cavoro56(), &arq::cavoro57(), &arq::cavoro58()}) {
            Db outra = Db::open(*f);
            EXPECT_NO_THROW(Transaction(outra).commit()) << f->fileName.toStdString();
        }
    };
    dialogos->entradas = {kPin};
    nfce::ListaItens l;
    nfce::preencheDaVenda(l, QStringLiteral("000010"));
    SemEnvio c(l);
    ASSERT_EQ(c.executa(), nfce::Fim::Numerada) << dialogos->textos().join(u'|').toStdString();
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(test::verificaAssinatura(c.XmlGerado, ca, QStringLiteral("infNFe")), QString());
}

TEST_F(Token, NotaEmitidaDePontaAPontaComOToken) {
    CAVORO_PRECISA_SHARED();
    QString ca;
    const auto autoridade = test::iniciaAutoridade(amb.pasta(), &ca);

    DocumentoNFe d;
    const QString arq = notaGerada(d);
    dialogos->entradas = {kPin};
    AssinadorNFe a;
    ASSERT_TRUE(a.assina(arq, 2, 2, {}, {}, {})) << a.erro().toStdString();
    const QString log = amb.arquivo(QStringLiteral("ErroLog.txt"));
    const QString lote = test::loteDaNota(amb.arquivo(QStringLiteral("NFCE")), d.chave(), amb.arquivo(QStringLiteral("NFCE_lotes")),
                                          QStringLiteral("0000001"), log);
    ASSERT_FALSE(lote.isEmpty());

    // A wrong PIN at the transmission (a new run's PIN): nothing is sent, the next try asks again.
    esquecePinToken();
    dialogos->entradas = {QStringLiteral("0000")};
    TransmissorNFe t;
    EXPECT_FALSE(t.envia(35, 2, 2, {}, {}, {}, lote, false));
    EXPECT_TRUE(t.erro().startsWith(QStringLiteral("PIN do token do certificado A3 incorreto"))) << t.erro().toStdString();
    EXPECT_TRUE(autoridade->pedidos().empty());
    dialogos->entradas = {kPin};
    ASSERT_TRUE(t.envia(35, 2, 2, {}, {}, {}, lote, false)) << t.erro().toStdString();
    EXPECT_EQ(t.resultado1(), QStringLiteral("100"));
    EXPECT_EQ(t.protocolo().size(), 15);
    ASSERT_EQ(autoridade->pedidos().size(), 1u);
    // The TLS client certificate came from the token.
    EXPECT_TRUE(autoridade->pedidos()[0].certificadoCliente.contains(QStringLiteral("EMPRESA TESTE LTDA"))) << autoridade->pedidos()[0].certificadoCliente.toStdString();

    DocumentoNFe aut;
    const QString pasta = amb.arquivo(QStringLiteral("NFCE_autorizadas"));
    ASSERT_TRUE(aut.gravaAutorizada(arq, QStringLiteral("4.00"), 2, QStringLiteral("MNFE"), t.chave(), t.dhRecbto(), t.protocolo(),
                                    t.digVal(), QStringLiteral("100"),
                                    QStringLiteral("Autorizado o uso de NF-e (IdNFe: NFe") + d.chave() + u')', pasta))
        << aut.erro().toStdString();
    const QString proc = aut.arquivoAutorizado();
    EXPECT_EQ(QFileInfo(proc).fileName(), QStringLiteral("NFCE_") + d.chave() + QStringLiteral(".xml"));
    EXPECT_EQ(test::validaComXmllint(proc, test::schemasNFe() + QStringLiteral("/procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(test::verificaAssinatura(proc, ca, QStringLiteral("infNFe")), QString());

    CanceladorNFe k;
    k.idLote = QStringLiteral("0000001");
    k.cOrgao = QStringLiteral("35");
    k.tpAmb = QStringLiteral("2");
    k.CNPJ = QStringLiteral("11.222.333/0001-81");
    k.chNFe = d.chave() + QStringLiteral(".xml");
    k.nProt = t.protocolo();
    k.dhEvento = QStringLiteral("2026-12-17T14:05:09-03:00");
    k.tpEvento = QStringLiteral("110111");
    k.nSeqEvento = QStringLiteral("1");
    k.verEvento = QStringLiteral("1.00");
    k.xJust = QStringLiteral("Cliente desistiu da compra e pediu estorno");
    const QString saida = amb.arquivo(QStringLiteral("NFCE_canceladas/"));
    ASSERT_TRUE(k.prepara(saida, test::schemasEvento(), log, 1, 2, 2, {}, {}, {})) << k.erro().toStdString();
    ASSERT_TRUE(k.envia(k.eventoPreparado(), test::schemasEvento(), log, 1, 2, 2, {}, {}, {}, false)) << k.erro().toStdString();
    EXPECT_EQ(k.cStat(), QStringLiteral("135"));
    EXPECT_EQ(test::verificaAssinatura(k.arquivoRegistrado(), ca, QStringLiteral("infEvento")), QString());

    InutilizadorNFe i;
    ASSERT_TRUE(i.inutiliza(amb.pasta(), 35, QStringLiteral("11.222.333/0001-81"), QStringLiteral("26"), QStringLiteral("65"),
                            QStringLiteral("1"), QStringLiteral("000043"), QStringLiteral("000043"),
                            QStringLiteral("Numeração pulada por falha de energia"), 2, 2, {}, {}, {}, false))
        << i.erro().toStdString();
    EXPECT_TRUE(i.resultado().startsWith(QStringLiteral("102 - ")));

    StatusServicoNFe s;
    short uf = 35, am = 2;
    QString txt;
    bool b = false;
    ASSERT_TRUE(s.StatusServico(uf, am, 2, {}, {}, txt, b, true)) << s.MsgErro().toStdString();
    EXPECT_EQ(s.Cstat(), QStringLiteral("107"));

    // The PIN was asked at the signature and again only after the wrong one.
    EXPECT_EQ(dialogos->mascarados.size(), 3u);
    EXPECT_EQ(autoridade->pedidos().size(), 4u);
    for (const auto& p : autoridade->pedidos()) EXPECT_TRUE(p.certificadoCliente.contains(QStringLiteral("EMPRESA TESTE LTDA")));
    EXPECT_EQ(autoridade->problemas(), QStringList());
    defineConexaoSefaz({});
}
