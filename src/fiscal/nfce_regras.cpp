/*
 * Holds the rules and reads shared by the stored-note screens: settings turned into typed values,
 * text formatting, the folder and program launches, and reading and deleting notes. A note is
 * spread over two files, its row in NF and its items in GR, joined by the note number.
 * leNotaGuardada reads both, and apagaNota removes both in one unit of work. The deletion rule
 * lives in impedimento, used by impedimentoExclusao for the question to the user and by apagaNota
 * at the moment of deleting, so the two cannot disagree on it.
 */
#include "fiscal/nfce_regras.h"

#include "common/programfolder.h"
#include "fiscal/arquivos.h"
#include "fiscal/nfe_comum.h"
#include "settings/configuracoes.h"
#include "common/ui/saidas.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace cavoro {

namespace {
// One shared set of replacements, created on first use; an empty function in it means the real
// launch is used.
SaidasNfce& saidas() {
    static SaidasNfce s;
    return s;
}
QString dinheiro(const QString& t) { return Money::fromText(t).format(u"###,##0.00"); }
}  // namespace

QString ConfigNfce::linhaCidade() const { return cidade + QStringLiteral(" - ") + sigla + QStringLiteral(" - ") + cep; }
QString ConfigNfce::linhaFone() const { return QStringLiteral("Telefone(s): ") + fone; }

// Compares exactly, accents and capitals included; other spellings give 0.
int ambienteNfce(const QString& amb) {
    if (amb == u"Produção") return 1;
    if (amb == u"Homologação") return 2;
    return 0;
}

ConfigNfce leConfigNfce() { return configNfce(leNfce()); }

ConfigNfce configNfce(const Registro& r) {
    ConfigNfce c;
    // Without a row the defaults stand, and vazio stays true for the caller to test.
    if (r.vazio()) return c;
    c.vazio = false;
    c.sigla = r[QStringLiteral("uf")];
    c.uf = nfe::codigoUF(c.sigla);
    c.ambiente = ambienteNfce(r[QStringLiteral("amb")]);
    c.tc = r[QStringLiteral("tc")];
    // The file and password are filled for "A1" alone; other texts keep type 2 and leave both
    // empty.
    if (c.tc == u"A1") {
        c.tipoCertificado = 1;
        c.arquivoCertificado = caminho(r[QStringLiteral("nc")]);
        c.senha = r[QStringLiteral("sid")];
    }
    c.cnpj = r[QStringLiteral("cnpj")];
    c.ie = r[QStringLiteral("ie")];
    c.serie = r[QStringLiteral("seri")];
    c.cboUTC = r[QStringLiteral("CboUTC")];
    c.nome = r[QStringLiteral("nome")];
    c.endereco = r[QStringLiteral("end")];
    c.cidade = r[QStringLiteral("cidade")];
    c.cep = r[QStringLiteral("cep")];
    c.fone = r[QStringLiteral("fone")];
    return c;
}

