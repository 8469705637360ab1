// The DANFE (print table, layout, QR code), the e-mail of the authorised XML and the stored-note
// window, on notes stored the way the emission chain stores them.
#include "cash/arquivos.h"
#include "cash/formas_regras.h"
#include "common/db.h"
#include "common/ui/rights.h"
#include "fiscal/arquivos.h"
#include "fiscal/danfe.h"
#include "fiscal/email2.h"
#include "fiscal/nfce_cadeia.h"
#include "fiscal/nfce_notas.h"
#include "fiscal/nfce_pesquisa.h"
#include "fiscal/nfce_regras.h"
#include "fiscal/nfce_saidas.h"
#include "fiscal/nfce_ver.h"
#include "settings/configuracoes.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace cavoro;
using cavoro::test::NfceNotas;

namespace {

// The stored-note window as the notes list opens it (a double click on the picture cell).
nfce_ver& abreNaLista(const QString& numero) {
    // The search is run again each time, so notes stored since the list was opened are found as
    // well.
    nfce_pesquisa& l = form<nfce_pesquisa>();
    l.pesquisa();
    for (int r = 0; r < l.Grid1->rowCount(); ++r)
        if (l.Grid1->texto(r, 1) == numero) l.abreNota(r, 0);
    // A number that is not in the list opens nothing, and the form returned then does not show
    // that note. Callers must pass a number that is stored and inside the period on screen.
    return form<nfce_ver>();
}

// The PDF's text, and the QR code read back from its picture.
struct PdfLido {
    QString texto, qr;
};
// Text and picture come from separate tools. "-layout" keeps a label and its value on one line,
// which the patterns of the form "label, blanks, value" depend on. The page is also drawn as a PNG
// so that the QR code is read as a scanner would read it, not taken from the data that produced
// it.
PdfLido lePdf(const QString& pdf, const QString& base) {
    PdfLido p;
    p.texto = test::roda(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    bool ok = false;
    // "-singlefile" writes base + ".png" with no page number added, which is the name handed to
    // the reader below. A failure is recorded but does not stop the function; the QR text then
    // comes back without a usable picture.
    test::roda(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base}, &ok);
    EXPECT_TRUE(ok);
    // "--raw" leaves out the symbol type in front of the content, and trimmed removes the final
    // line break, so the result can be compared whole.
    p.qr = test::roda(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), base + QStringLiteral(".png")}).trimmed();
    return p;
}

// A line of the item list: quantity, code, description, unit price and total (unit "UN").
QStringList linhaDaLista(const QString& quant, const QString& codigo, const QString& produto, const QString& valor,
                         const QString& total) {
    // The list is created at full width so that the column constants can be used as indexes;
    // columns not set here stay empty.
    QStringList x(nfce::kColunas);
    x[nfce::cQuant] = quant;
    x[nfce::cCodigo] = codigo;
    x[nfce::cProduto] = produto;
    x[nfce::cUnid] = QStringLiteral("UN");
    x[nfce::cValor] = valor;
    x[nfce::cSubTotal] = total;
    return x;
}

// The 44 digits become 11 groups of four, as the DANFE prints them: a key that begins 35261211
// gives "3526 1211 ...". A shorter key would end in empty groups, seen as trailing blanks.
QString chaveEmGrupos(const QString& chave) {
    QStringList g;
    for (int i = 0; i < 44; i += 4) g << chave.mid(i, 4);
    return g.join(u' ');
}

// One missing tool is enough to return false, and the tests that read a PDF back are then skipped
// instead of failing.
bool temFerramentas() {
    for (const char* f : {"pdftotext", "pdftoppm", "zbarimg"})
        if (QStandardPaths::findExecutable(QLatin1String(f)).isEmpty()) return false;
    return true;
}

}  // namespace

