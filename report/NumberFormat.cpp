#include "report/NumberFormat.h"

#include "engine/NumberText.h"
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

// A non-negative decimal number of at most 18 significant digits: 0.d1d2d3... times
// 10^intDigits, without leading or trailing zeros (none at all for zero). 2.1875 is
// {"21875", 1}, 0.004 is {"4", -2}.
struct Decimal {
    std::array<char, kSignificantDigits> digits{};
    int count = 0;
    int intDigits = 0;
};

void StripTrailingZeros(Decimal& d) {
    while (d.count > 0 && d.digits[static_cast<std::size_t>(d.count - 1)] == '0')
        --d.count;
    if (d.count == 0)
        d.intDigits = 0;
}

// Keeps the first `keep` significant digits (keep <= count), rounding half up on the first
// digit dropped, `next`. keep is zero or negative when the value lies wholly below the last
// place kept.
void RoundHalfUp(Decimal& d, int keep, char next) {
    if (keep < 0) {
        d = {};
        return;
    }
    d.count = keep;
    if (next >= '5') {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            // All nines (or nothing kept): a 1, one place further up.
            d.digits[0] = '1';
            d.count = 1;
            ++d.intDigits;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    StripTrailingZeros(d);
}

void RoundHalfUp(Decimal& d, int keep) {
    if (d.count <= keep)
        return;
    RoundHalfUp(d, keep, keep < 0 ? '0' : d.digits[static_cast<std::size_t>(keep)]);
}

// The value of the significant digits given (the first in the place intDigits), rounded half
// up to 18 digits.
Decimal RoundedToSignificant(std::string_view digits, int intDigits) {
    Decimal d;
    d.intDigits = intDigits;
    const std::size_t kept = std::min<std::size_t>(digits.size(), kSignificantDigits);
    std::copy_n(digits.begin(), kept, d.digits.begin());
    d.count = static_cast<int>(kept);
    if (digits.size() > kept)
        RoundHalfUp(d, kSignificantDigits, digits[kept]);
    else
        StripTrailingZeros(d);
    return d;
}

// The exact expansion of the double, rounded half up to 18 significant digits. A double is
// m * 2^e, and with e < 0 its expansion ends exactly -e places after the point, so asking for
// that many decimals gives every digit without any rounding.
Decimal FromExactExpansion(double value) {
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int binaryExponent = exponent - 53 + std::countr_zero(mantissa);
    const int decimals = binaryExponent < 0 ? -binaryExponent : 0;
    // At most 309 integer digits, the point and 1074 decimals.
    std::array<char, 1400> buffer;
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, decimals);
    if (ec != std::errc{})
        return {};
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t point = std::min(text.find('.'), text.size());

    std::array<char, 1400> digits;
    std::size_t count = 0;
    int intDigits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' || (count == 0 && c == '0'))
            continue;
        if (count == 0) // integer digits count down to 1 towards the point, decimals from 0 down
            intDigits = i < point ? static_cast<int>(point - i) : -static_cast<int>(i - point - 1);
        digits[count++] = c;
    }
    return RoundedToSignificant(std::string_view(digits.data(), count), intDigits);
}

// The same, for a double below 2^63 with at most 60 binary places, straight from its bits:
// the integer part fits 64 bits, and each decimal of the fraction comes from multiplying the
// fraction bits by 10, which needs at most 64 bits too. False for any other double.
bool FromBinary(double value, Decimal& out) {
    if (!(value < 0x1p63))
        return false;
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int trailing = std::countr_zero(mantissa);
    mantissa >>= trailing;
    const int binaryExponent = exponent - 53 + trailing;
    if (binaryExponent < -60)
        return false;
    const int places = binaryExponent < 0 ? -binaryExponent : 0;
    const std::uint64_t integer = binaryExponent < 0 ? mantissa >> places : mantissa << binaryExponent;
    std::uint64_t bits = binaryExponent < 0 ? mantissa & ((std::uint64_t{1} << places) - 1) : 0;

    // One digit past the 18th decides the rounding.
    std::array<char, 32> digits;
    std::size_t count = 0;
    int intDigits = 0;
    if (integer != 0) {
        count = static_cast<std::size_t>(
            std::to_chars(digits.data(), digits.data() + digits.size(), integer).ptr - digits.data());
        intDigits = static_cast<int>(count);
    }
    while (bits != 0 && count <= kSignificantDigits) {
        bits *= 10;
        const auto digit = static_cast<char>('0' + (bits >> places));
        bits &= (std::uint64_t{1} << places) - 1;
        if (count == 0 && digit == '0')
            --intDigits;
        else
            digits[count++] = digit;
    }
    out = RoundedToSignificant(std::string_view(digits.data(), count), intDigits);
    return true;
}

