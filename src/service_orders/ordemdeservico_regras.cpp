/*
 * Stores, reads, lists and deletes service orders, and keeps their totals, statuses and look-ups.
 * An order is a group of rows sharing one cd: each row repeats the header and holds at most one
 * line, so lists and sums have to reduce the group to one row. Saving and deleting first check the
 * Carimbo taken when the order was read, inside the same transaction as the write. Totals are kept
 * as formatted text; adding or removing a line clears the discount, so aplicaDesconto has to run
 * after the lines are settled. A BuscaDeOrdens feeds both leitorDe and resumoDe, so the rows and
 * their sums follow one filter.
 */
#include "service_orders/ordemdeservico_regras.h"

#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "cash/caixa_regras.h"
#include "cash/arquivos.h"
#include "catalogue/arquivos.h"
#include "common/cadastro.h"
#include "common/http.h"
#include "common/textfold.h"
#include "registers/arquivos.h"
#include "service_orders/arquivos.h"
#include "settings/configuracoes.h"

#include <QSet>
#include <algorithm>

namespace cavoro::os {
namespace {

// The files used here all name their table alike; which data is meant depends on the file opened,
// not on this name.
const QString kTabela = QStringLiteral("cada");
const QString kFmt = QStringLiteral("###,##0.00");
// How a load shows money: no zero before the comma (",50", ",00").
const QString kFmtCarga = QStringLiteral("###,###.00");
// Descriptions starting with this text mark the cash book and receivable rows that come from
// service orders; proximaOrdem selects by it.
const QString kDescritivo = QStringLiteral("Serviço - ");

Money valor(const QString& t) { return Money::fromText(t); }

// A box of the date mask with no digit typed counts as empty.
bool dataVazia(const QString& t) {
    return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

Lista lista(const QString& onde, const Params& p) {
    const Db db = Db::open(arq::cavoro14());
    Lista l;
    // Every row of an order carries the same header: one line per order number.
    db.forEach(QStringLiteral("SELECT data, a1, s23, cd, vv2, vv1, vv5 FROM cada%1 GROUP BY cd ORDER BY data, cd")
                   .arg(onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde),
               p, [&](const Row& r) {
                   l.linhas.push_back(linhaDe(r));
                   l.produtos += r.money(QStringLiteral("vv1"));
                   l.servicos += r.money(QStringLiteral("vv2"));
                   l.total += r.money(QStringLiteral("vv5"));
               });
    // The stamps are fetched in one call and matched by position, so the codes have to stay in the
    // order of the lines.
    QStringList codigos;
    for (const LinhaLista& x : l.linhas) codigos << x.cd;
    std::vector<Carimbo> c = Carimbo::le(db, kTabela, QStringLiteral("cd"), codigos);
    for (size_t i = 0; i < l.linhas.size(); ++i) l.linhas[i].carimbo = std::move(c[i]);
    return l;
}

// The end is moved one day on because the conditions compare with "data < ?". A period from 01/03
// to 31/03 becomes "before 01/04", which keeps the whole of the last day, whatever time a value
// carries.
Params periodo(const QDate& de, const QDate& ate) { return {QVariant(de), QVariant(ate.addDays(1))}; }

// The statement has to select the price first and CD second, since both are taken by position. The
// name is its only parameter, and no row found gives nullopt.
std::optional<Preco> preco(const FileLayout& arquivo, const QString& sql, const QString& nome) {
    const Db db = Db::open(arquivo);
    if (const auto r = db.first(sql, {nome})) return Preco{r->value(0).toString(), r->value(1).toString()};
    return std::nullopt;
}

}  // namespace

const QStringList& colunasCabecalho() {
    static const QStringList c{"cd",  "A1",  "A2",  "A3",  "A4",   "A5",  "A6",  "A7",  "A8",  "A9",
                               "A10", "A11", "A14", "s1",  "s2",   "s3",  "s4",  "s20", "s21", "data",
                               "s22", "s23", "s24", "s25", "s26",  "vv1", "vv2", "vv3", "vv4", "vv5"};
    return c;
}

namespace {

// The number a new order takes inside the caller's transaction on the order file: above every
// number given before and every number the orders, their payments and their postings use, so a
// deleted order's payments and postings never pass to a new order.
QString proximaOrdem(Db& ordens) {
    // Only the order file is under the caller's transaction; these three are opened here just to
    // read their highest numbers. With orders up to 40 but payments still stored for 42, the new
    // number is at least 43.
    Db pagos = Db::open(arq::cavoro24x());
    Db livro = Db::open(arq::cavoro18());
    Db contas = Db::open(arq::cavoro7());
    // The cash book and the receivables also hold documents of other origins. The pattern limits
    // the search to service-order rows, so a foreign document number cannot push the count up.
    const Params servico{comeca(kDescritivo)};
    return cavoro::proximoNumero({{&ordens, kTabela, QStringLiteral("cd")},
                                  {&pagos, kTabela, QStringLiteral("nrvenda")},
                                  {&livro, kTabela, QStringLiteral("DOCUMENTO"), QStringLiteral("parece(DESCRITIVO, ?)"), servico},
                                  {&contas, kTabela, QStringLiteral("A3"), QStringLiteral("parece(A11, ?)"), servico}});
}

}  // namespace

QString gravaOrdem(const QString& nr, const Fields& cabecalho, const std::vector<LinhaOS>& linhas, Carimbo* carregada) {
    Db db = Db::open(arq::cavoro14());
    Transaction tx(db);
    // An existing order is checked before anything is written, against the stamp it was loaded
    // with or an empty one when the caller passes none. An empty nr means a new order, which has
    // no stored state to compare.
    if (!nr.isEmpty()) (carregada ? *carregada : Carimbo()).confere(db, nr);
    const QString cd = nr.isEmpty() ? proximaOrdem(db) : nr;

    Fields cab{{QStringLiteral("cd"), cd}};
    for (const auto& [coluna, texto] : cabecalho) {
        const QString c = coluna.toLower();
        // The number settled above is the one that counts; a cd among the header fields is
        // ignored, which also keeps the column from appearing twice in the insert.
        if (c == u"cd") continue;
        const QString t = texto.toString();
        // The two date boxes behave differently from data: without a digit, s20 and s21 are left
        // out of the row altogether, while data is written as an empty text.
        if ((c == u"s20" || c == u"s21") && dataVazia(t)) continue;
        cab.emplace_back(coluna, dataVazia(t) && c == u"data" ? QString() : t);
    }

    // The order's rows replaced, each keeping what its stored row (at its place) holds of the values
    // it writes alike; an order saved as it is stored writes nothing.
    const std::vector<Row> guardadas = db.query(QStringLiteral("SELECT * FROM cada WHERE cd = ? ORDER BY rowid"), {cd});
    reescreveSeMudou(db, kTabela, QStringLiteral("cd"), cd, [&] {
        // The stored rows were read before this delete, because the new rows below are matched to
        // them by position.
        db.exec(QStringLiteral("DELETE FROM cada WHERE cd = ?"), {cd});
        // Without lines one row is still written, as the header has no other place to live and the
        // order would vanish.
        if (linhas.empty()) {
            Fields r = cab;
            if (!guardadas.empty()) mantemGuardado(r, guardadas.front());
            db.insert(kTabela, r);
        }
        for (size_t k = 0; k < linhas.size(); ++k) {
            const LinhaOS& l = linhas[k];
            Fields r = cab;
            if (!l.qtda.isEmpty()) {
                r.emplace_back(QStringLiteral("qtda"), l.qtda);
                r.emplace_back(QStringLiteral("codigo"), l.codigo);
                r.emplace_back(QStringLiteral("descricao"), l.descricao);
                // A loaded line keeps its unit value as stored, never the form the grid shows it in.
                r.emplace_back(QStringLiteral("valor"), l.unitario.isEmpty() ? l.valor : l.unitario);
                r.emplace_back(QStringLiteral("tp"), l.tp);
            }
            // The k-th line is paired with the k-th stored row; lines beyond the stored ones have
            // nothing to carry over.
            if (k < guardadas.size()) mantemGuardado(r, guardadas[k]);
            db.insert(kTabela, r);
        }
    });
    // The stamp is renewed from the rows just written, so the same editor can save again without
    // loading the order first.
    if (carregada) *carregada = Carimbo::le(db, kTabela, QStringLiteral("cd"), cd);
    tx.commit();
    return cd;
}

std::optional<OrdemLida> leOrdem(const QString& cd) {
    if (cd.isEmpty()) return std::nullopt;
    const Db db = Db::open(arq::cavoro14());
    std::optional<OrdemLida> o;
    std::vector<Row> lidas;
    // The columns are those the stamp needs, so one reading serves both the display and the stamp.
    // The stamp therefore describes exactly the rows shown, with no gap in which another copy
    // could change them.
    db.forEach(QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada WHERE cd = ? ORDER BY rowid"), {cd},
               [&](const Row& r) {
        lidas.push_back(r);
        // The first row supplies the header, which the other rows only repeat.
        if (!o) o = OrdemLida{r, {}, {}};
        const QString descricao = r.text(QStringLiteral("descricao"));
        // A row without a description carries the header alone, as gravaOrdem writes it for an
        // order without lines; the order is then returned with an empty list.
        if (descricao.isEmpty()) return;
        LinhaOS l;
        l.qtda = r.text(QStringLiteral("qtda"));
        l.codigo = r.text(QStringLiteral("codigo"));
        l.descricao = descricao;
        const Money unitario = r.money(QStringLiteral("valor"));
        l.valor = unitario.format(kFmtCarga);
        // The subtotal is not read from the file but worked out again: quantity 2 at 10,00 gives
        // 20,00. Without a quantity it stays empty.
        if (!l.qtda.isEmpty()) l.subtotal = (unitario * valor(l.qtda)).format(kFmtCarga);
        l.tp = r.text(QStringLiteral("tp"));
        // The unit value is kept a second time as the stored text, because gravaOrdem writes this
        // one back and not the formatted l.valor.
        l.unitario = r.text(QStringLiteral("valor"));
        o->linhas.push_back(l);
    });
    if (o) o->carimbo = Carimbo::deLinhas(db, kTabela, QStringLiteral("cd"), cd, lidas);
    return o;
}

// The status is tested first, so an order lacking both is refused for its status.
Recusa confereGravacao(const QString& status, const QString& nome) {
    if (status.isEmpty()) return Recusa::Status;
    if (nome.isEmpty()) return Recusa::Nome;
    return Recusa::Nenhuma;
}

// The number alone is not enough, as receivables of other origins may carry the same one; the
// service description and the open state have to match too.
int contasAbertas(const QString& cd) {
    const Db contas = Db::open(arq::cavoro7());
    return contas
        .scalar(QStringLiteral("SELECT COUNT(*) FROM cada WHERE A3 = ? AND A11 = ? AND A2 = ?"),
                {cd, caixa::descritivoServico(cd), receber::kAberta})
        .toInt();
}

qint64 apagaOrdem(const Carimbo& listada, bool comContasAbertas) {
    const QString cd = listada.chave();
    // The receivables file joins the unit only when its rows are to go as well. Both deletions are
    // then committed together or not at all.
    std::vector<const FileLayout*> arquivos{&arq::cavoro14()};
    if (comContasAbertas) arquivos.push_back(&arq::cavoro7());
    UnidadeDeTrabalho uow(arquivos);
    listada.confere(uow[arq::cavoro14()], cd);
    const qint64 n = uow[arq::cavoro14()].exec(QStringLiteral("DELETE FROM cada WHERE cd = ?"), {cd});
    // No row deleted means the order was already gone; the exception leaves before the commit, so
    // the receivables stay untouched too.
    if (n == 0) throw RegistroMudou(true);
    if (comContasAbertas) receber::removeContasServico(uow[arq::cavoro7()], cd);
    uow.commit();
    // Announced only after the commit, because an editor showing this order clears itself on
    // hearing it.
    anunciaApagado(arq::cavoro14().fileName, kTabela, cd);
    return n;
}

// --- totals

std::optional<LinhaOS> novaLinha(const QString& qtda, const QString& codigo, const QString& descricao,
                                 const QString& valorTexto, const QString& tp) {
    // An empty quantity counts as 1 and an empty price as 0, but text that is not a number in
    // either makes the function return nullopt.
    const QString q = qtda.trimmed().isEmpty() ? QStringLiteral("1") : qtda;
    const auto quantidade = Money::parse(q);
    const auto unitario = Money::parse(valorTexto.trimmed().isEmpty() ? QStringLiteral("0") : valorTexto);
    if (!quantidade || !unitario) return std::nullopt;
    // Quantity 3 at 10,00 gives the subtotal "30,00". The quantity stays as typed, and unitario is
    // left empty, which makes gravaOrdem store the formatted value.
    return LinhaOS{q, codigo, descricao, unitario->format(kFmt), Money::totalLinha(*quantidade, *unitario).format(kFmt), tp};
}

namespace {
// A discount was checked against the old sum, so it is dropped whenever the lines change. With
// products at 100,00 and services at 50,00, both VV3 and VV5 become 150,00 and the user enters the
// discount again.
void fecha(Totais& t) {
    t.VV4 = QStringLiteral("0,00");
    t.VV3 = (valor(t.VV1) + valor(t.VV2)).format(kFmt);
    t.VV5 = t.VV3;
}
}  // namespace

// The line's tp decides which sum grows, products in VV1 or services in VV2; the subtotal is read
// back from its formatted text.
void somaLinha(Totais& t, const LinhaOS& l) {
    if (l.tp == kProduto) t.VV1 = (valor(t.VV1) + valor(l.subtotal)).format(kFmt);
    else if (l.tp == kServico) t.VV2 = (valor(t.VV2) + valor(l.subtotal)).format(kFmt);
    fecha(t);
}

// The reverse of somaLinha, using the same subtotal text, so adding and then removing a line
// restores the sum. A line of neither kind returns early and leaves the discount alone.
void tiraLinha(Totais& t, const LinhaOS& l) {
    if (l.tp == kProduto) t.VV1 = (valor(t.VV1) - valor(l.subtotal)).format(kFmt);
    else if (l.tp == kServico) t.VV2 = (valor(t.VV2) - valor(l.subtotal)).format(kFmt);
    else return;
    fecha(t);
}

// An empty result means the discount was taken; otherwise it is the message to show, and t has not
// been changed. With VV3 at 150,00, a discount of 20 gives VV4 "20,00" and VV5 "130,00". One equal
// to VV3 is accepted and leaves 0,00.
QString aplicaDesconto(Totais& t) {
    const QString texto = t.VV4.trimmed().isEmpty() ? QStringLiteral("0,00") : t.VV4;
    const auto desconto = Money::parse(texto);
    if (!desconto || *desconto < Money()) return kMsgNumeroInvalido;
    if (*desconto > valor(t.VV3)) return kMsgDescontoAcima;
    t.VV4 = desconto->format(kFmt);
    t.VV5 = (valor(t.VV3) - *desconto).format(kFmt);
    return {};
}

// --- the list

Lista listaPeriodo(const QDate& de, const QDate& ate) {
    return lista(QStringLiteral("data >= ? AND data < ?"), periodo(de, ate));
}

// The third value is a text built from the kind of search and its limits, such as
// "periodo.2024-03-01.2024-03-31", so different periods give different texts.
BuscaDeOrdens buscaPeriodo(const QDate& de, const QDate& ate) {
    return {QStringLiteral("data >= ? AND data < ?"), periodo(de, ate),
            QStringLiteral("periodo.%1.%2").arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate))};
}

