// Writes across data files (the unit of work), the numbering of documents, the consistent copy
// of several files and the check of a folder's files: everything that must see or change several
// data files as one.
#include "common/db.h"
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

// Runs one statement that returns at most one text (a pragma's answer); SQLite's result code.
int umTexto(sqlite3* db, const QByteArray& sql, QString* texto = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        if (texto) *texto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

DbError erroEm(sqlite3* db, const QString& caminho) { return DbError(interno::erroDoArquivo(db, caminho)); }

// The statements of a file's handle may touch that file only: a name the handle did not qualify
// that reaches another file of the unit is refused instead of writing the wrong file.
int autoriza(void* p, int acao, const char* a3, const char* a4, const char* esquema, const char*) {
    const auto* g = static_cast<const GuardaEsquema*>(p);
    if (g->esperado.isEmpty()) return SQLITE_OK;
    const auto seu = [&](const char* s) {
        return s && (qstricmp(s, g->esperado.constData()) == 0 || qstricmp(s, "temp") == 0);
    };
    switch (acao) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_TRANSACTION: return SQLITE_DENY;  // the unit's own business
    case SQLITE_ALTER_TABLE: return seu(a3) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_PRAGMA: return (esquema ? seu(esquema) : g->esperado == "main") ? SQLITE_OK : SQLITE_DENY;
    default:
        if (esquema && !seu(esquema)) return SQLITE_DENY;
        // Tables with key columns are written through Db::insert and Db::update only.
        return interno::guardaChaves(g->layout, acao, a3, a4);
    }
}

// The files a unit of work of this process holds: another write of this process on one of them
// would wait on itself until the busy timeout.
QMutex& mutexEmUso() {
    static QMutex m;
    return m;
}
QHash<QString, int>& emUso() {
    static QHash<QString, int> h;
    return h;
}

// ---- Kept unit connections
//
// A unit's connection with its files attached, idle (outside a transaction, no statement open,
// so holding no lock in the rollback-journal mode), by the set of files it was opened on.
struct UnidadeGuardada {
    sqlite3* h = nullptr;
    std::unique_ptr<GuardaEsquema> guarda;  // the authorizer's state, tied to the connection
    QStringList caminhos;
    std::vector<std::pair<quint64, quint64>> identidades;
};
constexpr size_t kUnidadesPorConjunto = 2;

QMutex& mutexUnidades() {
    static QMutex m;
    return m;
}
// Called with mutexUnidades held.
std::unordered_map<QString, std::vector<UnidadeGuardada>>& unidadesGuardadas() {
    struct Mapa : std::unordered_map<QString, std::vector<UnidadeGuardada>> {
        pid_t dono = ::getpid();
        ~Mapa() {
            if (dono != ::getpid()) return;
            for (auto& [k, v] : *this)
                for (UnidadeGuardada& g : v) interno::fechaConexao(g.h);
        }
    };
    static Mapa m;
    // A child process (fork) never uses its parent's connections: it forgets them, unclosed.
    if (m.dono != ::getpid()) {
        for (auto& [k, v] : m)
            for (UnidadeGuardada& g : v) g.guarda.release();
        m.clear();
        m.dono = ::getpid();
    }
    return m;
}

}  // namespace

namespace {
void fechaUnidadesSe(const std::function<bool(const QString&)>& dela) {
    std::vector<UnidadeGuardada> fechar;
    {
        QMutexLocker l(&mutexUnidades());
        auto& mapa = unidadesGuardadas();
        for (auto it = mapa.begin(); it != mapa.end();) {
            std::vector<UnidadeGuardada>& v = it->second;
            for (size_t i = v.size(); i-- > 0;) {
                if (!std::any_of(v[i].caminhos.begin(), v[i].caminhos.end(), dela)) continue;
                fechar.push_back(std::move(v[i]));
                v.erase(v.begin() + qsizetype(i));
            }
            it = v.empty() ? mapa.erase(it) : std::next(it);
        }
    }
    for (UnidadeGuardada& g : fechar) interno::fechaConexao(g.h);
}
}  // namespace

void interno::fechaUnidadesGuardadas(const QString& prefixo) {
    fechaUnidadesSe([&](const QString& c) { return prefixo.isEmpty() || c.startsWith(prefixo); });
}

void interno::fechaUnidadesDoArquivo(const QString& caminho) {
    fechaUnidadesSe([&](const QString& c) { return c == caminho; });
}

