/*
 * Layouts written as JSON into a scratch program folder are turned into PDF pages, spreadsheets,
 * previews and print jobs, and the results are read back with outside tools rather than through
 * the report code. A typical test writes a layout with grava, opens it with Relatorio::abre, hands
 * it rows through dados and then calls one output: pdf, xlsx, preview or imprime. The text or
 * picture that comes back from roda is compared with figures worked out from the input rows.
 * Messages to the user are captured by test::Ambiente, so a failed output is judged by its return
 * value and by the last message. The layout file has to exist before an output is asked for, and a
 * test whose tool is not installed is skipped.
 */
#include "reports/relatorio.h"

#include "common/db.h"
#include "reports/arquivos.h"
#include "reports/servidor_cups.h"
#include "testkit/testkit.h"

#include <QDir>
#include <clocale>
#include <QFile>
#include <QAction>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// The rows share one list of column names, and values are matched to it by position, so each inner
// list has to follow the order of `colunas`.
std::vector<Row> linhas(const QStringList& colunas, const std::vector<QVariantList>& valores) {
    auto nomes = std::make_shared<const QStringList>(colunas);
    std::vector<Row> out;
    for (const QVariantList& v : valores) out.emplace_back(nomes, std::vector<QVariant>(v.begin(), v.end()));
    return out;
}

// Runs an outside tool: its standard output, "" when it failed (and `ok` false).
QString roda(const QString& programa, const QStringList& args, bool* ok = nullptr) {
    QProcess p;
    p.start(programa, args);
    // waitForFinished is false both when the program cannot start and when it runs past 60
    // seconds. Either way the caller gets "", the same as a run that printed nothing, so a caller
    // expecting no output has to look at `ok`.
    const bool deu = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok) *ok = deu;
    return deu ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

qsizetype conta(const QString& texto, const QString& re) { return texto.count(QRegularExpression(re)); }

// This has to be a macro: GTEST_SKIP returns from the function it stands in, and inside a helper
// it would leave only the helper while the test went on. The do/while makes it one statement that
// takes its semicolon.
#define PRECISA(programa)                                                                          \
    do {                                                                                           \
        if (QStandardPaths::findExecutable(programa).isEmpty())                                    \
            GTEST_SKIP() << programa << " is not installed (scripts/packages-reports.txt)";        \
    } while (0)

// Pages count from 1; giving the same number as first and last page limits the text to that page.
// -layout keeps the columns side by side and pads them with blanks, which is why the patterns
// below join a label and its value with \s+.
QString textoPagina(const QString& pdf, int pagina) {
    return roda("pdftotext", {"-layout", "-f", QString::number(pagina), "-l", QString::number(pagina), pdf, "-"});
}