BuscaDeOrdens buscaStatus(const QDate& de, const QDate& ate, const QString& status) {
    Params p = periodo(de, ate);
    // The status has to come after the two dates, because the parameters fill the question marks
    // in order.
    p.push_back(status);
    return {QStringLiteral("data >= ? AND data < ? AND s23 = ? COLLATE TEXTO"), p,
            QStringLiteral("status.%1.%2.%3").arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate), status)};
}

BuscaDeOrdens buscaCliente(const QString& parte) {
    return {QStringLiteral("parece(a1_k, ?)"), {contem(parte)}, QStringLiteral("cliente.") + parte};
}

// An empty condition stands for no filter; leitorDe and resumoDe both test for it before adding a
// WHERE.
BuscaDeOrdens buscaTodas() { return {{}, {}, QStringLiteral("todas")}; }

// The row has to contain data, a1, s23 and cd, so a query whose rows come here must select all
// four.
LinhaLista linhaDe(const Row& r) {
    return {r.text(QStringLiteral("data")), r.text(QStringLiteral("a1")), r.text(QStringLiteral("s23")), r.text(QStringLiteral("cd"))};
}

std::vector<Carimbo> carimbos(const QStringList& codigos) {
    return Carimbo::le(Db::open(arq::cavoro14()), kTabela, QStringLiteral("cd"), codigos);
}

