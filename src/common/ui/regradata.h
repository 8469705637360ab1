#pragma once
// The rule every masked date box ("##/##/####") follows, whatever its look: left empty it takes
// its default (today, or stays empty where an empty date means something: a settlement not made);
// a text that is not a calendar date (half typed, "31/02/2027") is refused with a message, and the
// box keeps the focus with its text selected; it is never replaced by today without a word. The
// same rule runs before a save, a search or a print reads a box that still has the focus (a
// picture takes no focus, so the box was never left). A click into the box that already has the
// focus, past the digits typed, puts the caret on the first empty place, so what is typed next
// fills the box instead of falling off its end.
#include <QDate>
#include <QLineEdit>
#include <QString>
#include <functional>
#include <initializer_list>

namespace cavoro {

inline const QString kMsgDataInvalida = QStringLiteral("Data inválida, verifique.");

enum class SeVazia {
    Hoje,  // an empty box takes today's date
    Fica,  // an empty box stays empty (the date may be missing)
};

// A box that shows a stored date carries what it showed once loaded in this property: leaving it
// without a change applies no rule (an empty stored date stays empty).
inline constexpr char kDataGuardada[] = "cavoroDataGuardada";

// Gives a date box the rule (once; a second call changes what an empty box does).
void regraData(QLineEdit* caixa, SeVazia vazia = SeVazia::Hoje);

// The rule at a save, search or print: true when the box holds a calendar date (an empty box
// first takes its default); false after the refusal (message, focus, selection). A box without
// regraData takes today when empty.
bool confereData(QLineEdit* caixa);
// Several boxes in order; false at the first refused.
bool confereDatas(std::initializer_list<QLineEdit*> caixas);
// Every box of `janela` that has the rule, in the order they were made; false at the first refused.
// `pula`, when given, names the boxes the rule leaves alone (a stored date the user did not touch).
bool confereDatasDe(QWidget* janela, const std::function<bool(const QLineEdit*)>& pula = {});

}  // namespace cavoro
