#include "orders/pedido_regras.h"

#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "catalogue/arquivos.h"
#include "common/cadastro.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/textfold.h"
#include "orders/arquivos.h"
#include "registers/arquivos.h"
#include "reports/rascunho.h"
#include "settings/configuracoes.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace cavoro::pedidos {
namespace {

const QString kCada = QStringLiteral("cada");
QString fmt(const Money& m) { return m.format(u"###,##0.00"); }
// How a stored order shows its money when loaded: no digit before the comma for a zero.
QString fmtCarga(const QString& t) { return Money::fromText(t).format(u"###,###.00"); }

QString coluna(int i) { return QStringLiteral("OO%1").arg(i); }

// A new order's number: above every number the order files and the schedules' receivables use,
// so a number whose order rows were lost is never given again (its receivables stay its own).
QString proximoPedido(UnidadeDeTrabalho& uow) {
    const QString c = QStringLiteral("CD");
    return proximoNumero({{&uow[arq::cavoro70x()], kCada, c},
                          {&uow[arq::cavoro74()], kCada, c},
                          {&uow[arq::cavoro75()], kCada, c},
                          {&uow[arq::cavoro7()], kCada, QStringLiteral("A3"), QStringLiteral("parece(A11, ?)"),
                           {comeca(QStringLiteral("Obra: "))}}});
}

Listado listado(const Row& r) {
    Listado l;
    l.data = r.text(QStringLiteral("d1"));
    l.vendedor = r.text(QStringLiteral("OO2"));
    l.status = u' ' + r.text(QStringLiteral("OO1"));
    l.cliente = r.text(QStringLiteral("OO3"));
    l.total = r.money(QStringLiteral("V4"));
    l.valor = fmt(l.total);
    l.cd = r.text(QStringLiteral("CD"));
    return l;
}

std::vector<Listado> lista(const QString& onde, const Params& p) {
    std::vector<Listado> out;
    const Db db = Db::open(arq::cavoro70x());
    db.forEach(QStringLiteral("SELECT CD, d1, OO1, OO2, OO3, V4 FROM cada") +
                   (onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde) + QStringLiteral(" ORDER BY CD"),
               p, [&](const Row& r) { out.push_back(listado(r)); });
    // Each order as listed: a deletion from the list acts only while it is stored so.
    QStringList codigos;
    for (const Listado& l : out) codigos << l.cd;
    std::vector<Carimbo> c = Carimbo::le(db, kCada, QStringLiteral("CD"), codigos);
    for (size_t i = 0; i < out.size(); ++i) out[i].carimbo = std::move(c[i]);
    return out;
}

std::vector<Cliente> clientes(const QString& coluna, const QString& parte) {
    std::vector<Cliente> out;
    Db::open(arq::cavoro2()).forEach(
        QStringLiteral("SELECT cd, A1, A3, A4, A5, A6, A7, A8, A9, A10, A13, A14 FROM cada WHERE ") +
            arq::cavoro2().table(QStringLiteral("cada"))->parece(coluna) + QStringLiteral(" ORDER BY A1_k, cd"),
        {contem(parte)}, [&](const Row& r) {
            const auto t = [&](const char* c) { return r.text(QString::fromLatin1(c)); };
            const QString doc = t("A13").isEmpty() ? t("A14") : t("A13");
            out.push_back({t("A1"), t("A3"), t("A6"), t("cd"), t("A4"), t("A7"), t("A8"), t("A9"), t("A10"), doc, t("A5")});
        });
    return out;
}

}  // namespace

std::optional<Item> item(const QString& quant, const QString& descricao, const QString& codigo, const QString& unid,
                         const QString& preco) {
    const QString q = quant.trimmed().isEmpty() ? QStringLiteral("1") : quant;
    const auto mq = Money::parse(q);
    const auto mp = Money::parse(preco);
    if (!mq || !mp) return std::nullopt;
    return Item{q, descricao, codigo, unid, fmt(*mp), fmt(Money::totalLinha(*mq, *mp))};
}

QString total(const QString& V2, const QString& V3, const QString& V1) {
    return fmt(Money::fromText(V2) + Money::fromText(V3) - Money::fromText(V1));
}

Money somaItens(const std::vector<Item>& itens) {
    Money s;
    for (const Item& i : itens) s += Money::fromText(i.subtotal);
    return s;
}

std::optional<QString> formataDocumento(const QString& texto) {
    QString d;
    for (QChar c : texto)
        if (c.isDigit()) d += c;
    if (texto.trimmed().isEmpty()) return QString();
    if (d.size() == 11) return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
    if (d.size() == 14)
        return d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
    return std::nullopt;
}

