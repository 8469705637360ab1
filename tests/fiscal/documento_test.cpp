// Document model, signer, validator, batch and QR code of the NF-e component, checked with the
// official schemas and the xmlsec1 tool.
#include "common/secrets.h"
#include "fiscal/assinador.h"
#include "fiscal/autoridade_fiscal.h"
#include "fiscal/documento.h"
#include "fiscal/enderecos.h"
#include "fiscal/lote.h"
#include "fiscal/nfe_comum.h"
#include "fiscal/nfe_teste.h"
#include "fiscal/token.h"
#include "fiscal/validador.h"
#include "testkit/testkit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::nfe;

using test::le;

namespace {

// Generates, signs and adds the QR group: the signed note's path.
QString notaAssinada(const test::Ambiente& amb, DocumentoNFe& d, bool legado = true) {
    // gera runs first because the file is named after the access key, which d only knows
    // afterwards. The signature then goes into that file and the QR group comes last. Adding the
    // group after signing keeps the signature valid, since the signature refers to infNFe by its
    // Id and infNFeSupl is a sibling of that element.
    const QString pasta = amb.arquivo(QStringLiteral("NFCE"));
    EXPECT_TRUE(d.gera(pasta)) << d.erro().toStdString();
    const QString arq = QDir(pasta).filePath(d.chave() + QStringLiteral(".xml"));
    AssinadorNFe a;
    // The 1 picks an A1 file, as against 2 for a token. The password goes in sealed by
    // guardasegredo, though assina also takes a plain one, as ErrosDoCertificado shows.
    EXPECT_TRUE(a.assina(arq, 2, 1, test::gravaA1(amb.pasta(), legado), guardasegredo(test::kSenhaA1), {}))
        << a.erro().toStdString();
    EnderecosNFCe e;
    const QString qr = textoQrCode(e.enderecoQrCode(35, 2), d.chave(), 2, 1, QStringLiteral("CSC0123456789"));
    // A second DocumentoNFe does the insertion, so adicionaQrCode has to work from the file alone,
    // without the model that d was filled with.
    DocumentoNFe d2;
    EXPECT_TRUE(d2.adicionaQrCode(arq, qr, e.enderecoConsulta(35, 2, 2))) << d2.erro().toStdString();
    return arq;
}

}  // namespace

// With a comma present, the comma is the decimal mark and points separate thousands; without one
// the point is decimal, so "1.234,5" and "1234.50" both keep their thousand. min pads with zeros
// and max rounds half up: 0,125 at two places gives 0.13. Empty text is a good zero, while letters
// and negatives give "0.00" with ok false.
TEST(NFeComum, DecimaisDoLeiaute) {
    struct Caso {
        const char* entrada;
        int min, max;
        const char* saida;
        bool ok;
    } casos[] = {
        {"0,50", 2, 2, "0.50", true},     {",50", 2, 2, "0.50", true},       {"1.234,5", 2, 2, "1234.50", true},
        {"1234.50", 2, 2, "1234.50", true}, {"2,5", 0, 4, "2.5", true},       {"1,0000", 0, 4, "1", true},
        {"", 2, 2, "0.00", true},         {"0", 0, 4, "0", true},            {"0,125", 2, 2, "0.13", true},
        {"9,995", 2, 2, "10.00", true},   {"1,23456", 0, 4, "1.2346", true}, {"abc", 2, 2, "0.00", false},
        {"-1,00", 2, 2, "0.00", false},   {"2", 2, 4, "2.00", true},
    };
    for (const auto& c : casos) {
        // Starting at false makes the check on ok show that decimalXml sets it on success too.
        bool ok = false;
        EXPECT_EQ(decimalXml(QString::fromUtf8(c.entrada), c.min, c.max, &ok), QString::fromLatin1(c.saida)) << c.entrada;
        EXPECT_EQ(ok, c.ok) << c.entrada;
    }
}

