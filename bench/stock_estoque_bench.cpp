// A supplier's NF-e of 300 items on a shop with 20,000 products: the file read into the editor
// (parse, a product look-up per item, the editor's grid and totals), and the document saved with
// its 300 lines (100 of them creating products, the rest tied to products by name).
#include "bench_comum.h"
#include "catalogue/arquivos.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/programfolder.h"
#include "stock/arquivos.h"
#include "stock/estoque_grava.h"
#include "stock/nfe_importa.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

using bench::numero;

constexpr int kProdutos = 20000;
constexpr int kItens = 300;

// Items 1 to 200 name products of the catalogue; 201 to 300 name products it lacks.
QByteArray notaDe300() {
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                   "<NFe><infNFe Id=\"NFe1\"><ide><nNF>8812</nNF></ide><emit><CNPJ>12345678000195</CNPJ>"
                   "<xNome>Distribuidora Exemplo Ltda</xNome></emit>";
    for (int i = 1; i <= kItens; ++i) {
        const QByteArray nome = i <= 200 ? "Produto " + QByteArray::number(i * 37) : "Novo item " + QByteArray::number(i);
        x += "<det nItem=\"" + QByteArray::number(i) + "\"><prod><cProd>F" + QByteArray::number(i) +
             "</cProd><cEAN>SEM GTIN</cEAN><xProd>" + nome + "</xProd><NCM>22021000</NCM><CFOP>5102</CFOP>"
             "<uCom>UN</uCom><qCom>" + QByteArray::number(1 + i % 7) + ".5000</qCom><vUnCom>" +
             QByteArray::number(3 + i % 11) + ".3300</vUnCom><vProd>1.00</vProd></prod><imposto><IPI><cEnq>999</cEnq>"
             "<IPITrib><CST>50</CST><vBC>1.00</vBC><pIPI>5.00</pIPI><vIPI>0.25</vIPI></IPITrib></IPI></imposto></det>";
    }
    return x + "<total><ICMSTot><vFrete>30.00</vFrete></ICMSTot></total></infNFe></NFe></nfeProc>";
}

struct Pasta : bench::PastaTemporaria {
    QString nota;
    Pasta() {
        Db db = Db::open(arq::cavoro6());
        Transaction tx(db);
        for (int i = 1; i <= kProdutos; ++i)
            db.insert("cada", {{"CD", numero(i)}, {"A1", QStringLiteral("INT%1").arg(i)},
                               {"A3", QStringLiteral("Produto %1").arg(i)}, {"A10", "5,00"}, {"Check2", "0"}});
        tx.commit();
        nota = dir.filePath("nota.xml");
        QFile f(nota);
        f.open(QIODevice::WriteOnly);
        f.write(notaDe300());
    }
};

Pasta& pasta() { return bench::unica<Pasta>(); }

void BM_ImportaNotaNoEditor(benchmark::State& s) {
    Pasta& p = pasta();
    estoque_grava& e = form<estoque_grava>();
    for (auto _ : s) {
        e.recebeImportacao(estoque::documentoDaNota(estoque::leArquivoNota(p.nota)));
        if (e.Grid1->rowCount() != kItens) s.SkipWithError("wrong number of lines");
    }
}
BENCHMARK(BM_ImportaNotaNoEditor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GravaDocumento300Linhas(benchmark::State& s) {
    Pasta& p = pasta();
    const estoque::Documento d = estoque::documentoDaNota(estoque::leArquivoNota(p.nota));
    for (auto _ : s) {
        s.PauseTiming();
        // Each save starts from the catalogue without the products an earlier save created.
        {
            Db db = Db::open(arq::cavoro6());
            db.exec("DELETE FROM cada WHERE CD > ?", {numero(kProdutos)});
            Db m = Db::open(arq::cavoro17());
            m.exec("DELETE FROM cada");
        }
        s.ResumeTiming();
        const estoque::Gravado g = estoque::grava(d, QStringLiteral("30"), QDate(2026, 12, 17));
        if (g.produtosCriados.size() != 100) s.SkipWithError("wrong number of products created");
    }
}
BENCHMARK(BM_GravaDocumento300Linhas)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return cavoro::bench::rodaComForms(argc, argv); }