QString limpaNome(const QString& texto) {
    QString t = texto;
    t.remove(u'\'');
    t.remove(u'"');
    int i = 0;
    while (i < t.size() && t.at(i) == u' ') ++i;
    return t.mid(i);
}

Parcela parcela(const QString& data, const QString& valor, const QString& descricao, const QString& lancar) {
    return {data, fmt(Money::fromText(valor)), descricao, lancamentos().exige(lancar), -1};
}

const ListaFixa& status() {
    static const ListaFixa l{QStringLiteral("o status do pedido"), kStatus};
    return l;
}

const ListaFixa& lancamentos() {
    static const ListaFixa l{QStringLiteral("onde lançar a parcela"), {kCaixa, kReceber}};
    return l;
}

QStringList nomesProdutos() {
    QStringList l;
    Db::open(arq::cavoro6()).forEach(QStringLiteral("SELECT A3 FROM cada ORDER BY A3_k"), {},
                                     [&](const Row& r) { l << r.text(QStringLiteral("A3")); });
    return l;
}

std::optional<Produto> produto(const QString& nome) {
    const auto r = Db::open(arq::cavoro6()).first(
        QStringLiteral("SELECT CD, A4, A10 FROM cada WHERE A3_n = chavenome(?1) ORDER BY A3_k = chave(?1) DESC, rowid LIMIT 1"),
        {nome});
    if (!r) return std::nullopt;
    return Produto{r->text(QStringLiteral("CD")), r->text(QStringLiteral("A4")), r->text(QStringLiteral("A10"))};
}

QStringList cabecalhoEmpresa() {
    const Registro e = leEmpresa();
    if (e.vazio()) return {QString(), QString(), QString(), QString()};
    const QString s = QStringLiteral(" -  ");
    return {e[QStringLiteral("nome")], e[QStringLiteral("x4")] + s + e[QStringLiteral("x5")],
            e[QStringLiteral("x7")] + s + e[QStringLiteral("x8")],
            QStringLiteral("Telefone: ") + e[QStringLiteral("x2")] + s + e[QStringLiteral("x3")]};
}

QString recusa(const Pedido& p) {
    if (p.itens.empty()) return kMsgSemItens;
    if (p.OO[2].isEmpty()) return kMsgVendedor;
    if (p.OO[1].isEmpty()) return kMsgStatus;
    if (p.OO[1] != p.carimbo.status && !status().opcao(p.OO[1])) return status().mensagem();
    if (p.OO[3].isEmpty()) return kMsgCliente;
    if (Money::fromText(p.V2) + Money::fromText(p.V3) - Money::fromText(p.V1) < Money()) return kMsgDescontoAcima;
    return {};
}

