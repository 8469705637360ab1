#include "common/impressao.h"

#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <atomic>
#include <cups/cups.h>
#include <future>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace cavoro;

namespace {

// The receipt of the tests: accents of CP850, a money line, a character the code page lacks.
const QStringList kLinhas{" Padaria São João", " Açúcar - 2 x 4,99 = 9,98", " Preço € ok", ""};
const QByteArray kBytesCp850 =
    " Padaria S\xc6o Jo\xc6o\r\n"
    " A\x87\xa3" "car - 2 x 4,99 = 9,98\r\n"
    " Pre\x87o ? ok\r\n"
    "\r\n"
    "\x1bi\r\n";

// Restores the receipt settings and output at the end of a test.
struct RestauraImpressao {
    ~RestauraImpressao() {
        defineConfigCupom({});
        instalaSaidaImpressao(nullptr);
        cupsSetServer(nullptr);
    }
};

// A loopback port nobody listens on (taken from the system, then let go).
int portaLivre() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A raw printer on a loopback port (what a network receipt printer on port 9100 is): takes one
// connection and keeps what it receives.
class ImpressoraRede {
public:
    ImpressoraRede() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 1);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
        futuro_ = std::async(std::launch::async, [this] { return recebe(); });
    }
    ~ImpressoraRede() {
        parar_ = true;
        if (futuro_.valid()) futuro_.wait();
        ::close(fd_);
    }
    int porta() const { return porta_; }
    // What the printer received, once the sender closed (or after the time limit).
    QByteArray recebido() { return futuro_.get(); }

private:
    QByteArray recebe() {
        QByteArray dados;
        pollfd p{fd_, POLLIN, 0};
        for (int i = 0; i < 300 && !parar_; ++i)
            if (::poll(&p, 1, 100) > 0) break;
        if (parar_ || !(p.revents & POLLIN)) return dados;
        const int c = ::accept(fd_, nullptr, nullptr);
        char buf[4096];
        pollfd pc{c, POLLIN, 0};
        for (int i = 0; i < 300 && !parar_;) {
            if (::poll(&pc, 1, 100) <= 0) {
                ++i;
                continue;
            }
            const ssize_t r = ::read(c, buf, sizeof buf);
            if (r <= 0) break;
            dados.append(buf, r);
        }
        ::close(c);
        return dados;
    }
    int fd_ = -1;
    int porta_ = 0;
    std::atomic<bool> parar_{false};
    std::future<QByteArray> futuro_;
};

// A print server of our own: cupsd in the foreground with its configuration, spool and logs in a
// temporary folder, listening on a loopback port, with one raw queue "recibos" (the default)
// whose device is the network printer above. Stopped when the object goes.
class ServidorCups {
public:
    explicit ServidorCups(int portaImpressora) {
        const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/sbin"});
        if (cupsd.isEmpty()) {
            motivo_ = "cupsd is not installed (scripts/packages-reports.txt)";
            return;
        }
        if (!dir_.isValid()) {
            motivo_ = "no temporary folder";
            return;
        }
        // The backend runs as the print user and reads the spooled job from here.
        QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFileDevice::ExeOther |
                                               QFileDevice::ReadOther | QFileDevice::ExeGroup | QFileDevice::ReadGroup);
        const QString d = dir_.path();
        for (const char* sub : {"root", "spool", "cache", "state", "tmp", "log"}) QDir(d).mkdir(sub);
        QFile::setPermissions(d + "/tmp", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        porta_ = portaLivre();
        escreve(d + "/root/cupsd.conf", QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nWebInterface No\n"
                                                       "Browsing No\nDefaultAuthType None\n"
                                                       "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                                       "<Policy default>\n<Limit All>\nOrder deny,allow\nAllow all\n"
                                                       "</Limit>\n</Policy>\n")
                                            .arg(porta_));
        escreve(d + "/root/cups-files.conf",
                QStringLiteral("ServerRoot %1/root\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                               "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                               "PageLog %1/log/page_log\nSandboxing Relaxed\n")
                    .arg(d));
        escreve(d + "/root/printers.conf",
                QStringLiteral("<DefaultPrinter recibos>\nDeviceURI socket://127.0.0.1:%1\nState Idle\n"
                               "Accepting Yes\n</DefaultPrinter>\n")
                    .arg(portaImpressora));
        proc_.setProcessChannelMode(QProcess::MergedChannels);
        proc_.start(cupsd, {"-f", "-c", d + "/root/cupsd.conf", "-s", d + "/root/cups-files.conf"});
        if (!proc_.waitForStarted(5000)) {
            motivo_ = "cupsd did not start";
            return;
        }
        const QByteArray servidor = QStringLiteral("127.0.0.1:%1").arg(porta_).toLatin1();
        cupsSetServer(servidor.constData());
        for (int i = 0; i < 100; ++i) {
            if (proc_.state() != QProcess::Running) break;
            if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr)) {
                cupsFreeDests(1, dest);
                pronto_ = true;
                return;
            }
            QThread::msleep(100);
        }
        motivo_ = "cupsd did not answer: " + proc_.readAll().toStdString();
    }
    ~ServidorCups() {
        cupsSetServer(nullptr);
        if (proc_.state() != QProcess::NotRunning) {
            proc_.terminate();
            if (!proc_.waitForFinished(10000)) {
                proc_.kill();
                proc_.waitForFinished(5000);
            }
        }
    }
    bool pronto() const { return pronto_; }
    const std::string& motivo() const { return motivo_; }

