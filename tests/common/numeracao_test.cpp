// A number the program gave is never given again: for every numbered record, after the program's
// deletion of the last one and after a deletion made by hand in SQL; a file of an earlier version
// (no kept mark) starts from its highest code, and the appointments keep the mark they had; two
// copies of the program saving and deleting sales and orders never give one number twice.
#include "accounts/arquivos.h"
#include "accounts/contas.h"
#include "agenda/agenda_regras.h"
#include "agenda/arquivos.h"
#include "cash/arquivos.h"
#include "cash/caixa_dia.h"
#include "cash/caixa_regras.h"
#include "cash/recibo_regras.h"
#include "catalogue/arquivos.h"
#include "catalogue/produtos.h"
#include "catalogue/servicos.h"
#include "common/cadastro.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "orders/arquivos.h"
#include "orders/pedido_regras.h"
#include "registers/arquivos.h"
#include "sales/arquivos.h"
#include "sales/venda_grava.h"
#include "sales/venda_pesquisa_regras.h"
#include "service_orders/arquivos.h"
#include "service_orders/ordemdeservico_regras.h"
#include "settings/arquivos.h"
#include "settings/usuarios.h"
#include "stock/arquivos.h"
#include "stock/estoque_regras.h"
#include "testkit/testkit.h"
#include "testkit/vendas_inteiras.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

struct Numerado {
    const char* nome;
    std::function<QString()> cria;
    std::function<void(const QString&)> apaga;
    // Where the number is stored: a deletion by hand removes these rows.
    std::vector<std::pair<const FileLayout*, QString>> linhas;  // file, "table.column"
};

int serie = 0;

QString seis(qint64 n) { return QString::number(n).rightJustified(6, u'0'); }

std::vector<std::pair<const FileLayout*, QString>> em(const FileLayout& l, const char* coluna) {
    return {{&l, QString::fromLatin1(coluna)}};
}

contas::Conta conta() {
    contas::Conta c;
    c.vencimento = "20/12/2026";
    c.valor = "10,00";
    c.status = QString();  // open, in either ledger
    c.descritivo = "Conta";
    c.nome = "Ana";
    return c;
}

pedidos::Pedido pedido() {
    pedidos::Pedido p;
    p.D1 = "17/12/2026";
    p.OO[1] = "01- Emitido";
    p.OO[2] = "JOSÉ";
    p.OO[3] = "Ana";
    p.itens = {*pedidos::item("1", "Tijolo", "000001", "UN", "10,00")};
    p.V2 = p.V4 = "10,00";
    return p;
}

QString novoPedido() {
    pedidos::Pedido p = pedido();
    return pedidos::grava(p);
}

QString novaVenda(unsigned semente) {
    const auto [v, f] = test::vendaDeVinteLinhas(semente);
    return gravaVenda(v, f).numero;
}

