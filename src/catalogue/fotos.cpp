/*
 * Locates product pictures in the photos folder and copies a chosen picture into it. The look-up
 * and the copy both depend on pastaFotos(), whose empty result means there is no folder and is
 * tested before a path is built. A copy is first written under a temporary name and then renamed,
 * so a failed copy leaves the earlier photo in place.
 */
#include "catalogue/fotos.h"

#include "common/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <filesystem>
#include <system_error>

namespace cavoro {

QString nomeFotoProduto(const QString& cd) { return cd + QStringLiteral("_1.jpg"); }

QString pastaFotos() {
    const QString p = caminho(QStringLiteral("fotos"));
    return QFileInfo(p).isDir() ? p : QString();
}

QString criaPastaFotos() {
    const QString p = pastaFotos();
    if (!p.isEmpty()) return p;
    QDir(pastaPrograma()).mkdir(QStringLiteral("Fotos"));
    return pastaFotos();
}

QString caminhoFoto(const QString& nome) {
    // Backslashes are turned first, so a stored "C:\x\000123_1.jpg" gives "000123_1.jpg" also
    // where only "/" separates folders.
    const QString arquivo = QFileInfo(QString(nome).replace(u'\\', u'/')).fileName();
    const QString pasta = pastaFotos();
    if (arquivo.isEmpty() || pasta.isEmpty()) return {};
    const QString p = resolveEm(pasta, arquivo);
    return QFileInfo(p).isFile() ? p : QString();
}

ResultadoFoto armazenaFotoProduto(const QString& cd, const QString& escolhido) {
    const QFileInfo origem(escolhido);
    if (origem.exists() && origem.size() > kLimiteFoto) return ResultadoFoto::Grande;
    const QString pasta = criaPastaFotos();
    if (pasta.isEmpty() || !origem.isFile()) return ResultadoFoto::ErroCopia;
    const QString destino = resolveEm(pasta, nomeFotoProduto(cd));
    std::error_code ec;
    // equivalent() compares the files themselves, not the spelling of their paths.
    if (std::filesystem::exists(destino.toStdString(), ec) &&
        std::filesystem::equivalent(origem.absoluteFilePath().toStdString(), destino.toStdString(), ec))
        return ResultadoFoto::ErroCopia;
    // The temporary file lies in the same folder, which keeps the rename within one file system.
    const QString temporario =
        pasta + QStringLiteral("/.foto-") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".tmp");
    if (!QFile::copy(origem.absoluteFilePath(), temporario)) {
        QFile::remove(temporario);
        return ResultadoFoto::ErroCopia;
    }
    std::filesystem::rename(temporario.toStdString(), destino.toStdString(), ec);
    if (ec) {
        QFile::remove(temporario);
        return ResultadoFoto::ErroCopia;
    }
    return ResultadoFoto::Gravada;
}

}  // namespace cavoro