LeitorPaginado leitorDe(const BuscaDeOrdens& b) {
    // Every row of an order carries its header, its date too: one group of date and number is
    // one order, read in the order of the index on both.
    LeitorPaginado l(arq::cavoro14(), QStringLiteral("data, a1, s23, cd"), {QStringLiteral("data"), QStringLiteral("cd")});
    if (!b.onde.isEmpty()) l.filtra(b.onde, b.valores);
    // Without the grouping, an order with three lines would be listed three times.
    l.porGrupo();
    return l;
}

// Since each row repeats the order's totals, summing all rows would count them once per line:
// three rows with vv5 at 150,00 would give 450,00. Taking the lowest rowid of each date and number
// counts 150,00 once, by the same grouping leitorDe uses.
Resumo resumoDe(const BuscaDeOrdens& b) {
    // The first row of each order found, summed in the engine.
    const auto r = Db::open(arq::cavoro14()).first(
        QStringLiteral("SELECT COUNT(*), somavalor(vv1), somavalor(vv2), somavalor(vv5) FROM cada WHERE rowid IN "
                       "(SELECT MIN(rowid) FROM cada%1 GROUP BY data, cd)")
            .arg(b.onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + b.onde),
        b.valores);
    if (!r) return {};
    return {r->value(0).toLongLong(), moneyOf(r->value(1)), moneyOf(r->value(2)), moneyOf(r->value(3))};
}