bool interno::emUnidadeDesteProcesso(const QString& caminho) {
    QMutexLocker l(&mutexEmUso());
    return emUso().contains(QDir::cleanPath(caminho));
}

// ---- Waiting on a busy file

int interno::esperaOcupado(void*, int tentativas) {
    // One wait at a time per thread: its first try starts the clock.
    thread_local std::chrono::steady_clock::time_point inicio;
    const auto agora = std::chrono::steady_clock::now();
    if (tentativas == 0) inicio = agora;
    if (agora - inicio >= std::chrono::milliseconds(kEsperaMs)) return 0;
    sqlite3_sleep(tentativas < 100 ? 1 : 2);
    return 1;
}

// ---- Journal mode

QString interno::motivo(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL: return QStringLiteral("o arquivo está bloqueado por outro programa");
    case SQLITE_READONLY: return QStringLiteral("o arquivo ou a sua pasta não permite gravação");
    case SQLITE_CANTOPEN: return QStringLiteral("o arquivo não pôde ser aberto");
    case SQLITE_PERM:
    case SQLITE_AUTH: return QStringLiteral("sem permissão para usar o arquivo");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return QStringLiteral("o arquivo está danificado");
    case SQLITE_FULL: return QStringLiteral("o disco está cheio");
    case SQLITE_IOERR: return QStringLiteral("o arquivo não pôde ser lido ou gravado");
    case SQLITE_NOMEM: return QStringLiteral("falta memória");
    case SQLITE_CONSTRAINT: return QStringLiteral("um valor foi recusado pelas regras do arquivo");
    case SQLITE_TOOBIG: return QStringLiteral("um valor é grande demais");
    case SQLITE_MISMATCH:
    case SQLITE_RANGE: return QStringLiteral("um valor não é do tipo esperado");
    case SQLITE_SCHEMA: return QStringLiteral("a estrutura do arquivo mudou durante a operação");
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT: return QStringLiteral("a operação foi interrompida");
    case SQLITE_ERROR: return QStringLiteral("o comando não pôde ser executado");
    default: return QStringLiteral("erro do banco de dados (código %1)").arg(rc);
    }
}

QString interno::erroDoArquivo(sqlite3* db, const QString& caminho) {
    return QStringLiteral("Erro no arquivo de dados %1: %2.\nMensagem do banco de dados: %3")
        .arg(nome(caminho), motivo(sqlite3_extended_errcode(db)), QString::fromUtf8(sqlite3_errmsg(db)));
}

bool interno::ajustaDiario(sqlite3* db, const QString& caminho, const QByteArray& schema, int esperaMs) {
    // A file marked for write-ahead is only seen so once it is read: read it first.
    const int lido = umTexto(db, "SELECT count(*) FROM \"" + schema + "\".sqlite_master");
    if (lido != SQLITE_OK)
        throw DbError(QStringLiteral("Não foi possível ler o arquivo de dados %1: %2.").arg(nome(caminho), motivo(lido)));
    // The rollback journal, deleted at each commit: SQLite commits several files as one only in
    // a rollback-journal mode, and no side file stays beside a data file between writes.
    const QByteArray pragma = "PRAGMA \"" + schema + "\".journal_mode=DELETE";
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        QString modo;
        const int rc = umTexto(db, pragma, &modo);
        if (rc == SQLITE_OK && modo.compare(u"wal", Qt::CaseInsensitive) != 0) return true;
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
            throw DbError(QStringLiteral("Não foi possível preparar o arquivo de dados %1: %2.").arg(nome(caminho), motivo(rc)));
        // Leaving write-ahead mode needs the file to itself (another copy of an older program
        // keeps it open in that mode).
        if (relogio.elapsed() >= esperaMs) return false;
        sqlite3_sleep(20);
    }
}

// ---- Unit of work

bool UnidadeDeTrabalho::antes(const QString& a, const QString& b) {
    const int c = nome(a).compare(nome(b), Qt::CaseInsensitive);
    if (c != 0) return c < 0;
    return a < b;
}

UnidadeDeTrabalho::UnidadeDeTrabalho(std::initializer_list<const FileLayout*> arquivos)
    : UnidadeDeTrabalho(std::vector<const FileLayout*>(arquivos)) {}

UnidadeDeTrabalho::UnidadeDeTrabalho(const std::vector<const FileLayout*>& arquivos) {
    std::vector<Entrada> e;
    for (const FileLayout* l : arquivos) e.push_back({caminho(l->fileName), l});
    abre(std::move(e));
}

