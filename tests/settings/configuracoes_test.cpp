/*
 * Checks that company data, NFC-e data, service addresses, receipt options and the administrator
 * code survive a round trip through storage. Each test starts from its own test::Ambiente, writes
 * through the save functions and then looks at the result from two sides: through the program's
 * readers, and through raw SQL or file bytes that show what reached the disk. For a secret,
 * Registro's operator[] gives the stored text and segredo() the opened one. The administrator
 * tests answer through scripted dialogs, so entradas has to be filled before the call that asks.
 */
#include "common/db.h"
#include "common/secrets.h"
#include "common/ui/erros.h"
#include "common/ui/procedures.h"
#include "settings/administrador.h"
#include "settings/arquivos.h"
#include "common/ui/impressao.h"
#include "registers/cep.h"
#include "settings/configuracoes.h"
#include "settings/enderecos.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <deque>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Names come back in lower case, so Check2 is found as "check2" and callers must compare with
// lower-case names. SQLite returns no rows for a table that does not exist, which gives an empty
// list and not an error.
QStringList colunas(const FileLayout& layout, const QString& tabela) {
    Db db = Db::open(layout);
    QStringList out;
    for (const Row& r : db.query(QStringLiteral("PRAGMA table_info(%1)").arg(tabela)))
        out << r.text(QStringLiteral("name")).toLower();
    return out;
}

// Every byte the file keeps on disk, its write-ahead journal included.
QByteArray bytesDoArquivo(const QString& caminho) {
    QByteArray b;
    // In write-ahead mode a committed row can sit in the -wal file until a checkpoint moves it, so
    // the main file alone could miss a value that was just saved.
    for (const QString& p : {caminho, caminho + QStringLiteral("-wal")}) {
        QFile f(p);
        // A file that does not open adds nothing. Callers must rule out an empty result first, or
        // every "does not contain" check would pass on no data.
        if (f.open(QIODevice::ReadOnly)) b += f.readAll();
    }
    return b;
}

}  // namespace

TEST(Configuracoes, FreshFolderHasBothRowsWithEveryColumn) {
    test::Ambiente amb;
    const Registro e = leEmpresa();
    ASSERT_FALSE(e.vazio());
    EXPECT_EQ(e[QStringLiteral("Check2")], QStringLiteral("0"));
    // A null QString equals an empty one in Qt, so this holds for either.
    EXPECT_EQ(e[QStringLiteral("nome")], QString());
    EXPECT_FALSE(leNfce().vazio());

    QStringList empresa{"nome", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10", "x11", "x12", "x13", "x14",
                        "x15", "x16", "x20", "x21", "x22", "x23", "x24", "x25", "x26", "x27", "logo", "check1",
                        "check2", "n3"};
    // Adds s1 to s12. The check below goes one way: a column missing from the table fails, an
    // extra one passes.
    for (int i = 1; i <= 12; ++i) empresa << QStringLiteral("s%1").arg(i);
    const QStringList tem = colunas(arq::cavoro1(), QStringLiteral("empresa"));
    for (const QString& c : empresa) EXPECT_TRUE(tem.contains(c)) << c.toStdString();

    const QStringList nfce{"nome", "fanta", "end", "numero", "bairro", "cidade", "uf", "cep", "fone", "cnpj", "ie",
                           "amb", "tc", "nc", "sid", "id", "cod1", "cod2", "tk", "nrcsc", "seri", "cboutc"};
    const QStringList temN = colunas(arq::cavoro55(), QStringLiteral("cada"));
    for (const QString& c : nfce) EXPECT_TRUE(temN.contains(c)) << c.toStdString();

    // Opening again never adds a second row.
    Db db = Db::open(arq::cavoro1());
    // colunas already opened this file, so this is at least its second opening; a setup that
    // inserted the default row each time would count 2 or more.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM empresa")).toInt(), 1);
}

