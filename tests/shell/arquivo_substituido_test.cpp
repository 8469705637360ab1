// A data file put in place while the program runs (a backup put back, a copy of an older version)
// is brought up to date before its first read or write: the figures and saves of the screens that
// read it work on it as after a restart, and no screen shows the engine's text.
#include "apoio_inicio.h"
#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "catalogue/arquivos.h"
#include "catalogue/produtos_lista.h"
#include "common/db.h"
#include "common/figuras.h"
#include "sales/arquivos.h"
#include "shell/apoio.h"
#include "shell/totais.h"
#include "stock/arquivos.h"
#include "stock/estoque_regras.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::test;

namespace {

QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escreve(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The file as an earlier version left it: `tira` run on a copy of it, set aside.
QByteArray versaoAnterior(const QString& caminho, const std::vector<QString>& tira) {
    const QString copia = caminho + QStringLiteral(".anterior");
    QFile::remove(copia);
    EXPECT_TRUE(QFile::copy(caminho, copia));
    {
        Db db = Db::openExisting(copia);
        for (const QString& sql : tira) db.exec(sql);
    }
    const QByteArray bytes = conteudo(copia);
    QFile::remove(copia);
    return bytes;
}

// Before the file kept its totals: none of the tables and triggers that keep its sums and counts.
std::vector<QString> semTotaisMantidos(const QString& caminho) {
    std::vector<QString> tira;
    Db db = Db::openExisting(caminho);
    for (const Row& r : db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'")))
        tira.push_back(QStringLiteral("DROP TRIGGER \"%1\"").arg(r.text(QStringLiteral("name"))));
    for (const Row& r : db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name IN "
                                                "('somas_mantidas', 'somas_prontas', 'contagens_mantidas')")))
        tira.push_back(QStringLiteral("DROP TABLE \"%1\"").arg(r.text(QStringLiteral("name"))));
    return tira;
}

struct Figuras {
    QString caixa, vendas, receber, estoque, produtos;
    bool operator==(const Figuras&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Figuras& f) {
    const QStringList l{f.caixa, f.vendas, f.receber, f.estoque, f.produtos};
    return o << l.join(QStringLiteral(" | ")).toStdString();
}

// Every figure the finance menu and the product list show over these files (a failure's text in
// place of the last one).
Figuras figuras() {
    Figuras f;
    try {
        f.caixa = caixa::saldoCaixa().format();
        f.vendas = totalVendas().format();
        f.receber = receber::totalEmAberto().format();
        const ListaProdutos l = listaProdutos(VisaoProdutos::Todos);
        for (const LinhaProduto& p : l.linhas) f.estoque += p.nome + u' ' + p.estoque + u';';
        f.produtos = l.totais + QStringLiteral(" / ") + totalEmEstoque();
    } catch (const DbError& e) {
        f.produtos = e.mensagem;  // the engine's text, which no screen may come to show
    }
    return f;
}

void dados() {
    Db::open(arq::cavoro6()).insert("cada", {{"cd", "000001"}, {"A3", "Caneta"}, {"A10", "1,00"}, {"A12", "2,00"}});
    Db::open(arq::cavoro6()).insert("cada", {{"cd", "000002"}, {"A3", "Lápis"}, {"A10", "0,50"}, {"A12", "1,00"}});
    Db::open(arq::cavoro17()).insert("cada", {{"cd", "000001"}, {"codigo", "000001"}, {"qtda", "10"}, {"operacao", "Entrada"},
                                              {"fornecedor", "Papelaria Sul"}});
    Db::open(arq::cavoro17()).insert("cada", {{"cd", "000001"}, {"codigo", "000002"}, {"qtda", "4"}, {"operacao", "Entrada"},
                                              {"fornecedor", "Papelaria Sul"}});
    Db::open(arq::cavoro13()).insert("cada", {{"doc", "000001"}, {"codigo", "000001"}, {"quantidade", "3"},
                                              {"data", "10/11/2026"}, {"totalorca", "6,00"}});
    Db::open(arq::cavoro18()).insert("cada", {{"tp", "CRÉDITO"}, {"valor", "100,00"}});
    Db::open(arq::cavoro18()).insert("cada", {{"tp", "DÉBITO"}, {"valor", "30,00"}});
    Db::open(arq::cavoro7()).insert("cada", {{"a2", "Receber"}, {"a4", "50,00"}, {"a1", "17/12/2026"}});
}

// An entry of one more pen from the supplier, through the stock document's save.
QString gravaEntrada() {
    try {
        estoque::Documento d;
        d.fornecedor = QStringLiteral("Papelaria Sul");
        d.documento = QStringLiteral("77");
        d.linhas.push_back({QStringLiteral("1"), QStringLiteral("000001"), QStringLiteral("Caneta"), QStringLiteral("1,00")});
        estoque::grava(d, QStringLiteral("0"), QDate(2026, 12, 17));
    } catch (const DbError& e) {
        return e.mensagem;
    } catch (const estoque::Recusa& e) {
        return e.mensagem;
    }
    return {};
}

}  // namespace

TEST(ArquivoSubstituido, VersaoAnteriorPostaNoLugarEhAtualizadaAntesDoPrimeiroUso) {
    const struct {
        const char* caso;
        const FileLayout& (*arquivo)();
        std::function<std::vector<QString>(const QString&)> tira;
    } versoes[] = {
        {"stock file before kept totals", &arq::cavoro17, semTotaisMantidos},
        {"sales file before kept totals", &arq::cavoro13, semTotaisMantidos},
        {"cash file before kept totals", &arq::cavoro18, semTotaisMantidos},
        {"receivables before kept totals", &arq::cavoro7, semTotaisMantidos},
        {"stock file before the supplier's name key",
         &arq::cavoro17,
         [](const QString&) {
             return std::vector<QString>{QStringLiteral("DROP INDEX ix_cada_fornecedor_n"),
                                         QStringLiteral("ALTER TABLE cada DROP COLUMN fornecedor_n")};
         }},
    };
    const struct {
        const char* modo;
        bool apaga;  // deleted first (a new file on disk), or written over where it is
    } modos[] = {{"cp over it", false}, {"deleted and copied in", true}};
    for (const auto& v : versoes)
        for (const auto& m : modos) {
            SCOPED_TRACE(std::string(v.caso) + ", " + m.modo);
            Shell t;
            Registro reg;
            dados();
            const Figuras antes = figuras();  // the running program has read every file
            ASSERT_EQ(antes, (Figuras{"70,00", "6,00", "50,00", "Caneta 7;Lápis 4;", antes.produtos}));
            ASSERT_EQ(gravaEntrada(), "");
            const Figuras gravado = figuras();
            ASSERT_EQ(gravado.estoque, "Caneta 8;Lápis 4;");

            const QString caminho = t.amb.arquivo(v.arquivo().fileName);
            const QByteArray velho = versaoAnterior(caminho, v.tira(caminho));
            // A copy made by hand comes well after the program's last look at the file.
            QThread::msleep(20);
            if (m.apaga) ASSERT_TRUE(QFile::remove(caminho));
            escreve(caminho, velho);

            EXPECT_EQ(figuras(), gravado);
            financeiro& f = form<financeiro>();
            aguardaFiguras();
            EXPECT_EQ(f.N3->text(), "70,00");
            EXPECT_EQ(f.n4->text(), "6,00");
            EXPECT_EQ(gravaEntrada(), "");
            EXPECT_EQ(figuras().estoque, "Caneta 9;Lápis 4;");
            EXPECT_EQ(Db::open(arq::cavoro17())
                          .scalar("SELECT COUNT(*) FROM cada WHERE fornecedor_n IS NOT NULL AND fornecedor_n <> ''")
                          .toInt(),
                      4);
            EXPECT_TRUE(t.dialogos().mensagens.empty()) << t.dialogos().ultima().toStdString();
        }
}

// An older copy of the same size put in place at once after the program took another copy of the
// file: brought up to date though neither its identity nor its size changed and almost no time passed.
TEST(ArquivoSubstituido, CopiaPostaLogoAposOutraDoMesmoTamanho) {
    Shell t;
    Registro reg;
    dados();
    const Figuras antes = figuras();
    const QString caminho = t.amb.arquivo(arq::cavoro17().fileName);
    fechaConexoesGuardadas(QFileInfo(caminho).absolutePath());
    const QByteArray atual = conteudo(caminho);
    const QByteArray velho = versaoAnterior(caminho, semTotaisMantidos(caminho));
    ASSERT_EQ(velho.size(), atual.size());
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        escreve(caminho, atual);
        ASSERT_EQ(figuras(), antes);
        escreve(caminho, velho);
        ASSERT_EQ(figuras(), antes);
    }
    EXPECT_TRUE(t.dialogos().mensagens.empty()) << t.dialogos().ultima().toStdString();
}
