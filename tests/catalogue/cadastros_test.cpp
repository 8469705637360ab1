/*
 * Checks categories, services and product photos by writing through their functions and reading
 * back, partly through a direct row count or the files on disk. Each test builds its own Ambiente
 * before anything else, because the first assertions count on an empty start: no categories, and
 * 000001 as the first service code. Steps within a test build on each other, so expected codes,
 * counts and list positions depend on every earlier save and delete.
 */
#include "catalogue/arquivos.h"
#include "catalogue/categorias.h"
#include "common/db.h"
#include "catalogue/fotos.h"
#include "catalogue/servicos.h"
#include "common/programfolder.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {
qint64 contaServicosTeste() { return Db::open(arq::cavoro4()).scalar("SELECT COUNT(*) FROM cada").toLongLong(); }
}  // namespace


TEST(Categorias, NamesAreTheirOwnKeys) {
    test::Ambiente amb;
    EXPECT_TRUE(categorias().isEmpty());
    EXPECT_TRUE(gravaCategoria("Bebidas"));
    EXPECT_TRUE(gravaCategoria("Açougue"));
    EXPECT_TRUE(gravaCategoria("D'Ávila"));
    EXPECT_FALSE(gravaCategoria("BEBIDAS"));
    EXPECT_EQ(categorias(), QStringList({"Açougue", "Bebidas", "D'Ávila"}));
    // Deletion takes the carimbo of a listed row, so the index follows the sorted list: 2 is
    // D'Ávila, although Açougue was saved after Bebidas.
    apagaCategoria(categoriasListadas().at(2).carimbo);
    EXPECT_EQ(categorias(), QStringList({"Açougue", "Bebidas"}));

    EXPECT_TRUE(gravaSubcategoria("Sucos", "Bebidas"));
    EXPECT_TRUE(gravaSubcategoria("Refrigerantes", "Bebidas"));
    EXPECT_TRUE(gravaSubcategoria("Bovinos", "Açougue"));
    EXPECT_FALSE(gravaSubcategoria("sucos", "Açougue"));  // one name belongs to one category
    // The category matches whatever its case, and the names come in the order they were saved, not
    // alphabetically.
    EXPECT_EQ(subcategoriasDe("bebidas"), QStringList({"Sucos", "Refrigerantes"}));
    const auto todas = subcategorias();
    ASSERT_EQ(todas.size(), 3u);
    EXPECT_EQ(todas[0].nome, "Bovinos");
    EXPECT_EQ(todas[0].categoria, "Açougue");
    // The list is a copy read earlier: it still holds Sucos after the deletion, and only a new
    // read shows the change.
    apagaSubcategoria(todas[2].carimbo);
    EXPECT_EQ(todas[2].nome, "Sucos");
    EXPECT_EQ(subcategoriasDe("Bebidas"), QStringList({"Refrigerantes"}));
    // Deleting a category leaves its subcategories.
    apagaCategoria(categoriasListadas().at(1).carimbo);
    EXPECT_EQ(categorias(), QStringList({"Açougue"}));
    EXPECT_EQ(subcategoriasDe("Bebidas"), QStringList({"Refrigerantes"}));
}

