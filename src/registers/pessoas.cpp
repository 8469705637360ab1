/*
 * Normalises what is typed in the boxes for people and companies. The document formatters return
 * the text to show, or nullopt when its length fits neither form, while doisDigitos hands back
 * unchanged what it cannot read as a number.
 */
#include "registers/pessoas.h"

#include "common/cadastro.h"
#include "registers/arquivos.h"

namespace cavoro {

QString limpaNome(const QString& nome) {
    QString s = nome;
    s.remove(u'\'');
    s.remove(u'"');
    // Skipped after the quotes are gone, so blanks that stood behind a leading quote go too.
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == u' ') ++i;
    return s.mid(i);
}

namespace {

// Inserts the separators of a pattern ('9' a character of the text, anything else itself).
QString aplicaPadrao(const QString& t, const QString& padrao) {
    QString r;
    qsizetype j = 0;
    // Needs one character in t per '9'; formata ensures it by comparing the length with curto
    // first.
    for (const QChar c : padrao) r += (c == u'9') ? t.at(j++) : c;
    return r;
}

std::optional<QString> formata(const QString& texto, qsizetype curto, const QString& padrao) {
    if (texto.isEmpty()) return texto;
    const QString t = texto.trimmed();
    if (t.size() == curto) return aplicaPadrao(t, padrao);
    if (t.size() == padrao.size()) return texto;
    return std::nullopt;
}

}  // namespace

std::optional<QString> formataCnpj(const QString& texto) {
    return formata(texto, 14, QStringLiteral("99.999.999/9999-99"));
}

std::optional<QString> formataCpf(const QString& texto) { return formata(texto, 11, QStringLiteral("999.999.999-99")); }

QString doisDigitos(const QString& texto) {
    if (texto.isEmpty()) return texto;
    bool ok = false;
    const qlonglong n = texto.toLongLong(&ok);
    if (!ok || n < 0) return texto;
    // Going through the number drops extra zeros: "007" gives "07".
    return QString::number(n).rightJustified(2, u'0');
}

int contaClientes() { return contaRegistros(arq::cavoro2()); }
int contaFornecedores() { return contaRegistros(arq::cavoro3()); }

}  // namespace cavoro