TEST(NFeComum, EstadosEChave) {
    QSet<int> codigos;
    for (const char* uf : {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                           "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"}) {
        const int c = codigoUF(QString::fromLatin1(uf));
        EXPECT_GT(c, 10) << uf;
        EXPECT_EQ(siglaUF(c), QString::fromLatin1(uf));
        codigos << c;
    }
    // A set drops duplicates, so a code given to two states would show up here as a size below 27.
    EXPECT_EQ(codigos.size(), 27);
    EXPECT_EQ(codigoUF("AL"), 27);
    EXPECT_EQ(codigoUF("SE"), 28);
    EXPECT_EQ(codigoUF("TO"), 17);
    // Lower case is not folded to upper case. 0 is the answer for a state that is not in the
    // table.
    EXPECT_EQ(codigoUF("sp"), 0);
    EXPECT_EQ(codigoUF("XX"), 0);
    // The check digit of a key the authority accepted (the authorised sample).
    if (test::pastaShared().isEmpty()) return;
    const QString x = QString::fromUtf8(le(test::pastaShared() + QStringLiteral("/nfe-samples/nfe55-nfeProc-homologacao-RS-2018.compact.xml")));
    const QString chave = QRegularExpression(QStringLiteral("Id=\"NFe(\\d{44})\"")).match(x).captured(1);
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(QString::number(digitoChave(chave.left(43))), chave.right(1));
    // Modulo 11 over the 43 digits, with weights 2 to 9 repeating from the right: the sum is 354,
    // 354 mod 11 is 2, and 11 - 2 gives the digit 9.
    EXPECT_EQ(digitoChave(QStringLiteral("3526121122233300018165001000000042100000012")), 9);
}

TEST(NFeQrCode, VetorFixoEEnderecos) {
    const QString chave = QStringLiteral("35261211222333000181650010000000421000000127");
    const QString csc = QStringLiteral("A1B2C3D4E5F6");
    // The hashed text is the key, version 2, environment 2 and identifier 1 split by bars, with
    // the CSC glued straight after the identifier: "1" plus "A1B2C3D4E5F6" reads "1A1B2C3D4E5F6".
    // The CSC itself stays out of the resulting parameters, which end in the upper-case SHA-1.
    const QByteArray entrada = "35261211222333000181650010000000421000000127|2|2|1A1B2C3D4E5F6";
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(entrada, QCryptographicHash::Sha1).toHex().toUpper());
    EXPECT_EQ(parametrosQrCode(chave, 2, 1, csc), chave + QStringLiteral("|2|2|1|") + hash);
    EnderecosNFCe e;
    const QString qr = textoQrCode(e.enderecoQrCode(35, 1), chave, 1, 1, csc);
    EXPECT_TRUE(qr.startsWith(QStringLiteral("https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx?p=") + chave + QStringLiteral("|2|1|1|")));
    // Same key and identifier but another CSC: only the hash can differ, so this shows that the
    // CSC takes part in it.
    EXPECT_NE(parametrosQrCode(chave, 2, 1, csc), parametrosQrCode(chave, 2, 1, QStringLiteral("OUTRO")));
    // An empty CSC hashes the parameters alone.
    EXPECT_TRUE(parametrosQrCode(chave, 2, 1, {}).endsWith(QString::fromLatin1(
        QCryptographicHash::hash(QByteArray("35261211222333000181650010000000421000000127|2|2|1"), QCryptographicHash::Sha1).toHex().toUpper())));
    for (const char* uf : {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                           "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"})
        for (int amb : {1, 2}) {
            // textoQrCode puts "p=" straight after this address, so the question mark has to be
            // its last character in each state and environment.
            const QString q = e.enderecoQrCode(codigoUF(QString::fromLatin1(uf)), amb);
            EXPECT_TRUE(q.startsWith(QStringLiteral("http")) && q.endsWith(u'?')) << uf << amb;
            EXPECT_GE(e.enderecoConsulta(codigoUF(QString::fromLatin1(uf)), amb, 2).size(), 21) << uf;
        }
    // 0 is what codigoUF gives for an unknown state, so such a state ends in an empty address here
    // and not in the address of another state.
    EXPECT_TRUE(e.enderecoQrCode(0, 2).isEmpty());
    EXPECT_TRUE(e.enderecoConsulta(99, 1, 2).isEmpty());
}