// Replaces whatever the file held. The ASSERT leaves only this function when the file cannot be
// opened, so the calling test carries on and fails at its next check.
void grava(const QString& caminho, const QByteArray& texto) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// A list of sales by client: groups with their sums, page numbers, a grand total and count.
const char* kVendas = R"({
  "papel": "A4",
  "margens": {"esquerda": 15, "topo": 10, "direita": 15, "base": 10},
  "fonte": {"familia": "DejaVu Sans", "tamanho": 9},
  "grupos": [{
    "coluna": "cliente",
    "cabecalho": {"altura": 7, "elementos": [
      {"tipo": "texto", "x": 0, "y": 1, "largura": 20, "altura": 5, "texto": "Cliente:", "fonte": {"negrito": true}},
      {"tipo": "campo", "x": 20, "y": 1, "largura": 80, "altura": 5, "coluna": "cliente", "fonte": {"negrito": true}}]},
    "rodape": {"altura": 8, "elementos": [
      {"tipo": "linha", "x": 120, "y": 0.5, "x2": 180, "y2": 0.5},
      {"tipo": "texto", "x": 60, "y": 1, "largura": 60, "altura": 5, "texto": "Total do cliente"},
      {"tipo": "soma", "x": 140, "y": 1, "largura": 40, "altura": 5, "coluna": "total", "alinha": "direita"}]}
  }],
  "ordem": ["item"],
  "bandas": {
    "cabecalhoRelatorio": {"altura": 12, "elementos": [
      {"tipo": "campo", "x": 0, "y": 0, "largura": 180, "altura": 8, "coluna": "empe1", "alinha": "centro",
       "fonte": {"tamanho": 14, "negrito": true}}]},
    "cabecalhoPagina": {"altura": 8, "elementos": [
      {"tipo": "texto", "x": 0, "y": 0, "largura": 60, "altura": 5, "texto": "Produto"},
      {"tipo": "texto", "x": 140, "y": 0, "largura": 40, "altura": 5, "texto": "Valor", "alinha": "direita"},
      {"tipo": "caixa", "x": 0, "y": 6, "largura": 180, "altura": 0.5, "espessura": 0, "preenchimento": "#000000"}]},
    "detalhe": {"altura": 5, "elementos": [
      {"tipo": "campo", "x": 0, "y": 0, "largura": 30, "altura": 5, "coluna": "data", "formato": "dd/mm/yyyy"},
      {"tipo": "campo", "x": 30, "y": 0, "largura": 100, "altura": 5, "coluna": "produto"},
      {"tipo": "campo", "x": 140, "y": 0, "largura": 40, "altura": 5, "coluna": "total", "formato": "###,##0.00",
       "alinha": "direita"}]},
    "rodapePagina": {"altura": 6, "elementos": [
      {"tipo": "texto", "x": 0, "y": 1, "largura": 180, "altura": 5, "texto": "Página {pagina} de {paginas}",
       "alinha": "direita"}]},
    "rodapeRelatorio": {"altura": 10, "elementos": [
      {"tipo": "texto", "x": 60, "y": 2, "largura": 40, "altura": 5, "texto": "Total geral"},
      {"tipo": "contagem", "x": 100, "y": 2, "largura": 20, "altura": 5, "formato": "0"},
      {"tipo": "soma", "x": 140, "y": 2, "largura": 40, "altura": 5, "coluna": "total", "alinha": "direita",
       "fonte": {"negrito": true}}]}
  },
  "planilha": [
    {"coluna": "cliente", "titulo": "Cliente"},
    {"coluna": "data", "titulo": "Data"},
    {"coluna": "total", "titulo": "Valor", "formato": "#,##0.00"}]
})";

// 40 sales of three clients each, interleaved; the report groups them by client.
std::vector<Row> vendas() {
    // Names and amounts both turn with i % 3, so each client has one fixed amount 40 times: 40 x
    // 1.000,50 = 40.020,00, 40 x 2,25 = 90,00 and 40 x 0,1 = 4,00, together 40.114,00. The amounts
    // are text written in different ways on purpose: with a thousands point, plain, and with a
    // single decimal.
    const QStringList nomes{"Ana Souza", "Bruno Lima", "Célia Matos"};
    const QStringList valores{"1.000,50", "2,25", "0,1"};
    std::vector<QVariantList> v;
    // Item numbers start at 1000 so that they have four digits throughout and sort alike as text
    // and as numbers. The day, 1 + i % 28, stays between 1 and 28 and so inside December.
    for (int i = 0; i < 120; ++i)
        v.push_back({QStringLiteral("Loja Modelo"), nomes[i % 3], QString::number(1000 + i),
                     QStringLiteral("Produto %1").arg(i, 3, 10, QChar(u'0')), QDate(2026, 12, 1 + i % 28),
                     valores[i % 3]});
    // The names stand in the order of the values pushed above; moving one without the other would
    // put values under the wrong column.
    return linhas({"empe1", "cliente", "item", "produto", "data", "total"}, v);
}

}  // namespace

