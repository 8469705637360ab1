/*
 * Fingerprints stored rows so that a save or deletion can tell whether a record is still as it was
 * read, and tells observers when one is deleted. A stamp keeps the file name, table, key column,
 * key and hash and, for a single row, its rowid. Inside the writing transaction, confere or
 * confereParte reads the same rows again and throws RegistroMudou when they differ; renova takes
 * the stamp anew from what is stored. Deletion observers sit in one map behind a mutex, and
 * announcements made on another thread are queued to the application's.
 */
#include "common/carimbo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <exception>
#include <algorithm>
#include <map>
#include <sqlite3.h>
#include <stdexcept>

namespace cavoro {
namespace {

QString nomeSql(const QString& nome) {
    // Table and column names are the program's own constants, never typed text.
    if (nome.isEmpty() || nome.contains(u'"')) throw std::logic_error("nome de tabela ou coluna inválido");
    return u'"' + nome + u'"';
}

// The row order enters the fingerprint, so a record of many rows must be read in the same sequence
// each time.
QString consulta(const QString& tabela, const QString& coluna) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
        .arg(Carimbo::colunas(), nomeSql(tabela), nomeSql(coluna));
}

QString consultaLinha(const QString& tabela) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(Carimbo::colunas(), nomeSql(tabela));
}

}  // namespace

