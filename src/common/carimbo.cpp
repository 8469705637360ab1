#include "common/carimbo.h"

#include <QCoreApplication>
#include <QHashFunctions>
#include <QDataStream>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <exception>
#include <algorithm>
#include <array>
#include <string>
#include <map>
#include <unordered_map>
#include <sqlite3.h>
#include <stdexcept>

namespace cavoro {
namespace {

QString nomeSql(const QString& nome) {
    // Table and column names are the program's own constants, never typed text.
    if (nome.isEmpty() || nome.contains(u'"')) throw std::logic_error("nome de tabela ou coluna inválido");
    return u'"' + nome + u'"';
}

QString consulta(const QString& tabela, const QString& coluna) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
        .arg(Carimbo::colunas(), nomeSql(tabela), nomeSql(coluna));
}

QString consultaParte(const QString& tabela, const QString& coluna, const QString& filtro) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND (%4) ORDER BY rowid")
        .arg(Carimbo::colunas(), nomeSql(tabela), nomeSql(coluna), filtro);
}

QString consultaLinha(const QString& tabela) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(Carimbo::colunas(), nomeSql(tabela));
}

}  // namespace

namespace {

template <class T>
void poe(std::string& b, const T& x) {
    b.append(reinterpret_cast<const char*>(&x), sizeof x);
}

// One value as its type and raw bytes (the fingerprint lives only in this process's memory: no
// byte order or format to keep across versions).
void poeValor(std::string& b, const QVariant& v) {
    const int tipo = v.typeId();
    poe(b, qint32(v.isNull() ? -1 : tipo));
    switch (tipo) {
    case QMetaType::UnknownType: return;
    case QMetaType::LongLong: poe(b, v.toLongLong()); return;
    case QMetaType::Double: poe(b, v.toDouble()); return;
    case QMetaType::QString: {
        const QString& t = *static_cast<const QString*>(v.constData());
        poe(b, qint64(t.size()));
        b.append(reinterpret_cast<const char*>(t.utf16()), size_t(t.size()) * sizeof(char16_t));
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray& t = *static_cast<const QByteArray*>(v.constData());
        poe(b, qint64(t.size()));
        b.append(t.constData(), size_t(t.size()));
        return;
    }
    case QMetaType::QDate: poe(b, v.toDate().toJulianDay()); return;
    default: {
        QByteArray x;
        QDataStream s(&x, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        s << v;
        poe(b, qint64(x.size()));
        b.append(x.constData(), size_t(x.size()));
    }
    }
}

// Two 64-bit hashes of differing seeds: the fingerprint only tells one state of the rows from
// another (no one forges a row to match it), and a list page takes a thousand of them.
QByteArray resumo(const std::string& bytes) {
    const std::array<size_t, 2> h{qHashBits(bytes.data(), bytes.size(), 0x9e3779b97f4a7c15u),
                                  qHashBits(bytes.data(), bytes.size(), 0xc2b2ae3d27d4eb4fu)};
    return QByteArray(reinterpret_cast<const char*>(h.data()), qsizetype(sizeof h));
}

// One row of the statement, every column as its storage class and raw bytes.
void poeLinhaCrua(std::string& b, sqlite3_stmt* st) {
    const int n = sqlite3_column_count(st);
    poe(b, qint32(n));
    for (int i = 0; i < n; ++i) {
        const int tipo = sqlite3_column_type(st, i);
        b.push_back(char(tipo));
        switch (tipo) {
        case SQLITE_INTEGER: poe(b, qint64(sqlite3_column_int64(st, i))); break;
        case SQLITE_FLOAT: poe(b, sqlite3_column_double(st, i)); break;
        case SQLITE_NULL: break;
        default: {
            const char* p = tipo == SQLITE_BLOB ? static_cast<const char*>(sqlite3_column_blob(st, i))
                                                : reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            const int tamanho = sqlite3_column_bytes(st, i);
            poe(b, qint32(tamanho));
            if (tamanho > 0) b.append(p, size_t(tamanho));
        }
        }
    }
}

}  // namespace

QByteArray Carimbo::impressaoCru(const Db& db, const QString& tabela, const QString& coluna, const QString& chave) {
    std::string bytes;
    db.forEachCru(consulta(tabela, coluna), {chave}, [&](sqlite3_stmt* st) { poeLinhaCrua(bytes, st); });
    return bytes.empty() ? QByteArray() : resumo(bytes);
}

QByteArray Carimbo::impressao(const std::vector<Row>& linhas) {
    if (linhas.empty()) return {};
    // Each row by its identity and its columns by name (case ignored, in name order), so a row
    // read by an editor (colunas()) and the same row read by a list ("*" behind a paged reader's
    // own columns, which begin with "_") give one fingerprint. The rows of one statement share
    // their names: their order and their bytes are worked out once for them.
    std::string bytes;
    const QStringList* nomesDe = nullptr;
    std::vector<int> ordem;
    std::string nomesEmBytes;
    int identidade = -1;
    for (const Row& r : linhas) {
        if (&r.names() != nomesDe) {
            nomesDe = &r.names();
            std::vector<std::pair<QString, int>> nomes;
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
            std::stable_sort(nomes.begin(), nomes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            nomes.erase(std::unique(nomes.begin(), nomes.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                        nomes.end());
            ordem.clear();
            nomesEmBytes.clear();
            poe(nomesEmBytes, qint32(nomes.size()));
            for (const auto& [nome, i] : nomes) {
                ordem.push_back(i);
                poeValor(nomesEmBytes, nome);
            }
            bytes.reserve(linhas.size() * (nomesEmBytes.size() + 24 * ordem.size() + 8));
        }
        poe(bytes, identidade >= 0 ? r.at(identidade).toLongLong() : qint64(0));
        bytes.append(nomesEmBytes);
        for (int i : ordem) poeValor(bytes, r.at(i));
    }
    return resumo(bytes);
}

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
    // A page of a list takes many records' stamps: their rows are read straight from the
    // statement, each by its storage class and bytes, with no Row built.
    std::unordered_map<std::string, std::string> porChave;
    constexpr qsizetype kParte = 400;
    std::string linha;
    const QByteArray nomeChave = coluna.toUtf8();
    int colunaChave = -1;
    for (qsizetype de = 0; de < chaves.size(); de += kParte) {
        const QStringList parte = chaves.mid(de, kParte);
        Params p(parte.begin(), parte.end());
        db.forEachCru(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4) ORDER BY rowid")
                          .arg(Carimbo::colunas(), nomeSql(tabela), nomeSql(coluna),
                               QStringList(parte.size(), QStringLiteral("?")).join(u',')),
                      p, [&](sqlite3_stmt* st) {
                          if (colunaChave < 0) {
                              // The key column after the rowid: the first of its name.
                              for (int i = 1; i < sqlite3_column_count(st) && colunaChave < 0; ++i)
                                  if (qstricmp(sqlite3_column_name(st, i), nomeChave.constData()) == 0) colunaChave = i;
                              if (colunaChave < 0) throw std::logic_error("Carimbo::le sem a coluna da chave");
                          }
                          // The row's bytes first: reading the key as text may convert its value.
                          linha.clear();
                          poeLinhaCrua(linha, st);
                          const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, colunaChave));
                          porChave[std::string(k ? k : "", size_t(sqlite3_column_bytes(st, colunaChave)))] += linha;
                      });
    }
    std::vector<Carimbo> out;
    out.reserve(size_t(chaves.size()));
    const QString arquivo = QFileInfo(db.path()).fileName();
    for (const QString& chave : chaves) {
        Carimbo c;
        c.arquivo_ = arquivo;
        c.tabela_ = tabela;
        c.coluna_ = coluna;
        c.chave_ = chave;
        c.cru_ = true;
        const auto it = porChave.find(chave.toStdString());
        if (it != porChave.end()) c.impressao_ = resumo(it->second);
        out.push_back(std::move(c));
    }
    return out;
}

