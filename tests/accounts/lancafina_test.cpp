// Posting a sale: the cash-book credit of a "Caixa" method, the receivable of a "Receber" one, the
// removal of every earlier posting on a re-save, and nothing half-written when a write fails.
#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "accounts/lancafina.h"
#include "common/carimbo.h"
#include "common/clock.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::caixa;

namespace {

// The cash book as rows of its seven columns, in code order.
std::vector<QStringList> livro() {
    const Db db = Db::open(arq::cavoro18());
    std::vector<QStringList> out;
    for (const Row& r : db.query("SELECT * FROM cada ORDER BY cd")) {
        QStringList l;
        for (const char* c : {"cd", "TP", "DESCRITIVO", "DOCUMENTO", "FORMA", "VALOR", "DATA"})
            l << r.text(QString::fromLatin1(c));
        out.push_back(l);
    }
    return out;
}

// The receivables as rows of their twelve columns, in code order.
std::vector<QStringList> receber() {
    const Db db = Db::open(arq::cavoro7());
    std::vector<QStringList> out;
    for (const Row& r : db.query("SELECT * FROM cada ORDER BY cd")) {
        QStringList l;
        for (const char* c : {"cd", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10", "A11"})
            l << r.text(QString::fromLatin1(c));
        out.push_back(l);
    }
    return out;
}

void formas(std::initializer_list<std::pair<const char*, const char*>> linhas) {
    Db db = Db::open(arq::cavoro10());
    for (const auto& [nome, a1] : linhas) db.insert("cada", {{"nome", nome}, {"a1", a1}});
}

using Linhas = std::vector<QStringList>;

}  // namespace

TEST(Lancafina, MetodoCaixaDaUmCreditoENenhumaConta) {
    test::Ambiente amb;
    const Postagem p = lancafina("000123", "Maria", {{"Dinheiro", "1.234,56"}, {"FIADO", ""}});
    EXPECT_EQ(p.caixa, QStringList({"000001"}));
    EXPECT_TRUE(p.receber.isEmpty());
    EXPECT_EQ(livro(), Linhas({{"000001", "CRÉDITO", "Venda - 000123", "000123", "Dinheiro", "1.234,56", "17/12/2026"}}));
    EXPECT_TRUE(receber().empty());
}

TEST(Lancafina, MetodoReceberDaUmaContaAbertaENenhumCredito) {
    test::Ambiente amb;
    lancafina("000123", "", {{"FIADO", "80,00"}});
    EXPECT_TRUE(livro().empty());
    EXPECT_EQ(receber(), Linhas({{"000001", "17/12/2026", "Receber", "000123", "80,00", "Consumidor", "", "", "", "0", "",
                                 "Venda - 000123"}}));
}

TEST(Lancafina, DoisMetodosDeCadaLadoDaoCodigosSeguidos) {
    test::Ambiente amb;
    formas({{"Pix", "Caixa"}, {"Boleto", "Receber"}});
    {
        Db db = Db::open(arq::cavoro7());
        db.insert("cada", {{"cd", "000041"}, {"a2", "Recebido"}, {"a3", "X"}});
    }
    const Postagem p = lancafina("000007", "José D'Ávila",
                                 {{"Dinheiro", "10,00"}, {"FIADO", "20,00"}, {"Pix", "5,00"}, {"Boleto", "30,00"}});
    EXPECT_EQ(p.caixa, QStringList({"000001", "000002"}));
    EXPECT_EQ(p.receber, QStringList({"000042", "000043"}));
    const Linhas c = receber();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[1].mid(3, 3), QStringList({"000007", "20,00", "José D'Ávila"}));
    EXPECT_EQ(c[2].mid(3, 3), QStringList({"000007", "30,00", "José D'Ávila"}));
    EXPECT_EQ(livro()[1][4], "Pix");
}

TEST(Lancafina, OutrosCreditosMetodosSemLinhaEValoresVaziosOuZeroNaoLancam) {
    test::Ambiente amb;
    formas({{"Cheque", "Banco"}, {"Vale", "caixa"}});
    const Postagem p = lancafina("000009", "Ana",
                                 {{"Cheque", "10,00"}, {"Vale", "10,00"}, {"Cartão", "10,00"}, {"Dinheiro", ""},
                                  {"FIADO", "0,00"}});
    EXPECT_TRUE(p.caixa.isEmpty());
    EXPECT_TRUE(p.receber.isEmpty());
    EXPECT_TRUE(livro().empty());
    EXPECT_TRUE(receber().empty());
}

TEST(Lancafina, VendaRegravadaDeixaSoOsLancamentosNovos) {
    test::Ambiente amb;
    formas({{"Pix", "Caixa"}});
    lancafina("000123", "Maria", {{"Dinheiro", "50,00"}, {"FIADO", "50,00"}});
    lancafina("000124", "Pedro", {{"Dinheiro", "7,00"}, {"FIADO", "3,00"}});
    // Re-saved with other methods and another client: the old credit and receivable both go.
    fixaRelogio(QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
    const Postagem p = lancafina("000123", "Joana", {{"Pix", "60,00"}, {"FIADO", "20,00"}, {"FIADO", "20,00"}});
    EXPECT_EQ(p.removidosCaixa, 1);
    EXPECT_EQ(p.removidosReceber, 1);
    EXPECT_EQ(livro(), Linhas({{"000002", "CRÉDITO", "Venda - 000124", "000124", "Dinheiro", "7,00", "17/12/2026"},
                               {"000003", "CRÉDITO", "Venda - 000123", "000123", "Pix", "60,00", "18/12/2026"}}));
    EXPECT_EQ(receber(),
              Linhas({{"000002", "17/12/2026", "Receber", "000124", "3,00", "Pedro", "", "", "", "0", "", "Venda - 000124"},
                      {"000003", "18/12/2026", "Receber", "000123", "20,00", "Joana", "", "", "", "0", "", "Venda - 000123"},
                      {"000004", "18/12/2026", "Receber", "000123", "20,00", "Joana", "", "", "", "0", "", "Venda - 000123"}}));
    // Posting the same sale again changes nothing but the codes: it is safe to repeat.
    lancafina("000123", "Joana", {{"Pix", "60,00"}, {"FIADO", "20,00"}, {"FIADO", "20,00"}});
    EXPECT_EQ(livro().size(), 2u);
    EXPECT_EQ(receber().size(), 3u);
}

TEST(Lancafina, RegravarNaoApagaUmaContaQuitadaNemOCreditoDaQuitacao) {
    test::Ambiente amb;
    lancafina("000123", "Maria", {{"FIADO", "50,00"}});
    {
        // The receivable is settled and its amount credited to the cash book with the account's
        // own description and document: the same texts a sale's posting carries.
        Db contas = Db::open(arq::cavoro7());
        contas.update("cada", {{"a2", "Recebido"}, {"a8", "17/12/2026"}, {"a9", "50,00"}}, "cd = ?", {"000001"});
        lancacaixa(lancamentoQuitacao("Venda - 000123", "000123", "", "50,00"));
    }
    lancafina("000123", "Maria", {{"Dinheiro", "50,00"}});
    EXPECT_EQ(livro(), Linhas({{"000001", "CRÉDITO", "Venda - 000123", "000123", "", "50,00", "17/12/2026"},
                               {"000002", "CRÉDITO", "Venda - 000123", "000123", "Dinheiro", "50,00", "17/12/2026"}}));
    ASSERT_EQ(receber().size(), 1u);
    EXPECT_EQ(receber()[0][2], "Recebido");
}

TEST(Lancafina, UmaFalhaNoMeioNaoDeixaNadaPelaMetade) {
    test::Ambiente amb;
    lancafina("000123", "Maria", {{"Dinheiro", "50,00"}, {"FIADO", "50,00"}});
    const Linhas caixaAntes = livro(), contasAntes = receber();

    // An amount that is no number refuses the posting before anything is written.
    EXPECT_THROW(lancafina("000123", "Maria", {{"Dinheiro", "60,00"}, {"FIADO", "abc"}}), DbError);
    EXPECT_EQ(livro(), caixaAntes);
    EXPECT_EQ(receber(), contasAntes);
    EXPECT_THROW(lancafina("", "Maria", {{"Dinheiro", "60,00"}}), DbError);

    // The receivables file refuses the write after the removals and the cash-book credit were made.
    {
        Db db = Db::open(arq::cavoro7());
        db.exec("CREATE TRIGGER falha BEFORE INSERT ON cada BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    }
    EXPECT_THROW(lancafina("000123", "Maria", {{"Dinheiro", "60,00"}, {"FIADO", "40,00"}}), DbError);
    EXPECT_EQ(livro(), caixaAntes);
    EXPECT_EQ(receber(), contasAntes);
    {
        Db db = Db::open(arq::cavoro7());
        db.exec("DROP TRIGGER falha");
    }
    lancafina("000123", "Maria", {{"Dinheiro", "60,00"}, {"FIADO", "40,00"}});
    EXPECT_EQ(livro().size(), 1u);
    EXPECT_EQ(livro()[0][5], "60,00");
    EXPECT_EQ(receber().size(), 1u);
    EXPECT_EQ(receber()[0][4], "40,00");
}

TEST(Lancafina, NaUnidadeDoChamadorNadaValeAntesDoCommitDela) {
    test::Ambiente amb;
    const Db formasDb = Db::open(arq::cavoro10());
    {
        UnidadeDeTrabalho uow({&arq::cavoro18(), &arq::cavoro7()});
        lancafina(uow, formasDb, "000001", "Ana", {{"Dinheiro", "1,00"}, {"FIADO", "2,00"}}, false);
        // The caller's save fails later: everything goes back.
    }
    EXPECT_TRUE(livro().empty());
    EXPECT_TRUE(receber().empty());
    {
        UnidadeDeTrabalho uow({&arq::cavoro18(), &arq::cavoro7()});
        lancafina(uow, formasDb, "000001", "Ana", {{"Dinheiro", "1,00"}, {"FIADO", "2,00"}}, false);
        uow.commit();
    }
    EXPECT_EQ(livro().size(), 1u);
    EXPECT_EQ(receber().size(), 1u);
    // A new sale under a number that already has postings removes none; a re-save replaces them.
    {
        UnidadeDeTrabalho uow({&arq::cavoro18(), &arq::cavoro7()});
        const Postagem p = lancafina(uow, formasDb, "000001", "Ana", {{"Dinheiro", "5,00"}}, false);
        EXPECT_EQ(p.removidosCaixa + p.removidosReceber, 0);
        uow.commit();
    }
    EXPECT_EQ(livro().size(), 2u);
    {
        UnidadeDeTrabalho uow({&arq::cavoro18(), &arq::cavoro7()});
        const Postagem p = lancafina(uow, formasDb, "000001", "Ana", {{"Dinheiro", "7,00"}}, true);
        EXPECT_EQ(p.removidosCaixa, 2);
        EXPECT_EQ(p.removidosReceber, 1);
        uow.commit();
    }
    ASSERT_EQ(livro().size(), 1u);
    EXPECT_EQ(livro()[0][5], "7,00");
    EXPECT_TRUE(receber().empty());
}

TEST(Lancafina, PagamentoDeOrdemDeServico) {
    test::Ambiente amb;
    const Db formasDb = Db::open(arq::cavoro10());
    UnidadeDeTrabalho uow({&arq::cavoro18(), &arq::cavoro7()});
    lancaServico(uow, formasDb, "000045", "Maria", {{"Dinheiro", "30,00"}, {"FIADO", "70,00"}});
    uow.commit();
    EXPECT_EQ(livro(), Linhas({{"000001", "CRÉDITO", "Serviço - 000045", "000045", "Dinheiro", "30,00", "17/12/2026"}}));
    EXPECT_EQ(receber(), Linhas({{"000001", "17/12/2026", "Receber", "000045", "70,00", "Maria", "", "", "", "0", "",
                                 "Serviço - 000045"}}));
}

// An older file holds the order's open receivable's code on José's receivable too: paying the order
// again with another amount owed replaces the order's receivable and leaves José's as it was.
TEST(Lancafina, OrdemPagaDeNovoSoTiraASuaPropriaConta) {
    test::Ambiente amb;
    const Db formasDb = Db::open(arq::cavoro10());
    {
        UnidadeDeTrabalho uow({&arq::cavoro18(), &arq::cavoro7()});
        lancaServico(uow, formasDb, "000045", "Maria", {{"FIADO", "70,00"}});
        uow.commit();
    }
    Db contas = Db::open(arq::cavoro7());
    contas.insert("cada", {{"cd", "000001"}, {"A1", "10/12/2026"}, {"A2", "Receber"}, {"A3", "NF 9"}, {"A4", "500,00"},
                           {"A5", "José"}, {"A11", "Parcela 1"}});
    // José's receivable open in its editor: the order's deletion is not its own.
    const Carimbo deJose =
        Carimbo::daLinha(contas, "cada", "cd", contas.scalar("SELECT rowid FROM cada WHERE A5 = 'José'").toLongLong());
    bool limpou = false;
    ObservacaoApagados editor(deJose, [&] { limpou = true; });
    UnidadeDeTrabalho uow({&arq::cavoro18(), &arq::cavoro7()});
    const Postagem p = lancaServico(uow, formasDb, "000045", "Maria", {{"FIADO", "40,00"}}, {{"FIADO", "70,00"}});
    uow.commit();
    EXPECT_EQ(p.removidosReceber, 1);
    EXPECT_FALSE(limpou);
    EXPECT_EQ(receber(), Linhas({{"000001", "10/12/2026", "Receber", "NF 9", "500,00", "José", "", "", "", "", "", "Parcela 1"},
                                 {"000002", "17/12/2026", "Receber", "000045", "40,00", "Maria", "", "", "", "0", "",
                                  "Serviço - 000045"}}));
}