std::vector<Numerado> numerados() {
    return {
        {"cliente", [] { return gravaRegistro(arq::cavoro2(), {}, {{"A1", "Ana"}}); },
         [](const QString& cd) { apagaRegistro(arq::cavoro2(), test::linhaListada(arq::cavoro2(), cd)); }, em(arq::cavoro2(), "cd")},
        {"fornecedor", [] { return gravaRegistro(arq::cavoro3(), {}, {{"A1", "Casa"}}); },
         [](const QString& cd) { apagaRegistro(arq::cavoro3(), test::linhaListada(arq::cavoro3(), cd)); }, em(arq::cavoro3(), "cd")},
        {"produto", [] { Produto p; p.a3 = QStringLiteral("Caneta %1").arg(++serie); return gravaProduto(p); },
         [](const QString& cd) { apagaProduto(cd); }, em(arq::cavoro6(), "CD")},
        {"serviço", [] { Servico s; s.a1 = "Conserto"; return gravaServico(s); },
         [](const QString& cd) { apagaServico(cd); }, em(arq::cavoro4(), "cd")},
        {"usuário", [] { Usuario u; u.a1 = QStringLiteral("ANA %1").arg(++serie); return gravaUsuario(u, {{"VENDAS", "ACESSO", "SIM"}}); },
         [](const QString& cd) { apagaUsuario(test::documentoListado(arq::cavoro5(), cd)); }, em(arq::cavoro5(), "cd")},
        {"lançamento do caixa",
         [] { return caixa::lancacaixa({caixa::kCredito, "Café", "", "Dinheiro", "3,50"}); },
         [](const QString& cd) { Db livro = Db::open(arq::cavoro18()); caixa::apagaLancamento(livro, test::linhaListada(arq::cavoro18(), cd)); },
         em(arq::cavoro18(), "cd")},
        {"recibo", [] { Carimbo c; return recibo::grava({}, {"10,00", "", "Ana", "", "", "", ""}, c); },
         [](const QString& cd) { apagaRegistro(arq::cavoro9(), test::linhaListada(arq::cavoro9(), cd)); }, em(arq::cavoro9(), "cd")},
        {"conta a receber", [] { return contas::grava(contas::receber(), {}, conta(), contas::Lancar::Nao, Carimbo()).codigo; },
         [](const QString& cd) { contas::apaga(contas::receber(), test::linhaListada(arq::cavoro7(), cd)); }, em(arq::cavoro7(), "cd")},
        {"conta a pagar", [] { return contas::grava(contas::pagar(), {}, conta(), contas::Lancar::Nao, Carimbo()).codigo; },
         [](const QString& cd) { contas::apaga(contas::pagar(), test::linhaListada(arq::cavoro8(), cd)); }, em(contas::pagar().arquivo(), "cd")},
        {"documento de estoque",
         [] {
             estoque::Documento d;
             d.fornecedor = "Papelaria";
             d.linhas = {{"1", "", "Lápis", "1,00", "", "", ""}};
             return estoque::grava(d, "0", QDate(2026, 12, 17)).cd;
         },
         [](const QString& cd) { estoque::apaga(test::documentoListado(arq::cavoro17(), cd)); }, em(arq::cavoro17(), "cd")},
        {"venda", [] { return novaVenda(7); }, [](const QString& nr) { apagaVenda(test::documentoListado(arq::cavoro13(), nr, "doc")); },
         {{&arq::cavoro13(), "doc"}, {&arq::cavoro24(), "nrvenda"}, {&arq::cavoro18(), "DOCUMENTO"}, {&arq::cavoro7(), "A3"}}},
        {"pedido", novoPedido, [](const QString& nr) { pedidos::apaga(test::documentoListado(arq::cavoro70x(), nr, "CD"), true); },
         {{&arq::cavoro70x(), "CD"}, {&arq::cavoro74(), "CD"}, {&arq::cavoro75(), "CD"}}},
        {"ordem de serviço", [] { return os::gravaOrdem({}, {{"A1", "Ana"}}, {}); },
         [](const QString& nr) { os::apagaOrdem(test::documentoListado(arq::cavoro14(), nr), true); }, em(arq::cavoro14(), "cd")},
        {"agendamento",
         [] { return agenda::grava({{}, "17/12/2026", "10:00", "Ana", "", "Visita"}, std::nullopt).gravado.cd; },
         [](const QString& cd) { agenda::apaga(agenda::busca(cd)->carimbo); }, em(arq::cavoro16(), "cd")},
    };
}

void apagaAMao(const Numerado& n, const QString& numero) {
    for (const auto& [arquivo, coluna] : n.linhas)
        Db::open(*arquivo).exec(QStringLiteral("DELETE FROM cada WHERE \"%1\" = ?").arg(coluna), {numero});
}

}  // namespace

TEST(Numeracao, UmNumeroApagadoNuncaEDadoDeNovo) {
    for (const Numerado& n : numerados()) {
        SCOPED_TRACE(n.nome);
        test::Ambiente amb;
        const QString primeiro = n.cria();
        const QString ultimo = n.cria();
        ASSERT_EQ(primeiro.size(), 6);
        ASSERT_GT(ultimo, primeiro);
        // The program's deletion of the last one.
        n.apaga(ultimo);
        const QString depoisDoPrograma = n.cria();
        EXPECT_GT(depoisDoPrograma, ultimo);
        // A deletion by hand, as the sqlite3 tool makes it.
        apagaAMao(n, depoisDoPrograma);
        const QString depoisDaMao = n.cria();
        EXPECT_GT(depoisDaMao, depoisDoPrograma);
        EXPECT_EQ(depoisDaMao.size(), 6);

        // A file of an earlier version has no mark: it starts from its highest stored number.
        apagaAMao(n, depoisDaMao);
        for (const auto& [arquivo, coluna] : n.linhas) Db::open(*arquivo).exec("DELETE FROM numeracao");
        const QString semMarca = n.cria();
        EXPECT_EQ(semMarca, seis(primeiro.toLongLong() + 1));
    }
}