UnidadeDeTrabalho UnidadeDeTrabalho::deCaminhos(const QStringList& caminhos) {
    UnidadeDeTrabalho u;
    std::vector<Entrada> e;
    for (const QString& c : caminhos) e.push_back({c, nullptr});
    u.abre(std::move(e));
    return u;
}

UnidadeDeTrabalho::UnidadeDeTrabalho(UnidadeDeTrabalho&& o) noexcept
    : db_(std::exchange(o.db_, nullptr)), guarda_(std::move(o.guarda_)), handles_(std::move(o.handles_)),
      feito_(std::exchange(o.feito_, true)), segura_(std::exchange(o.segura_, false)),
      chaveGuarda_(std::move(o.chaveGuarda_)), caminhos_(std::move(o.caminhos_)), identidades_(std::move(o.identidades_)) {}

void UnidadeDeTrabalho::abre(std::vector<Entrada> entradas) {
    for (Entrada& e : entradas) e.caminho = QDir::cleanPath(e.caminho);
    std::sort(entradas.begin(), entradas.end(), [](const Entrada& a, const Entrada& b) { return antes(a.caminho, b.caminho); });
    entradas.erase(std::unique(entradas.begin(), entradas.end(),
                               [](const Entrada& a, const Entrada& b) { return a.caminho == b.caminho; }),
                   entradas.end());
    if (entradas.empty()) throw DbError(QStringLiteral("Uma gravação sem arquivo de dados."));

    // Every file exists with its tables before any lock is taken.
    for (const Entrada& e : entradas) {
        if (interno::emUnidadeDesteProcesso(e.caminho))
            throw DbError(QStringLiteral("O arquivo de dados %1 já está numa gravação em curso deste programa.").arg(nome(e.caminho)));
        if (e.layout) interno::preparaArquivo(e.caminho, *e.layout);
        else if (!QFileInfo::exists(e.caminho))
            throw DbError(QStringLiteral("Arquivo de dados não encontrado: ") + nome(e.caminho));
        else if (QFileInfo(e.caminho).size() == 0)
            throw DbError(interno::textoArquivoVazio(e.caminho));
        interno::recusaDanificado(e.caminho);
    }

    // The connection this set of files had last time, when every file is still the one it was
    // opened on; a new one otherwise.
    QString chave;
    bool identificados = true;
    for (const Entrada& e : entradas) {
        chave += e.caminho + u'|' + QString::number(reinterpret_cast<quintptr>(e.layout)) + u'\n';
        caminhos_ << e.caminho;
        quint64 dispositivo = 0, inode = 0;
        identificados = identificados && interno::identidadeArquivo(e.caminho, &dispositivo, &inode);
        identidades_.emplace_back(dispositivo, inode);
    }
    if (identificados) chaveGuarda_ = chave;
    bool guardada = false;
    if (identificados) {
        std::vector<UnidadeGuardada> velhas;
        {
            QMutexLocker l(&mutexUnidades());
            auto it = unidadesGuardadas().find(chave);
            if (it != unidadesGuardadas().end()) {
                std::vector<UnidadeGuardada>& v = it->second;
                for (size_t i = v.size(); i-- > 0 && !guardada;) {
                    if (v[i].identidades != identidades_) continue;
                    db_ = v[i].h;
                    guarda_ = std::move(v[i].guarda);
                    v.erase(v.begin() + qsizetype(i));
                    guardada = true;
                }
                // Connections of files replaced since: closed.
                if (!guardada) velhas = std::exchange(v, {});
            }
        }
        for (UnidadeGuardada& g : velhas) interno::fechaConexao(g.h);
    }
    if (guardada) {
        guarda_->esperado.clear();
    } else {
        guarda_ = std::make_unique<GuardaEsquema>();
        db_ = interno::abreConexao(entradas.front().caminho, false);
        interno::escutaMudancas(db_);
    }
    try {
        const int limite = sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, -1);
        if (int(entradas.size()) - 1 > limite)
            throw DbError(QStringLiteral("Uma gravação não pode reunir mais de %1 arquivos de dados.").arg(limite + 1));
        std::vector<QByteArray> esquemas;
        for (size_t i = 0; i < entradas.size(); ++i) {
            const QByteArray esquema = i == 0 ? QByteArrayLiteral("main") : "arq" + QByteArray::number(qulonglong(i));
            if (i > 0 && !guardada) {
                sqlite3_stmt* st = nullptr;
                const QByteArray sql = "ATTACH DATABASE ? AS " + esquema;
                const QByteArray arquivo = entradas[i].caminho.toUtf8();
                int rc = sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st, nullptr);
                if (rc == SQLITE_OK) {
                    sqlite3_bind_text(st, 1, arquivo.constData(), int(arquivo.size()), SQLITE_TRANSIENT);
                    rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
                }
                sqlite3_finalize(st);
                if (rc != SQLITE_OK) throw erroEm(db_, entradas[i].caminho);
            }
            // Every file of the unit must keep a rollback journal: SQLite leaves a file in
            // write-ahead mode out of the all-or-nothing commit.
            if (!interno::ajustaDiario(db_, entradas[i].caminho, esquema, interno::kEsperaDiarioMs))
                throw DbError(QStringLiteral("O arquivo de dados %1 está aberto por uma cópia antiga do programa. "
                                             "Feche as outras cópias do programa e tente de novo; nada foi gravado.")
                                  .arg(nome(entradas[i].caminho)));
            esquemas.push_back(esquema);
        }
        sqlite3_set_authorizer(db_, autoriza, guarda_.get());
        // One statement takes the write lock of every file, in the order of the list above.
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            QStringList nomes;
            for (const Entrada& e : entradas) nomes << nome(e.caminho);
            throw DbError(QStringLiteral("Não foi possível gravar nos arquivos de dados %1: %2; nada foi gravado.")
                              .arg(nomes.join(QStringLiteral(", ")), interno::motivo(sqlite3_extended_errcode(db_))));
        }
        for (size_t i = 0; i < entradas.size(); ++i) {
            auto h = std::unique_ptr<Db>(new Db(db_, entradas[i].caminho, entradas[i].layout));
            h->schema_ = QString::fromLatin1(esquemas[i]);
            h->guarda_ = guarda_.get();
            // The file's own tables: those a statement of this handle means by their bare names.
            h->tabelas_ = QStringList{QStringLiteral("sqlite_master"), QStringLiteral("sqlite_schema")};
            for (const Row& r : h->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')")))
                h->tabelas_ << r.text(QStringLiteral("name"));
            handles_.push_back(std::move(h));
        }
        QMutexLocker l(&mutexEmUso());
        for (const auto& h : handles_) ++emUso()[h->path()];
        segura_ = true;
    } catch (...) {
        handles_.clear();
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        interno::fechaConexao(db_);
        db_ = nullptr;
        throw;
    }
}

