// The local part of one NFC-e emission: fill a note of 20 items, generate, sign, add the QR-code
// group and validate against the official schemas; beside it the xmlsec1 command signing the
// same unsigned document.
#include "bench_comum.h"
#include "fiscal/assinador.h"
#include "fiscal/certificado.h"
#include "fiscal/nfe_comum.h"
#include "fiscal/documento.h"
#include "fiscal/enderecos.h"
#include "fiscal/validador.h"
#include "testkit/servidor.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/app.h>
#include <xmlsec/crypto.h>
#include <xmlsec/keys.h>
#include <xmlsec/templates.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>

using namespace cavoro;
using namespace cavoro::nfe;

namespace {

// Written into both .pfx files and given again wherever one is opened, so the two uses cannot
// drift apart.
const QString kSenha = QStringLiteral("senha-bench");

// What the benchmarks here share: a temporary folder, removed when this object is destroyed, and
// one certificate stored in two .pfx forms.
struct Cenario {
    QTemporaryDir dir;
    QString a1Moderno, a1Legado, schemas;
    Cenario() {
        test::Pki pki;
        const test::Emitido e = pki.emite(QStringLiteral("EMPRESA BENCH LTDA:11222333000181"));
        a1Moderno = dir.filePath(QStringLiteral("moderno.pfx"));
        a1Legado = dir.filePath(QStringLiteral("legado.pfx"));
        // The same key and certificate go into both files and just the container differs, so a gap
        // between the two chain benchmarks comes from opening the container. The QFile closes at
        // the end of each pass, which puts the bytes on disk before a benchmark reads them.
        for (auto [nome, legado] : {std::pair{a1Moderno, false}, {a1Legado, true}}) {
            QFile f(nome);
            f.open(QIODevice::WriteOnly);
            f.write(e.pkcs12(kSenha, legado));
        }
        // An empty path marks the shared folder as absent. The full chain checks it and skips; the
        // signing benchmarks do not validate and run without it.
        schemas = test::pastaShared().isEmpty() ? QString() : test::pastaShared() + QStringLiteral("/nfe-schemas/PL_009");
    }
};

// Built on the first call, not at program start, and then shared, so whichever benchmark runs
// first prepares the files.
Cenario& cenario() {
    static Cenario c;
    return c;
}

// Expects a new document, as its callers pass: the header and totals are reset here, but items are
// added to those already present. Numbers and date are constants, so the runs work on equal data.
void preenche(DocumentoNFe& d, int itens) {
    NFe& n = d.documento();
    n.ide = {};
    n.ide.cUF = QStringLiteral("35");
    n.ide.cNF = QStringLiteral("0000012");
    n.ide.serie = QStringLiteral("1");
    n.ide.nNF = QStringLiteral("000042");
    n.ide.fusoHorario = QStringLiteral("-03:00");
    n.ide.dhEmi = QStringLiteral("2026-12-17T10:00:00");
    n.ide.cMunFG = QStringLiteral("3550308");
    n.ide.tpAmb = QStringLiteral("2");
    // The CNPJ, IE and CEP carry punctuation and the amounts a decimal comma, while the official
    // schemas want bare digits and decimal points; the conversion is therefore part of generating
    // the note.
    n.emitente.CNPJ = QStringLiteral("11.222.333/0001-81");
    n.emitente.xNome = QStringLiteral("Padaria São João Ltda");
    n.emitente.IE = QStringLiteral("111.222.333.444");
    n.emitente.enderEmit = {QStringLiteral("Rua das Flores"), QStringLiteral("100"), {}, QStringLiteral("Centro"),
                            QStringLiteral("3550308"), QStringLiteral("São Paulo"), QStringLiteral("SP"),
                            QStringLiteral("01001-000"), QStringLiteral("1058"), QStringLiteral("BRASIL"), {}};
    for (int i = 1; i <= itens; ++i) {
        Det& it = n.adicionaItem();
        it.nItem = QString::number(i);
        // Padded to nine digits: item 7 becomes 000000007.
        it.prod.cProd = QStringLiteral("%1").arg(i, 9, 10, QChar(u'0'));
        it.prod.xProd = QStringLiteral("Pão francês %1").arg(i);
        it.prod.NCM = QStringLiteral("19052090");
        it.prod.CFOP = QStringLiteral("5102");
        it.prod.uCom = QStringLiteral("UN");
        it.prod.qCom = QStringLiteral("2,5");
        it.prod.vUnCom = QStringLiteral("0,20");
        it.prod.vProd = QStringLiteral("0,50");
        it.vTotTrib = QStringLiteral("0,07");
        it.ICMS.CST = QStringLiteral("60");
    }
    // Counted in whole cents to avoid rounding: 20 items of 50 cents give 1000, so 10 and 0,
    // written 10,00; 3 items give 150, written 1,50. The width of 2 is what turns a remainder of 0
    // into 00.
    const QString total = QStringLiteral("%1,%2").arg(itens * 50 / 100).arg(itens * 50 % 100, 2, 10, QChar(u'0'));
    // The single payment, the product total and the note total take the same text, so the note
    // balances for whatever number of items is asked.
    n.pag = {{{}, QStringLiteral("01"), total}};
    n.ICMSTot = {};
    n.ICMSTot.vProd = n.ICMSTot.vNF = total;
}

// The body of both chain benchmarks; legado picks the .pfx file. The steps hand the note on
// through one file on disk, so filling, file access and opening the certificate are all inside the
// measured time.
void cadeia(benchmark::State& st, bool legado) {
    Cenario& c = cenario();
    if (c.schemas.isEmpty()) {
        st.SkipWithError("the shared folder of outside files (../shared) is not present");
        return;
    }
    const QString pasta = c.dir.filePath(QStringLiteral("NFCE"));
    const QString log = c.dir.filePath(QStringLiteral("ErroLog.txt"));
    EnderecosNFCe e;
    for (auto _ : st) {
        DocumentoNFe d;
        preenche(d, 20);
        if (!d.gera(pasta)) st.SkipWithError(d.erro().toUtf8().constData());
        // The file is found by the note's key, so this has to follow gera().
        const QString arq = QDir(pasta).filePath(d.chave() + QStringLiteral(".xml"));
        AssinadorNFe a;
        if (!a.assina(arq, 2, 1, legado ? c.a1Legado : c.a1Moderno, kSenha)) st.SkipWithError(a.erro().toUtf8().constData());
        // A second, empty document object: the QR step gets the signed file by its path and needs
        // from d just the key.
        DocumentoNFe q;
        // Comes after signing without spoiling the signature, which covers the infNFe element
        // while the QR group stands outside it. Validation comes last so that it sees the finished
        // file. The 35 repeats the cUF set in preenche.
        q.adicionaQrCode(arq, textoQrCode(e.enderecoQrCode(35, 2), d.chave(), 2, 1, QStringLiteral("CSC")), e.enderecoConsulta(35, 2));
        ValidadorNFe v;
        if (!v.valida(arq, c.schemas, log, 0)) st.SkipWithError(v.erro().toUtf8().constData());
    }
}

void BM_CadeiaLocal20Itens(benchmark::State& st) { cadeia(st, false); }
void BM_CadeiaLocal20ItensA1Legado(benchmark::State& st) { cadeia(st, true); }

// xmlsec1 signing the same note (20 items) from a signature template.
void BM_Xmlsec1Sign20Itens(benchmark::State& st) {
    // Preparation, untimed: our own signer signs the note once, and its signature with the
    // computed values removed becomes the template for xmlsec1.
    Cenario& c = cenario();
    DocumentoNFe d;
    preenche(d, 20);
    const QString pasta = c.dir.filePath(QStringLiteral("xmlsec1"));
    d.gera(pasta);
    const QString arq = QDir(pasta).filePath(d.chave() + QStringLiteral(".xml"));
    AssinadorNFe a;
    a.assina(arq, 2, 1, c.a1Moderno, kSenha);
    QFile f(arq);
    f.open(QIODevice::ReadOnly);
    QString modelo = QString::fromUtf8(f.readAll());
    f.close();
    // The pattern stops at the next tag, so it empties one element at a time:
    // <DigestValue>abc=</DigestValue> becomes <DigestValue></DigestValue>. xmlsec1 then fills in
    // its own digest, signature and certificate.
    for (const char* el : {"DigestValue", "SignatureValue", "X509Certificate"})
        modelo.replace(QRegularExpression(QStringLiteral("<%1>[^<]*</%1>").arg(QLatin1String(el))),
                       QStringLiteral("<%1></%1>").arg(QLatin1String(el)));
    const QString tmpl = QDir(pasta).filePath(QStringLiteral("modelo.xml"));
    QFile t(tmpl);
    t.open(QIODevice::WriteOnly);
    t.write(modelo.toUtf8());
    t.close();
    // Without a DTD the parser does not know that Id is an identifier, and the signature's
    // reference to the note could not be resolved; --id-attr names the attribute and its element.
    // The output goes to another file, so the template stays unsigned for the next pass.
    const QStringList args = {QStringLiteral("--sign"), QStringLiteral("--pkcs12"), c.a1Moderno, QStringLiteral("--pwd"), kSenha,
                              QStringLiteral("--id-attr:Id"), QStringLiteral("http://www.portalfiscal.inf.br/nfe:infNFe"),
                              QStringLiteral("--output"), QDir(pasta).filePath(QStringLiteral("saida.xml")), tmpl};
    // The time includes starting the process and opening the .pfx file, which the in-process
    // benchmarks do not repeat per pass.
    for (auto _ : st) {
        QProcess p;
        p.start(QStringLiteral("xmlsec1"), args);
        // waitForFinished is also false when the program could not be started, so a machine
        // without xmlsec1 ends here too. The limit is 30 seconds.
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            st.SkipWithError("xmlsec1 --sign failed");
            break;
        }
    }
}

