#include "common/money.h"

#include <QLocale>
#include <algorithm>
#include <iterator>


namespace cavoro {
namespace {

using i128 = __int128;

// A 128-bit result as units, or ValorForaDoLimite.
std::int64_t cabe(i128 v) {
    if (v > Money::kMax || v < -i128(Money::kMax)) throw ValorForaDoLimite();
    return std::int64_t(v);
}

// Divides with rounding; num and den may be negative.
i128 divRound(i128 num, i128 den, Money::Rounding mode) {
    if (den == 0) return 0;
    if (den < 0) { num = -num; den = -den; }
    const bool neg = num < 0;
    i128 a = neg ? -num : num;
    i128 q = a / den;
    i128 r = a % den;
    const i128 twice = r * 2;
    if (twice > den) {
        ++q;
    } else if (twice == den) {
        if (mode == Money::Rounding::HalfAwayFromZero || (q % 2) == 1) ++q;
    }
    return neg ? -q : q;
}

// Parses digits with an optional single decimal separator `dec` and optional grouping `group`.
std::optional<Money> parseWith(QStringView text, QChar dec, QChar group) {
    QStringView t = text.trimmed();
    if (t.isEmpty()) return Money();
    bool neg = false;
    if (t.front() == u'-' || t.front() == u'+') {
        neg = t.front() == u'-';
        t = t.mid(1).trimmed();
    }
    if (t.isEmpty()) return std::nullopt;
    i128 whole = 0;
    i128 frac = 0;      // digits after the separator
    int fracDigits = 0;
    bool seenDec = false;
    bool anyDigit = false;
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            if (seenDec) {
                if (fracDigits < 30) { frac = frac * 10 + (c.unicode() - '0'); ++fracDigits; }
            } else {
                whole = whole * 10 + (c.unicode() - '0');
                if (whole > i128(1) << 100) throw ValorForaDoLimite();
            }
        } else if (c == dec && !seenDec) {
            seenDec = true;
        } else if (!group.isNull() && c == group && !seenDec) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit) return std::nullopt;
    // frac / 10^fracDigits in units of 1/10000, rounded half to even.
    i128 pow = 1;
    for (int i = 0; i < fracDigits; ++i) pow *= 10;
    const i128 fracUnits = divRound(frac * Money::kScale, pow, Money::Rounding::HalfEven);
    const i128 units = whole * Money::kScale + fracUnits;
    return Money::fromUnits(cabe(neg ? -units : units));
}

QString groupThousands(const QString& digits, QChar sep) {
    QString out;
    const int n = digits.size();
    out.reserve(n + n / 3);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.append(sep);
        out.append(digits[i]);
    }
    return out;
}

}  // namespace

ValorForaDoLimite::ValorForaDoLimite()
    : DbError(QStringLiteral("Valor fora do limite: o maior valor aceito é 922.337.203.685.477,58.")) {}

std::optional<Money> Money::parse(QStringView text) { return parseWith(text, u',', u'.'); }

Money Money::fromText(QStringView text) { return parse(text).value_or(Money()); }

std::optional<Money> Money::parsePoint(QStringView text) { return parseWith(text, u'.', QChar()); }

Money Money::fromStoredNumber(double d) {
    if (d != d) return Money();
    if (d > 1e300 || d < -1e300) throw ValorForaDoLimite();
    return parsePoint(QString::number(d, 'f', QLocale::FloatingPointShortest)).value_or(Money());
}

Money Money::rounded(int decimals, Rounding mode) const {
    if (decimals >= 4) return *this;
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i) step *= 10;
    return fromUnits(cabe(divRound(v_, step, mode) * step));
}

Money Money::operator*(Money o) const {
    return fromUnits(cabe(divRound(i128(v_) * o.v_, kScale, Rounding::HalfEven)));
}

