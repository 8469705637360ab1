// Writes across data files (the unit of work), the numbering of documents and the consistent copy
// of several files: everything that must see or change several data files as one. The check of a
// folder's files is db_danificados.cpp.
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

// Runs one statement that returns at most one text (a pragma's answer); SQLite's result code.
int interno::umTexto(sqlite3* db, const QByteArray& sql, QString* texto) {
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

namespace {

QString nome(const QString& caminho) { return QFileInfo(caminho).fileName(); }

using interno::umTexto;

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
    ComandosPreparados* comandos = nullptr;  // its kept statements
};
constexpr size_t kUnidadesPorConjunto = 2;
// A save of several files runs some dozens of statements: all of them stay prepared.
constexpr qsizetype kComandosPorUnidade = 128;

void fechaUnidade(sqlite3* h, ComandosPreparados* comandos) {
    delete comandos;  // its statements first: a connection closes once it has none
    interno::fechaConexao(h);
}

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
                for (UnidadeGuardada& g : v) fechaUnidade(g.h, g.comandos);
        }
    };
    static Mapa m;
    // A child process (fork) never uses its parent's connections: it forgets them, unclosed (their
    // prepared statements too).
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
    for (UnidadeGuardada& g : fechar) fechaUnidade(g.h, g.comandos);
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
      chaveGuarda_(std::move(o.chaveGuarda_)), caminhos_(std::move(o.caminhos_)), identidades_(std::move(o.identidades_)),
      comandos_(std::exchange(o.comandos_, nullptr)) {}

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
                    comandos_ = v[i].comandos;
                    v.erase(v.begin() + qsizetype(i));
                    guardada = true;
                }
                // Connections of files replaced since: closed.
                if (!guardada) velhas = std::exchange(v, {});
            }
        }
        for (UnidadeGuardada& g : velhas) fechaUnidade(g.h, g.comandos);
    }
    if (guardada) {
        guarda_->esperado.clear();
    } else {
        guarda_ = std::make_unique<GuardaEsquema>();
        db_ = interno::abreConexao(entradas.front().caminho, false);
        interno::escutaMudancas(db_);
        comandos_ = new ComandosPreparados(kComandosPorUnidade);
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
        // Installed once per connection: installing an authorizer expires every statement the
        // connection keeps prepared, and a kept connection still has its own.
        if (!guardada) sqlite3_set_authorizer(db_, autoriza, guarda_.get());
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
            h->comandos_ = comandos_;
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
        fechaUnidade(std::exchange(db_, nullptr), std::exchange(comandos_, nullptr));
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
    ComandosPreparados* comandos = std::exchange(comandos_, nullptr);
    bool guarda = !chaveGuarda_.isEmpty() && sqlite3_get_autocommit(h) && ComandosPreparados::ociosa(h, comandos);
    for (const QString& c : caminhos_)
        guarda = guarda && !QFileInfo::exists(c + QStringLiteral("-wal"));
    if (guarda) {
        interno::anunciaConfirmadas(h);
        QMutexLocker l(&mutexUnidades());
        std::vector<UnidadeGuardada>& v = unidadesGuardadas()[chaveGuarda_];
        if (v.size() < kUnidadesPorConjunto) {
            v.push_back({h, std::move(guarda_), caminhos_, identidades_, comandos});
            return;
        }
    }
    fechaUnidade(h, comandos);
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

QString interno::primeiroProblema(const QString& resultado) {
    for (const QString& linha : resultado.split(u'\n', Qt::SkipEmptyParts))
        if (!linha.startsWith(QStringLiteral("***"))) return linha.left(200);
    return resultado.left(200);
}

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
            falhou(c, QStringLiteral("o arquivo está danificado (%1)").arg(interno::primeiroProblema(verificacao)));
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

}  // namespace cavoro
