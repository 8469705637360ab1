// A first start on a fresh folder makes every data file whole or none: a process killed at any
// moment of it, or a disk that fills up, leaves nothing the next start would call damaged.
#include "common/db.h"
#include "common/programfolder.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace cavoro;

namespace {

const char* const kPastaFilho = "CAVORO_TESTE_PRIMEIRA_PARTIDA";
const char* const kLimiteFilho = "CAVORO_TESTE_LIMITE_ARQUIVO";

QProcess* filho(const QString& pasta, qint64 limite = -1) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kPastaFilho, pasta);
    if (limite >= 0) env.insert(kLimiteFilho, QString::number(limite));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PrimeiraPartida.Filho"});
    return p;
}

// Waits for the child to say it starts the check now.
bool esperaPronto(QProcess& p) {
    QByteArray lido;
    while (!lido.contains("pronto")) {
        if (!p.waitForReadyRead(30000)) return false;
        lido += p.readAllStandardOutput();
    }
    return true;
}

QStringList restos(const QString& pasta) {
    return QDir(pasta).entryList({QStringLiteral(".*novo*")}, QDir::Files | QDir::Hidden);
}

// After the next start: every file of the program is there, reads back whole, and nothing of a
// build is left.
void confereInteira(const QString& pasta, const std::string& onde) {
    EXPECT_EQ(verificaArquivosDados(pasta), QStringList()) << onde;
    for (const FileLayout* l : arquivosDoPrograma()) {
        const QString c = resolveEm(pasta, l->fileName);
        ASSERT_GT(QFileInfo(c).size(), 0) << onde << " " << l->fileName.toStdString();
        EXPECT_EQ(Db::openExisting(c).scalar("PRAGMA quick_check").toString(), "ok") << onde;
    }
    fechaConexoesGuardadas(pasta);
    EXPECT_EQ(restos(pasta), QStringList()) << onde;
}

}  // namespace

// The child's part: the first start's check of the folder, with files limited to a size when asked
// (a disk that fills up: writes past it fail as on a full disk).
TEST(PrimeiraPartida, Filho) {
    const QString pasta = qEnvironmentVariable(kPastaFilho);
    if (pasta.isEmpty()) GTEST_SKIP() << "run by the tests below in a process of its own";
    test::Ambiente amb;
    if (qEnvironmentVariableIsSet(kLimiteFilho)) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limite = rlim_t(qEnvironmentVariable(kLimiteFilho).toLongLong());
        const rlimit r{limite, limite};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &r), 0);
    }
    printf("pronto\n");
    fflush(stdout);
    const QStringList falhas = verificaArquivosDados(pasta);
    printf("%s\n", falhas.join(u'\n').toLocal8Bit().constData());
    fflush(stdout);
}

TEST(PrimeiraPartida, InterrompidaEmQualquerMomentoAProximaPartidaEncontraTudoInteiro) {
    test::Ambiente amb;
    // How long a whole first start takes here, to spread the kills over it.
    qint64 duracaoUs = 0;
    {
        QTemporaryDir d;
        std::unique_ptr<QProcess> p(filho(d.path()));
        ASSERT_TRUE(esperaPronto(*p));
        QElapsedTimer t;
        t.start();
        ASSERT_TRUE(p->waitForFinished(60000));
        duracaoUs = t.nsecsElapsed() / 1000;
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        confereInteira(d.path(), "whole start");
    }
    constexpr int kTentativas = 40;
    int noMeio = 0;
    for (int i = 0; i < kTentativas; ++i) {
        QTemporaryDir d;
        std::unique_ptr<QProcess> p(filho(d.path()));
        ASSERT_TRUE(esperaPronto(*p));
        QThread::usleep(unsigned(duracaoUs * i / kTentativas));
        p->kill();
        ASSERT_TRUE(p->waitForFinished(30000));
        const int feitos = QDir(d.path()).entryList({QStringLiteral("*.Mdb")}, QDir::Files).size();
        if (!restos(d.path()).isEmpty() || (feitos > 0 && feitos < int(arquivosDoPrograma().size()))) ++noMeio;
        confereInteira(d.path(), "killed after " + std::to_string(duracaoUs * i / kTentativas) + " us");
    }
    // The kills fell inside the making of the files, not only before or after it.
    EXPECT_GT(noMeio, 0);
}

TEST(PrimeiraPartida, DiscoCheioNaoDeixaArquivoPelaMetade) {
    test::Ambiente amb;
    for (qint64 limite : {qint64(0), qint64(2048), qint64(5000), qint64(40000), qint64(200000)}) {
        SCOPED_TRACE(limite);
        QTemporaryDir d;
        std::unique_ptr<QProcess> p(filho(d.path(), limite));
        ASSERT_TRUE(p->waitForFinished(60000));
        ASSERT_EQ(p->exitStatus(), QProcess::NormalExit) << p->readAllStandardError().toStdString();
        // Every file there is whole (the full disk stopped the others before they were put in place).
        for (const QFileInfo& fi : QDir(d.path()).entryInfoList({QStringLiteral("*.Mdb")}, QDir::Files)) {
            ASSERT_GT(fi.size(), 0) << fi.fileName().toStdString();
            EXPECT_EQ(Db::openExisting(fi.filePath()).scalar("PRAGMA quick_check").toString(), "ok");
        }
        fechaConexoesGuardadas(d.path());
        EXPECT_EQ(restos(d.path()), QStringList());
        // The disk freed again: the next start makes the rest.
        confereInteira(d.path(), "after a full disk");
    }
}
