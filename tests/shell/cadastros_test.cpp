/*
 * Checks a menu whose four labels show the row counts of four data files and whose keys, pictures
 * and labels open lists. Rows are committed through a helper, and the labels are read both when
 * the menu loads and after later saves. The last test signs a user in to see which commands are
 * refused, then clears the session and expects them to go ahead.
 */
#include "catalogue/arquivos.h"
#include "registers/registros.h"
#include "shell/apoio.h"
#include "shell/menus.h"

#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::test;

namespace {
// Codes start again at 000001 on each call, so two calls on one file repeat them.
void linhas(const FileLayout& l, int n) {
    Db db = Db::open(l);
    Transaction tx(db);
    for (int i = 1; i <= n; ++i) db.insert(QStringLiteral("cada"), {{"cd", QStringLiteral("%1").arg(i, 6, 10, QChar('0'))}});
    tx.commit();
}
}  // namespace

TEST(Cadastros, CountsFromTheFourFiles) {
    Ambiente amb;
    Registro reg;
    defineNomeDoPrincipal([] { return QStringLiteral("Loja da Esquina"); });
    cadastros& vazio = form<cadastros>();
    for (QLabel* n : {vazio.n1, vazio.n2, vazio.n3, vazio.n4}) EXPECT_EQ(n->text(), "0");
    EXPECT_EQ(vazio.nome->text(), "Loja da Esquina");
    // Unloading makes the next form<cadastros>() count at load, instead of reusing the menu that
    // showed zeros.
    descarrega<cadastros>();

    linhas(arq::cavoro2(), 3);
    // The second label follows cavoro4 and the third cavoro3; four different counts expose swapped
    // labels.
    linhas(arq::cavoro4(), 1);
    linhas(arq::cavoro3(), 2);
    linhas(arq::cavoro6(), 1234);
    cadastros& c = form<cadastros>();
    EXPECT_EQ(c.n1->text(), "3");
    EXPECT_EQ(c.n2->text(), "1");
    EXPECT_EQ(c.n3->text(), "2");
    EXPECT_EQ(c.n4->text(), "1234");

    // Esc keeps the menu loaded; saves in the four files show at once while it is.
    tecla(mostraMenu<cadastros>(), Qt::Key_Escape);
    EXPECT_EQ(reg.principal, 1);
    linhas(arq::cavoro2(), 4);  // four more rows, codes repeat: only the count matters here
    EXPECT_EQ(c.n1->text(), "7");
    linhas(arq::cavoro6(), 1);
    EXPECT_EQ(c.n4->text(), "1235");
}

TEST(Cadastros, SavesWhileNotLoadedLoadNothingAndTheNextLoadCounts) {
    Ambiente amb;
    Registro reg;
    linhas(arq::cavoro2(), 2);
    linhas(arq::cavoro3(), 1);
    EXPECT_FALSE(carregado<cadastros>());
    cadastros& c = form<cadastros>();
    EXPECT_EQ(c.n1->text(), "2");
    EXPECT_EQ(c.n3->text(), "1");
    // A write that is rolled back changes nothing shown.
    {
        Db db = Db::open(arq::cavoro3());
        Transaction tx(db);
        // The block ends without a commit: tx is destroyed before db, so the row is rolled back
        // while the file is still open.
        db.insert("cada", {{"cd", "000099"}});
    }
    EXPECT_EQ(c.n3->text(), "1");
}

TEST(Cadastros, RefusalMatrixAndKeys) {
    Ambiente amb;
    Registro reg;
    // The lower-case entry with SIM must not lift the NÃO held under PRODUTOS.
    entra("JOSE", {{"PRODUTOS", "NÃO"}, {"CLIENTES", "SIM"}, {"USUÁRIOS", "NÃO"}, {"produtos", "SIM"}});
    cadastros& c = mostraMenu<cadastros>();
    const std::vector<std::function<void()>> produtos = {
        [&] { tecla(c, Qt::Key_F3); }, [&] { c.Image5->click(); }, [&] { clica(c.Image11); }, [&] { clica(c.n4); }};
    for (const auto& g : produtos) {
        amb.dialogos().mensagens.clear();
        g();
        EXPECT_EQ(amb.dialogos().textos(), QStringList{mensagemRecusa("JOSE")});
        EXPECT_FALSE(ampulhetaAtiva());
        EXPECT_TRUE(carregado<cadastros>());
    }
    tecla(c, Qt::Key_F5);
    // One refusal is left from the last product gesture, which cleared the list first, and F5 adds
    // the second.
    EXPECT_EQ(amb.dialogos().mensagens.size(), 2u);
    // F7 to F12, Enter and letters do nothing.
    for (int k : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12, Qt::Key_Return, Qt::Key_A})
        tecla(c, k);
    EXPECT_TRUE(reg.abertos.isEmpty());
    EXPECT_EQ(amb.dialogos().mensagens.size(), 2u);

    // Allowed entries open their list and unload the menu; the hourglass only for three lists.
    struct Caso {
        std::function<void(cadastros&)> gatilho;
        QString alvo;
        bool ampulheta;
    };
    const Caso casos[] = {
        {[](cadastros& m) { tecla(m, Qt::Key_F1); }, "clientes_inicial", true},
        {[](cadastros& m) { clica(m.n3); }, "fornecedores_inicial", true},
        {[](cadastros& m) { clica(m.Image10); }, "servicos_inicial", false},
        {[](cadastros& m) { tecla(m, Qt::Key_F6); }, "empresa", false},
    };
    for (const Caso& k : casos) {
        reg.abertos.clear();
        // An allowed command unloads the menu, so each case shows it again and receives it as an
        // argument; c must not be used here.
        k.gatilho(mostraMenu<cadastros>());
        EXPECT_EQ(reg.abertos, QStringList{k.alvo});
        EXPECT_EQ(ampulhetaAtiva(), k.ampulheta) << k.alvo.toStdString();
        EXPECT_FALSE(carregado<cadastros>());
        // Without this reset the hourglass left by fornecedores_inicial would break the false
        // expected for servicos_inicial.
        cursorNormal();
    }
    // Nobody signed in: every command goes ahead.
    Sessao::atual().limpa();
    reg.abertos.clear();
    tecla(mostraMenu<cadastros>(), Qt::Key_F3);
    tecla(mostraMenu<cadastros>(), Qt::Key_F5);
    EXPECT_EQ(reg.abertos, (QStringList{"produtos_inicial", "usuarios_inicial"}));
}