Money Money::totalLinha(Money quantidade, Money unitario) {
    // Units are 10^-4: the exact product is in 10^-8, a cent is 10^6 of those.
    const i128 centavos = divRound(i128(quantidade.v_) * unitario.v_, i128(kScale) * kScale / 100,
                                   Rounding::HalfAwayFromZero);
    return fromUnits(cabe(centavos * 100));
}

namespace {

// An unsigned decimal written with a point ("1000", "0.0333333333") as its digits and the number
// of them after the point, trailing zeros of the fraction dropped; nullopt when the text is not
// one or holds more digits than a product of two can carry.
struct Decimal {
    i128 digitos = 0;
    int casas = 0;
};
std::optional<Decimal> decimalPonto(QStringView t) {
    t = t.trimmed();
    Decimal d;
    bool ponto = false, algum = false;
    static constexpr i128 kLimite = i128(1000000000000000000LL) * 1000000000000LL;  // 10^30
    for (QChar c : t) {
        if (c == u'.' && !ponto) {
            ponto = true;
            continue;
        }
        if (c < u'0' || c > u'9') return std::nullopt;
        algum = true;
        d.digitos = d.digitos * 10 + (c.unicode() - u'0');
        if (ponto) ++d.casas;
        if (d.digitos >= kLimite) return std::nullopt;
    }
    if (!algum) return std::nullopt;
    while (d.casas > 0 && d.digitos % 10 == 0) {
        d.digitos /= 10;
        --d.casas;
    }
    return d;
}

}  // namespace

std::optional<Money> Money::totalLinhaPonto(QStringView quantidade, QStringView unitario) {
    const auto q = decimalPonto(quantidade), u = decimalPonto(unitario);
    if (!q || !u) return std::nullopt;
    i128 produto = 0;
    if (__builtin_mul_overflow(q->digitos, u->digitos, &produto)) throw ValorForaDoLimite();
    // The exact product has casas decimals; to cents, rounded once.
    const int casas = q->casas + u->casas;
    i128 centavos = 0;
    if (casas <= 2) {
        centavos = produto;
        for (int i = casas; i < 2; ++i) centavos *= 10;
    } else if (casas - 2 <= 38) {
        i128 divisor = 1;
        for (int i = 2; i < casas; ++i) divisor *= 10;
        centavos = divRound(produto, divisor, Rounding::HalfAwayFromZero);
    }  // else far below half a cent
    if (centavos > i128(kMax) / 100) throw ValorForaDoLimite();
    return fromUnits(std::int64_t(centavos) * 100);
}

std::optional<Money> Money::totalLinhaTexto(QStringView quantidade, QStringView unitario) {
    const auto q = parse(quantidade), u = parse(unitario);
    if (!q || !u) return std::nullopt;
    // The texts as unsigned decimals with a point: the thousands points go, the comma is the point.
    bool negativo = false;
    const auto ponto = [&](QStringView t) {
        QString s = t.trimmed().toString();
        if (s.startsWith(u'-') || s.startsWith(u'+')) {
            negativo ^= s.startsWith(u'-');
            s = s.mid(1).trimmed();
        }
        s.remove(u'.');
        s.replace(u',', u'.');
        if (s.isEmpty()) s = QStringLiteral("0");
        if (s.startsWith(u'.')) s.prepend(u'0');
        return s;
    };
    const QString tq = ponto(quantidade), tu = ponto(unitario);
    const auto exato = totalLinhaPonto(tq, tu);
    if (!exato) return totalLinha(*q, *u);  // more digits than any value holds: to four decimals
    return negativo ? -*exato : *exato;
}

QString Money::formatCasas(int minimo, int maximo) const {
    maximo = std::min(maximo, 4);
    QString t = format(QStringView(u"###,##0.0000").left(8 + maximo));
    if (maximo == 0) return t;
    int tira = 0;
    while (tira < maximo - minimo && t.at(t.size() - 1 - tira) == u'0') ++tira;
    t.chop(tira);
    if (t.endsWith(u',')) t.chop(1);
    return t;
}

