// The Access reader against real files saved by Access (Jet 3 and Jet 4) with known values.
#include "common/money.h"
#include "shell/leitor_mdb.h"
#include "testkit/testkit.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Fixtures sit in the shared folder rather than beside the test, which is why each test runs
// CAVORO_PRECISA_SHARED() before it asks for a path here.
QString fixture(const QString& nome) { return test::pastaShared() + QStringLiteral("/fixtures/access/") + nome; }

// The row whose column `chave` has the text `valor`.
const std::vector<QVariant>* linha(const TabelaLida& t, const QString& chave, const QString& valor) {
    // The key is compared as shown text, so a numeric column can be searched too: "1" finds
    // EmployeeID 1. The first matching row wins, and the pointer given back refers into t.linhas,
    // so t has to outlive it.
    const int k = t.indice(chave);
    for (const auto& l : t.linhas)
        if (textoDigitado(l[size_t(k)]) == valor) return &l;
    // Null means no row matched; callers check it with ASSERT_TRUE, which ends the test before the
    // pointer is followed.
    return nullptr;
}

QVariant campo(const TabelaLida& t, const std::vector<QVariant>& l, const QString& coluna) {
    const int i = t.indice(coluna);
    // A column that is not in the table is recorded as a failure and read as an empty QVariant
    // instead of being indexed with -1. An empty QVariant is also null, so an isNull() check on a
    // misspelt column would pass; this line is what makes the test fail.
    EXPECT_GE(i, 0) << coluna.toStdString();
    return i < 0 ? QVariant() : l[size_t(i)];
}

QString texto(const TabelaLida& t, const std::vector<QVariant>& l, const QString& coluna) {
    return textoDigitado(campo(t, l, coluna));
}

}  // namespace

