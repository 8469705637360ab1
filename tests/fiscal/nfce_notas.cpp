/*
 * Puts issued and unissued NFC-e notes in place for tests that work on stored notes. SetUp
 * prepares the program folder and the fake authority; emite then generates, signs, batches,
 * transmits and archives a note through the component and copies the answers into the GR and NF
 * rows, while guardaSemAutorizacao writes rows alone. Rows and XML are tied together by the note
 * number and the access key. TearDown turns problems the authority recorded into test failures and
 * clears the process-wide connection settings.
 */
#include "fiscal/nfce_notas.h"

#include "common/db.h"
#include "common/dates.h"
#include "common/secrets.h"
#include "fiscal/arquivos.h"
#include "fiscal/assinador.h"
#include "fiscal/documento.h"
#include "fiscal/nfe_teste.h"
#include "fiscal/sefaz.h"
#include "fiscal/servicos.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace cavoro::test {

// An unreadable file and an empty one both come back as an empty string, so a caller that must
// tell them apart has to check existence itself.
QString leTexto(const QString& caminho) { return QString::fromUtf8(le(caminho)); }

QString roda(const QString& programa, const QStringList& args, bool* ok) {
    QProcess p;
    p.start(programa, args);
    // Returns false when the program could not start as well as after 60 seconds, so both end with
    // ok false. Whatever was written to standard output is still returned, which makes ok the sign
    // of success, not a non-empty result.
    const bool fim = p.waitForFinished(60000);
    if (ok) *ok = fim && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput());
}

void NfceNotas::SetUp() {
    // The emission chain's folder, plus the event schemas and the DANFE layout.
    QString motivo;
    // A skip returns from SetUp at once, but gtest still runs TearDown, which is why TearDown must
    // cope with a null autoridade.
    if (!emissao.prepara(&motivo)) GTEST_SKIP() << motivo.toStdString();
    QFile::link(schemasEvento(), amb.arquivo(QStringLiteral("Schemas/8g")));
    ASSERT_TRUE(QFile::copy(pastaFonte() + QStringLiteral("/resources/programa/cupom.rpt"), amb.arquivo(QStringLiteral("cupom.rpt"))));
}

void NfceNotas::TearDown() {
    // The list has to be read before the reset below destroys the authority.
    if (autoridade) EXPECT_EQ(autoridade->problemas(), QStringList());
    autoridade.reset();
    // The connection settings outlive the fixture; without this the next test would inherit this
    // one's.
    nfe::defineConexaoSefaz({});
}

