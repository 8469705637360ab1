#pragma once
// The photo upload of the publishing screen: one photo of the "fotos" folder posted to the store
// site's upload script ("http://" + store host + "/app/database/fotos.php") as the one field
// "upload_file" of a multipart/form-data body built by libcurl. Only a bare file name inside
// "fotos" (no folder separators, not "." or "..", no quotes, CR or LF) of an image type is sent.
#include <QByteArray>
#include <QString>

namespace cavoro::loja {

struct ResultadoFoto {
    bool enviado = false;   // a reply with a 2xx status came back
    QString status;         // "OK (200)", "Not Found (404)", "File not found", "Invalid file type", the failure
    QByteArray resposta;    // the reply's body when the status is 2xx
};

// The media type of an image file name ("image/jpeg"), or "" when it is not an image the store takes.
QByteArray tipoImagem(const QString& nomeArquivo);
// Whether a photo name may be sent: a bare name, no quotes, CR or LF.
bool nomeFotoValido(const QString& nomeArquivo);

ResultadoFoto enviaFoto(const QString& nomeArquivo, const QString& hostLoja);

}  // namespace cavoro::loja
