#include "common/paginas.h"

namespace cavoro {

LeitorPaginado::LeitorPaginado(const FileLayout& arquivo, QString colunas, QStringList ordem)
    : arquivo_(&arquivo), colunas_(std::move(colunas)), ordem_(std::move(ordem)) {}

LeitorPaginado& LeitorPaginado::filtra(QString onde, Params valores) {
    filtro_ = std::move(onde);
    valores_ = std::move(valores);
    return *this;
}

LeitorPaginado& LeitorPaginado::indice(QString nome) {
    indice_ = std::move(nome);
    return *this;
}

LeitorPaginado& LeitorPaginado::porGrupo() {
    grupos_ = true;
    return *this;
}

std::vector<Row> LeitorPaginado::le(const QString& onde, const Params& p, int n) const {
    // The order columns come back as stored ("+col" keeps a date as its text), to be bound again.
    QStringList chaves;
    for (int i = 0; i < ordem_.size(); ++i) chaves << QStringLiteral("+%1 AS _o%2").arg(ordem_[i]).arg(i);
    QStringList ordem = ordem_;
    if (!grupos_) ordem << QStringLiteral("rowid");
    QStringList condicoes;
    if (!filtro_.isEmpty()) condicoes << u'(' + filtro_ + u')';
    if (!onde.isEmpty()) condicoes << onde;
    // A group's rows lie side by side in the index on the order columns: GROUP BY reads them in
    // order and stops at the page's last group.
    const QString sql = QStringLiteral("SELECT rowid AS _linha, %1, %2 FROM cada%3%4%5 ORDER BY %6 LIMIT ?")
                            .arg(chaves.join(u','), colunas_, indice_.isEmpty() ? QString() : QStringLiteral(" INDEXED BY ") + indice_,
                                 condicoes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND ")),
                                 grupos_ ? QStringLiteral(" GROUP BY ") + ordem_.join(u',') : QString(), ordem.join(u','));
    Params q = valores_;
    q.insert(q.end(), p.begin(), p.end());
    q.push_back(n);
    return Db::open(*arquivo_).query(sql, q);
}

std::vector<Row> LeitorPaginado::proxima(int n) {
    std::vector<Row> out;
    if (fim_ || n <= 0) return out;
    if (inicio_) {
        out = le({}, {}, n);
        inicio_ = false;
    } else {
        // The rows after the last one, deepest level first: the same values in every order column
        // and a later row; then the same values in all but the last column and a later value in it;
        // and so on up to a later value of the first column. Each level is one index range, read
        // in order; a Null is matched with IS and followed by every value that is not Null. Groups
        // have no row level: a group ends where its values end.
        const int k = int(ordem_.size());
        for (int nivel = grupos_ ? k - 1 : k; nivel >= 0 && int(out.size()) < n; --nivel) {
            QStringList cond;
            Params p;
            for (int i = 0; i < nivel; ++i) {
                if (ultima_[size_t(i)].isNull()) {
                    cond << ordem_[i] + QStringLiteral(" IS NULL");
                } else {
                    cond << ordem_[i] + QStringLiteral(" = ?");
                    p.push_back(ultima_[size_t(i)]);
                }
            }
            if (nivel == k) {
                cond << QStringLiteral("rowid > ?");
                p.push_back(ultimaLinha_);
            } else if (ultima_[size_t(nivel)].isNull()) {
                cond << ordem_[nivel] + QStringLiteral(" IS NOT NULL");
            } else {
                cond << ordem_[nivel] + QStringLiteral(" > ?");
                p.push_back(ultima_[size_t(nivel)]);
            }
            for (Row& r : le(cond.join(QStringLiteral(" AND ")), p, n - int(out.size()))) out.push_back(std::move(r));
        }
    }
    if (int(out.size()) < n) fim_ = true;
    if (!out.empty()) {
        const Row& u = out.back();
        ultimaLinha_ = u.value(0).toLongLong();
        ultima_.clear();
        for (int i = 0; i < ordem_.size(); ++i) ultima_.push_back(u.value(1 + i));
    }
    return out;
}

}  // namespace cavoro
