#pragma once
// Exact fixed-point value with four decimals: the money and quantity type of the whole program.
// Stored money stays text with the Brazilian separators ("1.234,56"); this type parses,
// computes and formats it without ever going through binary floating point.
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace cavoro {

class Money {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { Money m; m.v_ = units; return m; }
    static constexpr Money fromInt(std::int64_t whole) { return fromUnits(whole * kScale); }
    // Rounds half to even at the fourth decimal, as the currency conversion does.
    static Money fromDouble(double d);

    // Brazilian text: optional sign, "." between thousands, "," before decimals ("1.234,56", "2,5").
    // More than four decimals round half to even. Blank text is zero; anything else is nullopt.
    static std::optional<Money> parse(QStringView text);
    // Like parse, but text that is not a number reads as zero (how stored columns are read).
    static Money fromText(QStringView text);
    // Text with a decimal point and no grouping, as XML and web services write it ("1234.56").
    static std::optional<Money> parsePoint(QStringView text);

    constexpr std::int64_t units() const { return v_; }
    double toDouble() const { return double(v_) / kScale; }
    constexpr bool isZero() const { return v_ == 0; }
    constexpr bool isNegative() const { return v_ < 0; }

    // Format patterns of the program: "###,##0.00", "#,##0.00" (grouped, leading zero),
    // "###,###.00" (grouped, no leading zero: zero gives ",00"), "0.00", "0". Rounds half away
    // from zero, as the platform's Format did.
    QString format(QStringView pattern = u"###,##0.00") const;
    // Canonical decimal with a point and exactly `decimals` digits ("0.50", "1234.50").
    QString toPoint(int decimals = 2) const;
    // Canonical decimal with a point, trailing zeros dropped but at least `minDecimals` ("2.5").
    QString toPointTrim(int minDecimals = 0, int maxDecimals = 4) const;

    enum class Rounding { HalfEven, HalfAwayFromZero };
    Money rounded(int decimals, Rounding mode = Rounding::HalfEven) const;

    // Product of two fixed values (quantity times price), rounded half to even at four decimals.
    Money operator*(Money o) const;
    Money operator*(std::int64_t n) const { return fromUnits(v_ * n); }
    // Quotient rounded half to even at four decimals; division by zero gives zero.
    Money operator/(Money o) const;
    Money operator/(std::int64_t n) const;
    // Share of this value: this * percent / 100, rounded half to even at four decimals.
    Money percent(Money pct) const;

    constexpr Money operator+(Money o) const { return fromUnits(v_ + o.v_); }
    constexpr Money operator-(Money o) const { return fromUnits(v_ - o.v_); }
    constexpr Money operator-() const { return fromUnits(-v_); }
    Money& operator+=(Money o) { v_ += o.v_; return *this; }
    Money& operator-=(Money o) { v_ -= o.v_; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    std::int64_t v_ = 0;
};

using Quantity = Money;

}  // namespace cavoro
