// The agenda: saving, stepping, listing, deleting and counting appointments; the editor's calendar
// moves; two programs saving at once.
#include "agenda/agenda_regras.h"
#include "agenda/arquivos.h"
#include "common/cadastro.h"
#include "common/avisos.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

using namespace cavoro;
using agenda::Compromisso;

namespace {

Compromisso novo(const QString& data, const QString& cliente, const QString& hora = {}) {
    return {QString(), data, hora, cliente, QStringLiteral("(11) 5555-0000"), QStringLiteral("Ligar\npara confirmar")};
}

// Saves a new appointment and gives its code.
QString codigo(const Compromisso& c) {
    const agenda::Gravacao g = agenda::grava(c);
    EXPECT_EQ(g.aviso, "");
    return g.gravado.cd;
}

QStringList codigos(const std::vector<Compromisso>& l) {
    QStringList c;
    for (const Compromisso& x : l) c << x.cd;
    return c;
}

// The counters as the main window and the operations menu show them: computed again at every
// committed change of the agenda file.
struct Contadores {
    QString hoje = "-", todos = "-";
    Observacao agenda{{arq::cavoro16().fileName}, [this](const QString&) {
                          hoje = QString::number(agenda::doDia(QDate(2026, 12, 17)));
                          todos = QString::number(agenda::total());
                      }};
};

}  // namespace

TEST(Agenda, SaveNumbersRewritesAndCountsTheDay) {
    test::Ambiente amb;
    Contadores n;
    EXPECT_EQ(codigo(novo("17/12/2026", "Ana", "09:30:99")), "000001");
    EXPECT_EQ(n.hoje, "1");
    EXPECT_EQ(n.todos, "1");
    EXPECT_EQ(codigo(novo("20/12/2026", " ")), "000002");  // a blank client is a client
    EXPECT_EQ(n.hoje, "1");
    EXPECT_EQ(n.todos, "2");

    auto a = agenda::busca("000001");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->data, "17/12/2026");
    EXPECT_EQ(a->hora, "09:30");  // five characters at most
    EXPECT_EQ(a->tarefa, "Ligar\npara confirmar");
    // Rewritten to another day: one row still, today's counter one lower, the total unchanged.
    Compromisso b = *a;
    b.data = "18/12/2026";
    b.tarefa = "Outra";
    const agenda::Gravacao g = agenda::grava(b, a);
    EXPECT_EQ(g.aviso, "");
    EXPECT_EQ(g.gravado, b);  // what the screen keeps as loaded for its next save
    EXPECT_EQ(n.hoje, "0");
    EXPECT_EQ(n.todos, "2");
    EXPECT_EQ(agenda::busca("000001")->tarefa, "Outra");
    // Saved again from the same screen (No to clearing it): the same row, rewritten.
    b.tarefa = "Outra 2";
    EXPECT_EQ(agenda::grava(b, g.gravado).aviso, "");
    EXPECT_EQ(agenda::busca("000001")->tarefa, "Outra 2");

    // A code stored by hand is counted too; a code once given is not given again after its
    // deletion; a deletion recounts.
    Db::open(arq::cavoro16()).insert("cada", {{"cd", "000009"}, {"data", QDate(2026, 12, 17)}, {"cliente", "X"}, {"tarefa", "t"}});
    EXPECT_EQ(n.hoje, "1");
    EXPECT_EQ(codigo(novo("17/12/2026", "Bia")), "000010");
    EXPECT_EQ(n.hoje, "2");
    EXPECT_EQ(n.todos, "4");
    EXPECT_EQ(agenda::apaga(*agenda::busca("000010")), "");
    EXPECT_EQ(n.hoje, "1");
    EXPECT_EQ(n.todos, "3");
    EXPECT_EQ(codigo(novo("17/12/2026", "Caio")), "000011");
    EXPECT_EQ(agenda::apaga(*agenda::busca("000011")), "");
    EXPECT_EQ(agenda::apaga(*agenda::busca("000009")), "");
    EXPECT_EQ(codigo(novo("17/12/2026", "Davi")), "000012");
}

