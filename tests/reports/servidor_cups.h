#pragma once
// A print server of the tests' own: cupsd with a private configuration on a loopback port, and a
// raw network printer on another loopback port that keeps what it receives. Header-only, shared
// by the receipt and the report tests.
#include "testkit/servidor.h"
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
#include <netinet/in.h>
#include <poll.h>
#include <csignal>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cavoro::test {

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
        // Should the test program die, the server goes with it.
        proc_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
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

}  // namespace cavoro::test