TEST(NFeDocumento, GeraComAsFormasValidasDoLeiaute) {
    test::Ambiente amb;
    DocumentoNFe d;
    test::preencheNota(d, 6);
    ASSERT_TRUE(d.gera(amb.arquivo(QStringLiteral("NFCE")))) << d.erro().toStdString();
    const QString chave = d.chave();
    ASSERT_EQ(chave.size(), 44);
    // The key reads 35 (state), 2612 (year and month), the CNPJ, 65 (model), 001 (series),
    // 000000042 (number), 1 (emission type) and 00000012 (numeric code); the check digit is the
    // 44th.
    EXPECT_TRUE(chave.startsWith(QStringLiteral("352612") + test::kCnpj + QStringLiteral("65001000000042100000012")));
    EXPECT_EQ(QString::number(digitoChave(chave.left(43))), chave.right(1));
    const QByteArray x = le(amb.arquivo(QStringLiteral("NFCE/") + chave + QStringLiteral(".xml")));
    ASSERT_FALSE(x.isEmpty());
    // Six items of 2,5 x 0,20 = 0,50 give the total 3.00, and 0.07 of approximate tax on each
    // gives 0.42. The items carry different ICMS situations, which is why several ICMS groups
    // appear in one note.
    for (const char* esperado : {"<dhEmi>2026-12-17T10:00:00-03:00</dhEmi>", "<cNF>00000012</cNF>", "<nNF>42</nNF>",
                                 "<qCom>2.5</qCom>", "<vProd>0.50</vProd>", "<vNF>3.00</vNF>", "<vPag>3.00</vPag>",
                                 "<CFOP>5102</CFOP>", "<CEP>01001000</CEP>", "<fone>1133334444</fone>", "<IE>111222333444</IE>",
                                 "<ICMS60><orig>0</orig><CST>60</CST></ICMS60>", "<ICMS00>", "<ICMS20>",
                                 "<ICMS40><orig>0</orig><CST>40</CST></ICMS40>", "<ICMS40><orig>0</orig><CST>41</CST>",
                                 "<ICMS90>", "<vTotTrib>0.42</vTotTrib>", "<infRespTec><CNPJ>99888777000100</CNPJ>",
                                 "Id=\"NFe", "<vUnTrib>0.2</vUnTrib><indTot>1</indTot>"})
        EXPECT_TRUE(x.contains(esperado)) << esperado;
    // Optional elements without a value have to be left out altogether, not written empty, and no
    // white space may stand between tags.
    for (const char* ausente : {"<indPag>", "<dhSaiEnt", "<dest>", "<ISSQNtot>", "<idCSRT>", "\n<infNFe", "> <"})
        EXPECT_FALSE(x.contains(ausente)) << ausente;

    // A consumer: CPF zero-padded, no empty address.
    DocumentoNFe c;
    test::preencheNota(c, 1, QStringLiteral("01234567890"));
    // xml() gives the document as bytes without writing a file, which is enough to look at the
    // consumer group.
    const QByteArray xc = c.xml();
    EXPECT_TRUE(xc.contains("<dest><CPF>01234567890</CPF><indIEDest>9</indIEDest></dest>")) << xc.constData();
}

