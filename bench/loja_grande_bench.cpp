// A shop in its fifth year: 20,000 products, 1,000,000 stock movements, 500,000 sale lines,
// 200,000 receivables and 200,000 payables, 500,000 cash-book rows, 100,000 service-order lines and
// 100,000 order lines, dated over five years up to today. Measured, as a user meets them: the
// program's start to its main window (from a cold page cache where the machine allows), the
// operations and finance menus and the main window from the load to the window shown (with, as
// `figuras_ms`, the moment every figure stands on the screen), "Ver todos" of the cash book and
// of the receivables (with the peak memory of the program meanwhile, `rss_mb`), and the product
// list's "Ver todos" right after a sale, "Ver todos" and a search of the five years in the stock
// movement list, in the sales search and in the service orders, and the payables searched over
// the five years.
//
// CAVORO_BENCH_HISTORIA sets the size of the history in percent (default 100; the products stay
// 20,000): run it at 30 and at 100 to see how each figure grows with the history.
// CAVORO_BENCH_PASTA keeps the generated folder between runs (one folder per size).
#include "bench_comum.h"
#include "accounts/arquivos.h"
#include "accounts/contas_telas.h"
#include "agenda/arquivos.h"
#include "cash/arquivos.h"
#include "cash/caixa_inicial.h"
#include "catalogue/arquivos.h"
#include "catalogue/produtos_telas.h"
#include "common/abertura.h"
#include "common/clock.h"
#include "common/figuras.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "common/ui/menubase.h"
#include "common/ui/saidas.h"
#include "orders/arquivos.h"
#include "sales/arquivos.h"
#include "sales/venda_pesquisa.h"
#include "service_orders/arquivos.h"
#include "service_orders/ordemdeservico.h"
#include "settings/configuracoes.h"
#include "shell/avisomsn.h"
#include "shell/financeiro.h"
#include "shell/inicia.h"
#include "shell/inicio.h"
#include "shell/inicio_regras.h"
#include "shell/operacional.h"
#include "stock/arquivos.h"
#include "stock/estoque_inicial.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <unistd.h>

using namespace cavoro;

