// The import of a previous system: the maps, the code rule, one transaction per table, and the
// procedure with its questions and the end of the program. Sources are small tables behind the
// reading interface (no Access file can be written here); the reader has its own tests.
#include "catalogue/arquivos.h"
#include "registers/arquivos.h"
#include "common/money.h"
#include "common/programfolder.h"
#include "shell/importa_regras.h"
#include "shell/importar.h"
#include "common/ui/saidas.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QHash>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Serves tables from memory. A name is lowered before the look-up, so the keys of tabelas must be
// written in lower case or their table is never found.
class FonteMemoria : public FonteTabelas {
public:
    QHash<QString, TabelaLida> tabelas;
    TabelaLida le(const QString& t) override {
        const auto it = tabelas.constFind(t.toLower());
        // This text reaches the user's dialog unchanged; the test of failing clients compares it
        // word for word.
        if (it == tabelas.constEnd()) throw ErroLeitura(QStringLiteral("O arquivo teste não tem a tabela %1.").arg(t));
        // Returns a copy, so the same source can be imported more than once.
        return *it;
    }
};

// Same order as the values in produto(), because a row is matched to its columns by position.
// EXTRA belongs to no target field and must be ignored by the import.
QStringList kColunasEsto{"CODIGO", "E5", "E6", "S2", "E18", "E19", "E20", "E22", "T2", "EXTRA"};
// Same order as the values in cliente(). The numbering jumps from A5 to A9 and from A15 to A24.
QStringList kColunasCada{"A1", "A2", "A3", "A4", "A5", "A9", "A10", "A11", "A12", "A13", "A14", "A15", "A24"};

// Each row needs ten values, one for each entry of kColunasEsto.
TabelaLida esto(std::vector<std::vector<QVariant>> linhas) { return {kColunasEsto, std::move(linhas)}; }

// Money counts ten-thousandths: 35000 units are 3,5, 20000 are 2 and 45000 are 4,5. With 75 as the
// percentage-like fourth figure, all four numbers differ, so two swapped columns would show in the
// result.
std::vector<QVariant> produto(const QString& codigo, const QString& nome) {
    return {codigo, nome, QStringLiteral("UN"), QStringLiteral("Bebidas"), QVariant::fromValue(Money::fromUnits(35000)),
            QVariant::fromValue(Money::fromUnits(20000)), 75.0, QVariant::fromValue(Money::fromUnits(45000)),
            QStringLiteral("22021000"), QStringLiteral("x")};
}

// The third value, source column A3, is null and has no place in the expected record; the long
// text carries a line break that must survive the import.
std::vector<QVariant> cliente(const QString& nome) {
    return {nome, QStringLiteral("Fantasia"), QVariant(), QStringLiteral("(11) 3333-4444"),
            QStringLiteral("(11) 98888-7777"), QStringLiteral("Rua das Flores"), QStringLiteral("12"),
            QStringLiteral("Centro"), QStringLiteral("São Paulo"), QStringLiteral("SP"), QStringLiteral("01001-000"),
            QStringLiteral("Observação longa\r\ncom duas linhas"), QStringLiteral("joao@exemplo.com.br")};
}

// Ordering by rowid gives the order of insertion, which the code column cannot: as text, "99"
// sorts after "000100". The column name is pasted into the SQL, so pass only fixed names.
QStringList codigos(Db& db, const QString& col) {
    QStringList out;
    for (const Row& r : db.query(QStringLiteral("SELECT %1 FROM cada ORDER BY rowid").arg(col))) out << r.text(col);
    return out;
}

}  // namespace