NotaEmitida NfceNotas::emite(const QString& numero, int itens, const QString& cpf) {
    using namespace cavoro::nfe;
    NotaEmitida n;
    n.numero = numero;
    DocumentoNFe d;
    preencheNota(d, itens, cpf);
    // Replaces the number preencheNota set. It must happen before gera, because the access key
    // read afterwards contains the note number.
    d.documento().ide.nNF = numero;
    const QString pasta = amb.arquivo(QStringLiteral("NFCE"));
    // EXPECT rather than ASSERT throughout this method: ASSERT returns without a value, which does
    // not compile in a function that returns NotaEmitida. After a failed step the remaining ones
    // therefore still run.
    EXPECT_TRUE(d.gera(pasta)) << d.erro().toStdString();
    n.chave = d.chave();
    const QString arq = QDir(pasta).filePath(n.chave + QStringLiteral(".xml"));
    const QString a1 = amb.arquivo(QStringLiteral("empresa-legado.pfx"));
    const QString senha = guardasegredo(kSenhaA1);
    AssinadorNFe a;
    EXPECT_TRUE(a.assina(arq, 2, 1, a1, senha, {})) << a.erro().toStdString();
    // A six-digit number gives a seven-digit batch number, for example 000042 becomes 0000042.
    const QString lote = QStringLiteral("0") + numero;
    // Runs after the signature and edits the signed file in place by adding the QR group, so
    // gravaAutorizada below reads the same document that went into the batch.
    const QString arquivoLote = loteDaNota(pasta, n.chave, amb.arquivo(QStringLiteral("NFCE_lotes")), lote,
                                           amb.arquivo(QStringLiteral("ErroLog.txt")), &n.qrCode);
    TransmissorNFe t;
    EXPECT_TRUE(t.envia(35, 2, 1, a1, senha, {}, arquivoLote, false)) << t.erro().toStdString();
    n.protocolo = t.protocolo();
    DocumentoNFe aut;
    EXPECT_TRUE(aut.gravaAutorizada(arq, QStringLiteral("4.00"), 2, QStringLiteral("MNFE"), t.chave(), t.dhRecbto(), t.protocolo(),
                                    t.digVal(), t.resultado1(), t.motivo(), amb.arquivo(QStringLiteral("NFCE_autorizadas"))))
        << aut.erro().toStdString();
    n.xml = aut.arquivoAutorizado();

    Db gr = Db::open(arq::cavoro58());
    Money tributos;
    for (int i = 1; i <= itens; ++i) {
        // These values repeat the ones preencheNota puts in the XML, in the program's text form:
        // item 1 has code 000000101, and 2,5 times ,20 gives ,50. Change both places together or
        // rows and document disagree.
        gr.insert(QStringLiteral("GR"), {{QStringLiteral("Codigo"), numero},
                                         {QStringLiteral("data"), QDate(2026, 12, 17)},
                                         {QStringLiteral("A27"), QStringLiteral("%1").arg(100 + i, 9, 10, QChar(u'0'))},
                                         {QStringLiteral("A28"), QStringLiteral("Pão francês %1").arg(i)},
                                         {QStringLiteral("A29"), QStringLiteral("19052090")},
                                         {QStringLiteral("A30"), QStringLiteral("UN")},
                                         {QStringLiteral("CF"), QStringLiteral("5102")},
                                         {QStringLiteral("A31"), QStringLiteral("2,5")},
                                         {QStringLiteral("A32"), QStringLiteral(",20")},
                                         {QStringLiteral("A33"), QStringLiteral(",50")},
                                         {QStringLiteral("ttrib"), QStringLiteral("0,07")}});
        tributos += Money::fromText(u"0,07");
    }
    // Three items give 0,50 x 3 = 1,50, the same amount preencheNota computes for the document's
    // total.
    const QString total = (Money::fromText(u"0,50") * Money::fromInt(itens)).format(u"###,###.00");
    Db nf = Db::open(arq::cavoro56());
    // The protocol goes into NNN, NF1 and ECF3 and also opens nf1dt, so a test that changes one
    // column must consider the others.
    nf.insert(QStringLiteral("NF"), {{QStringLiteral("A1"), numero},
                                     {QStringLiteral("a7"), QStringLiteral("17/12/2026")},
                                     {QStringLiteral("a140"), total},
                                     {QStringLiteral("desconto"), QStringLiteral("0")},
                                     {QStringLiteral("USU"), QString()},
                                     {QStringLiteral("pg"), QString()},
                                     {QStringLiteral("TIMPO"), tributos.format(u"###,##0.00")},
                                     {QStringLiteral("a6"), cpf},
                                     {QStringLiteral("RNFE"), n.chave + QStringLiteral(".xml")},
                                     {QStringLiteral("lote"), lote},
                                     {QStringLiteral("NNN"), n.protocolo},
                                     {QStringLiteral("NF1"), n.protocolo},
                                     {QStringLiteral("dat"), t.dhRecbto()},
                                     {QStringLiteral("dat2"), t.digVal()},
                                     {QStringLiteral("ECF2"), t.chave()},
                                     {QStringLiteral("ECF3"), n.protocolo},
                                     {QStringLiteral("ECF4"), t.dhRecbto()},
                                     {QStringLiteral("ECF5"), t.digVal()},
                                     {QStringLiteral("nf1dt"), n.protocolo + QStringLiteral(" 17/12/2026  10:00")},
                                     {QStringLiteral("TP"), QStringLiteral("Emitido")}});
    return n;
}

// Nothing is generated or sent, so no XML exists for this note and its key and protocol columns
// are left unset. The single item's 5,00 equals the note total.
void NfceNotas::guardaSemAutorizacao(const QString& numero, const QString& data) {
    Db gr = Db::open(arq::cavoro58());
    gr.insert(QStringLiteral("GR"), {{QStringLiteral("Codigo"), numero}, {QStringLiteral("A28"), QStringLiteral("Café")},
                                     {QStringLiteral("A31"), QStringLiteral("1")}, {QStringLiteral("A33"), QStringLiteral("5,00")}});
    Db nf = Db::open(arq::cavoro56());
    nf.insert(QStringLiteral("NF"), {{QStringLiteral("A1"), numero},
                                     {QStringLiteral("a7"), data},
                                     {QStringLiteral("a140"), QStringLiteral("5,00")},
                                     {QStringLiteral("desconto"), QStringLiteral("0")},
                                     {QStringLiteral("TP"), QString()}});
}

}  // namespace cavoro::test