void UnidadeDeTrabalho::solta() {
    if (!segura_) return;
    segura_ = false;
    QMutexLocker l(&mutexEmUso());
    for (const auto& h : handles_)
        if (--emUso()[h->path()] <= 0) emUso().remove(h->path());
}

UnidadeDeTrabalho::~UnidadeDeTrabalho() {
    solta();
    handles_.clear();
    if (!db_) return;
    if (!feito_ && !sqlite3_get_autocommit(db_)) {
        guarda_->esperado.clear();
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    largaConexao();
}

void UnidadeDeTrabalho::largaConexao() {
    sqlite3* h = std::exchange(db_, nullptr);
    // Kept only idle, and not when a file was put in write-ahead mode meanwhile: it has to come
    // back to the rollback journal at the next opening.
    bool guarda = !chaveGuarda_.isEmpty() && sqlite3_get_autocommit(h) && !sqlite3_next_stmt(h, nullptr);
    for (const QString& c : caminhos_)
        guarda = guarda && !QFileInfo::exists(c + QStringLiteral("-wal"));
    if (guarda) {
        interno::anunciaConfirmadas(h);
        QMutexLocker l(&mutexUnidades());
        std::vector<UnidadeGuardada>& v = unidadesGuardadas()[chaveGuarda_];
        if (v.size() < kUnidadesPorConjunto) {
            v.push_back({h, std::move(guarda_), caminhos_, identidades_});
            return;
        }
    }
    interno::fechaConexao(h);
}

Db& UnidadeDeTrabalho::operator[](const FileLayout& arquivo) {
    for (const auto& h : handles_)
        if (h->layout() == &arquivo) return *h;
    const QString c = QDir::cleanPath(caminho(arquivo.fileName));
    for (const auto& h : handles_)
        if (h->path() == c) return *h;
    throw DbError(QStringLiteral("O arquivo de dados %1 não faz parte desta gravação.").arg(arquivo.fileName));
}

Db& UnidadeDeTrabalho::arquivo(const QString& caminhoOuNome) {
    const QString c = QDir::cleanPath(caminhoOuNome);
    for (const auto& h : handles_)
        if (h->path() == c || nome(h->path()).compare(caminhoOuNome, Qt::CaseInsensitive) == 0) return *h;
    throw DbError(QStringLiteral("O arquivo de dados %1 não faz parte desta gravação.").arg(nome(caminhoOuNome)));
}

void UnidadeDeTrabalho::commit() {
    if (!db_ || feito_) throw DbError(QStringLiteral("Gravação já encerrada."));
    guarda_->esperado.clear();
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int rc = sqlite3_extended_errcode(db_);
        QStringList nomes;
        for (const auto& h : handles_) nomes << nome(h->path());
        // Whatever SQLite did not undo itself goes back now: nothing of the unit is written.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        feito_ = true;
        solta();
        throw DbError(QStringLiteral("Não foi possível gravar nos arquivos de dados %1: %2; nada foi gravado.")
                          .arg(nomes.join(QStringLiteral(", ")), interno::motivo(rc)));
    }
    feito_ = true;
    solta();  // committed: the files are free for any write again
    interno::anunciaConfirmadas(db_);
}

