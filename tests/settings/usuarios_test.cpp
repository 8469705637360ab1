/*
 * Checks the user store end to end: the fixed list of rights, the saving and loading of users,
 * password hashing and sign-in. Most tests start from listaDireitos(), change a few rows and pass
 * them with a Usuario to gravaUsuario, which returns the user's code. The results are then read
 * back through the loading, listing and sign-in functions, and in places by counting rows in the
 * data file itself. One user takes 87 rows of the table "cada", one for each line of the rights
 * list, so counts of 87 recur throughout. Each test that touches stored data first builds its own
 * test::Ambiente.
 */
#include "common/db.h"
#include "common/secrets.h"
#include "settings/arquivos.h"
#include "settings/usuarios.h"
#include "testkit/testkit.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace cavoro;

TEST(Usuarios, RightsListHasItsExactShape) {
    const auto& l = listaDireitos();
    // Stops the test on a wrong size, because the code below calls back() and indexes ahead
    // without range checks.
    ASSERT_EQ(l.size(), 87u);
    int direitos = 0, separadores = 0;
    QStringList areas;
    for (const Direito& d : l) {
        // A row whose area is two spaces is a separator; it must carry no operation and no
        // permission, and it is left out of the counts of rights and areas.
        if (d.modulo == QStringLiteral("  ")) {
            ++separadores;
            EXPECT_TRUE(d.operacao.isEmpty() && d.permissao.isEmpty());
            continue;
        }
        ++direitos;
        EXPECT_EQ(d.permissao, QStringLiteral("SIM"));
        // Only the last area is compared, so an area whose rows were split by another area would
        // be counted twice and miss the 22 expected below.
        if (areas.isEmpty() || areas.back() != d.modulo) areas << d.modulo;
    }
    EXPECT_EQ(direitos, 66);
    // 22 areas need 21 separators, one between neighbours and none at the end: 66 + 21 = 87 rows.
    EXPECT_EQ(separadores, 21);
    EXPECT_EQ(areas.size(), 22);
    EXPECT_EQ(areas.front(), QStringLiteral("ORÇAMENTO"));
    EXPECT_EQ(areas.back(), QStringLiteral("RELATÓRIOS"));
    // The two spaces before RECEBER belong to the name, and contains() matches the whole string.
    EXPECT_TRUE(areas.contains(QStringLiteral("CONTAS A  RECEBER")));
    EXPECT_NE(l.back().modulo, QStringLiteral("  "));
    // NOTA FISCAL has no EDITAR: its APAGAR, a separator, then CAIXA ACESSO.
    for (size_t i = 0; i < l.size(); ++i) {
        if (l[i].modulo == QStringLiteral("NOTA FISCAL") && l[i].operacao == QStringLiteral("APAGAR")) {
            EXPECT_EQ(l[i + 1].modulo, QStringLiteral("  "));
            EXPECT_EQ(l[i + 2].modulo, QStringLiteral("CAIXA"));
            EXPECT_EQ(l[i + 2].operacao, QStringLiteral("ACESSO"));
        }
        EXPECT_FALSE(l[i].modulo == QStringLiteral("NOTA FISCAL") && l[i].operacao == QStringLiteral("EDITAR"));
    }
}

TEST(Usuarios, SavedUserKeepsItsRowsInOrderAndCodesFollow) {
    test::Ambiente amb;
    Usuario u;
    u.a1 = QStringLiteral("Maria");
    u.a3 = hashSenhaUsuario(QStringLiteral("abc"));
    u.z7 = QStringLiteral("05/03/2024");
    std::vector<Direito> dir = listaDireitos();
    // Differs from the SIM that every right has by default, so the comparison below proves that
    // the permissions given were stored and not the defaults.
    dir[1].permissao = QStringLiteral("NÃO");
    dir[4].permissao = QStringLiteral("SIM");  // a toggled separator is stored as it is
    // The area list is not alphabetical: a reader that sorted the rows would break this.
    EXPECT_EQ(gravaUsuario(u, dir), QStringLiteral("000001"));
    // Only the name changes; u is still accepted as a new user and gets the next code.
    u.a1 = QStringLiteral("João");
    EXPECT_EQ(gravaUsuario(u, listaDireitos()), QStringLiteral("000002"));

    Usuario lido;
    std::vector<Direito> dl;
    ASSERT_TRUE(carregaUsuario(QStringLiteral("000001"), lido, dl));
    EXPECT_EQ(lido.a1, QStringLiteral("Maria"));
    EXPECT_EQ(lido.z7, QStringLiteral("05/03/2024"));
    // The sizes must agree before dl and dir are walked with one index.
    ASSERT_EQ(dl.size(), 87u);
    for (size_t i = 0; i < dl.size(); ++i) {
        EXPECT_EQ(dl[i].modulo, dir[i].modulo) << i;
        EXPECT_EQ(dl[i].operacao, dir[i].operacao) << i;
        EXPECT_EQ(dl[i].permissao, dir[i].permissao) << i;
    }
    // Saving again replaces, never duplicates; the other user is untouched.
    gravaUsuario(lido, dl);
    Db db = Db::open(arq::cavoro5());
    // Rows appended instead of replaced would give 174 here.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM cada WHERE cd = '000001'")).toInt(), 87);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM cada WHERE cd = '000002'")).toInt(), 87);

    const auto lista = listaUsuarios();
    ASSERT_EQ(lista.size(), 2u);
    // João was saved second, as 000002, yet is listed first: the list does not follow the order of
    // the codes.
    EXPECT_EQ(lista[0].a1, QStringLiteral("João"));
    EXPECT_EQ(lista[1].a1, QStringLiteral("Maria"));
    apagaUsuario(test::documentoListado(arq::cavoro5(), QStringLiteral("000002")));
    EXPECT_EQ(nomesUsuarios(), QStringList{QStringLiteral("Maria")});
}

