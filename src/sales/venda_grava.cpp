#include "sales/venda_grava.h"

#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "cash/formas_regras.h"
#include "catalogue/arquivos.h"
#include "common/cadastro.h"
#include "common/clock.h"
#include "common/db.h"
#include "sales/arquivos.h"

#include <QHash>
#include <QSet>

namespace cavoro {
namespace {

QString ate50(const QString& t) { return t.left(50); }

// The cost of each product line's product (the first row of its code), read at once.
QHash<QString, QString> custosDosProdutos(const Db& produtos, const std::vector<LinhaVenda>& linhas) {
    QHash<QString, QString> custos;
    QSet<QString> vistos;
    Params codigos;
    QStringList marcas;
    for (const LinhaVenda& l : linhas) {
        if (l.codigo.startsWith(u'S') || vistos.contains(l.codigo)) continue;
        vistos.insert(l.codigo);
        codigos.push_back(l.codigo);
        marcas << QStringLiteral("?");
    }
    if (codigos.empty()) return custos;
    produtos.forEach(QStringLiteral("SELECT CD, A10 FROM cada WHERE CD IN (%1) ORDER BY CD, rowid").arg(marcas.join(u',')),
                     codigos, [&](const Row& r) {
                         const QString cd = r.text(QStringLiteral("CD"));
                         if (!custos.contains(cd)) custos.insert(cd, r.text(QStringLiteral("A10")));
                     });
    return custos;
}

// Whether the rows of `numero` (by `coluna`) already hold `linhas`, in whatever order they are
// stored (an earlier version stored a sale's newest line first): every column a save writes except
// the day and the product's cost (neither is edited in the sale), amounts compared as amounts
// ("8,2304" stays what "8,23" shows). An empty change amount is one the reopened payment did not
// restore.
bool comoGuardadas(const Db& db, const QString& coluna, const QString& numero, const std::vector<Fields>& linhas) {
    static const QStringList valores{QStringLiteral("unitario"), QStringLiteral("total"), QStringLiteral("valor"),
                                     QStringLiteral("recebido"), QStringLiteral("totalorca"), QStringLiteral("dd2"),
                                     QStringLiteral("dd3")};
    const std::vector<Row> guardadas =
        db.query(QStringLiteral("SELECT * FROM cada WHERE %1 = ? ORDER BY rowid").arg(coluna), {numero});
    return linhasComoGuardadas(guardadas, linhas, [](const QString& nome, const QVariant& valor, const QVariant& guardado) {
        if (nome == u"data" || nome == u"custo") return true;
        const QString novo = valor.toString();
        if (nome == u"recebido" && novo.isEmpty()) return true;
        return valores.contains(nome) ? Money::fromText(novo) == Money::fromText(guardado.toString())
                                      : igualAoGuardado(valor, guardado);
    });
}

// Whether the credit's due date is the one its open receivable already has (a sale with none open
// has no due date to change). Checked after the payment window's stamp of the receivables: the
// due date stored is then the one the window loaded, so a difference is the user's own edit.
bool vencimentoGuardado(const Db& contas, const Db& formas, const QString& numero, const std::vector<caixa::Pagamento>& pagamentos) {
    const QDate guardado = receber::vencimentoContaVenda(contas, numero);
    for (const caixa::Pagamento& p : pagamentos)
        if (p.vencimento.isValid() && !Money::fromText(p.valor).isZero() &&
            formas::roteia(formas, p.forma) == formas::Destino::Receber && guardado.isValid() && p.vencimento != guardado)
            return false;
    return true;
}

}  // namespace

std::vector<caixa::Pagamento> pagamentosDaGrade(const std::vector<LinhaPagamento>& grade) {
    std::vector<caixa::Pagamento> out;
    for (const LinhaPagamento& l : grade)
        if (!l.valor.isEmpty()) out.push_back({l.forma, l.valor});
    return out;
}

QString proximaVenda(UnidadeDeTrabalho& uow) {
    // Above every number the sale files and the sale postings use: a number whose sale rows were
    // lost (an emptied or older items file) is never given again, so no new sale takes over
    // another sale's postings.
    const QString venda = caixa::descritivoVenda(QString());
    return proximoNumero({
        {&uow[arq::cavoro13()], QStringLiteral("cada"), QStringLiteral("doc")},
        {&uow[arq::cavoro24()], QStringLiteral("cada"), QStringLiteral("nrvenda")},
        {&uow[arq::cavoro18()], QStringLiteral("cada"), QStringLiteral("DOCUMENTO"), QStringLiteral("origem = ?"),
         {caixa::kOrigemVenda}},
        {&uow[arq::cavoro7()], QStringLiteral("cada"), QStringLiteral("A3"), QStringLiteral("A11 = ? || A3"), {venda}},
    });
}

qint64 apagaItensVenda(Db& itens, const QString& numero) {
    const qint64 depois = itens.exec(QStringLiteral("DELETE FROM cada WHERE doc = ? AND rowid > (SELECT MIN(rowid) FROM cada WHERE doc = ?)"),
                                     {numero, numero});
    return depois + itens.exec(QStringLiteral("DELETE FROM cada WHERE doc = ?"), {numero});
}

VendaGravada gravaVenda(const Venda& v, const Fechamento& f) {
    if (v.linhas.empty()) throw DbError(QStringLiteral("A venda não tem itens."));
    const Db produtos = Db::open(arq::cavoro6());
    const Db formas = Db::open(arq::cavoro10());
    // The sale's method is a registered one, never a text the register does not hold.
    if (!f.A1.trimmed().isEmpty() && !formas::formaCadastrada(formas, f.A1)) throw ForaDaLista(formas::kFormaNaoCadastrada);

    const QHash<QString, QString> custos = custosDosProdutos(produtos, v.linhas);
    const QDate dia = hoje();
    const QString cliente = v.cli.isEmpty() ? kConsumidor : v.cli;
    std::vector<caixa::Pagamento> pagamentos = pagamentosDaGrade(f.grade);
    for (caixa::Pagamento& p : pagamentos)
        if (p.forma == kFiado) p.vencimento = f.vencimentoFiado;

    // The sale files and its postings in one unit of work: all committed together, or none.
    UnidadeDeTrabalho uow({&arq::cavoro13(), &arq::cavoro24(), &arq::cavoro18(), &arq::cavoro7()});
    Db& itens = uow[arq::cavoro13()];
    Db& pagtos = uow[arq::cavoro24()];
    VendaGravada g;
    const bool regravacao = !v.orca.isEmpty();
    if (regravacao) {
        // Only over the sale as this screen loaded it.
        v.carimbo.itens.confere(itens, v.orca);
        v.carimbo.pagamentos.confereParte(pagtos, v.orca);
        // And over its receivables as the payment window read them: a due date, amount or note
        // another window or copy changed since is never written back nor taken for the user's edit.
        if (f.contas.carregado()) f.contas.confereParte(uow[arq::cavoro7()], v.orca);
        g.numero = v.orca;
    } else {
        g.numero = proximaVenda(uow);
    }

    const Fields cabecalho{
        {QStringLiteral("doc"), g.numero},
        {QStringLiteral("data"), dia},
        {QStringLiteral("cpf"), v.cpf},
        {QStringLiteral("tel"), v.tel},
        {QStringLiteral("tab"), v.tb},
        {QStringLiteral("cliente"), ate50(cliente)},
        {QStringLiteral("obs"), QString()},
        {QStringLiteral("forma"), f.A1},
        {QStringLiteral("vende"), f.a7},
        {QStringLiteral("totalorca"), f.tt},
        {QStringLiteral("dd1"), f.DD1},
        {QStringLiteral("dd2"), f.DD2},
        {QStringLiteral("dd3"), f.VLR},
        {QStringLiteral("E1"), ate50(v.entrega.rua)},
        {QStringLiteral("E2"), ate50(v.entrega.numero)},
        {QStringLiteral("E3"), ate50(v.entrega.bairro)},
        {QStringLiteral("E4"), ate50(v.entrega.cidade)},
        {QStringLiteral("E5"), ate50(v.entrega.uf)},
        {QStringLiteral("E6"), ate50(v.entrega.cep)},
        {QStringLiteral("E7"), ate50(v.entrega.referencia)},
        {QStringLiteral("E8"), ate50(v.entrega.obs)},
    };
    // The grid stands newest line first; the rows are written in the sale's order, the first line
    // sold first, which is the order the note and the reports take them in.
    // Written together, the statement prepared once per set of columns: the triggers of the file's
    // kept sums are compiled with it.
    std::vector<Fields> linhas;
    for (auto it = v.linhas.rbegin(); it != v.linhas.rend(); ++it) {
        const LinhaVenda& l = *it;
        Fields r = cabecalho;
        const bool servico = l.codigo.startsWith(u'S');
        r.emplace_back(QStringLiteral("item"), l.item);
        r.emplace_back(QStringLiteral("codigo"), l.codigo);
        r.emplace_back(QStringLiteral("TP"), servico ? QStringLiteral("S") : QStringLiteral("P"));
        r.emplace_back(QStringLiteral("produto"), ate50(l.produto));
        r.emplace_back(QStringLiteral("quantidade"), l.quantidade);
        r.emplace_back(QStringLiteral("unitario"), l.unitario);
        r.emplace_back(QStringLiteral("total"), l.total);
        r.emplace_back(QStringLiteral("cd"), l.cd);
        if (const auto c = custos.constFind(l.codigo); !servico && c != custos.constEnd())
            r.emplace_back(QStringLiteral("custo"), c.value());
        linhas.push_back(std::move(r));
    }
    // The payment rows carry the sale's totals and discount too: a reopened sale restores them
    // and the cash book's day view totals the discounts from them.
    std::vector<Fields> linhasPagamento;
    for (const LinhaPagamento& p : f.grade) {
        if (p.valor.isEmpty()) continue;
        linhasPagamento.push_back({{QStringLiteral("nrvenda"), g.numero},
                                   {QStringLiteral("data"), dia},
                                   {QStringLiteral("forma"), p.forma},
                                   {QStringLiteral("valor"), p.valor},
                                   {QStringLiteral("recebido"), p.recebido},
                                   {QStringLiteral("totalorca"), f.tt},
                                   {QStringLiteral("dd1"), f.DD1},
                                   {QStringLiteral("dd2"), f.DD2},
                                   {QStringLiteral("dd3"), f.VLR}});
    }
    if (regravacao) {
        // A reopened sale saved without an edit writes nothing: its day, its lines' precision,
        // its costs and its postings stay as they were stored.
        if (comoGuardadas(itens, QStringLiteral("doc"), g.numero, linhas) &&
            comoGuardadas(pagtos, QStringLiteral("nrvenda"), g.numero, linhasPagamento) &&
            vencimentoGuardado(uow[arq::cavoro7()], formas, g.numero, pagamentos)) {
            g.carimbo = v.carimbo;
            return g;
        }
        apagaItensVenda(itens, g.numero);
        pagtos.exec(QStringLiteral("DELETE FROM cada WHERE nrvenda = ?"), {g.numero});
    }
    itens.insertMany(QStringLiteral("cada"), linhas);
    for (const Fields& p : linhasPagamento) pagtos.insert(QStringLiteral("cada"), p);

    g.postagem = caixa::lancafina(uow, formas, g.numero, cliente, pagamentos, regravacao);
    g.carimbo = {Carimbo::le(itens, QStringLiteral("cada"), QStringLiteral("doc"), g.numero),
                 Carimbo::le(pagtos, QStringLiteral("cada"), QStringLiteral("nrvenda"), g.numero)};
    uow.commit();
    return g;
}

}  // namespace cavoro