TEST(Configuracoes, NameAndPhoneStoredTransformedAndReadBackAsTyped) {
    test::Ambiente amb;
    const QString nome = QStringLiteral("Padaria São João & Cia"), fone = QStringLiteral("(11) 3333-4444");
    ASSERT_TRUE(gravaEmpresa({{QStringLiteral("nome"), nome}, {QStringLiteral("x2"), fone}, {QStringLiteral("x7"), QStringLiteral("Santos")}}));
    Db db = Db::open(arq::cavoro1());
    const auto r = db.first(QStringLiteral("SELECT nome, x2, x7, Check2 FROM empresa"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text(QStringLiteral("nome")), codifica(kChaveEmpresa, nome, 1));
    // Without this line the comparison above would also pass if codifica returned its input
    // unchanged.
    EXPECT_NE(r->text(QStringLiteral("nome")), nome);
    EXPECT_EQ(r->text(QStringLiteral("x2")), codifica(kChaveEmpresa, fone, 1));
    EXPECT_EQ(r->text(QStringLiteral("Check2")), QStringLiteral("0"));  // not given: kept
    const Registro e = leEmpresa();
    EXPECT_EQ(e[QStringLiteral("nome")], nome);
    // Saved as x2 and read as X2: the field name is matched without regard to case.
    EXPECT_EQ(e[QStringLiteral("X2")], fone);
    EXPECT_EQ(e[QStringLiteral("x7")], QStringLiteral("Santos"));
}

TEST(Configuracoes, SecretsNeverReachTheFileInTheClear) {
    test::Ambiente amb;
    const QString x12 = QStringLiteral("SenhaDoServico#71"), x15 = QStringLiteral("tokenBoleto-9f8e7d6c");
    const QString sid = QStringLiteral("certA1-senha-4455"), tk = QStringLiteral("000001"),
                  csc = QStringLiteral("CSC-A1B2C3D4E5F6G7H8");
    ASSERT_TRUE(gravaEmpresa({{QStringLiteral("x12"), x12}, {QStringLiteral("x15"), x15}}));
    ASSERT_TRUE(gravaNfce({{QStringLiteral("sid"), sid}, {QStringLiteral("tk"), tk}, {QStringLiteral("nrcsc"), csc},
                           {QStringLiteral("seri"), QStringLiteral("1")}}));

    const QByteArray emp = bytesDoArquivo(amb.arquivo(QStringLiteral("cavoro1.Mdb")));
    const QByteArray nf = bytesDoArquivo(amb.arquivo(QStringLiteral("cavoro55.Mdb")));
    // An empty read would make the searches below succeed without having looked at anything.
    ASSERT_FALSE(emp.isEmpty());
    for (const QString& s : {x12, x15}) EXPECT_FALSE(emp.contains(s.toUtf8())) << s.toStdString();
    // tk is not searched for here; it is covered only by reading it back through segredo() below.
    for (const QString& s : {sid, csc}) EXPECT_FALSE(nf.contains(s.toUtf8())) << s.toStdString();
    // The series is no secret and stays readable. This also shows that the NFC-e bytes were really
    // read, since an empty array contains no "1".
    EXPECT_TRUE(nf.contains("1"));

    // Readers open them only on purpose.
    const Registro e = leEmpresa();
    EXPECT_NE(e[QStringLiteral("x15")], x15);
    EXPECT_EQ(e.segredo(QStringLiteral("x15")), x15);
    EXPECT_EQ(e.segredo(QStringLiteral("x12")), x12);
    const Registro n = leNfce();
    EXPECT_EQ(n.segredo(QStringLiteral("sid")), sid);
    EXPECT_EQ(n.segredo(QStringLiteral("tk")), tk);
    EXPECT_EQ(n.segredo(QStringLiteral("nrcsc")), csc);
    EXPECT_EQ(n[QStringLiteral("seri")], QStringLiteral("1"));
}

// A first secret creates the key file; when its folder cannot be made (a plain file holds the
// name), the save stops before the row changes and the user is told which file and what to check.
TEST(Configuracoes, KeyFileThatCannotBeWrittenIsNamedInPortuguese) {
    test::Ambiente amb;
    // A file cannot take the name of an existing folder, so the folder has to go before the
    // blocking file is created.
    QDir(amb.arquivo(kPastaChave)).removeRecursively();
    {
        // The inner block closes the file at once and leaves an empty one behind, which is enough
        // to hold the name.
        QFile bloqueio(amb.arquivo(kPastaChave));
        ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    }
    const QString antes = leNfce()[QStringLiteral("sid")];
    // The lambda drops what gravaNfce returns, so the false cannot come from that result: tenta
    // has to notice the failure itself and show the heading with the reason under it.
    EXPECT_FALSE(tenta(QStringLiteral("Os dados não foram gravados."),
                       [] { gravaNfce({{QStringLiteral("sid"), QStringLiteral("certA1-senha")}}); }));
    ASSERT_EQ(amb.dialogos().mensagens.size(), 1u);
    const QStringList linhas = amb.dialogos().ultima().split(u'\n');
    // Guards the indexes 0 to 2 used below: heading, file with advice, system reason.
    ASSERT_GE(linhas.size(), 3) << amb.dialogos().ultima().toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("Os dados não foram gravados."));
    EXPECT_EQ(linhas[1], QStringLiteral("Não foi possível gravar a chave dos segredos em %1. Verifique se a pasta do "
                                        "programa pode ser gravada e se há espaço no disco.")
                             .arg(QDir::toNativeSeparators(amb.arquivo(kPastaChave + QStringLiteral("/segredos.key")))));
    EXPECT_FALSE(linhas[2].isEmpty());  // the system's reason, below
    EXPECT_EQ(leNfce()[QStringLiteral("sid")], antes);
}