namespace {

bool mesmoPedido(const Pedido& a, const Pedido& b) {
    // Texts compare as they are; amounts by value (a box shows "0,00" for a stored "0").
    const auto valor = [](const QString& x) { return Money::parse(x).value_or(Money::fromUnits(-Money::kMax)); };
    const auto mesmoValor = [&](const QString& x, const QString& y) { return x == y || valor(x) == valor(y); };
    if (a.NR != b.NR || a.D1 != b.D1 || a.D2 != b.D2 || a.D3 != b.D3 || a.OO != b.OO || !mesmoValor(a.V1, b.V1) ||
        !mesmoValor(a.V2, b.V2) || !mesmoValor(a.V3, b.V3) || !mesmoValor(a.V4, b.V4) || a.itens.size() != b.itens.size() ||
        a.parcelas.size() != b.parcelas.size())
        return false;
    for (size_t i = 0; i < a.itens.size(); ++i) {
        const Item &x = a.itens[i], &y = b.itens[i];
        if (x.quant != y.quant || x.descricao != y.descricao || x.codigo != y.codigo || x.unid != y.unid ||
            !mesmoValor(x.unitario, y.unitario) || !mesmoValor(x.subtotal, y.subtotal))
            return false;
    }
    for (size_t i = 0; i < a.parcelas.size(); ++i) {
        const Parcela &x = a.parcelas[i], &y = b.parcelas[i];
        if (x.data != y.data || !mesmoValor(x.valor, y.valor) || x.descricao != y.descricao || x.lancar != y.lancar) return false;
    }
    return true;
}

// What a value shown as loaded writes: the stored text while the shown one is its loaded form or
// the same amount, else what is shown.
QString mantem(const QString& mostrado, const QString& guardado) {
    if (mostrado == fmtCarga(guardado)) return guardado;
    const auto a = Money::parse(mostrado), b = Money::parse(guardado);
    return a && b && *a == *b && !guardado.trimmed().isEmpty() ? guardado : mostrado;
}

// The stored texts of the order's amounts, and of each line's and instalment's amounts where the
// line at that place is still the stored one, in place of the forms the editor shows.
void mantemGuardados(const Db& cab, const Db& itens, const Db& pagtos, const QString& nr, Pedido& w) {
    if (const auto r = cab.first(QStringLiteral("SELECT V1, V2, V3, V4 FROM cada WHERE CD = ? ORDER BY rowid LIMIT 1"), {nr})) {
        w.V1 = mantem(w.V1, r->text(QStringLiteral("V1")));
        w.V2 = mantem(w.V2, r->text(QStringLiteral("V2")));
        w.V3 = mantem(w.V3, r->text(QStringLiteral("V3")));
        w.V4 = mantem(w.V4, r->text(QStringLiteral("V4")));
    }
    const std::vector<Row> li = itens.query(QStringLiteral("SELECT A1, A2, A3, A4, V1, V2 FROM cada WHERE CD = ? ORDER BY rowid"), {nr});
    for (size_t k = 0; k < w.itens.size() && k < li.size(); ++k) {
        Item& i = w.itens[k];
        const Row& r = li[k];
        if (i.quant != r.text(QStringLiteral("A1")) || i.descricao != r.text(QStringLiteral("A2")) ||
            i.codigo != r.text(QStringLiteral("A3")) || i.unid != r.text(QStringLiteral("A4")))
            continue;
        i.unitario = mantem(i.unitario, r.text(QStringLiteral("V1")));
        i.subtotal = mantem(i.subtotal, r.text(QStringLiteral("V2")));
    }
    const std::vector<Row> pa = pagtos.query(QStringLiteral("SELECT A1, A2, v1 FROM cada WHERE CD = ? ORDER BY rowid"), {nr});
    for (Parcela& x : w.parcelas) {
        if (x.origem < 0 || size_t(x.origem) >= pa.size()) continue;
        const Row& r = pa[size_t(x.origem)];
        if (x.descricao == r.text(QStringLiteral("A1")) && x.lancar == r.text(QStringLiteral("A2")))
            x.valor = mantem(x.valor, r.text(QStringLiteral("v1")));
    }
}


// The lines of the schedule as stored lines: a place given twice, or out of the stored schedule,
// is a new line; a line added again exactly as a stored line it replaced (same date, amount,
// description and posting; that stored line no longer in the schedule) is that line again.
void ligaLinhasDevolvidas(std::vector<Parcela>& parcelas, const Db& pagtos, const QString& nr) {
    std::vector<Row> guardadas;
    if (!nr.isEmpty())
        guardadas = pagtos.query(QStringLiteral("SELECT data, v1, A1, A2 FROM cada WHERE CD = ? ORDER BY rowid"), {nr});
    std::vector<bool> usada(guardadas.size(), false);
    for (Parcela& x : parcelas) {
        if (x.origem < 0 || size_t(x.origem) >= guardadas.size() || usada[size_t(x.origem)]) x.origem = -1;
        else usada[size_t(x.origem)] = true;
    }
    for (Parcela& x : parcelas) {
        if (x.origem >= 0) continue;
        for (size_t k = 0; k < guardadas.size(); ++k) {
            const Row& r = guardadas[k];
            if (usada[k] || r.date(QStringLiteral("data")) != leData(x.data) || r.money(QStringLiteral("v1")) != Money::fromText(x.valor) ||
                r.text(QStringLiteral("A1")) != x.descricao || r.text(QStringLiteral("A2")) != x.lancar)
                continue;
            x.origem = int(k);
            usada[k] = true;
            break;
        }
    }
}

QString dataMostrada(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("sem data"); }

// The order's receivables after the save of the schedule `parcelas` (each line's `origem` its
// stored line in `guardadas`, the schedule as it was stored): see grava(). Returns what the user
// is told of money received that no line stands for any more ("" when none).
QString contasDoPedido(Db& contas, const QString& nr, const std::vector<LinhaGuardada>& guardadas,
                       const std::vector<Parcela>& parcelas, const QString& cliente, const QString& clienteAntes) {
    struct Conta {
        qint64 rowid;
        ContaGuardada c;
    };
    std::vector<Conta> lidas;
    contas.forEach(QStringLiteral("SELECT rowid, A1, A4, A2 = ? AS aberta FROM cada WHERE A3 = ? AND parece(A11, ?) ORDER BY cd, rowid"),
                   {receber::kAberta, nr, comeca(QStringLiteral("Obra: "))}, [&](const Row& r) {
                       lidas.push_back({r.value(QStringLiteral("rowid")).toLongLong(),
                                        {r.date(QStringLiteral("A1")), r.money(QStringLiteral("A4")),
                                         r.value(QStringLiteral("aberta")).toInt() != 0}});
                   });
    std::vector<ContaGuardada> cs;
    for (const Conta& c : lidas) cs.push_back(c.c);
    // Per stored line: what its settled receivables paid, and its open receivables.
    std::vector<Money> pago(guardadas.size());
    std::vector<std::vector<size_t>> abertas(guardadas.size());
    std::vector<bool> daLinha(lidas.size(), false);
    for (const Cobertura& k : cobertura(guardadas, cs)) {
        daLinha[k.conta] = true;
        if (cs[k.conta].aberta) abertas[k.linha].push_back(k.conta);
        else pago[k.linha] += k.valor;
    }
    const auto apaga = [&](size_t conta) {
        contas.apagaAnunciando(QStringLiteral("cada"), QStringLiteral("cd"), QStringLiteral("rowid = ?"), {lidas[conta].rowid});
    };
    const auto inclui = [&](const QDate& venc, const QString& valor) {
        receber::incluiConta(contas, receber::contaDoPedido(nr, cliente, venc, valor));
    };
    const QString obra = QStringLiteral("Obra: ") + cliente;
    QStringList semLinha;
    std::vector<bool> representada(guardadas.size(), false);
    for (const Parcela& x : parcelas) {
        if (lancamentos().opcao(x.lancar) != kReceber) continue;
        const QDate venc = leData(x.data);
        const Money valor = Money::fromText(x.valor);
        const int o = x.origem;
        if (o < 0 || !guardadas[size_t(o)].receber) {
            inclui(venc, x.valor);
            continue;
        }
        const size_t l = size_t(o);
        representada[l] = true;
        const LinhaGuardada& g = guardadas[l];
        const bool movida = venc != g.data, reprecificada = valor != g.valor;
        // The open receivables that stay with the line take the client the user gave the order.
        Fields mudou;
        if (cliente != clienteAntes) mudou = {{QStringLiteral("A5"), cliente}, {QStringLiteral("A11"), obra}};
        if (!movida && !reprecificada) {
            for (size_t c : abertas[l])
                if (!mudou.empty()) contas.update(QStringLiteral("cada"), mudou, QStringLiteral("rowid = ?"), {lidas[c].rowid});
            continue;
        }
        const Money devido = valor - pago[l];
        if (devido <= Money()) {
            for (size_t c : abertas[l]) apaga(c);
            if (devido < Money())
                semLinha << QStringLiteral("%1 de %2 (%3 de %4, recebido acima do novo valor da parcela)")
                                .arg(fmt(-devido), fmt(pago[l]), x.descricao, dataMostrada(venc));
            continue;
        }
        if (abertas[l].empty()) {
            inclui(venc, pago[l].isZero() ? x.valor : fmt(devido));
            continue;
        }
        // The first open receivable stays (its code, slip number and notes) with the new date and
        // the new amount still owed.
        if (movida) mudou.emplace_back(QStringLiteral("A1"), venc);
        if (reprecificada) mudou.emplace_back(QStringLiteral("A4"), pago[l].isZero() ? x.valor : fmt(devido));
        contas.update(QStringLiteral("cada"), mudou, QStringLiteral("rowid = ?"), {lidas[abertas[l].front()].rowid});
        for (size_t k = 1; k < abertas[l].size(); ++k) {
            if (reprecificada) apaga(abertas[l][k]);
            else if (movida) contas.update(QStringLiteral("cada"), {{QStringLiteral("A1"), venc}}, QStringLiteral("rowid = ?"),
                                           {lidas[abertas[l][k]].rowid});
        }
    }
    // A stored line no longer billed: its open receivables go; what was received for it covers no
    // other line.
    for (size_t l = 0; l < guardadas.size(); ++l) {
        if (!guardadas[l].receber || representada[l]) continue;
        for (size_t c : abertas[l]) apaga(c);
        if (pago[l] > Money()) semLinha << QStringLiteral("%1 (%2 de %3)").arg(fmt(pago[l]), guardadas[l].descricao, dataMostrada(guardadas[l].data));
    }
    // An open receivable that stands for no stored line is no longer owed.
    for (size_t c = 0; c < lidas.size(); ++c)
        if (!daLinha[c] && cs[c].aberta) apaga(c);
    if (semLinha.isEmpty()) return {};
    return QStringLiteral("Valor já recebido que não corresponde mais a nenhuma parcela deste pedido: ") +
           semLinha.join(QStringLiteral("; ")) +
           QStringLiteral(". A conta recebida continua no contas a receber e as parcelas em aberto continuam cobradas.");
}

}  // namespace

