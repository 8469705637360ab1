#include "common/ui/regradata.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/ui/dialogs.h"
#include "common/ui/forms.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace cavoro {
namespace {

// While a refusal shows its message and gives the focus back, the boxes that lose the focus on
// the way do not run their own rule (two half-typed boxes never send the focus to and fro).
bool emRecusa = false;

class RegraData : public QObject {
public:
    RegraData(QLineEdit* caixa, SeVazia vazia) : QObject(caixa), caixa_(caixa), vazia_(vazia) {
        setObjectName(QStringLiteral("regraData"));
        caixa->installEventFilter(this);
    }
    SeVazia vazia_;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != caixa_) return false;
        if (e->type() == QEvent::MouseButtonRelease && caixa_->hasFocus() && !caixa_->hasSelectedText()) {
            // Past an empty place: the caret goes back to the first one, so typing fills the box.
            const QString mostrado = caixa_->displayText();
            int vazio = -1;
            for (int i = 0; i < mostrado.size() && vazio < 0; ++i)
                if (mostrado[i] == u' ' || mostrado[i] == u'_') vazio = i;
            if (vazio >= 0 && caixa_->cursorPosition() > vazio) caixa_->setCursorPosition(vazio);
        } else if (e->type() == QEvent::FocusOut && focoDoUsuario(e) && !emRecusa) {
            if (const QVariant g = caixa_->property(kDataGuardada); g.isValid() && g.toString() == caixa_->text()) return false;
            const DataDigitada d = classificaData(caixa_->text());
            if (d == DataDigitada::Vazia && vazia_ == SeVazia::Hoje) {
                caixa_->setText(mostraData(hoje()));
            } else if (d == DataDigitada::Invalida) {
                // After the focus has moved: a message box inside a focus change is not safe.
                QPointer<QLineEdit> c = caixa_;
                QTimer::singleShot(0, caixa_, [c] {
                    if (!c || !c->isVisible() || classificaData(c->text()) != DataDigitada::Invalida) return;
                    confereData(c);
                });
            }
        }
        return false;
    }

private:
    QLineEdit* caixa_;
};

RegraData* regraDe(QLineEdit* caixa) { return caixa->findChild<RegraData*>(QStringLiteral("regraData"), Qt::FindDirectChildrenOnly); }

}  // namespace

void regraData(QLineEdit* caixa, SeVazia vazia) {
    if (RegraData* r = regraDe(caixa)) r->vazia_ = vazia;
    else new RegraData(caixa, vazia);
}

bool confereData(QLineEdit* caixa) {
    switch (classificaData(caixa->text())) {
    case DataDigitada::Valida: return true;
    case DataDigitada::Vazia: {
        const RegraData* r = regraDe(caixa);
        if (!r || r->vazia_ == SeVazia::Hoje) caixa->setText(mostraData(hoje()));
        return true;
    }
    case DataDigitada::Invalida: break;
    }
    emRecusa = true;
    recusaCampo(caixa, kMsgDataInvalida);
    emRecusa = false;
    return false;
}

bool confereDatas(std::initializer_list<QLineEdit*> caixas) {
    for (QLineEdit* c : caixas)
        if (!confereData(c)) return false;
    return true;
}

bool confereDatasDe(QWidget* janela, const std::function<bool(const QLineEdit*)>& pula) {
    for (RegraData* r : janela->findChildren<RegraData*>(QStringLiteral("regraData")))
        if (auto* caixa = qobject_cast<QLineEdit*>(r->parent()); caixa && !(pula && pula(caixa)) && !confereData(caixa))
            return false;
    return true;
}

}  // namespace cavoro
