/*
 * Checks the record-stepping helpers: the four buttons that each send one movement, and the two
 * functions that find the neighbouring record and pass it to a load callback. The stepping tests
 * write rows to a small table through the data layer, step from a given code, and compare what the
 * callback received. One function steps by the value of a chosen column. The other also takes the
 * row shown, so that rows sharing a code can be told apart.
 */
#include "common/ui/navegacao.h"

#include "common/db.h"
#include "testkit/testkit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// The layout is a function-local static, so every call returns a reference to the same object.
const FileLayout& documentos() {
    static const FileLayout f{"docs.Mdb", {Table{"cada", {{"cd", Kind::Code}, {"doc", Kind::Code}, {"a1"}}}}};
    return f;
}

// Rows are numbered in the order of these calls, and the repeated-code test relies on that.
void grava(const char* cd, const char* doc) {
    Db db = Db::open(documentos());
    db.insert(QStringLiteral("cada"), {{QStringLiteral("cd"), QString::fromLatin1(cd)}, {QStringLiteral("doc"), QString::fromLatin1(doc)}});
}

}  // namespace

TEST(Navegacao, BotoesDaoOPassoDeCadaUmESemFoco) {
    test::Ambiente amb;
    QWidget w;
    auto* linha = new QHBoxLayout(&w);
    std::vector<Movimento> passos;
    const BotoesNavegacao b = botoesNavegacao(&w, [&](Movimento m) { passos.push_back(m); }, QSize(44, 36), linha);
    EXPECT_EQ(linha->count(), 4);
    // Listed in the order first, previous, next, last; the clicks below follow it, so the expected
    // steps must keep the same order.
    const std::pair<QPushButton*, const char*> nomes[] = {
        {b.Command9, "Command9"}, {b.Command10, "Command10"}, {b.Command11, "Command11"}, {b.Command12, "Command12"}};
    for (const auto& [botao, nome] : nomes) {
        EXPECT_EQ(botao->objectName(), QString::fromLatin1(nome));
        EXPECT_EQ(botao->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(botao->size(), QSize(44, 36));
        botao->click();
    }
    EXPECT_EQ(passos, (std::vector<Movimento>{Movimento::Primeiro, Movimento::Anterior, Movimento::Proximo, Movimento::Ultimo}));
}

// The doc values run in a different order from cd, so a step that ignored the column given would
// load the wrong value: the last doc, 000030, is on the row with the lowest cd.
TEST(Navegacao, PassoCarregaPelaColunaDadaESoQuandoHaOQueMostrar) {
    test::Ambiente amb;
    grava("000001", "000030");
    grava("000002", "000010");
    grava("000003", "000020");
    QStringList carregados;
    const auto carrega = [&](const QString& c) { carregados << c; };
    struct Caso {
        Movimento m;
        const char* de;
        const char* coluna;
        const char* carregou;  // nullptr: nothing loaded
    };
    const Caso casos[] = {
        {Movimento::Proximo, "000001", "cd", "000002"},
        {Movimento::Proximo, "000003", "cd", nullptr},          // the last one: the screen stays
        {Movimento::Anterior, "", "cd", nullptr},               // a new record being typed
        {Movimento::Ultimo, "", "doc", "000030"},               // sales step by their number
        {Movimento::Proximo, "000010", "doc", "000020"},
        {Movimento::Proximo, "000015", "doc", "000010"},        // a number gone: the first one
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.de) + " " + c.coluna);
        carregados.clear();
        // The result is true exactly when something was loaded.
        EXPECT_EQ(navegaRegistro(documentos(), c.m, c.de, carrega, c.coluna), c.carregou != nullptr);
        // Comparing the whole list also catches a callback run twice for one step.
        EXPECT_EQ(carregados, c.carregou ? QStringList{QString::fromLatin1(c.carregou)} : QStringList{});
    }
    // Having no neighbour is a normal outcome, so none of these steps may show a message.
    EXPECT_TRUE(amb.dialogos().mensagens.empty());
}

TEST(Navegacao, ErroDeDadosPassaPeloCaminhoDoErroENadaCarrega) {
    test::Ambiente amb;
    bool carregou = false;
    // A column the file does not have: the data layer refuses it.
    EXPECT_FALSE(navegaRegistro(documentos(), Movimento::Primeiro, "", [&](const QString&) { carregou = true; },
                                QStringLiteral("xx"), QStringLiteral("Não foi possível ler as movimentações.")));
    EXPECT_FALSE(carregou);
    // An assertion that stops the test, because the checks below read the first message.
    ASSERT_EQ(amb.dialogos().mensagens.size(), 1u);
    // The caller's text comes first, then a line break; what follows it is left unchecked.
    EXPECT_TRUE(amb.dialogos().ultima().startsWith(QStringLiteral("Não foi possível ler as movimentações.\n")));
    EXPECT_EQ(amb.dialogos().mensagens[0].icone, Icone::Exclamacao);
}

// An older file holds code 000007 on two rows (the second stored after 000009): stepping from the
// row shown reaches each of them, in code order and then in the order stored, both ways.
TEST(Navegacao, PassoPorLinhaAlcancaCadaLinhaDeUmCodigoRepetido) {
    test::Ambiente amb;
    // The rows become 1 to 4 as stored, so the walking order is 000001#1, 000007#2, 000007#4,
    // 000009#3.
    for (const char* cd : {"000001", "000007", "000009", "000007"}) grava(cd, "");
    struct Caso {
        Movimento m;
        const char* de;
        qint64 linha;
        QString carregou;  // "code#row"; empty: nothing loaded
    };
    // With row 0 the callback gets 0 back as the row, not 2.
    const Caso casos[] = {
        {Movimento::Proximo, "000001", 1, "000007#2"},
        {Movimento::Proximo, "000007", 2, "000007#4"},
        {Movimento::Proximo, "000007", 4, "000009#3"},
        {Movimento::Proximo, "000009", 3, ""},
        {Movimento::Anterior, "000009", 3, "000007#4"},
        {Movimento::Anterior, "000007", 4, "000007#2"},
        {Movimento::Anterior, "000001", 1, ""},
        {Movimento::Ultimo, "000001", 1, "000009#3"},
        {Movimento::Primeiro, "000009", 3, "000001#1"},
        {Movimento::Proximo, "000001", 0, "000007#0"},  // no row loaded: by code, its first row
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.de) + " " + std::to_string(c.linha) + " " + std::to_string(int(c.m)));
        QString carregou;
        navegaLinhaRegistro(documentos(), c.m, c.de, c.linha,
                            [&](const QString& cd, qint64 linha) { carregou = cd + u'#' + QString::number(linha); });
        EXPECT_EQ(carregou, c.carregou);
    }
}