TEST(NFeDocumento, RecusaValoresSemConserto) {
    struct Caso {
        std::function<void(NFe&)> muda;
        const char* erro;
    } casos[] = {
        {[](NFe& n) { n.ide.cUF = QStringLiteral("0"); }, "UF do emitente desconhecida"},
        {[](NFe& n) { n.ide.tpAmb = QStringLiteral("Produção"); }, "Ambiente da NFC-e inválido"},
        {[](NFe& n) { n.emitente.CNPJ = QStringLiteral("123"); }, "CNPJ do emitente inválido"},
        {[](NFe& n) { n.det[0].ICMS.CST = QStringLiteral("99"); }, "CST do ICMS inválido no item 1"},
        {[](NFe& n) { n.det[0].prod.vProd = QStringLiteral("1,2,3"); }, "Valor inválido em item 1"},
        {[](NFe& n) { n.ide.fusoHorario = QStringLiteral("Brasília"); }, "Fuso horário inválido"},
        {[](NFe& n) { n.det.clear(); }, "A nota não tem itens"},
        // What the authority refuses is refused by the component itself, whoever calls it.
        {[](NFe& n) { n.ide.serie = QStringLiteral("900"); }, "Série da nota inválida: \"900\""},
        {[](NFe& n) { n.ide.serie = QStringLiteral("890"); }, "Série da nota inválida: \"890\""},
        {[](NFe& n) { n.det[0].prod.NCM = QStringLiteral("22"); }, "NCM inválido no item 1: \"22\""},
        {[](NFe& n) { n.det[0].prod.NCM = QStringLiteral("1905209"); }, "NCM inválido no item 1"},
        {[](NFe& n) { n.det[0].prod.NCM = QString(); }, "NCM inválido no item 1"},
        {[](NFe& n) { n.infRespTec.CNPJ = QStringLiteral("99.888.777/0001-66"); }, "CNPJ do responsável técnico inválido"},
    };
    for (const auto& c : casos) {
        test::Ambiente amb;
        DocumentoNFe d;
        test::preencheNota(d, 1);
        // documento() hands out the model itself, so the change reaches what gera reads. One field
        // is spoilt per note, which ties the expected message to that field.
        c.muda(d.documento());
        EXPECT_FALSE(d.gera(amb.arquivo(QStringLiteral("NFCE"))));
        // Only the start is compared, because some messages go on with more detail, such as the
        // refused value in quotes.
        EXPECT_TRUE(d.erro().startsWith(QString::fromUtf8(c.erro))) << d.erro().toStdString();
        // The refusal comes before a file is created; the check also holds when the folder itself
        // was never made.
        EXPECT_TRUE(QDir(amb.arquivo(QStringLiteral("NFCE"))).isEmpty());
    }
}