// Two tables are read through one LeitorMdb, so the reader must still work after its first table.
// Customers brings accents and nulls; Employees brings dates, a line break and a long memo.
TEST(LeitorMdb, Jet3TextoComAcentosNulosEMemo) {
    CAVORO_PRECISA_SHARED();
    LeitorMdb leitor(fixture(QStringLiteral("nwind.mdb")));
    const TabelaLida c = leitor.le(QStringLiteral("customers"));  // table names without regard to case
    // The tallies below run over these 91 rows, so a wrong total ends the test here.
    ASSERT_EQ(c.linhas.size(), 91u);
    const auto* commi = linha(c, QStringLiteral("CustomerID"), QStringLiteral("COMMI"));
    ASSERT_TRUE(commi);
    EXPECT_EQ(texto(c, *commi, QStringLiteral("CompanyName")), QStringLiteral("Comércio Mineiro"));
    EXPECT_EQ(texto(c, *commi, QStringLiteral("City")), QStringLiteral("São Paulo"));
    EXPECT_EQ(texto(c, *commi, QStringLiteral("PostalCode")), QStringLiteral("05432-043"));
    const auto* tradh = linha(c, QStringLiteral("CustomerID"), QStringLiteral("TRADH"));
    ASSERT_TRUE(tradh);
    EXPECT_EQ(texto(c, *tradh, QStringLiteral("CompanyName")), QStringLiteral("Tradição Hipermercados"));
    const auto* anatr = linha(c, QStringLiteral("CustomerID"), QStringLiteral("ANATR"));
    ASSERT_TRUE(anatr);
    EXPECT_EQ(texto(c, *anatr, QStringLiteral("Address")), QStringLiteral("Avda. de la Constitución 2222"));
    EXPECT_EQ(texto(c, *anatr, QStringLiteral("City")), QStringLiteral("México D.F."));

    int nulos = 0, brasil = 0, acentuados = 0;
    for (const auto& l : c.linhas) {
        // Counts real nulls: a Region handed over as empty text would not be counted, and the
        // total would fall short of 60.
        if (campo(c, l, QStringLiteral("Region")).isNull()) ++nulos;
        if (texto(c, l, QStringLiteral("Country")) == u"Brazil") ++brasil;
        // One character above 127 in any column marks the row, and the row counts once however
        // many it has: ANATR has accents in both Address and City and adds one to acentuados.
        bool fora = false;
        for (const QVariant& v : l)
            for (QChar ch : textoDigitado(v)) fora = fora || ch.unicode() > 127;
        if (fora) ++acentuados;
    }
    EXPECT_EQ(nulos, 60);
    EXPECT_EQ(brasil, 9);
    EXPECT_EQ(acentuados, 40);
    const auto* alfki = linha(c, QStringLiteral("CustomerID"), QStringLiteral("ALFKI"));
    ASSERT_TRUE(alfki);
    // The same cell is checked both ways: the value stays null, while its text is empty.
    EXPECT_TRUE(campo(c, *alfki, QStringLiteral("Region")).isNull());
    EXPECT_EQ(texto(c, *alfki, QStringLiteral("Region")), QString());

    const TabelaLida e = leitor.le(QStringLiteral("Employees"));
    const auto* davolio = linha(e, QStringLiteral("EmployeeID"), QStringLiteral("1"));
    ASSERT_TRUE(davolio);
    EXPECT_EQ(texto(e, *davolio, QStringLiteral("LastName")), QStringLiteral("Davolio"));
    // Text dates put the day first and write the year with four digits, so this is 8 December
    // 1948.
    EXPECT_EQ(texto(e, *davolio, QStringLiteral("BirthDate")), QStringLiteral("08/12/1948"));
    EXPECT_EQ(texto(e, *davolio, QStringLiteral("HireDate")), QStringLiteral("01/05/1992"));
    // The line break inside the field has to arrive as the pair CR LF, not as a single character
    // or a space.
    EXPECT_EQ(texto(e, *davolio, QStringLiteral("Address")), QStringLiteral("507 - 20th Ave. E.\r\nApt. 2A"));
    const QString notas = QStringLiteral(
        "Education includes a BA in psychology from Colorado State University in 1970.  She also completed "
        "\"The Art of the Cold Call.\"  Nancy is a member of Toastmasters International.");
    // Checks the expected text itself. It is joined from two literals and has double spaces after
    // two sentences, so a slip made while editing it shows here and is not taken for a reading
    // error.
    EXPECT_EQ(notas.size(), 175);
    EXPECT_EQ(texto(e, *davolio, QStringLiteral("Notes")), notas);
    EXPECT_TRUE(campo(e, *davolio, QStringLiteral("Photo")).isNull());  // pictures are not read
    const auto* fuller = linha(e, QStringLiteral("EmployeeID"), QStringLiteral("2"));
    ASSERT_TRUE(fuller);
    EXPECT_TRUE(campo(e, *fuller, QStringLiteral("ReportsTo")).isNull());
    // Davolio reports to employee 2, Fuller, whose own ReportsTo is null, so one column is seen
    // both filled and empty.
    EXPECT_EQ(campo(e, *davolio, QStringLiteral("ReportsTo")).toLongLong(), 2);
}