TEST_F(NfceNotas, ReimpressaoDaNotaGuardadaViraPdfComQrCodeLegivel) {
    if (!temFerramentas()) GTEST_SKIP() << "poppler-utils and zbar-tools are needed";
    const test::NotaEmitida n = emite(QStringLiteral("000042"), 3, QStringLiteral("12345678909"));
    nfce_ver& v = abreNaLista(QStringLiteral("000042"));
    EXPECT_EQ(v.A1->text(), QStringLiteral("000042"));
    EXPECT_EQ(v.Grid1->rowCount(), 3);
    EXPECT_EQ(v.tri->text(), QStringLiteral("0,21"));
    EXPECT_EQ(v.TD->text(), QStringLiteral("1,50"));
    const QString pdf = amb.arquivo(QStringLiteral("danfe.pdf"));
    // With a target and a path the reprint writes a file and shows no window, which is what lets
    // the test read the result.
    ASSERT_TRUE(v.reimprime(DestinoDanfe::Pdf, pdf)) << amb.dialogos().ultima().toStdString();

    // The print table: one row per item, the key without ".xml" in A6 and A70.
    {
        Db db = Db::open(arq::danfe());
        // Rows come back in the order they were inserted, so index 1 below is the second item of
        // the note.
        const auto linhas = db.query(QStringLiteral("SELECT * FROM DANFE ORDER BY rowid"));
        ASSERT_EQ(linhas.size(), 3u);
        for (const Row& r : linhas) {
            EXPECT_EQ(r.text(QStringLiteral("A6")), n.chave);
            EXPECT_EQ(r.text(QStringLiteral("A70")), n.chave);
            // The note's total is repeated in each row, not split among the items: all three carry
            // 1,50.
            EXPECT_EQ(r.text(QStringLiteral("V20")), QStringLiteral("1,50"));
            EXPECT_EQ(r.text(QStringLiteral("a12")), QStringLiteral("12345678909"));
        }
        EXPECT_EQ(linhas[1].text(QStringLiteral("P2")), QStringLiteral("000000102"));
        EXPECT_EQ(linhas[1].text(QStringLiteral("P3")), QStringLiteral("Pão francês 2"));
    }
    // The base has no extension, since the picture tool adds ".png" to it.
    const PdfLido p = lePdf(pdf, amb.arquivo(QStringLiteral("danfe")));
    for (const QString& t : {QStringLiteral("Padaria São João Ltda"), QStringLiteral("CNPJ: 11.222.333/0001-81"),
                             QStringLiteral("DANFE NFC-e"), QStringLiteral("Pão francês 3"),
                             QStringLiteral("CONSUMIDOR - CPF 123.456.789-09"), chaveEmGrupos(n.chave), QStringLiteral("17/12/2026")})
        EXPECT_TRUE(p.texto.contains(t)) << t.toStdString() << "\n" << p.texto.toStdString();
    EXPECT_TRUE(p.texto.contains(QRegularExpression(QStringLiteral("VALOR TOTAL R\\$\\s+1,50")))) << p.texto.toStdString();
    EXPECT_TRUE(p.texto.contains(QRegularExpression(QStringLiteral("QTD. TOTAL DE ITENS\\s+3"))));
    // The protocol, date and time must stand on one line of the page, with any number of blanks
    // between them.
    EXPECT_TRUE(p.texto.contains(QRegularExpression(n.protocolo + QStringLiteral("\\s+17/12/2026\\s+10:00"))));
    // The comparison is for equality, so one wrong character in the printed address or its
    // parameters fails the test.
    EXPECT_EQ(p.qr, n.qrCode);
    // The window's own reprint opens the preview.
    QString preview;
    // The hook records the class of the window shown as modal, which proves that the preview
    // opened without anyone having to close it.
    amb.dialogos().aoModal = [&](QWidget* w) { preview = QString::fromLatin1(w->metaObject()->className()); };
    EXPECT_TRUE(v.reimprime());
    EXPECT_EQ(preview, QStringLiteral("QPrintPreviewDialog"));
    descarrega<nfce_pesquisa>();
    descarrega<nfce_ver>();
}