TEST(NFeAssinatura, AssinaValidaEVerificaComXmlsec) {
    CAVORO_PRECISA_SHARED();
    for (bool legado : {true, false}) {
        test::Ambiente amb;
        DocumentoNFe d;
        test::preencheNota(d, 3, QStringLiteral("11222333000181"));
        const QString arq = notaAssinada(amb, d, legado);
        const QByteArray x = le(arq);
        // Only one certificate is embedded, without the chain above it.
        EXPECT_EQ(x.count("<X509Certificate>"), 1);
        // No line break anywhere: the authorities refuse them between tags and in base64 values.
        EXPECT_FALSE(semDeclaracao(x).contains('\n'));
        EXPECT_FALSE(semDeclaracao(x).contains('\r'));
        // The reference points at the Id of infNFe, so the digest covers that element and nothing
        // outside it; that is what lets the QR group be added later.
        EXPECT_TRUE(x.contains("<Reference URI=\"#NFe" + d.chave().toLatin1() + "\">"));
        EXPECT_TRUE(x.contains("<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"));
        EXPECT_TRUE(x.contains("<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"));
        EXPECT_TRUE(x.contains("<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"));
        // The layout's order is infNFe, infNFeSupl, Signature. The QR group is added after
        // signing, so it has to go in front of the existing signature; this and the next check fix
        // its place from both sides.
        EXPECT_LT(x.indexOf("</infNFe><infNFeSupl><qrCode>"), x.indexOf("<Signature"));
        EXPECT_TRUE(x.contains("</urlChave></infNFeSupl><Signature"));
        const QString ca = test::pkiNFe().pki.salvaCa(amb.pasta());
        EXPECT_EQ(test::verificaAssinatura(arq, ca, QStringLiteral("infNFe")), QString());
        EXPECT_EQ(test::validaComXmllint(arq, test::schemasNFe() + QStringLiteral("/nfe_v4.00.xsd")), QString());
        ValidadorNFe v;
        EXPECT_TRUE(v.valida(arq, test::schemasNFe(), amb.arquivo(QStringLiteral("ErroLog.txt")), 0, 3)) << v.erro().toStdString();
        // The validator creates the log only when it has errors to write.
        EXPECT_FALSE(QFile::exists(amb.arquivo(QStringLiteral("ErroLog.txt"))));
        // A change after signing breaks the signature.
        QByteArray alterado = x;
        // Three items of 0,50 total 1.50. vNF lies inside infNFe, so the recomputed digest no
        // longer matches. The change goes to a copy, leaving the signed file as it was.
        alterado.replace("<vNF>1.50</vNF>", "<vNF>0.01</vNF>");
        QFile f(amb.arquivo(QStringLiteral("alterado.xml")));
        f.open(QIODevice::WriteOnly);
        f.write(alterado);
        f.close();
        EXPECT_NE(test::verificaAssinatura(f.fileName(), ca, QStringLiteral("infNFe")), QString());
    }
}

TEST(NFeAssinatura, ErrosDoCertificado) {
    test::Ambiente amb;
    DocumentoNFe d;
    test::preencheNota(d, 1);
    ASSERT_TRUE(d.gera(amb.arquivo(QStringLiteral("NFCE"))));
    const QString arq = amb.arquivo(QStringLiteral("NFCE/") + d.chave() + QStringLiteral(".xml"));
    // The bytes of the unsigned note: assina must leave the file untouched when it fails, and the
    // signing at the end of the test relies on that.
    const QByteArray antes = le(arq);
    QFile lixo(amb.arquivo(QStringLiteral("lixo.pfx")));
    lixo.open(QIODevice::WriteOnly);
    lixo.write("nao sou um certificado");
    lixo.close();
    struct Caso {
        int tipo;
        QString arquivo, senha;
        const char* erro;
    } casos[] = {
        {1, test::gravaA1(amb.pasta()), guardasegredo(QStringLiteral("errada")), "Senha do certificado digital incorreta."},
        {1, amb.arquivo(QStringLiteral("nada.pfx")), test::kSenhaA1, "Arquivo do certificado digital não encontrado: nada.pfx"},
        {1, test::gravaA1(amb.pasta(), true, true), test::kSenhaA1, "Certificado digital vencido em "},
        {1, lixo.fileName(), test::kSenhaA1, "O arquivo lixo.pfx não é um certificado digital A1"},
        // The token's own cases are in token_test.cpp; here its module is missing.
        {2, {}, {}, "Não foi possível carregar o módulo PKCS#11 do token"},
        {0, {}, {}, "Tipo de certificado digital inválido"},
    };
    // The module path is a setting outside the signer object, so it is pointed at a missing file
    // for the token case and cleared after the loop.
    defineConfiguracaoToken({amb.arquivo(QStringLiteral("sem-modulo-pkcs11.so")), {}});
    for (const auto& c : casos) {
        AssinadorNFe a;
        EXPECT_FALSE(a.assina(arq, 2, c.tipo, c.arquivo, c.senha, {}));
        EXPECT_TRUE(a.erro().startsWith(QString::fromUtf8(c.erro))) << a.erro().toStdString();
        // The message ends up in a dialog of the emission chain, so the password must not be part
        // of it.
        EXPECT_FALSE(a.erro().contains(test::kSenhaA1));
        EXPECT_EQ(le(arq), antes);
    }
    defineConfiguracaoToken({});
    // A plain (not sealed) password of an earlier version still opens the file.
    AssinadorNFe a;
    EXPECT_TRUE(a.assina(arq, 2, 1, test::gravaA1(amb.pasta(), false), test::kSenhaA1, {})) << a.erro().toStdString();
}