std::vector<Cobertura> cobertura(const std::vector<LinhaGuardada>& linhas, const std::vector<ContaGuardada>& contas) {
    std::vector<Cobertura> out;
    std::vector<Money> resto(linhas.size()), falta(contas.size());
    for (size_t l = 0; l < linhas.size(); ++l)
        if (linhas[l].receber) resto[l] = linhas[l].valor;
    // Open receivables first: each was made for the line it bills, while a settled one whose line
    // left the schedule must not take an open one's line.
    std::vector<size_t> ordem;
    for (const bool aberta : {true, false})
        for (size_t c = 0; c < contas.size(); ++c)
            if (contas[c].aberta == aberta) ordem.push_back(c);
    for (size_t c = 0; c < contas.size(); ++c) falta[c] = contas[c].valor;
    const auto cobre = [&](size_t c, size_t l, const Money& v) {
        out.push_back({c, l, v});
        resto[l] -= v;
        falta[c] -= v;
    };
    // The lines nearest the receivable's due date first (a due date changed on settling stays near
    // its line), then in schedule order.
    const auto porPerto = [&](size_t c) {
        std::vector<size_t> l;
        for (size_t k = 0; k < linhas.size(); ++k)
            if (linhas[k].receber) l.push_back(k);
        const auto distancia = [&](size_t k) {
            const QDate& a = linhas[k].data;
            const QDate& b = contas[c].vencimento;
            return a.isValid() && b.isValid() ? std::abs(a.daysTo(b)) : std::numeric_limits<qint64>::max();
        };
        std::stable_sort(l.begin(), l.end(), [&](size_t x, size_t y) { return distancia(x) < distancia(y); });
        return l;
    };
    // Lines alike (one date and amount) with no more receivables of that date and amount than
    // lines: each was made in schedule order, so the nth receivable by code stands for the nth
    // line, settled or open. Only where there are more receivables than lines may one of them be
    // a settled receivable whose line left the schedule, and the open ones go first.
    for (size_t l = 0; l < linhas.size(); ++l) {
        if (!linhas[l].receber || resto[l] != linhas[l].valor) continue;
        const auto igual = [&](size_t k) { return linhas[k].receber && linhas[k].data == linhas[l].data && linhas[k].valor == linhas[l].valor; };
        std::vector<size_t> grupo, suas;
        for (size_t k = 0; k < linhas.size(); ++k)
            if (igual(k)) grupo.push_back(k);
        for (size_t c = 0; c < contas.size(); ++c)
            if (contas[c].vencimento == linhas[l].data && contas[c].valor == linhas[l].valor && falta[c] == contas[c].valor) suas.push_back(c);
        if (grupo.size() < 2 || suas.size() > grupo.size()) continue;
        for (size_t i = 0; i < suas.size(); ++i) cobre(suas[i], grupo[i], falta[suas[i]]);
    }
    // Whole: a line nothing covers yet of the same amount, of the same date first.
    for (const bool mesmaData : {true, false})
        for (size_t c : ordem) {
            if (falta[c] != contas[c].valor || falta[c] <= Money()) continue;
            for (size_t l : porPerto(c))
                if (resto[l] == linhas[l].valor && resto[l] == falta[c] && (!mesmaData || linhas[l].data == contas[c].vencimento)) {
                    cobre(c, l, falta[c]);
                    break;
                }
        }
    // What is left of the lines: an open receivable where it fits whole, a settled one spread.
    for (size_t c : ordem)
        for (size_t l : porPerto(c)) {
            if (falta[c] <= Money()) break;
            if (resto[l] <= Money()) continue;
            if (!contas[c].aberta) cobre(c, l, falta[c] < resto[l] ? falta[c] : resto[l]);
            else if (falta[c] <= resto[l]) cobre(c, l, falta[c]);
        }
    // An open receivable the owner raised (interest, a fee) still bills a line: the nearest one no
    // open receivable bills yet.
    std::vector<bool> cobrada(linhas.size(), false);
    for (const Cobertura& k : out)
        if (contas[k.conta].aberta) cobrada[k.linha] = true;
    for (size_t c : ordem) {
        if (!contas[c].aberta || falta[c] != contas[c].valor || falta[c] <= Money()) continue;
        for (size_t l : porPerto(c))
            if (!cobrada[l]) {
                cobrada[l] = true;
                cobre(c, l, falta[c]);
                break;
            }
    }
    return out;
}