// ---- Numbering

namespace {

QString identificador(const QString& nome) {
    for (QChar c : nome)
        if (!(c.isLetterOrNumber() || c == u'_'))
            throw DbError(QStringLiteral("Nome inválido no arquivo de dados: ") + nome);
    return u'"' + nome + u'"';
}

bool soDigitos(const QString& t) {
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

QString proximoNumero(const std::vector<FonteDeNumero>& fontes, int largura) {
    if (fontes.empty() || !fontes.front().arquivo) throw DbError(QStringLiteral("Numeração sem arquivo."));
    Db& dono = *fontes.front().arquivo;
    const QString tabela = fontes.front().tabela.toLower(), coluna = fontes.front().coluna.toLower();
    // Reading the highest number and raising the mark in one write: two copies never take the
    // same number. Inside the caller's write (the usual case) that is the caller's; outside one,
    // a transaction of its own.
    std::optional<Transaction> propria;
    if (sqlite3_get_autocommit(dono.handle())) propria.emplace(dono);
    const std::optional<Row> marca = dono.first(
        QStringLiteral("SELECT rowid, ultimo FROM numeracao WHERE tabela = ? AND coluna = ? LIMIT 1"), {tabela, coluna});
    const QString ultimo = marca ? marca->text(QStringLiteral("ultimo")) : QString();
    qint64 maior = soDigitos(ultimo) ? ultimo.toLongLong() : 0;
    for (const FonteDeNumero& f : fontes) {
        const QString t = identificador(f.tabela), c = identificador(f.coluna);
        const QString e = f.condicao.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(f.condicao);
        // The greatest text, through the column's index: when it has the full width of digits it
        // is the greatest number too.
        const QString topo = f.arquivo->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL AND %1 <> ''%3 "
                                                              "ORDER BY %1 DESC LIMIT 1").arg(c, t, e),
                                               f.valores).toString();
        if (topo.isEmpty()) continue;
        if (topo.size() == largura && soDigitos(topo)) {
            maior = std::max(maior, topo.toLongLong());
            continue;
        }
        // Numbers of other widths, or texts with letters above them: the largest number among them.
        maior = std::max(maior, f.arquivo->scalar(QStringLiteral("SELECT MAX(CAST(%1 AS INTEGER)) FROM %2 WHERE %1 <> '' "
                                                                 "AND %1 NOT GLOB '*[^0-9]*'%3").arg(c, t, e),
                                                  f.valores).toLongLong());
    }
    qint64 limite = 1;
    for (int i = 0; i < largura; ++i) limite *= 10;
    if (maior + 1 >= limite)
        throw DbError(QStringLiteral("A numeração chegou ao fim (%1): não é possível dar outro número.").arg(limite - 1));
    const QString numero = QString::number(maior + 1).rightJustified(largura, u'0');
    if (marca)
        dono.exec(QStringLiteral("UPDATE numeracao SET ultimo = ? WHERE rowid = ?"),
                  {numero, marca->value(QStringLiteral("rowid"))});
    else
        dono.insert(QStringLiteral("numeracao"), {{QStringLiteral("tabela"), tabela},
                                                  {QStringLiteral("coluna"), coluna},
                                                  {QStringLiteral("ultimo"), numero}});
    if (propria) propria->commit();
    return numero;
}

