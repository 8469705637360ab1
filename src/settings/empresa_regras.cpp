/*
 * Checks and formats typed values, works out the next NFC-e number, stores the logo and empties
 * data files. The document-number, series and CNPJ functions work on their text alone; the others
 * read or change files on disk. The list `arquivosDaManutencao` gives for a button is the kind
 * `esvaziaArquivos` takes, and that one erases without asking, so any confirmation belongs to the
 * caller.
 */
#include "settings/empresa_regras.h"

#include "common/avisos.h"

#include "fiscal/arquivos.h"

#include "common/db.h"
#include "common/ui/procedures.h"
#include "common/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUuid>

namespace cavoro {

// Keeps only the ASCII digits and goes by their count, without testing the check digits: "123 456
// 78901" gives "123.456.789-01", while "abc" leaves no digit and gives nullopt, not "".
std::optional<QString> formataCnpjCpf(const QString& texto) {
    if (texto.isEmpty()) return QString();
    QString d;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') d += c;
    if (d.size() == 14)
        return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
    if (d.size() == 11) return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
    return std::nullopt;
}

QString proximaNfce() {
    // The fiscal area's declaration: a fresh or older file gets its table, and the number starts at 000001.
    Db db = Db::open(arq::cavoro56());
    // The cast makes the maximum numeric, so "10" beats "000009". With 41 as the highest the
    // result is "000042"; past 999999 it grows to seven digits. Nothing is reserved: until another
    // note is stored, the next call returns the same number.
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(CAST(A1 AS INTEGER)) FROM NF"));
    if (!v.isValid() || v.isNull()) return QStringLiteral("000001");
    return QString::number(v.toLongLong() + 1).rightJustified(6, u'0');
}

ResultadoLogo guardaLogo(const QString& origem) {
    const QFileInfo fi(origem);
    // A file of exactly the limit passes. A missing one passes too and ends as `Erro` at the copy.
    if (fi.exists() && fi.size() > kTamanhoMaximoLogo) return ResultadoLogo::Grande;
    QString pasta = caminho(QStringLiteral("fotos"));
    if (!QFileInfo(pasta).isDir()) {
        pasta = caminho(QStringLiteral("Fotos"));
        if (!QFileInfo(pasta).isDir() && !QDir().mkpath(pasta)) return ResultadoLogo::Erro;
    }
    // QFile::copy refuses an existing target, hence the unique name; staying in the same folder
    // keeps the last step a plain rename.
    const QString temporario = pasta + QStringLiteral("/.logotipo-") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
    if (!QFile::copy(origem, temporario)) return ResultadoLogo::Erro;
    const QString destino = resolveEm(pasta, QStringLiteral("logotipo.jpg"));
    // QFile::rename does not overwrite, so the old logo has to go first.
    if (QFileInfo::exists(destino) && !QFile::remove(destino)) {
        QFile::remove(temporario);
        return ResultadoLogo::Erro;
    }
    if (!QFile::rename(temporario, pasta + QStringLiteral("/logotipo.jpg"))) {
        QFile::remove(temporario);
        return ResultadoLogo::Erro;
    }
    return ResultadoLogo::Gravado;
}

QStringList arquivosDaManutencao(const QString& botao) {
    static const QHash<QString, QStringList> lista{
        {QStringLiteral("Command1"),
         {"cavoro70x.Mdb", "cavoro74.Mdb", "cavoro75.Mdb", "cavoro13.Mdb", "cavoro24.Mdb", "cavoro14.Mdb", "cavoro24x.Mdb"}},
        {QStringLiteral("Command2"), {"cavoro8.Mdb"}},
        {QStringLiteral("Command3"), {"cavoro7.Mdb"}},
        {QStringLiteral("Command10"), {"cavoro18.Mdb"}},
        {QStringLiteral("Command5"), {"cavoro6.Mdb"}},
        {QStringLiteral("Command6"), {"cavoro9.Mdb"}},
        {QStringLiteral("Command4"), {"cavoro17.Mdb", "cavoro14.Mdb", "cavoro13.Mdb"}},
        {QStringLiteral("Command9"), {"cavoro2.Mdb"}},
    };
    // An unknown button gives an empty list, for which `esvaziaArquivos` does nothing.
    return lista.value(botao);
}

void esvaziaArquivos(const QStringList& arquivos) {
    // The files of one button are emptied together: a failure leaves every one of them as it was.
    QStringList caminhos;
    for (const QString& nome : arquivos) {
        const QString p = caminho(nome);
        if (QFileInfo::exists(p)) caminhos << p;  // a file never created holds nothing
    }
    if (caminhos.isEmpty()) return;
    try {
        UnidadeDeTrabalho uow = UnidadeDeTrabalho::deCaminhos(caminhos);
        for (const auto& db : uow.arquivos()) {
            const bool temTabela =
                db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'cada' COLLATE NOCASE"))
                    .toInt() > 0;
            // Without the test, a file lacking the table would throw here and undo the whole
            // group.
            if (temTabela) db->exec(QStringLiteral("DELETE FROM cada"));
        }
        uow.commit();
        // A DELETE without a condition empties the table without passing each row to the data
        // layer's change watch, so the counters that read these files are told here.
        for (const QString& p : caminhos) anunciaMudanca(p);
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("Não foi possível apagar os dados: %1").arg(e.mensagem));
    }
}

bool serieNfceValida(const QString& serie) {
    const QString s = serie.trimmed();
    if (s.size() > 3) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    // At most three digits get here, so the conversion cannot overflow; empty text converts to 0.
    return s.toInt() <= 889;
}

bool cnpjResponsavelTecnicoValido(const QString& cnpj) {
    if (cnpj.trimmed().isEmpty()) return true;
    QString d;
    for (QChar c : cnpj)
        if (c >= u'0' && c <= u'9') d += c;
        else if (c != u'.' && c != u'/' && c != u'-' && c != u' ') return false;
    return validacnpj(d);
}

}  // namespace cavoro