// Follows the 120 sales through grouping, sorting, summing and paging. Three pages are expected
// because 120 lines of 5 mm, three groups of 7 + 8 mm and the report's header and footer of 12 +
// 10 mm make 667 mm, while an A4 page keeps 297 - 20 - 8 - 6 = 263 mm for them.
TEST(Relatorio, GroupsSumsMoneyAndPageNumbersInThePdf) {
    PRECISA("pdftotext");
    test::Ambiente amb;
    grava(amb.arquivo("vendas.rpt"), kVendas);
    const QString pdf = amb.arquivo("saida.pdf");
    // The file was written as vendas.rpt, so this also requires the name to be found when its case
    // differs.
    ASSERT_TRUE(Relatorio::abre("VENDAS.rpt").dados(vendas()).pdf(pdf)) << amb.dialogos().ultima().toStdString();
    EXPECT_TRUE(amb.dialogos().mensagens.empty());

    // pdfinfo gives the size in points: A4, 210 x 297 mm, is about 595 x 842.
    const QString info = roda("pdfinfo", {pdf});
    ASSERT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\b"))) << info.toStdString();
    ASSERT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12]"))) << info.toStdString();

    // The pages are joined in order, so a position in `tudo` stands for a place in the whole
    // report and can be compared across page breaks.
    QString tudo;
    for (int p = 1; p <= 3; ++p) {
        const QString t = textoPagina(pdf, p);
        EXPECT_TRUE(t.contains(QStringLiteral("Página %1 de 3").arg(p))) << p;
        EXPECT_TRUE(t.contains("Produto")) << "page header on page " << p;
        tudo += t;
    }
    EXPECT_EQ(tudo.count("Loja Modelo"), 1);  // the report header, once
    // Each client's group once, in order, with its own sum.
    EXPECT_EQ(conta(tudo, "Cliente:\\s+Ana Souza"), 1);
    EXPECT_EQ(conta(tudo, "Cliente:\\s+Bruno Lima"), 1);
    EXPECT_EQ(conta(tudo, "Cliente:\\s+Célia Matos"), 1);
    // Gives the first occurrence, or -1 for a text that is absent. The counts above have already
    // shown that the three names are there, so -1 cannot pass for an early position. fromUtf8 is
    // needed for the accent in Célia.
    const auto pos = [&](const char* s) { return tudo.indexOf(QString::fromUtf8(s)); };
    EXPECT_LT(pos("Ana Souza"), pos("Bruno Lima"));
    EXPECT_LT(pos("Bruno Lima"), pos("Célia Matos"));
    const QRegularExpression somas("Total do cliente\\s+([\\d.,]+)");
    QStringList achadas;
    // Matches come in reading order, so the list checks the order of the groups as well as their
    // sums.
    for (auto it = somas.globalMatch(tudo); it.hasNext();) achadas << it.next().captured(1);
    EXPECT_EQ(achadas, (QStringList{"40.020,00", "90,00", "4,00"}));
    EXPECT_TRUE(tudo.contains(QRegularExpression("Total geral\\s+120\\s+40\\.114,00"))) << tudo.right(400).toStdString();
    // Money and dates formatted, rows sorted by item inside the group.
    EXPECT_TRUE(tudo.contains(QRegularExpression("01/12/2026\\s+Produto 000\\s+1\\.000,50")));
    // The row holds "0,1"; the layout's format fills it up to two decimals.
    EXPECT_TRUE(tudo.contains(QRegularExpression("Produto 002\\s+0,10")));
    // Products 003 and 006 both belong to Ana (3 and 6 divide by 3), so this compares two lines of
    // one group.
    EXPECT_LT(pos("Produto 003"), pos("Produto 006"));
}

