#include "shell/backup_regras.h"

#include "common/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace cavoro {
namespace {

const QStringList kSufixosSqlite{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

// SQLite's own side files of a data file in the same folder (journals, and the super-journal of
// a write across files: "-mj" and nine hexadecimal digits): the backup of the data file already
// carries what they hold.
bool ehArquivoLateral(const QFileInfo& fi) {
    const QString n = fi.fileName();
    for (const QString& s : kSufixosSqlite)
        if (n.endsWith(s) && QFileInfo(fi.dir(), n.chopped(s.size())).isFile()) return true;
    static const QRegularExpression superDiario(QStringLiteral("^(.+)-mj[0-9A-Fa-f]{9}$"));
    const QRegularExpressionMatch m = superDiario.match(n);
    return m.hasMatch() && QFileInfo(fi.dir(), m.captured(1)).isFile();
}

bool ehMdb(const QFileInfo& fi) { return fi.suffix().compare(u"mdb", Qt::CaseInsensitive) == 0; }

// A file named as a data file (".Mdb") that is neither one of ours nor of the earlier system's
// engine: a data file whose beginning was destroyed. It is reported, never copied as if it were
// sound. (An empty one is reported with the files the folder lost, by the data layer.)
bool ehArquivoDadosIlegivel(const QFileInfo& fi) {
    if (!ehMdb(fi) || fi.size() == 0) return false;
    QFile f(fi.filePath());
    if (!f.open(QIODevice::ReadOnly)) return false;  // reported by the plain copy
    const QByteArray inicio = f.read(32);
    return !inicio.startsWith(QByteArray("SQLite format 3", 16)) && !inicio.contains("Standard Jet DB") &&
           !inicio.contains("Standard ACE DB");
}

void sincroniza(const QString& caminho) {
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A plain copy that says in Portuguese what failed; the copy keeps the original's time.
QString copiaSimples(const QFileInfo& origem, const QString& destino) {
    const QString nome = origem.fileName();
    QFile in(origem.filePath());
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("Não foi possível copiar o arquivo %1: o arquivo não pôde ser lido.").arg(nome);
    QFile out(destino);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("Não foi possível copiar o arquivo %1: a cópia não pôde ser criada.").arg(nome);
    QByteArray buf;
    for (;;) {
        buf = in.read(1 << 20);
        if (buf.isEmpty()) break;
        if (out.write(buf) != buf.size())
            return QStringLiteral("Não foi possível copiar o arquivo %1: falha ao gravar a cópia (disco cheio?).").arg(nome);
    }
    if (in.error() != QFileDevice::NoError)
        return QStringLiteral("Não foi possível copiar o arquivo %1: o arquivo não pôde ser lido.").arg(nome);
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return QStringLiteral("Não foi possível copiar o arquivo %1: falha ao gravar a cópia (disco cheio?).").arg(nome);
    out.setFileTime(origem.lastModified(), QFileDevice::FileModificationTime);
    return {};
}

// A free hidden name beside the day's folder, for the folder being replaced.
QString nomeLivre(const QString& base) {
    for (int i = 0;; ++i) {
        const QString n = base + QString::number(i);
        if (!QFileInfo::exists(n)) return n;
    }
}

// Folders someone put inside a day's folder go with it when it is replaced.
void moveSubpastas(const QString& de, const QString& para) {
    for (const QFileInfo& sub : QDir(de).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString destino = QDir(para).filePath(sub.fileName());
        if (!sub.isSymLink() && !QFileInfo::exists(destino)) QDir().rename(sub.filePath(), destino);
    }
}

// What a backup cut short left beside the day folders: the hidden folder of its copies, and the
// day's earlier backup moved aside. The earlier backup goes back under its name when that name is
// free (the cut came between the two renames); everything else goes.
void removeSobras(QDir programa) {
    static const QRegularExpression sobra(
        QStringLiteral("^\\.(Backup \\d\\d\\.\\d\\d\\.\\d{4})-(?:(anterior)-\\d+|[A-Za-z0-9]{6})$"));
    for (const QFileInfo& fi : programa.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = sobra.match(fi.fileName());
        if (!m.hasMatch() || fi.isSymLink()) continue;
        const QString dia = programa.filePath(m.captured(1));
        if (!m.captured(2).isEmpty()) {
            if (!QFileInfo::exists(dia) && !QFileInfo(dia).isSymLink() && programa.rename(fi.filePath(), dia)) continue;
            if (QFileInfo(dia).isDir()) moveSubpastas(fi.filePath(), dia);
        }
        QDir(fi.filePath()).removeRecursively();
    }
}

// While it runs, a backup holds a shared lock on the program folder; one that gets the folder to
// itself knows that no other backup is running, and removes what a backup cut short left.
class TravaDaPasta {
public:
    explicit TravaDaPasta(const QString& pasta)
        : fd_(::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~TravaDaPasta() {
        if (fd_ >= 0) ::close(fd_);
    }
    TravaDaPasta(const TravaDaPasta&) = delete;
    TravaDaPasta& operator=(const TravaDaPasta&) = delete;
    bool sozinha() { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
    void compartilha() {
        if (fd_ >= 0) ::flock(fd_, LOCK_SH);
    }

private:
    int fd_;
};

}  // namespace

QString pastaDoBackup(const QString& pastaPrograma, const QDate& dia) {
    return QDir(pastaPrograma).filePath(QStringLiteral("Backup ") + dia.toString(QStringLiteral("dd.MM.yyyy")));
}

bool ehArquivoDados(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3", 16);
}

ResultadoBackup fazBackup(const OpcoesBackup& op) {
    ResultadoBackup r;
    QDir programa(op.pastaPrograma);
    r.pasta = pastaDoBackup(op.pastaPrograma, op.dia);
    const QString nomeDia = QFileInfo(r.pasta).fileName();

    TravaDaPasta trava(op.pastaPrograma);
    if (trava.sozinha()) removeSobras(programa);
    trava.compartilha();

    // A data file emptied to nothing, or lost from a folder that held them all, is damaged: the
    // backup stops before the day's good copy is replaced.
    r.falhas << arquivosDadosPerdidos(op.pastaPrograma);

    // Hidden, so that it is never taken for a file of the program folder; removed on failure.
    QTemporaryDir nova(programa.filePath(QStringLiteral(".") + nomeDia + QStringLiteral("-XXXXXX")));
    if (!nova.isValid()) {
        r.falhas << QStringLiteral("Não foi possível criar a pasta do backup em %1.").arg(QDir::toNativeSeparators(op.pastaPrograma));
        return r;
    }
    const QString executavel = op.executavel.isEmpty() ? QString() : QFileInfo(op.executavel).canonicalFilePath();

    // Plain files only: no folders, no hidden or system files, in the file system's order. The
    // other files are copied as they come; the data files all at the end, as one snapshot.
    const QFileInfoList lista = programa.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::vector<std::pair<QString, QString>> dados;
    for (const QFileInfo& fi : lista) {
        const bool pula = (!executavel.isEmpty() && fi.canonicalFilePath() == executavel) || ehArquivoLateral(fi);
        if (!pula) {
            const QString destino = QDir(nova.path()).filePath(fi.fileName());
            if (ehArquivoDados(fi.filePath())) {
                dados.emplace_back(fi.filePath(), destino);
            } else if (ehMdb(fi) && fi.size() == 0) {
                // named above
            } else if (ehArquivoDadosIlegivel(fi)) {
                r.falhas << QStringLiteral("Não foi possível copiar o arquivo de dados %1: o arquivo está danificado.")
                                .arg(fi.fileName());
            } else {
                const QString falha = copiaSimples(fi, destino);
                if (!falha.isEmpty()) r.falhas << falha;
            }
        }
        ++r.arquivos;
        if (op.aCadaArquivo) op.aCadaArquivo(r.arquivos);
    }
    // One consistent state of every data file: a sale is in the copies with its payments and
    // postings, or not at all; every copy is checked.
    r.falhas << copiaArquivosDados(dados, op.esperaMs);
    if (!r.ok()) return r;

    // Every copy made: the new folder takes the day's name, and only then does the earlier one go.
    const QFileInfo atual(r.pasta);
    QString antiga;
    if (atual.exists() || atual.isSymLink()) {
        if (!atual.isDir() || atual.isSymLink()) {
            r.falhas << QStringLiteral("Já existe um arquivo com o nome da pasta %1.").arg(nomeDia);
            return r;
        }
        antiga = nomeLivre(programa.filePath(QStringLiteral(".") + nomeDia + QStringLiteral("-anterior-")));
        if (!programa.rename(r.pasta, antiga)) {
            r.falhas << QStringLiteral("Não foi possível substituir a pasta %1 (está em uso?).").arg(nomeDia);
            return r;
        }
    }
    if (!programa.rename(nova.path(), r.pasta)) {
        if (!antiga.isEmpty()) programa.rename(antiga, r.pasta);
        r.falhas << QStringLiteral("Não foi possível criar a pasta %1.").arg(nomeDia);
        return r;
    }
    nova.setAutoRemove(false);
    sincroniza(op.pastaPrograma);
    if (!antiga.isEmpty()) {
        // Folders someone put inside the day's folder are kept; the earlier copies go.
        moveSubpastas(antiga, r.pasta);
        QDir(antiga).removeRecursively();
    }
    return r;
}

QString mensagemBackup(const ResultadoBackup& r) {
    if (r.ok())
        return QStringLiteral(
            "Operação realizada com sucesso.\r\n"
            "Backup realizado no computador, porém é importante que se faça uma cópia da pasta toda do backup em um,\r\n"
            "PENDRIVE ou CD, para que não seja perdida nenhuma informação em caso de problemas com o computador.");
    return QStringLiteral("O backup não foi realizado. O backup anterior deste dia, se houver, foi mantido.\r\n") +
           r.falhas.join(QStringLiteral("\r\n"));
}

}  // namespace cavoro