TEST(Importacao, ProdutoSegueOMapaComValoresNaFormaDigitada) {
    test::Ambiente amb;
    FonteMemoria f;
    f.tabelas[QStringLiteral("esto")] = esto({produto(QStringLiteral("7891"), QStringLiteral("Guaraná 2L")),
                                              {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                               QVariant(), QVariant(), QVariant(), QVariant()}});
    // The row made only of nulls counts too; the import does not skip it.
    EXPECT_EQ(importaProdutos(f, QDate(2026, 12, 17)), 2);
    Db db = Db::open(arq::cavoro6());
    const auto rows = db.query(QStringLiteral("SELECT * FROM cada ORDER BY CD"));
    ASSERT_EQ(rows.size(), 2u);
    const Row& r = rows[0];
    // Target names do not follow source names: E18 (3,5) lands in A13, E19 (2) in A10, E20 (75) in
    // A11 and E22 (4,5) in A12. Numbers are stored as text with a decimal comma and no trailing
    // zeros. "Não", "Ativo" and the zeros have no source column.
    const std::pair<const char*, QString> esperados[] = {
        {"CD", "000001"}, {"A1", "7891"},     {"A2", ""},       {"A3", "Guaraná 2L"}, {"A4", "UN"},
        {"A5", "Bebidas"}, {"A6", ""},        {"A7", "Não"},    {"A8", ""},           {"A9", "Ativo"},
        {"A10", "2"},     {"A11", "75"},      {"A12", "4,5"},   {"A13", "3,5"},       {"A14", "22021000"},
        {"A15", ""},      {"A16", "0"},       {"f1", ""},       {"data", "17/12/2026"}, {"estoque", "0"},
        {"Check1", "0"},  {"Check2", "0"},
    };
    for (const auto& [col, valor] : esperados) EXPECT_EQ(r.text(QString::fromLatin1(col)), valor) << col;
    EXPECT_EQ(r.date(QStringLiteral("data")), QDate(2026, 12, 17));
    EXPECT_TRUE(r.value(QStringLiteral("x1")).isNull());  // columns outside the map stay empty
    // Empty source fields become empty texts.
    EXPECT_EQ(rows[1].text(QStringLiteral("CD")), QStringLiteral("000002"));
    EXPECT_EQ(rows[1].value(QStringLiteral("A3")), QVariant(QString()));
    // A fixed value of the map, so even a row without any data gets it.
    EXPECT_EQ(rows[1].text(QStringLiteral("A9")), QStringLiteral("Ativo"));
}

TEST(Importacao, ClienteSegueOMapaEDeixaOsOutrosCamposVazios) {
    test::Ambiente amb;
    FonteMemoria f;
    f.tabelas[QStringLiteral("cada")] = {kColunasCada, {cliente(QStringLiteral("João da Silva"))}};
    EXPECT_EQ(importaClientes(f, QDate(2026, 12, 17)), 1);
    Db db = Db::open(arq::cavoro2());
    const auto r = db.first(QStringLiteral("SELECT * FROM cada"));
    ASSERT_TRUE(r);
    // Most fields move to another number: source A4 becomes A3, A5 becomes A4, A24 becomes A5, and
    // A9 to A14 become A6 to A11. TB and data are filled by the import itself.
    const std::pair<const char*, QString> esperados[] = {
        {"cd", "000001"}, {"A1", "João da Silva"}, {"A2", "Fantasia"}, {"A3", "(11) 3333-4444"},
        {"A4", "(11) 98888-7777"}, {"A5", "joao@exemplo.com.br"}, {"A6", "Rua das Flores"}, {"A7", "12"},
        {"A8", "Centro"}, {"A9", "São Paulo"}, {"A10", "SP"}, {"A11", "01001-000"},
        {"A15", "Observação longa\r\ncom duas linhas"}, {"TB", "1"}, {"data", "17/12/2026"},
    };
    for (const auto& [col, valor] : esperados) EXPECT_EQ(r->text(QString::fromLatin1(col)), valor) << col;
    // NULL, not empty text. The source also has columns called A12, A13 and A14, with the city,
    // the state and the postal code, so a copy by equal names would fail here.
    for (const char* vazio : {"A12", "A13", "A14", "A16", "A17", "d", "m"})
        EXPECT_TRUE(r->value(QString::fromLatin1(vazio)).isNull()) << vazio;
}