TEST(LeitorMdb, Jet3DinheiroNumerosDatasELogicos) {
    CAVORO_PRECISA_SHARED();
    LeitorMdb leitor(fixture(QStringLiteral("nwind.mdb")));
    const TabelaLida o = leitor.le(QStringLiteral("Orders"));
    ASSERT_EQ(o.linhas.size(), 830u);
    const auto* o10248 = linha(o, QStringLiteral("OrderID"), QStringLiteral("10248"));
    ASSERT_TRUE(o10248);
    EXPECT_EQ(texto(o, *o10248, QStringLiteral("CustomerID")), QStringLiteral("VINET"));
    EXPECT_EQ(texto(o, *o10248, QStringLiteral("OrderDate")), QStringLiteral("04/08/1994"));
    // Units are ten-thousandths: 323800 / 10000 = 32,38, the text expected on the next line. The
    // check on the value catches a lost digit that rounding in the text could hide.
    EXPECT_EQ(campo(o, *o10248, QStringLiteral("Freight")).value<Money>(), Money::fromUnits(323800));
    EXPECT_EQ(texto(o, *o10248, QStringLiteral("Freight")), QStringLiteral("32,38"));
    EXPECT_TRUE(campo(o, *o10248, QStringLiteral("ShipRegion")).isNull());
    // Counts missing dates over the whole table: 21 of the 830 orders, which leaves 809 with a
    // ShippedDate.
    int semEnvio = 0;
    for (const auto& l : o.linhas)
        if (campo(o, l, QStringLiteral("ShippedDate")).isNull()) ++semEnvio;
    EXPECT_EQ(semEnvio, 21);
    const auto* o11077 = linha(o, QStringLiteral("OrderID"), QStringLiteral("11077"));
    ASSERT_TRUE(o11077);
    // An order without a shipping date has to show as empty text, not as some default day.
    EXPECT_EQ(texto(o, *o11077, QStringLiteral("ShippedDate")), QString());

    const TabelaLida p = leitor.le(QStringLiteral("Products"));
    const auto* p38 = linha(p, QStringLiteral("ProductID"), QStringLiteral("38"));
    ASSERT_TRUE(p38);
    EXPECT_EQ(texto(p, *p38, QStringLiteral("ProductName")), QStringLiteral("Côte de Blaye"));
    // The text drops a trailing zero: 263,50 shows as 263,5, while the Freight 32,38 above needs
    // both decimals.
    EXPECT_EQ(texto(p, *p38, QStringLiteral("UnitPrice")), QStringLiteral("263,5"));
    EXPECT_EQ(campo(p, *p38, QStringLiteral("Discontinued")), QVariant(false));
    EXPECT_EQ(texto(p, *p38, QStringLiteral("Discontinued")), QStringLiteral("Falso"));
    const auto* p17 = linha(p, QStringLiteral("ProductID"), QStringLiteral("17"));
    ASSERT_TRUE(p17);
    EXPECT_EQ(texto(p, *p17, QStringLiteral("Discontinued")), QStringLiteral("Verdadeiro"));
    int fora = 0;
    // Product 17, shown as Verdadeiro above, is one of these eight; product 38, Falso, is not.
    for (const auto& l : p.linhas) fora += campo(p, l, QStringLiteral("Discontinued")).toBool() ? 1 : 0;
    EXPECT_EQ(fora, 8);

    const TabelaLida d = leitor.le(QStringLiteral("Order Details"));
    ASSERT_EQ(d.linhas.size(), 2155u);
    // An order line is identified by two columns, so linha(), which searches one, cannot find it.
    // Without achou, a table lacking 10250/51 would run no check in the loop and still pass.
    bool achou = false;
    for (const auto& l : d.linhas) {
        if (texto(d, l, QStringLiteral("OrderID")) != u"10250" || texto(d, l, QStringLiteral("ProductID")) != u"51") continue;
        achou = true;
        EXPECT_EQ(texto(d, l, QStringLiteral("UnitPrice")), QStringLiteral("42,4"));
        EXPECT_EQ(texto(d, l, QStringLiteral("Quantity")), QStringLiteral("35"));
        // A single-precision number keeps its own precision: no float noise in the text.
        EXPECT_EQ(texto(d, l, QStringLiteral("Discount")), QStringLiteral("0,15"));
    }
    EXPECT_TRUE(achou);
}

