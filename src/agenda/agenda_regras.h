#pragma once
// The agenda without any window: an appointment read, saved (a new one numbered inside the save),
// stepped through in code order, listed by day, period or name, deleted; the counting that the
// main window's and the operations menu's appointment counters show; the editor calendar's moves.
#include "common/carimbo.h"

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
    Carimbo carimbo;  // the stored row as read (by busca, a list, a save); not a field of the screen
    bool operator==(const Compromisso& o) const {
        return cd == o.cd && data == o.data && hora == o.hora && cliente == o.cliente && fone == o.fone &&
               tarefa == o.tarefa;
    }
};

// What the editor refuses before a save: the message, or empty when it may be saved.
QString recusa(const Compromisso& c);

struct Gravacao {
    QString aviso;         // empty when stored; else why nothing was written
    Compromisso gravado;   // the row as stored, its code included
};
// Saves an appointment in one transaction. A new one (empty cd) takes a code above every code
// ever given (a deleted one's code is never given again). An existing one replaces its row only
// while that row is still stored as `carregado` was read (its stamp); when the row is gone or
// changed, nothing is written and `aviso` says so (kMsgRegistroApagado, kMsgRegistroAlterado).
// `gravado` carries the new stamp. Throws DbError (nothing written).
Gravacao grava(const Compromisso& c, const std::optional<Compromisso>& carregado = std::nullopt);
// The appointment of a code, if stored.
// `linha`: the row a list showed (an old file may hold one code on two rows); 0: the first row.
std::optional<Compromisso> busca(const QString& cd, qint64 linha = 0);

// Lists ordered by date, then code.
std::vector<Compromisso> doPeriodo(const QDate& de, const QDate& ate);
std::vector<Compromisso> todos();
// `cliente` contains the text anywhere (case and accents ignored; the text is literal).
std::vector<Compromisso> porNome(const QString& parte);
// "N agendamentos".
QString textoQuantidade(size_t n);

// Deletes a listed appointment while its row is still stored as listed (its stamp); else deletes
// nothing and returns why (gone, or changed since). The counters follow the agenda file; this
// program's editor showing it is cleared.
QString apaga(const Carimbo& listado);
inline QString apaga(const Compromisso& listado) { return apaga(listado.carimbo); }

// Appointments dated `dia`, and all of them.
int doDia(const QDate& dia);
int total();

// --- the editor's month calendar
// The day a key moves to: Right/Left a day, Down/Up a week, PageDown/PageUp a month (the day
// kept, or the target month's last day). nullopt for any other key.
std::optional<QDate> moveCalendario(const QDate& atual, int tecla);

}  // namespace cavoro::agenda