QString grava(Pedido& p, QString* aviso) {
    // An order saved as it was loaded, still stored so, is left as it is: the shown forms of its
    // values and the day of its lines never replace what is stored.
    if (aviso) aviso->clear();
    if (!p.NR.isEmpty()) {
        const std::optional<Pedido> guardado = carrega(p.NR);
        if (guardado && guardado->carimbo.pedido == p.carimbo.pedido && guardado->carimbo.itens == p.carimbo.itens &&
            guardado->carimbo.parcelas == p.carimbo.parcelas && mesmoPedido(*guardado, p))
            return p.NR;
    }
    // The three order files and the receivables in one unit of work: all written, or none.
    UnidadeDeTrabalho uow({&arq::cavoro70x(), &arq::cavoro74(), &arq::cavoro75(), &arq::cavoro7()});
    Db& cab = uow[arq::cavoro70x()];
    Db& itens = uow[arq::cavoro74()];
    Db& pagtos = uow[arq::cavoro75()];
    Db& contas = uow[arq::cavoro7()];
    const QString c = QStringLiteral("CD");
    if (!p.NR.isEmpty()) {
        // Only over the order as this editor loaded it.
        p.carimbo.pedido.confere(cab, p.NR);
        p.carimbo.itens.confereParte(itens, p.NR);
        p.carimbo.parcelas.confereParte(pagtos, p.NR);
    }
    const QString nr = p.NR.isEmpty() ? proximoPedido(uow) : p.NR;
    const QString cliente = p.OO[3];

    // An amount still shown as it was loaded goes back as stored, whatever else changed: the form
    // the editor shows it in ("###,###.00") never cuts its decimals.
    Pedido w = p;
    ligaLinhasDevolvidas(w.parcelas, pagtos, nr);
    if (!p.NR.isEmpty()) mantemGuardados(cab, itens, pagtos, nr, w);

    // The stored schedule (as this editor loaded it: the stamp was checked above) and client, which
    // the receivables stand for.
    std::vector<LinhaGuardada> guardadas;
    pagtos.forEach(QStringLiteral("SELECT data, v1, A1, A2 FROM cada WHERE CD = ? ORDER BY rowid"), {nr}, [&](const Row& r) {
        guardadas.push_back({r.date(QStringLiteral("data")), r.money(QStringLiteral("v1")), lancamentos().opcao(r.text(QStringLiteral("A2"))) == kReceber,
                             r.text(QStringLiteral("A1"))});
    });
    const QVariant antes = cab.scalar(QStringLiteral("SELECT OO3 FROM cada WHERE CD = ? ORDER BY rowid LIMIT 1"), {nr});
    const QString clienteAntes = antes.isValid() ? antes.toString() : cliente;

    // Every row written keeps what its stored row holds of the values it writes alike.
    const std::vector<Row> cabGuardado = cab.query(QStringLiteral("SELECT * FROM cada WHERE CD = ? ORDER BY rowid LIMIT 1"), {nr});
    const std::vector<Row> itensGuardados = itens.query(QStringLiteral("SELECT * FROM cada WHERE CD = ? ORDER BY rowid"), {nr});
    const std::vector<Row> pagtosGuardados = pagtos.query(QStringLiteral("SELECT * FROM cada WHERE CD = ? ORDER BY rowid"), {nr});

    cab.exec(QStringLiteral("DELETE FROM cada WHERE CD = ?"), {nr});
    Fields f{{QStringLiteral("CD"), nr}, {QStringLiteral("d1"), p.D1}, {QStringLiteral("d2"), p.D2}, {QStringLiteral("d3"), p.D3}};
    for (int i = 1; i <= 17; ++i) f.emplace_back(coluna(i), p.OO[size_t(i)]);
    f.insert(f.end(), {{QStringLiteral("V1"), w.V1}, {QStringLiteral("V2"), w.V2}, {QStringLiteral("V3"), w.V3},
                       {QStringLiteral("V4"), w.V4}});
    if (!cabGuardado.empty()) mantemGuardado(f, cabGuardado.front());
    cab.insert(kCada, f);

    // A line left as stored keeps the day it was stored with (the client's purchase history dates
    // it by that day) and every value as stored; a line added or changed carries the day of this save.
    itens.exec(QStringLiteral("DELETE FROM cada WHERE CD = ?"), {nr});
    for (size_t k = 0; k < w.itens.size(); ++k) {
        const Item& i = w.itens[k];
        const Row* r = k < itensGuardados.size() ? &itensGuardados[k] : nullptr;
        const bool igual = r && i.quant == r->text(QStringLiteral("A1")) && i.descricao == r->text(QStringLiteral("A2")) &&
                           i.codigo == r->text(QStringLiteral("A3")) && i.unid == r->text(QStringLiteral("A4")) &&
                           i.unitario == r->text(QStringLiteral("V1")) && i.subtotal == r->text(QStringLiteral("V2"));
        Fields l{{QStringLiteral("CD"), nr}, {QStringLiteral("data"), igual ? r->value(QStringLiteral("data")) : QVariant(hoje())},
                 {QStringLiteral("cliente"), cliente}, {QStringLiteral("OBRA"), p.OO[11]},
                 {QStringLiteral("A1"), i.quant}, {QStringLiteral("A2"), i.descricao},
                 {QStringLiteral("A3"), i.codigo}, {QStringLiteral("A4"), i.unid},
                 {QStringLiteral("V1"), i.unitario}, {QStringLiteral("V2"), i.subtotal}};
        if (igual) mantemGuardado(l, *r);
        itens.insert(kCada, l);
    }

    pagtos.exec(QStringLiteral("DELETE FROM cada WHERE CD = ?"), {nr});
    for (const Parcela& x : w.parcelas) {
        Fields l{{QStringLiteral("CD"), nr}, {QStringLiteral("cliente"), cliente},
                 {QStringLiteral("OBRA"), p.OO[11]}, {QStringLiteral("data"), leData(x.data)},
                 {QStringLiteral("v1"), x.valor}, {QStringLiteral("A1"), x.descricao},
                 {QStringLiteral("A2"), x.lancar}};
        if (x.origem >= 0 && size_t(x.origem) < pagtosGuardados.size()) mantemGuardado(l, pagtosGuardados[size_t(x.origem)]);
        pagtos.insert(kCada, l);
    }

    const QString avisos = contasDoPedido(contas, nr, guardadas, w.parcelas, cliente, clienteAntes);

    CarimboPedido gravado{Carimbo::le(cab, kCada, c, nr), Carimbo::le(itens, kCada, c, nr), Carimbo::le(pagtos, kCada, c, nr),
                          p.OO[1]};
    uow.commit();
    p.NR = nr;
    p.carimbo = std::move(gravado);
    for (size_t k = 0; k < p.parcelas.size(); ++k) p.parcelas[k].origem = int(k);
    if (aviso) *aviso = avisos;
    return nr;
}