// --- statuses

QStringList statuses() {
    const Db db = Db::open(arq::cavoro15());
    QStringList out;
    db.forEach(QStringLiteral("SELECT a1 FROM cada ORDER BY a1 COLLATE TEXTO, rowid"), {},
               [&](const Row& r) { out << r.text(QStringLiteral("a1")); });
    return out;
}

bool gravaStatus(const QString& nome) {
    Db db = Db::open(arq::cavoro15());
    Transaction tx(db);
    // The search and the insert share one transaction. An existing name, compared under the TEXTO
    // collation, returns false before the commit and nothing is written.
    if (db.first(QStringLiteral("SELECT a1 FROM cada WHERE a1 = ? COLLATE TEXTO LIMIT 1"), {nome})) return false;
    db.insert(kTabela, {{QStringLiteral("a1"), nome}});
    tx.commit();
    return true;
}

std::vector<Nomeado> statusesListados() {
    return nomesListados(Db::open(arq::cavoro15()), QStringLiteral("a1"), QStringLiteral("ORDER BY a1 COLLATE TEXTO, rowid"));
}

void apagaStatus(const Carimbo& listado) { apagaRegistro(arq::cavoro15(), listado); }

// --- look-ups

std::optional<Row> clientePor(const QString& coluna, const QString& valor) {
    // The column name becomes part of the SQL text and cannot be bound like the value, so only
    // these three names are let through, in upper or lower case. Any other throws before the file
    // is opened.
    static const QSet<QString> permitidas{QStringLiteral("a3"), QStringLiteral("a4"), QStringLiteral("a14")};
    if (!permitidas.contains(coluna.toLower())) throw DbError(QStringLiteral("Coluna de pesquisa desconhecida: ") + coluna);
    const Db db = Db::open(arq::cavoro2());
    return db.first(QStringLiteral("SELECT * FROM cada WHERE %1 ORDER BY rowid LIMIT 1").arg(arq::cavoro2().table(QStringLiteral("cada"))->igual(coluna)), {valor});
}

