/*
 * Finds the program folder once and keeps it, then resolves names inside it on a file system that
 * tells case apart. caminho() joins the two: it takes the kept folder and lets resolveEm() walk
 * the name from there. definePastaPrograma() replaces the kept folder, so paths built before that
 * call still point into the old one.
 */
#include "common/programfolder.h"

#include "common/db.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace cavoro {
namespace {
QString& pasta() {
    static QString p;
    return p;
}
}  // namespace

QString pastaPrograma() {
    if (pasta().isEmpty()) {
        if (QCoreApplication::instance()) {
            pasta() = QCoreApplication::applicationDirPath();
        } else {
            // Without an application object the folder comes from Linux's link to the running
            // executable.
            pasta() = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
            pasta() = QFileInfo(pasta()).absolutePath();
        }
    }
    return pasta();
}

void definePastaPrograma(const QString& path) {
    // The files of the folder left behind are no longer this program's: their kept connections go.
    if (!pasta().isEmpty()) fechaConexoesGuardadas(pasta());
    pasta() = QDir(path).absolutePath();
}

QString resolveEm(const QString& base, const QString& nome) {
    QString rel = nome;
    rel.replace(u'\\', u'/');
    QString atual = base;
    const QStringList partes = rel.split(u'/', Qt::SkipEmptyParts);
    for (int i = 0; i < partes.size(); ++i) {
        const QString& parte = partes[i];
        QString achado = parte;
        // The exact spelling wins; the folder is listed only when that is missing.
        // "Dados\foto.jpg" thus finds "dados/Foto.JPG", one level at a time.
        if (!QFileInfo::exists(atual + u'/' + parte)) {
            const QStringList entradas = QDir(atual).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString& e : entradas) {
                if (e.compare(parte, Qt::CaseInsensitive) == 0) {
                    achado = e;
                    break;
                }
            }
        }
        atual += u'/' + achado;
    }
    return atual;
}

QString caminho(const QString& nome) { return resolveEm(pastaPrograma(), nome); }

bool sincronizaPastaDe(const QString& arquivo) {
    const QByteArray pasta = QFile::encodeName(QFileInfo(arquivo).absolutePath());
    const int fd = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace cavoro
