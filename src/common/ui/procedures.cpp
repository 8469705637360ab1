/*
 * Converts and checks short texts: names, typed keys, dates, money and document numbers. The
 * functions keep nothing between calls except constant tables, so they can be called in any order.
 * Unusable input is mostly answered with a fixed value ("", "0", 0 or false) that the caller has
 * to test for; validacpf also shows a message.
 */
#include "common/ui/procedures.h"

#include "common/clock.h"
#include "common/cp1252.h"
#include "common/dates.h"
#include "common/ui/dialogs.h"
#include "common/money.h"

#include <QDir>
#include <QStandardPaths>

namespace cavoro {

QString codifica(const QString& chave, const QString& texto, double modo) {
    if (texto.isEmpty() || (modo != 1 && modo != 2) || chave.isEmpty()) return {};
    const QByteArray k = cp1252::encode(chave);
    const QByteArray t = cp1252::encode(texto);
    const int n = int(k.size());
    QString out;
    out.reserve(t.size());
    int p = 0;
    for (char ch : t) {
        p = p + 1;
        // With a key of three letters p runs 1, 2, 1, 2, so the third is skipped. A key of one
        // letter uses that letter throughout. Stored texts depend on this sequence.
        if (p >= n) p = 1;
        const int kp = static_cast<unsigned char>(k[p - 1]);
        const int tj = static_cast<unsigned char>(ch);
        int s;
        if (modo == 1) {
            s = tj + kp;
            // Both directions must wrap by the same 255. Code 200 with key code 86 gives 286 - 255
            // = 31, and mode 2 gives 31 - 86 + 255 = 200.
            if (s > 255) s -= 255;
        } else {
            s = tj - kp;
            if (s < 0) s += 255;
        }
        out.append(cp1252::fromByte(static_cast<unsigned char>(s)));
    }
    return out;
}

int sonumero(const QString& textoAtual, int& tecla) {
    if (tecla >= '0' && tecla <= '9') return tecla;
    if (tecla == 46 || tecla == 44) {
        // A point typed into "12" becomes a comma; typed into "12,5" it becomes 0.
        tecla = textoAtual.contains(u',') ? 0 : 44;
        return tecla;
    }
    if (tecla == 8) return tecla;
    tecla = 0;
    return tecla;
}

QString datasql(const QString& data) {
    QString t = data;
    if (t.isEmpty()) t = mostraData(hoje());
    // Today's text passes through the same checks as typed text. "31/12/2024" comes out as
    // "12/31/2024".
    if (t.size() != 8 && t.size() != 10) return {};
    const QDate d = leData(t);
    if (!d.isValid()) return {};
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

int diasdomes(const QDate& data) {
    if (!data.isValid()) return 0;
    return data.daysInMonth();
}

int diasdomes(const QString& data) { return diasdomes(leData(data)); }

namespace {
// Replaces by position: the character at place i of `de` becomes the one at place i of `para`.
// Both tables must therefore have the same length, and a character can only become one other
// character, never two or none.
QString troca(const QString& texto, const QString& de, const QString& para) {
    QString out = texto;
    for (QChar& c : out) {
        const int i = int(de.indexOf(c));
        if (i >= 0) c = para[i];
    }
    return out;
}
}  // namespace

// Ñ and ñ are not in this table and stay as they are, unlike in tiraacentoxml.
QString tiraacento(const QString& texto) {
    static const QString de = QStringLiteral("ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜàáâãäåçèéêëìíîïòóôõöùúûü");
    static const QString para = QStringLiteral("AAAAAACEEEEIIIIOOOOOUUUUaaaaaaceeeeiiiiooooouuuu");
    return troca(texto, de, para);
}

QString tiraacentoxml(const QString& texto) {
    static const QString de = QStringLiteral("ÀÈàèÁÉÍÓÚáéíóúÇçÂÊÔâêôÃÑÕãñõÜü&");
    static const QString para = QStringLiteral("AEaeAEIOUaeiouCcAEOaeoANOanoUue");
    return troca(texto, de, para);
}

// Letters and other signs stay: "12.345/A-6" gives "12345A6".
QString limpadoc(const QString& texto) {
    QString out;
    out.reserve(texto.size());
    for (QChar c : texto) {
        switch (c.unicode()) {
        case u'.': case u'-': case u'/': case u'_': case u'\'': case u'"': case u')': case u'(': case u' ':
            break;
        default:
            out.append(c);
        }
    }
    return out;
}

QString valorponto(const QString& texto) {
    const auto m = Money::parse(texto);
    if (!m || texto.trimmed().isEmpty()) return QStringLiteral("0");
    QString out = texto.trimmed();
    // The points must go before the comma turns into one, or the decimal point would be removed
    // too. The result is built from the text, not from the parsed amount, so "1.234,5" gives
    // "1234.5" with its decimals as typed.
    out.remove(u'.');
    out.replace(u',', u'.');
    return out;
}

QString formatavalor(const QVariant& valor) {
    if (valor.isNull() || !valor.isValid()) return {};
    Money m;
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        m = Money::fromStoredNumber(valor.toDouble());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        m = Money::fromInt(valor.toLongLong());
        break;
    default:
        // Money is a custom type whose number is assigned at run time, so it cannot be a case
        // label. Whatever is left is read as text.
        if (valor.metaType() == QMetaType::fromType<Money>()) {
            m = valor.value<Money>();
        } else {
            m = Money::fromText(valor.toString());
        }
    }
    return m.format(u"#,##0.00");
}

QString pastaespecial(int csidl) {
    auto loc = [](QStandardPaths::StandardLocation l) { return QStandardPaths::writableLocation(l); };
    switch (csidl) {
    case 0x00: case 0x10: return loc(QStandardPaths::DesktopLocation);
    case 0x05: return loc(QStandardPaths::DocumentsLocation);
    case 0x0D: return loc(QStandardPaths::MusicLocation);
    case 0x0E: return loc(QStandardPaths::MoviesLocation);
    case 0x27: return loc(QStandardPaths::PicturesLocation);
    case 0x1A: return loc(QStandardPaths::GenericConfigLocation);
    case 0x1C: return loc(QStandardPaths::GenericDataLocation);
    case 0x28: return QDir::homePath();
    case 0x24: case 0x25: case 0x29: return QStringLiteral("/usr/bin");
    // The folders of installed programs: on this desktop, add-on programs live under /opt.
    case 0x26: case 0x2A: return QStringLiteral("/opt");
    // A number without an entry gives "", so the caller must test the path before using it.
    default: return {};
    }
}

QString validacpf(const QString& cpf) {
    int dig[11] = {};
    for (int i = 0; i < 9; ++i) {
        // isDigit() also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong value.
        if (i >= cpf.size() || !cpf[i].isDigit() || cpf[i].unicode() > 127) {
            msg(QStringLiteral("Tipos incompatíveis: o CPF deve ter somente números."));
            return {};
        }
        dig[i] = cpf[i].unicode() - '0';
    }
    int soma = 0;
    // Weights run from 10 down to 2, then from 11 down to 2 with the first check digit included.
    // For 111444777 the sums are 162 (remainder 8, digit 3) and 204 (remainder 6, digit 5), so the
    // text must end in "35".
    for (int p = 1; p <= 9; ++p) soma += dig[p - 1] * (11 - p);
    int r = soma % 11;
    dig[9] = (r == 0 || r == 1) ? 0 : 11 - r;
    soma = 0;
    for (int p = 1; p <= 10; ++p) soma += dig[p - 1] * (12 - p);
    r = soma % 11;
    dig[10] = (r == 0 || r == 1) ? 0 : 11 - r;
    const QString esperado = QString::number(dig[9]) + QString::number(dig[10]);
    // Compared as text: a letter among the last two gives "False" without the message.
    return cpf.right(2) == esperado ? QStringLiteral("True") : QStringLiteral("False");
}

bool validacnpj(const QString& cnpj) {
    if (cnpj.size() != 14) return false;
    int d[14];
    for (int i = 0; i < 14; ++i) {
        if (!cnpj[i].isDigit() || cnpj[i].unicode() > 127) return false;
        d[i] = cnpj[i].unicode() - '0';
    }
    bool iguais = true;
    for (int i = 1; i < 14; ++i) iguais = iguais && d[i] == d[0];
    // Equal digits can satisfy the sums: fourteen zeros give 0 for both check digits.
    if (iguais) return false;
    auto dv = [&](int n) {
        static const int pesos[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int soma = 0;
        // The weights are aligned to the right: twelve digits start at weight 5, thirteen at
        // weight 6. For 112223330001 the sum is 102, remainder 3, digit 8.
        for (int i = 0; i < n; ++i) soma += d[i] * pesos[13 - n + i];
        const int r = soma % 11;
        return r < 2 ? 0 : 11 - r;
    };
    // The second sum includes d[12], which the first comparison has already confirmed.
    return dv(12) == d[12] && dv(13) == d[13];
}

}  // namespace cavoro