// Prints a receipt from table rows chosen by a condition, then looks at it three ways: its text,
// its page size, and a picture of the page from which the logo's place and the QR code are read.
TEST(Relatorio, QrCodeOnTheRollDecodesBackAndDataComesFromTheSelectedRows) {
    PRECISA("pdftoppm");
    PRECISA("zbarimg");
    test::Ambiente amb;
    {
        // The block ends the life of this Db before the report reads the same file. The row of
        // document 000001 is there to be left out, and the two rows of 000002 carry the same
        // `obs`, so the code in the footer does not depend on which of them supplies it.
        Db db = Db::open(arq::cavoro12());
        const QString chave = "https://nfce.exemplo.gov.br/consulta?p=35261212345678000199650010000001231000001234|2|1|1|ABCDEF";
        db.insert("cada", {{"doc", "000001"}, {"obs", "outro documento"}, {"produto", "Nada"}});
        db.insert("cada", {{"doc", "000002"}, {"obs", chave}, {"produto", "Café moído 500 g"}, {"total", "12,5"}});
        db.insert("cada", {{"doc", "000002"}, {"obs", chave}, {"produto", "Açúcar 1 kg"}, {"total", "4,99"}});
    }
    grava(amb.arquivo("cupom.rpt"), R"({
      "papel": "bobina 80mm",
      "bandas": {
        "cabecalhoRelatorio": {"altura": 15, "elementos": [
          {"tipo": "imagem", "x": 27, "y": 0, "largura": 20, "altura": 10, "arquivo": "fotos\\logo.png"},
          {"tipo": "texto", "x": 0, "y": 10, "largura": 20, "altura": 5, "texto": "Protocolo:"},
          {"tipo": "campo", "x": 20, "y": 10, "largura": 50, "altura": 5, "coluna": "protocolo"}]},
        "detalhe": {"altura": 5, "elementos": [
          {"tipo": "campo", "x": 0, "y": 0, "largura": 50, "altura": 5, "coluna": "produto"},
          {"tipo": "campo", "x": 50, "y": 0, "largura": 24, "altura": 5, "coluna": "total", "formato": "###,##0.00", "alinha": "direita"}]},
        "rodapeRelatorio": {"elementos": [
          {"tipo": "soma", "x": 40, "y": 1, "largura": 34, "altura": 5, "coluna": "total", "alinha": "direita"},
          {"tipo": "qrcode", "x": 17, "y": 10, "tamanho": 40, "coluna": "obs"}]}
      }
    })");
    // The layout names the picture with a backslash, fotos\logo.png, while the file is saved under
    // fotos/; the report has to treat the two as the same path.
    QDir(amb.pasta()).mkdir("fotos");
    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(amb.arquivo("fotos/logo.png")));
    const QString pdf = amb.arquivo("cupom.pdf");
    // The value in the list fills the "?" of the condition. `protocolo` gets its value from
    // parametro, not from the inserted rows.
    ASSERT_TRUE(Relatorio::abre("cupom.rpt")
                    .dados(arq::cavoro12(), "cada", "doc = ?", {"000002"})
                    .parametro("protocolo", "135260000012345")
                    .pdf(pdf))
        << amb.dialogos().ultima().toStdString();

    const QString info = roda("pdfinfo", {pdf});
    // 80 mm wide; as long as the header, two lines, the total and the code (81 mm with the margins).
    const QRegularExpression tam("Page size:\\s+22[67](\\.\\d+)? x ([\\d.]+) pts");
    const auto m = tam.match(info);
    ASSERT_TRUE(m.hasMatch()) << info.toStdString();
    // Points back to millimetres: 3 of margin, 15 of header, two lines of 5, 50 of footer and 3 of
    // margin. The footer gives no height of its own; its 50 come from the QR code, which starts at
    // 10 and is 40 tall.
    EXPECT_NEAR(m.captured(2).toDouble() / 72 * 25.4, 3 + 15 + 10 + 50 + 3, 1.0);
    const QString texto = roda("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(texto.contains("Café moído 500 g"));
    // 12,5 + 4,99 = 17,49; the excluded document has no part in it.
    EXPECT_TRUE(texto.contains("17,49"));
    EXPECT_FALSE(texto.contains("Nada"));
    EXPECT_TRUE(texto.contains(QRegularExpression("Protocolo:\\s+135260000012345")));

    bool ok = false;
    // -singlefile writes cupom.png with no page number in the name. The tool prints nothing when
    // it succeeds, so only `ok` tells success from failure.
    roda("pdftoppm", {"-r", "200", "-png", "-singlefile", pdf, amb.arquivo("cupom")}, &ok);
    ASSERT_TRUE(ok);
    // The logo, kept square, stands centred in its 20 x 10 mm box: 35 to 45 mm across, 3 to 13 down.
    const QImage pagina(amb.arquivo("cupom.png"));
    // The page was drawn at 200 dots per inch, so 40 mm falls on pixel 314.
    const auto px = [](double mm) { return int(mm * 200 / 25.4); };
    const auto vermelho = [&](double x, double y) {
        const QColor c = pagina.pixelColor(px(x), px(y));
        // Limits instead of pure red leave room for small colour shifts from scaling and drawing.
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    EXPECT_TRUE(vermelho(40, 8));
    EXPECT_TRUE(vermelho(36, 4));
    // 33 mm lies inside the 20 mm box, which starts at 30, but left of the square; red here would
    // mean the picture had been stretched to fill its box.
    EXPECT_FALSE(vermelho(33, 8));
    // --raw leaves out the code type that zbarimg otherwise puts before the data, and trimmed
    // drops the line end.
    const QString lido = roda("zbarimg", {"--raw", "-q", amb.arquivo("cupom.png")}).trimmed();
    EXPECT_EQ(lido, "https://nfce.exemplo.gov.br/consulta?p=35261212345678000199650010000001231000001234|2|1|1|ABCDEF");
}

// Unpacks the spreadsheet and reads its XML. Texts are kept in a shared table, while numbers and
// dates stand in the sheet itself, so the two parts are checked apart.
TEST(Relatorio, SpreadsheetHoldsTitlesNumbersAndDates) {
    PRECISA("unzip");
    test::Ambiente amb;
    grava(amb.arquivo("vendas.rpt"), kVendas);
    const QString arq = amb.arquivo("vendas.xlsx");
    // An older file already stands at the target and has to be replaced; were it left there, unzip
    // would fail and `folha` would be empty.
    grava(arq, "antigo");
    ASSERT_TRUE(Relatorio::abre("vendas.rpt").dados(vendas()).xlsx(arq));
    const QString folha = roda("unzip", {"-p", arq, "xl/worksheets/sheet1.xml"});
    const QString textos = roda("unzip", {"-p", arq, "xl/sharedStrings.xml"});
    ASSERT_FALSE(folha.isEmpty());
    for (const char* t : {"Cliente", "Data", "Valor", "Ana Souza", "Célia Matos"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(textos.contains("Produto"));  // only the columns the layout lists
    // 121 rows: titles and 120 sales, sorted into groups: the first sale is Ana's 1.000,50 on 01/12/2026.
    EXPECT_TRUE(folha.contains("<dimension ref=\"A1:C121\"/>")) << folha.left(400).toStdString();
    // The text "1.000,50" has to arrive as a number with a point, or the spreadsheet could not add
    // it up. The style number is left open in the pattern because only the value matters here.
    EXPECT_TRUE(folha.contains(QRegularExpression("<c r=\"C2\" s=\"\\d+\"><v>1000.5</v></c>")));
    // Spreadsheet dates are day counts: 01/01/2026 is 46023, and 334 days later comes 46357.
    EXPECT_TRUE(folha.contains(QRegularExpression("<c r=\"B2\" s=\"\\d+\"><v>46357</v></c>")));  // 01/12/2026
}

TEST(Relatorio, SpreadsheetNumbersKeepTheirPointUnderTheBrazilianLocale) {
    PRECISA("unzip");
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8")) GTEST_SKIP() << "the pt_BR.UTF-8 locale is not generated";
    test::Ambiente amb;
    grava(amb.arquivo("vendas.rpt"), kVendas);
    const QString arq = amb.arquivo("vendas.xlsx");
    const bool ok = Relatorio::abre("vendas.rpt").dados(vendas()).xlsx(arq);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "pt_BR.UTF-8");  // the program's locale comes back
    // Put back before the ASSERT, which would otherwise leave the test with the Brazilian locale
    // still set for the tests that follow in this process.
    std::setlocale(LC_NUMERIC, antes.c_str());
    ASSERT_TRUE(ok);
    const QString folha = roda("unzip", {"-p", arq, "xl/worksheets/sheet1.xml"});
    EXPECT_TRUE(folha.contains(QRegularExpression("<c r=\"C2\" s=\"\\d+\"><v>1000.5</v></c>"))) << folha.left(600).toStdString();
    // Looks at every value in the sheet, not just C2, for a decimal comma.
    EXPECT_FALSE(folha.contains(QRegularExpression("<v>[\\d-]+,\\d+</v>")));
}

TEST(Relatorio, ProblemsGiveAMessageAndNoFile) {
    struct Caso {
        const char* nome;
        const char* layout;  // nullptr: no file
        const char* mensagem;
    };
    const Caso casos[] = {
        {"falta.rpt", nullptr, "O arquivo de relatório \"falta.rpt\" não foi encontrado na pasta do programa."},
        {"quebrado.rpt", "{\n \"papel\": \"A4\",\n \"bandas\": {\n", "erro de sintaxe na linha 4"},
        {"papel.rpt", R"({"papel": "Carta"})", "papel \"Carta\" desconhecido"},
        {"tipo.rpt", R"({"bandas": {"detalhe": {"elementos": [{"tipo": "grafico"}]}}})",
         "detalhe, elemento 1: tipo de elemento desconhecido \"grafico\""},
        {"imagem.rpt", R"({"bandas": {"detalhe": {"elementos": [{"tipo": "imagem", "arquivo": "../x.png", "largura": 5, "altura": 5}]}}})",
         "deve estar na pasta do programa"},
        {"coluna.rpt", R"({"bandas": {"detalhe": {"elementos": [{"tipo": "campo", "coluna": "preco", "largura": 5, "altura": 5}]}}})",
         "O relatório \"coluna.rpt\" usa a coluna \"preco\", que não existe nos dados."},
    };
    for (const Caso& c : casos) {
        // A new environment for each case starts with no messages, which the count of three below
        // relies on.
        test::Ambiente amb;
        if (c.layout) grava(amb.arquivo(c.nome), c.layout);
        const QString pdf = amb.arquivo("x.pdf");
        Relatorio r = Relatorio::abre(c.nome);
        r.dados(linhas({"produto"}, {{"Café"}}));
        // PDF, spreadsheet and preview are each tried on the same object: each has to refuse, and
        // three tries may leave exactly three messages, so a problem is told again at each try and
        // not twice in one.
        EXPECT_FALSE(r.pdf(pdf)) << c.nome;
        EXPECT_FALSE(r.xlsx(amb.arquivo("x.xlsx"))) << c.nome;
        EXPECT_FALSE(r.preview()) << c.nome;
        EXPECT_FALSE(QFile::exists(pdf)) << c.nome;
        ASSERT_EQ(amb.dialogos().mensagens.size(), 3u) << c.nome;
        EXPECT_TRUE(amb.dialogos().ultima().contains(QString::fromUtf8(c.mensagem))) << amb.dialogos().ultima().toStdString();
    }
    // A data file without the table named, and a PDF that cannot be written.
    test::Ambiente amb;
    grava(amb.arquivo("ok.rpt"), R"({"bandas": {"detalhe": {"elementos": [{"tipo": "campo", "coluna": "doc", "largura": 5, "altura": 5}]}}})");
    // The layout is sound here; only the table name is wrong, and the message has to name both the
    // file and the table.
    EXPECT_FALSE(Relatorio::abre("ok.rpt").dados(arq::cavoro12(), "nada").pdf(amb.arquivo("x.pdf")));
    EXPECT_EQ(amb.dialogos().ultima(), "O arquivo cavoro12.Mdb não tem a tabela \"nada\".");
    // A PDF or a spreadsheet into a folder that does not exist: the first line says which file and
    // what to check, in Portuguese; the system's reason only follows.
    const struct {
        const char* arquivo;
        const char* inicio;
    } saidas[] = {{"sem/pasta/x.pdf", "Não foi possível gravar o arquivo PDF"},
                  {"sem/pasta/x.xlsx", "Não foi possível gravar a planilha"}};
    for (const auto& s : saidas) {
        const QString alvo = amb.arquivo(QString::fromUtf8(s.arquivo));
        Relatorio r = Relatorio::abre("ok.rpt");
        r.dados(arq::cavoro12(), "cada");
        // The file's ending chooses the output, so both kinds go through the same checks.
        EXPECT_FALSE(QString::fromUtf8(s.arquivo).endsWith(".pdf") ? r.pdf(alvo) : r.xlsx(alvo));
        const QStringList linhas = amb.dialogos().ultima().split(u'\n');
        // Exactly two lines: the program's own sentence, then the reason.
        ASSERT_EQ(linhas.size(), 2) << amb.dialogos().ultima().toStdString();
        EXPECT_EQ(linhas[0], QStringLiteral("%1 \"%2\". Verifique se a pasta existe, se pode ser gravada e se há espaço no disco.")
                                 .arg(QString::fromUtf8(s.inicio), alvo));
        // The wording of the reason depends on the system, so it only has to be present.
        EXPECT_FALSE(linhas[1].trimmed().isEmpty());
        EXPECT_EQ(amb.dialogos().mensagens.back().icone, Icone::Exclamacao);
        EXPECT_FALSE(QFileInfo::exists(alvo));
    }
}

TEST(Relatorio, PreviewShowsEveryPageThroughTheModalService) {
    test::Ambiente amb;
    grava(amb.arquivo("vendas.rpt"), kVendas);
    // Stays -1 if the callback never runs or leaves early at one of its ASSERTs, which end only
    // the callback; the comparison after the preview then fails.
    int paginas = -1;
    amb.dialogos().aoModal = [&](QWidget* w) {
        auto* dlg = qobject_cast<QPrintPreviewDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        auto* prev = dlg->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(prev, nullptr);
        // The preview widget lays out its pages when it is shown or updated; without this call,
        // pageCount could be read before there are pages.
        prev->updatePreview();
        paginas = prev->pageCount();
    };
    EXPECT_TRUE(Relatorio::abre("vendas.rpt").dados(vendas()).preview());
    // The same number of pages as the PDF of these rows.
    EXPECT_EQ(paginas, 3);
}

// The preview paints on the printer's resolution; its "Salvar PDF" then writes the same report at
// the PDF's own: every text keeps its size and place (words and their boxes as a direct PDF's).
TEST(Relatorio, ThePdfSavedFromThePreviewIsTheDirectPdf) {
    PRECISA("pdftotext");
    test::Ambiente amb;
    grava(amb.arquivo("vendas.rpt"), kVendas);
    const QString direto = amb.arquivo("direto.pdf"), salvo = amb.arquivo("salvo.pdf");
    ASSERT_TRUE(Relatorio::abre("vendas.rpt").dados(vendas()).pdf(direto));
    // The function that asks for the output file is shared by the whole program, so it is kept
    // here and put back after the preview. No ASSERT stands between the two in the test's own
    // body, so a failure inside the callback cannot skip the return.
    const EscolheArquivoSaida anterior = escolheArquivoSaida();
    escolheArquivoSaida() = [&](const QString&, const QString&, const QString&) -> std::optional<QString> { return salvo; };
    amb.dialogos().aoModal = [&](QWidget* w) {
        auto* dlg = qobject_cast<QPrintPreviewDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        auto* prev = dlg->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(prev, nullptr);
        prev->updatePreview();
        // The action is found by its object name, not by its visible label. Triggering it saves
        // while the preview is still open, so the message exists once preview() returns.
        auto* salva = dlg->findChild<QAction*>("salvaPdf");
        ASSERT_NE(salva, nullptr);
        salva->trigger();
    };
    EXPECT_TRUE(Relatorio::abre("vendas.rpt").dados(vendas()).preview());
    escolheArquivoSaida() = anterior;
    EXPECT_EQ(amb.dialogos().ultima(), "Arquivo PDF gravado em \"" + salvo + "\".");
    // The words with their boxes, without the file's name and date.
    const auto palavras = [](const QString& pdf) {
        // -bbox lists each word with the corners of its box; cutting at <doc> drops the head,
        // which differs between the two files.
        const QString t = roda("pdftotext", {"-bbox", pdf, "-"});
        return t.mid(t.indexOf("<doc>"));
    };
    const QString a = palavras(direto), b = palavras(salvo);
    // Two empty results would also be equal, so this first makes sure there is something to
    // compare: 120 lines of date, "Produto", number and amount alone give 480 words.
    EXPECT_GT(a.count("<word"), 300);
    EXPECT_EQ(a, b);
}

TEST(Relatorio, PrinterOutputGoesToTheDefaultPrinterOrSaysThereIsNone) {
    test::Ambiente amb;
    grava(amb.arquivo("vendas.rpt"), kVendas);
    {
        // No print server at all: no default printer.
        const QByteArray nada = QStringLiteral("127.0.0.1:%1").arg(test::portaLivre()).toLatin1();
        cupsSetServer(nada.constData());
        EXPECT_FALSE(Relatorio::abre("vendas.rpt").dados(vendas()).imprime());
        cupsSetServer(nullptr);
        EXPECT_EQ(amb.dialogos().ultima(), "Nenhuma impressora padrão foi encontrada. Instale uma impressora ou "
                                           "escolha a impressora padrão e tente novamente.");
    }
    // Asked for only here, so the check without a print server has already run on machines that
    // lack the tool.
    PRECISA("pdftotext");
    // The pretend printer comes first because the print server is given its port; being destroyed
    // in reverse order, the server ends before the printer does.
    test::ImpressoraRede impressora;
    test::ServidorCups cups(impressora.porta());
    if (!cups.pronto()) GTEST_SKIP() << "no private print server: " << cups.motivo();
    EXPECT_FALSE(Relatorio::abre("vendas.rpt").dados(vendas()).imprime("nenhuma"));
    EXPECT_EQ(amb.dialogos().ultima(), "A impressora \"nenhuma\" não foi encontrada.");
    // No name given: the document goes to the default printer of the private server.
    ASSERT_TRUE(Relatorio::abre("vendas.rpt").dados(vendas()).imprime()) << amb.dialogos().ultima().toStdString();
    // The queue is raw, so the printer receives the document the print system was given.
    const QByteArray doc = impressora.recebido();
    ASSERT_TRUE(doc.startsWith("%PDF")) << doc.left(40).toStdString();
    grava(amb.arquivo("impresso.pdf"), doc);
    // Finding the last page's footer shows that the document arrived to its end.
    EXPECT_TRUE(roda("pdftotext", {"-layout", amb.arquivo("impresso.pdf"), "-"}).contains("Página 3 de 3"));
}

// One row tries both rules. The two conditional texts share the same place at x 40, as a layout
// would do when only one of them is to be printed.
TEST(Relatorio, GrowingTextMakesItsBandTallerAndConditionalElementsFollowTheirColumn) {
    PRECISA("pdftotext");
    test::Ambiente amb;
    grava(amb.arquivo("os.rpt"), R"({
      "papel": "bobina 80mm",
      "bandas": {"detalhe": {"altura": 5, "elementos": [
        {"tipo": "campo", "x": 0, "y": 0, "largura": 30, "altura": 5, "coluna": "memo1", "cresce": true},
        {"tipo": "texto", "x": 40, "y": 0, "largura": 30, "altura": 5, "texto": "Desconto", "se": "nv1"},
        {"tipo": "texto", "x": 40, "y": 0, "largura": 30, "altura": 5, "texto": "Documento", "se": "cpf"}]}}
    })");
    const QString memo = QStringLiteral("Troca da tela do aparelho e limpeza interna completa; o cliente deixou "
                                        "a capa e o carregador, que seguem com o aparelho na devolução final.");
    const QString pdf = amb.arquivo("os.pdf");
    ASSERT_TRUE(Relatorio::abre("os.rpt")
                    .dados(linhas({"memo1", "nv1", "cpf"}, {{memo, "0,00", "12345678909"}}))
                    .pdf(pdf));
    const auto m = QRegularExpression("Page size:\\s+[\\d.]+ x ([\\d.]+) pts").match(roda("pdfinfo", {pdf}));
    ASSERT_TRUE(m.hasMatch());
    // A band that did not grow would give 3 + 5 + 3 = 11 mm; more than 26 mm means the text took
    // at least 20 mm.
    EXPECT_GT(m.captured(1).toDouble() / 72 * 25.4, 3 + 20 + 3);  // several lines, not one 5 mm line
    // The memo wraps within its 30 mm, so line breaks may fall inside the phrase looked for;
    // simplified turns them into single blanks. -layout is left out because it would set the text
    // at x 40 between the memo's lines.
    const QString texto = roda("pdftotext", {pdf, "-"}).simplified();
    EXPECT_TRUE(texto.contains("aparelho na devolução")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Documento"));
    EXPECT_FALSE(texto.contains("Desconto"));  // a zero amount counts as not filled
}

// Both columns are text whose letter order is wrong: "02/01/2027" would come before "31/12/2026",
// and falling amounts would run 9,90, 10,00, 1.000,00. By value, the dates rise and, within
// 31/12/2026, the minus in "-total" gives 1.000,00, 10,00, 9,90.
TEST(Relatorio, SortsDatesAndMoneyKeptAsTextByTheirValue) {
    PRECISA("pdftotext");
    test::Ambiente amb;
    grava(amb.arquivo("ordem.rpt"), R"({
      "ordem": ["d", "-total"],
      "bandas": {"detalhe": {"altura": 5, "elementos": [
        {"tipo": "campo", "x": 0, "y": 0, "largura": 30, "altura": 5, "coluna": "d"},
        {"tipo": "campo", "x": 40, "y": 0, "largura": 30, "altura": 5, "coluna": "total"}]}}
    })");
    const QString pdf = amb.arquivo("ordem.pdf");
    ASSERT_TRUE(Relatorio::abre("ordem.rpt")
                    .dados(linhas({"d", "total"}, {{"31/12/2026", "9,90"},
                                                   {"02/01/2027", "5,00"},
                                                   {"31/12/2026", "1.000,00"},
                                                   {"31/12/2026", "10,00"}}))
                    .pdf(pdf));
    EXPECT_EQ(roda("pdftotext", {pdf, "-"}).simplified(),
              "31/12/2026 1.000,00 31/12/2026 10,00 31/12/2026 9,90 02/01/2027 5,00");
}
