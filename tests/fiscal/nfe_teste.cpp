/*
 * Supplies the certificates, the sample note and the ready batch that the fiscal tests start from.
 * One PKI is built on first use and shared by the whole run; gravaA1 exports its certificates to
 * disk. A test fills a document with preencheNota, generates and signs it, and then hands its key
 * to loteDaNota, which expects the signed XML to be in the notes folder already. Failures inside
 * loteDaNota are recorded in the running test, and the caller gets an empty path.
 */
#include "fiscal/nfe_teste.h"

#include "fiscal/enderecos.h"
#include "fiscal/lote.h"
#include "fiscal/validador.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace cavoro::test {

PkiNFe::PkiNFe() {
    // Valid both for the tests' fixed clock and for the real one (the TLS handshake uses it).
    const QDateTime desde(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    empresa = pki.emite(QStringLiteral("EMPRESA TESTE LTDA:") + kCnpj, {}, desde, QDateTime::currentDateTimeUtc().addYears(5));
    // The validity ends on 1 January 2025, ahead of the December 2026 date the sample note
    // carries.
    vencido = pki.emite(QStringLiteral("EMPRESA VENCIDA LTDA:") + kCnpj, {}, desde, QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC));
}

const PkiNFe& pkiNFe() {
    // Built by the first call and kept until the process ends, so certificates written by
    // different tests come from the same issuer.
    static PkiNFe p;
    return p;
}

QString gravaA1(const QString& pasta, bool legado, bool vencido) {
    const PkiNFe& p = pkiNFe();
    // The expired certificate wins when choosing the name, while legado still selects its PKCS#12
    // format below. Names are fixed, so a second call for the same name in one folder overwrites
    // the file.
    const QString nome = QDir(pasta).filePath(vencido ? QStringLiteral("vencido.pfx")
                                                      : legado ? QStringLiteral("empresa-legado.pfx")
                                                               : QStringLiteral("empresa.pfx"));
    QFile f(nome);
    f.open(QIODevice::WriteOnly);
    f.write((vencido ? p.vencido : p.empresa).pkcs12(kSenhaA1, legado));
    return nome;
}

QString schemasNFe() { return pastaShared() + QStringLiteral("/nfe-schemas/PL_009"); }
QString schemasEvento() { return pastaShared() + QStringLiteral("/nfe-schemas/evento-canc"); }

