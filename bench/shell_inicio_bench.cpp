// The main window's load step on a shop's folder: 100,000 sale item lines over a year, 20,000
// payables, service orders, appointments and clients. The day counters read only today's rows.
#include "bench_comum.h"
#include "accounts/arquivos.h"
#include "agenda/arquivos.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/figuras.h"
#include "common/ui/forms.h"
#include "common/programfolder.h"
#include "registers/arquivos.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "settings/configuracoes.h"
#include "shell/avisomsn.h"
#include "shell/inicio.h"
#include "shell/inicio_regras.h"
#include "common/ui/saidas.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

const QDate kHoje(2026, 12, 17);

struct Pasta : bench::PastaTemporaria {
    Pasta() {
        fixaRelogio(QDateTime(kHoje, QTime(10, 0)));
        gravaEmpresa({{QStringLiteral("nome"), QStringLiteral("Loja de Teste")}});
        {
            // 25,000 sales of 4 lines each, one sale date per day over the last year.
            Db db = Db::open(arq::cavoro13());
            Transaction tx(db);
            int linha = 0;
            for (int venda = 1; venda <= 25000; ++venda) {
                const QDate dia = kHoje.addDays(-(venda % 365));
                const QString doc = QString::number(venda).rightJustified(6, u'0');
                for (int i = 0; i < 4; ++i, ++linha)
                    db.insert(QStringLiteral("cada"),
                              {{QStringLiteral("doc"), doc}, {QStringLiteral("data"), QDateTime(dia, QTime(9, i))},
                               {QStringLiteral("codigo"), QString::number(linha % 500)},
                               {QStringLiteral("quantidade"), QStringLiteral("1")},
                               {QStringLiteral("totalorca"), QStringLiteral("1.234,56")}});
            }
            tx.commit();
        }
        {
            Db db = Db::open(arq::cavoro8());
            Transaction tx(db);
            for (int i = 1; i <= 20000; ++i)
                db.insert(QStringLiteral("cada"),
                          {{QStringLiteral("cd"), QString::number(i).rightJustified(6, u'0')},
                           {QStringLiteral("a1"), kHoje.addDays(i % 400 - 200)},
                           {QStringLiteral("a2"), i % 2 ? QStringLiteral("Pagar") : QStringLiteral("Paga")},
                           {QStringLiteral("a4"), QStringLiteral("99,90")}});
            tx.commit();
        }
        {
            Db db = Db::open(arq::cavoro14());
            Transaction tx(db);
            for (int i = 1; i <= 5000; ++i)
                for (int l = 0; l < 3; ++l)
                    db.insert(QStringLiteral("cada"), {{QStringLiteral("cd"), QString::number(i).rightJustified(6, u'0')},
                                                       {QStringLiteral("data"), kHoje.addDays(-(i % 365))},
                                                       {QStringLiteral("vv5"), QStringLiteral("150,00")}});
            tx.commit();
        }
        {
            Db db = Db::open(arq::cavoro16());
            Transaction tx(db);
            for (int i = 0; i < 5000; ++i) db.insert(QStringLiteral("cada"), {{QStringLiteral("data"), kHoje.addDays(i % 365 - 180)}});
            tx.commit();
        }
        {
            Db db = Db::open(arq::cavoro2());
            Transaction tx(db);
            for (int i = 0; i < 10000; ++i)
                db.insert(QStringLiteral("cada"), {{QStringLiteral("d"), QString::number(i % 28 + 1).rightJustified(2, u'0')},
                                                   {QStringLiteral("m"), QString::number(i % 11 + 1).rightJustified(2, u'0')}});
            tx.commit();
        }
        defineSaidas({[](const QUrl&) {}, [](const QString&, const QStringList&) { return true; }, [] {}});
        injetaDataCurta([](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); });
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

// What the load step reads from the data files: settings, birthday flag, four counters, greeting counts.
void BM_InicioDados(benchmark::State& state) {
    pasta();
    for (auto _ : state) {
        const Registro e = leEmpresa();
        const bool niver = aniversarianteNoDia(kHoje);
        const int a = compromissosDoDia(kHoje);
        int p = 0;
        const Money n2 = pagarDoDia(kHoje, &p);
        const Money n3 = servicosDoDia(kHoje);
        const Money n4 = vendasDoDia(kHoje);
        benchmark::DoNotOptimize(e);
        benchmark::DoNotOptimize(niver);
        benchmark::DoNotOptimize(a + p);
        benchmark::DoNotOptimize(n2 + n3 + n4);
    }
}
BENCHMARK(BM_InicioDados)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What the window pays to learn whether its counters' files changed (by any copy of the program)
// when it comes back, and every two seconds while it has the keyboard: their versions, against
// the reading of the counters themselves above.
void BM_InicioVersoesDosContadores(benchmark::State& state) {
    pasta();
    const std::vector<const FileLayout*> arquivos = {&arq::cavoro16(), &arq::cavoro8(), &arq::cavoro14(), &arq::cavoro13()};
    for (auto _ : state) benchmark::DoNotOptimize(versoesDosArquivos(arquivos));
}
BENCHMARK(BM_InicioVersoesDosContadores)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole load step of the window, widgets and greeting pop-up included.
void BM_InicioJanela(benchmark::State& state) {
    pasta();
    for (auto _ : state) {
        inicio& w = form<inicio>();
        benchmark::DoNotOptimize(&w);
        state.PauseTiming();
        descarrega<avisomsn>();
        descarrega<inicio>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InicioJanela)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return cavoro::bench::rodaComJanelas(argc, argv); }