TEST(Importacao, CodigoContinuaDoMaiorEPulaOsJaTomados) {
    struct Caso {
        QStringList existentes;
        QString proximo;
    };
    // The count goes on from the highest code in text order and steps over codes already present.
    // With "000010" and "10" the highest text is "10", so the next code is 11, written with six
    // digits as "000011".
    const Caso casos[] = {
        {{}, "000001"},
        {{"000001", "000007", "000003"}, "000008"},
        {{"000004", "ABC"}, "000005"},               // a code with letters does not reset the count
        {{"99", "000100", "000101"}, "000102"},      // "99" is the highest text; 000100 and 000101 are taken
        {{"000010", "10"}, "000011"},
    };
    for (const Caso& c : casos) {
        // A new environment for each case, so no codes remain from the case before.
        test::Ambiente amb;
        Db db = Db::open(arq::cavoro6());
        for (const QString& cd : c.existentes) db.insert(QStringLiteral("cada"), {{QStringLiteral("CD"), cd}});
        Transaction tx(db);
        EXPECT_EQ(codigoImportado(db, QStringLiteral("cada"), QStringLiteral("CD")), c.proximo)
            << c.existentes.join(u',').toStdString();
    }
}

TEST(Importacao, CodigoTomadoNaoDeixaLinhaDeFora) {
    test::Ambiente amb;
    {
        // The block closes this connection before the import opens the same file.
        Db db = Db::open(arq::cavoro6());
        for (const char* cd : {"99", "000100"}) db.insert(QStringLiteral("cada"), {{QStringLiteral("CD"), QString::fromLatin1(cd)}});
    }
    FonteMemoria f;
    f.tabelas[QStringLiteral("esto")] = esto({produto(QStringLiteral("1"), QStringLiteral("Um")),
                                              produto(QStringLiteral("2"), QStringLiteral("Dois"))});
    // Both rows come in although the first candidate, 000100, is taken.
    EXPECT_EQ(importaProdutos(f, QDate(2026, 12, 17)), 2);
    Db db = Db::open(arq::cavoro6());
    // From "99" the count reaches 100, which is taken, so the rows get 101 and 102.
    EXPECT_EQ(codigos(db, QStringLiteral("CD")), (QStringList{"99", "000100", "000101", "000102"}));
    // Run again: every row comes in once more, under new codes.
    EXPECT_EQ(importaProdutos(f, QDate(2026, 12, 17)), 2);
    // Products already imported are not recognised by their own code, so a repeated import doubles
    // them. "99" is still the highest text, and the second run has to pass 100 to 102 before it
    // finds 103 and 104 free.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM cada WHERE A1 = '1'")).toInt(), 2);
    EXPECT_EQ(codigos(db, QStringLiteral("CD")).last(), QStringLiteral("000104"));
}

