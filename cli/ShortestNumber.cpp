#include "cli/ShortestNumber.h"

#include "engine/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace tallimo::cli {

namespace {

__extension__ using Wide = unsigned __int128;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The four digits of a value below 10^4 at out, zeros in front.
void WriteFourDigits(char* out, std::uint32_t value) {
    std::memcpy(out, kDigitPairs + std::size_t{2} * (value / 100), 2);
    std::memcpy(out + 2, kDigitPairs + std::size_t{2} * (value % 100), 2);
}

// The eight digits of a value below 10^8 at out, zeros in front.
void WriteEightDigits(char* out, std::uint32_t value) {
    WriteFourDigits(out, value / 10000);
    WriteFourDigits(out + 4, value % 10000);
}

// The number of decimal digits of a value, 1 for 0: from its bits, the digits of 2^bits, one
// fewer below the power of ten there.
int DigitCount(std::uint64_t value) {
    const int bits = 64 - std::countl_zero(value | 1);
    const int guess = (bits * 1233) >> 12; // bits times log10(2), rounded down
    return guess + (value >= kPowersOfTen64[static_cast<std::size_t>(guess)] ? 1 : 0) + (value == 0 ? 1 : 0);
}

// The decimal digits of a value, at most 20, written so that they end at `end`, which has 24
// bytes before it to write into; gives where they start. The digits are written eight at a
// time, in groups whose divisions do not wait on each other, rather than two at a time.
char* WriteDigitsEndingAt(char* end, std::uint64_t value) {
    constexpr std::uint64_t kEight = 100'000'000;
    const auto low = static_cast<std::uint32_t>(value % kEight);
    const std::uint64_t rest = value / kEight;
    WriteEightDigits(end - 8, low);
    if (rest != 0) {
        WriteEightDigits(end - 16, static_cast<std::uint32_t>(rest % kEight));
        if (rest >= kEight)
            WriteFourDigits(end - 20, static_cast<std::uint32_t>(rest / kEight));
    }
    return end - DigitCount(value);
}

// The shortest decimal of a double of 10^-3 up to 2^53 that reads back as it: digits * 10^-scale
// (scale below 0 for trailing zeros), with no trailing zero in digits. False for any other double.
//
// The doubles that read as a double v = m * 2^-p lie within half a unit of its last place of
// it, [(4m - 2) / 2^(p+2), (4m + 2) / 2^(p+2)], or from (4m - 1) on when m is a power of two
// (the units below are half as large); the ends belong to it when m is even. The fewest
// digits are the fewest decimals whose multiples meet that interval: fewer decimals hold
// fewer multiples, so from 17 significant digits, which always meet it, they come down until
// none does. Of the multiples there, the one nearest v is taken, a tie to the even one. With
// v below 2^53 the products fit 128 bits.
bool FindShortest(double value, std::uint64_t& digits, int& scale) {
    if (!(value >= 1e-3 && value < 0x1p53))
        return false;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>(bits >> 52);
    const std::uint64_t field = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = field | (std::uint64_t{1} << 52);
    const int p = 1075 - biased; // from 0 (at 2^52) to 62 (at 10^-3)
    const std::uint64_t integer = p >= 53 ? 0 : m >> p;
    if (p == 0 || (p < 53 && (m & ((std::uint64_t{1} << p) - 1)) == 0)) {
        // A whole number below 2^53: a half unit of its last place is at most 1/2, so no
        // multiple of 10 but itself lies within it. Its digits, trailing zeros dropped.
        digits = integer;
        scale = 0;
        while (digits % 10 == 0) {
            digits /= 10;
            --scale;
        }
        return true;
    }
    // The places of the first significant digit: the integer part's digits, or for a value
    // below 1 the first decimal that is not zero, counted down from 0.
    int leading = 0;
    if (integer != 0) {
        leading = DigitCount(integer); // at most 16 below 2^53
    } else {
        const Wide fraction = m;
        leading = 0;
        while (fraction * Wide{kPowersOfTen64[static_cast<std::size_t>(1 - leading)]} < (Wide{1} << p))
            --leading;
    }
    // The interval in units of 10^-decimals at 17 significant digits, from the first multiple
    // within it to the last; a multiple of 10 among them is one of a decimal fewer.
    const int shift = p + 2;
    int decimals = 17 - leading; // 1 to 19 decimals
    const auto power = kPowersOfTen64[static_cast<std::size_t>(decimals)];
    const Wide low = Wide{4 * m - (field == 0 && biased > 1 ? 1 : 2)} * power;
    const Wide high = Wide{4 * m + 2} * power;
    const Wide below = (Wide{1} << shift) - 1;
    // The ends within for an even m; chosen by selection, as m's last bit is anyone's guess.
    const bool even = m % 2 == 0;
    std::uint64_t first = even ? static_cast<std::uint64_t>((low + below) >> shift)
                               : static_cast<std::uint64_t>((low >> shift) + 1);
    std::uint64_t last =
        even ? static_cast<std::uint64_t>(high >> shift) : static_cast<std::uint64_t>((high - 1) >> shift);
    if (first > last)
        return false;
    // The most decimals to drop, 16, 8, 4, 2 and 1 at a time: a multiple of 10^r among them is one
    // of 10^s too for every s below r.
    // Each step's power of ten is a constant, so that its divisions are multiplications.
    // Each step is taken or not by selection rather than by a branch, which the digits of
    // one return after another would seldom let the processor foretell.
    const auto drop = [&first, &last, &decimals]<int kStep>() {
        constexpr std::uint64_t kPower = kPowersOfTen64[kStep];
        const std::uint64_t fewerFirst = (first + kPower - 1) / kPower;
        const std::uint64_t fewerLast = last / kPower;
        const bool fewer = decimals - kStep >= 1 && fewerFirst <= fewerLast;
        first = fewer ? fewerFirst : first;
        last = fewer ? fewerLast : last;
        decimals -= fewer ? kStep : 0;
    };
    drop.template operator()<16>();
    drop.template operator()<8>();
    drop.template operator()<4>();
    drop.template operator()<2>();
    drop.template operator()<1>();
    // The nearest multiple, a tie to the even one, when it lies within; else the first within
    // (only below a power of two, where the interval reaches less far down).
    const Wide scaled = Wide{m} * kPowersOfTen64[static_cast<std::size_t>(decimals)];
    auto nearest = static_cast<std::uint64_t>(scaled >> p);
    const Wide rest = scaled & ((Wide{1} << p) - 1);
    const Wide half = Wide{1} << (p - 1);
    nearest += (rest > half || (rest == half && (nearest & 1) != 0)) ? 1 : 0;
    digits = nearest >= first && nearest <= last ? nearest : first;
    scale = decimals;
    return true;
}

} // namespace

