#include "reports/resultados_regras.h"

#include "common/dates.h"
#include "common/db.h"
#include "common/ui/procedures.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <exception>
#include <optional>
#include <thread>
#include <vector>

namespace cavoro::resultado {
namespace {

const QString kDinheiro = QStringLiteral("###,##0.00");

// A quantity as a plain number: decimal comma, only the decimals it has.
QString simples(Money m) {
    QString s = m.toPointTrim(0, 4);
    s.replace(u'.', u',');
    return s;
}

// A money text as it is shown, and read back as the amount shown.
Money comoMostrado(Money m) { return Money::fromText(m.format(kDinheiro)); }

Ano fecha(const std::array<Money, 12>& somas) {
    Ano a;
    Money total;
    for (int m = 0; m < 12; ++m) {
        a.figuras[m] = somas[m].format(kDinheiro);
        a.valores[m] = comoMostrado(somas[m]);
        total += a.valores[m];
    }
    a.total = total.format(kDinheiro);
    return a;
}

}  // namespace

Periodo periodoDoMes(int ano, int mes) {
    const QDate de(ano, mes, 1);
    return {de, QDate(ano, mes, diasdomes(de))};
}

Escala escalaRedonda(Money maior) {
    // The greatest figure up to the next whole real.
    const qint64 topo = maior.isNegative() ? 0 : (maior.units() + Money::kScale - 1) / Money::kScale;
    if (topo == 0) return {5, 1, 6};
    qint64 passo = 1;
    for (qint64 base = 1;; base *= 10) {
        const qint64 candidatos[] = {base, 2 * base, 5 * base};
        const auto cabe = std::find_if(std::begin(candidatos), std::end(candidatos),
                                       [&](qint64 c) { return c * 5 >= topo; });
        if (cabe != std::end(candidatos)) {
            passo = *cabe;
            break;
        }
    }
    const qint64 passos = (topo + passo - 1) / passo;
    return {passos * passo, passo, int(passos) + 1};
}

Ano vendasDoAno(int ano) {
    std::array<Money, 12> somas{};
    std::array<std::exception_ptr, 12> erros{};
    // The file is opened (created or completed) once before the months are read side by side,
    // each on its own connection, from the index of day and line total.
    { const Db db = Db::open(arq::cavoro13()); }
    std::atomic<int> proximo{0};
    const auto trabalha = [&] {
        for (int m; (m = proximo.fetch_add(1)) < 12;) {
            try {
                const Periodo p = periodoDoMes(ano, m + 1);
                const Db db = Db::open(arq::cavoro13());
                // Each line total counts once, summed exactly in units of the fourth decimal.
                somas[m] = db.money(QStringLiteral("SELECT somavalor(total) FROM cada WHERE data >= ? AND data < ?"),
                                    {p.de, p.ate.addDays(1)});
            } catch (...) {
                erros[m] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < 4; ++i) threads.emplace_back(trabalha);
    trabalha();
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& e : erros)
        if (e) std::rethrow_exception(e);
    return fecha(somas);
}

Ano servicosDoAno(int ano) {
    std::array<Money, 12> somas{};
    const Db db = Db::open(arq::cavoro14());
    // The order's header repeats on each of its lines: within a month each order counts once,
    // with the total of its first row that has one.
    int mesAnterior = 0;
    QString cdAnterior;
    bool algum = false;
    db.forEach(QStringLiteral("SELECT CAST(strftime('%m', data) AS INTEGER), cd, vv5 FROM cada "
                              "WHERE data >= ? AND data < ? AND vv5 IS NOT NULL ORDER BY 1, cd, rowid"),
               {QDate(ano, 1, 1), QDate(ano + 1, 1, 1)}, [&](const Row& r) {
                   const int m = r.value(0).toInt();
                   const QString cd = r.value(1).toString();
                   if (m < 1 || m > 12 || (algum && m == mesAnterior && cd == cdAnterior)) return;
                   algum = true;
                   mesAnterior = m;
                   cdAnterior = cd;
                   somas[m - 1] += Money::fromText(r.value(2).toString());
               });
    return fecha(somas);
}

Ranking ranking(const QDate& de, const QDate& ate) {
    Ranking out;
    const Db db = Db::open(arq::cavoro13());
    Money custo, venda;
    // A day kept with a time of day still counts: the end is the start of the day after. The
    // numbers group by their value, as typed in any form ("1" and "1,0" are one quantity; a
    // missing cost is a cost of 0).
    db.forEach(QStringLiteral("SELECT somavalor(quantidade), valor(quantidade), produto, "
                              "valor(unitario), valor(custo) FROM cada WHERE data >= ? AND data < ? "
                              "GROUP BY valor(quantidade), produto COLLATE TEXTO, valor(unitario), valor(custo)"),
               {de, ate.addDays(1)}, [&](const Row& r) {
                   const Money soma = moneyOf(r.value(0));
                   const Money lc = comoMostrado(moneyOf(r.value(4)) * soma);
                   const Money lv = comoMostrado(moneyOf(r.value(3)) * soma);
                   out.linhas.push_back({simples(soma), r.value(2).toString(), lc.format(kDinheiro), lv.format(kDinheiro)});
                   custo += lc;
                   venda += lv;
               });
    if (!out.linhas.empty()) {
        out.custo = custo.format(kDinheiro);
        out.venda = venda.format(kDinheiro);
        out.resultado = (venda - custo).format(kDinheiro);
    }
    return out;
}

QStringList impressaoRanking(const QString& empresa, const QDate& de, const QDate& ate,
                             const std::vector<LinhaRanking>& linhas) {
    const QString tracos(33, u'-');
    QStringList l{QStringLiteral(" "), QStringLiteral(" "), tracos, QStringLiteral(" ") + empresa,
                  QStringLiteral(" Ranking de Vendas."), QStringLiteral(" Data inicial: ") + mostraData(de),
                  QStringLiteral(" Data final  : ") + mostraData(ate), tracos, QStringLiteral(" Quant - Produto  "), tracos};
    for (const LinhaRanking& x : linhas) {
        l << x.quantidade + QStringLiteral("  ") + x.produto;
        l << x.custo + QStringLiteral("  ") + x.venda;
    }
    l << tracos;
    for (int i = 0; i < 4; ++i) l << QStringLiteral(" ");
    return l;
}

}  // namespace cavoro::resultado