QByteArray Carimbo::impressao(const std::vector<Row>& linhas) {
    // No rows give an empty array, which a SHA-256 result never is: callers take emptiness to mean
    // that nothing is stored.
    if (linhas.empty()) return {};
    // Each row by its identity and its columns by name (case ignored, in name order), so a row
    // read by an editor (colunas()) and the same row read by a list ("*" behind a paged reader's
    // own columns, which begin with "_") give one fingerprint. The rows of one statement share
    // their names: the order is worked out once for them.
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    const QStringList* nomesDe = nullptr;
    std::vector<std::pair<QString, int>> nomes;
    int identidade = -1;
    for (const Row& r : linhas) {
        // Compares addresses, not contents: a row with another name list only costs a new sort.
        if (&r.names() != nomesDe) {
            nomesDe = &r.names();
            nomes.clear();
            identidade = -1;
            for (int i = 0; i < nomesDe->size(); ++i) {
                const QString& nome = nomesDe->at(i);
                if (nome.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0 || nome == QLatin1String("_linha")) {
                    identidade = i;
                    continue;
                }
                if (nome.startsWith(u'_')) continue;
                nomes.emplace_back(nome.toLower(), i);
            }
            // The stable sort leaves equal names in select order, so the first one is kept: cd,
            // A1, a1 becomes a1 (index 1), cd (index 0).
            std::stable_sort(nomes.begin(), nomes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            nomes.erase(std::unique(nomes.begin(), nomes.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                        nomes.end());
        }
        // The column count marks where each row's values end. A QVariant is streamed with its
        // type, so the number 5 and the text "5" give different hashes.
        s << (identidade >= 0 ? r.at(identidade).toLongLong() : qint64(0)) << qint32(nomes.size());
        for (const auto& [nome, i] : nomes) s << nome << r.at(i);
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Stamps rows the caller has already read, without checking them against the file. They must come
// in rowid order, or a later atual would hash the same rows differently.
Carimbo Carimbo::deLinhas(const Db& db, const QString& tabela, const QString& coluna, const QString& chave,
                          const std::vector<Row>& linhas) {
    Carimbo c;
    c.arquivo_ = QFileInfo(db.path()).fileName();
    c.tabela_ = tabela;
    c.coluna_ = coluna;
    c.chave_ = chave;
    c.impressao_ = impressao(linhas);
    return c;
}

Carimbo Carimbo::le(const Db& db, const QString& tabela, const QString& coluna, const QString& chave) {
    return deLinhas(db, tabela, coluna, chave, db.query(consulta(tabela, coluna), {chave}));
}

std::vector<Carimbo> Carimbo::le(const Db& db, const QString& tabela, const QString& coluna, const QStringList& chaves) {
    std::map<QString, std::vector<Row>> porChave;
    // Bounds the parameters bound in one statement, which SQLite limits: 1000 keys take three
    // reads, of 400, 400 and 200.
    constexpr qsizetype kParte = 400;
    for (qsizetype de = 0; de < chaves.size(); de += kParte) {
        const QStringList parte = chaves.mid(de, kParte);
        Params p(parte.begin(), parte.end());
        db.forEach(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4) ORDER BY rowid")
                       .arg(Carimbo::colunas(), nomeSql(tabela), nomeSql(coluna),
                            QStringList(parte.size(), QStringLiteral("?")).join(u',')),
                   p, [&](const Row& r) { porChave[r.text(coluna)].push_back(r); });
    }
    std::vector<Carimbo> out;
    out.reserve(size_t(chaves.size()));
    // A key without rows gets an empty vector from the map, so the result still has one stamp per
    // key, in the order asked.
    for (const QString& c : chaves) out.push_back(deLinhas(db, tabela, coluna, c, porChave[c]));
    return out;
}

Carimbo Carimbo::daLinha(const FileLayout& arquivo, const QString& tabela, const QString& coluna, const Row& linha) {
    Carimbo c;
    c.arquivo_ = QFileInfo(arquivo.fileName).fileName();
    c.tabela_ = tabela;
    c.coluna_ = coluna;
    c.chave_ = linha.text(coluna);
    c.impressao_ = impressao({linha});
    c.linha_ = linha.has(QStringLiteral("_linha")) ? linha.integer(QStringLiteral("_linha")) : linha.integer(QStringLiteral("rowid"));
    // Without a rowid, atual would fall back to all rows of the key and compare them with the hash
    // of this one.
    if (c.linha_ <= 0) throw std::logic_error("Carimbo::daLinha sem a identidade da linha");
    return c;
}

Carimbo Carimbo::daLinha(const Db& db, const QString& tabela, const QString& coluna, const Row& linha) {
    Carimbo c = deLinhas(db, tabela, coluna, linha.text(coluna), {linha});
    c.linha_ = linha.has(QStringLiteral("_linha")) ? linha.integer(QStringLiteral("_linha")) : linha.integer(QStringLiteral("rowid"));
    if (c.linha_ <= 0) throw std::logic_error("Carimbo::daLinha sem a identidade da linha");
    return c;
}

// Reads the row back, so the stamp holds the values as the file stored them. When the row is gone,
// the stamp keeps the rowid with an empty key and fingerprint, which confere refuses.
Carimbo Carimbo::daLinha(const Db& db, const QString& tabela, const QString& coluna, qint64 rowid) {
    const auto r = db.first(consultaLinha(tabela), {rowid});
    if (r) return daLinha(db, tabela, coluna, *r);
    Carimbo c = deLinhas(db, tabela, coluna, {}, {});
    c.linha_ = rowid;
    return c;
}

// Fingerprint of what is stored now: the one row when the stamp has a rowid, whatever other rows
// share its key, else every row of the key. Empty means the record is gone.
QByteArray Carimbo::atual(const Db& db) const {
    if (linha_ > 0) {
        const auto r = db.first(consultaLinha(tabela_), {linha_});
        // The row now holds another code: not the record stamped.
        if (!r || r->text(coluna_) != chave_) return {};
        return impressao({*r});
    }
    return impressao(db.query(consulta(tabela_, coluna_), {chave_}));
}

void Carimbo::confere(const Db& db, const QString& chave) const {
    // Autocommit is on when no transaction is open; another connection could then write between
    // this check and the caller's own write.
    if (sqlite3_get_autocommit(db.handle()))
        throw std::logic_error("Carimbo::confere fora da transação que grava");
    // RegistroMudou gets true when the stamp has no stored record to match, and false when the
    // record is there but differs.
    if (!carregado() || impressao_.isEmpty() || chave != chave_) throw RegistroMudou(true);
    const QByteArray agora = atual(db);
    if (agora.isEmpty()) throw RegistroMudou(true);
    if (agora != impressao_) throw RegistroMudou(false);
}

// Unlike confere, accepts a stamp of no rows: if there are still none, both fingerprints are empty
// and it passes, while a row added since makes it throw.
void Carimbo::confereParte(const Db& db, const QString& chave) const {
    if (sqlite3_get_autocommit(db.handle()))
        throw std::logic_error("Carimbo::confereParte fora da transação que grava");
    if (!carregado() || chave != chave_) throw RegistroMudou(true);
    if (atual(db) != impressao_) throw RegistroMudou(false);
}

// A one-row stamp stays on its rowid and takes the key from the row, ignoring `chave`; otherwise
// `chave` is read, or the stamp's present key when it is empty.
void Carimbo::renova(const Db& db, const QString& chave) {
    if (linha_ > 0) {
        *this = daLinha(db, tabela_, coluna_, linha_);
        return;
    }
    *this = le(db, tabela_, coluna_, chave.isEmpty() ? chave_ : chave);
}

// A rowid of 0 on either side stands for any row of the key: 0 matches a stamp of row 7, but 8
// does not.
bool Carimbo::eh(const QString& arquivo, const QString& tabela, const QString& chave, qint64 linha) const {
    return carregado() && chave == chave_ && (linha == 0 || linha_ == 0 || linha == linha_) && tabela.compare(tabela_, Qt::CaseInsensitive) == 0 &&
           QFileInfo(arquivo).fileName().compare(arquivo_, Qt::CaseInsensitive) == 0;
}

// ---- deletions

namespace {

// Guards both the observer map and the id counter below.
QMutex& trava() {
    static QMutex m;
    return m;
}
using Observador = std::function<void(const QString&, const QString&, const QString&, qint64)>;
std::map<int, Observador>& observadores() {
    static std::map<int, Observador> m;
    return m;
}
int& ultimo() {
    static int n = 0;
    return n;
}

void entrega(const QString& arquivo, const QString& tabela, const QString& chave, qint64 linha) {
    std::vector<Observador> fs;
    {
        // Callbacks are copied and run after the lock is released: one that creates or destroys an
        // ObservacaoApagados would otherwise wait forever on this non-recursive mutex.
        QMutexLocker l(&trava());
        for (const auto& [id, f] : observadores()) fs.push_back(f);
    }
    // The deletion is stored by then: an observer's own failure never turns it into one.
    for (const Observador& f : fs) {
        try {
            f(arquivo, tabela, chave, linha);
        } catch (const std::exception&) {
        }
    }
}

}  // namespace

// Called once the deletion is committed, as apagaRegistro does.
void anunciaApagado(const QString& arquivo, const QString& tabela, const QString& chave, qint64 linha) {
    const QString nome = QFileInfo(arquivo).fileName();
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // Queued, so the caller goes on before the observers run; the texts are captured by value
        // because the caller's references may have ended by then.
        QMetaObject::invokeMethod(app, [=] { entrega(nome, tabela, chave, linha); }, Qt::QueuedConnection);
        return;
    }
    entrega(nome, tabela, chave, linha);
}

void ObservacaoApagados::registra(ObservadorApagados f) {
    QMutexLocker l(&trava());
    id_ = ++ultimo();
    observadores()[id_] = std::move(f);
}

ObservacaoApagados::ObservacaoApagados(ObservadorApagados f) { registra(std::move(f)); }

ObservacaoApagados::ObservacaoApagados(const Carimbo& mostrado, std::function<void()> aoApagar) {
    // The stamp is held by reference, so each deletion is compared with the record shown at that
    // moment, not at construction; `mostrado` must therefore outlive this object.
    registra([&mostrado, f = std::move(aoApagar)](const QString& a, const QString& t, const QString& c, qint64 linha) {
        if (mostrado.eh(a, t, c, linha)) f();
    });
}

ObservacaoApagados::~ObservacaoApagados() {
    QMutexLocker l(&trava());
    observadores().erase(id_);
}

}  // namespace cavoro
