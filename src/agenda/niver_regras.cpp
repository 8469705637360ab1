/*
 * Finds clients by birthday and prepares their greeting as e-mail text or chat address. The stamp
 * that doDia() attaches identifies the listed row, whose number cliente() accepts to fetch that
 * same client. The phone it assembles keeps its punctuation until limpaFone() or digitosFone()
 * reduces it.
 */
#include "agenda/niver_regras.h"

#include "common/conversa.h"
#include "common/db.h"
#include "registers/arquivos.h"

namespace cavoro::niver {

std::vector<Aniversariante> doDia(const QString& d, const QString& m) {
    std::vector<Aniversariante> out;
    // Returning early keeps an empty day or month from matching clients stored without a birthday.
    if (d.isEmpty() || m.isEmpty()) return out;
    const Db db = Db::open(arq::cavoro2());
    db.forEach(
        QStringLiteral("SELECT %1 FROM cada WHERE d = ? AND m = ? ORDER BY rowid").arg(Carimbo::colunas()), {d, m}, [&](const Row& r) {
            out.push_back({r.text(QStringLiteral("cd")),
                           r.text(QStringLiteral("d")) + u'/' + r.text(QStringLiteral("m")),
                           r.text(QStringLiteral("a1")), Carimbo::daLinha(db, QStringLiteral("cada"), QStringLiteral("cd"), r)});
        });
    return out;
}

std::optional<Saudacao> cliente(const QString& cd, qint64 linha) {
    const Db db = Db::open(arq::cavoro2());
    const auto r = linha > 0
        ? db.first(QStringLiteral("SELECT a1, a3, a16, a5, d, m FROM cada WHERE rowid = ? AND cd = ?"), {linha, cd})
        : db.first(QStringLiteral("SELECT a1, a3, a16, a5, d, m FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"), {cd});
    if (!r) return std::nullopt;
    // A phone written with its country code ("+55 11 ...") already holds its area code.
    const QString fone = r->text(QStringLiteral("a3"));
    // Area code "11" and phone "5555-0100" give "115555-0100". Trimming serves the test only; the
    // phone is returned with its blanks.
    return Saudacao{r->text(QStringLiteral("a1")),
                    fone.trimmed().startsWith(u'+') ? fone : r->text(QStringLiteral("a16")) + fone,
                    r->text(QStringLiteral("a5")), r->text(QStringLiteral("d")), r->text(QStringLiteral("m"))};
}

QString textoEmail(const QString& nome) {
    const QString q = QStringLiteral("\r\n");
    return q + QStringLiteral("Aos cuidados de: ") + q + nome + q + QStringLiteral("   ") + q + kFrase;
}

QString limpaFone(const QString& fone) {
    QString t = fone;
    // A "+" stays, because endereco() relies on it to recognise a number that has its own country
    // code.
    t.remove(u' ').remove(u'-');
    return t;
}

QString digitosFone(const QString& fone) { return conversa::digitos(fone); }

QUrl endereco(const QString& base, const QString& fone) {
    return conversa::endereco(base, limpaFone(fone), QStringLiteral("Olá. Tudo bem? \n") + kFrase + u'\n');
}

}  // namespace cavoro::niver