Carimbo Carimbo::daParte(const Db& db, const QString& tabela, const QString& coluna, const QString& chave,
                         const QString& filtro, const Params& valores) {
    Params p{chave};
    p.insert(p.end(), valores.begin(), valores.end());
    Carimbo c = deLinhas(db, tabela, coluna, chave, db.query(consultaParte(tabela, coluna, filtro), p));
    c.filtro_ = filtro;
    c.valores_ = valores;
    return c;
}

Carimbo Carimbo::daLinha(const FileLayout& arquivo, const QString& tabela, const QString& coluna, const Row& linha) {
    Carimbo c;
    c.arquivo_ = QFileInfo(arquivo.fileName).fileName();
    c.tabela_ = tabela;
    c.coluna_ = coluna;
    c.chave_ = linha.text(coluna);
    c.impressao_ = impressao({linha});
    c.linha_ = linha.has(QStringLiteral("_linha")) ? linha.integer(QStringLiteral("_linha")) : linha.integer(QStringLiteral("rowid"));
    if (c.linha_ <= 0) throw std::logic_error("Carimbo::daLinha sem a identidade da linha");
    return c;
}

Carimbo Carimbo::daLinha(const Db& db, const QString& tabela, const QString& coluna, const Row& linha) {
    Carimbo c = deLinhas(db, tabela, coluna, linha.text(coluna), {linha});
    c.linha_ = linha.has(QStringLiteral("_linha")) ? linha.integer(QStringLiteral("_linha")) : linha.integer(QStringLiteral("rowid"));
    if (c.linha_ <= 0) throw std::logic_error("Carimbo::daLinha sem a identidade da linha");
    return c;
}