// The unsigned note of 20 items as bytes.
QByteArray notaSemAssinatura() {
    Cenario& c = cenario();
    DocumentoNFe d;
    preenche(d, 20);
    // A folder of its own, because the other benchmarks sign their files in place and this one has
    // to stay unsigned.
    const QString pasta = c.dir.filePath(QStringLiteral("assina"));
    d.gera(pasta);
    QFile f(QDir(pasta).filePath(d.chave() + QStringLiteral(".xml")));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Our signer on one note with the certificate already in memory.
void BM_AssinaNota20Itens(benchmark::State& st) {
    const QByteArray xml = notaSemAssinatura();
    Certificado cert;
    // Loaded before the loop, so the passes measure signing alone; BM_AssinaArquivo20Itens adds
    // the cost of the files and of opening the certificate.
    if (!cert.carrega(1, cenario().a1Moderno, kSenha)) st.SkipWithError("certificate");
    AssinadorNFe a;
    for (auto _ : st) {
        // The signed note comes back as new bytes and xml stays unsigned, so the passes start from
        // the same input. An empty result means failure.
        QByteArray r = a.assinaXml(xml, cert);
        if (r.isEmpty()) st.SkipWithError("sign failed");
        benchmark::DoNotOptimize(r);
    }
}

// The reference: libxmlsec in this process on the same note and key, as its own examples sign a
// document (parse, template, a copy of the loaded key, sign, write out).
void BM_LibxmlsecAssina20Itens(benchmark::State& st) {
    const QByteArray xml = notaSemAssinatura();
    // The library must be initialised before the key is loaded below.
    iniciaBibliotecas();
    QFile p12(cenario().a1Moderno);
    p12.open(QIODevice::ReadOnly);
    const QByteArray bytes = p12.readAll();
    const QByteArray senha = kSenha.toUtf8();
    // Loaded once, outside the timing, and owned by this function until the xmlSecKeyDestroy at
    // the end.
    xmlSecKeyPtr chave = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(bytes.constData()),
                                                      static_cast<xmlSecSize>(bytes.size()), xmlSecKeyDataFormatPkcs12,
                                                      senha.constData(), nullptr, nullptr);
    if (!chave) {
        st.SkipWithError("libxmlsec could not load the key");
        return;
    }
    for (auto _ : st) {
        // Parsed again in each pass because signing changes the tree. XML_PARSE_NONET keeps the
        // parser off the network.
        xmlDoc* doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
        xmlNode* inf = achaElemento(xmlDocGetRootElement(doc), "infNFe");
        xmlAttr* id = xmlHasProp(inf, BAD_CAST "Id");
        xmlChar* valor = xmlNodeListGetString(doc, id->children, 1);
        // Registers the value as an identifier, since no DTD declares it; without this the "#..."
        // reference made below would find no element.
        xmlAddID(nullptr, doc, valor, id);
        // The text is copied into uri before valor, which libxml2 allocated for the caller, is
        // freed.
        const QByteArray uri = "#" + QByteArray(reinterpret_cast<const char*>(valor));
        xmlFree(valor);
        xmlNode* sig = xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, nullptr);
        // The signature becomes a sibling of infNFe and not its child, so it lies outside the
        // content it signs.
        xmlAddChild(inf->parent, sig);
        xmlNode* ref = xmlSecTmplSignatureAddReference(sig, xmlSecTransformSha1Id, nullptr, BAD_CAST uri.constData(), nullptr);
        xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
        xmlSecTmplReferenceAddTransform(ref, xmlSecTransformInclC14NId);
        // Adds an empty certificate element, which signing fills from the certificate held with
        // the key.
        xmlSecTmplX509DataAddCertificate(xmlSecTmplKeyInfoAddX509Data(xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr)));
        xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
        // The context owns its signKey and destroys it with itself, so it gets a duplicate;
        // handing over chave would leave the next pass with a freed key.
        ctx->signKey = xmlSecKeyDuplicate(chave);
        if (xmlSecDSigCtxSign(ctx, sig) != 0) st.SkipWithError("libxmlsec sign failed");
        xmlSecDSigCtxDestroy(ctx);
        xmlChar* saida = nullptr;
        int n = 0;
        // Writing the document out belongs to the measured work, since our signer also returns
        // finished bytes. The buffer is allocated by libxml2 and goes back through xmlFree.
        xmlDocDumpMemoryEnc(doc, &saida, &n, "UTF-8");
        benchmark::DoNotOptimize(saida);
        xmlFree(saida);
        xmlFreeDoc(doc);
    }
    xmlSecKeyDestroy(chave);
}