TEST(LeitorMdb, Jet4DatasForaDaFaixaDaBibliotecaEQuebrasDeLinha) {
    CAVORO_PRECISA_SHARED();
    // The reader is a temporary that is gone after this statement; the rest of the test works from
    // t alone.
    const TabelaLida t = LeitorMdb(fixture(QStringLiteral("DateTestDatabase.mdb"))).le(QStringLiteral("DateTest"));
    ASSERT_EQ(t.linhas.size(), 6u);
    struct Caso {
        const char* id;
        const char* data;
        const char* memo;
    };
    // Year 632 must be padded to 0632. Rows 5 and 6 look alike here but differ in the file: row 5
    // holds backslashes and letters typed as text, row 6 a real CR LF. The reader must not turn
    // one into the other.
    const Caso casos[] = {
        {"1", "02/12/2021", "Hello"},
        {"2", "01/01/9999", "Year 9999"},
        {"3", "01/01/1898", "Pre-1900 years"},
        {"4", "01/01/0632", "Pre-1000 years"},
        {"5", "02/12/2021", "Escaped new line \\r\\n in field"},
        {"6", "02/12/2021", "New line\r\nin field"},
    };
    for (const Caso& c : casos) {
        const auto* l = linha(t, QStringLiteral("IDCol"), QString::fromLatin1(c.id));
        ASSERT_TRUE(l) << c.id;
        EXPECT_EQ(texto(t, *l, QStringLiteral("DateTimeCol")), QString::fromLatin1(c.data)) << c.id;
        EXPECT_EQ(texto(t, *l, QStringLiteral("LongTextCol")), QString::fromLatin1(c.memo)) << c.id;
    }
    // Needs no null check of its own: the loop has already found row 3, or ASSERT_TRUE has ended
    // the test.
    const auto* l3 = linha(t, QStringLiteral("IDCol"), QStringLiteral("3"));
    EXPECT_EQ(texto(t, *l3, QStringLiteral("DateCol")), QStringLiteral("01/01/1899"));
    // A time alone (day zero) shows as the time.
    EXPECT_EQ(texto(t, *l3, QStringLiteral("TimeCol")), QStringLiteral("01/01/1900"));
}

TEST(LeitorMdb, Jet4UnicodeComprimido) {
    CAVORO_PRECISA_SHARED();
    const TabelaLida t = LeitorMdb(fixture(QStringLiteral("testUnicodeCompV2003.mdb"))).le(QStringLiteral("Table"));
    ASSERT_EQ(t.linhas.size(), 8u);
    // Jet 4 can store text at one byte a character where the characters allow it. These rows mix
    // text that fits in Latin-1 with Cyrillic, Greek and Japanese that does not. Row 8 is checked
    // apart, below.
    const std::pair<const char*, QString> casos[] = {
        {"1", QStringLiteral("only ascii chars")},
        {"2", QStringLiteral("ääkkösiä")},
        {"3", QStringLiteral("Мир")},
        {"4", QStringLiteral("ϰαὶ τότ' ἐγὼ Κύϰλωπα")},
        {"5", QStringLiteral("漢字仮名交じり文")},
        {"7", QStringLiteral("ümlaut")},
    };
    for (const auto& [id, esperado] : casos) {
        const auto* l = linha(t, QStringLiteral("ID"), QString::fromLatin1(id));
        ASSERT_TRUE(l) << id;
        // Compared in one normal form: the file keeps the Greek accents in their compatibility form.
        EXPECT_EQ(texto(t, *l, QStringLiteral("Unicode")).normalized(QString::NormalizationForm_C),
                  esperado.normalized(QString::NormalizationForm_C))
            << id;
    }
    QString todos;
    // Builds the 255 characters from U+0001 to U+00FF. The counter is 16 bits wide so that it can
    // reach 0x100 and end the loop. The comparison below is exact, control characters included,
    // with no normalization.
    for (char16_t c = 1; c <= 0xFF; ++c) todos += QChar(c);
    const auto* l8 = linha(t, QStringLiteral("ID"), QStringLiteral("8"));
    ASSERT_TRUE(l8);
    EXPECT_EQ(texto(t, *l8, QStringLiteral("Unicode")), todos);
}

