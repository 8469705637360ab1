/*
 * Reads, saves and deletes the rows of the table cada, and turns stored money into the text the
 * screens show. Each call that touches the file opens its own Db, so nothing is kept here between
 * calls; what links a load to a later save is the Carimbo the caller passes in. A save does its
 * check, comparison and write in one transaction. The three lists differ only in their SQL and
 * share one reader.
 */
#include "catalogue/servicos.h"

#include "catalogue/arquivos.h"
#include "common/cadastro.h"
#include "common/db.h"
#include "common/money.h"
#include "common/textfold.h"

namespace cavoro {
namespace {

// The query must select A1, A5 and cd, since the rows are read by those names; its order is kept.
std::vector<LinhaServico> linhas(const QString& sql, const Params& params) {
    Db db = Db::open(arq::cavoro4());
    std::vector<LinhaServico> out;
    db.forEach(sql, params, [&](const Row& r) {
        out.push_back({r.text(QStringLiteral("A1")), mostraValorServico(r.text(QStringLiteral("A5"))),
                       r.text(QStringLiteral("cd"))});
    });
    return out;
}

}  // namespace

QString mostraValorServico(const QString& texto) {
    if (texto.isEmpty()) return texto;
    const std::optional<Money> m = Money::parse(texto);
    return m ? m->format(u"###,##0.00") : texto;
}

std::optional<Servico> leServico(const QString& cd) {
    Db db = Db::open(arq::cavoro4());
    // Should a code occur twice, the row with the lowest rowid is taken, as in the delete below.
    const auto r = db.first(QStringLiteral("SELECT * FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"), {cd});
    if (!r) return std::nullopt;
    return Servico{r->text(QStringLiteral("cd")), r->text(QStringLiteral("A1")), r->text(QStringLiteral("A2")),
                   r->text(QStringLiteral("A3")), mostraValorServico(r->text(QStringLiteral("A4"))),
                   mostraValorServico(r->text(QStringLiteral("A5")))};
}

QString gravaServico(Servico& s, Carimbo* carregado) {
    Db db = Db::open(arq::cavoro4());
    Transaction tx(db);
    if (carregado && !s.cd.isEmpty()) carregado->confere(db, s.cd);
    const QString cd = s.cd.isEmpty() ? db.nextCode(QStringLiteral("cada"), QStringLiteral("cd")) : s.cd;
    // An empty price is stored as "0", unless it is stored empty already: a service kept without
    // a price stays so while nobody types one.
    const std::optional<Row> atual =
        s.cd.isEmpty() ? std::nullopt
                       : carregado && carregado->linha() > 0
                             ? db.first(QStringLiteral("SELECT A4, A5 FROM cada WHERE rowid = ?"), {carregado->linha()})
                             : db.first(QStringLiteral("SELECT A4, A5 FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"), {cd});
    // A cleared box over a stored "15" becomes "0"; over a stored empty text it stays empty. A new
    // service has no stored row, so its empty box becomes "0".
    if (s.a4.isEmpty() && !(atual && atual->text(QStringLiteral("A4")).isEmpty())) s.a4 = QStringLiteral("0");
    if (s.a5.isEmpty() && !(atual && atual->text(QStringLiteral("A5")).isEmpty())) s.a5 = QStringLiteral("0");
    const Fields todos{{"A1", s.a1}, {"A2", s.a2}, {"A3", s.a3}, {"A4", s.a4}, {"A5", s.a5}};
    // Only what differs from the stored row is written (a Null left alike stays Null); a save
    // without a change writes nothing.
    const Fields f = atual ? camposMudados(db, cd, todos, carregado ? carregado->linha() : 0) : todos;
    if (atual && f.empty()) {
        tx.commit();
        return cd;
    }
    // Rewritten in place (the row loaded): columns this screen does not write keep their values.
    const qint64 linha = gravaLinha(db, QStringLiteral("cada"), QStringLiteral("cd"), cd, f, s.cd.isEmpty() ? nullptr : carregado);
    // Read before the commit, so the stamp describes the row as this save left it. The caller's
    // stamp is replaced only afterwards, and a failed commit leaves it as it was.
    Carimbo novo = carregado ? Carimbo::daLinha(db, QStringLiteral("cada"), QStringLiteral("cd"), linha) : Carimbo();
    tx.commit();
    if (carregado) *carregado = std::move(novo);
    s.cd = cd;
    return cd;
}

void apagaServico(const QString& cd) {
    Db db = Db::open(arq::cavoro4());
    Transaction tx(db);
    const auto r = db.first(QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"), {cd});
    // An unknown code ends here, with nothing deleted or announced.
    if (!r) return;
    const Carimbo c = Carimbo::daLinha(db, QStringLiteral("cada"), QStringLiteral("cd"), *r);
    apagaLinha(db, c);
    tx.commit();
    anunciaApagado(c);
}

std::vector<LinhaServico> servicosRecentes() {
    return linhas(QStringLiteral("SELECT cd, A1, A5 FROM cada ORDER BY cd DESC LIMIT 10"), {});
}

std::vector<LinhaServico> servicosPorNome(const QString& parte) {
    // Both the match and the order use A1_k, while A1 is what gets shown; rowid settles equal
    // names.
    return linhas(QStringLiteral("SELECT cd, A1, A5 FROM cada WHERE parece(A1_k, ?) ORDER BY A1_k, rowid"), {contem(parte)});
}

std::vector<LinhaServico> servicosTodos() {
    return linhas(QStringLiteral("SELECT cd, A1, A5 FROM cada ORDER BY A1_k, rowid"), {});
}

}  // namespace cavoro