std::optional<Pedido> carrega(const QString& numero) {
    // Each file's rows of the order are read once: what the editor shows is what it stamps.
    const auto le = [&](const FileLayout& arquivo, Carimbo& carimbo) {
        const Db db = Db::open(arquivo);
        std::vector<Row> rows = db.query(QStringLiteral("SELECT ") + Carimbo::colunas() +
                                             QStringLiteral(" FROM cada WHERE CD = ? ORDER BY rowid"),
                                         {numero});
        carimbo = Carimbo::deLinhas(db, kCada, QStringLiteral("CD"), numero, rows);
        return rows;
    };
    Pedido p;
    const std::vector<Row> cab = le(arq::cavoro70x(), p.carimbo.pedido);
    if (cab.empty()) return std::nullopt;
    const Row* r = &cab.front();
    p.NR = r->text(QStringLiteral("CD"));
    for (int i = 1; i <= 17; ++i) p.OO[size_t(i)] = r->text(coluna(i));
    p.carimbo.status = p.OO[1];
    p.D1 = r->text(QStringLiteral("d1"));
    p.D2 = r->text(QStringLiteral("d2"));
    p.D3 = r->text(QStringLiteral("d3"));
    p.V1 = fmtCarga(r->text(QStringLiteral("V1")));
    p.V2 = fmtCarga(r->text(QStringLiteral("V2")));
    p.V3 = fmtCarga(r->text(QStringLiteral("V3")));
    p.V4 = fmtCarga(r->text(QStringLiteral("V4")));
    for (const Row& x : le(arq::cavoro74(), p.carimbo.itens))
        p.itens.push_back({x.text(QStringLiteral("A1")), x.text(QStringLiteral("A2")), x.text(QStringLiteral("A3")),
                           x.text(QStringLiteral("A4")), fmtCarga(x.text(QStringLiteral("V1"))),
                           fmtCarga(x.text(QStringLiteral("V2")))});
    for (const Row& x : le(arq::cavoro75(), p.carimbo.parcelas))
        p.parcelas.push_back({x.text(QStringLiteral("data")), fmtCarga(x.text(QStringLiteral("v1"))),
                              x.text(QStringLiteral("A1")), x.text(QStringLiteral("A2")), int(p.parcelas.size())});
    return p;
}

