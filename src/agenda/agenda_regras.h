#pragma once
// The agenda without any window: an appointment read, saved (a new one numbered inside the save),
// stepped through in code order, listed by day, period or name, deleted; the counting that the
// main window's and the operations menu's appointment counters show; the editor calendar's moves.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace cavoro::agenda {

inline const QString kMsgCliente = QStringLiteral("O campo Cliente não pode ficar em branco.");
inline const QString kMsgTarefa = QStringLiteral("O campo Tarefa não pode ficar em branco.");
inline const QString kMsgData = QStringLiteral("Data inválida, verifique a data do agendamento.");

struct Compromisso {
    QString cd;       // six digits; empty while never saved
    QString data;     // dd/mm/yyyy
    QString hora;     // free text, at most five characters
    QString cliente;  // required
    QString fone;
    QString tarefa;   // required, may hold line breaks
};

// What the editor refuses before a save: the message, or empty when it may be saved.
QString recusa(const Compromisso& c);

// Saves an appointment in one transaction: a new one (empty cd) takes the next code inside it, an
// existing one replaces its own row only. Returns the code. Throws DbError (nothing written).
QString grava(const Compromisso& c);
// The appointment of a code, if stored.
std::optional<Compromisso> busca(const QString& cd);

// Lists ordered by date, then code.
std::vector<Compromisso> doPeriodo(const QDate& de, const QDate& ate);
std::vector<Compromisso> todos();
// `cliente` contains the text anywhere (case and accents ignored; the text is literal).
std::vector<Compromisso> porNome(const QString& parte);
// "N agendamentos".
QString textoQuantidade(size_t n);

// Deletes the appointment of a code (nothing when it is gone); then recomputes the counters.
void apaga(const QString& cd);

// Appointments dated `dia`, and all of them.
int doDia(const QDate& dia);
int total();

// --- the editor's month calendar
// The day a key moves to: Right/Left a day, Down/Up a week, PageDown/PageUp a month (the day
// kept, or the target month's last day). nullopt for any other key.
std::optional<QDate> moveCalendario(const QDate& atual, int tecla);

}  // namespace cavoro::agenda