ShortestDecimal ShortestOf(double value) {
    ShortestDecimal decimal;
    decimal.known = FindShortest(value, decimal.digits, decimal.scale);
    return decimal;
}

char* WriteShortest(char* out, double value) {
    return WriteShortest(out, value, ShortestOf(value));
}

bool CentsOfShortest(double value, const ShortestDecimal& decimal, std::uint64_t& cents) {
    // Below 2^40 half a unit of the last place is below 1/8192: no two multiples of 1/200 lie
    // within the doubles that read as the value, nor within the digits FindShortest found and
    // the value. So the value and its shortest decimal are on the same side of every half cent
    // but one that the shortest decimal is exactly, and so is their first rounding, to 18
    // significant digits.
    if (!decimal.known || !(value >= 0x1p-8 && value < 0x1p40))
        return false;
    if (decimal.scale <= 2) {
        cents = decimal.digits * kPowersOfTen64[static_cast<std::size_t>(2 - decimal.scale)];
        return true;
    }
    // The digits past the cents dropped, rounded half up. The quotient by 10^(scale - 2) is the
    // value's hundredths, which a multiplication of the double gives within one, then put
    // right by the product in 128 bits: no division.
    const Wide power = kPowersOfTen64[static_cast<std::size_t>(decimal.scale - 2)];
    auto quotient = static_cast<std::uint64_t>(value * 100.0);
    if (Wide{quotient} * power > decimal.digits)
        --quotient;
    else if (Wide{quotient + 1} * power <= decimal.digits)
        ++quotient;
    const Wide twiceRest = (Wide{decimal.digits} - Wide{quotient} * power) * 2;
    if (twiceRest == power)
        return false; // a half cent exactly: the value may lie on either side
    cents = quotient + (twiceRest > power ? 1 : 0);
    return true;
}

char* WriteShortest(char* out, double value, const ShortestDecimal& decimal) {
    if (!decimal.known)
        return std::to_chars(out, out + kMaxShortestLength, value).ptr;
    const std::uint64_t digits = decimal.digits;
    const int scale = decimal.scale;
    // The digits end 20 bytes in, so that 20 bytes from any digit lie within the buffer: the
    // fixed form's digits are copied by moves of a constant 20 or 16 bytes, which need no call,
    // into out's kMaxShortestLength bytes, and what they bring past the end is left there.
    constexpr std::size_t kCopy = 20;
    std::array<char, 2 * kCopy> buffer{};
    char* const end = buffer.data() + kCopy;
    char* const start = WriteDigitsEndingAt(end, digits);
    const auto count = static_cast<int>(end - start);
    // The fixed form, or the scientific one when it is shorter ("5e+06" for 5000000).
    const int exponent = count - 1 - scale;
    const int fixedLength = scale <= 0 ? count - scale : scale < count ? count + 1 : scale + 2;
    const int scientificLength =
        count + (count > 1 ? 1 : 0) + 2 + (exponent <= -100 || exponent >= 100 ? 3 : 2);
    static_assert(kMaxShortestLength >= std::size_t{2} * 16 && kMaxShortestLength >= 4 + kCopy);
    if (fixedLength <= scientificLength) {
        if (scale <= 0 && count - scale <= 16) {
            // At most 16 characters: the digits, then 16 zeros of which -scale are kept.
            std::memcpy(out, start, kCopy);
            std::memset(out + count, '0', 16);
            return out + count - scale;
        }
        if (scale > 0 && scale < count && count - scale <= 15) {
            // At most 15 digits of the whole part, the point, then the scale decimals, at most 16.
            std::memcpy(out, start, kCopy);
            out[count - scale] = '.';
            std::memcpy(out + (count - scale) + 1, end - scale, 16);
            return out + count + 1;
        }
        if (scale >= count && scale - count <= 2) {
            // Below 1, from 0.001 on: "0.", at most two zeros, then the digits.
            out[0] = '0';
            out[1] = '.';
            out[2] = '0';
            out[3] = '0';
            std::memcpy(out + 2 + (scale - count), start, kCopy);
            return out + scale + 2;
        }
        if (scale <= 0) {
            out = std::copy(start, end, out);
            return std::fill_n(out, -scale, '0');
        }
        if (scale < count) {
            out = std::copy(start, end - scale, out);
            *out++ = '.';
            return std::copy(end - scale, end, out);
        }
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, scale - count, '0');
        return std::copy(start, end, out);
    }
    *out++ = *start;
    if (count > 1) {
        *out++ = '.';
        out = std::copy(start + 1, end, out);
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10)
        *out++ = '0';
    return std::to_chars(out, out + 4, magnitude).ptr;
}

} // namespace tallimo::cli