void apaga(const Carimbo& listado, bool comContasAbertas) {
    const QString numero = listado.chave();
    std::vector<const FileLayout*> arquivos{&arq::cavoro70x(), &arq::cavoro74(), &arq::cavoro75()};
    if (comContasAbertas) arquivos.push_back(&arq::cavoro7());
    UnidadeDeTrabalho uow(arquivos);
    listado.confere(uow[arq::cavoro70x()], numero);
    if (uow[arq::cavoro70x()].exec(QStringLiteral("DELETE FROM cada WHERE CD = ?"), {numero}) == 0)
        throw RegistroMudou(true);
    for (const FileLayout* f : {&arq::cavoro74(), &arq::cavoro75()})
        uow[*f].exec(QStringLiteral("DELETE FROM cada WHERE CD = ?"), {numero});
    if (comContasAbertas) receber::removeContasPedido(uow[arq::cavoro7()], numero);
    uow.commit();
    anunciaApagado(arq::cavoro70x().fileName, kCada, numero);
}

std::vector<Listado> doPeriodo(const QDate& de, const QDate& ate) {
    return lista(QStringLiteral("d1 >= ? AND d1 < ?"), {de, ate.addDays(1)});
}
std::vector<Listado> todos() { return lista({}, {}); }
std::vector<Listado> porNumero(const QString& numero) { return lista(QStringLiteral("CD = ?"), {numero}); }
std::vector<Listado> porStatus(const QString& status, const QDate& dia) {
    return lista(QStringLiteral("d1 >= ? AND d1 < ? AND OO1 = ? COLLATE TEXTO"), {dia, dia.addDays(1), status});
}
std::vector<Listado> porCliente(const QString& parte, const QDate& dia) {
    return lista(QStringLiteral("d1 >= ? AND d1 < ? AND parece(OO3, ?)"), {dia, dia.addDays(1), contem(parte)});
}

