// The report forms' reports, one small fixture each, run as the forms run them: the rows of the
// source files into the scratch table and back, then the shipped layout into a PDF whose text
// pdftotext reads (rows, group sums, totals; the title and period also on an empty report).
#include "accounts/arquivos.h"
#include "agenda/arquivos.h"
#include "cash/arquivos.h"
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "orders/arquivos.h"
#include "registers/arquivos.h"
#include "reports/arquivos.h"
#include "reports/rascunho.h"
#include "reports/relatorios_regras.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "settings/arquivos.h"
#include "stock/arquivos.h"
#include "testkit/testkit.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>
#include <gtest/gtest.h>

using namespace cavoro;
using relat::Cabecalho;
using relat::Periodo;

namespace {

// Both ends belong to the period: fixtures put rows on 01/12 and 16/12 that must be listed, and
// rows on 30/11 or 17/12 that must not. Moving either date changes which rows the cases below
// expect.
const Periodo kPeriodo{QDate(2026, 12, 1), QDate(2026, 12, 16)};
// Printed in the header of all the cases through cab(), so both tests can look for it in the PDF
// text whatever the report. The accented letter also checks that the text survives the trip
// through the PDF and back as UTF-8.
const QString kEmpresa = QStringLiteral("Padaria Pão Quente");

// Rows go one by one into the table "cada" of the given source file, in the order listed. The
// agenda case relies on that order. A row names just the columns it sets, which is how fixtures
// leave a date, a cost or a technician out.
void insere(const FileLayout& f, const std::vector<Fields>& linhas) {
    Db db = Db::open(f);
    for (const Fields& l : linhas) db.insert(QStringLiteral("cada"), l);
}

// Runs a program to its end and returns what it wrote to standard output. A program that cannot
// start, runs past 60 seconds or exits with a code other than 0 gives an empty string, which
// pdfTexto() passes on and the tests treat as a failed run.
QString roda(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Puts the shipped layouts into the test's own folder, since the cases name a layout by file name
// alone. Call it after the Ambiente is made and before pdfTexto().
void copiaLayouts(const test::Ambiente& amb) {
    // A case that uses a new layout needs its name added here. QFile::copy does not overwrite, so
    // the copies count on a folder that does not hold these names yet.
    for (const char* n : {"rela1.rpt", "rela3.rpt", "rela4.rpt", "rela5.rpt", "rela6.rpt", "rela7.rpt", "rela8x.rpt",
                          "rela9.rpt", "rela9xx.rpt", "rela10.rpt", "rela10x.rpt", "rela20.rpt"})
        QFile::copy(test::pastaFonte() + "/resources/programa/" + n, amb.arquivo(n));
}

// Runs a report as a form does and gives the PDF's text ("" when the run failed).
QString pdfTexto(const test::Ambiente& amb, const QString& layout, const Cabecalho& c, const std::vector<Fields>& linhas) {
    // The PDF is a file on disk because pdftotext reads it from there; the "-" argument then sends
    // the text to standard output for roda(). With "-layout" the columns of a printed row stay
    // side by side on one line, which the row patterns in casos() depend on.
    const QString pdf = amb.arquivo("saida.pdf");
    // Without this, a run that wrote nothing could be judged by the text of an earlier PDF of the
    // same name.
    QFile::remove(pdf);
    // The rows are written to the scratch table first and the report is then built over what
    // gravaRascunho() returns. A false from pdf() ends here with an empty text, so pdftotext is
    // not run on a file that may be missing.
    if (!relat::relatorio(layout, c, relat::gravaRascunho(linhas)).pdf(pdf)) return {};
    // The PDF draws "fi" as one ligature glyph.
    return roda("pdftotext", {"-layout", pdf, "-"}).replace(QChar(0xFB01), QStringLiteral("fi"));
}

// A literal text as the PDF's text shows it: blanks may come out as one or many.
bool mostra(const QString& t, const QString& literal) {
    // Leading, trailing and doubled blanks vanish here, so "produto:  Martelo" and "produto:
    // Martelo" give the same words. An empty literal leaves no words and a pattern that matches
    // any text, which is why the tests skip the check when the period is empty.
    QStringList partes = literal.split(u' ', Qt::SkipEmptyParts);
    // Titles and periods carry characters such as "/", "(" and "." that must match as themselves
    // and not as pattern syntax.
    for (QString& p : partes) p = QRegularExpression::escape(p);
    // "De : 01/12/2026" is searched as its three words with \s+ between them. \s also matches a
    // line break, so a title wrapped onto two lines is still found.
    return t.contains(QRegularExpression(partes.join(QStringLiteral("\\s+"))));
}

// --- the fixtures

void vendas() {
    // Sale 1: a product line with its cost and a service line; 5,00 of discount on the sale.
    const Fields v1{{"doc", "000001"}, {"data", QDate(2026, 12, 1)}, {"cliente", "Ana Souza"}, {"vende", "Rui"},
                    {"totalorca", "95,00"}};
    // Takes the sale's fields by value and appends the item's, so v1 stays unchanged and can head
    // both lines of sale 1.
    auto l = [](Fields f, std::initializer_list<std::pair<QString, QVariant>> x) {
        f.insert(f.end(), x.begin(), x.end());
        return f;
    };
    // One row per item, with the sale's own fields repeated on it. A report must therefore count
    // totalorca once per sale: 95,00 + 3,75 = 98,75, not 95,00 twice. The custo column is per
    // unit, so the costs are 2 x 12,50 + 3 x 1,25 = 28,75, and the expected profit is 98,75 -
    // 28,75 = 70,00. "  Martelo" has two leading blanks while the product filter passes one, so
    // that case also checks that such blanks do not stop a match. Sale 000003 falls one day after
    // the period.
    insere(arq::cavoro13(),
           {l(v1, {{"codigo", "000010"}, {"TP", "P"}, {"produto", "Parafuso"}, {"quantidade", "2"}, {"unitario", "25,00"},
                   {"total", "50,00"}, {"custo", "12,50"}}),
            l(v1, {{"codigo", "S000001"}, {"TP", "S"}, {"produto", "Instalação"}, {"quantidade", "3"},
                   {"unitario", "19,90"}, {"total", "59,70"}}),
            l({{"doc", "000002"}, {"data", QDate(2026, 12, 16)}, {"cliente", "Consumidor"}, {"vende", "Lia"},
               {"totalorca", "3,75"}},
              {{"codigo", "000011"}, {"TP", "P"}, {"produto", "  Martelo"}, {"quantidade", "3"}, {"unitario", "1,25"},
               {"total", "3,75"}, {"custo", "1,25"}}),
            l({{"doc", "000003"}, {"data", QDate(2026, 12, 17)}, {"cliente", "Fora do Período"}, {"vende", "Rui"},
               {"totalorca", "9,00"}},
              {{"codigo", "000010"}, {"TP", "P"}, {"produto", "Parafuso"}, {"quantidade", "1"}, {"unitario", "9,00"},
               {"total", "9,00"}})});
    // The payments of a sale add up to its totalorca: 50,00 + 45,00 = 95,00 for the first. Grouped
    // by form, Dinheiro holds 50,00 + 3,75 = 53,75 in two payments and Cartão 45,00 in one,
    // together 98,75. The 9,00 of sale 000003 must stay out.
    insere(arq::cavoro24(), {{{"nrvenda", "000001"}, {"data", QDate(2026, 12, 1)}, {"forma", "Dinheiro"}, {"valor", "50,00"}},
                             {{"nrvenda", "000001"}, {"data", QDate(2026, 12, 1)}, {"forma", "Cartão"}, {"valor", "45,00"}},
                             {{"nrvenda", "000002"}, {"data", QDate(2026, 12, 16)}, {"forma", "Dinheiro"}, {"valor", "3,75"}},
                             {{"nrvenda", "000003"}, {"data", QDate(2026, 12, 17)}, {"forma", "Dinheiro"}, {"valor", "9,00"}}});
}

// One sale of a product line (cost 12,50 each) and a service line, with 5,00 of discount.
void vendaComDesconto() {
    // The amounts agree with each other: 50,00 + 17,50 of items less the 5,00 in dd2 is the 62,50
    // in totalorca. Change one and the others must follow, along with the expected figures of the
    // two discount cases.
    const Fields v{{"doc", "000001"}, {"data", QDate(2026, 12, 1)}, {"cliente", "Ana Souza"}, {"vende", "Rui"},
                   {"totalorca", "62,50"}, {"dd2", "5,00"}};
    Fields a = v, b = v;
    // This line's share of the discount is 5,00 x 50,00 / 67,50 = 3,70 after rounding. That leaves
    // 46,30, and taking off the cost of 2 x 12,50 gives the 21,30 of profit expected when the
    // report is filtered to Parafuso.
    a.insert(a.end(), {{"codigo", "000010"}, {"TP", "P"}, {"produto", "Parafuso"}, {"quantidade", "2"},
                       {"unitario", "25,00"}, {"total", "50,00"}, {"custo", "12,50"}});
    // The custo column is left out on purpose: the report is expected to print "sem custo
    // cadastrado" because of this line. Giving it a cost would also change the expected profit of
    // 37,50.
    b.insert(b.end(), {{"codigo", "S000001"}, {"TP", "S"}, {"produto", "Instalação"}, {"quantidade", "1"},
                       {"unitario", "17,50"}, {"total", "17,50"}});
    insere(arq::cavoro13(), {a, b});
}

// Fills either book, cavoro8 for the payables case and cavoro7 for the receivables one, as both
// take the same columns. The account due on 16/12 is inserted before the one due on 10/12, yet the
// payables case expects the 10th first, so the order must come from the due date. Status Pagar
// sums 250,50 + 80,00 = 330,50. The group filter Mercadorias keeps 100,00 + 250,50 = 350,50 and
// drops LUZ.
void contas(const FileLayout& f) {
    insere(f, {{{"cd", "000001"}, {"a1", QDate(2026, 12, 1)}, {"a2", "Paga"}, {"A3", "NF-1"}, {"a4", "100,00"},
                {"A5", "Atacado Silva"}, {"A7", "Mercadorias"}, {"A8", QDate(2026, 12, 2)}, {"A9", "100,00"}},
               {{"cd", "000002"}, {"a1", QDate(2026, 12, 16)}, {"a2", "Pagar"}, {"A3", "NF-2"}, {"a4", "250,50"},
                {"A5", "Atacado Silva"}, {"A7", "Mercadorias"}},
               {{"cd", "000003"}, {"a1", QDate(2026, 12, 10)}, {"a2", "Pagar"}, {"A3", "LUZ"}, {"a4", "80,00"},
                {"A5", "Companhia de Luz"}, {"A7", "Despesas"}},
               // Paid inside the period but due outside it: not listed.
               {{"cd", "000004"}, {"a1", QDate(2026, 11, 30)}, {"a2", "Paga"}, {"A3", "NF-0"}, {"a4", "7,00"},
                {"A5", "Atacado Silva"}, {"A8", QDate(2026, 12, 3)}, {"A9", "7,00"}}});
}

// The stock is not stored on the product but worked out from movements, sales and cavoro74.
// Product 000001 ends at 10 - 2 - 3 = 5, 000002 at 1 - 4 = -3 and 000003, with no rows elsewhere,
// at 0, which makes the 2 units of the totals line.
void estoque() {
    insere(arq::cavoro6(), {{{"CD", "000001"}, {"A3", "Parafuso"}, {"A10", "2,00"}, {"A12", "5,00"}},
                            {{"CD", "000002"}, {"A3", "Martelo"}, {"A10", "1,00"}, {"A12", "3,00"}},
                            {{"CD", "000003"}, {"A3", "Serrote"}, {"A10", "9,00"}, {"A12", "19,00"}}});
    // The sign comes from operacao, as qtda is positive in both directions: "Entrada" adds and
    // "Saída" takes away.
    insere(arq::cavoro17(), {{{"codigo", "000001"}, {"qtda", "10"}, {"operacao", "Entrada"}},
                             {{"codigo", "000001"}, {"qtda", "2"}, {"operacao", "Saída"}},
                             {{"codigo", "000002"}, {"qtda", "1"}, {"operacao", "Entrada"}}});
    // A sold item lowers the stock with no movement row of its own; these 3 units take product
    // 000001 from 8 to 5.
    insere(arq::cavoro13(), {{{"doc", "000001"}, {"codigo", "000001"}, {"quantidade", "3"}}});
    // The product is the code in A3, not the one in CD. The two differ here so that a mix-up would
    // show: the 4 units must leave 000002 at -3 and 000001 untouched at 5.
    insere(arq::cavoro74(), {{{"CD", "000001"}, {"A3", "000002"}, {"A1", "4"}}});
}

// Without a second argument the header carries the text of kPeriodo. The stock cases pass {} for
// an empty period, and the tests then look for no period line.
Cabecalho cab(const QString& titulo, const QString& periodo = relat::textoPeriodo(kPeriodo)) {
    return {kEmpresa, titulo, periodo};
}

// One row of the table that both tests walk. The first test uses the fixture and checks esperados
// and ausentes; the second skips the fixture and checks vazio. The source rows and the expected
// figures sit together so that they can be changed together.
struct Caso {
    const char* nome;
    QString layout;
    // Kept as a call and not run while the table is built, because it writes to data files and
    // must wait until the test has made its Ambiente.
    std::function<void()> fixture;
    // Built inside casos(), before a test's Ambiente exists, so the title and period functions
    // used for it run without any fixture data.
    Cabecalho cabecalho;
    // Reads the source files and returns the report's rows. It must run after the fixture. The
    // header is handed in by the test, so the rows and the printed header come from the same
    // Cabecalho.
    std::function<std::vector<Fields>(const Cabecalho&)> linhas;
    QStringList esperados;  // patterns the PDF's text holds
    QStringList ausentes;   // and those it must not hold
    QString vazio;          // the totals line an empty report shows
};

// Builds the whole table afresh for each test. The patterns are regular expressions searched
// anywhere in the text: \s+ bridges the gaps between columns, and [\s\S]* crosses lines, which is
// how a case fixes the order of groups or rows. Amounts are matched as printed, with a decimal
// comma and a thousands point.
std::vector<Caso> casos() {
    const QString per = relat::textoPeriodo(kPeriodo);
    return {
        {"quotes", "rela1.rpt",
         [] {
             // Quote 000001 comes twice, as a quote with two lines would, and must count once: the
             // day shows 1 quote and 100,00, and the total is 100,00 + 1.050,50 = 1.150,50. Status
             // and Técnico must be absent because the service orders case prints those columns
             // with this same layout.
             insere(arq::cavoro11(),
                    {{{"data", QDate(2026, 12, 1)}, {"cliente", "Ana Souza"}, {"totalorca", "100,00"}, {"doc", "000001"}},
                     {{"data", QDate(2026, 12, 1)}, {"cliente", "Ana Souza"}, {"totalorca", "100,00"}, {"doc", "000001"}},
                     {{"data", QDate(2026, 12, 16)}, {"cliente", "Bia Lima"}, {"totalorca", "1.050,50"}, {"doc", "000002"}},
                     {{"data", QDate(2026, 12, 17)}, {"cliente", "Caio"}, {"totalorca", "10,00"}, {"doc", "000003"}}});
         },
         cab(relat::kTituloOrcamentos), [](const Cabecalho& c) { return relat::orcamentos(c, kPeriodo); },
         {R"(01/12/2026\s+000001\s+Ana Souza\s+100,00)", R"(Total do dia\s+1\s+100,00)",
          R"(16/12/2026\s+000002\s+Bia Lima\s+1\.050,50)", R"(Quantidade:\s+2\s+Total geral\s+1\.150,50)"},
         {"Caio", "Status", "Técnico"},
         R"(Quantidade:\s+0\s+Total geral\s+0,00)"},
        {"clients", "rela3.rpt",
         [] {
             // Ana and Bia sit on the last and first day of the period, so both count. Caio is a
             // day late, and Dora has no date at all, which also keeps a client off the list.
             insere(arq::cavoro2(), {{{"A1", "Ana Souza"}, {"A2", "Loja da Ana"}, {"A3", "19 3333-0000"}, {"A5", "ana@ex.com"},
                                      {"A6", "Rua A"}, {"A7", "10"}, {"A8", "Centro"}, {"A9", "Campinas"}, {"A10", "SP"},
                                      {"data", QDate(2026, 12, 16)}},
                                     {{"A1", "Bia Lima"}, {"A6", "Rua B"}, {"data", QDate(2026, 12, 1)}},
                                     {{"A1", "Caio Dias"}, {"data", QDate(2026, 12, 17)}},
                                     {{"A1", "Dora Sem Data"}}});
         },
         cab(relat::kTituloClientes), [](const Cabecalho& c) { return relat::clientes(c, kPeriodo); },
         {R"(Ana Souza\s+Loja da Ana\s+19 3333-0000\s+ana@ex\.com\s+16/12/2026)", R"(Rua A\s+10\s+Centro\s+Campinas\s+SP)",
          R"(Total de clientes:\s+2)"},
         {"Caio", "Dora"},
         R"(Total de clientes:\s+0)"},
        {"products", "rela4.rpt",
         [] {
             // The cost typed as "1,5" must print as 1,50, while the 100 in A11 stays as it is.
             // "Bloqueado" in A9 does not keep the product off the report. Martelo is dated the
             // day before the period begins.
             insere(arq::cavoro6(), {{{"CD", "000001"}, {"A1", "INT-1"}, {"A3", "Parafuso sextavado"}, {"A4", "UN"},
                                      {"A5", "Ferragens"}, {"A6", "Fixação"}, {"A14", "73181500"}, {"A10", "1,5"},
                                      {"A11", "100"}, {"A12", "3,00"}, {"A13", "2,80"}, {"A9", "Bloqueado"},
                                      {"data", QDate(2026, 12, 10)}},
                                     {{"CD", "000002"}, {"A3", "Martelo"}, {"data", QDate(2026, 11, 30)}}});
         },
         cab(relat::kTituloProdutos), [](const Cabecalho& c) { return relat::produtos(c, kPeriodo); },
         {R"(INT-1\s+Parafuso sextavado\s+UN\s+Ferragens\s+Fixação\s+73181500\s+1,50\s+100\s+3,00\s+2,80\s+10/12/2026)",
          R"(Total de produtos:\s+1)"},
         {"Martelo"},
         R"(Total de produtos:\s+0)"},
        {"payables", "rela6.rpt", [] { contas(arq::cavoro8()); }, cab(relat::tituloContas(relat::Livro::Pagar)),
         [](const Cabecalho& c) { return relat::contas(relat::Livro::Pagar, c, kPeriodo); },
         {R"(Status:\s+Paga)", R"(01/12/2026\s+NF-1\s+Atacado Silva\s+Mercadorias\s+100,00\s+02/12/2026\s+100,00)",
          R"(Total\s+1\s+100,00\s+100,00)", R"(Status:\s+Pagar)",
          R"(10/12/2026\s+LUZ\s+Companhia de Luz\s+Despesas\s+80,00[\s\S]*16/12/2026\s+NF-2)",
          R"(Total\s+2\s+330,50\s+0,00)", R"(Total geral\s+3\s+430,50\s+100,00)"},
         {"NF-0"},
         R"(Total geral\s+0\s+0,00\s+0,00)"},
        {"receivables filtered by group", "rela7.rpt", [] { contas(arq::cavoro7()); },
         cab(relat::tituloContas(relat::Livro::Receber)),
         [](const Cabecalho& c) { return relat::contas(relat::Livro::Receber, c, kPeriodo, relat::FiltroConta::Grupo, "Mercadorias"); },
         {R"(Contas a receber / recebidas)", R"(Total geral\s+2\s+350,50\s+100,00)"},
         {"LUZ"},
         R"(Total geral\s+0\s+0,00\s+0,00)"},
        {"sales summary", "rela1.rpt", vendas, cab(relat::kTituloVendas),
         [](const Cabecalho& c) { return relat::vendasResumo(c, kPeriodo); },
         {R"(01/12/2026\s+000001\s+Ana Souza\s+95,00)", R"(16/12/2026\s+000002\s+Consumidor\s+3,75)",
          R"(Quantidade:\s+2\s+Total geral\s+98,75)"},
         {"Fora do Período"},
         R"(Quantidade:\s+0\s+Total geral\s+0,00)"},
        {"sales items", "rela9.rpt", vendas, cab(relat::kTituloVendas),
         [](const Cabecalho& c) { return relat::vendasItens(c, kPeriodo); },
         {R"(Venda\s+000001\s+01/12/2026\s+Ana Souza\s+Total:\s+95,00)",
          R"(000010\s+Parafuso\s+2\s+50,00\s+25,00)", R"(S000001\s+Instalação\s+3\s+59,70\s+0,00)",
          R"(000011\s+Martelo\s+3\s+3,75\s+3,75)",
          R"(Itens:\s+3\s+Total dos itens\s+113,45\s+28,75)", R"(Total das vendas inteiras \(todos os itens, com desconto\)\s+98,75)",
          R"(Lucro bruto \(itens com desconto menos o custo\)\s+70,00)"},
         {"Fora do Período"},
         R"(Itens:\s+0\s+Total dos itens\s+0,00\s+0,00)"},
        {"sales items of a product", "rela9.rpt", vendas, cab(relat::tituloVendas(relat::FiltroVenda::Produto, " Martelo")),
         [](const Cabecalho& c) { return relat::vendasItens(c, kPeriodo, relat::FiltroVenda::Produto, " Martelo"); },
         {R"(Vendas do produto: Martelo)", R"(Itens:\s+1\s+Total dos itens\s+3,75\s+3,75)",
          R"(Total das vendas inteiras \(todos os itens, com desconto\)\s+3,75)"},
         {"Parafuso"},
         R"(Itens:\s+0)"},
        // The profit takes the discount off: 67,50 of items less 5,00 of discount less 25,00 of
        // cost is 37,50 (not 42,50); the service line has no cost, and the report says so.
        {"sales items with a discount", "rela9.rpt", vendaComDesconto, cab(relat::kTituloVendas),
         [](const Cabecalho& c) { return relat::vendasItens(c, kPeriodo); },
         {R"(Itens:\s+2\s+Total dos itens\s+67,50\s+25,00)", R"(Descontos das vendas, repartidos nos itens\s+5,00)",
          R"(Total dos itens com desconto\s+62,50)", R"(Lucro bruto \(itens com desconto menos o custo\)\s+37,50)",
          R"(Total das vendas inteiras \(todos os itens, com desconto\)\s+62,50)", R"(sem custo cadastrado)"},
         {"42,50"},
         R"(Itens:\s+0)"},
        // One product of that sale: its own takings after its share of the discount, beside the
        // whole sale's total under a label that says what it is.
        {"sales items of a product with a discount", "rela9.rpt", vendaComDesconto,
         cab(relat::tituloVendas(relat::FiltroVenda::Produto, "Parafuso")),
         [](const Cabecalho& c) { return relat::vendasItens(c, kPeriodo, relat::FiltroVenda::Produto, "Parafuso"); },
         {R"(Itens:\s+1\s+Total dos itens\s+50,00\s+25,00)", R"(Descontos das vendas, repartidos nos itens\s+3,70)",
          R"(Total dos itens com desconto\s+46,30)", R"(Lucro bruto \(itens com desconto menos o custo\)\s+21,30)",
          R"(Total das vendas inteiras \(todos os itens, com desconto\)\s+62,50)"},
         {"Instalação"},
         R"(Itens:\s+0)"},
        {"sale payments", "rela9xx.rpt", vendas, cab(relat::kTituloPagamentos),
         [](const Cabecalho& c) { return relat::vendasPagamentos(c, kPeriodo); },
         {R"(Forma de pagamento:\s+Cartão[\s\S]*01/12/2026\s+000001\s+45,00[\s\S]*Total da forma\s+1\s+45,00)",
          R"(Forma de pagamento:\s+Dinheiro[\s\S]*Total da forma\s+2\s+53,75)", R"(Total geral\s+3\s+98,75)"},
         {"000003", "9,00"},
         R"(Total geral\s+0\s+0,00)"},
        {"stock, complete", "rela8x.rpt", estoque, cab(relat::kTituloEstoque, {}),
         [](const Cabecalho& c) { return relat::estoqueRascunho(c, relat::estoque(), false); },
         {R"(000001\s+Parafuso\s+5\s+2,00\s+5,00)", R"(000002\s+Martelo\s+-3\s+1,00\s+3,00)",
          R"(000003\s+Serrote\s+0\s+9,00\s+19,00)", R"(Total de produtos:\s+3\s+Unidades\s+2\b)"},
         {"Data inicial"},
         R"(Total de produtos:\s+0)"},
        {"stock, only with stock", "rela8x.rpt", estoque, cab(relat::kTituloEstoque, {}),
         [](const Cabecalho& c) { return relat::estoqueRascunho(c, relat::estoque(), true); },
         {R"(Total de produtos:\s+2\s+Unidades\s+2\b)"},
         {"Serrote"},
         R"(Total de produtos:\s+0)"},
        {"cash book of a day", "rela10.rpt",
         [] {
             // The opening of 100,00 is from the day before and must not be carried in: the
             // balance is that day's 50,00 + 45,00 of credit less 20,00 of debit, 75,00. The forms
             // print as groups, Cartão with 45,00 and Dinheiro with 50,00 against 20,00.
             insere(arq::cavoro18(), {{{"tp", "CRÉDITO"}, {"DESCRITIVO", "Venda - 000001"}, {"FORMA", "Dinheiro"},
                                       {"valor", "50,00"}, {"data", QDate(2026, 12, 16)}},
                                      {{"tp", "DÉBITO"}, {"DESCRITIVO", "Compra de café"}, {"FORMA", "Dinheiro"},
                                       {"valor", "20,00"}, {"data", QDate(2026, 12, 16)}},
                                      {{"tp", "CRÉDITO"}, {"DESCRITIVO", "Venda - 000002"}, {"FORMA", "Cartão"},
                                       {"valor", "45,00"}, {"data", QDate(2026, 12, 16)}},
                                      {{"tp", "CRÉDITO"}, {"DESCRITIVO", "Abertura"}, {"FORMA", "Dinheiro"},
                                       {"valor", "100,00"}, {"data", QDate(2026, 12, 15)}}});
         },
         cab(relat::kTituloCaixaDia, relat::periodoCaixaDia(QDate(2026, 12, 16))),
         [](const Cabecalho& c) { return relat::caixa(c, {QDate(2026, 12, 16), QDate(2026, 12, 16)}, false); },
         {R"(Data : 16/12/2026)", R"(Forma:\s+Cartão[\s\S]*CRÉDITO\s+Venda - 000002\s+45,00)",
          R"(Total da forma\s+45,00\s+0,00)", R"(DÉBITO\s+Compra de café\s+20,00)", R"(Total da forma\s+50,00\s+20,00)",
          R"(Total\s+95,00\s+20,00)", R"(Saldo\s+75,00)"},
         {"Abertura"},
         R"(Saldo\s+0,00)"},
        {"cash book of a period", "rela10x.rpt",
         [] {
             // A tp that is neither CRÉDITO nor DÉBITO is listed but enters no sum. Its pattern
             // wants the line to end right after the form, so the 1,00 must not be printed, and
             // the 16th still closes at -30,00 and the period at 100,00 - 30,00 = 70,00.
             insere(arq::cavoro18(), {{{"tp", "CRÉDITO"}, {"DESCRITIVO", "Abertura"}, {"FORMA", "Dinheiro"},
                                       {"valor", "100,00"}, {"data", QDate(2026, 12, 15)}},
                                      {{"tp", "DÉBITO"}, {"DESCRITIVO", "Sangria"}, {"FORMA", "Dinheiro"},
                                       {"valor", "30,00"}, {"data", QDate(2026, 12, 16)}},
                                      {{"tp", "AJUSTE"}, {"DESCRITIVO", "Sem tipo"}, {"FORMA", "Dinheiro"},
                                       {"valor", "1,00"}, {"data", QDate(2026, 12, 16)}}});
         },
         cab(relat::kTituloCaixaPeriodo, relat::periodoCaixa(kPeriodo)),
         [](const Cabecalho& c) { return relat::caixa(c, kPeriodo, true); },
         {R"(De : 01/12/2026 até : 16/12/2026)", R"(15/12/2026[\s\S]*Total do dia\s+100,00\s+0,00\s+100,00)",
          R"(16/12/2026[\s\S]*Total do dia\s+0,00\s+30,00\s+-30,00)", R"(Total\s+100,00\s+30,00)", R"(Saldo\s+70,00)",
          R"(AJUSTE\s+Sem tipo\s+Dinheiro\s*\n)"},
         {},
         R"(Saldo\s+0,00)"},
        {"commission", "rela20.rpt",
         [] {
             // Of these sales only 000001 is both Rui's and inside the period. The case asks for
             // "rui" in lower case, so the seller must match whatever the case of the letters.
             vendas();
             insere(arq::cavoro5(), {{{"a1", "Rui"}, {"c1", "10"}, {"c2", "2,5"}, {"modulo", "VENDAS"}}});
         },
         cab(relat::tituloComissao("rui")),
         [](const Cabecalho& c) { return relat::comissoes(c, kPeriodo, "rui", "10", "2,5"); },
         {R"(Comissão - rui)", R"(Venda\s+000001\s+01/12/2026\s+Ana Souza)", R"(000010\s+Parafuso\s+50,00\s+2,5\s+1,25)",
          R"(S000001\s+Instalação\s+59,70\s+10\s+5,97)", R"(Total\s+109,70\s+7,22)"},
         {"Martelo", "000003"},
         R"(Total\s+0,00\s+0,00)"},
        {"service orders", "rela1.rpt",
         [] {
             // The order's own fields go on both item rows below, so the report must count the
             // order once: 2 orders and 120,00 + 50,00 = 170,00, not 3 and 290,00. The services
             // column shows vv2, the 80,00.
             const Fields os1{{"cd", "000001"}, {"data", QDate(2026, 12, 10)}, {"a1", "Ana Souza"}, {"s23", "Fechada"},
                              {"s25", "Rui"}, {"vv1", "40,00"}, {"vv2", "80,00"}, {"vv5", "120,00"}};
             Fields l1 = os1, l2 = os1;
             l1.insert(l1.end(), {{"codigo", "000001"}, {"qtda", "1"}, {"tp", "P"}});
             l2.insert(l2.end(), {{"codigo", "000002"}, {"qtda", "1"}, {"tp", "S"}});
             // The second order has one row with no item, technician or services value. It must
             // still be listed, with those columns blank and not as 0,00: its pattern goes
             // straight from Aberta to 50,00.
             insere(arq::cavoro14(), {l1, l2,
                                      {{"cd", "000002"}, {"data", QDate(2026, 12, 11)}, {"a1", "Bia Lima"},
                                       {"s23", "Aberta"}, {"vv5", "50,00"}}});
         },
         cab(relat::kTituloServicos), [](const Cabecalho& c) { return relat::servicos(c, kPeriodo); },
         {R"(Status\s+Técnico\s+Serviços\s+Total)", R"(10/12/2026\s+000001\s+Ana Souza\s+Fechada\s+Rui\s+80,00\s+120,00)",
          R"(11/12/2026\s+000002\s+Bia Lima\s+Aberta\s+50,00)", R"(Quantidade:\s+2\s+Total geral\s+80,00\s+170,00)"},
         {},
         R"(Quantidade:\s+0\s+Total geral\s+0,00)"},
        {"agenda", "rela5.rpt",
         [] {
             // Bia has no phone, and her line is still expected to print the dash after the name.
             // Caio's appointment on the 20th is past the period.
             insere(arq::cavoro16(), {{{"cd", "000001"}, {"data", QDate(2026, 12, 5)}, {"hora", "15:00"}, {"cliente", "Ana"},
                                       {"fone", "19 3333-0000"}, {"tarefa", "Entregar o pedido"}},
                                      {{"cd", "000002"}, {"data", QDate(2026, 12, 5)}, {"hora", "09:00"}, {"cliente", "Bia"},
                                       {"tarefa", "Ligar"}},
                                      {{"cd", "000003"}, {"data", QDate(2026, 12, 20)}, {"cliente", "Caio"}}});
         },
         cab(relat::kTituloAgenda), [](const Cabecalho& c) { return relat::agenda(c, kPeriodo); },
         // Appointments of one day keep the file's order: the time is no sort key.
         {R"(05/12/2026[\s\S]*15:00\s+Ana - 19 3333-0000\s+Entregar o pedido[\s\S]*09:00\s+Bia -\s+Ligar)",
          R"(Total de agendamentos:\s+2)"},
         {"Caio"},
         R"(Total de agendamentos:\s+0)"},
    };
}

// Searches the PATH. The tests skip when the tool is missing, since roda() would otherwise return
// an empty text and make a sound report look like a failed one.
bool temPdftotext() { return !QStandardPaths::findExecutable("pdftotext").isEmpty(); }

}  // namespace

// Takes each case down the full path: fixture, rows, scratch table, PDF, text. The checks on
// company, title, period and page number are common to all cases; the patterns are the case's own.
TEST(Relatorios, EachReportPrintsItsRowsGroupSumsAndTotals) {
    if (!temPdftotext()) GTEST_SKIP() << "pdftotext is not installed (scripts/packages-reports.txt)";
    for (const Caso& k : casos()) {
        // Adds the case's name to a failure message, as all cases share these same lines.
        SCOPED_TRACE(k.nome);
        // A new environment per case keeps one fixture's rows out of the next. That matters
        // because several cases fill the same source file, cavoro13 among them.
        test::Ambiente amb;
        copiaLayouts(amb);
        k.fixture();
        const QString t = pdfTexto(amb, k.layout, k.cabecalho, k.linhas(k.cabecalho));
        // An empty text leaves nothing to check, so this ends the whole test and the cases after
        // it do not run. The last dialog message is shown because it may say why the report
        // failed.
        ASSERT_FALSE(t.isEmpty()) << amb.dialogos().ultima().toStdString();
        // A report that printed but also raised a message still counts as a failure.
        EXPECT_TRUE(amb.dialogos().mensagens.empty()) << amb.dialogos().ultima().toStdString();
        EXPECT_TRUE(t.contains(kEmpresa));
        EXPECT_TRUE(mostra(t, k.cabecalho.titulo));
        // The stock cases have no period; their ausentes list checks instead that "Data inicial"
        // is not printed.
        if (!k.cabecalho.periodo.isEmpty()) EXPECT_TRUE(mostra(t, k.cabecalho.periodo));
        EXPECT_TRUE(t.contains(QRegularExpression(R"(Página 1 de \d)")));
        for (const QString& e : k.esperados)
            EXPECT_TRUE(t.contains(QRegularExpression(e))) << e.toStdString() << "\n" << t.toStdString();
        for (const QString& a : k.ausentes) EXPECT_FALSE(t.contains(QRegularExpression(a))) << a.toStdString();
    }
}

// The fixture is deliberately not called, so the row builders read sources that hold none of its
// rows. The report must still come out as a page with its header and a totals line of zeros.
TEST(Relatorios, AnEmptyReportStillShowsItsTitleAndPeriod) {
    if (!temPdftotext()) GTEST_SKIP() << "pdftotext is not installed (scripts/packages-reports.txt)";
    for (const Caso& k : casos()) {
        SCOPED_TRACE(k.nome);
        test::Ambiente amb;
        copiaLayouts(amb);
        const auto linhas = k.linhas(k.cabecalho);
        // Checked before printing, so that stray rows are reported as such and not just as a wrong
        // total further down.
        EXPECT_TRUE(linhas.empty());
        const QString t = pdfTexto(amb, k.layout, k.cabecalho, linhas);
        ASSERT_FALSE(t.isEmpty()) << amb.dialogos().ultima().toStdString();
        EXPECT_TRUE(t.contains(kEmpresa));
        EXPECT_TRUE(mostra(t, k.cabecalho.titulo));
        if (!k.cabecalho.periodo.isEmpty()) EXPECT_TRUE(mostra(t, k.cabecalho.periodo));
        // The zeros must be printed, as in "Quantidade: 0 Total geral 0,00"; a totals line that is
        // blank or left out for lack of rows fails here.
        EXPECT_TRUE(t.contains(QRegularExpression(k.vazio))) << t.toStdString();
    }
}
