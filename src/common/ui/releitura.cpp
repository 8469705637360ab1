#include "common/ui/releitura.h"

#include "common/db.h"
#include "common/figuras.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace cavoro {
namespace {

// How often a screen that follows its files while it has the keyboard looks at their versions:
// a few reads of a file header, so another copy's change shows within seconds.
constexpr int kIntervaloMs = 2000;

class Vigia;

}  // namespace

// As releSeMudou; with `desconhecidas` false, files whose versions cannot be told (one that does
// not open) are not read again: the screen's window getting the keyboard back after the error's
// message must not read, fail and show it again.
void releSeMudou(QWidget* tela, bool desconhecidas);

namespace {


struct Acompanhada {
    std::vector<const FileLayout*> arquivos;
    std::function<void()> releia;
    QByteArray versoes;  // when the screen last read them; empty: unknown, read again
    Vigia* vigia = nullptr;
};

QHash<const QWidget*, Acompanhada>& acompanhadas() {
    static QHash<const QWidget*, Acompanhada> a;
    return a;
}

QByteArray versoesAgora(const std::vector<const FileLayout*>& arquivos) {
    try {
        return versoesDosArquivos(arquivos);
    } catch (const DbError&) {
        return {};  // read again: the screen's own reading shows the error
    }
}

// Whether the screen is where the user is now, with nothing modal over it: a reading then never
// runs inside another window's wait (a message, a confirmation) nor behind the user's back.
bool naFrente(QWidget* tela) {
    return tela && tela->isVisible() && tela->isActiveWindow() && !QApplication::activeModalWidget();
}

// Watches the screen's window: getting the keyboard again is coming back; while it has it, the
// files of a screen that follows them while active are looked at on a timer.
class Vigia : public QObject {
public:
    explicit Vigia(QWidget* tela) : QObject(tela), tela_(tela) { tela->installEventFilter(this); }

    void segueEnquantoAtiva() {
        if (timer_) return;
        timer_ = new QTimer(this);
        timer_->setInterval(kIntervaloMs);
        connect(timer_, &QTimer::timeout, this, [this] {
            if (naFrente(tela_)) releSeMudou(tela_, false);
        });
        if (tela_->isActiveWindow()) timer_->start();
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != tela_) return false;
        switch (e->type()) {
        case QEvent::WindowActivate:
            if (timer_) timer_->start();
            // Once the activation is through (the focus arrived, a closing window is gone).
            QTimer::singleShot(0, this, [this] {
                if (naFrente(tela_)) releSeMudou(tela_, false);
            });
            break;
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            if (timer_) timer_->stop();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> tela_;
    QTimer* timer_ = nullptr;
};

}  // namespace

void acompanhaArquivos(QWidget* tela, std::vector<const FileLayout*> arquivos, std::function<void()> releia,
                       Seguimento seguimento) {
    if (!tela) return;
    Vigia* vigia = nullptr;
    if (const auto it = acompanhadas().find(tela); it != acompanhadas().end()) {
        vigia = it->vigia;
    } else {
        QObject::connect(tela, &QObject::destroyed, [tela] { acompanhadas().remove(tela); });
        vigia = new Vigia(tela);
    }
    if (seguimento == Seguimento::EnquantoAtiva) vigia->segueEnquantoAtiva();
    const QByteArray v = versoesAgora(arquivos);
    acompanhadas().insert(tela, {std::move(arquivos), std::move(releia), v, vigia});
}

void releSeMudou(QWidget* tela) { releSeMudou(tela, true); }

void releSeMudou(QWidget* tela, bool desconhecidas) {
    const auto it = acompanhadas().find(tela);
    if (it == acompanhadas().end() || !it->releia) return;
    const QByteArray agora = versoesAgora(it->arquivos);
    if (agora.isEmpty() ? !desconhecidas : agora == it->versoes) return;
    // Taken before the reading: a change that comes between is read at the next bringing back.
    it->versoes = agora;
    const std::function<void()> releia = it->releia;
    releia();
}

}  // namespace cavoro
