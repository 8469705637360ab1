#pragma once
// Exact fixed-point value with four decimals: the money and quantity type of the whole program.
// Stored money stays text with the Brazilian separators ("1.234,56"); this type parses,
// computes and formats it without ever going through binary floating point.
#include "common/erro.h"

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

namespace cavoro {

// A result or a typed or stored number outside the range of Money (±922.337.203.685.477,5807):
// the arithmetic never wraps. It is a DbError, so the handler of a save shows its message and,
// its transaction rolled back, nothing is written.
class ValorForaDoLimite : public DbError {
public:
    ValorForaDoLimite();
};

class Money {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;
    // Every value lies within ±kMax units; an operation whose result would not throws
    // ValorForaDoLimite.
    static constexpr std::int64_t kMax = INT64_MAX;

    static constexpr Money fromUnits(std::int64_t units) {
        if (units < -kMax) throw ValorForaDoLimite();
        Money m;
        m.v_ = units;
        return m;
    }
    static constexpr Money fromInt(std::int64_t whole) {
        std::int64_t u = 0;
        if (__builtin_mul_overflow(whole, kScale, &u)) throw ValorForaDoLimite();
        return fromUnits(u);
    }

    // Brazilian text: optional sign, "." between thousands, "," before decimals ("1.234,56", "2,5").
    // More than four decimals round half to even. Blank text is zero; a text that is not a number
    // is nullopt; a number out of range throws ValorForaDoLimite.
    static std::optional<Money> parse(QStringView text);
    // Like parse, but text that is not a number reads as zero (how stored columns are read); a
    // number out of range still throws.
    static Money fromText(QStringView text);
    // Text with a decimal point and no grouping, as XML and web services write it ("1234.56").
    static std::optional<Money> parsePoint(QStringView text);
    // A binary number an outside writer stored (a REAL column of an older file, a caller's double),
    // read through its shortest decimal text as a person reads it (0.1 is 0,1); no binary
    // arithmetic touches the amount. NaN is zero; out of range throws.
    static Money fromStoredNumber(double d);

    constexpr std::int64_t units() const { return v_; }
    // For outputs that take a binary number (a spreadsheet cell), never for arithmetic.
    double toDouble() const { return double(v_) / kScale; }
    constexpr bool isZero() const { return v_ == 0; }
    constexpr bool isNegative() const { return v_ < 0; }

    // Format patterns of the program: "###,##0.00", "#,##0.00" (grouped, leading zero),
    // "###,###.00" (grouped, no leading zero: zero gives ",00"), "0.00", "0". Rounds half away
    // from zero, as the platform's Format did.
    QString format(QStringView pattern = u"###,##0.00") const;
    // Grouped with a leading zero and between `minimo` and `maximo` (at most 4) decimals, the
    // trailing zeros beyond `minimo` dropped: 2 to 4 gives "0,0333", "1.234,50", "5,125".
    QString formatCasas(int minimo, int maximo) const;
    // Canonical decimal with a point and exactly `decimals` digits ("0.50", "1234.50").
    QString toPoint(int decimals = 2) const;
    // Canonical decimal with a point, trailing zeros dropped but at least `minDecimals` ("2.5").
    QString toPointTrim(int minDecimals = 0, int maxDecimals = 4) const;

    enum class Rounding { HalfEven, HalfAwayFromZero };
    Money rounded(int decimals, Rounding mode = Rounding::HalfEven) const;

    // Product of two fixed values, rounded half to even at four decimals. Not for a line's total:
    // that is totalLinha.
    Money operator*(Money o) const;
    // A line's total: quantity times unit price computed exactly and rounded once to the cent,
    // half away from zero (1,005 x 2,99 = 3,00; 1,5 x 1,3633 = 2,04), as the fiscal note's item
    // value is; never rounded to four decimals first.
    static Money totalLinha(Money quantidade, Money unitario);
    // The same from the quantity and unit price as a file writes them, with a decimal point and
    // as many decimals as it has ("1000" x "0.0333333333" = 33,33): neither is rounded first.
    // nullopt when a text is no such unsigned number; a total beyond the range throws.
    static std::optional<Money> totalLinhaPonto(QStringView quantidade, QStringView unitario);
    // The same from Brazilian texts as the files keep them ("1.000" x "0,0333333333" = 33,33), every
    // decimal of both counted, signs allowed; nullopt when a text is not a number (blank is zero).
    static std::optional<Money> totalLinhaTexto(QStringView quantidade, QStringView unitario);
    Money operator*(std::int64_t n) const;
    // Quotient rounded half to even at four decimals; division by zero gives zero.
    Money operator/(Money o) const;
    Money operator/(std::int64_t n) const;
    // Share of this value: this * percent / 100, rounded half to even at four decimals.
    Money percent(Money pct) const;
    // The same computed exactly and rounded once to the cent, half away from zero: 11,61 at
    // 17,70 % is 2,05 (2,05497), where rounding to four decimals first would give 2,06.
    Money percentCentavo(Money pct) const;

    constexpr Money operator+(Money o) const {
        std::int64_t r = 0;
        if (__builtin_add_overflow(v_, o.v_, &r)) throw ValorForaDoLimite();
        return fromUnits(r);
    }
    constexpr Money operator-(Money o) const {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(v_, o.v_, &r)) throw ValorForaDoLimite();
        return fromUnits(r);
    }
    constexpr Money operator-() const { return fromUnits(-v_); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    std::int64_t v_ = 0;
};

using Quantity = Money;

// Splits an amount over lines in proportion to their values, in whole cents, so that the shares
// add up exactly to the amount and each lies between 0 and its line's value (a sale's discount
// over its items). Each line first takes the whole cents of its exact proportion; the cents left
// over go one each to the lines with the largest remainders, the earlier line first on a tie.
// Amount and values count to the cent (half away from zero), a line below zero as zero; an amount
// above the lines' sum is cut to it, one below zero gives no shares. One share per line, in order.
std::vector<Money> reparteCentavos(Money valor, const std::vector<Money>& linhas);

// An amount typed in reais and cents (the cash book, the till, receipts, accounts, payments):
// what keeps the text from being one. Blank text reads as zero and passes here; whether zero is
// allowed is the caller's rule.
enum class FalhaValor { Nenhuma, NaoNumero, Centavos, Negativo, ForaDoLimite };
FalhaValor confereCentavos(QStringView texto);
// The message that tells the user, in Portuguese; "" for Nenhuma.
QString mensagemFalhaValor(FalhaValor f);

}  // namespace cavoro
