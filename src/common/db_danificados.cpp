// The folder's data files as a set: the mark that tells a folder which held the whole set, empty and
// lost files (never made anew), the start's check of every file, and the guard of a file named
// damaged (every write to it refused by name until a sound copy takes its place); the first opening
// of the set's files side by side (common/abertura.h).
#include "common/db.h"
#include "common/abertura.h"
#include "common/db_interno.h"
#include "common/programfolder.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QtEndian>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include <future>
#include <atomic>
#include <thread>
#include <chrono>
#include <sqlite3.h>
#include <cerrno>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <unordered_map>

namespace cavoro {
namespace {

QString nome(const QString& caminho) { return QFileInfo(caminho).fileName(); }

using interno::primeiroProblema;
using interno::umTexto;

}  // namespace

namespace {

// A super-journal that no journal of the folder names any more was left by a process that died in
// the middle of a commit, and every file it covered has been rolled back since: it goes. One
// younger than ten minutes may belong to a commit under way in another copy of the program and
// stays, whatever the journals say.
void removeSuperDiariosVelhos(const QString& pasta) {
    const QDir dir(pasta);
    static const QByteArray magia = QByteArray::fromHex("d9d505f920a163d7");
    QSet<QString> nomeados;
    for (const QFileInfo& j : dir.entryInfoList({QStringLiteral("*-journal")}, QDir::Files)) {
        // A journal names its super-journal at its end: the name, its length, a checksum, the magic.
        QFile f(j.filePath());
        if (!f.open(QIODevice::ReadOnly) || f.size() < 16 || !f.seek(f.size() - 16)) continue;
        const QByteArray fim = f.read(16);
        if (fim.size() != 16 || fim.mid(8) != magia) continue;
        const qint64 n = qFromBigEndian<quint32>(fim.constData());
        if (n <= 0 || n + 16 > f.size() || !f.seek(f.size() - 16 - n)) continue;
        nomeados.insert(QFileInfo(QString::fromUtf8(f.read(n))).fileName());
    }
    static const QRegularExpression superDiario(QStringLiteral("^.+-mj[0-9A-Fa-f]{9}$"));
    const QDateTime agora = QDateTime::currentDateTime();
    for (const QFileInfo& s : dir.entryInfoList({QStringLiteral("*-mj*")}, QDir::Files)) {
        if (!superDiario.match(s.fileName()).hasMatch() || nomeados.contains(s.fileName())) continue;
        if (s.lastModified().secsTo(agora) < 600) continue;
        QFile::remove(s.filePath());
    }
}

}  // namespace

namespace {

// Runs `faz(i)` for i in [0, n) on up to as many threads as the machine has cores.
void emParalelo(size_t n, const std::function<void(size_t)>& faz) {
    std::atomic<size_t> proxima{0};
    const auto trabalha = [&] {
        for (size_t i; (i = proxima++) < n;) faz(i);
    };
    const size_t nucleos = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> ajudantes;
    for (size_t i = 1; i < std::min(nucleos, n); ++i) ajudantes.emplace_back(trabalha);
    trabalha();
    for (std::thread& t : ajudantes) t.join();
}

// The mark of a folder that held the program's set of data files: in each file's header
// (application_id), "CV" and the number of files the set had when the folder was marked.
constexpr quint32 kMarcaConjunto = 0x43560000u;

std::vector<const FileLayout*>& conjunto() {
    static std::vector<const FileLayout*> v;
    return v;
}

// The number of the set's files that the folder of this file held when it was marked; 0 without a
// mark (a file of an earlier version, or not one of ours).
int marcaDe(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray h = f.read(72);
    if (h.size() < 72 || !h.startsWith(QByteArray("SQLite format 3", 16))) return 0;
    const quint32 id = qFromBigEndian<quint32>(h.constData() + 68);
    return (id & 0xffff0000u) == kMarcaConjunto ? int(id & 0xffffu) : 0;
}

QFileInfoList arquivosMdb(const QString& pasta) {
    QFileInfoList out;
    for (const QFileInfo& fi : QDir(pasta).entryInfoList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (fi.suffix().compare(u"mdb", Qt::CaseInsensitive) == 0) out << fi;
    return out;
}

int marcaDaPasta(const QString& pasta) {
    int marca = 0;
    for (const QFileInfo& fi : arquivosMdb(pasta)) marca = std::max(marca, marcaDe(fi.filePath()));
    return marca;
}

int posicaoNoConjunto(const QString& nomeArquivo) {
    const std::vector<const FileLayout*>& c = conjunto();
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i]->fileName.compare(nomeArquivo, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// The data files of a folder that are the program's own: those of its set (every ".Mdb" while the
// program has declared none). Another ".Mdb" beside them (a file of the earlier system, a copy
// someone made) is never written, so it is not the start's to check.
QFileInfoList arquivosProprios(const QString& pasta) {
    QFileInfoList out;
    for (const QFileInfo& fi : arquivosMdb(pasta))
        if (conjunto().empty() || posicaoNoConjunto(fi.fileName()) >= 0) out << fi;
    return out;
}

// The files of the set a marked folder has lost.
QStringList perdidos(const QString& pasta) {
    QStringList out;
    const int marca = std::min(marcaDaPasta(pasta), int(conjunto().size()));
    for (int i = 0; i < marca; ++i) {
        const QString c = resolveEm(pasta, conjunto()[size_t(i)]->fileName);
        if (!QFileInfo::exists(c)) out << interno::textoArquivoPerdido(c);
    }
    return out;
}

}  // namespace

void defineArquivosDoPrograma(std::vector<const FileLayout*> arquivos) { conjunto() = std::move(arquivos); }

QStringList abreArquivos(const std::vector<const FileLayout*>& arquivos) {
    std::vector<QString> erros(arquivos.size());
    emParalelo(arquivos.size(), [&](size_t i) {
        try {
            Db::open(*arquivos[i]);
        } catch (const DbError& e) {
            erros[i] = e.mensagem;
        }
    });
    QStringList out;
    for (QString& e : erros)
        if (!e.isEmpty()) out << std::move(e);
    return out;
}

const std::vector<const FileLayout*>& arquivosDoPrograma() { return conjunto(); }

QString interno::textoArquivoVazio(const QString& caminho) {
    return QStringLiteral("O arquivo de dados %1 está vazio (0 bytes): está danificado e não foi criado de novo.").arg(nome(caminho));
}

QString interno::textoArquivoPerdido(const QString& caminho) {
    return QStringLiteral("O arquivo de dados %1 não está na pasta do programa, que tem os outros arquivos de dados: "
                          "foi apagado ou perdido e não foi criado de novo.")
        .arg(nome(caminho));
}

namespace {

QString estaMaquina() {
    QString m = QSysInfo::machineHostName();
    for (QChar& c : m)
        if (!(c.isLetterOrNumber() || c == u'-')) c = u'_';
    return m.isEmpty() ? QStringLiteral("local") : m;
}

const QString kSufixoTemporario = QStringLiteral(".novo");

}  // namespace

bool interno::estadoArquivo(const QString& caminho, EstadoArquivo* e) {
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0) return false;
    e->dispositivo = quint64(st.st_dev);
    e->inode = quint64(st.st_ino);
    e->tamanho = qint64(st.st_size);
    e->modificado = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    e->alterado = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

std::atomic<int> interno::quantosDanificados{0};

namespace {

struct Danificado {
    interno::EstadoArquivo estado;
    QString texto;
    int vigia = -1;      // the inotify watch of the file, -1 without one
    bool mudou = false;  // written, moved or removed since it was named
};
// The files known damaged, by path. Their timestamps may not tell a copy made within the same
// clock tick as the damage was found, so each file is also watched (inotify) for any write, move
// or removal: those are read back before a noted file's state is compared.
struct Danificados {
    QMutex m;
    std::map<QString, Danificado> porCaminho;
    int inotify = -2;  // not yet opened; -1 when it could not be
};
Danificados& danificados() {
    static Danificados d;
    return d;
}

QString chaveDanificado(const QString& caminho) {
    return QDir::cleanPath(QDir::isAbsolutePath(caminho) ? caminho : QFileInfo(caminho).absoluteFilePath());
}

// Called with the mutex held.
int vigia(Danificados& d, const QString& caminho) {
    if (d.inotify == -2) d.inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (d.inotify < 0) return -1;
    return ::inotify_add_watch(d.inotify, QFile::encodeName(caminho).constData(),
                               IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF);
}

// Reads the watches' events: the files they name are marked changed. Called with the mutex held.
void leEventos(Danificados& d) {
    if (d.inotify < 0) return;
    alignas(inotify_event) char buf[4096];
    for (;;) {
        const ssize_t n = ::read(d.inotify, buf, sizeof buf);
        if (n <= 0) return;
        for (ssize_t i = 0; i < n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buf + i);
            for (auto& [c, x] : d.porCaminho)
                if (ev->wd == x.vigia || (ev->mask & IN_Q_OVERFLOW)) x.mudou = true;
            i += ssize_t(sizeof(inotify_event)) + ssize_t(ev->len);
        }
    }
}

void largaVigia(Danificados& d, int wd) {
    if (wd < 0 || d.inotify < 0) return;
    for (const auto& [c, x] : d.porCaminho)
        if (x.vigia == wd) return;  // another name of the same file
    ::inotify_rm_watch(d.inotify, wd);
}

// Every page of a file read back (quick_check): the sentence naming it when it is damaged or
// cannot be read, empty when sound.
QString falhaDasPaginas(const QString& caminho) {
    QString falha;
    sqlite3* db = nullptr;
    try {
        db = interno::abreConexao(caminho, false);
        QString resultado;
        if (umTexto(db, "PRAGMA quick_check", &resultado) != SQLITE_OK)
            falha = QStringLiteral("Não foi possível ler o arquivo de dados %1: %2.\nMensagem do banco de dados: %3")
                        .arg(nome(caminho), interno::motivo(sqlite3_extended_errcode(db)),
                             QString::fromUtf8(sqlite3_errmsg(db)));
        else if (resultado != QStringLiteral("ok"))
            falha = QStringLiteral("O arquivo de dados %1 está danificado.\nMensagem do banco de dados: %2")
                        .arg(nome(caminho), primeiroProblema(resultado));
    } catch (const DbError& e) {
        falha = e.mensagem;
    }
    sqlite3_close_v2(db);
    return falha;
}

}  // namespace

void interno::anotaDanificado(const QString& caminho, const QString& texto, const EstadoArquivo& antes) {
    Danificados& d = danificados();
    QMutexLocker l(&d.m);
    auto [it, novo] = d.porCaminho.try_emplace(chaveDanificado(caminho));
    Danificado& x = it->second;
    if (x.vigia < 0) x.vigia = vigia(d, caminho);
    x.estado = antes;
    x.texto = texto;
    x.mudou = false;
    if (novo) quantosDanificados.fetch_add(1, std::memory_order_release);
}

void interno::recusaDanificadoAnotado(const QString& caminho, sqlite3* conexao) {
    Danificados& d = danificados();
    const QString chave = chaveDanificado(caminho);
    EstadoArquivo anotado;
    QString texto;
    bool mudou = false;
    {
        QMutexLocker l(&d.m);
        auto it = d.porCaminho.find(chave);
        if (it == d.porCaminho.end()) return;
        leEventos(d);
        anotado = it->second.estado;
        texto = it->second.texto;
        mudou = it->second.mudou;
    }
    EstadoArquivo agora;
    // Gone (a copy not yet put in its place): nothing is made in its stead.
    if (!estadoArquivo(caminho, &agora)) throw DbError(texto);
    if (!mudou && agora == anotado) throw DbError(texto);
    // Another file in its place, or this one written over: its pages are read again, watched
    // from before the reading so that a change meanwhile is seen next time.
    {
        QMutexLocker l(&d.m);
        auto it = d.porCaminho.find(chave);
        if (it == d.porCaminho.end()) return;  // taken by another thread meanwhile
        const int anterior = it->second.vigia;
        it->second.vigia = -1;
        largaVigia(d, anterior);
        it->second.vigia = vigia(d, caminho);
        it->second.mudou = false;
    }
    const QString falha = falhaDasPaginas(caminho);
    {
        QMutexLocker l(&d.m);
        auto it = d.porCaminho.find(chave);
        if (it == d.porCaminho.end()) return;
        if (!falha.isEmpty()) {
            it->second.estado = agora;
            it->second.texto = falha;
            throw DbError(falha);
        }
        const int wd = it->second.vigia;
        d.porCaminho.erase(it);
        largaVigia(d, wd);
        quantosDanificados.fetch_sub(1, std::memory_order_release);
    }
    // Sound: taken. No connection may keep a page it read from the damaged file.
    interno::fechaConexoesDoArquivo(chave);
    if (conexao) sqlite3_db_release_memory(conexao);
}

void interno::esqueceDanificado(const QString& caminho) {
    if (quantosDanificados.load(std::memory_order_acquire) == 0) return;
    Danificados& d = danificados();
    QMutexLocker l(&d.m);
    auto it = d.porCaminho.find(chaveDanificado(caminho));
    if (it == d.porCaminho.end()) return;
    const int wd = it->second.vigia;
    d.porCaminho.erase(it);
    largaVigia(d, wd);
    quantosDanificados.fetch_sub(1, std::memory_order_release);
}

QString interno::danificadoConhecido(const QString& caminho) {
    try {
        recusaDanificado(caminho);
    } catch (const DbError& e) {
        return e.mensagem;
    }
    return {};
}

QString interno::nomeTemporario(const QString& nomeArquivo, qint64 processo, int seq) {
    return QStringLiteral(".%1.%2.%3.%4%5").arg(nomeArquivo, estaMaquina()).arg(processo).arg(seq).arg(kSufixoTemporario);
}

void interno::removeConstrucoesInterrompidas(const QString& pasta) {
    const QDir dir(pasta);
    static const QRegularExpression nome(QStringLiteral("^\\..+\\.([^.]+)\\.(\\d+)\\.\\d+\\.novo(-journal)?$"));
    const QDateTime agora = QDateTime::currentDateTime();
    for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral(".*.novo"), QStringLiteral(".*.novo-journal")},
                                                 QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = nome.match(fi.fileName());
        if (!m.hasMatch()) continue;
        const bool morto = m.captured(1) == estaMaquina() && ::kill(pid_t(m.captured(2).toLongLong()), 0) != 0 && errno == ESRCH;
        if (morto || fi.lastModified().secsTo(agora) > 600) QFile::remove(fi.filePath());
    }
}

