#include "sales/venda_regras.h"

#include "catalogue/arquivos.h"
#include "common/db.h"
#include "registers/arquivos.h"
#include "registers/pessoas.h"
#include "settings/configuracoes.h"
#include "sales/arquivos.h"

#include <algorithm>

namespace cavoro {
namespace {

const QString kPadraoVenda = QStringLiteral("###,##0.00");

bool soDigitos(const QString& t) {
    if (t.isEmpty()) return false;
    for (const QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}

// The product columns the entry reads, by one condition.
const QString kColunasProduto = QStringLiteral("SELECT CD, A3, A12, A13, f1 FROM cada WHERE %1 ORDER BY rowid LIMIT 1");

}  // namespace

// --- the sale

void Venda::limpa() {
    limpa1();
    orca.clear();
    carimbo = {};
    vende.clear();
    ft1.clear();
}

void Venda::limpa1() {
    linhas.clear();
    vlr = QStringLiteral("0");
    item = 0;
    cli = kConsumidor;
    tel.clear();
    cpf.clear();
    xa1.clear();
    obs.clear();
    entrega = {};
}

const LinhaVenda& Venda::adicionaLinha(const QString& codigo, const QString& nome, const QString& cd,
                                       const QString& quantidade, std::optional<Money> preco) {
    ++item;
    LinhaVenda l;
    l.item = QString::number(item);
    l.codigo = codigo;
    l.produto = u' ' + nome;
    l.quantidade = quantidade;
    if (preco) {
        const Money sub = Money::totalLinha(Money::fromText(quantidade), *preco);
        l.unitario = preco->format(kPadraoVenda);
        l.total = sub.format(kPadraoVenda);
        // The total is the sum of the line totals as they are shown (rounded to cents), so the
        // customer is charged what the lines add up to.
        vlr = (total() + Money::fromText(l.total)).format(kPadraoVenda);
    }
    l.cd = u' ' + cd;
    linhas.insert(linhas.begin(), std::move(l));
    return linhas.front();
}

bool Venda::alteraLinha(const QString& nr, const QString& quantidade, const QString& preco) {
    const auto it = std::find_if(linhas.begin(), linhas.end(), [&](const LinhaVenda& l) { return l.item == nr; });
    if (it == linhas.end()) return false;
    const QString qt = quantidade.isEmpty() ? QStringLiteral("1") : quantidade;
    const QString pr = preco.isEmpty() ? QStringLiteral("0,00") : preco;
    it->quantidade = qt;
    it->unitario = pr;
    it->total = Money::totalLinha(Money::fromText(qt), Money::fromText(pr)).format(kPadraoVenda);
    recalculaTotal();
    return true;
}

void Venda::removeLinha(int indice) {
    if (indice < 0 || indice >= int(linhas.size())) return;
    if (linhas.size() == 1) {
        linhas.clear();
        vlr = QStringLiteral("0");
        return;
    }
    linhas.erase(linhas.begin() + indice);
    recalculaTotal();
}

void Venda::recalculaTotal() {
    Money soma;
    bool algum = false;
    for (const LinhaVenda& l : linhas) {
        if (l.quantidade.isEmpty()) continue;
        soma += Money::fromText(l.total);
        algum = true;
    }
    vlr = algum ? soma.format(kPadraoVenda) : QStringLiteral("0");
}

// --- item entry

QString normalizaCodigo(const QString& digitado) {
    if (digitado.size() < 4 && soDigitos(digitado)) return digitado.rightJustified(6, u'0');
    return digitado;
}

ResultadoEntrada entraItem(Venda& v, const QString& codigoDigitado, const QString& quantidadeDigitada) {
    v.ft1.clear();
    if (codigoDigitado.isEmpty()) return {};
    if (v.tb.isEmpty()) v.tb = QStringLiteral("1");
    const QString quantidade = quantidadeDigitada.isEmpty() ? QStringLiteral("1") : quantidadeDigitada;
    const QString codigo = normalizaCodigo(codigoDigitado);

    std::optional<Row> produto;
    {
        const Db db = Db::open(arq::cavoro6());
        // The barcode first, then the internal code: the product found is the product sold.
        produto = db.first(kColunasProduto.arg(QStringLiteral("A2_k = chave(?)")), {codigo});
        if (!produto) produto = db.first(kColunasProduto.arg(QStringLiteral("A1_k = chave(?)")), {codigo});
        if (produto) v.ft1 = produto->text(QStringLiteral("f1"));
        // A capital S marks a service code; any other code is a product's own code. A typed code
        // names no row: the first product holding it (a sale line keeps the code alone).
        if (!produto && !codigo.startsWith(u'S')) {
            produto = db.first(kColunasProduto.arg(QStringLiteral("CD = ?")), {codigo});
            if (produto) v.ft1 = produto->text(QStringLiteral("f1"));
        }
    }

    if (produto) {
        if (!tabelaValida(v.tb)) return {false, kMsgTabelaPreco};
        if (!Money::parse(quantidade)) return {false, kMsgQuantidade};
        const QString preco = produto->text(v.tb == u"1" ? QStringLiteral("A12") : QStringLiteral("A13"));
        const QString cd = produto->text(QStringLiteral("CD"));
        v.adicionaLinha(cd, produto->text(QStringLiteral("A3")), cd, quantidade, Money::fromText(preco));
        return {true, {}};
    }
    if (!codigo.startsWith(u'S')) return {};

    const Db db = Db::open(arq::cavoro4());
    // By the typed code, as above: the first service holding it.
    const auto servico = db.first(QStringLiteral("SELECT cd, A1, A5 FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"), {codigo.mid(1, 6)});
    if (!servico) return {};
    if (!Money::parse(quantidade)) return {false, kMsgQuantidade};
    v.adicionaLinha(codigo, servico->text(QStringLiteral("A1")), servico->text(QStringLiteral("cd")), quantidade,
                    Money::fromText(servico->text(QStringLiteral("A5"))));
    return {true, {}};
}

// --- saved sales

QString formataArmazenado(const QString& texto, QStringView padrao) {
    if (texto.isEmpty()) return texto;
    const auto m = Money::parse(texto);
    if (!m) return texto;
    return m->format(padrao);
}

void buscaVenda(Venda& v) {
    v.limpa1();
    const Db db = Db::open(arq::cavoro13());
    bool primeira = true;
    int maior = 0;
    Money soma;
    const QString numero = v.orca;
    std::vector<Row> lidas;
    // The grid stands newest line first: the greatest item number first, whichever order the rows
    // were stored in.
    db.forEach(QStringLiteral("SELECT ") + Carimbo::colunas() +
                   QStringLiteral(" FROM cada WHERE doc = ? ORDER BY CAST(item AS INTEGER) DESC, rowid DESC"),
               {numero}, [&](const Row& r) {
        lidas.push_back(r);
        const auto t = [&](const char* c) { return r.text(QString::fromLatin1(c)); };
        if (primeira) {
            primeira = false;
            v.orca = t("doc");
            v.tel = t("tel");
            v.tb = t("tab");
            v.cli = t("cliente");
            v.xa1 = t("forma");
            v.obs = t("obs");
            v.entrega = {t("E1"), t("E2"), t("E3"), t("E4"), t("E5"), t("E6"), t("E7"), t("E8")};
            v.vende = t("vende");
            v.cpf = t("cpf");
        }
        // A unit price stored with more than cents (an imported sale) keeps them: the screen's
        // format would change the price of a line nobody edited when the sale is saved again.
        const Money unitario = Money::fromText(t("unitario"));
        LinhaVenda l{t("item"),       t("codigo"),
                     t("produto"),    t("quantidade"),
                     unitario.rounded(2) == unitario ? formataArmazenado(t("unitario"), u"###,###.00")
                                                     : unitario.formatCasas(2, 4),
                     formataArmazenado(t("total"), u"###,###.00"),
                     t("cd")};
        soma += Money::fromText(l.total);
        v.vlr = soma.format(kPadraoVenda);
        maior = std::max(maior, l.item.trimmed().toInt());
        v.linhas.push_back(std::move(l));
    });
    // Lines entered after a reload continue the numbering, so each item number stays unique.
    v.item = maior;
    // The stamp takes the rows in the order they are stored.
    std::sort(lidas.begin(), lidas.end(), [](const Row& a, const Row& b) { return a.at(0).toLongLong() < b.at(0).toLongLong(); });
    v.carimbo = {Carimbo::deLinhas(db, QStringLiteral("cada"), QStringLiteral("doc"), numero, lidas),
                 Carimbo::le(Db::open(arq::cavoro24()), QStringLiteral("cada"), QStringLiteral("nrvenda"), numero)};
}

// --- client identification

namespace {

std::optional<ClienteVenda> clientePor(const QString& coluna, const QString& valor) {
    if (valor.isEmpty()) return std::nullopt;
    const Db db = Db::open(arq::cavoro2());
    const auto r = db.first(QStringLiteral("SELECT * FROM cada WHERE %1 ORDER BY rowid LIMIT 1").arg(arq::cavoro2().table(QStringLiteral("cada"))->igual(coluna)), {valor});
    if (!r) return std::nullopt;
    const auto t = [&](const char* c) { return r->text(QString::fromLatin1(c)); };
    return ClienteVenda{t("a1"), t("a3"), t("tb"), t("a13"), t("a14"),
                        {t("a6"), t("a7"), t("a8"), t("a9"), t("a10"), t("a11"), t("a12"), t("a15")}};
}

}  // namespace

std::optional<ClienteVenda> clientePorTelefone(const QString& tel) { return clientePor(QStringLiteral("A3"), tel); }

std::optional<ClienteVenda> clientePorDocumento(const QString& doc) {
    if (auto c = clientePor(QStringLiteral("A13"), doc)) return c;
    return clientePor(QStringLiteral("A14"), doc);
}

void aplicaClientePorTelefone(Venda& v, const ClienteVenda& c) {
    v.cli = c.nome;
    v.tb = c.tb;
    v.cpf = c.cnpj.isEmpty() ? c.cpf : c.cnpj;
    v.entrega = c.endereco;
}

void aplicaClientePorDocumento(Venda& v, const ClienteVenda& c) {
    v.cli = c.nome;
    v.tel = c.telefone;
    v.tb = c.tb;
}

std::optional<QString> formataDocumentoVenda(const QString& texto) {
    if (texto.isEmpty()) return texto;
    const QString t = texto.trimmed();
    switch (t.size()) {
    case 11: return formataCpf(t);
    // Fourteen characters are a CNPJ's digits or a CPF already formatted (the phone look-up puts
    // the client's CPF in that form): only digits are formatted.
    case 14: return soDigitos(t) ? formataCnpj(t) : std::optional<QString>(texto);
    case 18: return texto;
    default: return std::nullopt;
    }
}

EntregaVenda enderecoParaEntrega(const Venda& v) {
    if (!v.entrega.rua.isEmpty()) return v.entrega;
    if (!v.tel.isEmpty())
        if (const auto c = clientePorTelefone(v.tel)) return c->endereco;
    return {};
}

// --- purchase history

std::vector<LinhaHistoricoVenda> historicoVenda(const QString& cliente) {
    std::vector<LinhaHistoricoVenda> out;
    const Db db = Db::open(arq::cavoro13());
    db.forEach(QStringLiteral("SELECT data, doc, quantidade, produto, unitario FROM cada WHERE cliente_k = chave(?) "
                              "ORDER BY data DESC, doc DESC, rowid"),
               {cliente}, [&](const Row& r) {
                   out.push_back({r.text(QStringLiteral("data")), r.text(QStringLiteral("doc")),
                                  r.text(QStringLiteral("quantidade")), r.text(QStringLiteral("produto")),
                                  formataArmazenado(r.text(QStringLiteral("unitario")), u"###,##0.00")});
               });
    return out;
}

// --- settings

EmpresaVenda leEmpresaVenda() {
    const Registro r = leEmpresa();
    if (r.vazio()) return {};
    return {r[QStringLiteral("nome")], r[QStringLiteral("x2")], r[QStringLiteral("x16")]};
}

}  // namespace cavoro