std::optional<Row> clienteDeCodigo(const QString& cd, qint64 linha) {
    if (cd.isEmpty()) return std::nullopt;
    const Db db = Db::open(arq::cavoro2());
    // A positive linha picks one exact row among clients that share a code, and the code has to
    // match as well, so a row number now held by another client finds nothing. Otherwise the first
    // row stored with the code is taken.
    return linha > 0 ? db.first(QStringLiteral("SELECT * FROM cada WHERE rowid = ? AND cd = ?"), {linha, cd})
                     : db.first(QStringLiteral("SELECT * FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"), {cd});
}

QStringList nomesProdutos() {
    const Db db = Db::open(arq::cavoro6());
    QStringList out;
    db.forEach(QStringLiteral("SELECT a3 FROM cada ORDER BY A1_k, rowid"), {},
               [&](const Row& r) { out << r.text(QStringLiteral("a3")); });
    return out;
}

QStringList nomesServicos() {
    const Db db = Db::open(arq::cavoro4());
    QStringList out;
    db.forEach(QStringLiteral("SELECT a1 FROM cada ORDER BY A1_k, rowid"), {},
               [&](const Row& r) { out << r.text(QStringLiteral("a1")); });
    return out;
}

std::optional<Preco> precoProduto(const QString& nome) {
    // The product editor's name rule on both sides: a name stored with its quotes is found by the
    // clean spelling; of products alike by the rule, the one stored exactly as asked comes first.
    return preco(arq::cavoro6(),
                 QStringLiteral("SELECT a12, CD FROM cada WHERE A3_n = chavenome(?1) ORDER BY A3_k = chave(?1) DESC, rowid LIMIT 1"),
                 nome);
}

