/*
 * Prepares the e-mail that delivers an authorised NFC-e to the customer; it hands the message over
 * and does not send it. enviaEmailXml() asks for the address, reads the authorised XML and has
 * montaEmail() build a complete MIME message, which is saved as email2.eml. It then starts
 * xdg-email with a plain-text body and the XML file itself, so the saved message is a second form
 * of the same e-mail. The helpers at the top encode headers, dates and body lines, working in
 * ISO-8859-1.
 */
#include "fiscal/email2.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/ui/dialogs.h"
#include "common/programfolder.h"
#include "fiscal/nfce_regras.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

namespace cavoro {

namespace {

// A boundary must not occur inside the parts it separates. The "=" in it ensures that:
// quoted-printable writes "=" as "=3D", and base64 has no "-".
const QByteArray kFronteira = "----=_NextPart_000_0008_01C02C02.AC122180";
// The inner part needs a boundary of its own: with the outer one, the inner closing delimiter
// would end the whole message and readers would drop the attachment.
const QByteArray kFronteiraInterna = "----=_NextPart_001_0008_01C02C02.AC122180";

// A text in ISO-8859-1 (characters outside it become "?").
QByteArray latin1(const QString& s) {
    QByteArray b;
    b.reserve(s.size());
    for (QChar c : s) b.append(c.unicode() < 256 ? char(c.unicode()) : '?');
    return b;
}

// Quoted-printable of one line (soft breaks keep lines under 76 characters).
QByteArray qp(const QString& linha) {
    QByteArray out, atual;
    const QByteArray b = latin1(linha);
    for (int i = 0; i < b.size(); ++i) {
        const uchar c = uchar(b[i]);
        QByteArray pedaco;
        const bool ultimo = i == b.size() - 1;
        // A blank at the end of the line is written as "=20", because mail transport may strip
        // trailing blanks. "=" itself is escaped as it opens an escape.
        if ((c >= 33 && c <= 126 && c != '=') || (c == ' ' && !ultimo)) pedaco = QByteArray(1, char(c));
        else pedaco = "=" + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        // Up to 75 characters plus the "=" of the soft break make 76, the limit of the encoding.
        // An escape such as "=E9" is added as one piece, so a break cannot split it.
        if (atual.size() + pedaco.size() > 75) {
            out += atual + "=\r\n";
            atual.clear();
        }
        atual += pedaco;
    }
    return out + atual;
}

// An encoded word for a header text that leaves ASCII.
QByteArray cabecalho(const QString& s) {
    bool ascii = true;
    for (QChar c : s) ascii = ascii && c.unicode() < 128;
    if (ascii) return s.toLatin1();
    // In this encoding "_" stands for a blank, so a real "_" has to be escaped, as do "=" and "?",
    // which delimit the word. "Número: 12" becomes "=?ISO-8859-1?Q?N=FAmero:_12?=".
    QByteArray out = "=?ISO-8859-1?Q?";
    for (char ch : latin1(s)) {
        const uchar c = uchar(ch);
        if (c == ' ') out += '_';
        else if (c >= 33 && c <= 126 && c != '=' && c != '?' && c != '_') out += char(c);
        else out += "=" + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
    }
    return out + "?=";
}

// The date header as mail readers parse it: "Thu, 17 Dec 2026 10:00:00 -0300".
QByteArray dataRfc(const QDateTime& t) {
    // The sign is taken from the total and the parts from its absolute value. For -10800 seconds
    // min is -180, giving "-", 03 and 00. The C locale keeps day and month names in English
    // whatever the system language.
    const int min = t.offsetFromUtc() / 60;
    const QString zona = QStringLiteral("%1%2%3").arg(QChar(min < 0 ? u'-' : u'+')).arg(qAbs(min) / 60, 2, 10, QChar(u'0')).arg(qAbs(min) % 60, 2, 10, QChar(u'0'));
    return (QLocale(QLocale::C).toString(t, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zona).toLatin1();
}

}  // namespace

bool emailValido(const QString& endereco) {
    // Accepts one bare address: blanks, commas and display names do not match. The domain needs at
    // least one dot, and its labels may not start or end with a hyphen.
    static const QRegularExpression re(QStringLiteral(R"(^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$)"));
    return endereco.size() <= 254 && re.match(endereco).hasMatch();
}

// The message is nested: the outer multipart holds the inner one, with the text and HTML versions,
// followed by the XML attachment. It is collected as a list of lines, and each line gets its CRLF
// at the end.
QByteArray montaEmail(const DadosEmail& d, const QByteArray& xml) {
    const QString F = QStringLiteral("<FONT FACE=ARIAL SIZE=2>&nbsp");
    const QString G = QStringLiteral("<FONT FACE=ARIAL SIZE=2><b>&nbsp");
    const QByteArray delim = "--" + kFronteira, fim = "--" + kFronteira + "--";
    const QByteArray delimI = "--" + kFronteiraInterna, fimI = "--" + kFronteiraInterna + "--";
    const QString anexo = QStringLiteral("NFCE_") + d.chave + QStringLiteral(".xml");
    QList<QByteArray> l;
    // The first empty entry ends the headers, and within each part an empty entry separates its
    // headers from its content, so these entries are not mere spacing. "X-Unsent: 1" makes mail
    // programs that know it open the file as a draft.
    l << "To: \"" + d.destinatario.toLatin1() + "\""
      << "Subject:" + cabecalho(QStringLiteral("NFC-e - Número: ") + d.numero)
      << "Date: " + dataRfc(d.quando)
      << "MIME-Version: 1.0"
      << "Content-Type: multipart/mixed;"
      << "          boundary=\"" + kFronteira + "\""
      << "X-Priority: 3"
      << "X-MSMail-Priority: Normal"
      << "X-Unsent: 1"
      << "X-MimeOLE: Produced By " + latin1(d.produtor)
      << ""
      << "This is a multi-part message in MIME format."
      << ""
      << delim
      << "Content-Type: multipart/alternative;"
      << "          boundary=\"" + kFronteiraInterna + "\""
      << ""
      << ""
      << delimI
      << "Content-Type: text/plain;"
      << "          charset=\"iso-8859-1\""
      << "Content-Transfer-Encoding: quoted-printable"
      << ""
      << qp(QStringLiteral("Este documento só poderá ser visualizado com a opção de HTML ativada."))
      << ""
      << delimI
      << "Content-Type: text/html;"
      << "          charset=\"iso-8859-1\""
      << "Content-Transfer-Encoding: quoted-printable"
      << "";
    const QStringList html{
        QStringLiteral("<html><head></head>"),
        QStringLiteral("<body>"),
        F + QStringLiteral("Prezado Cliente;<BR><BR>"),
        F + QStringLiteral("Este e-mail foi gerado durante o processo de emissão da NFC-e citada abaixo e remetida a você conforme legislação em vigor.<br><BR><BR>"),
        G + QStringLiteral("Chave de acesso:   ") + d.chave + QStringLiteral("<BR><BR>"),
        G + QStringLiteral("Protocolo de autorização: ") + d.protocolo + QStringLiteral("<BR><BR>"),
        G + QStringLiteral("Data de Emissão: ") + mostraData(d.quando.date()) + QStringLiteral(" - ") +
            d.quando.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("</b><BR><BR>"),
        G + QStringLiteral("Natureza da Operação: Venda </b><BR><BR>"),
        G + QStringLiteral("Total NFC-e R$: ") + d.total.toHtmlEscaped() + QStringLiteral("</b><BR><BR><BR>"),
        F + QStringLiteral("Você poderá consultá-la através do site Portal da NFC-e<BR><br>"),
        F + QStringLiteral("Qualquer dúvida estamos a disposição.<BR><br>"),
        F + QStringLiteral("Atenciosamente.<BR>"),
        F + d.DD1.toHtmlEscaped() + QStringLiteral("<BR>"),
        F + d.DD2.toHtmlEscaped() + QStringLiteral("<BR>"),
        F + d.DD3.toHtmlEscaped() + QStringLiteral("<BR>"),
        F + d.DD4.toHtmlEscaped() + QStringLiteral("<BR>"),
        F + QStringLiteral("CNPJ: ") + d.DD5.toHtmlEscaped() + QStringLiteral("<BR>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    // Each entry is encoded separately, so it ends in a real line break while qp() folds the long
    // ones with soft breaks.
    for (const QString& h : html) l << qp(h);
    // The inner multipart has to be closed before the outer delimiter opens the attachment.
    l << "" << fimI << "" << delim << "Content-Type: text/xml;"
      << "   name=\"" + anexo.toLatin1() + "\""
      << "Content-Transfer-Encoding: base64"
      << "Content-Disposition: attachment;"
      << "   filename=\"" + anexo.toLatin1() + "\""
      << "";
    const QByteArray b64 = xml.toBase64();
    // MIME allows at most 76 characters in a base64 line.
    for (qsizetype i = 0; i < b64.size(); i += 76) l << b64.mid(i, 76);
    l << "" << fim << "";
    QByteArray out;
    for (const QByteArray& x : l) out += x + "\r\n";
    out.chop(2);  // the last element is the empty last line
    return out + "\r\n";
}

// Returns true once the mail program was started, which does not tell whether the user sent the
// message. Failures show a message, except when the user gives up at the question.
bool enviaEmailXml(const QString& T2, DadosEmail d, QString* ema) {
    if (T2.isEmpty()) {
        msg(QStringLiteral("Venda não foi autorizada, verifique."));
        return false;
    }
    const auto resposta = dialogs().entrada(QStringLiteral("Digite o e-mail do cliente: "), QStringLiteral("Envio por e-mail"));
    // Cancelling and an empty answer end quietly. An answer of blanks goes on and is refused as an
    // invalid address below.
    if (!resposta || resposta->isEmpty()) return false;
    const QString endereco = resposta->trimmed();
    if (!emailValido(endereco)) {
        msg(QStringLiteral("O e-mail \"%1\" não é válido. Digite um único endereço, como cliente@exemplo.com.br.").arg(*resposta));
        return false;
    }
    // The caller receives the address as soon as it is valid, even if a later step fails.
    if (ema) *ema = endereco;
    d.destinatario = endereco;
    if (!d.quando.isValid()) d.quando = agora();
    const QString xmlArq = arquivoAutorizado(d.chave);
    QFile f(xmlArq);
    // The length is tested first, so a key without 44 characters is refused before the file is
    // opened; both cases share one message.
    if (d.chave.size() != 44 || !f.open(QIODevice::ReadOnly)) {
        msg(QStringLiteral("O XML autorizado desta NFC-e não foi encontrado (%1). O e-mail não foi preparado.")
                .arg(QDir::toNativeSeparators(xmlArq)));
        return false;
    }
    const QByteArray xml = f.readAll();
    const QString eml = caminho(QStringLiteral("email2.eml"));
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
    // leaves an earlier message as it was.
    QSaveFile s(eml);
    if (!s.open(QIODevice::WriteOnly) || s.write(montaEmail(d, xml)) < 0 || !s.commit()) {
        msg(QStringLiteral("Não foi possível gravar a mensagem %1: %2").arg(QDir::toNativeSeparators(eml), s.errorString()));
        return false;
    }
    const QString corpo = QStringLiteral("Prezado Cliente,\n\nSegue em anexo o XML da NFC-e número %1.\nChave de acesso: %2\n"
                                         "Protocolo de autorização: %3\nTotal NFC-e R$: %4\n\nAtenciosamente.\n%5")
                              .arg(d.numero, d.chave, d.protocolo, d.total, d.DD1);
    // The arguments go as a list, so blanks and line breaks in the subject and body need no
    // quoting. The attachment is the authorised XML, not the saved message. If the start fails,
    // the saved file remains for the user to open.
    if (!iniciaPrograma(QStringLiteral("xdg-email"),
                        {QStringLiteral("--subject"), QStringLiteral("NFC-e - Número: ") + d.numero, QStringLiteral("--body"), corpo,
                         QStringLiteral("--attach"), xmlArq, endereco})) {
        msg(QStringLiteral("Não foi possível abrir o programa de e-mail. A mensagem foi gravada em %1.").arg(QDir::toNativeSeparators(eml)));
        return false;
    }
    return true;
}

}  // namespace cavoro
