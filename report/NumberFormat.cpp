#include "report/NumberFormat.h"

#include "report/RegionalSettings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tallimo {

namespace {

// Amounts are rounded to this many significant digits before the decimals shown.
constexpr int kSignificantDigits = 18;

// A non-negative decimal number: 0.d1d2d3... times 10^intDigits, the digits without leading or
// trailing zeros (none at all for zero). 2.1875 is {"21875", 1}, 0.004 is {"4", -2}.
struct Decimal {
    std::string digits;
    int intDigits = 0;
};

void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.intDigits = 0;
}

// The exact decimal expansion of a finite, non-negative double. A double is m * 2^e; with e < 0
// its expansion ends exactly -e places after the point, so asking for that many decimals gives
// every digit without any rounding.
Decimal ExactDecimal(double value) {
    Decimal d;
    if (value == 0)
        return d;
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int binaryExponent = exponent - 53;
    const int trailing = std::countr_zero(mantissa);
    mantissa >>= trailing;
    binaryExponent += trailing;
    const int decimals = binaryExponent < 0 ? -binaryExponent : 0;

    // At most 309 integer digits, the point and 1074 decimals.
    std::array<char, 1400> buffer;
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, decimals);
    if (ec != std::errc{})
        return d;

    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t point = std::min(text.find('.'), text.size());
    bool leading = true;
    int position = 0; // digits from the point: 1 for the first integer digit's place when point == 1
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.')
            continue;
        if (leading && c == '0')
            continue;
        if (leading) {
            leading = false;
            // Places of this digit relative to the point: integer digits count down to 1.
            position = i < point ? static_cast<int>(point - i) : -static_cast<int>(i - point - 1);
            d.intDigits = position;
        }
        d.digits.push_back(c);
    }
    StripTrailingZeros(d);
    return d;
}

// Keeps the first `keep` significant digits, rounding half up on the digits dropped. keep may be
// zero or negative when the value lies wholly below the last place kept.
void RoundHalfUp(Decimal& d, int keep) {
    if (static_cast<int>(d.digits.size()) <= keep)
        return;
    if (keep < 0) {
        d = {};
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.intDigits;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    StripTrailingZeros(d);
}

// The index-th digit counted from the first significant one; zero past the digits kept (and
// before the first, for the leading zeros of a fraction).
char DigitAt(const Decimal& d, int index) {
    if (index < 0 || index >= static_cast<int>(d.digits.size()))
        return '0';
    return d.digits[static_cast<std::size_t>(index)];
}

std::string IntegerPart(const Decimal& d, std::string_view thousandsSeparator) {
    if (d.intDigits <= 0)
        return "0";
    std::string out;
    for (int i = 0; i < d.intDigits; ++i) {
        if (i > 0 && (d.intDigits - i) % 3 == 0)
            out += thousandsSeparator;
        out.push_back(DigitAt(d, i));
    }
    return out;
}

std::string FractionPart(const Decimal& d, int decimals) {
    std::string out;
    out.reserve(static_cast<std::size_t>(decimals));
    for (int i = 0; i < decimals; ++i)
        out.push_back(DigitAt(d, d.intDigits + i));
    return out;
}

std::string WholeNumber(int value) {
    std::array<char, 16> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// 1E18, 1.5E20: the significant digits (at most 18, no trailing zeros) and the exponent.
std::string Scientific(const Decimal& d, std::string_view decimalSeparator) {
    std::string out(1, DigitAt(d, 0));
    if (d.digits.size() > 1) {
        out += decimalSeparator;
        out.append(d.digits, 1);
    }
    out += 'E';
    out += WholeNumber(d.intDigits - 1);
    return out;
}

// What every format writes for an infinity or a NaN.
std::string NonFinite(double value) {
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// The magnitude after the first rounding; true when it takes the scientific form.
bool RoundSignificant(Decimal& d) {
    RoundHalfUp(d, kSignificantDigits);
    return d.intDigits > kSignificantDigits;
}

std::string Sign(double value, const Decimal& rounded) {
    return value < 0 && !rounded.digits.empty() ? "-" : "";
}

} // namespace

std::string FormatFixed(double value, const RegionalSettings& region) {
    if (!std::isfinite(value))
        return NonFinite(value);
    Decimal d = ExactDecimal(std::fabs(value));
    if (RoundSignificant(d))
        return Sign(value, d) + Scientific(d, region.decimalSeparator);
    constexpr int kDecimals = 2;
    RoundHalfUp(d, d.intDigits + kDecimals);
    return Sign(value, d) + IntegerPart(d, "") + region.decimalSeparator + FractionPart(d, kDecimals);
}

std::string FormatMoney(double value, const RegionalSettings& region) {
    if (!std::isfinite(value))
        return NonFinite(value);
    Decimal d = ExactDecimal(std::fabs(value));
    if (RoundSignificant(d))
        return Sign(value, d) + Scientific(d, region.decimalSeparator);
    const int decimals = std::max(region.currencyDigits, 0);
    RoundHalfUp(d, d.intDigits + decimals);
    std::string number = IntegerPart(d, region.thousandsSeparator);
    if (decimals > 0)
        number += region.decimalSeparator + FractionPart(d, decimals);

    const std::string& symbol = region.currencySymbol;
    std::string out = Sign(value, d);
    switch (std::clamp(region.currencyLayout, 0, 3)) {
    case 0:
        out += symbol + number;
        break;
    case 1:
        out += number + symbol;
        break;
    case 2:
        out += symbol + " " + number;
        break;
    default:
        out += number + " " + symbol;
        break;
    }
    return out;
}

} // namespace tallimo