QString linhaTotal(const QString& prefixo, const std::vector<Listado>& l) {
    if (l.empty()) return prefixo + u'0';
    Money s;
    for (const Listado& x : l) s += x.total;
    return prefixo + fmt(s);
}

QString numeroDigitado(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok || n < 0) return texto;
    return QStringLiteral("%1").arg(n, 6, 10, QChar(u'0'));
}

std::vector<Row> linhasImpressao(const Pedido& p, const QStringList& cab) {
    const auto& o = p.OO;
    const Fields comum{{QStringLiteral("data"), leData(p.D1)},
                       {QStringLiteral("empe1"), cab.value(0)},
                       {QStringLiteral("empe2"), cab.value(3)},
                       {QStringLiteral("empe3"), cab.value(1)},
                       {QStringLiteral("empe4"), cab.value(2)},
                       {QStringLiteral("doc"), p.NR},
                       {QStringLiteral("cliente"), o[3]},
                       {QStringLiteral("tel"), o[5] + QStringLiteral("  ") + o[6]},
                       {QStringLiteral("n5"), o[14]},
                       {QStringLiteral("n1"), o[8] + QStringLiteral(",  ") + o[11] + QStringLiteral("   ") + o[9]},
                       {QStringLiteral("n2"), o[10] + QStringLiteral("  ") + o[13]},
                       {QStringLiteral("n3"), o[7]},
                       {QStringLiteral("a1"), o[15]},
                       {QStringLiteral("a4"), o[16]},
                       {QStringLiteral("vv1"), p.V1},
                       {QStringLiteral("vv2"), p.V2},
                       {QStringLiteral("vv5"), p.V3},
                       {QStringLiteral("vv4"), p.V4}};
    std::vector<Fields> linhas;
    for (const Item& i : p.itens) {
        Fields r = comum;
        r.insert(r.end(), {{QStringLiteral("quantidade"), i.quant}, {QStringLiteral("produto"), i.descricao},
                           {QStringLiteral("codigo"), i.codigo}, {QStringLiteral("unitario"), i.unitario},
                           {QStringLiteral("total"), i.subtotal}});
        linhas.push_back(std::move(r));
    }
    return relat::gravaRascunhoDocumento(linhas, p.NR);
}

std::vector<LinhaHistorico> historico(const QString& cliente) {
    std::vector<LinhaHistorico> out;
    Db::open(arq::cavoro74()).forEach(
        QStringLiteral("SELECT data, CD, A1, A2, V1 FROM cada WHERE cliente_k = chave(?) ORDER BY data DESC, CD DESC, rowid"),
        {cliente}, [&](const Row& r) {
            out.push_back({r.text(QStringLiteral("data")), r.text(QStringLiteral("CD")), r.text(QStringLiteral("A1")),
                           r.text(QStringLiteral("A2")), fmt(r.money(QStringLiteral("V1")))});
        });
    return out;
}

std::vector<Cliente> clientesPorNome(const QString& parte) { return clientes(QStringLiteral("A1"), parte); }
std::vector<Cliente> clientesPorRua(const QString& parte) { return clientes(QStringLiteral("A6"), parte); }

}  // namespace cavoro::pedidos
