// Opening a data file and keeping its connections: a file made whole under a temporary name before
// it goes in place, the idle connections kept per file (with their prepared reads) and handed out
// again while the file on disk is the same one, and the hooks that announce what a connection
// committed (common/avisos.h).
#include "common/db.h"
#include "common/db_interno.h"

#include "common/avisos.h"
#include "common/carimbo.h"
#include "common/dates.h"
#include "common/programfolder.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <map>
#include <QMutex>
#include <QSet>
#include <atomic>
#include <sqlite3.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace cavoro {

namespace {

void install(sqlite3* db, const FileLayout* layout) {
    sqlite3_busy_handler(db, interno::esperaOcupado, nullptr);
    interno::instalaFuncoes(db, layout);
}

// ---- Kept connections
//
// Idle connections by file and layout. A connection is idle only outside a transaction and with no
// statement running, so in the rollback-journal mode it holds no lock on its file: other copies
// of the program write as if it were closed.
struct Guardada {
    sqlite3* h;
    ComandosPreparados* comandos;
    quint64 dispositivo, inode;
};

void fecha(const Guardada& g) {
    delete g.comandos;  // its statements first: a connection closes once it has none
    interno::fechaConexao(g.h);
}
constexpr size_t kGuardadasPorArquivo = 8;  // side-by-side readers of one file

QMutex& guardaMutex() {
    static QMutex m;
    return m;
}
// Called with guardaMutex held.
std::unordered_map<QString, std::vector<Guardada>>& guardadas() {
    // Closed at exit (nothing is pending on an idle connection).
    struct Mapa : std::unordered_map<QString, std::vector<Guardada>> {
        pid_t dono = ::getpid();
        ~Mapa() {
            if (dono != ::getpid()) return;
            for (auto& [k, v] : *this)
                for (const Guardada& g : v) fecha(g);
        }
    };
    static Mapa m;
    // A child process (fork) never uses its parent's connections: it forgets them, unclosed (their
    // prepared statements too).
    if (m.dono != ::getpid()) {
        m.clear();
        m.dono = ::getpid();
    }
    return m;
}

// The file's identity on disk; false when it is missing or empty (neither is opened by its layout:
// see Db::openPath).
bool identidade(const QString& path, quint64* dispositivo, quint64* inode) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || st.st_size == 0) return false;
    *dispositivo = quint64(st.st_dev);
    *inode = quint64(st.st_ino);
    return true;
}

// A row Db::apagaAnunciando deleted: file name, table, key, rowid.
struct Apagado {
    QString arquivo, tabela, chave;
    qint64 linha = 0;
};

// What a connection wrote since its last commit: the update hook notes each file (schema) a row
// changed in, a rollback forgets them, and once the connection is back outside a transaction those
// files are announced changed (common/avisos.h). The state is the hooks' user pointer and goes
// away with the connection.
struct Escuta {
    sqlite3* h;
    std::vector<QByteArray> esquemas;
    QStringList arquivos;
    // Records deleted by apagaAnunciando, announced with the commit (forgotten with a rollback).
    std::vector<Apagado> apagados;
};

void aoMudar(void* p, int, const char* esquema, const char*, sqlite3_int64) {
    auto* e = static_cast<Escuta*>(p);
    for (const QByteArray& x : e->esquemas)
        if (x == esquema) return;
    e->esquemas.emplace_back(esquema);
    e->arquivos << QFileInfo(QString::fromUtf8(sqlite3_db_filename(e->h, esquema))).fileName();
}

void aoDesfazer(void* p) {
    auto* e = static_cast<Escuta*>(p);
    e->esquemas.clear();
    e->arquivos.clear();
    e->apagados.clear();
}

// The state of a listening connection (nullptr when it does not listen).
Escuta* escutaDe(sqlite3* h) {
    // Read back and put again: SQLite tells a hook's user pointer only by replacing it.
    void* p = sqlite3_update_hook(h, nullptr, nullptr);
    sqlite3_update_hook(h, p ? aoMudar : nullptr, p);
    return static_cast<Escuta*>(p);
}