TEST(Configuracoes, PlainSecretOfAnEarlierVersionReadsBackUnchanged) {
    test::Ambiente amb;
    {
        Db db = Db::open(arq::cavoro55());
        // Written by plain SQL and not by gravaNfce, so the column holds the bare text. segredo()
        // must hand such a value back as it is, while the next save stores it in protected form.
        db.exec(QStringLiteral("UPDATE cada SET sid = 'antiga123'"));
    }
    EXPECT_EQ(leNfce().segredo(QStringLiteral("sid")), QStringLiteral("antiga123"));
    ASSERT_TRUE(gravaNfce({{QStringLiteral("sid"), leNfce().segredo(QStringLiteral("sid"))}}));
    EXPECT_NE(leNfce()[QStringLiteral("sid")], QStringLiteral("antiga123"));
    EXPECT_EQ(leNfce().segredo(QStringLiteral("sid")), QStringLiteral("antiga123"));
}

TEST(Configuracoes, EmptyNfceTableIsSkippedSilently) {
    test::Ambiente amb;
    {
        Db db = Db::open(arq::cavoro55());
        db.exec(QStringLiteral("DELETE FROM cada"));
    }
    // gravaNfce changes the existing row and never creates one. With no row it returns false
    // without throwing, and the count below stays 0.
    EXPECT_FALSE(gravaNfce({{QStringLiteral("seri"), QStringLiteral("2")}}));
    EXPECT_TRUE(leNfce().vazio());
    Db db = Db::open(arq::cavoro55());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toInt(), 0);
}

TEST(Configuracoes, ServiceAddressesAreHttpsSettings) {
    test::Ambiente amb;
    EXPECT_TRUE(enderecoServico(QStringLiteral("manual")).startsWith(QStringLiteral("https://")));
    {
        Db db = Db::open(arq::cavoro1());
        // UPDATE reaches only rows that exist, so finding the new address below also proves that
        // the default had already been stored as a row.
        db.exec(QStringLiteral("UPDATE enderecos SET valor = 'https://ajuda.exemplo.com.br/manual' WHERE chave = 'manual'"));
    }
    EXPECT_EQ(enderecoServico(QStringLiteral("manual")), QStringLiteral("https://ajuda.exemplo.com.br/manual"));
}

