// A sale is stored whole or not at all: a saver killed at random moments, one copy saving while
// another deletes on the same folder, and the numbers a new sale takes.
#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "sales/arquivos.h"
#include "sales/venda_grava.h"
#include "sales/venda_pesquisa_regras.h"
#include "testkit/morte.h"
#include "testkit/testkit.h"
#include "testkit/vendas_inteiras.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <fcntl.h>
#include <iostream>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace cavoro;

namespace {

// Every file of a sale made once, before children share the folder.
void preparaPasta() {
    for (const FileLayout* a : {&arq::cavoro13(), &arq::cavoro24(), &arq::cavoro18(), &arq::cavoro7(), &arq::cavoro10(),
                                &arq::cavoro6()})
        Db::open(*a);
}

int numeroDoAmbiente(const char* nome, int padrao) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(nome, &ok);
    return ok && n > 0 ? n : padrao;
}

}  // namespace

// CAVORO_CICLOS_MORTE sets the number of kills (a few hundred by default; 1,000 for a long run).
TEST(VendaDuravel, MortaAQualquerMomentoNenhumaVendaFicaPelaMetade) {
    test::Ambiente amb;
    preparaPasta();
    const int ciclos = numeroDoAmbiente("CAVORO_CICLOS_MORTE", 250);
    std::random_device origem;
    const unsigned semente = origem();
    std::mt19937 sorte(semente);
    std::set<QString> quebradas;
    int gravadas = 0, falhas = 0, noMeioDaEscrita = 0;
    test::MortesAoAcaso mortes([&](int canal) { test::gravaVendasSemParar(sorte(), canal); });
    QString erro;
    ASSERT_TRUE(mortes.calibra(&erro)) << erro.toStdString();
    for (int c = 0; c < ciclos; ++c) {
        const QDateTime inicio = QDateTime::currentDateTime();
        // A moment anywhere in the first saves: opening the files, writing rows, committing.
        const test::MortesAoAcaso::Morte m = mortes.mata(sorte);
        if (!m.morta) ++falhas;  // the saver stopped by itself: a save failed
        gravadas += m.gravadas;
        // A journal written since the child started: the kill came in the middle of a write.
        for (const QFileInfo& j : QDir(amb.pasta()).entryInfoList({QStringLiteral("*-journal")}, QDir::Files))
            if (j.lastModified() >= inicio) {
                ++noMeioDaEscrita;
                break;
            }

        for (const QString& q : test::confereVendas().quebradas) quebradas.insert(q.section(u':', 0, 0));
    }
    const test::ConferenciaVendas fim = test::confereVendas();
    std::cout << "[ kill test ] " << ciclos << " kills (" << noMeioDaEscrita << " in the middle of a write), " << gravadas
              << " saves, " << fim.vendas << " sales, " << quebradas.size() << " broken (window "
              << mortes.janela().count() / 1000 << " ms, seed " << semente << ")\n";
    EXPECT_TRUE(quebradas.empty()) << fim.quebradas.join(u'\n').toStdString();
    EXPECT_EQ(falhas, 0);
    // The kills did land among saves, and some in the middle of one.
    EXPECT_GT(gravadas, ciclos / 10);
    EXPECT_GT(noMeioDaEscrita, 0);
}