TEST(NFeValidador, ErrosNoLogEAmostrasPublicas) {
    CAVORO_PRECISA_SHARED();
    test::Ambiente amb;
    const QString log = amb.arquivo(QStringLiteral("ErroLog.txt"));
    const QString amostras = test::pastaShared() + QStringLiteral("/nfe-samples/");
    ValidadorNFe v;
    // The number after the log is the kind of document expected: 0 a note, 1 a batch, and -1 in
    // the calls for samples with other roots, the processed note and the cancellation event.
    EXPECT_TRUE(v.valida(amostras + QStringLiteral("nfce65-NFe-assinada-homologacao-BA-2018.compact.xml"), test::schemasNFe(), log, 0));
    EXPECT_TRUE(v.valida(amostras + QStringLiteral("nfe55-nfeProc-homologacao-RS-2018.xml"), test::schemasNFe(), log, -1));
    EXPECT_TRUE(v.valida(amostras + QStringLiteral("evento-canc-nfce65-homologacao-SP-2017.envEvento.xml"), test::schemasEvento(), log, -1));
    EXPECT_FALSE(QFile::exists(log));
    // The anonymised production sample breaks the schema: each error on its own line.
    EXPECT_FALSE(v.valida(amostras + QStringLiteral("nfe55-nfeProc-producao-ES-2019-anonimizada.xml"), test::schemasNFe(), log, -1));
    const QString texto = QString::fromUtf8(le(log));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^line \\d+: .*CPF")).match(texto).hasMatch() ||
                texto.contains(QStringLiteral("CPF"))) << texto.toStdString();
    // Errors are separated by CR LF, and each begins with the number of its line in the document.
    for (const QString& linha : texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^line \\d+: ")).match(linha).hasMatch()) << linha.toStdString();
    // A note given where a batch is expected, an empty file name, a broken document.
    EXPECT_FALSE(v.valida(amostras + QStringLiteral("nfce65-NFe-assinada-homologacao-BA-2018.compact.xml"), test::schemasNFe(), log, 1));
    EXPECT_FALSE(v.valida(QString(), test::schemasNFe(), log, 0));
    EXPECT_TRUE(QString::fromUtf8(le(log)).startsWith(QStringLiteral("line 0: ")));
    EXPECT_FALSE(v.validaXml("<NFe><x>", test::schemasNFe(), log, 0));
    EXPECT_TRUE(QString::fromUtf8(le(log)).startsWith(QStringLiteral("line 1: ")));
}