// The child of the test below: as a second copy of the program, deletes the highest appointment
// and saves a new one.
TEST(Agenda, FilhoApagaORecenteESalvaOutro) {
    const QString pasta = qEnvironmentVariable("CAVORO_TESTE_PASTA_AGENDA");
    if (pasta.isEmpty()) GTEST_SKIP() << "run by Agenda.AStaleScreenNeverSavesOverNorDeletesAnotherAppointment";
    definePastaPrograma(pasta);
    const auto l = agenda::todos();
    ASSERT_FALSE(l.empty());
    ASSERT_EQ(agenda::apaga(l.back()), "");
    ASSERT_EQ(codigo(novo("18/12/2026", "Caio da outra cópia")), "000003");
}

TEST(Agenda, AStaleScreenNeverSavesOverNorDeletesAnotherAppointment) {
    test::Ambiente amb;
    codigo(novo("17/12/2026", "Ana"));  // 000001
    codigo(novo("18/12/2026", "Bia"));  // 000002, the highest
    // This copy shows the highest appointment in its editor and both in its list.
    const auto carregado = agenda::busca("000002");
    ASSERT_TRUE(carregado);
    const auto lista = agenda::todos();

    // The other copy deletes it and saves a new appointment: it gets a new code, not the freed one.
    QProcess outra;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CAVORO_TESTE_PASTA_AGENDA", amb.pasta());
    outra.setProcessEnvironment(env);
    outra.setProcessChannelMode(QProcess::ForwardedChannels);
    outra.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Agenda.FilhoApagaORecenteESalvaOutro"});
    ASSERT_TRUE(outra.waitForFinished(60000));
    ASSERT_EQ(outra.exitCode(), 0);

    // The stale editor's save and the stale list's deletion say so and change nothing.
    Compromisso editado = *carregado;
    editado.tarefa = "Remarcar";
    EXPECT_EQ(agenda::grava(editado, carregado).aviso, kMsgRegistroApagado);
    EXPECT_EQ(agenda::apaga(lista.back()), kMsgRegistroApagado);
    EXPECT_EQ(codigos(agenda::todos()), (QStringList{"000001", "000003"}));
    EXPECT_EQ(agenda::busca("000003")->cliente, "Caio da outra cópia");

    // Changed elsewhere since this copy read it: neither saved over nor deleted.
    const auto ana = agenda::busca("000001");
    Compromisso outraVersao = *ana;
    outraVersao.hora = "11:00";
    ASSERT_EQ(agenda::grava(outraVersao, ana).aviso, "");
    Compromisso minha = *ana;
    minha.tarefa = "Minha versão";
    EXPECT_EQ(agenda::grava(minha, ana).aviso, kMsgRegistroAlterado);
    EXPECT_EQ(agenda::apaga(lista.front()), kMsgRegistroAlterado);
    EXPECT_EQ(agenda::busca("000001")->hora, "11:00");
    EXPECT_EQ(agenda::busca("000001")->tarefa, ana->tarefa);
    EXPECT_EQ(agenda::total(), 2);
}

