/*
 * Reads and writes the appointment table, each operation opening the agenda file for itself. Rows
 * become Compromisso values through deLinha(), which attaches the stamp of the row as read. That
 * stamp comes back in grava() and apaga(), where it is compared inside a transaction before
 * anything is written; a mismatch is returned as text, while database errors pass on as
 * exceptions.
 */
#include "agenda/agenda_regras.h"

#include "agenda/arquivos.h"
#include "common/cadastro.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/textfold.h"

#include <Qt>
#include <algorithm>

namespace cavoro::agenda {
namespace {

// The stamp's own column list is selected, so one row read serves both the texts and the stamp in
// deLinha().
const QString kCampos = QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada");
const QString kTabela = QStringLiteral("cada");
const QString kCd = QStringLiteral("cd");

Compromisso deLinha(const Db& db, const Row& r) {
    const QString cd = r.text(kCd);
    return {cd,
            r.text(QStringLiteral("data")),
            r.text(QStringLiteral("hora")),
            r.text(QStringLiteral("cliente")),
            r.text(QStringLiteral("fone")),
            r.text(QStringLiteral("tarefa")),
            Carimbo::daLinha(db, kTabela, kCd, r)};
}

// `onde` is a fixed SQL condition, or empty for the whole table, and its values travel in `p`.
// Ordering by rowid last keeps two rows with the same date and code in a steady order.
std::vector<Compromisso> lista(const QString& onde, const Params& p) {
    const Db db = Db::open(arq::cavoro16());
    std::vector<Compromisso> out;
    db.forEach(kCampos + (onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde) +
                   QStringLiteral(" ORDER BY data, cd, rowid"),
               p, [&](const Row& r) { out.push_back(deLinha(db, r)); });
    return out;
}

std::optional<QString> codigo(const QString& sql, const Params& p = {}) {
    const QVariant v = Db::open(arq::cavoro16()).scalar(sql, p);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString();
}

}  // namespace

// The first failing test decides the message: client, then task, then date. grava() doesn't repeat
// these tests, so they have to be run before it.
QString recusa(const Compromisso& c) {
    if (c.cliente.isEmpty()) return kMsgCliente;
    if (c.tarefa.isEmpty()) return kMsgTarefa;
    if (!leData(c.data).isValid()) return kMsgData;
    return {};
}

Gravacao grava(const Compromisso& c, const std::optional<Compromisso>& carregado) {
    Db db = Db::open(arq::cavoro16());
    Transaction t(db);
    Gravacao g;
    QString cd = c.cd;
    if (cd.isEmpty()) {
        // The code is taken inside the transaction that also writes the row, so number and
        // appointment are committed together.
        cd = db.nextCode(QStringLiteral("cada"), QStringLiteral("cd"));
    } else {
        try {
            (carregado ? carregado->carimbo : Carimbo()).confere(db, cd);
        } catch (const RegistroMudou& e) {
            g.aviso = e.mensagem;
            return g;
        }
    }
    // The appointment is its row: only the row loaded is rewritten, never another of its code, and
    // only with what differs from what was loaded: a value left as loaded stays as stored (a time
    // of an earlier version with its seconds, a phone never given).
    const Compromisso* antes = c.cd.isEmpty() || !carregado ? nullptr : &*carregado;
    Fields campos;
    // Without a loaded row every column is written. With one, the texts are compared before any
    // conversion: a loaded "14:30:25" left alone is not written and keeps its seconds, while one
    // changed to "15:00:10" is stored as "15:00".
    const auto poe = [&](const QString& coluna, const QString& novo, const QString& velho, const QVariant& valor) {
        if (!antes || novo != velho) campos.emplace_back(coluna, valor);
    };
    poe(QStringLiteral("data"), c.data, antes ? antes->data : QString(), leData(c.data));
    poe(QStringLiteral("hora"), c.hora, antes ? antes->hora : QString(), c.hora.left(5));
    poe(QStringLiteral("cliente"), c.cliente, antes ? antes->cliente : QString(), c.cliente);
    poe(QStringLiteral("fone"), c.fone, antes ? antes->fone : QString(), c.fone);
    poe(QStringLiteral("tarefa"), c.tarefa, antes ? antes->tarefa : QString(), c.tarefa);
    // Nothing differs, so no row is written and the loaded appointment is returned with the stamp
    // it had, which still matches the stored row.
    if (antes && campos.empty()) {
        g.gravado = *antes;
        t.commit();
        return g;
    }
    const qint64 linha = gravaLinha(db, kTabela, kCd, cd, campos, antes ? &antes->carimbo : nullptr);
    // The row is read back inside the same transaction, so `gravado` holds the texts as stored and
    // the stamp that the next save must present.
    g.gravado = deLinha(db, *db.first(kCampos + QStringLiteral(" WHERE rowid = ?"), {linha}));
    t.commit();
    return g;
}

std::optional<Compromisso> busca(const QString& cd, qint64 linha) {
    const Db db = Db::open(arq::cavoro16());
    // Row and code must both match: if the row number now belongs to another code, the result is
    // nullopt, not a different appointment.
    const auto r = linha > 0 ? db.first(kCampos + QStringLiteral(" WHERE rowid = ? AND cd = ?"), {linha, cd})
                             : db.first(kCampos + QStringLiteral(" WHERE cd = ? ORDER BY rowid LIMIT 1"), {cd});
    if (!r) return std::nullopt;
    return deLinha(db, *r);
}


std::vector<Compromisso> doPeriodo(const QDate& de, const QDate& ate) {
    // The end is the start of the day after, so both days are whole.
    return lista(QStringLiteral("data >= ? AND data < ?"), {de, ate.addDays(1)});
}

std::vector<Compromisso> todos() { return lista({}, {}); }

std::vector<Compromisso> porNome(const QString& parte) {
    return lista(QStringLiteral("parece(cliente, ?)"), {contem(parte)});
}

QString textoQuantidade(size_t n) { return QString::number(n) + QStringLiteral(" agendamentos"); }

QString apaga(const Carimbo& listado) {
    Db db = Db::open(arq::cavoro16());
    Transaction t(db);
    try {
        apagaLinha(db, listado);
    } catch (const RegistroMudou& e) {
        return e.mensagem;
    }
    t.commit();
    // Announced only after the commit, so listeners such as the editor never clear an appointment
    // whose deletion was refused or failed.
    anunciaApagado(listado);
    return {};
}

// Uses the same half-open range as doPeriodo(), so the count agrees with the list of that day.
int doDia(const QDate& dia) {
    return Db::open(arq::cavoro16())
        .scalar(QStringLiteral("SELECT COUNT(*) FROM cada WHERE data >= ? AND data < ?"), {dia, dia.addDays(1)})
        .toInt();
}

int total() { return Db::open(arq::cavoro16()).scalar(QStringLiteral("SELECT COUNT(*) FROM cada")).toInt(); }


// Only the current date is known here, so month steps need not undo each other: 31 January,
// PageDown, PageUp ends on the 28th or 29th of January.
std::optional<QDate> moveCalendario(const QDate& atual, int tecla) {
    switch (tecla) {
    case Qt::Key_Right: return atual.addDays(1);
    case Qt::Key_Left: return atual.addDays(-1);
    case Qt::Key_Down: return atual.addDays(7);
    case Qt::Key_Up: return atual.addDays(-7);
    case Qt::Key_PageDown: return somaMeses(atual, 1);
    case Qt::Key_PageUp: return somaMeses(atual, -1);
    default: return std::nullopt;
    }
}

}  // namespace cavoro::agenda
