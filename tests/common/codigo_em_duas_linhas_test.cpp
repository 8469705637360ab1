// An older file may hold one code of a one-row record on two rows (the earlier system numbered
// without a lock): each row is a record of its own. Every look-up, rewrite and deletion that acts
// on one of them reaches that row alone and leaves the other exactly as it was.
#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "agenda/niver_regras.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "registers/arquivos.h"
#include "service_orders/ordemdeservico_regras.h"
#include "stock/consulta_regras.h"
#include "stock/estoque_regras.h"
#include "testkit/testkit.h"

#include <functional>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

QStringList linha(const FileLayout& arquivo, qint64 rowid) {
    QStringList l;
    const auto r = Db::open(arquivo).first("SELECT * FROM cada WHERE rowid = ?", {rowid});
    if (r)
        for (int i = 0; i < r->size(); ++i) l << r->value(i).toString();
    return l;
}

}  // namespace

TEST(CodigoEmDuasLinhas, CadaCaminhoAlcancaSoASuaLinha) {
    struct Caso {
        const char* nome;
        const FileLayout& arquivo;
        Fields outra, alvo;  // the two rows of code 000007, in the order stored
        // Acts on the target row (its rowid) and tells what it read or wrote there.
        std::function<QString(qint64 alvo)> age;
        QString esperado;
        bool alvoPrimeiro = false;  // a path given the code alone acts on its first row
    };
    const std::vector<Caso> casos{
        {"conta a receber regravada", arq::cavoro7(),
         {{"A5", "Ana"}, {"A4", "100,00"}, {"A2", "Receber"}},
         {{"A5", "Bruno"}, {"A4", "50,00"}, {"A2", "Receber"}},
         [](qint64 alvo) {
             Db db = Db::open(arq::cavoro7());
             receber::regravaConta(db, "000007", receber::contaDaVenda("000010", "Bruno", "60,00"), alvo);
             return db.scalar("SELECT A4 FROM cada WHERE rowid = ?", {alvo}).toString();
         },
         "60,00"},
        {"lançamento de caixa regravado pelo código", arq::cavoro18(),
         {{"tp", caixa::kCredito}, {"DESCRITIVO", "Ana"}, {"valor", "100,00"}},
         {{"tp", caixa::kCredito}, {"DESCRITIVO", "Bruno"}, {"valor", "50,00"}},
         [](qint64 alvo) {
             Db livro = Db::open(arq::cavoro18());
             caixa::regravaLancamento(livro, "000007", {caixa::kDebito, "Bruno", "", "Dinheiro", "55,00"});
             return livro.scalar("SELECT valor FROM cada WHERE rowid = ?", {alvo}).toString();
         },
         "55,00", true},
        {"aniversariante saudado", arq::cavoro2(),
         {{"a1", "Ana"}, {"a3", "1111-1111"}, {"d", "17"}, {"m", "12"}},
         {{"a1", "Bruno"}, {"a3", "2222-2222"}, {"d", "17"}, {"m", "12"}},
         [](qint64) {
             for (const niver::Aniversariante& a : niver::doDia("17", "12"))
                 if (a.nome == "Bruno") return niver::cliente(a.cd, a.carimbo.linha())->fone;
             return QString();
         },
         "2222-2222"},
        {"cliente escolhido para a ordem de serviço", arq::cavoro2(),
         {{"a1", "Ana"}, {"a3", "1111-1111"}},
         {{"a1", "Bruno"}, {"a3", "2222-2222"}},
         [](qint64 alvo) { return os::clienteDeCodigo("000007", alvo)->text("a3"); },
         "2222-2222"},
        {"produto da consulta de preço pelo nome", arq::cavoro6(),
         {{"A3", "Parafuso"}, {"A12", "1,00"}},
         {{"A3", "Prego"}, {"A12", "2,00"}},
         [](qint64) { return consulta::detalhePorNome("prego")->preco1; },
         "2,00"},
        {"produto do documento de estoque pelo nome", arq::cavoro6(),
         {{"A3", "Parafuso"}, {"A10", "0,50"}},
         {{"A3", "Prego"}, {"A10", "0,70"}},
         [](qint64) { return estoque::produtoPorNome("Prego")->custo; },
         "0,70"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        test::Ambiente amb;
        Db db = Db::open(c.arquivo);
        const auto poe = [&](Fields f) {
            f.insert(f.begin(), {"cd", "000007"});
            db.insert("cada", f);
            return db.scalar("SELECT MAX(rowid) FROM cada").toLongLong();
        };
        const qint64 primeira = poe(c.alvoPrimeiro ? c.alvo : c.outra);
        const qint64 segunda = poe(c.alvoPrimeiro ? c.outra : c.alvo);
        const qint64 alvo = c.alvoPrimeiro ? primeira : segunda;
        const qint64 outra = c.alvoPrimeiro ? segunda : primeira;
        const QStringList antes = linha(c.arquivo, outra);
        EXPECT_EQ(c.age(alvo), c.esperado);
        EXPECT_EQ(linha(c.arquivo, outra), antes);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada WHERE cd = '000007'").toInt(), 2);
    }
}
