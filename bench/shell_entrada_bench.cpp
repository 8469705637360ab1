// One sign-in attempt on a users table of 40 users (87 rows each), four of them sharing the name
// tried: the password is verified once per user of that name, never once per rights row.
#include "bench_comum.h"
#include "common/programfolder.h"
#include "settings/usuarios.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        Usuario u;
        for (int i = 0; i < 40; ++i) {
            u.cd.clear();
            u.a1 = i % 10 == 0 ? QStringLiteral("Maria") : QStringLiteral("Usuário %1").arg(i);
            u.a3 = hashSenhaUsuario(QStringLiteral("senha%1").arg(i));
            gravaUsuario(u, listaDireitos());
        }
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

// The last Maria's password: every Maria before her is tried first.
void BM_EntradaQuatroHomonimos(benchmark::State& state) {
    pasta();
    for (auto _ : state) {
        const Entrada e = confereEntrada(QStringLiteral("maria"), QStringLiteral("senha30"));
        if (e.situacao != Entrada::Aceita) state.SkipWithError("sign-in failed");
        benchmark::DoNotOptimize(e.direitos.data());
    }
}
BENCHMARK(BM_EntradaQuatroHomonimos)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EntradaUmUsuario(benchmark::State& state) {
    pasta();
    for (auto _ : state) {
        const Entrada e = confereEntrada(QStringLiteral("Usuário 7"), QStringLiteral("senha7"));
        if (e.situacao != Entrada::Aceita) state.SkipWithError("sign-in failed");
        benchmark::DoNotOptimize(e.direitos.data());
    }
}
BENCHMARK(BM_EntradaUmUsuario)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return cavoro::bench::rodaSemJanelas(argc, argv); }