// The appointments' file of the earlier version kept its own mark (a single row `ultimo`): it
// becomes the shared one with its value, and a file of that version gets the mark's table.
TEST(Numeracao, ArquivoDaVersaoAnteriorGuardaAMarcaDaAgenda) {
    test::Ambiente amb;
    {
        QFile vazio(amb.arquivo("cavoro16.Mdb"));
        ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));  // SQLite makes its file at the first statement
    }
    {
        Db velho = Db::openExisting(amb.arquivo("cavoro16.Mdb"));
        velho.exec("CREATE TABLE cada (cd TEXT, data DATETEXT, hora TEXT COLLATE NOCASE, cliente TEXT COLLATE NOCASE, "
                   "fone TEXT COLLATE NOCASE, tarefa LONGTEXT COLLATE NOCASE)");
        velho.exec("CREATE TABLE numeracao (ultimo TEXT)");
        velho.exec("INSERT INTO numeracao (ultimo) VALUES ('000040')");
        velho.exec("INSERT INTO cada (cd, cliente, tarefa) VALUES ('000007', 'Ana', 'x')");
        velho.exec("PRAGMA user_version = 1");
    }
    fechaConexoesGuardadas(amb.pasta());
    EXPECT_EQ(agenda::grava({{}, "17/12/2026", "", "Bia", "", "Visita"}, std::nullopt).gravado.cd, "000041");
    // Every other file of that version starts from its highest code.
    Db::open(arq::cavoro2()).insert("cada", {{"cd", "000012"}, {"A1", "Ana"}});
    EXPECT_EQ(gravaRegistro(arq::cavoro2(), {}, {{"A1", "Bia"}}), "000013");
}

// The child of the test below: sells, takes orders and deletes each right after, writing every
// number it was given to its file.
TEST(Numeracao, FilhoVendeEApaga) {
    const QString pasta = qEnvironmentVariable("CAVORO_TESTE_PASTA_NUMERACAO");
    if (pasta.isEmpty()) GTEST_SKIP() << "run by Numeracao.DuasCopiasNuncaDaoONumeroDuasVezes";
    definePastaPrograma(pasta);
    QFile saida(pasta + "/numeros-" + qEnvironmentVariable("CAVORO_TESTE_QUEM") + ".txt");
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly | QIODevice::Append));
    for (unsigned i = 0; i < 25; ++i) {
        const QString venda = novaVenda(i);
        const QString ped = novoPedido();
        saida.write(("venda " + venda + "\npedido " + ped + "\n").toUtf8());
        saida.flush();
        apagaVenda(test::documentoListado(arq::cavoro13(), venda, "doc"));
        pedidos::apaga(test::documentoListado(arq::cavoro70x(), ped, "CD"), true);
    }
}

TEST(Numeracao, DuasCopiasNuncaDaoONumeroDuasVezes) {
    test::Ambiente amb;
    for (const FileLayout* l : arquivosDoPrograma()) Db::open(*l);  // the copies start on a folder in use
    std::vector<std::unique_ptr<QProcess>> filhos;
    for (const char* quem : {"A", "B"}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CAVORO_TESTE_PASTA_NUMERACAO", amb.pasta());
        env.insert("CAVORO_TESTE_QUEM", quem);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Numeracao.FilhoVendeEApaga"});
        filhos.push_back(std::move(p));
    }
    for (auto& p : filhos) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    QStringList dados;
    for (const char* quem : {"A", "B"}) {
        QFile f(amb.arquivo(QStringLiteral("numeros-%1.txt").arg(quem)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        dados << QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    EXPECT_EQ(dados.size(), 100);
    EXPECT_EQ(QSet<QString>(dados.begin(), dados.end()).size(), dados.size()) << "a number given twice";
}
