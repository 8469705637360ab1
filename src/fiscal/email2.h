#pragma once
// The e-mail of an authorised NFC-e: the message file email2.eml of the program folder (a MIME
// message marked unsent, the authorised XML attached in base64 so that no mail program can alter
// the signed document) handed to the desktop's mail composer.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace cavoro {

struct DadosEmail {
    QString destinatario;
    QString numero;     // note number
    QString chave;      // the 44-digit access key
    QString protocolo;  // authorisation protocol
    QString total;      // note total as shown
    QString DD1, DD2, DD3, DD4, DD5;  // issuer name, street, city line, phone line, CNPJ
    QDateTime quando;
    QString produtor = QStringLiteral("Cavoro");
};

// True for one plain address ("nome@dominio.com.br"): no list, no display name, no blanks.
bool emailValido(const QString& endereco);

// The whole message (ISO-8859-1, CR LF), the attachment being `xml` byte for byte.
QByteArray montaEmail(const DadosEmail& d, const QByteArray& xml);

// The e-mail of the chain form: the authorisation test on `T2` ("Venda não foi autorizada,
// verifique."), the recipient asked, email2.eml written whole and the composer started. The
// recipient typed is left in `ema`. True when the composer was started.
bool enviaEmailXml(const QString& T2, DadosEmail d, QString* ema = nullptr);

}  // namespace cavoro