sqlite3* openHandle(const QString& path, bool create, int esperaDiarioMs, const FileLayout* layout = nullptr) {
    // No global memory statistics: they take one process-wide lock on every allocation, which
    // serialises connections that read side by side on several threads. Set before SQLite starts.
    static const bool semEstatistica = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    (void)semEstatistica;
    sqlite3* h = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString e = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory");
        const int codigo = h ? sqlite3_extended_errcode(h) : rc;
        sqlite3_close(h);
        throw DbError(QStringLiteral("Não foi possível abrir o arquivo de dados %1: %2.\nMensagem do banco de dados: %3")
                          .arg(QFileInfo(path).fileName(), interno::motivo(codigo), e));
    }
    install(h, layout);
    if (esperaDiarioMs >= 0) {
        try {
            interno::ajustaDiario(h, path, QByteArrayLiteral("main"), esperaDiarioMs);
            // A commit of one file ends when its journal is deleted: the folder is flushed too,
            // so a power failure right after it cannot bring the journal back and undo it.
            sqlite3_exec(h, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
        } catch (...) {
            sqlite3_close_v2(h);
            throw;
        }
    }
    return h;
}

}  // namespace

sqlite3* interno::abreConexao(const QString& caminho, bool cria) { return openHandle(caminho, cria, -1); }

void interno::escutaMudancas(sqlite3* h) {
    if (!h) return;
    auto* e = new Escuta{h, {}, {}};
    delete static_cast<Escuta*>(sqlite3_update_hook(h, aoMudar, e));
    sqlite3_rollback_hook(h, aoDesfazer, e);
}

void interno::anunciaConfirmadas(sqlite3* h) {
    if (!h || !sqlite3_get_autocommit(h)) return;
    // A connection not listening yet (a file being created or completed) is left without a hook,
    // never given one without its state.
    Escuta* e = escutaDe(h);
    if (!e || (e->arquivos.isEmpty() && e->apagados.empty())) return;
    const QStringList arquivos = std::exchange(e->arquivos, {});
    const std::vector<Apagado> apagados = std::exchange(e->apagados, {});
    e->esquemas.clear();
    for (const QString& a : arquivos) anunciaMudanca(a);
    for (const Apagado& a : apagados) anunciaApagado(a.arquivo, a.tabela, a.chave, a.linha);
}

size_t interno::apagadosAnotados(sqlite3* h) {
    const Escuta* e = h ? escutaDe(h) : nullptr;
    return e ? e->apagados.size() : 0;
}

void interno::esqueceApagadosDesde(sqlite3* h, size_t n) {
    if (Escuta* e = h ? escutaDe(h) : nullptr; e && e->apagados.size() > n) e->apagados.resize(n);
}

void interno::fechaConexao(sqlite3* h) {
    if (!h) return;
    anunciaConfirmadas(h);
    delete static_cast<Escuta*>(sqlite3_update_hook(h, nullptr, nullptr));
    sqlite3_rollback_hook(h, nullptr, nullptr);
    sqlite3_close_v2(h);
}

qint64 Db::apagaAnunciando(const QString& table, const QString& keyColumn, const QString& where, const Params& params) {
    // Each row announced with its rowid: an older file may hold one code on two rows of a one-row
    // record, and only the windows showing the row deleted clear.
    const std::vector<Row> apagadas =
        query(QStringLiteral("DELETE FROM %1 WHERE %2 RETURNING rowid, %3").arg(interno::quoted(table), where, interno::quoted(keyColumn)), params);
    if (apagadas.empty()) return 0;
    const QString arquivo = QFileInfo(path_).fileName();
    Escuta* e = escutaDe(db_);
    for (const Row& r : apagadas) {
        const QString chave = r.value(1).toString();
        const qint64 linha = r.value(0).toLongLong();
        if (e) e->apagados.push_back({arquivo, table, chave, linha});
        else anunciaApagado(arquivo, table, chave, linha);
    }
    // Outside a transaction the deletion is committed already: announced now.
    interno::anunciaConfirmadas(db_);
    return qint64(apagadas.size());
}

// ---- Db

Db Db::open(const FileLayout& layout) {
    // The usual case, a file under its own name in the program folder, found with one look.
    if (!layout.fileName.contains(u'/') && !layout.fileName.contains(u'\\')) {
        const QString direto = pastaPrograma() + u'/' + layout.fileName;
        quint64 dispositivo = 0, inode = 0;
        if (identidade(direto, &dispositivo, &inode)) return abre(direto, layout, true, dispositivo, inode);
    }
    return openPath(caminho(layout.fileName), layout);
}

