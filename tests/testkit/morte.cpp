#include "testkit/morte.h"

#include <algorithm>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace cavoro::test {

namespace {

using Relogio = std::chrono::steady_clock;
using std::chrono::microseconds;

// Saves timed on a child left alone before the window is set.
constexpr int kSalvasMedidas = 3;
// Kills between two looks at how many saves they found.
constexpr int kLote = 20;
// A window this long means the child hardly saves at all; the kills still end.
constexpr microseconds kJanelaMaior = std::chrono::seconds(10);

pid_t iniciaFilho(const std::function<void(int)>& filho, int canal[2]) {
    if (::pipe(canal) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(canal[0]);
        filho(canal[1]);
        _exit(5);
    }
    ::close(canal[1]);
    return pid;
}

}  // namespace

MortesAoAcaso::MortesAoAcaso(std::function<void(int)> filho, microseconds piso)
    : filho_(std::move(filho)), piso_(piso), janela_(piso) {}

bool MortesAoAcaso::calibra(QString* erro) {
    int canal[2];
    const auto inicio = Relogio::now();
    const pid_t pid = iniciaFilho(filho_, canal);
    if (pid < 0) {
        if (erro) *erro = QStringLiteral("fork failed");
        return false;
    }
    const auto limite = inicio + std::chrono::minutes(1);
    int salvas = 0;
    bool fim = false;
    while (salvas < kSalvasMedidas && !fim) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Relogio::now()).count();
        if (resta <= 0) break;
        pollfd p{canal[0], POLLIN, 0};
        if (::poll(&p, 1, int(resta)) <= 0) continue;
        char b[16];
        const ssize_t r = ::read(canal[0], b, sizeof b);
        if (r <= 0) fim = true;
        else salvas += int(r);
    }
    const auto tempo = std::chrono::duration_cast<microseconds>(Relogio::now() - inicio);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(canal[0]);
    if (salvas < kSalvasMedidas) {
        if (erro)
            *erro = QStringLiteral("a child left alone made %1 of %2 saves %3")
                        .arg(salvas)
                        .arg(kSalvasMedidas)
                        .arg(fim ? QStringLiteral("and stopped") : QStringLiteral("in a minute"));
        return false;
    }
    // Twice the time to the third save: at least half the kills come after the first save, the
    // others during the start and the first writes.
    janela_ = std::min(std::max({janela_, piso_, 2 * tempo}), std::max(janela_, kJanelaMaior));
    return true;
}

MortesAoAcaso::Morte MortesAoAcaso::mata(std::mt19937& sorte) {
    Morte m;
    int canal[2];
    const pid_t pid = iniciaFilho(filho_, canal);
    if (pid < 0) return m;
    std::this_thread::sleep_for(microseconds(std::uniform_int_distribution<long long>(0, janela_.count() - 1)(sorte)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    m.morta = WIFSIGNALED(status);
    char b[4096];
    for (ssize_t r; (r = ::read(canal[0], b, sizeof b)) > 0;) m.gravadas += int(r);
    ::close(canal[0]);

    // The machine got slower since the window was set: fewer than one save in two kills.
    ++mortesDoLote_;
    gravadasDoLote_ += m.gravadas;
    if (mortesDoLote_ == kLote) {
        if (2 * gravadasDoLote_ < kLote) {
            const microseconds antes = janela_;
            if (!calibra(nullptr) || janela_ == antes) janela_ = std::min(2 * janela_, kJanelaMaior);
        }
        mortesDoLote_ = gravadasDoLote_ = 0;
    }
    return m;
}

}  // namespace cavoro::test
