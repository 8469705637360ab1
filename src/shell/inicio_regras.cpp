/*
 * Reads the day's figures for the main window and words its greeting, without touching a widget.
 * Each query opens its own data file, takes the day as a parameter and lets a failure reach the
 * caller, which picks the value to show instead. Sales and service orders share
 * somaPorDocumento(), while payables are added up row by row. The short-date text can be replaced
 * through a function kept in this file.
 */
#include "shell/inicio_regras.h"

#include "accounts/arquivos.h"
#include "agenda/arquivos.h"
#include "common/dates.h"
#include "registers/arquivos.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"

#include <QLocale>
#include <QSet>

namespace cavoro::arq {

// Built on the first call and shared afterwards, so callers may keep the reference. cols("a", 1,
// 5) names the columns a1 to a5.
const FileLayout& cavoro60() {
    static const FileLayout f{"cavoro60.Mdb", {Table{"cada", cols("a", 1, 5), {}, true, {}}}};
    return f;
}

}  // namespace cavoro::arq

namespace cavoro {
namespace {

// A whole day as bounds for a date column: the day itself and the next (a stored time of day
// still falls inside).
Params doDia(const QDate& dia) { return {QVariant(dia), QVariant(dia.addDays(1))}; }

// An empty function means that nothing is injected and the system's format counts.
std::function<QString(const QDate&)>& dataCurtaInjetada() {
    static std::function<QString(const QDate&)> f;
    return f;
}

}  // namespace

// Rows (7, 100), (7, 100) and (9, 50) give 150, not 250. Rows with an empty code also count as one
// document.
Money somaPorDocumento(const Db& db, const QString& sql, const Params& valores, const QString& codigo,
                       const QString& total) {
    Money soma;
    QSet<QString> vistos;
    db.forEach(sql, valores, [&](const Row& r) {
        const QString cd = r.text(codigo);
        if (vistos.contains(cd)) return;
        vistos.insert(cd);
        soma += r.money(total);
    });
    return soma;
}

int compromissosDoDia(const QDate& dia) {
    Db db = Db::open(arq::cavoro16());
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM cada WHERE data >= ? AND data < ?"), doDia(dia)).toInt();
}

Money pagarDoDia(const QDate& dia, int* quantas) {
    Db db = Db::open(arq::cavoro8());
    Money soma;
    int n = 0;
    db.forEach(QStringLiteral("SELECT a4 FROM cada WHERE a1 >= ? AND a1 < ? AND a2 = 'Pagar'"), doDia(dia), [&](const Row& r) {
        soma += r.money(QStringLiteral("a4"));
        ++n;
    });
    // Written only after the whole read, so on an error the caller's number is unchanged.
    if (quantas) *quantas = n;
    return soma;
}

Money servicosDoDia(const QDate& dia) {
    Db db = Db::open(arq::cavoro14());
    return somaPorDocumento(db, QStringLiteral("SELECT cd, vv5 FROM cada WHERE data >= ? AND data < ?"), doDia(dia),
                            col::cavoro14::cd, col::cavoro14::vv5);
}

Money vendasDoDia(const QDate& dia) {
    Db db = Db::open(arq::cavoro13());
    return somaPorDocumento(db, QStringLiteral("SELECT doc, totalorca FROM cada WHERE data >= ? AND data < ?"), doDia(dia),
                            col::cavoro13::doc, col::cavoro13::totalorca);
}

bool aniversarianteNoDia(const QDate& dia) {
    // The day and month are cut from the date text: 05/03/2024 gives "05" and "03". Someone born
    // on 29/02 is found only in leap years.
    const QString t = mostraData(dia);
    Db db = Db::open(arq::cavoro2());
    return db.first(QStringLiteral("SELECT 1 FROM cada WHERE d = ? AND m = ? LIMIT 1"), {t.left(2), t.mid(3, 2)}).has_value();
}

QString textoAvisos(int a, int p) {
    const QString q = QStringLiteral("\r\n");
    const QString fim = QStringLiteral("Tenha um ótimo dia de trabalho.");
    if (a == 0 && p == 0)
        return QStringLiteral("Olá,") + q + q + q + QStringLiteral("Hoje não temos compromissos agendados") + q +
               QStringLiteral("e nem contas para pagar.") + q + q + fim;
    QString t = QStringLiteral("Olá,") + q + q + QStringLiteral("Passando para lembrar.") + q + q;
    // A zero count drops its line: a = 2, p = 0 mentions the appointments alone.
    if (a > 0) t += u' ' + QString::number(a) + QStringLiteral(" compromisso(s) agendado(s).") + q + q;
    if (p > 0) t += u' ' + QString::number(p) + QStringLiteral(" conta(s) para pagar.") + q + q;
    return t + fim;
}

QString dataCurtaDoSistema(const QDate& dia) {
    if (dataCurtaInjetada()) return dataCurtaInjetada()(dia);
    return QLocale::system().toString(dia, QLocale::ShortFormat);
}

// Passing an empty function brings the system's format back.
void injetaDataCurta(std::function<QString(const QDate&)> f) { dataCurtaInjetada() = std::move(f); }

}  // namespace cavoro