void preencheNota(nfe::DocumentoNFe& d, int itens, const QString& cpf) {
    nfe::NFe& n = d.documento();
    n.versao = QStringLiteral("4.00");
    n.ide.cUF = QStringLiteral("35");
    n.ide.cNF = QStringLiteral("0000012");
    n.ide.natOp = QStringLiteral("VENDA");
    n.ide.indPag = QStringLiteral("0");
    n.ide.mod = QStringLiteral("65");
    n.ide.serie = QStringLiteral("1");
    n.ide.nNF = QStringLiteral("000042");
    n.ide.idDest = QStringLiteral("1");
    n.ide.fusoHorario = QStringLiteral("-03:00 Brasília");
    n.ide.dhEmi = QStringLiteral("2026-12-17T10:00:00");
    n.ide.dhSaiEnt = QString();
    n.ide.tpNF = QStringLiteral("1");
    n.ide.cMunFG = QStringLiteral("3550308");
    n.ide.tpImp = QStringLiteral("4");
    n.ide.tpEmis = QStringLiteral("1");
    n.ide.tpAmb = QStringLiteral("2");
    n.ide.finNFe = QStringLiteral("1");
    n.ide.procEmi = QStringLiteral("0");
    n.ide.verProc = QStringLiteral("4.00");
    n.ide.indFinal = QStringLiteral("1");
    n.ide.indPres = QStringLiteral("1");
    n.emitente.CNPJ = QStringLiteral("11.222.333/0001-81");
    n.emitente.xNome = QStringLiteral("Padaria São João Ltda");
    n.emitente.xFant = QStringLiteral("Padaria São João");
    n.emitente.IE = QStringLiteral("111.222.333.444");
    n.emitente.CRT = QStringLiteral("3");
    n.emitente.enderEmit = {QStringLiteral("Rua das Flores"), QStringLiteral("100"), {}, QStringLiteral("Centro"),
                            QStringLiteral("3550308"), QStringLiteral("São Paulo"), QStringLiteral("SP"),
                            QStringLiteral("01001-000"), QStringLiteral("1058"), QStringLiteral("BRASIL"),
                            QStringLiteral("(11) 3333-4444")};
    // Expects digits alone: the length decides, and a punctuated CPF also has 14 characters and
    // would be taken for a CNPJ. Any other length, including the default empty text, leaves the
    // recipient without a document number.
    if (cpf.size() == 14) n.dest.CNPJ = cpf;
    else if (cpf.size() == 11) n.dest.CPF = cpf;
    n.dest.indIEDest = QStringLiteral("9");
    n.dest.enderDest.cPais = QStringLiteral("1058");
    n.dest.enderDest.xPais = QStringLiteral("BRASIL");
    const char* csts[] = {"060", "000", "040", "020", "090", "041"};
    for (int i = 1; i <= itens; ++i) {
        nfe::Det& it = d.documento().adicionaItem();
        it.nItem = QString::number(i);
        it.prod.cProd = QStringLiteral("%1").arg(100 + i, 9, 10, QChar(u'0'));
        it.prod.cEAN = QStringLiteral("SEM GTIN");
        it.prod.xProd = QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
        it.prod.NCM = QStringLiteral("19052090");
        it.prod.CFOP = QStringLiteral("5.102");
        it.prod.uCom = QStringLiteral("UN");
        // Quantities use a comma and prices a point, so the component meets both decimal forms.
        // The line is consistent: 2.5 x 0.20 = 0.50.
        it.prod.qCom = QStringLiteral("2,5");
        it.prod.vUnCom = QStringLiteral("0.20");
        it.prod.vProd = QStringLiteral("0.50");
        it.prod.cEANTrib = QStringLiteral("SEM GTIN");
        it.prod.uTrib = QStringLiteral("UN");
        it.prod.qTrib = QStringLiteral("2,5");
        it.prod.vUnTrib = QStringLiteral("0.20");
        it.prod.vFrete = it.prod.vSeg = it.prod.vDesc = it.prod.vOutro = QStringLiteral("0");
        it.prod.indTot = QStringLiteral("1");
        it.vTotTrib = QStringLiteral("0.07");
        it.ICMS.orig = QStringLiteral("0");
        // Cycles through six tax codes and drops the leading origin digit: item 1 takes "060" and
        // gets "60", item 2 gets "00", and item 7 starts again with "60". More than six items are
        // needed to repeat a code.
        it.ICMS.CST = QString::fromLatin1(csts[(i - 1) % 6]).mid(1, 2);
        it.ICMS.modBC = QStringLiteral("3");
        it.ICMS.pICMS = QStringLiteral("2");
        it.ICMS.vBC = it.ICMS.vICMS = QStringLiteral("0");
        it.PIS = {QStringLiteral("99"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
        it.COFINS = it.PIS;
    }
    // Works in whole cents to avoid rounding: three items are 150, giving 1 and 50, so "1,50"; one
    // item gives "0,50". The padding to two digits keeps a remainder such as 0 as "00".
    const QString total = QString::number(itens * 50 / 100) + u',' + QStringLiteral("%1").arg(itens * 50 % 100, 2, 10, QChar(u'0'));
    // The one payment equals the note total, which is also copied to vProd and vNF below, so the
    // three amounts have to change together.
    n.pag = {{QString(), QStringLiteral("01"), total}};
    n.ISSQNtot = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    n.infRespTec = {QStringLiteral("99.888.777/0001-00"), QStringLiteral("Suporte Cavoro"), QStringLiteral("suporte@cavoro.com.br"),
                    QStringLiteral("(11) 4000-1234"), {}, {}};
    n.ICMSTot = {};
    n.ICMSTot.vProd = n.ICMSTot.vNF = total;
    // Seven cents per item, matching vTotTrib above: 3 items give "0,21" and 15 items give "1,05".
    n.ICMSTot.vTotTrib = QStringLiteral("%1,%2").arg(7 * itens / 100).arg(7 * itens % 100, 2, 10, QChar(u'0'));
    n.modFrete = QStringLiteral("9");
}

QString loteDaNota(const QString& pastaNotas, const QString& chave, const QString& pastaLotes, const QString& numeroLote,
                   const QString& log, QString* qrCode) {
    using namespace cavoro::nfe;
    const QString arq = QDir(pastaNotas).filePath(chave + QStringLiteral(".xml"));
    EnderecosNFCe e;
    const QString qr = textoQrCode(e.enderecoQrCode(35, 2), chave, 2, 1, kCsc);
    // Stored before the first step that can fail, so the caller has the QR text even when the
    // returned path is empty.
    if (qrCode) *qrCode = qr;
    DocumentoNFe q;
    if (!q.adicionaQrCode(arq, qr, e.enderecoConsulta(35, 2, 2))) {
        // Records the failure without leaving the function, which lets it return an empty path
        // instead of aborting as an ASSERT would.
        ADD_FAILURE() << q.erro().toStdString();
        return {};
    }
    ValidadorNFe v;
    // Validation comes after the QR group because that step changes the file; checking earlier
    // would not cover what is sent. The fourth argument is 0 for the note here and 1 for the batch
    // below.
    if (!v.valida(arq, schemasNFe(), log, 0, 3)) {
        ADD_FAILURE() << v.erro().toStdString();
        return {};
    }
    LoteNFe l;
    // Version, number, folder and mode are set before inicia, and the note is added between inicia
    // and grava. The path is read after grava has written the file.
    l.defineVersao(QStringLiteral("4.00"));
    l.defineNumero(numeroLote);
    l.definePastaSaida(pastaLotes);
    l.defineIndSinc(QStringLiteral("1"));
    l.inicia();
    l.adicionaNota(pastaNotas, chave);
    l.grava();
    if (!v.valida(l.arquivo(), schemasNFe(), log, 1, 3)) {
        ADD_FAILURE() << v.erro().toStdString();
        return {};
    }
    return l.arquivo();
}

QByteArray le(const QString& caminho) {
    QFile f(caminho);
    // The result of opening is not examined: readAll on a file that did not open yields no bytes,
    // which is how callers see a missing file.
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

}  // namespace cavoro::test