TEST(Servicos, SaveLoadListAndDelete) {
    test::Ambiente amb;
    Servico s{"", "Formatação", "2h", "Linha 1\nLinha 2", "", "1500"};
    EXPECT_EQ(gravaServico(s), "000001");
    // Saving also changes the struct passed in: the empty a4 becomes "0", which reads back as
    // "0,00".
    EXPECT_EQ(s.a4, "0");
    EXPECT_EQ(contaServicosTeste(), 1);
    auto lido = leServico("000001");
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->a5, "1.500,00");
    EXPECT_EQ(lido->a4, "0,00");
    EXPECT_EQ(lido->a3, "Linha 1\nLinha 2");
    lido->a1 = "Formatação completa";
    // The loaded struct carries its code, so this save updates row 000001 and the count stays at
    // 1.
    EXPECT_EQ(gravaServico(*lido), "000001");
    EXPECT_EQ(contaServicosTeste(), 1);

    for (int i = 2; i <= 12; ++i) {
        Servico n{"", QStringLiteral("Serviço %1").arg(i), "", "", "0,00", "0"};
        gravaServico(n);
    }
    // Twelve services exist by now; the ten newest run from 000012 down to 000003.
    const auto recentes = servicosRecentes();
    ASSERT_EQ(recentes.size(), 10u);
    EXPECT_EQ(recentes.front().cd, "000012");
    EXPECT_EQ(recentes.back().cd, "000003");
    EXPECT_EQ(recentes.front().valor, "0,00");
    EXPECT_EQ(servicosPorNome("formata").size(), 1u);
    EXPECT_EQ(servicosPorNome("formata")[0].valor, "1.500,00");
    EXPECT_EQ(servicosTodos().size(), 12u);
    apagaServico("000012");
    EXPECT_EQ(contaServicosTeste(), 11);
    EXPECT_EQ(mostraValorServico(""), "");
    // Text that is not a number comes back as it was.
    EXPECT_EQ(mostraValorServico("abc"), "abc");
}

namespace {
// Returns the path so that a call can be nested; the fill byte lets a later check tell whose
// content a file holds.
QString arquivoDe(const QString& caminho, qint64 tamanho, char byte = 'x') {
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(int(tamanho), byte));
    return caminho;
}
QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(Fotos, SizeLimitNameAndCopy) {
    test::Ambiente amb;
    QDir(amb.pasta()).mkdir("origem");
    // The limit is inclusive: exactly kLimiteFoto bytes are stored, one byte more is refused.
    const QString exato = arquivoDe(amb.arquivo("origem/exato.JPG"), kLimiteFoto, 'a');
    const QString grande = arquivoDe(amb.arquivo("origem/grande.jpg"), kLimiteFoto + 1);
    EXPECT_EQ(armazenaFotoProduto("000123", grande), ResultadoFoto::Grande);
    EXPECT_EQ(armazenaFotoProduto("000123", exato), ResultadoFoto::Gravada);
    EXPECT_EQ(QDir(amb.pasta()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"Fotos", "origem"}));
    const QString foto = caminhoFoto("000123_1.jpg");
    ASSERT_FALSE(foto.isEmpty());
    EXPECT_EQ(conteudo(foto).size(), kLimiteFoto);

    // Another product's photo and the logo, chosen as sources, stay untouched; a later photo
    // replaces only this product's file; its own file is never copied onto itself.
    arquivoDe(amb.arquivo("Fotos/logotipo.jpg"), 10, 'L');
    EXPECT_EQ(armazenaFotoProduto("000124", amb.arquivo("Fotos/logotipo.jpg")), ResultadoFoto::Gravada);
    EXPECT_EQ(conteudo(amb.arquivo("Fotos/logotipo.jpg")), QByteArray(10, 'L'));
    EXPECT_EQ(conteudo(caminhoFoto("000124_1.jpg")), QByteArray(10, 'L'));
    EXPECT_EQ(armazenaFotoProduto("000123", foto), ResultadoFoto::ErroCopia);
    EXPECT_EQ(conteudo(foto).size(), kLimiteFoto);
    EXPECT_EQ(armazenaFotoProduto("000123", amb.arquivo("origem/naoexiste.png")), ResultadoFoto::ErroCopia);
    // Hidden files are listed too, so a leftover working copy would fail this check.
    EXPECT_EQ(QDir(amb.arquivo("Fotos")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"000123_1.jpg", "000124_1.jpg", "logotipo.jpg"}));
    // Folder parts written with a backslash are dropped, leaving just the file name to look up.
    EXPECT_EQ(caminhoFoto("..\\000124_1.jpg"), caminhoFoto("000124_1.jpg"));
    EXPECT_EQ(caminhoFoto(""), "");
}