Money Money::operator*(std::int64_t n) const { return fromUnits(cabe(i128(v_) * n)); }

Money Money::operator/(Money o) const {
    if (o.v_ == 0) return Money();
    return fromUnits(cabe(divRound(i128(v_) * kScale, o.v_, Rounding::HalfEven)));
}

Money Money::operator/(std::int64_t n) const {
    if (n == 0) return Money();
    return fromUnits(cabe(divRound(v_, n, Rounding::HalfEven)));
}

Money Money::percent(Money pct) const {
    return fromUnits(cabe(divRound(i128(v_) * pct.v_, i128(100) * kScale, Rounding::HalfEven)));
}

Money Money::percentCentavo(Money pct) const {
    // Units are 10^-4 and the percent a hundredth: the exact product is in 10^-10, a cent 10^8 of those.
    const i128 centavos = divRound(i128(v_) * pct.v_, i128(100) * kScale * 100, Rounding::HalfAwayFromZero);
    return fromUnits(cabe(centavos * 100));
}

std::vector<Money> reparteCentavos(Money valor, const std::vector<Money>& linhas) {
    const auto centavos = [](Money m) {
        return m.rounded(2, Money::Rounding::HalfAwayFromZero).units() / 100;
    };
    std::vector<std::int64_t> pesos;
    pesos.reserve(linhas.size());
    i128 soma = 0;
    for (Money l : linhas) {
        pesos.push_back(std::max<std::int64_t>(0, centavos(l)));
        soma += pesos.back();
    }
    std::vector<Money> partes(linhas.size());
    i128 total = std::min<i128>(centavos(valor), soma);
    if (total <= 0) return partes;
    // Whole cents of each exact share, and what each leaves over (in units of 1/soma of a cent).
    std::vector<i128> resto(pesos.size());
    std::vector<std::int64_t> c(pesos.size());
    i128 dado = 0;
    for (size_t i = 0; i < pesos.size(); ++i) {
        const i128 p = total * pesos[i];
        c[i] = std::int64_t(p / soma);
        resto[i] = p % soma;
        dado += c[i];
    }
    // Fewer cents are left than lines with a remainder, so each takes at most one, and a line whose
    // share was whole takes none: no share passes its line's value.
    std::vector<size_t> ordem;
    for (size_t i = 0; i < pesos.size(); ++i)
        if (resto[i] > 0) ordem.push_back(i);
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) { return resto[a] > resto[b]; });
    const size_t sobra = size_t(total - dado);
    for (size_t k = 0; k < sobra; ++k) ++c[ordem[k]];
    for (size_t i = 0; i < c.size(); ++i) partes[i] = Money::fromUnits(c[i] * 100);
    return partes;
}

namespace {

// Digits of `v` written backwards from `fim`, with `sep` between thousands when it is not null;
// returns where the text starts.
char16_t* digitosAntes(char16_t* fim, std::uint64_t v, char16_t sep) {
    int n = 0;
    do {
        if (sep && n > 0 && n % 3 == 0) *--fim = sep;
        *--fim = char16_t(u'0' + v % 10);
        v /= 10;
        ++n;
    } while (v);
    return fim;
}

// Writes `frac` as exactly `largura` digits backwards from `fim`; returns where they start.
char16_t* fracaoAntes(char16_t* fim, std::uint64_t frac, int largura) {
    for (int i = 0; i < largura; ++i) {
        *--fim = char16_t(u'0' + frac % 10);
        frac /= 10;
    }
    return fim;
}

}  // namespace

