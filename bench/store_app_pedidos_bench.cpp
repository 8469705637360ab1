// The app orders of one day out of an account of 100,000 orders spread over five years, on a local
// MariaDB server (the tests' own): with `data` a DATETIME column and with `data` kept as
// "dd/mm/yyyy" text. Rows read are counted.
#include "bench_comum.h"
#include "store/app_regras.h"
#include "store/config_remota.h"
#include "testkit/mariadb.h"

#include <benchmark/benchmark.h>

using namespace cavoro;
using cavoro::test::ServidorMariaDb;

namespace {

constexpr int kPedidos = 100000;

struct Pasta : bench::PastaTemporaria {
    bool ok = false;
    Pasta() {
        auto& srv = ServidorMariaDb::compartilhado();
        if (!srv.ativo()) return;
        srv.configura(QStringLiteral("AG1"));
        ok = true;
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

// Fills the account: one order every day back from 17/12/2026, about 55 a day.
void enche(bool texto) {
    auto& srv = ServidorMariaDb::compartilhado();
    srv.recria();
    if (texto) srv.sql(QStringLiteral("ALTER TABLE app.venda MODIFY data VARCHAR(20)"));
    const QString data = texto ? QStringLiteral("DATE_FORMAT(DATE('2026-12-17') - INTERVAL (seq % 1825) DAY, '%d/%m/%Y')")
                               : QStringLiteral("TIMESTAMP('2026-12-17 10:00:00') - INTERVAL (seq % 1825) DAY");
    srv.sql(QStringLiteral("INSERT INTO app.venda (IDAGE, nros, data, T4, telefone, usuario, nome, obs2, A24, cpf, endereco, "
                           "numero, A5, email) SELECT 'AG1', LPAD(seq, 6, '0'), ") + data +
            QStringLiteral(", 10.50, '11 5555-0000', 'VENDEDOR', CONCAT('Cliente ', seq), 'Entregar cedo', 'Pix', "
                           "'123.456.789-01', 'Rua das Flores', '45', 'Campinas', 'cliente@exemplo.com.br' "
                           "FROM seq_1_to_%1").arg(kPedidos));
}

void BM_PedidosDoAppDoDia(benchmark::State& state) {
    if (!pasta().ok) {
        state.SkipWithError("MariaDB did not start");
        return;
    }
    enche(state.range(0) != 0);
    remoto::Conexao c;
    c.abre(*destinoApp(nullptr));
    size_t n = 0;
    for (auto _ : state) {
        const QDate dia(2026, 12, 17);
        n = app::listaPedidos(c, QStringLiteral("AG1"), dia, dia).size();
    }
    state.counters["pedidos"] = double(n);
}
BENCHMARK(BM_PedidosDoAppDoDia)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
