#include "sales/venda_pesquisa_regras.h"

#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "common/carimbo.h"
#include "common/db.h"
#include "common/textfold.h"
#include "sales/arquivos.h"
#include "sales/venda_grava.h"

namespace cavoro {
namespace {

const QString kColunas = QStringLiteral("data, cliente, totalorca, doc");
const QString kTotal = QStringLiteral("Total vendas = R$ ");
const QString kPorDia = QStringLiteral("porDia");
const QString kPorCliente = QStringLiteral("porCliente");
// Up to this many sales found by a client search are read through the client index.
constexpr qint64 kPoucasVendas = 5000;

QString linhaDaSoma(const Db::SomaLida& s) { return s.grupos == 0 ? kTotal + u'0' : kTotal + s.soma.format(u"###,##0.00"); }

// The total line from the first row of each sale (every item row repeats the sale's header).
QString totalDosPrimeiros(const QString& onde, const Params& valores, const QString& grupo) {
    const auto r = Db::open(arq::cavoro13()).first(
        QStringLiteral("SELECT COUNT(*), somavalor(totalorca) FROM cada WHERE rowid IN (SELECT MIN(rowid) FROM cada%1 GROUP BY %2)")
            .arg(onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde, grupo),
        valores);
    if (!r || r->value(0).toLongLong() == 0) return kTotal + u'0';
    return kTotal + moneyOf(r->value(1)).format(u"###,##0.00");
}

}  // namespace

VendaListada vendaDe(const Row& r) {
    VendaListada v;
    v.data = r.date(QStringLiteral("data")).toString(QStringLiteral("dd/MM/yyyy"));
    v.cliente = r.text(QStringLiteral("cliente"));
    v.total = r.money(QStringLiteral("totalorca"));
    v.valor = v.total.format(u"###,##0.00");
    v.numero = r.text(QStringLiteral("doc"));
    return v;
}

std::vector<VendaListada> vendasDoPeriodo(const QDate& de, const QDate& ate) {
    // Every item row repeats its sale's header, so the day and number alone make one row per sale;
    // grouped on them the rows sort by plain comparison, not by the folding of the text columns.
    const BuscaDeVendas b = buscaDoPeriodo(de, ate);
    std::vector<VendaListada> out;
    const Db db = Db::open(arq::cavoro13());
    db.forEach(QStringLiteral("SELECT %1 FROM cada WHERE %2 GROUP BY data, doc ORDER BY data, doc").arg(kColunas, b.onde),
               b.valores, [&](const Row& r) { out.push_back(vendaDe(r)); });
    QStringList numeros;
    for (const VendaListada& v : out) numeros << v.numero;
    std::vector<Carimbo> c = Carimbo::le(db, QStringLiteral("cada"), QStringLiteral("doc"), numeros);
    for (size_t i = 0; i < out.size(); ++i) out[i].carimbo = std::move(c[i]);
    return out;
}

LeitorPaginado leitorDeTodas() {
    LeitorPaginado l(arq::cavoro13(), kColunas, {QStringLiteral("doc")});
    l.porGrupo();
    return l;
}

BuscaDeVendas buscaDoPeriodo(const QDate& de, const QDate& ate) {
    // Days kept with a time of day still count: the end is the start of the day after. The sums
    // kept per day are keyed by the first ten characters of the stored date, which compare with
    // the two days as the whole date does.
    return {QStringLiteral("data >= ? AND data < ?"), {de, ate.addDays(1)},
            QStringLiteral("periodo.%1.%2").arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate)),
            kPorDia, QStringLiteral("chave >= ? AND chave < ?"), {de, ate.addDays(1)}};
}

BuscaDeVendas buscaDoCliente(const QString& parte) {
    return {QStringLiteral("parece(cliente_k, ?)"), {contem(parte)}, QStringLiteral("cliente.") + parte,
            kPorCliente, QStringLiteral("parece(chave, ?)"), {contem(parte)}};
}

BuscaDeVendas buscaDoVendedor(const QString& vendedor) {
    return {QStringLiteral("vende = ? COLLATE TEXTO"), {vendedor}, QStringLiteral("vendedor.") + vendedor, {}, {}, {}};
}

LeitorPaginado leitorDe(const BuscaDeVendas& b) {
    LeitorPaginado l(arq::cavoro13(), kColunas, {QStringLiteral("data"), QStringLiteral("doc")});
    if (b.soma == kPorCliente) {
        // The clients whose name holds the text are the keys of the sums kept per client. When they
        // have few sales between them, their rows come through the client index, a few ranges
        // sorted by day (none at all when no client matches); when they have many, the day order
        // finds a page of them after a few rows.
        Db db = Db::open(arq::cavoro13());
        if (db.somaMantida(QStringLiteral("cada"), kPorCliente, b.condicaoSoma, b.valoresSoma).grupos <= kPoucasVendas) {
            l.indice(QStringLiteral("ix_cada_cliente_k_data_doc"))
                .filtra(QStringLiteral("cliente_k IN (%1)").arg(Db::chavesMantidas(QStringLiteral("cada"), kPorCliente, b.condicaoSoma)),
                        b.valoresSoma)
                .porGrupo();
            return l;
        }
    }
    l.filtra(b.onde, b.valores).porGrupo();
    return l;
}

QString linhaTotalDeTodas() { return linhaDaSoma(Db::open(arq::cavoro13()).somaMantida(QStringLiteral("cada"), QStringLiteral("vendas"))); }

QString linhaTotalDe(const BuscaDeVendas& b) {
    if (!b.soma.isEmpty()) {
        Db db = Db::open(arq::cavoro13());
        // A sale with rows of two clients counts once in the search and once per client in the
        // sums kept per client: those answer while every sale (day and number) has one client.
        const bool responde = b.soma != kPorCliente || db.somaMantida(QStringLiteral("cada"), kPorCliente).grupos ==
                                                           db.somaMantida(QStringLiteral("cada"), kPorDia).grupos;
        if (responde) return linhaDaSoma(db.somaMantida(QStringLiteral("cada"), b.soma, b.condicaoSoma, b.valoresSoma));
    }
    return totalDosPrimeiros(b.onde, b.valores, QStringLiteral("data, doc"));
}

QString linhaTotal(const std::vector<VendaListada>& l) {
    const QString& t = kTotal;
    if (l.empty()) return t + u'0';
    Money s;
    for (const VendaListada& v : l) s += v.total;
    return t + s.format(u"###,##0.00");
}

std::vector<Carimbo> carimbosDeVendas(const QStringList& numeros) {
    return Carimbo::le(Db::open(arq::cavoro13()), QStringLiteral("cada"), QStringLiteral("doc"), numeros);
}

void apagaVenda(const Carimbo& listada) {
    const QString numero = listada.chave();
    // The sale's rows and the postings it made go in one commit, through the same files as its save.
    UnidadeDeTrabalho uow({&arq::cavoro13(), &arq::cavoro24(), &arq::cavoro18(), &arq::cavoro7()});
    listada.confere(uow[arq::cavoro13()], numero);
    if (apagaItensVenda(uow[arq::cavoro13()], numero) == 0)
        throw RegistroMudou(true);
    uow[arq::cavoro24()].exec(QStringLiteral("DELETE FROM cada WHERE nrvenda = ?"), {numero});
    caixa::removeLancamentosVenda(uow[arq::cavoro18()], numero);
    receber::removeContasVenda(uow[arq::cavoro7()], numero);
    uow.commit();
    anunciaApagado(arq::cavoro13().fileName, QStringLiteral("cada"), numero);
}

}  // namespace cavoro