// The typed name goes through the same chave function as the stored key column, so both sides are
// compared in the same form. Of services with equal keys, the first stored wins.
std::optional<Preco> precoServico(const QString& nome) {
    return preco(arq::cavoro4(), QStringLiteral("SELECT a5, CD FROM cada WHERE A1_k = chave(?) ORDER BY rowid LIMIT 1"), nome);
}

QString ordemComSerial(const QString& serial) {
    // An empty serial is answered at once; searching for it could match orders stored without one.
    if (serial.isEmpty()) return {};
    const Db db = Db::open(arq::cavoro14());
    // When several orders carry the serial, the one with the lowest rowid is returned. An empty
    // result means none was found.
    const QVariant v = db.scalar(QStringLiteral("SELECT cd FROM cada WHERE s24_k = chave(?) ORDER BY rowid LIMIT 1"), {serial});
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// --- site update

QString urlAtualizaSite(const QString& base, const QString& nome, const QString& email, const QString& nr) {
    return montaUrl(base, QStringLiteral("grava_os.php"),
                    {{QStringLiteral("nome"), nome}, {QStringLiteral("email"), email}, {QStringLiteral("nr"), nr}});
}

QString atualizaSite(const QString& nome, const QString& email, const QString& nr) {
    // The result is a text to show in either case: the success message, or the error text for no
    // reply as well as for a reply such as 404.
    const HttpResposta r = httpGet(urlAtualizaSite(enderecoServico(QStringLiteral("os_site")), nome, email, nr));
    // Only a 2xx reply is an update that happened.
    if (r.respondeu && r.status >= 200 && r.status < 300) return kMsgAtualizado;
    return mensagemErroHttp(r, QStringLiteral("Site da empresa (ordens de serviço)"));
}

}  // namespace cavoro::os