// As the chain calls the signer: the certificate named by file and password, the note a file.
void BM_AssinaArquivo20Itens(benchmark::State& st) {
    // Kept in memory because signing overwrites the file, which is restored from here before each
    // pass.
    const QByteArray xml = notaSemAssinatura();
    const QString arq = cenario().dir.filePath(QStringLiteral("arquivo.xml"));
    for (auto _ : st) {
        // Restoring the unsigned file is not part of the measure. It is closed before the clock
        // resumes, so the signer finds the bytes written.
        st.PauseTiming();
        QFile f(arq);
        f.open(QIODevice::WriteOnly);
        f.write(xml);
        f.close();
        st.ResumeTiming();
        AssinadorNFe a;
        if (!a.assina(arq, 2, 1, cenario().a1Moderno, kSenha)) st.SkipWithError(a.erro().toUtf8().constData());
    }
}

}  // namespace

// Five repetitions, reported as aggregates such as mean, median and deviation instead of single
// runs. The two in-process signers are registered side by side, so their figures appear together.
BENCHMARK(BM_AssinaNota20Itens)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LibxmlsecAssina20Itens)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AssinaArquivo20Itens)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CadeiaLocal20Itens)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CadeiaLocal20ItensA1Legado)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Xmlsec1Sign20Itens)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return cavoro::bench::rodaSemJanelas(argc, argv); }