TEST_F(NfceNotas, DanfeDaEmissaoTestaAAutorizacaoEUsaOHorarioDaSefaz) {
    if (!temFerramentas()) GTEST_SKIP() << "poppler-utils and zbar-tools are needed";
    const test::NotaEmitida n = emite(QStringLiteral("000007"), 2);
    // The chain form's state after this note's authorisation, as its print button hands it over.
    nfce::ListaItens l;
    // The quantities and prices agree with the totals: 2,5 x ,20 = ,50 and 1 x ,50 = ,50, together
    // 1,00. Values below one are written without the leading zero.
    l.linhas = {linhaDaLista(QStringLiteral("2,5"), QStringLiteral("101"), QStringLiteral("Pão"), QStringLiteral(",20"), QStringLiteral(",50")),
                linhaDaLista(QStringLiteral("1"), QStringLiteral("102"), QStringLiteral("Leite"), QStringLiteral(",50"), QStringLiteral(",50"))};
    l.VLR = QStringLiteral("1,00");
    nfce::CadeiaNfce c(l);
    c.A1 = n.numero;
    c.SERIE = QStringLiteral("1");
    c.RNFE = n.chave + QStringLiteral(".xml");
    c.T2 = c.NF1 = n.protocolo;
    // The time differs from the 10:00 of the test's clock, so the printed line shows which of the
    // two was used.
    c.DAT = QStringLiteral("2026-12-17T09:58:31-03:00");
    EmissaoDanfe e = nfce::emissaoDanfe(c);
    const QString pdf = amb.arquivo(QStringLiteral("emissao.pdf"));
    // Without an authorisation the click prints nothing and leaves the table alone.
    EXPECT_FALSE(imprimeDanfeEmissao(QString(), e, DestinoDanfe::Pdf, pdf));
    EXPECT_EQ(amb.dialogos().ultima(), QStringLiteral("NFC-e não foi autorizada, verifique."));
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_TRUE(imprimeDanfeEmissao(n.protocolo, e, DestinoDanfe::Pdf, pdf)) << amb.dialogos().ultima().toStdString();
    Db db = Db::open(arq::danfe());
    const auto linhas = db.query(QStringLiteral("SELECT * FROM DANFE"));
    ASSERT_EQ(linhas.size(), 2u);
    // The row takes 09:58 from the authority's stamp and drops the seconds. Two blanks separate
    // date and time.
    EXPECT_EQ(linhas[0].text(QStringLiteral("nf1")), n.protocolo + QStringLiteral(" 17/12/2026  09:58"));
    EXPECT_EQ(linhas[0].text(QStringLiteral("TIMPO")), QStringLiteral("0"));
    // No consumer was given to the chain, so the column must be empty and not hold a leftover from
    // another print.
    EXPECT_EQ(linhas[0].text(QStringLiteral("A12")), QString());
    EXPECT_EQ(linhas[0].text(QStringLiteral("x5")), QStringLiteral("CNPJ: 11.222.333/0001-81"));
    const PdfLido p = lePdf(pdf, amb.arquivo(QStringLiteral("emissao")));
    EXPECT_TRUE(p.texto.contains(QStringLiteral("Leite")));
    EXPECT_EQ(p.qr, n.qrCode);
    // Printing again leaves only that print's rows.
    e.itens.pop_back();
    ASSERT_TRUE(imprimeDanfeEmissao(n.protocolo, e, DestinoDanfe::Pdf, pdf));
    // The connection opened before the second print is used again, and it must see the rows that
    // print stored.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM DANFE")).toInt(), 1);
}