TEST(Importacao, FalhaNoMeioNaoGravaNenhumaLinhaDaTabela) {
    test::Ambiente amb;
    {
        Db db = Db::open(arq::cavoro6());
        db.insert(QStringLiteral("cada"), {{QStringLiteral("CD"), QStringLiteral("000001")}, {QStringLiteral("A3"), QStringLiteral("Antigo")}});
        // Lets the first row in and fails on the second. RAISE(ABORT) undoes only the failing
        // INSERT, so the first row can disappear only if the import rolls back its whole
        // transaction.
        db.exec(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON cada WHEN NEW.A3 = 'Quebra' "
                               "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
    }
    FonteMemoria f;
    f.tabelas[QStringLiteral("esto")] = esto({produto(QStringLiteral("1"), QStringLiteral("Um")),
                                              produto(QStringLiteral("2"), QStringLiteral("Quebra"))});
    EXPECT_THROW(importaProdutos(f, QDate(2026, 12, 17)), DbError);
    Db db = Db::open(arq::cavoro6());
    // Only the row that was there before the import is left.
    EXPECT_EQ(codigos(db, QStringLiteral("CD")), QStringList{"000001"});

    // A source table without a column of the map is refused before anything is written.
    TabelaLida semE22 = esto({produto(QStringLiteral("3"), QStringLiteral("Três"))});
    // Position 7 of kColunasEsto is E22; the values stay, only the heading changes.
    semE22.colunas[7] = QStringLiteral("OUTRA");
    f.tabelas[QStringLiteral("esto")] = semE22;
    // Caught by hand because the message is compared as well; without the ADD_FAILURE an import
    // that raised nothing would pass.
    try {
        importaProdutos(f, QDate(2026, 12, 17));
        ADD_FAILURE() << "no error";
    } catch (const ErroImportacao& e) {
        EXPECT_EQ(e.mensagem, QStringLiteral("A tabela esto do arquivo de importação não tem a coluna E22."));
    }
    EXPECT_EQ(codigos(db, QStringLiteral("CD")), QStringList{"000001"});
}

namespace {

// The procedure with its sources in memory and the end of the program recorded.
struct Procedimento {
    // Declared first, so the data folder exists before the other members and is removed after
    // them.
    test::Ambiente amb;
    FonteMemoria produtos, clientes;
    QStringList abertos;
    int fins = 0;
    Procedimento() {
        produtos.tabelas[QStringLiteral("esto")] = esto({produto(QStringLiteral("1"), QStringLiteral("Um"))});
        clientes.tabelas[QStringLiteral("cada")] = {kColunasCada, {cliente(QStringLiteral("Ana")), cliente(QStringLiteral("Bia"))}};
        // Both functions installed here capture this, so the object must stay where it was built
        // until its destructor takes them out again.
        defineAbreFonteImportacao([this](const QString& caminho, const QString& nome) -> std::unique_ptr<FonteTabelas> {
            abertos << nome;
            // The path handed over lies inside the test's data folder, while nome is the short
            // form shown in messages.
            EXPECT_TRUE(caminho.startsWith(amb.pasta()));
            auto f = std::make_unique<FonteMemoria>();
            // The tables are chosen when the import opens a source, not when this object is built,
            // so a test can still change produtos or clientes before it starts the procedure.
            f->tabelas = nome.contains(u"ESTO") ? produtos.tabelas : clientes.tabelas;
            return f;
        });
        // Only the third exit is given. It counts the call instead of ending the process, so the
        // test can go on and check that the end came exactly once.
        defineSaidas({{}, {}, [this] { ++fins; }});
    }
    // Runs before the members are destroyed, so neither function can be called on a half-destroyed
    // object.
    ~Procedimento() {
        defineAbreFonteImportacao(nullptr);
        defineSaidas({});
    }
    // Opens the file anew, so it counts what was really stored and not what some open connection
    // sees.
    qint64 linhas(const FileLayout& l) { return Db::open(l).scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toLongLong(); }
};

}  // namespace

TEST(ImportacaoProcedimento, SimESimImportaAsDuasTabelasEEncerra) {
    Procedimento p;
    // Answers are used in the order of the questions: products first, then clients.
    p.amb.dialogos().respostas = {true, true};
    importaDoSistemaAnterior();
    // The products' success has no message of its own; the next thing shown is the question about
    // the clients.
    EXPECT_EQ(p.amb.dialogos().textos(), (QStringList{"Confirma IMPORTAÇÃO DE PRODUTOS?", "Confirma IMPORTAÇÃO DE CLIENTES",
                                                      "Clientes importados."}));
    EXPECT_EQ(p.amb.dialogos().mensagens.back().icone, Icone::Nenhum);
    EXPECT_EQ(p.abertos, (QStringList{"IMPORTAR/ESTO.Mdb", "IMPORTAR/cada.MDB"}));
    EXPECT_EQ(p.linhas(arq::cavoro6()), 1);
    EXPECT_EQ(p.linhas(arq::cavoro2()), 2);
    EXPECT_EQ(p.fins, 1);
}

TEST(ImportacaoProcedimento, NaoENaoEncerraSemGravarNada) {
    Procedimento p;
    p.amb.dialogos().respostas = {false, false};
    importaDoSistemaAnterior();
    EXPECT_EQ(p.amb.dialogos().textos(), (QStringList{"Confirma IMPORTAÇÃO DE PRODUTOS?", "Confirma IMPORTAÇÃO DE CLIENTES"}));
    // A refused question must not even open its source.
    EXPECT_TRUE(p.abertos.isEmpty());
    EXPECT_EQ(p.fins, 1);
}

TEST(ImportacaoProcedimento, TabelaVaziaAindaMostraClientesImportados) {
    Procedimento p;
    // Removes the rows but keeps the columns, so the table is still valid and the import ends
    // normally with zero rows.
    p.clientes.tabelas[QStringLiteral("cada")].linhas.clear();
    p.amb.dialogos().respostas = {false, true};
    importaDoSistemaAnterior();
    EXPECT_EQ(p.amb.dialogos().ultima(), QStringLiteral("Clientes importados."));
    EXPECT_EQ(p.linhas(arq::cavoro2()), 0);
    EXPECT_EQ(p.fins, 1);
}

TEST(ImportacaoProcedimento, FalhaNosClientesMantemOsProdutos) {
    Procedimento p;
    // With no table at all the reader throws, unlike the empty table of the test before.
    p.clientes.tabelas.clear();
    p.amb.dialogos().respostas = {true, true};
    importaDoSistemaAnterior();
    EXPECT_EQ(p.amb.dialogos().ultima(),
              QStringLiteral("Nenhum cliente foi importado.\nO arquivo teste não tem a tabela cada."));
    EXPECT_FALSE(p.amb.dialogos().textos().contains(QStringLiteral("Clientes importados.")));
    // The products were committed in their own transaction before the clients failed, so their row
    // stays.
    EXPECT_EQ(p.linhas(arq::cavoro6()), 1);
    EXPECT_EQ(p.fins, 1);
}

// With the real reader and no IMPORTAR folder: the reason, nothing written, the program ends
// without asking for the clients.
TEST(ImportacaoProcedimento, SemPastaImportarDizOQueFaltaEEncerra) {
    // Procedimento is not used here because it would replace the real reader.
    test::Ambiente amb;
    int fins = 0;
    defineSaidas({{}, {}, [&] { ++fins; }});
    // One answer is enough: after the products fail, the second question is not asked.
    amb.dialogos().respostas = {true};
    importaDoSistemaAnterior();
    // Taken out before fins goes out of scope, because the lambda holds a reference to it.
    defineSaidas({});
    EXPECT_EQ(amb.dialogos().textos(),
              (QStringList{"Confirma IMPORTAÇÃO DE PRODUTOS?",
                           "Nenhum produto foi importado.\nArquivo não encontrado: IMPORTAR/ESTO.Mdb"}));
    EXPECT_EQ(fins, 1);
    EXPECT_EQ(Db::open(arq::cavoro6()).scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toInt(), 0);
}

// A real Access file that is not the previous system's: the reader's reason reaches the user.
TEST(ImportacaoProcedimento, ArquivoDoAccessSemATabelaEsperada) {
    CAVORO_PRECISA_SHARED();
    test::Ambiente amb;
    // Folder and file are created in lower case while the procedure asks for IMPORTAR/ESTO.Mdb.
    // The message expected below is about the table, not about a file not found, so the look-up
    // has to ignore case.
    QDir(amb.pasta()).mkpath(QStringLiteral("importar"));
    ASSERT_TRUE(QFile::link(test::pastaShared() + QStringLiteral("/fixtures/access/nwind.mdb"),
                            amb.arquivo(QStringLiteral("importar/esto.mdb"))));
    int fins = 0;
    defineSaidas({{}, {}, [&] { ++fins; }});
    amb.dialogos().respostas = {true};
    importaDoSistemaAnterior();
    defineSaidas({});
    // The message gives the path as the program writes it, not in the lower case used on disk.
    EXPECT_EQ(amb.dialogos().ultima(),
              QStringLiteral("Nenhum produto foi importado.\nO arquivo IMPORTAR/ESTO.Mdb não tem a tabela esto."));
    EXPECT_EQ(fins, 1);
}
