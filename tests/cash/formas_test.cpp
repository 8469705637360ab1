// The payment methods table: its starting rows, the routing of a payment and the register's rules.
#include "cash/arquivos.h"
#include "cash/formas_regras.h"
#include "testkit/testkit.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::formas;

namespace {

std::vector<std::pair<QString, QString>> todas(const Db& db) {
    std::vector<std::pair<QString, QString>> out;
    for (const FormaPagamento& f : formasPorNome(db)) out.push_back({f.nome, f.credito});
    return out;
}

using Lista = std::vector<std::pair<QString, QString>>;

}  // namespace

TEST(FormasPagamento, PastaNovaComecaComDinheiroEFiadoEUmaExclusaoFica) {
    test::Ambiente amb;
    {
        Db db = Db::open(arq::cavoro10());
        EXPECT_EQ(todas(db), Lista({{"Dinheiro", "Caixa"}, {"FIADO", "Receber"}}));
        apagaForma(db, formasPorNome(db).at(1).carimbo);
    }
    const Db db = Db::open(arq::cavoro10());
    EXPECT_EQ(nomesDasFormas(db), QStringList({"Dinheiro"}));
}

TEST(FormasPagamento, RoteamentoPeloCreditoExato) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro10());
    db.insert("cada", {{"nome", "Cheque"}, {"a1", "caixa"}});
    db.insert("cada", {{"nome", "Boleto"}, {"a1", "Banco"}});
    db.insert("cada", {{"nome", "Vale"}, {"a1", QVariant()}});
    struct Caso {
        const char* nome;
        Destino destino;
    };
    for (const Caso& c : std::vector<Caso>{{"Dinheiro", Destino::Caixa},
                                           {"DINHEIRO", Destino::Caixa},  // names ignore letter case
                                           {"fiado", Destino::Receber},
                                           {"Cheque", Destino::Nenhum},  // credits compare exactly
                                           {"Boleto", Destino::Nenhum},
                                           {"Vale", Destino::Nenhum},
                                           {"Cartão", Destino::Nenhum},  // no row
                                           {"", Destino::Nenhum}}) {
        EXPECT_EQ(roteia(db, c.nome), c.destino) << c.nome;
    }
    EXPECT_TRUE(formaCadastrada(db, "boleto"));
    EXPECT_FALSE(formaCadastrada(db, "Cartão"));
    EXPECT_EQ(nomesDasFormas(db), QStringList({"Boleto", "Cheque", "Dinheiro", "FIADO", "Vale"}));
}

TEST(FormasPagamento, RegistroSoIncluiNomesNovos) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro10());
    EXPECT_EQ(gravaForma(db, "Pix", "Caixa"), Gravacao::Incluida);
    EXPECT_EQ(gravaForma(db, "Boleto 30", "Receber"), Gravacao::Incluida);
    // The same name in another case is the same method: it keeps its form and its credit.
    EXPECT_EQ(gravaForma(db, "DINHEIRO", "Receber"), Gravacao::JaExistia);
    EXPECT_EQ(gravaForma(db, "", "Caixa"), Gravacao::NomeVazio);
    // A name of blanks is a name; a credit typed in another form is that word, an empty one the
    // cash book, any other text refused with nothing written.
    EXPECT_EQ(gravaForma(db, "  ", "Receber"), Gravacao::Incluida);
    EXPECT_EQ(gravaForma(db, "Cheque", "receber"), Gravacao::Incluida);
    EXPECT_EQ(gravaForma(db, "Vale", ""), Gravacao::Incluida);
    EXPECT_THROW(gravaForma(db, "Crediário", "xyz"), ForaDaLista);
    EXPECT_EQ(todas(db), Lista({{"  ", "Receber"},
                                {"Boleto 30", "Receber"},
                                {"Cheque", "Receber"},
                                {"Dinheiro", "Caixa"},
                                {"FIADO", "Receber"},
                                {"Pix", "Caixa"},
                                {"Vale", "Caixa"}}));
    std::vector<QString> porCredito;
    for (const FormaPagamento& f : formasPorCredito(db)) porCredito.push_back(f.credito);
    EXPECT_TRUE(std::is_sorted(porCredito.begin(), porCredito.end()));
}

TEST(FormasPagamento, ExclusaoApagaSoAPrimeiraLinhaDoNome) {
    test::Ambiente amb;
    Db db = Db::open(arq::cavoro10());
    // Two rows of one name are possible only in a file filled by other means.
    db.insert("cada", {{"nome", "Pix"}, {"a1", "Caixa"}});
    db.insert("cada", {{"nome", "PIX"}, {"a1", "Receber"}});
    // Each row is a line of the register of its own: deleting one leaves the other.
    const std::vector<FormaPagamento> linhas = formasPorNome(db);
    const auto pix = std::find_if(linhas.begin(), linhas.end(), [](const FormaPagamento& f) { return f.nome == "Pix"; });
    ASSERT_NE(pix, linhas.end());
    apagaForma(db, pix->carimbo);
    EXPECT_EQ(creditoDaForma(db, "Pix"), QString("Receber"));
    EXPECT_THROW(apagaForma(db, pix->carimbo), RegistroMudou);  // gone already
    EXPECT_EQ(todas(db).size(), 3u);
}
