// The two ledgers' save rules without a window: the checks and their order, and a settlement
// posted to the cash book once (a re-save finds the posting, marked or made before the marks).
#include "accounts/arquivos.h"
#include "accounts/contas.h"
#include "accounts/lancafina.h"
#include "cash/formas_regras.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "common/clock.h"
#include "orders/pedido_regras.h"
#include "stock/estoque_regras.h"
#include "testkit/testkit.h"

#include <functional>
#include <random>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::contas;

namespace {

contas::Conta quitada(const TipoConta& t) {
    return {"20/12/2026", "150,00", "NF 12", t.quitada, "Parcela 1", "José", "", "17/12/2026", "150,00", "778899", ""};
}

int lancamentos() { return Db::open(arq::cavoro18()).scalar("SELECT COUNT(*) FROM cada").toInt(); }

}  // namespace

TEST(Contas, ChecksInTheirOrderAndASettledAccountNeedsTheAmountSettled) {
    test::Ambiente amb;
    struct Caso {
        QString valor, nome;
        bool quitada;
        QString quitado;
        Recusa recusa;
    };
    for (const TipoConta* t : {&receber(), &pagar()}) {
        for (const Caso& c : {Caso{"0,00", "", true, "", Recusa::Valor}, Caso{"", "Ana", false, "", Recusa::Valor},
                              Caso{",", "Ana", false, "", Recusa::Valor}, Caso{"10,00", "", true, "", Recusa::Nome},
                              Caso{"10,00", "Ana", true, "0,00", Recusa::ValorQuitado},
                              Caso{"10,00", "Ana", true, "", Recusa::ValorQuitado},
                              Caso{"10,00", "Ana", true, "10,00", Recusa::Nenhuma},
                              Caso{"10,00", "Ana", false, "0,00", Recusa::Nenhuma}}) {
            Conta conta;
            conta.valor = c.valor;
            conta.nome = c.nome;
            conta.status = c.quitada ? t->quitada : t->aberta;
            conta.valorQuitado = c.quitado;
            EXPECT_EQ(confere(*t, conta), c.recusa) << qPrintable(c.valor + "/" + c.nome + "/" + conta.status + "/" + c.quitado);
        }
    }
}