Carimbo Carimbo::daLinha(const Db& db, const QString& tabela, const QString& coluna, qint64 rowid) {
    const auto r = db.first(consultaLinha(tabela), {rowid});
    if (r) return daLinha(db, tabela, coluna, *r);
    Carimbo c = deLinhas(db, tabela, coluna, {}, {});
    c.linha_ = rowid;
    return c;
}

QByteArray Carimbo::atual(const Db& db) const {
    if (linha_ > 0) {
        const auto r = db.first(consultaLinha(tabela_), {linha_});
        // The row now holds another code: not the record stamped.
        if (!r || r->text(coluna_) != chave_) return {};
        return impressao({*r});
    }
    if (!filtro_.isEmpty()) {
        Params p{chave_};
        p.insert(p.end(), valores_.begin(), valores_.end());
        return impressao(db.query(consultaParte(tabela_, coluna_, filtro_), p));
    }
    if (cru_) return impressaoCru(db, tabela_, coluna_, chave_);
    return impressao(db.query(consulta(tabela_, coluna_), {chave_}));
}

void Carimbo::confere(const Db& db, const QString& chave) const {
    if (sqlite3_get_autocommit(db.handle()))
        throw std::logic_error("Carimbo::confere fora da transação que grava");
    if (!carregado() || impressao_.isEmpty() || chave != chave_) throw RegistroMudou(true);
    const QByteArray agora = atual(db);
    if (agora.isEmpty()) throw RegistroMudou(true);
    if (agora != impressao_) throw RegistroMudou(false);
}

void Carimbo::confereParte(const Db& db, const QString& chave) const {
    if (sqlite3_get_autocommit(db.handle()))
        throw std::logic_error("Carimbo::confereParte fora da transação que grava");
    if (!carregado() || chave != chave_) throw RegistroMudou(true);
    if (atual(db) != impressao_) throw RegistroMudou(false);
}

void Carimbo::renova(const Db& db, const QString& chave) {
    if (linha_ > 0) {
        *this = daLinha(db, tabela_, coluna_, linha_);
        return;
    }
    if (!filtro_.isEmpty()) {
        *this = daParte(db, tabela_, coluna_, chave.isEmpty() ? chave_ : chave, filtro_, valores_);
        return;
    }
    *this = le(db, tabela_, coluna_, chave.isEmpty() ? chave_ : chave);
}

bool Carimbo::eh(const QString& arquivo, const QString& tabela, const QString& chave, qint64 linha) const {
    return carregado() && chave == chave_ && (linha == 0 || linha_ == 0 || linha == linha_) && tabela.compare(tabela_, Qt::CaseInsensitive) == 0 &&
           QFileInfo(arquivo).fileName().compare(arquivo_, Qt::CaseInsensitive) == 0;
}

// ---- deletions

namespace {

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

void anunciaApagado(const QString& arquivo, const QString& tabela, const QString& chave, qint64 linha) {
    const QString nome = QFileInfo(arquivo).fileName();
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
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
    registra([&mostrado, f = std::move(aoApagar)](const QString& a, const QString& t, const QString& c, qint64 linha) {
        if (mostrado.eh(a, t, c, linha)) f();
    });
}

ObservacaoApagados::~ObservacaoApagados() {
    QMutexLocker l(&trava());
    observadores().erase(id_);
}

}  // namespace cavoro