namespace {

using bench::enche;
using bench::historia;
using bench::numero;

const QDate kHoje(2026, 12, 17);
constexpr int kProdutos = 20000;
constexpr int kDias = 5 * 365;

// The day of row `i` of `n`: the oldest first, the last rows today.
QDate diaDe(int i, int n) { return kHoje.addDays(-(kDias - 1) + int(qint64(i) * kDias / std::max(n, 1))); }

QString dinheiro(std::mt19937& r) { return QString::number(5 + r() % 400) + "," + QString::number(r() % 100).rightJustified(2, u'0'); }

struct Pasta {
    QTemporaryDir dir;
    Pasta() {
        if (qEnvironmentVariableIsEmpty("CAVORO_BENCH_HISTORIA")) qputenv("CAVORO_BENCH_HISTORIA", "100");
        fixaRelogio(QDateTime(kHoje, QTime(10, 0)));
        const QString fixa = qEnvironmentVariable("CAVORO_BENCH_PASTA");
        definePastaPrograma(fixa.isEmpty() ? dir.path() : fixa);
        if (fixa.isEmpty() || !QFile::exists(fixa + "/cavoro18.Mdb")) gera();
        // Each file opened once by its layout before any measure (a newer layout completes a kept
        // folder here, not inside a measured run: its time is told, the first opening of a folder
        // kept from an earlier version).
        QElapsedTimer abertura;
        abertura.start();
        const QStringList erros = abreArquivos({&arq::cavoro6(), &arq::cavoro7(), &arq::cavoro8(), &arq::cavoro13(), &arq::cavoro14(),
                                                &arq::cavoro16(), &arq::cavoro17(), &arq::cavoro18(), &arq::cavoro74()});
        std::fprintf(stderr, "first opening of the folder's files: %lld ms%s\n", static_cast<long long>(abertura.elapsed()),
                     qPrintable(erros.join(u'\n')));
        defineSaidas({[](const QUrl&) {}, [](const QString&, const QStringList&) { return true; }, [] {}});
        injetaDataCurta([](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); });
    }
    static void gera() {
        gravaEmpresa({{QStringLiteral("nome"), QStringLiteral("Loja de Cinco Anos")}});
        auto cod = [](std::mt19937& r) { return numero(1 + int(r() % kProdutos)); };
        enche(arq::cavoro6(), kProdutos, [&](int i, std::mt19937& r) {
            return Fields{{"CD", numero(i + 1)}, {"A1", "INT" + QString::number(i + 1)}, {"A2", QString::number(7890000000000 + i)},
                          {"A3", QStringLiteral("Produto %1").arg(r() % 100000)}, {"A5", "Categoria " + QString::number(i % 30)},
                          {"A10", "12,30"}, {"A12", "20,00"}, {"A16", "5"}, {"data", "01/02/2022"}};
        });
        // Documents of five lines, one supplier and note each.
        const int movimentos = historia(1000000);
        enche(arq::cavoro17(), movimentos, [&](int i, std::mt19937& r) {
            const int doc = 1 + i / 5;
            const bool entrada = doc % 4;
            return Fields{{"cd", numero(doc)}, {"data", diaDe(i, movimentos)},
                          {"operacao", entrada ? QStringLiteral("Entrada") : QStringLiteral("Saída")},
                          {"fornecedor", "Fornecedor " + QString::number(doc % 300)}, {"documento", QString::number(doc)},
                          {"codigo", cod(r)}, {"qtda", QString::number(1 + r() % 20) + ",5"}, {"valor", "12,30"}};
        });
        // Sales of three lines, each line repeating the sale's total.
        const int vendas = historia(500000);
        enche(arq::cavoro13(), vendas, [&](int i, std::mt19937& r) {
            return Fields{{"doc", numero(1 + i / 3)}, {"data", QDateTime(diaDe(i, vendas), QTime(9 + i % 9, i % 60))},
                          {"codigo", cod(r)}, {"quantidade", QString::number(1 + r() % 3)}, {"unitario", "9,90"},
                          {"total", "19,80"}, {"totalorca", QStringLiteral("1.%1,40").arg(100 + (i / 3) % 900)},
                          {"cliente", "Consumidor"}};
        });
        // Accounts: the old ones settled but one in twenty; those of the last two months open.
        for (const FileLayout* f : {&arq::cavoro7(), &arq::cavoro8()}) {
            const bool receber = f == &arq::cavoro7();
            const int n = historia(200000);
            enche(*f, n, [&](int i, std::mt19937& r) {
                const QDate venc = diaDe(i, n).addDays(30);
                const bool aberta = i % 20 == 0 || venc > kHoje.addDays(-60);
                return Fields{{"cd", numero(i + 1)}, {"a1", venc},
                              {"a2", aberta ? (receber ? "Receber" : "Pagar") : (receber ? "Recebido" : "Paga")},
                              {"a3", numero(i + 1)}, {"a4", dinheiro(r)},
                              {"a5", QStringLiteral("Pessoa %1").arg(i % 5000)}, {"a9", "0"},
                              {"a11", QStringLiteral("Venda - %1").arg(numero(i + 1))}};
            });
        }
        const int caixa = historia(500000);
        enche(arq::cavoro18(), caixa, [&](int i, std::mt19937& r) {
            return Fields{{"cd", numero(i + 1)}, {"tp", i % 7 == 0 ? QStringLiteral("DÉBITO") : QStringLiteral("CRÉDITO")},
                          {"descritivo", "Venda - " + numero(i / 3)}, {"documento", numero(i / 3)},
                          {"forma", i % 2 ? "Dinheiro" : "Pix"}, {"valor", dinheiro(r)}, {"data", diaDe(i, caixa)}};
        });
        const int os = historia(100000);
        enche(arq::cavoro14(), os, [&](int i, std::mt19937& r) {
            return Fields{{"cd", numero(1 + i / 2)}, {"data", diaDe(i, os)}, {"codigo", cod(r)}, {"qtda", "1"},
                          {"tp", (r() % 3) ? QStringLiteral("P") : QStringLiteral("S")},
                          {"s23", (r() % 2) ? QStringLiteral("Fechada") : QStringLiteral("Aberta")}, {"vv5", "150,00"}};
        });
        enche(arq::cavoro74(), historia(100000), [&](int i, std::mt19937& r) {
            return Fields{{"CD", numero(1 + i / 4)}, {"A3", cod(r)}, {"A1", "2"}};
        });
        enche(arq::cavoro16(), 3000, [&](int i, std::mt19937&) {
            return Fields{{"cd", numero(i + 1)}, {"data", kHoje.addDays(i % 400 - 300)}, {"tarefa", "Visita"}};
        });
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

void esperaEventos() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Waits until every named label shows a figure (a figure computed off the screen's thread arrives
// later than the window); the milliseconds since `t` started.
double esperaFiguras(const std::function<QString(const QString&)>& texto, const QStringList& rotulos, QElapsedTimer& t) {
    for (;;) {
        esperaEventos();
        bool todas = true;
        for (const QString& r : rotulos) {
            const QString x = texto(r);
            if (x.isEmpty() || x == QStringLiteral("000") || x == QStringLiteral("…")) todas = false;
        }
        if (todas || t.elapsed() > 60000) return double(t.nsecsElapsed()) / 1e6;
        QThread::msleep(1);
    }
}

// Peak memory of the program since the last reset (Linux: VmHWM, reset through clear_refs).
void zeraPicoMemoria() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}
double picoMemoriaMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A write of the day before each opening, so that what the figures read has changed since the last
// opening (no figure can be an earlier one kept).
int escritas = 0;
void escreveNoDia(const FileLayout& l, Fields f) {
    Db db = Db::open(l);
    f.push_back({"data", kHoje});
    f.push_back({"cd", QString::number(900000 + ++escritas)});
    db.insert("cada", f);
}

template <class M>
void mede(benchmark::State& s, const QStringList& rotulos, const std::function<void()>& escreve) {
    pasta();
    double figuras = 0;
    for (auto _ : s) {
        s.PauseTiming();
        escreve();
        s.ResumeTiming();
        QElapsedTimer t;
        t.start();
        M& m = mostraMenu<M>();
        esperaEventos();
        s.PauseTiming();
        figuras += esperaFiguras([&](const QString& r) { return m.texto(r); }, rotulos, t);
        descarrega<M>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s.ResumeTiming();
    }
    s.counters["figuras_ms"] = benchmark::Counter(figuras / double(s.iterations()));
}

void BM_MenuOperacional(benchmark::State& s) {
    mede<operacional>(s, {"n1", "n2"}, [] {
        escreveNoDia(arq::cavoro17(), {{"operacao", "Entrada"}, {"codigo", numero(1)}, {"qtda", "1"}});
    });
}
BENCHMARK(BM_MenuOperacional)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void BM_MenuFinanceiro(benchmark::State& s) {
    mede<financeiro>(s, {"n1", "n2", "N3", "n4"}, [] {
        escreveNoDia(arq::cavoro18(), {{"tp", "CRÉDITO"}, {"valor", "10,00"}});
        Db::open(arq::cavoro13()).insert("cada", {{"doc", QString::number(900000 + ++escritas)}, {"data", kHoje},
                                                  {"codigo", numero(1)}, {"quantidade", "1"}, {"totalorca", "10,00"}});
    });
}
BENCHMARK(BM_MenuFinanceiro)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void BM_TelaPrincipal(benchmark::State& s) {
    pasta();
    double figuras = 0;
    for (auto _ : s) {
        QElapsedTimer t;
        t.start();
        inicio& w = form<inicio>();
        w.show();
        esperaEventos();
        s.PauseTiming();
        figuras += esperaFiguras(
            [&](const QString& r) { return w.findChild<QLabel*>(r) ? w.findChild<QLabel*>(r)->text() : QStringLiteral("-"); },
            {"n1", "n2", "n3", "n4"}, t);
        descarrega<avisomsn>();
        descarrega<inicio>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s.ResumeTiming();
    }
    s.counters["figuras_ms"] = benchmark::Counter(figuras / double(s.iterations()));
}
BENCHMARK(BM_TelaPrincipal)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// A "Ver todos": the list shown and its totals line filled (`total` reads it), the peak memory of
// the program meanwhile as `rss_mb`, and, as `figuras_ms`, the moment the totals stand.
template <class F>
void verTodos(benchmark::State& s, F& f, const std::function<QString()>& total, const std::function<void()>& escreve) {
    double pico = 0, figuras = 0;
    for (auto _ : s) {
        s.PauseTiming();
        escreve();
        f.carrega();
        esperaEventos();
        zeraPicoMemoria();
        s.ResumeTiming();
        QElapsedTimer t;
        t.start();
        f.verTodos();
        esperaEventos();
        s.PauseTiming();
        figuras += esperaFiguras([&](const QString&) { return total(); }, {"total"}, t);
        pico = std::max(pico, picoMemoriaMb());
        s.ResumeTiming();
    }
    s.counters["rss_mb"] = benchmark::Counter(pico);
    s.counters["figuras_ms"] = benchmark::Counter(figuras / double(s.iterations()));
}

void BM_CaixaVerTodos(benchmark::State& s) {
    pasta();
    caixa_inicial& f = form<caixa_inicial>();
    f.show();
    verTodos(s, f, [&] { return f.T3->text(); }, [] { escreveNoDia(arq::cavoro18(), {{"tp", "CRÉDITO"}, {"valor", "10,00"}}); });
    descarrega<caixa_inicial>();
}
BENCHMARK(BM_CaixaVerTodos)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void BM_ReceberVerTodos(benchmark::State& s) {
    pasta();
    receber_inicial& f = form<receber_inicial>();
    f.show();
    verTodos(
        s, f, [&] { return f.NR->text().contains(QStringLiteral("receber = R$")) ? f.NR->text() : QString(); },
        [] {
            Db::open(arq::cavoro7()).insert("cada", {{"cd", QString::number(900000 + ++escritas)}, {"a1", kHoje},
                                                     {"a2", "Receber"}, {"a4", "10,00"}, {"a5", "Pessoa"}});
        });
    descarrega<receber_inicial>();
}
BENCHMARK(BM_ReceberVerTodos)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// The product list's "Ver todos" right after a sale line was stored.
void BM_ProdutosDepoisDeUmaVenda(benchmark::State& s) {
    pasta();
    produtos_inicial& f = form<produtos_inicial>();
    f.show();
    f.verTodos();
    esperaEventos();
    int i = 0;
    double figuras = 0;
    for (auto _ : s) {
        s.PauseTiming();
        {
            Db db = Db::open(arq::cavoro13());
            db.insert("cada", {{"doc", "999999"}, {"data", kHoje}, {"codigo", numero(1 + (i++ * 7919) % kProdutos)},
                               {"quantidade", "1"}, {"unitario", "9,90"}, {"total", "9,90"}, {"totalorca", "9,90"},
                               {"cliente", "Consumidor"}});
        }
        esperaEventos();
        s.ResumeTiming();
        QElapsedTimer t;
        t.start();
        f.verTodos();
        esperaEventos();
        s.PauseTiming();
        figuras += esperaFiguras([&](const QString&) {
            const QString t = f.NR->text();
            return t.endsWith(QStringLiteral("R$ ")) || t.endsWith(QStringLiteral("…")) ? QString() : t;
        },
                                 {"NR"}, t);
        s.ResumeTiming();
    }
    s.counters["figuras_ms"] = benchmark::Counter(figuras / double(s.iterations()));
    descarrega<produtos_inicial>();
    Db db = Db::open(arq::cavoro13());
    db.exec("DELETE FROM cada WHERE doc = '999999'");
}
BENCHMARK(BM_ProdutosDepoisDeUmaVenda)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// The stock movement list: "Ver todos" and a search over the five years, from the click to the
// list shown with its first rows (`linhas`: the rows it holds then), with movements of the day
// written before each.
template <class A>
void listaEstoque(benchmark::State& s, A acao) {
    pasta();
    estoque_inicial& f = form<estoque_inicial>();
    f.show();
    esperaEventos();
    double linhas = 0;
    for (auto _ : s) {
        s.PauseTiming();
        for (int i = 0; i < 3; ++i)
            escreveNoDia(arq::cavoro17(), {{"operacao", "Entrada"}, {"fornecedor", "Fornecedor do dia"}, {"documento", "1"},
                                           {"codigo", numero(1 + i)}, {"qtda", "1"}, {"valor", "1,00"}});
        f.Grid1->limpa();
        esperaEventos();
        s.ResumeTiming();
        acao(f);
        esperaEventos();
        linhas = f.Grid1->rowCount();
    }
    s.counters["linhas"] = linhas;
    descarrega<estoque_inicial>();
}

void BM_EstoqueVerTodos(benchmark::State& s) {
    listaEstoque(s, [](estoque_inicial& f) { f.listaTodos(); });
}
BENCHMARK(BM_EstoqueVerTodos)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void BM_EstoqueCincoAnos(benchmark::State& s) {
    listaEstoque(s, [](estoque_inicial& f) {
        f.D1->setText(kHoje.addDays(-kDias).toString(QStringLiteral("dd/MM/yyyy")));
        f.D2->setText(kHoje.toString(QStringLiteral("dd/MM/yyyy")));
        f.listaPeriodo();
    });
}
BENCHMARK(BM_EstoqueCincoAnos)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// The sales search: "Ver todos" and a search over the five years, from the click to the list
// shown with its first rows (`linhas`), and, as `figuras_ms`, the moment its total line stands; a
// sale of the day written before each.
template <class A>
void pesquisaVendas(benchmark::State& s, A acao) {
    pasta();
    venda_pesquisa& f = form<venda_pesquisa>();
    f.show();
    esperaEventos();
    double linhas = 0, figuras = 0;
    for (auto _ : s) {
        s.PauseTiming();
        Db::open(arq::cavoro13()).insert("cada", {{"doc", QString::number(900000 + ++escritas)}, {"data", kHoje},
                                                  {"codigo", numero(1)}, {"quantidade", "1"}, {"totalorca", "10,00"},
                                                  {"cliente", "Consumidor"}});
        f.Grid1->limpa();
        esperaEventos();
        s.ResumeTiming();
        QElapsedTimer t;
        t.start();
        acao(f);
        esperaEventos();
        s.PauseTiming();
        linhas = f.Grid1->rowCount();
        figuras += esperaFiguras([&](const QString&) { return f.NR->text().endsWith(QStringLiteral("…")) ? QString() : f.NR->text(); },
                                 {"NR"}, t);
        s.ResumeTiming();
    }
    s.counters["linhas"] = linhas;
    s.counters["figuras_ms"] = benchmark::Counter(figuras / double(s.iterations()));
    descarrega<venda_pesquisa>();
}

void BM_VendasVerTodos(benchmark::State& s) {
    pesquisaVendas(s, [](venda_pesquisa& f) { f.listaTodas(); });
}
BENCHMARK(BM_VendasVerTodos)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void BM_VendasCincoAnos(benchmark::State& s) {
    pesquisaVendas(s, [](venda_pesquisa& f) {
        f.D1->setText(kHoje.addDays(-kDias).toString(QStringLiteral("dd/MM/yyyy")));
        f.D2->setText(kHoje.toString(QStringLiteral("dd/MM/yyyy")));
        f.listaPeriodo();
    });
}
BENCHMARK(BM_VendasCincoAnos)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// The sales search by client name: one that every sale matches, and one that none does.
void BM_VendasPorNome(benchmark::State& s) {
    pesquisaVendas(s, [&](venda_pesquisa& f) {
        f.A1->setText(s.range(0) ? QStringLiteral("Consumidor") : QStringLiteral("Pessoa Rara"));
        f.listaCliente();
    });
}
BENCHMARK(BM_VendasPorNome)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// The payables searched over the five years: from the click to the list shown with its first rows
// (`linhas`), and, as `figuras_ms`, the moment its totals line stands; a payable of the day
// written before each.
void BM_PagarCincoAnos(benchmark::State& s) {
    pasta();
    pagar_inicial& f = form<pagar_inicial>();
    f.show();
    esperaEventos();
    double linhas = 0, figuras = 0;
    for (auto _ : s) {
        s.PauseTiming();
        Db::open(arq::cavoro8()).insert("cada", {{"cd", QString::number(900000 + ++escritas)}, {"a1", kHoje},
                                                 {"a2", "Pagar"}, {"a4", "10,00"}, {"a5", "Pessoa"}});
        f.Grid1->limpa();
        f.NR->clear();
        esperaEventos();
        s.ResumeTiming();
        QElapsedTimer t;
        t.start();
        f.D1->setText(kHoje.addDays(-kDias).toString(QStringLiteral("dd/MM/yyyy")));
        f.D2->setText(kHoje.addDays(60).toString(QStringLiteral("dd/MM/yyyy")));
        f.pesquisaData();
        esperaEventos();
        s.PauseTiming();
        linhas = f.Grid1->rowCount();
        figuras += esperaFiguras([&](const QString&) { return f.NR->text().contains(QStringLiteral("pagar = R$")) ? f.NR->text() : QString(); },
                                 {"NR"}, t);
        s.ResumeTiming();
    }
    s.counters["linhas"] = linhas;
    s.counters["figuras_ms"] = benchmark::Counter(figuras / double(s.iterations()));
    descarrega<pagar_inicial>();
}
BENCHMARK(BM_PagarCincoAnos)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// The service orders' "Ver todos" and a search of their five years: from the click to the list
// shown with its first rows (`linhas`), and, as `figuras_ms`, the moment its bottom line stands;
// an order of the day written before each.
template <class A>
void listaOrdens(benchmark::State& s, A acao) {
    pasta();
    ordemdeservico& f = form<ordemdeservico>();
    f.show();
    esperaEventos();
    double linhas = 0, figuras = 0;
    for (auto _ : s) {
        s.PauseTiming();
        escreveNoDia(arq::cavoro14(), {{"codigo", numero(1)}, {"qtda", "1"}, {"tp", "S"}, {"s23", "Aberta"}, {"vv5", "150,00"}});
        f.Grid1->limpa();
        f.tt->clear();
        esperaEventos();
        s.ResumeTiming();
        QElapsedTimer t;
        t.start();
        acao(f);
        esperaEventos();
        s.PauseTiming();
        linhas = f.Grid1->rowCount();
        figuras += esperaFiguras([&](const QString&) { return f.tt->text().startsWith(QStringLiteral("Total R$")) ? f.tt->text() : QString(); },
                                 {"tt"}, t);
        s.ResumeTiming();
    }
    s.counters["linhas"] = linhas;
    s.counters["figuras_ms"] = benchmark::Counter(figuras / double(s.iterations()));
    descarrega<ordemdeservico>();
}

void BM_OrdensVerTodos(benchmark::State& s) {
    listaOrdens(s, [](ordemdeservico& f) { f.todas(); });
}
BENCHMARK(BM_OrdensVerTodos)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void BM_OrdensCincoAnos(benchmark::State& s) {
    listaOrdens(s, [](ordemdeservico& f) {
        f.D1->setText(kHoje.addDays(-kDias).toString(QStringLiteral("dd/MM/yyyy")));
        f.D2->setText(kHoje.toString(QStringLiteral("dd/MM/yyyy")));
        f.periodo();
    });
}
BENCHMARK(BM_OrdensCincoAnos)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// Drops the system's page cache (root only, where the machine lets it): the files read from the
// disk as at the day's first start. False when it could not.
bool largaCache() {
    ::sync();
    QFile f(QStringLiteral("/proc/sys/vm/drop_caches"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    return f.write("3\n") == 2;
}

// The program's start on the five-year folder, from the loader's load step to the main window
// shown (no sign-in asked), with the system's page cache dropped before each (`cache_frio` 1; 0
// where the machine does not let it: then with the files in the cache). What runs behind the window
// after it shows (the page check) is waited for untimed.
void BM_PartidaAteAJanela(benchmark::State& s) {
    pasta();
    gravaEmpresa({{QStringLiteral("Check2"), QStringLiteral("0")}});
    fechaConexoesGuardadas();
    verificaArquivosDados(pastaPrograma());  // a folder's first check may make and mark files
    bool frio = true;
    for (auto _ : s) {
        s.PauseTiming();
        descarrega<avisomsn>();
        descarrega<inicio>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aguardaFiguras();
        esqueceFiguras();
        fechaConexoesGuardadas();
        frio = largaCache() && frio;
        s.ResumeTiming();
        form<inicia>();
        const bool mostrada = carregado<inicio>() && form<inicio>().isVisible();
        s.PauseTiming();
        if (!mostrada) s.SkipWithError("the main window did not show");
        aguardaVerificacaoDaPartida();
        s.ResumeTiming();
    }
    s.counters["cache_frio"] = frio ? 1 : 0;
    descarrega<avisomsn>();
    descarrega<inicio>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_PartidaAteAJanela)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime();

// The start's check of every data file of the five-year folder (every page read back), with the
// files in the system's cache as after the day's first start. `arquivos`: how many it checked.
void BM_VerificacaoDaPartida(benchmark::State& s) {
    pasta();
    fechaConexoesGuardadas();
    verificaArquivosDados(pastaPrograma());  // a folder's first check may make and mark files
    for (auto _ : s) {
        const QStringList falhas = verificaArquivosDados(pastaPrograma());
        if (!falhas.isEmpty()) s.SkipWithError(falhas.join(u'\n').toStdString().c_str());
    }
    s.counters["arquivos"] = double(QDir(pastaPrograma()).entryList({QStringLiteral("*.mdb")}, QDir::Files).size());
}
BENCHMARK(BM_VerificacaoDaPartida)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// What the start waits on before its first window: the same check with the pages read back on
// threads of their own while the window opens (their end is not timed).
void BM_VerificacaoAntesDaJanela(benchmark::State& s) {
    pasta();
    fechaConexoesGuardadas();
    verificaArquivosDados(pastaPrograma());
    for (auto _ : s) {
        std::future<QStringList> paginas;
        const QStringList falhas = verificaArquivosDados(pastaPrograma(), &paginas);
        if (!falhas.isEmpty()) s.SkipWithError(falhas.join(u'\n').toStdString().c_str());
        s.PauseTiming();
        paginas.get();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_VerificacaoAntesDaJanela)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// The first opening of the big files by a new process while the start's page check reads them:
// each file opened by a new copy of its layout, as a program just started opens it.
void BM_PrimeiraAberturaDuranteAVerificacao(benchmark::State& s) {
    pasta();
    fechaConexoesGuardadas();
    verificaArquivosDados(pastaPrograma());
    std::vector<std::unique_ptr<FileLayout>> copias;
    for (auto _ : s) {
        s.PauseTiming();
        fechaConexoesGuardadas();
        std::future<QStringList> paginas;
        verificaArquivosDados(pastaPrograma(), &paginas);
        s.ResumeTiming();
        for (const FileLayout* l : {&arq::cavoro6(), &arq::cavoro13(), &arq::cavoro14(), &arq::cavoro17(), &arq::cavoro18(),
                                    &arq::cavoro74()}) {
            copias.push_back(std::make_unique<FileLayout>(*l));
            Db db = Db::open(*copias.back());
            benchmark::DoNotOptimize(db.scalar(QStringLiteral("SELECT 1")));
        }
        s.PauseTiming();
        paginas.get();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_PrimeiraAberturaDuranteAVerificacao)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// The first opening of the five-year folder after an update that adds what the files keep for their
// figures: each file copied as a version before the kept counts and sums left it (no triggers, no
// kept tables), then opened by a new copy of its layout, as the program just updated opens it.
void BM_PrimeiraAberturaDepoisDaAtualizacao(benchmark::State& s) {
    pasta();
    const QString original = pastaPrograma();
    const std::vector<const FileLayout*> arquivos{&arq::cavoro6(),  &arq::cavoro7(),  &arq::cavoro8(),  &arq::cavoro13(), &arq::cavoro14(),
                                                  &arq::cavoro16(), &arq::cavoro17(), &arq::cavoro18(), &arq::cavoro74()};
    std::vector<std::unique_ptr<FileLayout>> copias;
    for (auto _ : s) {
        s.PauseTiming();
        fechaConexoesGuardadas();
        QTemporaryDir antiga;
        for (const FileLayout* l : arquivos) {
            const QString destino = antiga.filePath(l->fileName);
            QFile::copy(original + u'/' + l->fileName, destino);
            Db db = Db::openExisting(destino);
            for (const Row& r : db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'")))
                db.exec(QStringLiteral("DROP TRIGGER \"%1\"").arg(r.text(QStringLiteral("name"))));
            for (const char* t : {"somas_mantidas", "somas_prontas", "contagens_mantidas"})
                db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(t)));
        }
        fechaConexoesGuardadas();
        definePastaPrograma(antiga.path());
        std::vector<const FileLayout*> novas;
        for (const FileLayout* l : arquivos) novas.push_back(copias.emplace_back(std::make_unique<FileLayout>(*l)).get());
        s.ResumeTiming();
        // As the start opens them, with the loader on the screen.
        const QStringList erros = abreArquivos(novas);
        s.PauseTiming();
        if (!erros.isEmpty()) s.SkipWithError(erros.join(u'\n').toStdString().c_str());
        fechaConexoesGuardadas();
        definePastaPrograma(original);
        antiga.remove();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_PrimeiraAberturaDepoisDaAtualizacao)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return cavoro::bench::rodaComForms(argc, argv); }