// The value of a finite, non-negative double rounded half up to 18 significant digits.
//
// Usually from 26 correctly rounded digits: when digits 19 to 26 read 50000001 or more the
// exact value lies at or above the half, when they read 49999999 or less it lies below; only
// 50000000 leaves it to the digits further down, and then the exact expansion decides.
Decimal Significant(double value) {
    if (value == 0)
        return {};
    if (Decimal d; FromBinary(value, d))
        return d;
    constexpr int kCheckDigits = 8;
    std::array<char, 64> text;
    const auto [end, ec] =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific,
                      kSignificantDigits + kCheckDigits - 1);
    const std::string_view written(text.data(), static_cast<std::size_t>(end - text.data()));
    const std::size_t e = written.find('e');
    if (ec != std::errc{} || e != 2 + kSignificantDigits + kCheckDigits - 1 ||
        written.substr(e - kCheckDigits, kCheckDigits) == "50000000")
        return FromExactExpansion(value);

    // "d.ddd...e+XX"
    std::array<char, kSignificantDigits + kCheckDigits> digits;
    digits[0] = written[0];
    std::copy(written.begin() + 2, written.begin() + static_cast<std::ptrdiff_t>(e), digits.begin() + 1);
    int exponent = 0;
    const std::size_t from = e + 1 + (written[e + 1] == '+' ? 1 : 0);
    std::from_chars(written.data() + from, written.data() + written.size(), exponent);
    return RoundedToSignificant(std::string_view(digits.data(), digits.size()), exponent + 1);
}

// The index-th digit counted from the first significant one; zero past the digits kept (and
// before the first, for the leading zeros of a fraction).
char DigitAt(const Decimal& d, int index) {
    if (index < 0 || index >= d.count)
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

// 1E18, 1.5E20: the significant digits (at most 18, no trailing zeros) and the exponent.
std::string Scientific(const Decimal& d, std::string_view decimalSeparator) {
    std::string out(1, DigitAt(d, 0));
    if (d.count > 1) {
        out += decimalSeparator;
        out.append(d.digits.data() + 1, static_cast<std::size_t>(d.count - 1));
    }
    out += 'E';
    AppendWholeNumber(out, d.intDigits - 1);
    return out;
}

// What every format writes for an infinity or a NaN.
std::string NonFinite(double value) {
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// 10^18 and more, after the first rounding, takes the scientific form.
bool IsScientific(const Decimal& d) {
    return d.intDigits > kSignificantDigits;
}

std::string Sign(double value, const Decimal& rounded) {
    return value < 0 && rounded.count > 0 ? "-" : "";
}

} // namespace

std::string FormatFixed(double value, const RegionalSettings& region) {
    if (!std::isfinite(value))
        return NonFinite(value);
    Decimal d = Significant(std::fabs(value));
    if (IsScientific(d))
        return Sign(value, d) + Scientific(d, region.decimalSeparator);
    constexpr int kDecimals = 2;
    RoundHalfUp(d, d.intDigits + kDecimals);
    return Sign(value, d) + IntegerPart(d, "") + region.decimalSeparator + FractionPart(d, kDecimals);
}

std::string FormatMoney(double value, const RegionalSettings& region) {
    if (!std::isfinite(value))
        return NonFinite(value);
    Decimal d = Significant(std::fabs(value));
    if (IsScientific(d))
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