TEST(Configuracoes, OneStoreForEveryServiceAddressAndTheReceiptSettings) {
    test::Ambiente amb;
    // Every menu page, the relay and the backup page default to https; each lands in the table.
    for (const char* k : {"relay", "revenda_email", "treinamento", "chamado", "chat", "duvidas", "backup_xml"})
        EXPECT_TRUE(enderecoServico(QString::fromLatin1(k)).startsWith(QStringLiteral("https://"))) << k;
    {
        Db db = Db::open(arq::cavoro1());
        // Seven names were asked for, hence seven rows. A default is stored when it is first read:
        // "manual" has one too, but it was not asked for in this fresh folder and is not counted.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM enderecos")).toInt(), 7);
        db.exec(QStringLiteral("INSERT INTO enderecos (chave, valor) VALUES ('cep', 'https://cep.exemplo.com.br/')"));
    }
    // The postal-code lookup and the menus read the same store; a definition in memory wins.
    EXPECT_EQ(enderecoServicoCep(), QStringLiteral("https://cep.exemplo.com.br/"));
    // Overrides the row inserted above without changing it, which is why the stored address comes
    // back once the definition is withdrawn.
    defineEnderecoServico(QStringLiteral("cep"), QStringLiteral("http://127.0.0.1:1/"));
    EXPECT_EQ(enderecoServicoCep(), QStringLiteral("http://127.0.0.1:1/"));
    // An empty value withdraws the definition. It was made through defineEnderecoServico and is
    // removed through the postal-code function, so both must work on the same entry.
    defineEnderecoServicoCep({});
    EXPECT_EQ(enderecoServicoCep(), QStringLiteral("https://cep.exemplo.com.br/"));
    defineEndereco(Endereco::Chat, QStringLiteral("https://chat.exemplo.com.br/"));
    EXPECT_EQ(enderecoServico(QStringLiteral("chat")), QStringLiteral("https://chat.exemplo.com.br/"));
    // The enum and the text key "chat" name the same entry; once it is withdrawn here, the default
    // applies again.
    defineEndereco(Endereco::Chat, {});
    EXPECT_EQ(endereco(Endereco::Chat), enderecoPadrao(Endereco::Chat));

    // Receipts: CP850 and the default printer until the settings record says otherwise.
    carregaConfigCupom();
    EXPECT_EQ(configCupom().codePage, QStringLiteral("CP850"));
    // An empty printer name stands for the default printer.
    EXPECT_EQ(configCupom().impressora, QString());
    ASSERT_TRUE(gravaEmpresa({{QStringLiteral("cupomcp"), QStringLiteral("CP1252")},
                              {QStringLiteral("cupomimpressora"), QStringLiteral("Balcao")}}));
    carregaConfigCupom();
    EXPECT_EQ(configCupom().codePage, QStringLiteral("CP1252"));
    EXPECT_EQ(configCupom().impressora, QStringLiteral("Balcao"));
    // Puts an empty configuration back, so CP1252 and Balcao do not stay set in memory after this
    // test.
    defineConfigCupom({});
}