TEST(Agenda, RefusesWhatTheEditorRefuses) {
    struct Caso { Compromisso c; QString msg; };
    const std::vector<Caso> casos{
        {{"", "17/12/2026", "", "", "", "t"}, agenda::kMsgCliente},
        {{"", "17/12/2026", "", "Ana", "", ""}, agenda::kMsgTarefa},
        {{"", "31/02/2026", "", "Ana", "", "t"}, agenda::kMsgData},
        {{"", "  /  /    ", "", "Ana", "", "t"}, agenda::kMsgData},
        {{"", "29/02/2028", "", " ", "", " "}, ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(agenda::recusa(c.c), c.msg) << c.c.data.toStdString();
}

TEST(Agenda, StepsListsAndSearches) {
    test::Ambiente amb;
    // The editor's steps: the code to load, or "-" when the screen stays as it is.
    const auto passo = [](Movimento m, const QString& de) {
        const Passo p = navega(arq::cavoro16(), m, de);
        return p.carrega ? p.nr : QStringLiteral("-");
    };
    EXPECT_EQ(passo(Movimento::Primeiro, ""), "");  // an empty agenda: nothing to load
    EXPECT_EQ(passo(Movimento::Ultimo, ""), "");
    agenda::grava(novo("20/12/2026", "Ana D'Ávila", "08:00"));  // 000001
    agenda::grava(novo("17/12/2026", "JOÃO", "18:00"));         // 000002
    agenda::grava(novo("17/12/2026", "Maria 100%", "07:00"));   // 000003
    EXPECT_EQ(passo(Movimento::Primeiro, ""), "000001");
    EXPECT_EQ(passo(Movimento::Ultimo, ""), "000003");
    EXPECT_EQ(passo(Movimento::Proximo, "000001"), "000002");
    EXPECT_EQ(passo(Movimento::Proximo, "000003"), "-");
    EXPECT_EQ(passo(Movimento::Anterior, "000001"), "-");
    EXPECT_EQ(passo(Movimento::Anterior, "000003"), "000002");
    agenda::apaga(*agenda::busca("000002"));
    EXPECT_EQ(passo(Movimento::Proximo, "000002"), "000001");  // deleted elsewhere: Next shows the first
    EXPECT_EQ(passo(Movimento::Anterior, "000002"), "000002");  // ... Previous keeps it: nothing loads
    agenda::grava(novo("17/12/2026", "João Pedro"));   // 000004

    // By date, then code: the time plays no part.
    EXPECT_EQ(codigos(agenda::doPeriodo(QDate(2026, 12, 17), QDate(2026, 12, 17))), (QStringList{"000003", "000004"}));
    EXPECT_EQ(codigos(agenda::doPeriodo(QDate(2026, 12, 17), QDate(2026, 12, 20))), (QStringList{"000003", "000004", "000001"}));
    EXPECT_TRUE(agenda::doPeriodo(QDate(2026, 12, 20), QDate(2026, 12, 17)).empty());
    EXPECT_EQ(codigos(agenda::todos()), (QStringList{"000003", "000004", "000001"}));
    EXPECT_EQ(codigos(agenda::porNome("")), (QStringList{"000003", "000004", "000001"}));
    EXPECT_EQ(codigos(agenda::porNome("joao")), (QStringList{"000004"}));
    EXPECT_EQ(codigos(agenda::porNome("d'á")), (QStringList{"000001"}));
    EXPECT_EQ(codigos(agenda::porNome("0%")), (QStringList{"000003"}));
    EXPECT_TRUE(agenda::porNome("%x").empty());
    EXPECT_EQ(agenda::textoQuantidade(0), "0 agendamentos");
}

TEST(Agenda, CalendarMovesAcrossMonthsAndYears) {
    struct Caso { QDate de; int tecla; QDate para; };
    const std::vector<Caso> casos{
        {{2026, 1, 31}, Qt::Key_PageDown, {2026, 2, 28}},
        {{2028, 1, 31}, Qt::Key_PageDown, {2028, 2, 29}},
        {{2026, 3, 31}, Qt::Key_PageUp, {2026, 2, 28}},
        {{2024, 3, 31}, Qt::Key_PageUp, {2024, 2, 29}},
        {{2026, 12, 31}, Qt::Key_Right, {2027, 1, 1}},
        {{2027, 1, 1}, Qt::Key_Left, {2026, 12, 31}},
        {{2026, 12, 28}, Qt::Key_Down, {2027, 1, 4}},
        {{2026, 3, 3}, Qt::Key_Up, {2026, 2, 24}},
    };
    for (const Caso& c : casos) EXPECT_EQ(agenda::moveCalendario(c.de, c.tecla), c.para) << c.de.toString().toStdString();
    EXPECT_FALSE(agenda::moveCalendario(QDate(2026, 1, 1), Qt::Key_A));
}

// The child of the test below: saves appointments on the folder it is given.
TEST(Agenda, FilhoGrava) {
    const QString pasta = qEnvironmentVariable("CAVORO_TESTE_PASTA_AGENDA");
    if (pasta.isEmpty()) GTEST_SKIP() << "run by Agenda.TwoProgramsNeverOverwriteEachOther";
    definePastaPrograma(pasta);
    for (int i = 0; i < 30; ++i) agenda::grava(novo("17/12/2026", qEnvironmentVariable("CAVORO_TESTE_QUEM")));
}

TEST(Agenda, TwoProgramsNeverOverwriteEachOther) {
    test::Ambiente amb;
    Db::open(arq::cavoro16());
    std::vector<std::unique_ptr<QProcess>> filhos;
    for (const char* quem : {"A", "B"}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CAVORO_TESTE_PASTA_AGENDA", amb.pasta());
        env.insert("CAVORO_TESTE_QUEM", quem);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Agenda.FilhoGrava"});
        filhos.push_back(std::move(p));
    }
    for (auto& p : filhos) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    const Db db = Db::open(arq::cavoro16());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada").toInt(), 60);
    EXPECT_EQ(db.scalar("SELECT COUNT(DISTINCT cd) FROM cada").toInt(), 60);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada WHERE cliente = 'A'").toInt(), 30);
}