Db Db::openPath(const QString& path, const FileLayout& layout) {
    quint64 dispositivo = 0, inode = 0;
    const bool existe = identidade(path, &dispositivo, &inode);
    if (!existe) {
        // A file emptied to nothing is a damaged one, and so is a file that a folder holding the
        // program's set has lost: made again empty, it would pass for a shop without data.
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
            if (S_ISREG(st.st_mode) && st.st_size == 0) throw DbError(interno::textoArquivoVazio(path));
        } else if (interno::perdidoDoConjunto(path)) {
            throw DbError(interno::textoArquivoPerdido(path));
        }
        // A new file is built whole under a name of its own and only then put in place: a process
        // that dies meanwhile, or a full disk, leaves no file a later start would call damaged.
        const QFileInfo fi(path);
        static std::atomic<int> seq{0};
        const QString temporario = fi.absolutePath() + u'/' +
                                   interno::nomeTemporario(fi.fileName(), ::getpid(), seq++);
        const auto limpa = qScopeGuard([&] {
            QFile::remove(temporario);
            QFile::remove(temporario + QStringLiteral("-journal"));
        });
        try {
            QFile::remove(temporario + QStringLiteral("-journal"));
            Db novo(openHandle(temporario, true, interno::kEsperaDiarioMs, &layout), temporario, &layout);
            interno::aplicaLayout(novo, layout);
        } catch (const DbError& e) {
            throw DbError(QString(e.mensagem).replace(QFileInfo(temporario).fileName(), fi.fileName()));
        }
        const QByteArray origem = QFile::encodeName(temporario), destino = QFile::encodeName(path);
        const auto falha = [&](int erro) {
            return DbError(QStringLiteral("Não foi possível criar o arquivo de dados %1: %2.")
                               .arg(fi.fileName(), QString::fromLocal8Bit(strerror(erro))));
        };
        const int fd = ::open(origem.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw falha(errno);
        const int sincronizado = ::fsync(fd);
        const int erroSync = errno;
        ::close(fd);
        if (sincronizado != 0) throw falha(erroSync);
        // Never over a file another copy of the program made meanwhile: that one stays.
        if (::link(origem.constData(), destino.constData()) != 0) {
            const int erro = errno;
            if (erro != EEXIST) {
                // A file system without hard links: a rename, which does not look before it goes.
                if (erro != EPERM && erro != ENOTSUP && erro != EOPNOTSUPP) throw falha(erro);
                if (!QFileInfo::exists(path) && ::rename(origem.constData(), destino.constData()) != 0) throw falha(errno);
            }
        }
        sincronizaPastaDe(path);
        if (!identidade(path, &dispositivo, &inode)) throw falha(ENOENT);
    }
    return abre(path, layout, existe, dispositivo, inode);
}

Db Db::abre(const QString& path, const FileLayout& layout, bool exists, quint64 dispositivo, quint64 inode) {
    const QString key = interno::chaveDoLayout(path, layout);
    bool check;
    {
        QMutexLocker lock(&interno::layoutMutex());
        if (!exists) interno::checkedLayouts().remove(key);
        check = !interno::checkedLayouts().contains(key);
    }
    if (!check) {
        // A kept connection of this very file (the same one on disk).
        QMutexLocker lock(&guardaMutex());
        auto it = guardadas().find(key);
        if (it != guardadas().end()) {
            std::vector<Guardada>& v = it->second;
            for (size_t i = v.size(); i-- > 0;) {
                const Guardada g = v[i];
                if (g.dispositivo == dispositivo && g.inode == inode) {
                    v.erase(v.begin() + qsizetype(i));
                    Db db(g.h, path, &layout);
                    db.comandos_ = g.comandos;
                    db.chaveGuarda_ = key;
                    db.dispositivo_ = dispositivo;
                    db.inode_ = inode;
                    return db;
                }
            }
            // Connections of a file that was replaced: closed.
            for (const Guardada& g : v) fecha(g);
            v.clear();
        }
    }
    // The first opening in the process waits for a file to leave write-ahead mode; later ones try once.
    // Never made here (see openPath): a file gone since is an error, not a new empty file.
    Db db(openHandle(path, false, check ? interno::kEsperaDiarioMs : 0, &layout), path, &layout);
    if (check) {
        interno::aplicaLayout(db, layout);
        QMutexLocker lock(&interno::layoutMutex());
        interno::checkedLayouts().insert(key);
    }
    interno::escutaMudancas(db.handle());  // creating or completing the file is no change anyone counts
    db.comandos_ = new ComandosPreparados;
    if (identidade(path, &dispositivo, &inode)) {
        db.chaveGuarda_ = key;
        db.dispositivo_ = dispositivo;
        db.inode_ = inode;
    }
    return db;
}

void Db::solta() {
    sqlite3* h = std::exchange(db_, nullptr);
    ComandosPreparados* comandos = std::exchange(comandos_, nullptr);
    if (!h || !schema_.isEmpty()) {  // a file of a unit of work leaves the connection to the unit
        delete comandos;
        return;
    }
    // A file someone put in write-ahead mode is not kept open: it has to come back to the
    // rollback journal, which needs the file to itself.
    struct stat wal {};
    if (!chaveGuarda_.isEmpty() && sqlite3_get_autocommit(h) && ComandosPreparados::ociosa(h, comandos) &&
        ::stat(QFile::encodeName(path_ + QStringLiteral("-wal")).constData(), &wal) != 0) {
        interno::anunciaConfirmadas(h);
        QMutexLocker lock(&guardaMutex());
        std::vector<Guardada>& v = guardadas()[chaveGuarda_];
        if (v.size() < kGuardadasPorArquivo) {
            v.push_back({h, comandos, dispositivo_, inode_});
            return;
        }
    }
    fecha({h, comandos, 0, 0});
}