TEST(Administrador, DefinedOnceTypedTwiceAndComparedExactly) {
    test::Ambiente amb;
    auto& d = amb.dialogos();
    EXPECT_FALSE(codigoAdministradorDefinido());
    // Nothing set: the user defines it first (typed twice), then types it for the question.
    d.entradas = {QStringLiteral("4321"), QStringLiteral("4321"), QStringLiteral("4321")};
    EXPECT_TRUE(pedeCodigoAdministrador(QStringLiteral("Código?"), QStringLiteral("Cavoro")));
    EXPECT_TRUE(codigoAdministradorDefinido());
    const QFileInfo fi(amb.arquivo(QStringLiteral(".chave/administrador")));
    ASSERT_TRUE(fi.exists());
    // Masks out the group and other read bits and expects neither to be set; the owner's bits are
    // not examined.
    EXPECT_EQ(fi.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    QFile f(fi.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("4321"));

    // A wrong code is refused with a word; Cancel or an empty answer quietly.
    struct Caso { std::optional<QString> resposta; bool aceita; QStringList textos; } casos[] = {
        {QStringLiteral("4321"), true, {QStringLiteral("Código?")}},
        {QStringLiteral("1234"), false, {QStringLiteral("Código?"), QStringLiteral("Senha não autorizada.")}},
        {QString(), false, {QStringLiteral("Código?")}},
        {std::nullopt, false, {QStringLiteral("Código?")}},
        {QStringLiteral("4321 "), false, {QStringLiteral("Código?"), QStringLiteral("Senha não autorizada.")}},
    };
    // The code exists now, so one answer per case is enough. "4321 " is refused because the
    // comparison does not trim. QString() is OK with nothing typed and nullopt is Cancel; both
    // leave only the question on record.
    for (const Caso& c : casos) {
        d.mensagens.clear();
        d.entradas = {c.resposta};
        EXPECT_EQ(pedeCodigoAdministrador(QStringLiteral("Código?"), QStringLiteral("Cavoro")), c.aceita);
        EXPECT_EQ(d.textos(), c.textos) << c.resposta.value_or(QStringLiteral("<cancel>")).toStdString();
        // The sign-in's question, which never defines a code, answers the same way.
        d.mensagens.clear();
        // Queued again because the first function has already taken the answer.
        d.entradas = {c.resposta};
        EXPECT_EQ(pedeCodigoAdministradorExistente(QStringLiteral("Código?"), QStringLiteral("Cavoro")), c.aceita);
        EXPECT_EQ(d.textos(), c.textos);
    }
}

TEST(Administrador, MismatchedOrShortDefinitionStoresNothing) {
    test::Ambiente amb;
    auto& d = amb.dialogos();
    // Both have four digits, so the mismatch alone can be the cause of the refusal.
    d.entradas = {QStringLiteral("1111"), QStringLiteral("2222")};
    EXPECT_FALSE(pedeCodigoAdministrador(QStringLiteral("Código?"), QStringLiteral("Cavoro")));
    EXPECT_FALSE(codigoAdministradorDefinido());
    // One answer is enough: "12a" is refused before the repetition is asked for.
    d.entradas = {QStringLiteral("12a")};
    EXPECT_FALSE(pedeCodigoAdministrador(QStringLiteral("Código?"), QStringLiteral("Cavoro")));
    EXPECT_FALSE(codigoAdministradorDefinido());
    EXPECT_EQ(d.ultima(), QStringLiteral("O código do administrador deve ter quatro dígitos."));
}

// The code changes only given the current one; every refusal keeps the old code.
TEST(Administrador, ChangedOnlyGivenTheCurrentCode) {
    test::Ambiente amb;
    auto& d = amb.dialogos();
    ASSERT_TRUE(defineCodigoAdministrador(QStringLiteral("4321")));
    // entradas holds the answers in the order asked: current code, new code, new code again. A
    // case that ends early lists fewer.
    struct Caso {
        std::deque<std::optional<QString>> entradas;
        bool altera;
        QString ultima;  // the last text shown
    };
    // The successful change must stay last. The refused cases rely on 4321 still being valid,
    // which it no longer is after that one.
    const std::vector<Caso> casos{
        {{QStringLiteral("1234")}, false, QStringLiteral("Senha não autorizada.")},
        {{std::nullopt}, false, QStringLiteral("Digite o código atual do administrador:")},
        {{QStringLiteral("4321"), QStringLiteral("12")}, false, QStringLiteral("O código do administrador deve ter quatro dígitos.")},
        {{QStringLiteral("4321"), QStringLiteral("5555"), QStringLiteral("5556")}, false,
         QStringLiteral("Os códigos digitados não conferem. O código do administrador não foi alterado.")},
        {{QStringLiteral("4321"), QStringLiteral("5555"), QStringLiteral("5555")}, true,
         QStringLiteral("Código do administrador alterado.")},
    };
    for (const Caso& c : casos) {
        d.mensagens.clear();
        d.entradas = c.entradas;
        EXPECT_EQ(alteraCodigoAdministrador(QStringLiteral("Cavoro")), c.altera) << c.ultima.toStdString();
        EXPECT_EQ(d.ultima(), c.ultima);
        // Exactly one of the two codes may be valid. After a refusal altera is false, so 5555 must
        // fail and 4321 must pass; after the change it is the other way round.
        EXPECT_EQ(confereCodigoAdministrador(QStringLiteral("5555")), c.altera);
        EXPECT_NE(confereCodigoAdministrador(QStringLiteral("4321")), c.altera);
    }
}
