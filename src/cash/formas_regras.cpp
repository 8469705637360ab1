#include "cash/formas_regras.h"

#include "cash/arquivos.h"

namespace cavoro::formas {
namespace {

std::vector<FormaPagamento> le(const Db& formas, const QString& sql) {
    std::vector<FormaPagamento> out;
    formas.forEach(sql, {}, [&](const Row& r) { out.push_back({r.text(QStringLiteral("nome")), r.text(QStringLiteral("a1"))}); });
    return out;
}

}  // namespace

Destino destinoDoCredito(const QString& credito) {
    if (credito == kCaixa) return Destino::Caixa;
    if (credito == kReceber) return Destino::Receber;
    return Destino::Nenhum;
}

std::vector<FormaPagamento> formasPorNome(const Db& formas) {
    return le(formas, QStringLiteral("SELECT nome, a1 FROM cada ORDER BY nome_k, rowid"));
}

std::vector<FormaPagamento> formasPorCredito(const Db& formas) {
    return le(formas, QStringLiteral("SELECT nome, a1 FROM cada ORDER BY a1 COLLATE TEXTO, rowid"));
}

QStringList nomesDasFormas(const Db& formas) {
    QStringList out;
    for (const FormaPagamento& f : formasPorNome(formas)) out << f.nome;
    return out;
}

QStringList nomesDasFormas() {
    Db formas = Db::open(arq::cavoro10());
    return nomesDasFormas(formas);
}

std::optional<QString> creditoDaForma(const Db& formas, const QString& nome) {
    const auto r = formas.first(QStringLiteral("SELECT a1 FROM cada WHERE nome_k = chave(?) ORDER BY rowid LIMIT 1"), {nome});
    if (!r) return std::nullopt;
    return r->text(QStringLiteral("a1"));
}

bool formaCadastrada(const Db& formas, const QString& nome) { return creditoDaForma(formas, nome).has_value(); }

Destino roteia(const Db& formas, const QString& nome) {
    const auto credito = creditoDaForma(formas, nome);
    return credito ? destinoDoCredito(*credito) : Destino::Nenhum;
}

QString normalizaCredito(const QString& texto) { return texto == kReceber ? kReceber : kCaixa; }

Gravacao gravaForma(Db& formas, const QString& nome, const QString& credito) {
    if (nome.isEmpty()) return Gravacao::NomeVazio;
    Transaction escrita(formas);
    if (formaCadastrada(formas, nome)) return Gravacao::JaExistia;
    formas.insert(QStringLiteral("cada"), {{QStringLiteral("nome"), nome}, {QStringLiteral("a1"), normalizaCredito(credito)}});
    escrita.commit();
    return Gravacao::Incluida;
}

bool apagaForma(Db& formas, const QString& nome) {
    return formas.exec(QStringLiteral("DELETE FROM cada WHERE rowid = (SELECT rowid FROM cada WHERE nome_k = chave(?) "
                                      "ORDER BY rowid LIMIT 1)"),
                       {nome}) > 0;
}

}  // namespace cavoro::formas
