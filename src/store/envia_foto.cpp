/*
 * Checks one photo by name, location, type and store host, then posts its bytes to the store site
 * and reports the outcome as a status text. Each check returns early with `enviado` still false,
 * so nothing is sent unless all of them pass.
 */
#include "store/envia_foto.h"

#include "catalogue/fotos.h"
#include "common/http.h"
#include "store/remoto.h"

#include <QFile>
#include <QFileInfo>

namespace cavoro::loja {

// Only the last suffix counts, in any case: "Foto.JPG" gives "image/jpeg", while "a.png.php" is
// looked up as "php" and gives an empty type, which `enviaFoto` refuses.
QByteArray tipoImagem(const QString& nomeArquivo) {
    const QString ext = QFileInfo(nomeArquivo).suffix().toLower();
    static const QHash<QString, QByteArray> tipos{
        {QStringLiteral("jpe"), "image/jpeg"}, {QStringLiteral("jpg"), "image/jpeg"},
        {QStringLiteral("jpeg"), "image/jpeg"}, {QStringLiteral("gif"), "image/gif"},
        {QStringLiteral("png"), "image/png"},  {QStringLiteral("bmp"), "image/bmp"},
        {QStringLiteral("ico"), "image/x-icon"}, {QStringLiteral("tif"), "image/tiff"},
        {QStringLiteral("tiff"), "image/tiff"}, {QStringLiteral("pct"), "image/x-pict"},
        {QStringLiteral("psd"), "image/vnd.adobe.photoshop"}};
    // No scripts or documents (".php", ".svg" ...) ever reach the store's web folder.
    return tipos.value(ext);
}

// The name is later appended to the photo folder's path, so separators and the two dot names are
// refused. Dots inside a name are fine: "a..b.jpg" passes.
bool nomeFotoValido(const QString& n) {
    if (n.isEmpty() || n == u"." || n == u"..") return false;
    for (const QChar ch : n)
        if (ch == u'/' || ch == u'\\' || ch == u'"' || ch == u'\'' || ch == u'\r' || ch == u'\n' || ch.unicode() < 32)
            return false;
    return true;
}

ResultadoFoto enviaFoto(const QString& nomeArquivo, const QString& hostLoja) {
    ResultadoFoto r;
    if (!nomeFotoValido(nomeArquivo)) {
        r.status = QStringLiteral("Nome de arquivo recusado");
        return r;
    }
    if (pastaFotos().isEmpty()) {
        // `motivoEnvio` in loja_regras.cpp compares this text and "Invalid file type" exactly to
        // give the user a Portuguese reason, so a change of wording must be made in both places.
        r.status = QStringLiteral("File not found");
        return r;
    }
    const QString caminho = pastaFotos() + u'/' + nomeArquivo;
    const QFileInfo fi(caminho);
    if (!fi.isFile()) {
        r.status = QStringLiteral("File not found");
        return r;
    }
    const QByteArray tipo = tipoImagem(nomeArquivo);
    if (tipo.isEmpty()) {
        r.status = QStringLiteral("Invalid file type");
        return r;
    }
    if (!remoto::hostValido(hostLoja)) {
        r.status = QStringLiteral("Endereço da loja inválido");
        return r;
    }
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        r.status = f.errorString();
        return r;
    }
    const QByteArray conteudo = f.readAll();
    HttpOpcoes o;
    o.conexaoMs = 60000;
    o.totalMs = 600000;
    const HttpResposta h = httpPostArquivo(QStringLiteral("http://") + hostLoja + QStringLiteral("/app/database/fotos.php"),
                                           "upload_file", nomeArquivo, tipo, conteudo, o);
    if (!h.respondeu) {
        r.status = mensagemErroHttp(h, QStringLiteral("Envio de fotos da loja virtual"));
        return r;
    }
    // Builds, for example, "Not Found (404)". `motivoEnvio` recognises a server reply by the
    // three-digit number in parentheses at the end, so that ending must stay.
    r.status = h.statusTexto.trimmed() + QStringLiteral(" (") + QString::number(h.status) + u')';
    if (h.status >= 200 && h.status < 300) {  // any 2xx reply is done; every other status a failure
        r.enviado = true;
        r.resposta = h.corpo;
    }
    return r;
}

}  // namespace cavoro::loja
