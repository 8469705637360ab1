/*
 * Builds repeatable test sales from a seed, saves them in an endless loop, and checks the stored
 * files for sales left half written. The loop draws a sale number and a seed, the builder turns
 * them into a sale and its closing, and the save goes through `gravaVenda`. The checker shares no
 * memory with the loop: it reads four files one after another, so it needs the writer stopped to
 * see a single state. Its fixed expectations (20 lines, two payments, the "Dinheiro" name) mirror
 * the builder, and both sides have to change together.
 */
#include "testkit/vendas_inteiras.h"

#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "sales/arquivos.h"
#include "sales/venda_grava.h"

#include <QDir>
#include <map>
#include <random>
#include <unistd.h>

namespace cavoro::test {

namespace {

// Pads with zeros to six digits, so 7 becomes "000007"; a longer number is kept whole, not cut.
QString seis(qint64 n) { return QString::number(n).rightJustified(6, u'0'); }

}  // namespace

std::pair<Venda, Fechamento> vendaDeVinteLinhas(unsigned semente, const QString& numero) {
    Venda v;
    v.cli = QStringLiteral("Cliente %1").arg(semente % 50);
    for (int l = 1; l <= 20; ++l)
        v.adicionaLinha(seis(l), QStringLiteral("Produto %1").arg(l), seis(l), QString::number(1 + (semente + unsigned(l)) % 5),
                        Money::fromText(u"2,50"));
    v.orca = numero;
    if (!numero.isEmpty()) {
        // A saved sale reopened and its lines replaced: saved over it as it is stored now.
        Venda lida;
        lida.orca = numero;
        buscaVenda(lida);
        // Only the stamp is taken from the stored sale; its old lines stay behind in `lida`.
        v.carimbo = lida.carimbo;
    }
    // At least 20 lines of 2,50: the cash part (1 to 40) always leaves a part on credit.
    const Money total = Money::fromText(v.vlr);
    // Seed 85 gives 1 + 85 % 40 = 6 in cash. The credit row takes the rest, so the two payments
    // add up to the total.
    const Money dinheiro = Money::fromText(QString::number(1 + semente % 40));
    Fechamento f = Fechamento::novo(v.vlr, {QStringLiteral("Dinheiro"), QStringLiteral("FIADO")});
    f.grade = {{QStringLiteral("Dinheiro"), dinheiro.format(u"###,##0.00"), {}},
               {QStringLiteral("FIADO"), (total - dinheiro).format(u"###,##0.00"), {}}};
    f.A1 = QStringLiteral("FIADO");
    f.a7 = QStringLiteral("ANA");
    return {v, f};
}

void gravaVendasSemParar(unsigned semente, int canal) {
    std::mt19937 sorte(semente);
    try {
        // With no sales stored, MAX yields null, which converts to 0 and makes the first sale a
        // new one.
        qint64 maior = Db::open(arq::cavoro13()).scalar(QStringLiteral("SELECT MAX(doc) FROM cada")).toLongLong();
        for (;;) {
            // Testing `maior > 0` first keeps the modulo from dividing by zero. With `maior` 12,
            // an odd draw followed by 30 re-saves 30 % 12 + 1 = 7, "000007".
            const QString numero = maior > 0 && sorte() % 2 ? seis(1 + qint64(sorte() % quint64(maior))) : QString();
            const auto [v, f] = vendaDeVinteLinhas(sorte(), numero);
            // A re-save may return a lower number, so the maximum keeps the range from shrinking.
            maior = std::max(maior, gravaVenda(v, f).numero.toLongLong());
            const char um = 1;
            // The byte goes out only once the save has returned, so a kill in between leaves a
            // stored sale unannounced. Code 3 tells a failed write from a failed save.
            if (::write(canal, &um, 1) != 1) _exit(3);
        }
    } catch (...) {
        // `_exit` skips exit handlers and static destructors, which a forked child would otherwise
        // run on state copied from its parent.
        _exit(2);
    }
}

ConferenciaVendas confereVendas(const QString& pasta) {
    const QString p = pasta.isEmpty() ? pastaPrograma() : pasta;
    const auto abre = [&](const FileLayout& l) { return Db::openPath(QDir(p).filePath(l.fileName), l); };
    // What the four files hold for one sale number. Amounts stay as stored text and are compared
    // as text, so formatting counts too.
    struct Estado {
        int itens = 0, pagamentos = 0, creditos = 0, contas = 0;
        QStringList totaisItens, totaisPagamentos;
        QString dinheiro, fiado, credito, conta;
    };
    std::map<QString, Estado> vendas;
    abre(arq::cavoro13()).forEach(QStringLiteral("SELECT doc, totalorca FROM cada"), {}, [&](const Row& r) {
        // Indexing creates the entry when absent, so a number found only in a later file still
        // gets checked, with 0 lines.
        Estado& e = vendas[r.text(QStringLiteral("doc"))];
        ++e.itens;
        // Keeps distinct totals only: a whole sale ends with one, while rows from two different
        // saves can show two.
        if (!e.totaisItens.contains(r.text(QStringLiteral("totalorca")))) e.totaisItens << r.text(QStringLiteral("totalorca"));
    });
    abre(arq::cavoro24()).forEach(QStringLiteral("SELECT nrvenda, forma, valor, totalorca FROM cada"), {}, [&](const Row& r) {
        Estado& e = vendas[r.text(QStringLiteral("nrvenda"))];
        ++e.pagamentos;
        (r.text(QStringLiteral("forma")) == u"Dinheiro" ? e.dinheiro : e.fiado) = r.text(QStringLiteral("valor"));
        if (!e.totaisPagamentos.contains(r.text(QStringLiteral("totalorca"))))
            e.totaisPagamentos << r.text(QStringLiteral("totalorca"));
    });
    // The origin filter leaves out cash postings that do not come from sales.
    abre(arq::cavoro18()).forEach(QStringLiteral("SELECT DOCUMENTO, valor FROM cada WHERE origem = ?"), {caixa::kOrigemVenda},
                                  [&](const Row& r) {
                                      Estado& e = vendas[r.text(QStringLiteral("DOCUMENTO"))];
                                      ++e.creditos;
                                      e.credito = r.text(QStringLiteral("valor"));
                                  });
    // Matches rows whose A11 is the bound text followed by their own A3, leaving other receivables
    // out.
    abre(arq::cavoro7()).forEach(QStringLiteral("SELECT A3, a4 FROM cada WHERE A11 = ? || A3"), {caixa::descritivoVenda({})},
                                 [&](const Row& r) {
                                     Estado& e = vendas[r.text(QStringLiteral("A3"))];
                                     ++e.contas;
                                     e.conta = r.text(QStringLiteral("a4"));
                                 });
    ConferenciaVendas c;
    c.vendas = int(vendas.size());
    for (const auto& [numero, e] : vendas) {
        QStringList erros;
        if (e.itens != 20) erros << QStringLiteral("%1 linhas").arg(e.itens);
        if (e.pagamentos != 2) erros << QStringLiteral("%1 pagamentos").arg(e.pagamentos);
        if (e.creditos != 1) erros << QStringLiteral("%1 créditos no caixa").arg(e.creditos);
        if (e.contas != 1) erros << QStringLiteral("%1 contas a receber").arg(e.contas);
        // Amounts are compared only when there is exactly one posting, so a missing one is
        // reported once, by its count.
        if (e.creditos == 1 && e.credito != e.dinheiro) erros << QStringLiteral("crédito %1 de %2").arg(e.credito, e.dinheiro);
        if (e.contas == 1 && e.conta != e.fiado) erros << QStringLiteral("conta %1 de %2").arg(e.conta, e.fiado);
        if (e.totaisItens != e.totaisPagamentos)
            erros << QStringLiteral("total %1 nas linhas, %2 nos pagamentos").arg(e.totaisItens.join(u'/'), e.totaisPagamentos.join(u'/'));
        // One entry per broken sale, such as "000007: 19 linhas, 0 contas a receber".
        if (!erros.isEmpty()) c.quebradas << numero + QStringLiteral(": ") + erros.join(QStringLiteral(", "));
    }
    return c;
}

}  // namespace cavoro::test