TEST(Usuarios, PasswordHashIgnoresCaseAndIsSalted) {
    test::Ambiente amb;
    const QString h1 = hashSenhaUsuario(QStringLiteral("SeNha1")), h2 = hashSenhaUsuario(QStringLiteral("senha1"));
    EXPECT_TRUE(h1.startsWith(QStringLiteral("$argon2id$")));
    // The inputs differ only in case, which the next check shows to be ignored, so it is the salt
    // that makes the hashes differ.
    EXPECT_NE(h1, h2);
    EXPECT_TRUE(confereSenha(QStringLiteral("SENHA1"), h2));
    EXPECT_FALSE(h1.contains(QStringLiteral("SENHA1"), Qt::CaseInsensitive));
}

namespace {

// Saves a user with the full rights list and returns its code. With plano true the text goes into
// a3 as given, which is how a password stored unhashed is set up; otherwise it is hashed first.
QString cria(const QString& nome, const QString& senhaOuA3, bool plano = false, const QString& status = QStringLiteral("Ativo"),
             const QString& marca = {}) {
    Usuario u;
    u.a1 = nome;
    u.a2 = status;
    u.a3 = plano ? senhaOuA3 : hashSenhaUsuario(senhaOuA3);
    std::vector<Direito> d = listaDireitos();
    if (!marca.isEmpty()) d[0].permissao = marca;  // tells the users apart by their first right
    return gravaUsuario(u, d);
}

}  // namespace

TEST(Usuarios, SignInCases) {
    test::Ambiente amb;
    const QString ana = cria(QStringLiteral("Ana Luíza"), QStringLiteral("Flor9"));
    // These two names are equal once case is ignored, so only the password can tell which user is
    // signing in; the different first right shows whose rows came back.
    const QString jose1 = cria(QStringLiteral("JOSÉ"), QStringLiteral("um"), false, QStringLiteral("Ativo"), QStringLiteral("SIM"));
    const QString jose2 = cria(QStringLiteral("José"), QStringLiteral("dois"), false, QStringLiteral("Ativo"), QStringLiteral("NÃO"));
    cria(QStringLiteral("Beto"), QStringLiteral("certa"), false, QStringLiteral("Bloqueado"));
    const QString velho = cria(QStringLiteral("Velho"), QStringLiteral("Antiga"), true);
    cria(QStringLiteral("SemSenha"), QString(), true);

    // The code in cd is compared only for accepted entries. Beto appears twice: the right password
    // reports the block, while a wrong one is refused like any other.
    struct Caso { QString nome, senha; Entrada::Situacao sit; QString cd; } casos[] = {
        {QStringLiteral("ana luíza"), QStringLiteral("flor9"), Entrada::Aceita, ana},   // case of name and password ignored
        {QStringLiteral("ANA LUÍZA"), QStringLiteral("FLOR9"), Entrada::Aceita, ana},
        {QStringLiteral("Ana Luíza"), QStringLiteral("Flor8"), Entrada::Recusada, {}},  // wrong password
        {QStringLiteral("Ninguém"), QStringLiteral("Flor9"), Entrada::Recusada, {}},    // unknown name
        {QStringLiteral("josé"), QStringLiteral("dois"), Entrada::Aceita, jose2},       // same name: the password decides
        {QStringLiteral("josé"), QStringLiteral("UM"), Entrada::Aceita, jose1},
        {QStringLiteral("Beto"), QStringLiteral("certa"), Entrada::Bloqueado, {}},
        {QStringLiteral("Beto"), QStringLiteral("errada"), Entrada::Recusada, {}},
        {QStringLiteral("SemSenha"), QStringLiteral("x"), Entrada::Recusada, {}},
    };
    for (const Caso& c : casos) {
        const Entrada e = confereEntrada(c.nome, c.senha);
        EXPECT_EQ(e.situacao, c.sit) << c.nome.toStdString() << "/" << c.senha.toStdString();
        if (c.sit == Entrada::Aceita) {
            EXPECT_EQ(e.cd, c.cd);
            EXPECT_EQ(e.direitos.size(), 87u);
        } else if (c.sit == Entrada::Recusada) {
            // A refused entry must not hand over any rights.
            EXPECT_TRUE(e.direitos.empty());
        }
    }
    EXPECT_EQ(confereEntrada(QStringLiteral("josé"), QStringLiteral("dois")).direitos[0].permissao, QStringLiteral("NÃO"));

    // A plain password of an earlier version: accepted once, then stored as its hash on every row.
    const Entrada v = confereEntrada(QStringLiteral("velho"), QStringLiteral("antiga"));
    // Stored as "Antiga" and typed as "antiga": case is ignored for a plain password too.
    EXPECT_EQ(v.situacao, Entrada::Aceita);
    EXPECT_EQ(v.cd, velho);
    Db db = Db::open(arq::cavoro5());
    // The password is repeated on each of the user's rows, so a hash written to just one of them
    // would count 1, not 87.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM cada WHERE cd = ? AND a3 LIKE '$argon2id$%'"), {velho}).toInt(), 87);
    // This entry is checked against the new hash, which must still accept the old password in any
    // case.
    EXPECT_EQ(confereEntrada(QStringLiteral("Velho"), QStringLiteral("ANTIGA")).situacao, Entrada::Aceita);
    EXPECT_EQ(confereEntrada(QStringLiteral("Velho"), QStringLiteral("outra")).situacao, Entrada::Recusada);
}