TEST_F(NfceNotas, EmailLevaOXmlAutorizadoIntacto) {
    const test::NotaEmitida n = emite(QStringLiteral("000123"), 1);
    QStringList chamada;
    // The mail starter is replaced by one that records the program and its arguments in a single
    // list, so nothing is launched and chamada[0] is the program. An empty list later proves that
    // it was not called.
    defineSaidasNfce({{}, [&](const QString& p, const QStringList& a) {
                          chamada = QStringList{p} + a;
                          return true;
                      }});
    // The chain form's state after this note's authorisation, as its e-mail button hands it over.
    nfce::ListaItens lista;
    lista.VLR = QStringLiteral(",50");
    nfce::CadeiaNfce c(lista);
    c.A1 = n.numero;
    c.RNFE = n.chave + QStringLiteral(".xml");
    c.T2 = c.NF1 = n.protocolo;
    c.DD1 = QStringLiteral("Padaria São João Ltda");
    c.DD5 = QStringLiteral("11222333000181");
    DadosEmail d = nfce::dadosEmail(c);
    EXPECT_EQ(d.chave, n.chave);
    // The moment is fixed so that the Date header and the date in the body can be compared as
    // exact text.
    d.quando = QDateTime(QDate(2026, 12, 17), QTime(10, 5, 9));
    const QString eml = amb.arquivo(QStringLiteral("email2.eml"));

    // No authorisation, a cancelled box, a list of addresses: nothing written, nothing started.
    EXPECT_FALSE(enviaEmailXml(QString(), d));
    EXPECT_EQ(amb.dialogos().ultima(), QStringLiteral("Venda não foi autorizada, verifique."));
    // The calls below use up one entry each: a cancelled box, two addresses, and an address with a
    // name. All three must fail before the message file is written.
    amb.dialogos().entradas = {std::nullopt, QStringLiteral("a@b.com, c@d.com"), QStringLiteral("Ana <ana@loja.com.br>")};
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(enviaEmailXml(n.protocolo, d));
    EXPECT_FALSE(QFile::exists(eml));
    EXPECT_TRUE(chamada.isEmpty());

    amb.dialogos().entradas = {QStringLiteral("cliente@exemplo.com.br")};
    QString ema;
    ASSERT_TRUE(enviaEmailXml(n.protocolo, d, &ema)) << amb.dialogos().ultima().toStdString();
    EXPECT_EQ(ema, QStringLiteral("cliente@exemplo.com.br"));
    // The arguments are indexed next, so a short list must end the test here.
    ASSERT_GE(chamada.size(), 8);
    EXPECT_EQ(chamada[0], QStringLiteral("xdg-email"));
    EXPECT_TRUE(chamada.contains(QStringLiteral("--attach")));
    // The mail program is given the stored XML itself as the attachment, not the message file
    // written beside it.
    EXPECT_EQ(chamada[chamada.indexOf(QStringLiteral("--attach")) + 1], n.xml);
    EXPECT_EQ(chamada.last(), QStringLiteral("cliente@exemplo.com.br"));

    QFile f(eml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bruto = f.readAll();
    // The HTML part in quoted-printable, its soft line breaks taken out.
    const QByteArray html = QByteArray(bruto).replace("=\r\n", "");
    EXPECT_FALSE(bruto.contains("\n\n"));  // CR LF everywhere
    // Splitting at LF leaves the CR at the end of each piece, which the loop checks. The piece
    // after the last LF has no CR, so the loop stops one short of it.
    const QList<QByteArray> l = bruto.split('\n');
    for (int i = 0; i + 1 < l.size(); ++i) {
        EXPECT_TRUE(l[i].endsWith('\r')) << i;
        // The 78 includes the CR, so a line may hold at most 77 characters of its own.
        EXPECT_LE(l[i].size(), 78) << i;
    }
    // Counts lines from 1 and drops the CR, so the expectations below read like the message
    // itself.
    const auto linha = [&](int i) { return QString::fromLatin1(l[i - 1].chopped(1)); };
    EXPECT_EQ(linha(1), QStringLiteral("To: \"cliente@exemplo.com.br\""));
    // In an encoded header "_" stands for a blank and "=FA" is the Latin-1 byte of "ú", so the
    // subject reads "NFC-e - Número: 000123".
    EXPECT_EQ(linha(2), QStringLiteral("Subject:=?ISO-8859-1?Q?NFC-e_-_N=FAmero:_000123?="));
    // The last five characters, the zone offset, depend on the machine. They are copied from the
    // line itself and so are not tested.
    EXPECT_EQ(linha(3), QStringLiteral("Date: Thu, 17 Dec 2026 10:05:09 ") + linha(3).right(5));
    EXPECT_EQ(linha(9), QStringLiteral("X-Unsent: 1"));
    EXPECT_TRUE(html.contains("Chave de acesso:   " + n.chave.toLatin1() + "<BR><BR>"));
    EXPECT_TRUE(html.contains("Data de Emiss=E3o: 17/12/2026 - 10:05:09</b><BR><BR>"));
    EXPECT_TRUE(bruto.contains("Este documento s=F3 poder=E1 ser visualizado"));
    const QByteArray nome = "NFCE_" + n.chave.toLatin1() + ".xml";
    EXPECT_TRUE(bruto.contains("   name=\"" + nome + "\"\r\n"));
    EXPECT_TRUE(bruto.contains("   filename=\"" + nome + "\"\r\n"));
    // The attachment: base64 lines up to the empty line before the closing delimiter.
    const qsizetype ini = bruto.indexOf("filename=\"" + nome + "\"\r\n\r\n");
    ASSERT_GT(ini, 0);
    // The search starts from the header found above, because earlier parts of the message have
    // empty lines of their own. Adding 4 steps over the CR LF pairs.
    const qsizetype corpo = bruto.indexOf("\r\n\r\n", ini) + 4;
    const qsizetype fim = bruto.indexOf("\r\n\r\n------=_NextPart_000_0008_01C02C02.AC122180--\r\n", corpo);
    ASSERT_GT(fim, corpo);
    QFile x(n.xml);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    // The attachment must give back the stored document byte for byte; comparing the XML by
    // meaning would miss a changed blank or line end.
    EXPECT_EQ(QByteArray::fromBase64(bruto.mid(corpo, fim - corpo).replace("\r\n", "")), x.readAll());
    EXPECT_TRUE(bruto.endsWith("------=_NextPart_000_0008_01C02C02.AC122180--\r\n\r\n"));

    // A mail library reads the same message: two parts, the attachment decoding to the document.
    if (!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        // The summary goes out through the text layer and the document through the binary one. The
        // flush between them keeps the summary first, since the binary write would otherwise
        // overtake the buffered text.
        const QString py = QStringLiteral(
            "import email,sys\n"
            "m=email.message_from_bytes(open(sys.argv[1],'rb').read())\n"
            "p=m.get_payload()\n"
            "a=[x for x in m.walk() if x.get_filename()]\n"
            "print(len(p), p[0].get_content_type(), len(p[0].get_payload()), a[0].get_filename())\n"
            "sys.stdout.flush()\n"
            "sys.stdout.buffer.write(a[0].get_payload(decode=True))\n");
        const QString saida = test::roda(QStringLiteral("python3"), {QStringLiteral("-c"), py, eml});
        // The output is cut at its first line break: the summary stands before it and the decoded
        // document after it.
        const QString primeira = saida.section(u'\n', 0, 0);
        // The message has two parts at the top, and the first of them holds two alternative
        // versions of the text. The attachment keeps the name checked above.
        EXPECT_EQ(primeira, QStringLiteral("2 multipart/alternative 2 ") + QString::fromLatin1(nome));
        // The file was read to its end for the earlier comparison, so it must be rewound or the
        // expected content would be empty.
        x.seek(0);
        EXPECT_EQ(saida.section(u'\n', 1).toUtf8(), x.readAll());
    }
    // The starter refers to the local chamada, so it must not stay installed after the test
    // returns.
    defineSaidasNfce({});
}

TEST_F(NfceNotas, ExclusaoSoDeNotaNuncaAutorizada) {
    const test::NotaEmitida n = emite(QStringLiteral("000010"), 2);
    guardaSemAutorizacao(QStringLiteral("000011"));
    guardaSemAutorizacao(QStringLiteral("000012"));
    {
        Db db = Db::open(arq::cavoro56());
        // Note 000012 has no protocol but is marked as cancelled, so its refusal below must come
        // from the mark alone.
        db.update(QStringLiteral("NF"), {{QStringLiteral("TP"), QStringLiteral("Cancelada")}}, QStringLiteral("A1 = ?"), {QStringLiteral("000012")});
    }
    // Opens the database at each call, so the count reflects what the form has just stored or
    // deleted.
    const auto conta = [](const FileLayout& f, const QString& sql, const QString& n) {
        Db db = Db::open(f);
        return db.scalar(sql, {n}).toInt();
    };
    // The authorised and the cancelled note: refused before any question, nothing deleted.
    for (const QString& num : {QStringLiteral("000010"), QStringLiteral("000012")}) {
        nfce_ver& v = abreNaLista(num);
        // Emptied so that a size of 1 after apaga proves that the refusal was the only dialog,
        // with no question before it.
        amb.dialogos().mensagens.clear();
        v.apaga();
        ASSERT_EQ(amb.dialogos().mensagens.size(), 1u);
        EXPECT_TRUE(amb.dialogos().ultima().contains(QStringLiteral("não pode ser apagada"))) << amb.dialogos().ultima().toStdString();
        EXPECT_EQ(conta(arq::cavoro56(), QStringLiteral("SELECT count(*) FROM NF WHERE A1 = ?"), num), 1);
    }
    // The items are kept in another database than the note, so they are counted separately: both
    // items of the refused note must still be there.
    EXPECT_EQ(conta(arq::cavoro58(), QStringLiteral("SELECT count(*) FROM GR WHERE Codigo = ?"), n.numero), 2);

    // A note never transmitted: the warning, the question (No keeps it), then Yes deletes both.
    nfce_ver& v = abreNaLista(QStringLiteral("000011"));
    amb.dialogos().mensagens.clear();
    // The answer is No. The note must survive even though the warning and the question were both
    // shown.
    amb.dialogos().respostas = {false};
    v.apaga();
    EXPECT_EQ(amb.dialogos().textos(), (QStringList{QStringLiteral("Atenção: Nunca apague uma  NFC-e emitida em ambiente de Produção."),
                                                    QStringLiteral("Confirma exclusão?")}));
    EXPECT_EQ(conta(arq::cavoro56(), QStringLiteral("SELECT count(*) FROM NF WHERE A1 = ?"), QStringLiteral("000011")), 1);
    // Without the right to delete, nothing goes.
    Sessao::atual().defineUsuario(QStringLiteral("CAIXA"));
    // The user may do what the grid does not deny; here the right to delete fiscal notes is set to
    // "NÃO". No answer is queued, because the refusal must replace the question.
    Sessao::atual().preencheGrade({{QStringLiteral("NOTA FISCAL"), QStringLiteral("APAGAR"), QStringLiteral("NÃO")}});
    v.apaga();
    EXPECT_EQ(amb.dialogos().ultima(), mensagemRecusa(QStringLiteral("CAIXA")));
    // The session is shared by the whole process. Unless it is cleared, the denied right would
    // also block the deletion below and carry on into later tests.
    Sessao::atual().limpa();
    amb.dialogos().respostas = {true};
    v.apaga();
    EXPECT_EQ(amb.dialogos().ultima(), QStringLiteral("Operação realizada com sucesso."));
    EXPECT_EQ(conta(arq::cavoro56(), QStringLiteral("SELECT count(*) FROM NF WHERE A1 = ?"), QStringLiteral("000011")), 0);
    EXPECT_EQ(conta(arq::cavoro58(), QStringLiteral("SELECT count(*) FROM GR WHERE Codigo = ?"), QStringLiteral("000011")), 0);
    // Deleting note 000011 must remove only its own items; the two of note 000010 remain.
    EXPECT_EQ(conta(arq::cavoro58(), QStringLiteral("SELECT count(*) FROM GR WHERE Codigo = ?"), n.numero), 2);
    descarrega<nfce_pesquisa>();
}

TEST(Danfe, LinhasDeCnpjEDeAutorizacao) {
    EXPECT_EQ(linhaCnpj(QStringLiteral("11222333000181")), QStringLiteral("CNPJ: 11.222.333/0001-81"));
    // A number that is already punctuated gives the same line as the bare 14 digits. One of
    // another length, such as "123", is printed as it stands.
    EXPECT_EQ(linhaCnpj(QStringLiteral("11.222.333/0001-81")), QStringLiteral("CNPJ: 11.222.333/0001-81"));
    EXPECT_EQ(linhaCnpj(QStringLiteral("123")), QStringLiteral("CNPJ: 123"));
    // The reserve date and time differ from those of the stamp, so each result shows its source.
    // The stamp wins when present, with its hour as written and not shifted by the "-03:00"; an
    // empty stamp gives the reserve.
    const QDateTime reserva(QDate(2026, 12, 16), QTime(14, 5));
    EXPECT_EQ(linhaAutorizacao(QStringLiteral("135"), QStringLiteral("2026-12-17T09:58:31-03:00"), reserva), QStringLiteral("135 17/12/2026  09:58"));
    EXPECT_EQ(linhaAutorizacao(QStringLiteral("135"), QString(), reserva), QStringLiteral("135 16/12/2026  14:05"));
    EXPECT_TRUE(emailValido(QStringLiteral("ana.souza+nfce@loja.com.br")));
    // Only a single bare address passes. The last case carries a line break, which would start a
    // further header line in the message file.
    for (const char* e : {"", "ana", "ana@loja", "a@b.com,c@d.com", "Ana <a@b.com>", "a b@c.com", "a@b.com\r\nBcc: x@y.com"})
        EXPECT_FALSE(emailValido(QString::fromLatin1(e))) << e;
}

TEST_F(NfceNotas, DanfeDaEmissaoTrazChaveConsultaPagamentosConsumidorEAvisoDeHomologacao) {
    if (!temFerramentas()) GTEST_SKIP() << "poppler-utils and zbar-tools are needed";
    {
        // The payment form is registered before the sale is stored, and the block closes the
        // connection before the sale is made.
        Db formas = Db::open(arq::cavoro10());
        formas::gravaForma(formas, QStringLiteral("Cartão de Débito"), QStringLiteral("Caixa"));
    }
    struct Caso {
        const char* ambiente;
        const char* cpf;
        bool homologacao;
        const char* url;
    } casos[] = {
        {"Homologação", "52998224725", true, "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica"},
        {"Produção", "", false, "https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica"},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.ambiente);
        // Only the environment is written again. The chain reads it from the settings, so this
        // must come before the chain runs.
        gravaNfce({{QStringLiteral("amb"), QString::fromUtf8(caso.ambiente)}});
        // 3 x 10,00 less 3,00 of discount; 10,00 by debit card and 50,00 handed over in cash.
        const QString venda = test::salvaVenda(
            {{QStringLiteral("000001"), QStringLiteral("Pão de mel"), QStringLiteral("3"), QStringLiteral("10,00")}},
            {{QStringLiteral("Cartão de Débito"), QStringLiteral("10,00")}, {QStringLiteral("Dinheiro"), QStringLiteral("50,00")}},
            QStringLiteral("3,00"));
        nfce::ListaItens l;
        // The items, discount and payments are taken from the stored sale, so the figures on the
        // page have gone through the database and were not set by hand.
        nfce::preencheDaVenda(l, venda);
        l.meucpf = QString::fromLatin1(caso.cpf);
        nfce::CadeiaNfce c(l);
        // The whole chain runs here, request included, unlike the tests above that fill its fields
        // by hand. The print needs its protocol and key, so any other outcome ends the test.
        ASSERT_EQ(c.executa(), nfce::Fim::Autorizada) << amb.dialogos().textos().join(u'|').toStdString();
        // Each round writes a file of its own, danfe1 and then danfe2, so the second cannot pass
        // by reading the first one's output.
        const QString pdf = amb.arquivo(QStringLiteral("danfe%1.pdf").arg(++n));
        ASSERT_TRUE(imprimeDanfeEmissao(c.T2, nfce::emissaoDanfe(c), DestinoDanfe::Pdf, pdf)) << amb.dialogos().ultima().toStdString();
        const PdfLido p = lePdf(pdf, amb.arquivo(QStringLiteral("danfe%1").arg(n)));
        // The first 44 characters are the key; what follows is the ".xml" ending.
        const QString chave = c.RNFE.left(44);
        // Takes a pattern, not plain text. Text with dots or other special characters must be
        // escaped by the caller, and on failure the whole page text is reported beside the
        // pattern.
        auto tem = [&](const QString& padrao) {
            EXPECT_TRUE(p.texto.contains(QRegularExpression(padrao))) << padrao.toStdString() << "\n" << p.texto.toStdString();
        };
        tem(QRegularExpression::escape(chaveEmGrupos(chave)));
        tem(QStringLiteral("Consulte pela Chave de Acesso em"));
        tem(QRegularExpression::escape(QString::fromLatin1(caso.url)));
        tem(QStringLiteral("VALOR TOTAL R\\$\\s+30,00"));
        tem(QStringLiteral("Desconto R\\$\\s+3,00"));
        // 3 x 10,00 = 30,00, and 30,00 - 3,00 of discount = 27,00. The three amounts are printed
        // on separate lines.
        tem(QStringLiteral("Valor a pagar R\\$\\s+27,00"));
        tem(QStringLiteral("FORMA DE PAGAMENTO\\s+VALOR PAGO R\\$"));
        tem(QStringLiteral("Cartão de Débito\\s+10,00"));
        tem(QStringLiteral("Dinheiro\\s+50,00"));
        // 10,00 by card and 50,00 in cash make 60,00, and 60,00 - 27,00 = 33,00 of change. The
        // cash line shows the 50,00 handed over, not the 17,00 that was still due.
        tem(QStringLiteral("Troco R\\$\\s+33,00"));
        tem(caso.homologacao ? QStringLiteral("CONSUMIDOR - CPF 529.982.247-25") : QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO"));
        // The comparison works both ways: the notice must be on the page in the test environment
        // and must be absent in production.
        EXPECT_EQ(p.texto.contains(QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL")), caso.homologacao);
        tem(QRegularExpression::escape(c.T2) + QStringLiteral("\\s+17/12/2026"));
        // The QR code read back from the picture is the note's, with the environment's address.
        EXPECT_EQ(p.qr, qrCodeDaNota(chave));
        EXPECT_TRUE(p.qr.startsWith(caso.homologacao ? QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/")
                                                     : QStringLiteral("https://www.nfce.fazenda.sp.gov.br/")))
            << p.qr.toStdString();
    }
}