// ---- Copies and checks of whole files

namespace {

// The first problem quick_check tells (it tells up to a hundred, many lines each): enough to
// name the damage in a message.
QString primeiroProblema(const QString& resultado) {
    for (const QString& linha : resultado.split(u'\n', Qt::SkipEmptyParts))
        if (!linha.startsWith(QStringLiteral("***"))) return linha.left(200);
    return resultado.left(200);
}

}  // namespace


QStringList copiaArquivosDados(const std::vector<std::pair<QString, QString>>& pares, int esperaMs) {
    struct Copia {
        QString origem, destino;
        sqlite3* fonte = nullptr;
        QString falha;
    };
    std::vector<Copia> copias;
    for (const auto& [o, d] : pares) copias.push_back({o, d, nullptr, {}});
    std::sort(copias.begin(), copias.end(), [](const Copia& a, const Copia& b) { return UnidadeDeTrabalho::antes(a.origem, b.origem); });
    const auto fecha = qScopeGuard([&] {
        for (Copia& c : copias) {
            if (c.fonte && !sqlite3_get_autocommit(c.fonte)) sqlite3_exec(c.fonte, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close_v2(c.fonte);
        }
    });
    const auto falhou = [](Copia& c, const QString& motivo) {
        c.falha = QStringLiteral("Não foi possível copiar o arquivo de dados %1: %2.").arg(nome(c.origem), motivo);
    };

    // The read lock of every file, taken in the order every write across files takes its locks
    // and held until the last copy is made: a write across files is in every copy or in none.
    for (Copia& c : copias) {
        // An empty file would open as a database without tables and be copied as a sound one.
        if (QFileInfo(c.origem).size() == 0) {
            c.falha = interno::textoArquivoVazio(c.origem);
            continue;
        }
        if (const QString d = interno::danificadoConhecido(c.origem); !d.isEmpty()) {
            c.falha = d;
            continue;
        }
        int rc = sqlite3_open_v2(c.origem.toUtf8().constData(), &c.fonte, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(c.fonte, esperaMs);
            rc = sqlite3_exec(c.fonte, "BEGIN", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) rc = umTexto(c.fonte, "SELECT count(*) FROM sqlite_master");
        if (rc != SQLITE_OK) falhou(c, interno::motivo(rc == SQLITE_OK || !c.fonte ? rc : sqlite3_extended_errcode(c.fonte)));
    }

    for (Copia& c : copias) {
        if (!c.falha.isEmpty()) continue;
        sqlite3* destino = nullptr;
        const auto fechaDestino = qScopeGuard([&] { sqlite3_close_v2(destino); });
        QFile::remove(c.destino);
        int rc = sqlite3_open_v2(c.destino.toUtf8().constData(), &destino,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            falhou(c, interno::motivo(rc));
            continue;
        }
        sqlite3_busy_timeout(destino, esperaMs);
        sqlite3_backup* b = sqlite3_backup_init(destino, "main", c.fonte, "main");
        if (!b) {
            falhou(c, interno::motivo(sqlite3_extended_errcode(destino)));
            continue;
        }
        // One step over every page, inside the read transaction taken above.
        rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE) {
            falhou(c, interno::motivo(rc));
            continue;
        }
        // The copy stands alone in one file (never marked for a write-ahead log), and every page
        // of it reads back sound: a damaged source is never taken for a good copy.
        QString modo, verificacao;
        rc = umTexto(destino, "SELECT count(*) FROM sqlite_master");
        if (rc == SQLITE_OK) rc = umTexto(destino, "PRAGMA journal_mode=DELETE", &modo);
        if (rc == SQLITE_OK) rc = umTexto(destino, "PRAGMA quick_check", &verificacao);
        if (rc != SQLITE_OK) {
            falhou(c, interno::motivo(sqlite3_extended_errcode(destino)));
        } else if (verificacao != QStringLiteral("ok")) {
            falhou(c, QStringLiteral("o arquivo está danificado (%1)").arg(primeiroProblema(verificacao)));
        }
    }
    QStringList falhas;
    for (const Copia& c : copias)
        if (!c.falha.isEmpty()) falhas << c.falha;
    return falhas;
}

void copiaArquivoDados(const QString& origem, const QString& destino, int esperaMs) {
    const QStringList falhas = copiaArquivosDados({{origem, destino}}, esperaMs);
    if (!falhas.isEmpty()) throw DbError(falhas.first());
}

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
