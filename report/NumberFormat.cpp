#include "report/NumberFormat.h"

#include "engine/NumberText.h"
#include "report/RegionalSettings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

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

// A finite double of at least zero as an odd mantissa times a power of two; zero is 0 * 2^0.
struct BinaryParts {
    std::uint64_t mantissa;
    int exponent;
};

BinaryParts OddMantissa(double value) {
    // Straight from the bits: a normal double is (2^52 + its mantissa field) * 2^(field - 1075),
    // a subnormal one its mantissa field * 2^-1074.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    if (mantissa == 0)
        return {0, 0};
    const int trailing = std::countr_zero(mantissa);
    return {mantissa >> trailing, exponent + trailing};
}

// The exact expansion of the double, rounded half up to 18 significant digits. A double is
// m * 2^e, and with e < 0 its expansion ends exactly -e places after the point, so asking for
// that many decimals gives every digit without any rounding.
Decimal FromExactExpansion(double value) {
    const int binaryExponent = OddMantissa(value).exponent;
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
    const auto [mantissa, binaryExponent] = OddMantissa(value);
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

void AppendIntegerPart(std::string& out, const Decimal& d, std::string_view thousandsSeparator) {
    if (d.intDigits <= 0) {
        out += '0';
        return;
    }
    for (int i = 0; i < d.intDigits; ++i) {
        if (i > 0 && (d.intDigits - i) % 3 == 0)
            out += thousandsSeparator;
        out += DigitAt(d, i);
    }
}

void AppendFractionPart(std::string& out, const Decimal& d, int decimals) {
    for (int i = 0; i < decimals; ++i)
        out += DigitAt(d, d.intDigits + i);
}

// 1E18, 1.5E20: the significant digits (at most 18, no trailing zeros) and the exponent.
void AppendScientific(std::string& out, const Decimal& d, std::string_view decimalSeparator) {
    out += DigitAt(d, 0);
    if (d.count > 1) {
        out += decimalSeparator;
        out.append(d.digits.data() + 1, static_cast<std::size_t>(d.count - 1));
    }
    out += 'E';
    AppendWholeNumber(out, d.intDigits - 1);
}

// What every format writes for an infinity or a NaN.
std::string_view NonFinite(double value) {
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// 10^18 and more, after the first rounding, takes the scientific form.
bool IsScientific(const Decimal& d) {
    return d.intDigits > kSignificantDigits;
}

void AppendSign(std::string& out, double value, const Decimal& rounded) {
    if (value < 0 && rounded.count > 0)
        out += '-';
}

__extension__ using Wide = unsigned __int128;

constexpr Wide PowerOfTen(int exponent) {
    Wide power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

constexpr std::array<Wide, 21> kPowersOfTen = [] {
    std::array<Wide, 21> powers{};
    for (int i = 0; i < 21; ++i)
        powers[static_cast<std::size_t>(i)] = PowerOfTen(i);
    return powers;
}();

// value / 10^exponent, 0 <= exponent <= 17, each divisor a constant, which the compiler turns
// into a multiplication.
std::uint64_t DivideByPowerOfTen(std::uint64_t value, int exponent) {
    switch (exponent) {
#define TALLIMO_DIVIDE_CASE(e)                                                                               \
    case e:                                                                                                  \
        return value / kPowersOfTen64[e];
        TALLIMO_DIVIDE_CASE(1)
        TALLIMO_DIVIDE_CASE(2)
        TALLIMO_DIVIDE_CASE(3)
        TALLIMO_DIVIDE_CASE(4)
        TALLIMO_DIVIDE_CASE(5)
        TALLIMO_DIVIDE_CASE(6)
        TALLIMO_DIVIDE_CASE(7)
        TALLIMO_DIVIDE_CASE(8)
        TALLIMO_DIVIDE_CASE(9)
        TALLIMO_DIVIDE_CASE(10)
        TALLIMO_DIVIDE_CASE(11)
        TALLIMO_DIVIDE_CASE(12)
        TALLIMO_DIVIDE_CASE(13)
        TALLIMO_DIVIDE_CASE(14)
        TALLIMO_DIVIDE_CASE(15)
        TALLIMO_DIVIDE_CASE(16)
        TALLIMO_DIVIDE_CASE(17)
#undef TALLIMO_DIVIDE_CASE
    default:
        return value;
    }
}

// "%f" straight from the bits for the amounts a report mostly lists: a finite, non-negative
// double of 1/256 up to 10^16 with at most 60 binary places. It gives what the digit-by-digit
// path gives, rounding the exact value half up first to 18 significant digits and then that
// half up to two decimals, in 128-bit arithmetic: with the integer part of n digits, the
// first rounding keeps 18 - n decimals; below 1, whose first significant digit is decimal p,
// it keeps p + 17. False for any other double. cents is the amount in hundredths.
bool CentsFromBinary(double value, std::uint64_t& cents) {
    if (!(value >= 0x1p-8 && value < 1e16))
        return false;
    const auto [mantissa, binaryExponent] = OddMantissa(value);
    if (binaryExponent >= 0) {
        cents = (mantissa << binaryExponent) * 100; // a whole number below 10^16
        return true;
    }
    const int places = -binaryExponent;
    if (places > 60)
        return false;
    const std::uint64_t integer = mantissa >> places;
    const Wide bits = mantissa & ((std::uint64_t{1} << places) - 1);
    const Wide one = Wide{1} << places;

    int kept = 0; // decimals kept by the first rounding
    if (integer != 0) {
        int digits = 1;
        while (digits < 16 && integer >= kPowersOfTen64[static_cast<std::size_t>(digits)])
            ++digits;
        kept = kSignificantDigits - digits; // 2 or more below 10^16
    } else {
        int first = 1;
        while (first <= 3 && bits * kPowersOfTen[static_cast<std::size_t>(first)] < one)
            ++first;
        if (first > 3) { // below 0.001, which two decimals show as 0.00
            cents = 0;
            return true;
        }
        kept = first + kSignificantDigits - 1;
    }
    // The fraction in units of the last decimal kept, rounded half up; a carry to a whole one
    // is kept.
    // 10^19 and below fit 64 bits, and the fraction's bits do: one multiplication of two words.
    const Wide power = kPowersOfTen[static_cast<std::size_t>(kept)];
    const Wide product = kept <= 19
                             ? Wide{static_cast<std::uint64_t>(bits)} * static_cast<std::uint64_t>(power)
                             : bits * power;
    const Wide rounded = (product + (one >> 1)) >> places;
    std::uint64_t centsOfFraction = 0;
    if (kept == 2) {
        centsOfFraction = static_cast<std::uint64_t>(rounded);
    } else if (kept <= 19) {
        // At most 10^19, which 64 bits hold: a division by a constant power of ten.
        centsOfFraction = DivideByPowerOfTen(static_cast<std::uint64_t>(rounded) +
                                                 5 * kPowersOfTen64[static_cast<std::size_t>(kept - 3)],
                                             kept - 2);
    } else {
        centsOfFraction =
            static_cast<std::uint64_t>((rounded + 5 * kPowersOfTen[static_cast<std::size_t>(kept - 3)]) /
                                       kPowersOfTen[static_cast<std::size_t>(kept - 2)]);
    }
    cents = integer * 100 + centsOfFraction;
    return true;
}

} // namespace

namespace {

// The number that appendNumber writes with the region's currency symbol, in its layout.
template <typename AppendNumber>
void AppendInLayout(std::string& out, const RegionalSettings& region, const AppendNumber& appendNumber) {
    const std::string& symbol = region.currencySymbol;
    switch (std::clamp(region.currencyLayout, 0, 3)) {
    case 0:
        out += symbol;
        appendNumber();
        break;
    case 1:
        appendNumber();
        out += symbol;
        break;
    case 2:
        out += symbol;
        out += ' ';
        appendNumber();
        break;
    default:
        appendNumber();
        out += ' ';
        out += symbol;
        break;
    }
}

// "%f" through the digits of the value, for any double.
void AppendFixedByDigits(std::string& out, double value, const RegionalSettings& region) {
    if (!std::isfinite(value)) {
        out += NonFinite(value);
        return;
    }
    Decimal d = Significant(std::fabs(value));
    if (IsScientific(d)) {
        AppendSign(out, value, d);
        AppendScientific(out, d, region.decimalSeparator);
        return;
    }
    constexpr int kDecimals = 2;
    RoundHalfUp(d, d.intDigits + kDecimals);
    AppendSign(out, value, d);
    AppendIntegerPart(out, d, "");
    out += region.decimalSeparator;
    AppendFractionPart(out, d, kDecimals);
}

} // namespace

std::size_t MaxFixedLength(const RegionalSettings& region) {
    // A sign, 18 digits, the separator and an exponent of up to four characters, or two decimals.
    return 32 + region.decimalSeparator.size();
}

char* WriteCents(char* out, std::uint64_t cents, const RegionalSettings& region) {
    out = std::to_chars(out, out + 20, cents / 100).ptr;
    out = std::copy(region.decimalSeparator.begin(), region.decimalSeparator.end(), out);
    const auto hundredths = static_cast<char>(cents % 100);
    *out++ = static_cast<char>('0' + hundredths / 10);
    *out++ = static_cast<char>('0' + hundredths % 10);
    return out;
}

char* WriteFixed(char* out, double value, const RegionalSettings& region) {
    if (std::uint64_t cents = 0; CentsFromBinary(std::fabs(value), cents)) {
        if (value < 0 && cents != 0)
            *out++ = '-';
        return WriteCents(out, cents, region);
    }
    std::string text;
    AppendFixedByDigits(text, value, region);
    return std::copy(text.begin(), text.end(), out);
}

void AppendFixed(std::string& out, double value, const RegionalSettings& region) {
    const std::size_t start = out.size();
    out.resize(start + MaxFixedLength(region));
    out.resize(static_cast<std::size_t>(WriteFixed(out.data() + start, value, region) - out.data()));
}

void AppendMoney(std::string& out, double value, const RegionalSettings& region) {
    if (!std::isfinite(value)) {
        out += NonFinite(value);
        return;
    }
    Decimal d = Significant(std::fabs(value));
    if (IsScientific(d)) {
        AppendSign(out, value, d);
        AppendScientific(out, d, region.decimalSeparator);
        return;
    }
    const int decimals = std::max(region.currencyDigits, 0);
    RoundHalfUp(d, d.intDigits + decimals);
    const auto appendNumber = [&] {
        AppendIntegerPart(out, d, region.thousandsSeparator);
        if (decimals > 0) {
            out += region.decimalSeparator;
            AppendFractionPart(out, d, decimals);
        }
    };

    AppendSign(out, value, d);
    AppendInLayout(out, region, appendNumber);
}

void AppendMoneyText(std::string& out, std::string_view decimal, const RegionalSettings& region) {
    const bool negative = decimal.starts_with('-');
    if (negative)
        decimal.remove_prefix(1);
    const std::size_t point = std::min(decimal.find('.'), decimal.size());
    const std::string_view whole = decimal.substr(0, point);
    const std::string_view fraction = point < decimal.size() ? decimal.substr(point + 1) : std::string_view();
    const auto appendNumber = [&] {
        for (std::size_t i = 0; i < whole.size(); ++i) {
            if (i > 0 && (whole.size() - i) % 3 == 0)
                out += region.thousandsSeparator;
            out += whole[i];
        }
        if (!fraction.empty()) {
            out += region.decimalSeparator;
            out += fraction;
        }
    };
    if (negative && decimal.find_first_not_of("0.") != std::string_view::npos)
        out += '-';
    AppendInLayout(out, region, appendNumber);
}

std::string FormatFixed(double value, const RegionalSettings& region) {
    std::string text;
    AppendFixed(text, value, region);
    return text;
}

std::string FormatMoney(double value, const RegionalSettings& region) {
    std::string text;
    AppendMoney(text, value, region);
    return text;
}

} // namespace tallimo
