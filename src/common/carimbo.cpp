#include "common/carimbo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <exception>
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

QString consulta(const QString& tabela, const QString& coluna) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
        .arg(Carimbo::colunas(), nomeSql(tabela), nomeSql(coluna));
}

}  // namespace

QByteArray Carimbo::impressao(const std::vector<Row>& linhas) {
    if (linhas.empty()) return {};
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    for (const Row& r : linhas) {
        s << qint32(r.size());
        for (int i = 0; i < r.size(); ++i) s << r.at(i);
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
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

void Carimbo::confere(const Db& db, const QString& chave) const {
    if (sqlite3_get_autocommit(db.handle()))
        throw std::logic_error("Carimbo::confere fora da transação que grava");
    if (!carregado() || impressao_.isEmpty() || chave != chave_) throw RegistroMudou(true);
    const QByteArray agora = impressao(db.query(consulta(tabela_, coluna_), {chave_}));
    if (agora.isEmpty()) throw RegistroMudou(true);
    if (agora != impressao_) throw RegistroMudou(false);
}

void Carimbo::renova(const Db& db, const QString& chave) {
    *this = le(db, tabela_, coluna_, chave.isEmpty() ? chave_ : chave);
}

bool Carimbo::eh(const QString& arquivo, const QString& tabela, const QString& chave) const {
    return carregado() && chave == chave_ && tabela.compare(tabela_, Qt::CaseInsensitive) == 0 &&
           QFileInfo(arquivo).fileName().compare(arquivo_, Qt::CaseInsensitive) == 0;
}

// ---- deletions

namespace {

QMutex& trava() {
    static QMutex m;
    return m;
}
std::map<int, ObservadorApagados>& observadores() {
    static std::map<int, ObservadorApagados> m;
    return m;
}
int& ultimo() {
    static int n = 0;
    return n;
}

void entrega(const QString& arquivo, const QString& tabela, const QString& chave) {
    std::vector<ObservadorApagados> fs;
    {
        QMutexLocker l(&trava());
        for (const auto& [id, f] : observadores()) fs.push_back(f);
    }
    // The deletion is stored by then: an observer's own failure never turns it into one.
    for (const ObservadorApagados& f : fs) {
        try {
            f(arquivo, tabela, chave);
        } catch (const std::exception&) {
        }
    }
}

}  // namespace

void anunciaApagado(const QString& arquivo, const QString& tabela, const QString& chave) {
    const QString nome = QFileInfo(arquivo).fileName();
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [=] { entrega(nome, tabela, chave); }, Qt::QueuedConnection);
        return;
    }
    entrega(nome, tabela, chave);
}

ObservacaoApagados::ObservacaoApagados(ObservadorApagados f) {
    QMutexLocker l(&trava());
    id_ = ++ultimo();
    observadores()[id_] = std::move(f);
}

ObservacaoApagados::~ObservacaoApagados() {
    QMutexLocker l(&trava());
    observadores().erase(id_);
}

}  // namespace cavoro