// The status is one of the ledger's two words: the whole word before a longer one it begins
// ("Paga" is never "Pagar"), any case and accents; a text that names neither is refused by the
// checks and by the save, never stored as the open word.
TEST(Contas, StatusForaDaListaERecusado) {
    test::Ambiente amb;
    struct Caso {
        const TipoConta& t;
        QString texto;
        std::optional<QString> status;
    };
    for (const Caso& c : {Caso{pagar(), "Paga", "Paga"}, Caso{pagar(), "PAGA", "Paga"}, Caso{pagar(), "pagar", "Pagar"},
                          Caso{pagar(), "", "Pagar"}, Caso{pagar(), "Pag", std::nullopt}, Caso{receber(), "recebido", "Recebido"},
                          Caso{receber(), "Receb", std::nullopt}, Caso{receber(), "quitado", std::nullopt}})
        EXPECT_EQ(normalizaStatus(c.t, c.texto), c.status) << c.texto.toStdString();
    Conta conta;
    conta.valor = "10,00";
    conta.nome = "Ana";
    conta.status = "quitado";
    EXPECT_EQ(confere(receber(), conta), Recusa::Status);
    EXPECT_THROW(grava(receber(), QString(), conta, Lancar::Nao, Carimbo()), ForaDaLista);
    EXPECT_EQ(Db::open(arq::cavoro7()).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
    conta.status = "paga";
    const Gravacao g = grava(pagar(), QString(), conta, Lancar::Nao, Carimbo());
    EXPECT_EQ(Db::open(arq::cavoro8()).scalar("SELECT a2 FROM cada WHERE cd = ?", {g.codigo}).toString(), "Paga");
}

TEST(Contas, ASettlementIsPostedOnceUnlessTheUserSaysAgain) {
    test::Ambiente amb;
    for (const TipoConta* t : {&receber(), &pagar()}) {
        Db::open(arq::cavoro18()).exec("DELETE FROM cada");
        const Conta c = quitada(*t);
        const Gravacao g = grava(*t, {}, c, Lancar::SeNaoLancada, {});
        ASSERT_FALSE(g.jaLancada);
        EXPECT_EQ(lancamentos(), 1);
        const Db livro = Db::open(arq::cavoro18());
        EXPECT_EQ(livro.scalar("SELECT tp FROM cada").toString(), t->credito ? caixa::kCredito : caixa::kDebito);
        EXPECT_EQ(livro.scalar("SELECT conta FROM cada").toString(), g.codigo);

        // Saved again with the description changed: the posting is found, nothing is written.
        const auto ja = lancada(*t, g.codigo, c);
        ASSERT_TRUE(ja);
        EXPECT_EQ(ja->data, QDate(2026, 12, 17));
        EXPECT_EQ(perguntaJaLancada(*t, *ja),
                  t->credito ? "O caixa já tem o crédito desta conta: R$ 150,00 em 17/12/2026. Deseja créditar o caixa de novo?"
                             : "O caixa já tem o débito desta conta: R$ 150,00 em 17/12/2026. Deseja debitar o caixa de novo?");
        Conta mudada = c;
        mudada.descritivo = "Parcela 1 de 3";
        const Gravacao outra = grava(*t, g.codigo, mudada, Lancar::SeNaoLancada, g.carimbo);
        ASSERT_TRUE(outra.jaLancada);
        EXPECT_EQ(outra.jaLancada->codigo, ja->codigo);
        EXPECT_EQ(lancamentos(), 1);
        EXPECT_EQ(le(*t, g.codigo)->descritivo, "Parcela 1");
        // Without posting the account is saved; told and answering yes, a second posting.
        const Gravacao g2 = grava(*t, g.codigo, mudada, Lancar::Nao, g.carimbo);
        EXPECT_EQ(g2.codigo, g.codigo);
        EXPECT_EQ(le(*t, g.codigo)->descritivo, "Parcela 1 de 3");
        grava(*t, g.codigo, mudada, Lancar::DeNovo, g2.carimbo);
        EXPECT_EQ(lancamentos(), 2);
        // Another account of the same texts is not taken for this one.
        EXPECT_FALSE(lancada(*t, {}, c));
        EXPECT_FALSE(grava(*t, {}, c, Lancar::SeNaoLancada, {}).jaLancada);
        EXPECT_EQ(lancamentos(), 3);
    }
}

TEST(Contas, APostingMadeBeforeTheBookMarkedThemIsFoundForASettledAccount) {
    test::Ambiente amb;
    const TipoConta& t = receber();
    const Conta c = quitada(t);
    const Gravacao g = grava(t, {}, c, Lancar::Nao, {});
    const QString cd = g.codigo;
    // The credit as an earlier version wrote it: no mark, no account code.
    caixa::lancacaixa(caixa::lancamentoQuitacao("Parcela 1", "NF 12", "778899", "150,00"));
    ASSERT_TRUE(lancada(t, cd, c));
    EXPECT_TRUE(grava(t, cd, c, Lancar::SeNaoLancada, g.carimbo).jaLancada);
    // The same texts while the stored account is still open: this is its first settlement.
    Conta aberta = c;
    aberta.status = t.aberta;
    const Gravacao g2 = grava(t, cd, aberta, Lancar::Nao, g.carimbo);
    EXPECT_FALSE(lancada(t, cd, c));
    EXPECT_FALSE(grava(t, cd, c, Lancar::SeNaoLancada, g2.carimbo).jaLancada);
    EXPECT_EQ(lancamentos(), 2);
}

// A settled and posted account deleted, and another account stored under its code: settling the
// new one finds no posting of its own and posts it; the deleted account's posting stays in the book.
TEST(Contas, ADeletedAccountsPostingIsNeverTakenForTheNextAccountOfItsCode) {
    test::Ambiente amb;
    for (const TipoConta* t : {&receber(), &pagar()}) {
        Db::open(arq::cavoro18()).exec("DELETE FROM cada");
        const Gravacao velha = grava(*t, {}, quitada(*t), Lancar::SeNaoLancada, {});
        ASSERT_EQ(lancamentos(), 1);
        apaga(*t, velha.carimbo);
        // The new account under the same code (by the numbering of old, or by hand), still open.
        Conta nova{"22/12/2026", "150,00", "NF 30", t->aberta, "Parcela 1", "Maria", "", "", "0,00", "", ""};
        Db::open(t->arquivo()).insert("cada", {{"cd", velha.codigo}, {"A1", "22/12/2026"}, {"A4", "150,00"},
                                               {"A3", "NF 30"}, {"A2", t->aberta}, {"A5", "Maria"},
                                               {"A11", "Parcela 1"}, {"A9", "0,00"}});
        Carimbo carregada;
        ASSERT_TRUE(le(*t, velha.codigo, &carregada));
        nova.status = t->quitada;
        nova.quitadoEm = "17/12/2026";
        nova.valorQuitado = "150,00";
        EXPECT_FALSE(lancada(*t, velha.codigo, nova));
        const Gravacao g = grava(*t, velha.codigo, nova, Lancar::SeNaoLancada, carregada);
        EXPECT_FALSE(g.jaLancada);
        EXPECT_EQ(lancamentos(), 2);
        EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT COUNT(*) FROM cada WHERE conta = ?", {velha.codigo}).toInt(), 1);
        EXPECT_TRUE(lancada(*t, velha.codigo, nova));  // now its own posting
    }
}

// A file of an earlier version: no numbering mark, account 000001 stored, and the book keeping
// the settlement of account 000002, deleted since without unmarking it. Every writer of a new
// account numbers it above 000002, so settling it finds no posting and posts without asking.
TEST(Contas, ANewAccountOfAnEarlierFileIsNumberedAboveTheCodesOfTheBooksPostings) {
    test::Ambiente amb;
    struct Escritor {
        const char* nome;
        const TipoConta& t;
        std::function<QString()> nova;
    };
    const std::vector<Escritor> escritores{
        {"editor, a receber", receber(), [] { return grava(receber(), {}, quitada(receber()), Lancar::Nao, {}).codigo; }},
        {"editor, a pagar", pagar(), [] { return grava(pagar(), {}, quitada(pagar()), Lancar::Nao, {}).codigo; }},
        {"venda", receber(),
         [] {
             Db formas = Db::open(arq::cavoro10());
             formas::gravaForma(formas, "Boleto", "Receber");
             return caixa::lancafina("000009", "José", {{"Boleto", "150,00"}}).receber.value(0);
         }},
        {"pedido", receber(),
         [] {
             pedidos::Pedido p;
             p.OO[3] = "José";
             p.itens = {*pedidos::item("1", "Tijolo", "000001", "UN", "150,00")};
             p.V2 = p.V4 = "150,00";
             p.parcelas = {pedidos::parcela("20/12/2026", "150", "Entrada", pedidos::kReceber)};
             pedidos::grava(p);
             return Db::open(arq::cavoro7()).scalar("SELECT cd FROM cada WHERE A11 = 'Obra: José'").toString();
         }},
        {"documento de estoque", pagar(),
         [] {
             estoque::lancaPagamento("Atacado", "NF 30", {{estoque::kContasAPagar, "20/12/2026", "150,00"}}, true, nullptr);
             return Db::open(arq::cavoro8()).scalar("SELECT cd FROM cada WHERE A3 = 'NF 30'").toString();
         }},
    };
    for (const Escritor& e : escritores) {
        SCOPED_TRACE(e.nome);
        Db contas = Db::open(e.t.arquivo());
        contas.exec("DELETE FROM cada");
        contas.exec("DELETE FROM numeracao");
        contas.insert("cada", {{"cd", "000001"}, {"A2", e.t.aberta}, {"A4", "10,00"}, {"A5", "Ana"}});
        Db livro = Db::open(arq::cavoro18());
        livro.exec("DELETE FROM cada");
        caixa::Lancamento velho = e.t.credito ? caixa::lancamentoQuitacao("Parcela 1", "NF 12", "778899", "150,00")
                                              : caixa::lancamentoPagamento("Parcela 1", "NF 12", "778899", "150,00");
        velho.origem = e.t.origem;
        velho.conta = "000002";
        caixa::lancacaixa(livro, velho);

        const QString cd = e.nova();
        EXPECT_EQ(cd, "000003");
        Carimbo carregada;
        ASSERT_TRUE(le(e.t, cd, &carregada));
        const Gravacao g = grava(e.t, cd, quitada(e.t), Lancar::SeNaoLancada, carregada);
        EXPECT_FALSE(g.jaLancada);
        EXPECT_EQ(lancamentos(), 2);
    }
}

namespace {

// An older file: one code on two accounts, Ana's 100,00 and Bruno's 50,00, both open. Returns
// their rows.
std::pair<qint64, qint64> duasContasNoCodigo(const TipoConta& t) {
    Db db = Db::open(t.arquivo());
    const auto poe = [&](const char* nome, const char* valor) {
        db.insert("cada", {{"cd", "000007"}, {"A1", "20/12/2026"}, {"A4", valor}, {"A3", "NF 7"}, {"A2", t.aberta},
                           {"A5", nome}, {"A11", QString("Conta de ") + nome}, {"A9", "0,00"}});
        return db.scalar("SELECT MAX(rowid) FROM cada").toLongLong();
    };
    const qint64 ana = poe("Ana", "100,00");
    return {ana, poe("Bruno", "50,00")};
}

// The account of that row settled in full, as its editor saves it.
Conta quitadaDaLinha(const TipoConta& t, qint64 linha, Carimbo& carimbo) {
    Conta c = *le(t, "000007", &carimbo, linha);
    c.status = t.quitada;
    c.quitadoEm = "17/12/2026";
    c.valorQuitado = c.valor;
    return c;
}

}  // namespace

// Settling one of two accounts of a code never finds the other's posting: not while it is stored,
// not once it was deleted, and a posting of an earlier version (which names only the code) answers
// for neither while both hold the code.
TEST(Contas, APostingAnswersOnlyForTheAccountRowItWasMadeFor) {
    for (const TipoConta* t : {&receber(), &pagar()}) {
        for (const char* caso : {"Bruno guardado", "Bruno apagado"}) {
            SCOPED_TRACE(std::string(qPrintable(t->titulo)) + " / " + caso);
            test::Ambiente amb;
            const auto [ana, bruno] = duasContasNoCodigo(*t);
            Carimbo deBruno, deAna;
            const Conta b = quitadaDaLinha(*t, bruno, deBruno);
            const Gravacao gb = grava(*t, "000007", b, Lancar::SeNaoLancada, deBruno);
            ASSERT_FALSE(gb.jaLancada);
            ASSERT_EQ(lancamentos(), 1);
            if (std::string(caso) == "Bruno apagado") apaga(*t, gb.carimbo);

            const Conta a = quitadaDaLinha(*t, ana, deAna);
            EXPECT_FALSE(lancada(*t, "000007", a, ana));
            const Gravacao ga = grava(*t, "000007", a, Lancar::SeNaoLancada, deAna);
            EXPECT_FALSE(ga.jaLancada);
            EXPECT_EQ(lancamentos(), 2);
            EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT valor FROM cada WHERE contalinha = ?", {ana}).toString(), "100,00");
            // Each row now finds its own posting, and only it.
            const auto jaDeAna = lancada(*t, "000007", a, ana);
            ASSERT_TRUE(jaDeAna);
            EXPECT_EQ(jaDeAna->valor, "100,00");
            if (std::string(caso) == "Bruno guardado") EXPECT_EQ(lancada(*t, "000007", b, bruno)->valor, "50,00");
        }
    }
}

TEST(Contas, APostingOfAnEarlierVersionAnswersOnlyWhereOneRowHoldsTheCode) {
    const TipoConta& t = receber();
    test::Ambiente amb;
    const auto [ana, bruno] = duasContasNoCodigo(t);
    caixa::Lancamento velho = caixa::lancamentoQuitacao("Conta de Bruno", "NF 7", "", "50,00");
    velho.origem = t.origem;
    velho.conta = "000007";
    caixa::lancacaixa(velho);
    // And Ana's credit as a version before the marks wrote it, Ana stored as settled.
    caixa::lancacaixa(caixa::lancamentoQuitacao("Conta de Ana", "NF 7", "55", "100,00"));
    Db::open(t.arquivo()).exec("UPDATE cada SET a2 = ?, a9 = '100,00', A10 = '55' WHERE rowid = ?", {t.quitada, ana});
    Carimbo deAna, deBruno;
    EXPECT_FALSE(lancada(t, "000007", quitadaDaLinha(t, ana, deAna), ana));
    EXPECT_FALSE(lancada(t, "000007", quitadaDaLinha(t, bruno, deBruno), bruno));
    // One row left for the code: the reading of an earlier version holds again.
    Db::open(t.arquivo()).exec("DELETE FROM cada WHERE rowid = ?", {bruno});
    const auto deAnaSo = lancada(t, "000007", quitadaDaLinha(t, ana, deAna), ana);
    ASSERT_TRUE(deAnaSo);
    EXPECT_EQ(deAnaSo->valor, "50,00");  // the marked one comes first
    Db::open(arq::cavoro18()).exec("DELETE FROM cada WHERE origem IS NOT NULL");
    EXPECT_EQ(lancada(t, "000007", quitadaDaLinha(t, ana, deAna), ana)->valor, "100,00");
}
// The list's totals line of every account and of a period of due dates, read from the sums the
// file keeps, equals the listing of every row after any mix of writes (statuses in other cases or
// none, dates with a time, in another stored form or none, amounts with a third decimal or in
// another form), by Db::insert, raw statements and a unit of work.
TEST(Contas, TotalsLineEqualsTheListedRowsAfterAnyWrite) {
    test::Ambiente amb;
    std::mt19937 rng(11);
    const auto um = [&](const auto& lista) { return lista[size_t(rng() % lista.size())]; };
    const std::vector<QVariant> valores{"150,00", "1.234,56", "0,005", "2,3449", "1,995", "12", "abc", "", QVariant(), QVariant(7)};
    const std::vector<QVariant> dias{QDate(2026, 12, 1), QDate(2026, 12, 2), QDate(2026, 12, 3), QDate(2026, 11, 30),
                                     QDateTime(QDate(2026, 12, 2), QTime(10, 0)), "2026-12-03 08:00:00", "02/12/2026", "2026-12", QVariant()};
    const std::vector<std::pair<QDate, QDate>> periodos{{QDate(2026, 12, 2), QDate(2026, 12, 2)}, {QDate(2026, 12, 1), QDate(2026, 12, 3)},
                                                        {QDate(2026, 11, 1), QDate(2026, 12, 31)}, {QDate(2027, 1, 1), QDate(2027, 1, 2)}};
    for (const TipoConta* t : {&receber(), &pagar()}) {
        SCOPED_TRACE(t->titulo.toStdString());
        const std::vector<QVariant> situacoes{t->aberta, t->quitada, t->quitada.toUpper(), "", QVariant()};
        const auto raw = [&](Db& db) {
            db.exec("INSERT INTO cada (cd, a1, a2, a4) VALUES (?, ?, ?, ?)",
                    {QString::number(rng() % 9), um(dias), um(situacoes), um(valores)});
        };
        for (int i = 0; i < 120; ++i) {
            if (i % 30 == 29) {
                UnidadeDeTrabalho uow({&t->arquivo()});
                raw(uow[t->arquivo()]);
                uow[t->arquivo()].exec("UPDATE cada SET a2 = ? WHERE rowid % 3 = 0", {um(situacoes)});
                uow.commit();
            } else {
                Db db = Db::open(t->arquivo());
                switch (rng() % 6) {
                case 0:
                case 1: db.insert("cada", {{"cd", QString::number(rng() % 9)}, {"a1", um(dias)}, {"a2", um(situacoes)}, {"a4", um(valores)}}); break;
                case 2: raw(db); break;
                case 3: db.exec("DELETE FROM cada WHERE rowid IN (SELECT rowid FROM cada ORDER BY random() LIMIT 2)"); break;
                case 4: db.update("cada", {{"a4", um(valores)}}, "cd = ?", {QString::number(rng() % 9)}); break;
                case 5: db.exec("UPDATE cada SET a1 = ?, a2 = ? WHERE cd = ?", {um(dias), um(situacoes), QString::number(rng() % 9)}); break;
                }
            }
            ASSERT_EQ(rotuloDeTodas(*t), todas(*t).rotulo(*t)) << "after write " << i;
            for (const auto& [de, ate] : periodos)
                ASSERT_EQ(rotuloDoPeriodo(*t, de, ate), doPeriodo(*t, de, ate).rotulo(*t))
                    << "after write " << i << " " << de.toString(Qt::ISODate).toStdString();
        }
        EXPECT_GT(Db::open(t->arquivo()).scalar("SELECT COUNT(*) FROM cada").toInt(), 20);
    }
}

// A posting of an earlier version names only the code; while two rows hold it, it is nobody's.
// Deleting one of those rows in this program leaves it nobody's: the row left never takes the
// deleted account's credit for its own.
TEST(Contas, DeletingOneOfTwoRowsOfACodeNeverHandsItsEarlierPostingToTheOther) {
    for (const TipoConta* t : {&receber(), &pagar()}) {
        SCOPED_TRACE(qPrintable(t->titulo));
        test::Ambiente amb;
        const auto [ana, bruno] = duasContasNoCodigo(*t);
        // Bruno settled and posted by an earlier version: the posting names the code, no row.
        Db::open(t->arquivo()).exec("UPDATE cada SET a2 = ?, a9 = '50,00' WHERE rowid = ?", {t->quitada, bruno});
        caixa::Lancamento velho = t->credito ? caixa::lancamentoQuitacao("Conta de Bruno", "NF 7", "", "50,00")
                                             : caixa::lancamentoPagamento("Conta de Bruno", "NF 7", "", "50,00");
        velho.origem = t->origem;
        velho.conta = "000007";
        caixa::lancacaixa(velho);
        Carimbo deBruno;
        ASSERT_TRUE(le(*t, "000007", &deBruno, bruno));
        apaga(*t, deBruno);

        Carimbo deAna;
        const Conta a = quitadaDaLinha(*t, ana, deAna);
        EXPECT_FALSE(lancada(*t, "000007", a, ana));
        const Gravacao ga = grava(*t, "000007", a, Lancar::SeNaoLancada, deAna);
        EXPECT_FALSE(ga.jaLancada);
        EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT valor FROM cada WHERE contalinha = ?", {ana}).toString(), "100,00");
    }
}
