#pragma once
// Kills of a child process that saves without end, at random moments spread over its first saves
// as long as they take on this machine now: a loaded machine saves slower, and a fixed window of
// milliseconds would then kill most children before their first save.
#include <chrono>
#include <functional>
#include <random>
#include <QString>

namespace cavoro::test {

class MortesAoAcaso {
public:
    // `filho` runs in a forked child: it saves without end, writes one byte to `canal` after each
    // finished save and leaves with a non-zero code when a save fails. `piso`: the least window.
    explicit MortesAoAcaso(std::function<void(int canal)> filho,
                           std::chrono::microseconds piso = std::chrono::milliseconds(100));

    // Times a child left alone until its first saves and sets the window from that; false with
    // `erro` when the child failed or did not save in a minute.
    bool calibra(QString* erro);

    struct Morte {
        int gravadas = 0;    // saves the child finished before the kill
        bool morta = false;  // false: the child left by itself (a save failed)
    };
    // Starts a child and kills it at a random moment of the window. When the recent kills land
    // mostly before the first save, the window is measured again and never shrinks.
    Morte mata(std::mt19937& sorte);

    std::chrono::microseconds janela() const { return janela_; }

private:
    std::function<void(int)> filho_;
    std::chrono::microseconds piso_, janela_;
    int mortesDoLote_ = 0, gravadasDoLote_ = 0;
};

}  // namespace cavoro::test