private:
    static void escreve(const QString& caminho, const QString& texto) {
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly)) f.write(texto.toUtf8());
    }
    QTemporaryDir dir_;
    QProcess proc_;
    int porta_ = 0;
    bool pronto_ = false;
    std::string motivo_;
};

}  // namespace

TEST(Impressao, JobBytesInTheCodePageWithCrLfAndTheCut) {
    EXPECT_EQ(montaCupom(kLinhas), kBytesCp850);
    EXPECT_EQ(montaCupom(kLinhas, "CP850"), kBytesCp850);
    // A line holding a line break gives two lines; an empty receipt is the cut alone.
    EXPECT_EQ(montaCupom({"a\nb", "c\r\nd"}), QByteArray("a\r\nb\r\nc\r\nd\r\n\x1bi\r\n"));
    EXPECT_EQ(montaCupom({}), QByteArray("\x1bi\r\n"));
    // Another code page from the setting; an unknown one is refused.
    EXPECT_EQ(montaCupom({"Ação"}, "CP1252"), QByteArray("A\xe7\xe3o\r\n\x1bi\r\n"));
    EXPECT_THROW(montaCupom({"x"}, "CP-NADA"), std::invalid_argument);
}

TEST(Impressao, ReceiptGoesToTheInstalledOutputWithTheSettings) {
    test::Ambiente amb;
    RestauraImpressao r;
    const QString arquivo = amb.arquivo("impressora.prn");
    instalaSaidaImpressao(std::make_unique<SaidaArquivo>(arquivo));
    EXPECT_EQ(configCupom().codePage, "CP850");
    EXPECT_EQ(configCupom().impressora, "");
    ASSERT_TRUE(imprimeCupom(kLinhas));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kBytesCp850);

    defineConfigCupom({"CP-NADA", {}});
    EXPECT_FALSE(imprimeCupom(kLinhas));
    EXPECT_EQ(amb.dialogos().ultima(),
              "A página de código da impressora de cupom (\"CP-NADA\") não é conhecida. Corrija-a nas configurações.");
}

TEST(Impressao, NoPrintServerGivesAClearMessage) {
    test::Ambiente amb;
    RestauraImpressao r;
    const QByteArray nada = QStringLiteral("127.0.0.1:%1").arg(portaLivre()).toLatin1();
    cupsSetServer(nada.constData());
    EXPECT_FALSE(imprimeCupom(kLinhas));
    EXPECT_EQ(amb.dialogos().ultima(), "Nenhuma impressora padrão foi encontrada. Instale uma impressora ou "
                                       "escolha a impressora padrão e tente novamente.");
}

TEST(Impressao, RawJobThroughCupsReachesThePrinterByteForByte) {
    test::Ambiente amb;
    RestauraImpressao r;
    ImpressoraRede impressora;
    ServidorCups cups(impressora.porta());
    if (!cups.pronto()) GTEST_SKIP() << "no private print server: " << cups.motivo();

    defineConfigCupom({"CP850", "nenhuma"});
    EXPECT_FALSE(imprimeCupom(kLinhas));
    EXPECT_EQ(amb.dialogos().ultima(), "A impressora \"nenhuma\" não foi encontrada.");

    defineConfigCupom({});  // the default printer
    ASSERT_TRUE(imprimeCupom(kLinhas, "Venda 000123")) << amb.dialogos().ultima().toStdString();
    EXPECT_EQ(impressora.recebido(), kBytesCp850);
}
