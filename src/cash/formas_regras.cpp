/*
 * Reads, routes, adds and deletes payment methods in the table `cada`. Both list orders share one
 * reader, and routing goes from a name to its stored credit and from there to a Destino. The same
 * name lookup backs the existence check made before an insert.
 */
#include "cash/formas_regras.h"

#include "cash/arquivos.h"
#include "common/cadastro.h"

namespace cavoro::formas {
namespace {

std::vector<FormaPagamento> le(const Db& formas, const QString& sql) {
    std::vector<FormaPagamento> out;
    for (Nomeado& n : nomesListados(formas, QStringLiteral("nome"), sql))
        out.push_back({n.nome, n.linha.text(QStringLiteral("a1")), std::move(n.carimbo)});
    return out;
}

}  // namespace

Destino destinoDoCredito(const QString& credito) {
    if (credito == kCaixa) return Destino::Caixa;
    if (credito == kReceber) return Destino::Receber;
    return Destino::Nenhum;
}

std::vector<FormaPagamento> formasPorNome(const Db& formas) {
    return le(formas, QStringLiteral("ORDER BY nome_k, rowid"));
}

std::vector<FormaPagamento> formasPorCredito(const Db& formas) {
    return le(formas, QStringLiteral("ORDER BY a1 COLLATE TEXTO, rowid"));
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

// Names are compared through their key; when several rows share one, the lowest rowid answers.
std::optional<QString> creditoDaForma(const Db& formas, const QString& nome) {
    const auto r = formas.first(QStringLiteral("SELECT a1 FROM cada WHERE nome_k = chave(?) ORDER BY rowid LIMIT 1"), {nome});
    if (!r) return std::nullopt;
    return r->text(QStringLiteral("a1"));
}

bool formaCadastrada(const Db& formas, const QString& nome) { return creditoDaForma(formas, nome).has_value(); }

// Nenhum covers two cases: no row has the name, or its credit is neither word exactly, so a stored
// "caixa" also posts nothing.
Destino roteia(const Db& formas, const QString& nome) {
    const auto credito = creditoDaForma(formas, nome);
    return credito ? destinoDoCredito(*credito) : Destino::Nenhum;
}

const ListaFixa& creditos() {
    static const ListaFixa l{QStringLiteral("onde creditar"), {kCaixa, kReceber}};
    return l;
}

QString normalizaCredito(const QString& texto) {
    return texto.trimmed().isEmpty() ? kCaixa : creditos().exige(texto);
}

Gravacao gravaForma(Db& formas, const QString& nome, const QString& credito) {
    if (nome.isEmpty()) return Gravacao::NomeVazio;
    // The transaction opens before the existence check, so another writer cannot add the same name
    // between check and insert. Leaving early, or by a refused credit, happens before anything is
    // written.
    Transaction escrita(formas);
    if (formaCadastrada(formas, nome)) return Gravacao::JaExistia;
    formas.insert(QStringLiteral("cada"), {{QStringLiteral("nome"), nome}, {QStringLiteral("a1"), normalizaCredito(credito)}});
    escrita.commit();
    return Gravacao::Incluida;
}

void apagaForma(Db& formas, const Carimbo& listada) {
    Transaction t(formas);
    apagaLinha(formas, listada);
    t.commit();
}

}  // namespace cavoro::formas