QString Money::format(QStringView pattern) const {
    const int dot = int(pattern.indexOf(u'.'));
    int decimals = 0;
    if (dot >= 0) {
        for (int i = dot + 1; i < pattern.size() && (pattern[i] == u'0' || pattern[i] == u'#'); ++i) ++decimals;
    }
    const QStringView intPart = dot >= 0 ? pattern.left(dot) : pattern;
    const bool grouped = intPart.contains(u',');
    const bool leadingZero = intPart.endsWith(u'0');

    const Money r = rounded(decimals, Rounding::HalfAwayFromZero);
    const std::uint64_t a = r.v_ < 0 ? std::uint64_t(-r.v_) : std::uint64_t(r.v_);
    const std::uint64_t whole = a / kScale;
    std::uint64_t frac = a % kScale;
    for (int i = decimals; i < 4; ++i) frac /= 10;
    if (decimals > 4) {
        // Never asked by the program's patterns: the fraction's four digits, padded on the left.
        QString out = r.v_ < 0 ? QStringLiteral("-") : QString();
        if (whole != 0 || leadingZero) {
            QString intText = QString::number(whole);
            out.append(grouped ? groupThousands(intText, u'.') : intText);
        }
        return out + u',' + QString::number(frac).rightJustified(decimals, u'0');
    }
    // Built in one buffer: lists format thousands of values.
    char16_t buf[48];
    char16_t* fim = buf + std::size(buf);
    char16_t* ini = fim;
    if (decimals > 0) {
        ini = fracaoAntes(ini, frac, decimals);
        *--ini = u',';
    }
    if (whole != 0 || leadingZero) ini = digitosAntes(ini, whole, grouped ? u'.' : 0);
    if (r.v_ < 0) *--ini = u'-';
    return QString(reinterpret_cast<const QChar*>(ini), qsizetype(fim - ini));
}

QString Money::toPoint(int decimals) const {
    const Money r = rounded(decimals, Rounding::HalfAwayFromZero);
    const std::uint64_t a = r.v_ < 0 ? std::uint64_t(-r.v_) : std::uint64_t(r.v_);
    std::uint64_t frac = a % kScale;
    for (int i = decimals; i < 4; ++i) frac /= 10;
    QString extra;
    for (int i = 4; i < decimals; ++i) extra += u'0';
    char16_t buf[48];
    char16_t* fim = buf + std::size(buf);
    char16_t* ini = fim;
    if (decimals > 0) {
        ini = fracaoAntes(ini, frac, std::min(decimals, 4));
        *--ini = u'.';
    }
    ini = digitosAntes(ini, a / kScale, 0);
    if (r.v_ < 0) *--ini = u'-';
    return QString(reinterpret_cast<const QChar*>(ini), qsizetype(fim - ini)) + extra;
}

QString Money::toPointTrim(int minDecimals, int maxDecimals) const {
    QString s = toPoint(maxDecimals);
    const int dot = int(s.indexOf(u'.'));
    if (dot < 0) return s;
    int keep = int(s.size());
    while (keep > dot + 1 + minDecimals && s[keep - 1] == u'0') --keep;
    if (keep == dot + 1) --keep;
    s.truncate(keep);
    return s;
}


FalhaValor confereCentavos(QStringView texto) {
    const QStringView t = texto.trimmed();
    std::optional<Money> m;
    try {
        m = Money::parse(t);
    } catch (const ValorForaDoLimite&) {
        return FalhaValor::ForaDoLimite;
    }
    if (!m) return FalhaValor::NaoNumero;
    const qsizetype virgula = t.lastIndexOf(u',');
    if (virgula >= 0 && t.size() - virgula - 1 > 2) return FalhaValor::Centavos;
    if (m->isNegative()) return FalhaValor::Negativo;
    return FalhaValor::Nenhuma;
}

QString mensagemFalhaValor(FalhaValor f) {
    switch (f) {
    case FalhaValor::Nenhuma: return {};
    case FalhaValor::NaoNumero: return QStringLiteral("O valor digitado não é um número.");
    case FalhaValor::Centavos: return QStringLiteral("O valor vai até os centavos: digite no máximo duas casas decimais.");
    case FalhaValor::Negativo: return QStringLiteral("O valor não pode ser negativo.");
    case FalhaValor::ForaDoLimite: return ValorForaDoLimite().mensagem;
    }
    return {};
}

}  // namespace cavoro