TEST(NFeLote, EnviNFeComANotaByteAByte) {
    CAVORO_PRECISA_SHARED();
    test::Ambiente amb;
    DocumentoNFe d;
    test::preencheNota(d, 2);
    const QString arq = notaAssinada(amb, d);
    LoteNFe l;
    l.defineVersao(QStringLiteral("4.00"));
    l.defineNumero(QStringLiteral("0000001"));
    // The callers' folders may carry "\\" separators.
    l.definePastaSaida(amb.pasta() + QStringLiteral("\\NFCE_lotes"));
    l.defineIndSinc(QStringLiteral("1"));
    l.inicia();
    ASSERT_TRUE(l.adicionaNota(amb.pasta() + QStringLiteral("\\NFCE"), d.chave() + QStringLiteral(".xml")));
    ASSERT_TRUE(l.grava()) << l.erro().toStdString();
    // The file name is the batch number as given, zeros included, plus a fixed ending.
    const QString lote = amb.arquivo(QStringLiteral("NFCE_lotes/0000001-env-lot.xml"));
    EXPECT_EQ(l.arquivo(), lote);
    const QByteArray x = le(lote);
    EXPECT_TRUE(x.contains("<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>0000001</idLote><indSinc>1</indSinc><NFe"));
    // The note has to appear in the batch with its bytes unchanged, apart from the XML
    // declaration, which cannot stand inside a document; writing it anew could change what was
    // signed.
    EXPECT_TRUE(x.contains(semDeclaracao(le(arq))));
    ValidadorNFe v;
    EXPECT_TRUE(v.valida(lote, test::schemasNFe(), amb.arquivo(QStringLiteral("ErroLog.txt")), 1, 3)) << v.erro().toStdString();
    // Inclusive canonicalisation brings the namespaces in scope around infNFe into the digest, so
    // the signature is checked again inside the batch: an extra prefix declared on enviNFe would
    // break it.
    EXPECT_EQ(test::verificaAssinatura(lote, test::pkiNFe().pki.salvaCa(amb.pasta()), QStringLiteral("infNFe")), QString());
    // A key without its file.
    LoteNFe vazio;
    vazio.inicia();
    EXPECT_FALSE(vazio.adicionaNota(amb.arquivo(QStringLiteral("NFCE")), QStringLiteral("1234")));
    // No note was taken in, so there is nothing to write and grava refuses.
    EXPECT_FALSE(vazio.grava());
}

TEST(NFeDocumento, AutorizadaComOsValoresDados) {
    CAVORO_PRECISA_SHARED();
    test::Ambiente amb;
    DocumentoNFe d;
    test::preencheNota(d, 2);
    const QString arq = notaAssinada(amb, d);
    const QString pasta = amb.arquivo(QStringLiteral("NFCE_autorizadas"));
    DocumentoNFe aut;
    // Without a kept answer of this protocol, the protNFe is written from the values given.
    ASSERT_TRUE(aut.gravaAutorizada(arq, QStringLiteral("4.00"), 2, QStringLiteral("MNFE"), d.chave(), QStringLiteral("2026-12-17T10:00:05-03:00"),
                                    QStringLiteral("135261234567890"), QStringLiteral("vFL68WETQ+mvj1aJAMDx+oVi928="), QStringLiteral("100"),
                                    QStringLiteral("Autorizado o uso de NFc-e (IdNFe: NFe") + d.chave() + u')', pasta))
        << aut.erro().toStdString();
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{nomeAutorizada(d.chave())});
    const QString proc = aut.arquivoAutorizado();
    EXPECT_TRUE(le(proc).contains("<nProt>135261234567890</nProt>"));
    EXPECT_EQ(test::validaComXmllint(proc, test::schemasNFe() + QStringLiteral("/procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(test::verificaAssinatura(proc, test::pkiNFe().pki.salvaCa(amb.pasta()), QStringLiteral("infNFe")), QString());
    // A status other than 100 or 150, or a file of another key, writes nothing.
    EXPECT_FALSE(aut.gravaAutorizada(arq, QStringLiteral("4.00"), 2, QStringLiteral("MNFE"), d.chave(), {}, QStringLiteral("135261234567891"),
                                     {}, QStringLiteral("110"), QStringLiteral("Uso Denegado"), amb.arquivo(QStringLiteral("outra"))));
    // Forty-four ones have the length of a key but are not the key of this note; status 100 alone
    // is not enough.
    EXPECT_FALSE(aut.gravaAutorizada(arq, QStringLiteral("4.00"), 2, QStringLiteral("MNFE"), QString(44, u'1'), {}, QStringLiteral("135261234567891"),
                                     {}, QStringLiteral("100"), {}, amb.arquivo(QStringLiteral("outra"))));
    // Not even the output folder is made, so status and key are checked before anything is
    // created.
    EXPECT_FALSE(QDir(amb.arquivo(QStringLiteral("outra"))).exists());
}