TEST(LeitorMdb, ArquivosQueNaoSeLemDaoMensagemClara) {
    CAVORO_PRECISA_SHARED();
    QTemporaryDir dir;
    // Gives back the message of the ErroLeitura, or empty text when the read succeeds, so a read
    // that should have failed does not match the expected message.
    auto erro = [](FonteTabelas& f, const QString& tabela) {
        try {
            f.le(tabela);
        } catch (const ErroLeitura& e) {
            return e.mensagem;
        }
        return QString();
    };
    // The second argument is the name the message carries; the real path lies in a temporary
    // folder and changes from run to run. Building the reader on a missing file raises nothing
    // here: the error comes out of le().
    LeitorMdb ausente(dir.filePath(QStringLiteral("ESTO.Mdb")), QStringLiteral("IMPORTAR/ESTO.Mdb"));
    EXPECT_EQ(erro(ausente, QStringLiteral("esto")), QStringLiteral("Arquivo não encontrado: IMPORTAR/ESTO.Mdb"));

    // With no second argument the message carries the bare file name, without its folder, and the
    // table name as the caller typed it.
    LeitorMdb nwind(fixture(QStringLiteral("nwind.mdb")));
    EXPECT_EQ(erro(nwind, QStringLiteral("esto")), QStringLiteral("O arquivo nwind.mdb não tem a tabela esto."));
    // System tables are not offered as data.
    EXPECT_EQ(erro(nwind, QStringLiteral("MSysObjects")), QStringLiteral("O arquivo nwind.mdb não tem a tabela MSysObjects."));

    QFile texto(dir.filePath(QStringLiteral("texto.Mdb")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    // 8192 bytes make whole pages in both formats (2048 bytes in Jet 3, 4096 in Jet 4), so the
    // content, not an odd length, marks the file as foreign.
    texto.write(QByteArray(8192, 'x'));
    texto.close();
    LeitorMdb lixo(texto.fileName(), QStringLiteral("texto.Mdb"));
    EXPECT_EQ(erro(lixo, QStringLiteral("cada")),
              QStringLiteral("O arquivo texto.Mdb não pôde ser lido: não é um arquivo do Access ou está danificado."));
}

// Damaged copies of a real file: every read ends in rows or a message, never in a crash or a hang.
TEST(LeitorMdb, ArquivoDanificadoNuncaDerrubaOPrograma) {
    CAVORO_PRECISA_SHARED();
    QFile f(fixture(QStringLiteral("nwind.mdb")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    QTemporaryDir dir;
    // The fixed seed produces the same damage on every run, so a failure can be repeated.
    QRandomGenerator rng(20261217);
    auto grava = [&](const QByteArray& b) {
        const QString p = dir.filePath(QStringLiteral("dano.mdb"));
        QFile o(p);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns
        // the path. The QFile closes as the lambda ends, so the bytes are written out before a
        // reader opens the copy.
        EXPECT_TRUE(o.open(QIODevice::WriteOnly | QIODevice::Truncate));
        o.write(b);
        return p;
    };
    std::vector<QByteArray> danos;
    danos.push_back(original.left(original.size() / 3));  // cut short
    // Leaves just the first two pages of 2048 bytes.
    danos.push_back(original.left(4096));
    for (int i = 0; i < 12; ++i) {  // pages overwritten with noise
        QByteArray b = original;
        const int paginas = int(b.size() / 2048);
        for (int k = 0; k < 6; ++k) {
            // bounded(paginas - 1) gives 0 to paginas - 2, so pg runs from 1 to the last page:
            // with 10 pages, 1 to 9. Page 0 stays whole, so the file can still be recognised and
            // the damage is met further in. Two draws may hit the same page.
            const int pg = 1 + int(rng.bounded(paginas - 1));
            for (int j = 0; j < 2048; ++j) b[pg * 2048 + j] = char(rng.bounded(256));
        }
        danos.push_back(b);
    }
    for (size_t i = 0; i < danos.size(); ++i) {
        // Each copy reuses one path. The reader lives for a single round, so it is gone before the
        // next copy overwrites the file.
        LeitorMdb leitor(grava(danos[i]), QStringLiteral("dano.mdb"));
        leitor.defineEspera(20000);
        // Fourteen copies and three tables make 42 reads. An error in one table is caught inside
        // the loop, so the same reader goes on to the next.
        for (const char* tabela : {"Customers", "Employees", "Order Details"}) {
            try {
                const TabelaLida t = leitor.le(QString::fromLatin1(tabela));
                // Rows recovered from a damaged file may hold wrong values but must keep their
                // shape, one cell for each column, since campo() and linha() index a row by column
                // position.
                for (const auto& l : t.linhas) EXPECT_EQ(l.size(), size_t(t.colunas.size()));
            } catch (const ErroLeitura& e) {
                EXPECT_TRUE(e.mensagem.contains(u"dano.mdb")) << e.mensagem.toStdString();
            }
        }
    }
}