// The digits are cut as 2, 3, 3, 4 and 2, so 11222333000181 gives 11, 222, 333, 0001 and 81. With
// any other count of digits the text follows the prefix unchanged.
QString linhaCnpj(const QString& cnpj) {
    const QString d = nfe::soDigitos(cnpj);
    if (d.size() != 14) return QStringLiteral("CNPJ: ") + cnpj;
    return QStringLiteral("CNPJ: %1.%2.%3/%4-%5").arg(d.left(2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

QString numeroNota(const QString& texto) {
    const QString t = texto.trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // toLongLong accepts a sign, so "+5" and "-0" would pass as numbers without the character
    // tests. "42" becomes "000042", and "1234567" keeps its seven digits because the width is a
    // minimum.
    if (!ok || n < 0 || t.contains(u'+') || t.contains(u'-')) return texto;
    return QStringLiteral("%1").arg(n, 6, 10, QChar(u'0'));
}

// Drops only spaces at the end: "abc  " counts 3, and a text of nothing but spaces counts 0.
int tamanhoMotivo(const QString& motivo) {
    int n = int(motivo.size());
    while (n > 0 && motivo.at(n - 1) == u' ') --n;
    return n;
}

QString pastaAutorizadas() { return caminho(QStringLiteral("NFCE_autorizadas")); }

QString arquivoAutorizado(const QString& chave) {
    return resolveEm(pastaAutorizadas(), QStringLiteral("NFCE_") + chave + QStringLiteral(".xml"));
}

bool abrePastaNoDesktop(const QString& pasta) {
    if (saidas().pasta) return saidas().pasta(pasta);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(pasta));
}

bool iniciaPrograma(const QString& programa, const QStringList& argumentos) {
    if (saidas().programa) return saidas().programa(programa, argumentos);
    return iniciaExterno(programa, argumentos);
}

void defineSaidasNfce(SaidasNfce s) { saidas() = std::move(s); }

NotaGuardada leNotaGuardada(const QString& numero) {
    NotaGuardada n;
    {
        // The inner block closes this file before the items file is opened.
        Db db = Db::open(arq::cavoro56());
        if (auto r = db.first(QStringLiteral("SELECT * FROM NF WHERE A1 = ?"), {numero})) {
            n.achou = true;
            n.nota = *r;
        }
    }
    Db gr = Db::open(arq::cavoro58());
    // Runs even when the NF row was not found, so itens may hold rows while achou is false.
    gr.forEach(QStringLiteral("SELECT * FROM GR WHERE Codigo = ? ORDER BY rowid"), {numero}, [&](const Row& r) {
        n.itens.push_back({r.text(QStringLiteral("A31")), r.text(QStringLiteral("A28")), r.text(QStringLiteral("A30")),
                           dinheiro(r.text(QStringLiteral("A32"))), dinheiro(r.text(QStringLiteral("A33"))),
                           r.text(QStringLiteral("A27")), r.text(QStringLiteral("A29")), r.text(QStringLiteral("cb")),
                           r.text(QStringLiteral("st")), r.text(QStringLiteral("ttrib"))});
        // The item keeps ttrib as stored text, while the sum is taken from its money value.
        n.tributos += r.money(QStringLiteral("ttrib"));
    });
    return n;
}

bool notaAutorizada(const Row& nota) {
    // One non-blank column of the three is enough. has comes first because a row may lack some of
    // them.
    for (const char* c : {"NNN", "NF1", "ECF3"})
        if (nota.has(QLatin1String(c)) && !nota.text(QLatin1String(c)).trimmed().isEmpty()) return true;
    return false;
}

namespace {

QString impedimento(const Row& nota, const QString& numero) {
    const QString tp = nota.text(QStringLiteral("TP"));
    // Cancelled and voided are tested before the protocol, since a cancelled note may still hold
    // one and should get the message about its cancellation.
    if (tp.compare(u"Cancelada", Qt::CaseInsensitive) == 0)
        return QStringLiteral("A NFC-e %1 foi cancelada e não pode ser apagada.").arg(numero);
    if (tp.compare(u"Inutilizada", Qt::CaseInsensitive) == 0)
        return QStringLiteral("O número %1 foi inutilizado e não pode ser apagado.").arg(numero);
    if (notaAutorizada(nota))
        return QStringLiteral("A NFC-e %1 foi autorizada e não pode ser apagada. Para anulá-la, use o cancelamento.").arg(numero);
    return {};
}

}  // namespace

QString impedimentoExclusao(const QString& numero) {
    Db db = Db::open(arq::cavoro56());
    const auto r = db.first(QStringLiteral("SELECT * FROM NF WHERE A1 = ?"), {numero});
    // A number with no stored row gives "", the same answer as a note that may be deleted.
    return r ? impedimento(*r, numero) : QString();
}

void apagaNota(const QString& numero) {
    // The note's row and its item rows in one commit. What forbids the deletion is checked again
    // inside it: another copy of the program may have sent the note since the question.
    UnidadeDeTrabalho uow({&arq::cavoro56(), &arq::cavoro58()});
    Db& nf = uow[arq::cavoro56()];
    // If the NF row is already gone there is nothing to check, and item rows left under the number
    // are still deleted.
    if (const auto r = nf.first(QStringLiteral("SELECT * FROM NF WHERE A1 = ?"), {numero})) {
        const QString motivo = impedimento(*r, numero);
        // Leaves before either DELETE and before the commit, with the reason as the error's text.
        if (!motivo.isEmpty()) throw DbError(motivo);
    }
    uow[arq::cavoro58()].exec(QStringLiteral("DELETE FROM GR WHERE Codigo = ?"), {numero});
    nf.exec(QStringLiteral("DELETE FROM NF WHERE A1 = ?"), {numero});
    uow.commit();
}

}  // namespace cavoro
