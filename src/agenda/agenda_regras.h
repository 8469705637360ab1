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
// A save or a deletion whose appointment is no longer stored as the screen shows it.
inline const QString kMsgApagado =
    QStringLiteral("Este agendamento foi apagado depois de aberto nesta tela. Nada foi gravado.");
inline const QString kMsgAlterado = QStringLiteral(
    "Este agendamento foi alterado em outro lugar depois de aberto nesta tela. Nada foi gravado: abra-o de novo "
    "para ver o que está gravado.");
inline const QString kMsgJaApagado = QStringLiteral("Este agendamento já foi apagado. Pesquise de novo.");
inline const QString kMsgAlteradoNaLista = QStringLiteral(
    "Este agendamento foi alterado depois que a lista foi feita. Nada foi apagado: pesquise de novo para ver o que "
    "está gravado.");

struct Compromisso {
    QString cd;       // six digits; empty while never saved
    QString data;     // dd/mm/yyyy
    QString hora;     // free text, at most five characters
    QString cliente;  // required
    QString fone;
    QString tarefa;   // required, may hold line breaks
    bool operator==(const Compromisso&) const = default;
};

// What the editor refuses before a save: the message, or empty when it may be saved.
QString recusa(const Compromisso& c);

struct Gravacao {
    QString aviso;         // empty when stored; else why nothing was written
    Compromisso gravado;   // the row as stored, its code included
};
// Saves an appointment in one transaction. A new one (empty cd) takes a code above every code
// ever given (a deleted one's code is never given again). An existing one replaces its row only
// while that row is still `carregado`, the appointment as the screen loaded it; when the row is
// gone or differs, nothing is written and `aviso` says so. Throws DbError (nothing written).
Gravacao grava(const Compromisso& c, const std::optional<Compromisso>& carregado = std::nullopt);
// The appointment of a code, if stored.
std::optional<Compromisso> busca(const QString& cd);

// Lists ordered by date, then code.
std::vector<Compromisso> doPeriodo(const QDate& de, const QDate& ate);
std::vector<Compromisso> todos();
// `cliente` contains the text anywhere (case and accents ignored; the text is literal).
std::vector<Compromisso> porNome(const QString& parte);
// "N agendamentos".
QString textoQuantidade(size_t n);

// Deletes a listed appointment while its row is still the one listed; else deletes nothing and
// returns why (gone, or changed since). The counters follow the agenda file.
QString apaga(const Compromisso& listado);

// Appointments dated `dia`, and all of them.
int doDia(const QDate& dia);
int total();

// --- the editor's month calendar
// The day a key moves to: Right/Left a day, Down/Up a week, PageDown/PageUp a month (the day
// kept, or the target month's last day). nullopt for any other key.
std::optional<QDate> moveCalendario(const QDate& atual, int tecla);

}  // namespace cavoro::agenda