bool interno::perdidoDoConjunto(const QString& caminho) {
    const int i = posicaoNoConjunto(nome(caminho));
    return i >= 0 && i < marcaDaPasta(QFileInfo(caminho).absolutePath());
}

QStringList arquivosDadosPerdidos(const QString& pasta) {
    QStringList out;
    for (const QFileInfo& fi : arquivosMdb(pasta))
        if (fi.size() == 0) out << interno::textoArquivoVazio(fi.filePath());
    return out + perdidos(pasta);
}

QStringList arquivosSemGravacao(const QString& pasta) {
    QStringList out;
    for (const QFileInfo& fi : arquivosProprios(pasta))
        if (!fi.isWritable()) out << fi.absoluteFilePath();
    return out;
}

namespace {

// Every page of each file read back (quick_check): the files side by side, the biggest first, so
// that the whole takes about as long as the biggest file alone. One sentence per damaged file, in
// the order given.
QStringList verificaPaginas(const QStringList& caminhos) {
    std::vector<QString> falhas(size_t(caminhos.size()));
    std::vector<std::pair<qint64, qsizetype>> fila;  // size, position
    for (qsizetype i = 0; i < caminhos.size(); ++i) fila.emplace_back(QFileInfo(caminhos[i]).size(), i);
    std::stable_sort(fila.begin(), fila.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    emParalelo(fila.size(), [&](size_t k) {
        const QString& caminho = caminhos[fila[k].second];
        QString& falha = falhas[size_t(fila[k].second)];
        // The state before the reading: a file put in its place meanwhile is checked again.
        interno::EstadoArquivo antes;
        interno::estadoArquivo(caminho, &antes);
        falha = falhaDasPaginas(caminho);
        if (!falha.isEmpty()) interno::anotaDanificado(caminho, falha, antes);
        else interno::esqueceDanificado(caminho);
    });
    QStringList out;
    for (QString& f : falhas)
        if (!f.isEmpty()) out << std::move(f);
    return out;
}

}  // namespace

QStringList verificaArquivosDados(const QString& pasta) {
    std::future<QStringList> paginas;
    QStringList falhas = verificaArquivosDados(pasta, &paginas);
    return falhas + paginas.get();
}

QStringList verificaArquivosDados(const QString& pasta, std::future<QStringList>* paginas) {
    struct Verificacao {
        QString caminho;
        QString falha;
    };
    std::vector<Verificacao> lista;  // in the order of the names
    for (const QFileInfo& fi : arquivosProprios(pasta)) {
        if (fi.size() == 0) {
            lista.push_back({fi.filePath(), interno::textoArquivoVazio(fi.filePath())});
            continue;
        }
        // A file of the earlier system's database engine is not one of ours: nothing to check.
        QFile f(fi.filePath());
        if (f.open(QIODevice::ReadOnly) && f.read(32).contains("Standard Jet DB")) continue;
        lista.push_back({fi.filePath(), {}});
    }
    // Each file opened and read: what a dying process left half-written goes back now.
    QStringList legiveis;
    for (Verificacao& v : lista) {
        if (!v.falha.isEmpty()) continue;
        sqlite3* db = nullptr;
        try {
            db = interno::abreConexao(v.caminho, false);
            interno::ajustaDiario(db, v.caminho, QByteArrayLiteral("main"), 0);
            // A file of a newer program is told now too: it reads only its header.
            QString versao;
            if (umTexto(db, "PRAGMA user_version", &versao) == SQLITE_OK && versao.toInt() > interno::versaoDosArquivos())
                throw DbError(interno::textoVersaoMaisNova(v.caminho, versao.toInt()));
            legiveis << v.caminho;
        } catch (const DbError& e) {
            v.falha = e.mensagem;
        }
        sqlite3_close_v2(db);
    }
    // The pages of the files that open are read on threads of their own once this part is over
    // (files made and marked: no write of it waits on their reading).
    const auto lePaginas = qScopeGuard([&] {
        *paginas = std::async(std::launch::async, [legiveis] { return verificaPaginas(legiveis); });
    });

    QStringList falhas;
    for (const Verificacao& v : lista)
        if (!v.falha.isEmpty()) falhas << v.falha;
    // Every file read above has been rolled back where a process died in the middle of a write.
    removeSuperDiariosVelhos(pasta);
    interno::removeConstrucoesInterrompidas(pasta);
    falhas << perdidos(pasta);
    if (!falhas.isEmpty() || conjunto().empty()) return falhas;

    // A sound folder: the set's files it lacks are made (all of them in a fresh folder), and only
    // then is every file marked as part of a folder that holds the whole set. Each step runs on the
    // files side by side: every creation and mark waits on its own flushes.
    const std::vector<const FileLayout*>& c = conjunto();
    std::vector<QString> caminhos, erros(c.size());
    for (const FileLayout* l : c) caminhos.push_back(resolveEm(pasta, l->fileName));
    const auto junta = [&] {
        for (QString& e : erros)
            if (!e.isEmpty()) falhas << std::exchange(e, {});
    };
    emParalelo(c.size(), [&](size_t i) {
        try {
            if (!QFileInfo::exists(caminhos[i])) Db::openPath(caminhos[i], *c[i]);
        } catch (const DbError& e) {
            erros[i] = e.mensagem;
        }
    });
    junta();
    if (!falhas.isEmpty()) return falhas;
    const quint32 marca = kMarcaConjunto | quint32(c.size());
    emParalelo(c.size(), [&](size_t i) {
        if (marcaDe(caminhos[i]) == int(c.size())) return;
        if (const QString d = interno::danificadoConhecido(caminhos[i]); !d.isEmpty()) {
            erros[i] = d;  // never written, not even its mark
            return;
        }
        try {
            sqlite3* db = interno::abreConexao(caminhos[i], false);
            const QByteArray sql = "PRAGMA application_id=" + QByteArray::number(qint32(marca));
            if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                erros[i] = interno::erroDoArquivo(db, caminhos[i]);
            sqlite3_close_v2(db);
        } catch (const DbError& e) {
            erros[i] = e.mensagem;
        }
    });
    junta();
    return falhas;
}

}  // namespace cavoro