QByteArray Db::versao() const {
    if (!db_ || !schema_.isEmpty()) return {};
    quint64 dispositivo = 0, inode = 0;
    if (!identidade(path_, &dispositivo, &inode)) return {};
    const bool propria = sqlite3_get_autocommit(db_);
    if (propria && sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return {};
    QByteArray out;
    // A read takes the file's read lock, held to the end of the transaction: no commit can
    // change the header meanwhile.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master LIMIT 1", -1, &st, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_file* f = nullptr;
        unsigned char cabecalho[100] = {};
        if ((rc == SQLITE_ROW || rc == SQLITE_DONE) &&
            sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods) {
            const int lido = f->pMethods->xRead(f, cabecalho, int(sizeof cabecalho), 0);
            if (lido == SQLITE_OK || lido == SQLITE_IOERR_SHORT_READ) {
                // The change counter (bytes 24-27) goes up at every commit in the rollback-journal mode.
                out = QByteArray::number(dispositivo) + ':' + QByteArray::number(inode) + ':' +
                      QByteArray(reinterpret_cast<const char*>(cabecalho) + 24, 8).toHex();
            }
        }
    }
    if (propria) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    return out;
}

void fechaConexoesGuardadas(const QString& pasta) {
    std::vector<Guardada> fechar;
    const QString prefixo = pasta.isEmpty() ? QString() : QDir::cleanPath(QDir(pasta).absolutePath()) + u'/';
    {
        QMutexLocker lock(&guardaMutex());
        for (auto it = guardadas().begin(); it != guardadas().end();) {
            if (prefixo.isEmpty() || it->first.startsWith(prefixo)) {
                for (const Guardada& g : it->second) fechar.push_back(g);
                it = guardadas().erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const Guardada& g : fechar) fecha(g);
    interno::fechaUnidadesGuardadas(prefixo);
}

void interno::fechaConexoesDoArquivo(const QString& caminho) {
    std::vector<Guardada> fechar;
    const QString prefixo = caminho + u'|';
    {
        QMutexLocker lock(&guardaMutex());
        for (auto it = guardadas().begin(); it != guardadas().end();) {
            if (QDir::cleanPath(it->first.left(it->first.indexOf(u'|'))) + u'|' == prefixo) {
                for (const Guardada& g : it->second) fechar.push_back(g);
                it = guardadas().erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const Guardada& g : fechar) fecha(g);
    interno::fechaUnidadesDoArquivo(caminho);
}

bool interno::identidadeArquivo(const QString& caminho, quint64* dispositivo, quint64* inode) {
    return identidade(caminho, dispositivo, inode);
}

Db Db::openExisting(const QString& path) {
    if (!QFileInfo::exists(path))
        throw DbError(QStringLiteral("Arquivo de dados não encontrado: ") + QFileInfo(path).fileName());
    Db db(openHandle(path, false, 0), path, nullptr);
    interno::escutaMudancas(db.handle());
    return db;
}

Db::Db(Db&& o) noexcept
    : db_(std::exchange(o.db_, nullptr)), path_(std::move(o.path_)), layout_(o.layout_),
      schema_(std::move(o.schema_)), guarda_(std::exchange(o.guarda_, nullptr)), tabelas_(std::move(o.tabelas_)),
      chaveGuarda_(std::move(o.chaveGuarda_)), dispositivo_(o.dispositivo_), inode_(o.inode_),
      comandos_(std::exchange(o.comandos_, nullptr)) {}

Db& Db::operator=(Db&& o) noexcept {
    if (this != &o) {
        solta();
        db_ = std::exchange(o.db_, nullptr);
        path_ = std::move(o.path_);
        layout_ = o.layout_;
        schema_ = std::move(o.schema_);
        guarda_ = std::exchange(o.guarda_, nullptr);
        tabelas_ = std::move(o.tabelas_);
        chaveGuarda_ = std::move(o.chaveGuarda_);
        dispositivo_ = o.dispositivo_;
        inode_ = o.inode_;
        comandos_ = std::exchange(o.comandos_, nullptr);
    }
    return *this;
}

Db::~Db() { solta(); }

}  // namespace cavoro