// One copy of the program saves sales while another deletes them, on one folder.
TEST(VendaDuravel, UmGravaOutroApagaSemEsperaLongaNemVendaPelaMetade) {
    test::Ambiente amb;
    preparaPasta();
    constexpr int kRodadas = 200;
    // Each child reports its longest call in milliseconds and its failures.
    const auto filho = [&](bool apaga, int canal) {
        qint64 maior = 0;
        int falhas = 0;
        std::mt19937 sorte(apaga ? 7 : 11);
        for (int i = 0; i < kRodadas; ++i) {
            QElapsedTimer t;
            t.start();
            try {
                if (apaga) {
                    const QString n = Db::open(arq::cavoro13())
                                          .scalar(QStringLiteral("SELECT doc FROM cada ORDER BY random() LIMIT 1"))
                                          .toString();
                    t.restart();
                    if (!n.isEmpty()) apagaVenda(test::documentoListado(arq::cavoro13(), n, "doc"));
                } else {
                    const auto [v, f] = test::vendaDeVinteLinhas(sorte());
                    gravaVenda(v, f);
                }
            } catch (const DbError&) {
                ++falhas;
            }
            maior = std::max(maior, t.elapsed());
        }
        const QByteArray r = QByteArray::number(maior) + ' ' + QByteArray::number(falhas);
        const bool escrito = ::write(canal, r.constData(), size_t(r.size())) == r.size();
        _exit(escrito ? 0 : 1);
    };
    pid_t filhos[2];
    int canais[2][2];
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(::pipe(canais[k]), 0);
        filhos[k] = fork();
        ASSERT_GE(filhos[k], 0);
        if (filhos[k] == 0) {
            ::close(canais[k][0]);
            filho(k == 1, canais[k][1]);
        }
        ::close(canais[k][1]);
    }
    qint64 maiorEspera = 0;
    int falhas = 0;
    for (int k = 0; k < 2; ++k) {
        int status = 0;
        ::waitpid(filhos[k], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        char buf[64] = {};
        const ssize_t n = ::read(canais[k][0], buf, sizeof buf - 1);
        ::close(canais[k][0]);
        const QList<QByteArray> partes = QByteArray(buf, int(std::max<ssize_t>(n, 0))).split(' ');
        ASSERT_EQ(partes.size(), 2);
        maiorEspera = std::max(maiorEspera, partes[0].toLongLong());
        falhas += partes[1].toInt();
    }
    const test::ConferenciaVendas c = test::confereVendas();
    std::cout << "[ save/delete ] " << kRodadas << " rounds each, longest call " << maiorEspera << " ms, " << c.vendas
              << " sales left\n";
    EXPECT_EQ(falhas, 0);
    EXPECT_TRUE(c.quebradas.isEmpty()) << c.quebradas.join(u'\n').toStdString();
    // Far from the busy timeout of 15 s: the two never wait out each other's locks.
    EXPECT_LT(maiorEspera, 5000);
}

TEST(VendaDuravel, NumeroNovoFicaAcimaDeTodoNumeroDeVendaENaoTiraLancamentos) {
    test::Ambiente amb;
    for (unsigned s : {1u, 2u, 3u}) {
        const auto [v, f] = test::vendaDeVinteLinhas(s);
        gravaVenda(v, f);
    }
    // An older or emptied items file, and a receivable of a sale that is in no sale file.
    Db::open(arq::cavoro13()).exec(QStringLiteral("DELETE FROM cada"));
    Db::open(arq::cavoro24()).exec(QStringLiteral("DELETE FROM cada WHERE nrvenda = '000003'"));
    Db::open(arq::cavoro7()).insert(QStringLiteral("cada"), {{QStringLiteral("cd"), QStringLiteral("000009")},
                                                            {QStringLiteral("a2"), QStringLiteral("Recebido")},
                                                            {QStringLiteral("A3"), QStringLiteral("000007")},
                                                            {QStringLiteral("a4"), QStringLiteral("5,00")},
                                                            {QStringLiteral("A11"), QStringLiteral("Venda - 000007")}});
    const auto contaLancamentos = [] {
        return Db::open(arq::cavoro18()).scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toInt() +
               Db::open(arq::cavoro7()).scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toInt();
    };
    const int antes = contaLancamentos();
    const auto [v, f] = test::vendaDeVinteLinhas(4);
    const VendaGravada g = gravaVenda(v, f);
    EXPECT_EQ(g.numero, QStringLiteral("000008"));
    EXPECT_EQ(g.postagem.removidosCaixa + g.postagem.removidosReceber, 0);
    EXPECT_EQ(contaLancamentos(), antes + 2);
    // Numbers of other widths or with letters do not hide a greater number.
    Db::open(arq::cavoro24()).insert(QStringLiteral("cada"), {{QStringLiteral("nrvenda"), QStringLiteral("77")}});
    Db::open(arq::cavoro24()).insert(QStringLiteral("cada"), {{QStringLiteral("nrvenda"), QStringLiteral("X1")}});
    EXPECT_EQ(gravaVenda(v, f).numero, QStringLiteral("000078"));
}
