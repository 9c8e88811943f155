#include "engine/PriceParsing.h"

#include "engine/Errors.h"
#include "engine/NumberText.h"
#include "engine/SettlementTerms.h"
#include "engine/SmallFraction.h"
#include "engine/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

namespace tallimo {

namespace {

[[noreturn]] void Reject(std::string_view what) {
    throw ConversionError(std::string(what));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    return pos;
}

// The first UTF-8 character of the regional decimal symbol, "." when there is none. A byte
// that does not begin a valid character is taken alone.
std::string_view FirstCharacter(std::string_view symbol) {
    if (symbol.empty())
        return ".";
    const std::optional<Utf8Character> first = DecodeUtf8(symbol, 0);
    return symbol.substr(0, first ? first->length : 1);
}

// Powers of ten up to 10^27 are exact in the 64-bit significand (5^27 < 2^64).
constexpr int kExactPowers = 27;

constexpr std::array<Extended, kExactPowers + 1> MakeExactPowers() {
    std::array<Extended, kExactPowers + 1> powers{};
    Extended power = 1.0L;
    for (int i = 0; i <= kExactPowers; ++i) {
        powers[static_cast<std::size_t>(i)] = power;
        power *= 10.0L;
    }
    return powers;
}

constexpr std::array<Extended, kExactPowers + 1> kPowersOfTen = MakeExactPowers();

// Ten to the power p (p >= 0), exact up to 10^27 and within the precision of the extended
// format beyond; infinite when it exceeds the extended range.
Extended PowerOfTen(int p) {
    if (p <= kExactPowers)
        return kPowersOfTen[static_cast<std::size_t>(p)];
    if (p > 5000)
        return HUGE_VALL;
    return std::pow(10.0L, static_cast<Extended>(p));
}

// Once the integer of the mantissa has this many digits, further digits no longer change
// its extended value; they only scale it. This keeps the integer itself from overflowing
// when a long mantissa is brought back into range by its exponent.
constexpr int kMaxMantissaDigits = 4900;

Extended Scale(Extended mantissa, long long d) {
    if (mantissa == 0.0L || d == 0)
        return mantissa;
    if (d > 0) {
        // The mantissa is a whole number of at least 1, so an infinite power means a value
        // beyond the extended range.
        const Extended power = PowerOfTen(d > 6000 ? 6000 : static_cast<int>(d));
        return mantissa * power;
    }
    long long remaining = -d;
    Extended value = mantissa;
    // Divide in steps so that an intermediate power beyond the range cannot turn a
    // representable (possibly denormal) value into zero too early.
    while (remaining > 0 && value != 0.0L) {
        const int step = remaining > 4000 ? 4000 : static_cast<int>(remaining);
        value /= PowerOfTen(step);
        remaining -= step;
    }
    return value;
}

} // namespace

std::int32_t ParseWholeNumber(std::string_view text) {
    std::size_t pos = SkipBlanks(text, 0);
    const auto rest = text.substr(pos);

    std::size_t markLength = 0;
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X'))
        markLength = 1;
    else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        markLength = 2;

    if (markLength > 0) {
        pos += markLength;
        if (pos == text.size())
            Reject("hexadecimal mark without digits");
        std::uint64_t bits = 0;
        for (; pos < text.size(); ++pos) {
            const int digit = HexDigitValue(text[pos]);
            if (digit < 0)
                Reject("not a hexadecimal digit");
            bits = bits * 16 + static_cast<std::uint64_t>(digit);
            if (bits > 0xFFFFFFFFu)
                Reject("hexadecimal number beyond 32 bits");
        }
        // The 32 bits read as a two's-complement number.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size())
        Reject("no digits");
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        if (!IsDigit(text[pos]))
            Reject("not a digit");
        magnitude = magnitude * 10 + (text[pos] - '0');
        if (magnitude > limit)
            Reject("whole number out of range");
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

DecimalNumberText ReadDecimalNumberText(std::string_view text, std::string_view decimalSeparator) {
    const std::string_view separator = FirstCharacter(decimalSeparator);
    DecimalNumberText number;
    std::size_t pos = SkipBlanks(text, 0);

    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        number.negative = text[pos] == '-';
        ++pos;
    }

    bool anyMantissa = false;
    const auto digitsFrom = [&text](std::size_t from) {
        std::size_t end = from;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        return text.substr(from, end - from);
    };
    number.whole = digitsFrom(pos);
    pos += number.whole.size();
    anyMantissa = !number.whole.empty();
    if (text.substr(pos).starts_with(separator)) {
        anyMantissa = true;
        pos += separator.size();
        number.fraction = digitsFrom(pos);
        pos += number.fraction.size();
    }
    if (!anyMantissa)
        Reject("no mantissa");
    // Leading zeros add nothing to the number; every other digit, a fraction's trailing zeros
    // among them, adds to its exact value's size.
    const std::size_t leadingZeros = std::min(number.whole.find_first_not_of('0'), number.whole.size());
    if (number.whole.size() - leadingZeros + number.fraction.size() > kMaxNumberDigits)
        throw TooManyDigitsError();

    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        // Digits are taken while the exponent is below 500; a digit left over is invalid.
        int exponent = 0;
        while (exponent < 500 && pos < text.size() && IsDigit(text[pos])) {
            exponent = exponent * 10 + (text[pos] - '0');
            ++pos;
        }
        number.exponent = negativeExponent ? -exponent : exponent;
    }

    pos = SkipBlanks(text, pos);
    if (pos != text.size())
        Reject("unexpected character");
    return number;
}

Extended ExtendedValue(const DecimalNumberText& number) {
    Extended mantissa = 0.0L;
    int mantissaDigits = 0; // significant digits built into the mantissa
    long long d = 0;        // exponent minus digits after the separator
    auto takeDigit = [&](char c, bool afterSeparator) {
        if (mantissaDigits >= kMaxMantissaDigits) {
            // The digit no longer affects the extended value: only its place counts.
            if (!afterSeparator)
                ++d;
            return;
        }
        mantissa = mantissa * 10.0L + static_cast<Extended>(c - '0');
        if (mantissa != 0.0L)
            ++mantissaDigits;
        if (afterSeparator)
            --d;
    };
    for (const char c : number.whole)
        takeDigit(c, false);
    for (const char c : number.fraction)
        takeDigit(c, true);
    d += number.exponent;

    Extended value = Scale(mantissa, d);
    if (std::isinf(value) || std::isnan(value))
        Reject("value beyond the extended range");
    return number.negative ? -value : value;
}

bool SmallDecimalValue(const DecimalNumberText& number, SmallFraction& value) {
    constexpr std::size_t kMostDigits = 19; // below 2^64
    if (number.whole.size() + number.fraction.size() > kMostDigits)
        return false;
    std::uint64_t digits = 0;
    for (const std::string_view part : {number.whole, number.fraction})
        for (const char digit : part)
            digits = digits * 10 + static_cast<std::uint64_t>(digit - '0');
    const long long scale =
        static_cast<long long>(number.exponent) - static_cast<long long>(number.fraction.size());
    if (scale < -static_cast<long long>(kMostDigits) || scale > static_cast<long long>(kMostDigits))
        return false;
    const std::uint64_t power = kPowersOfTen64[static_cast<std::size_t>(scale < 0 ? -scale : scale)];
    if (scale >= 0) {
        value.denominator = 1;
        return !__builtin_mul_overflow(digits, power, &value.numerator);
    }
    value = ReducedFraction(digits, power);
    return true;
}

namespace {

// The number exactly, without GMP's strings and powers, when its digits and its power of ten
// each fit 64 bits, as a stake or a decimal price's do; false when they do not.
bool SmallExactValue(const DecimalNumberText& number, Exact& value) {
    SmallFraction small;
    if (!SmallDecimalValue(number, small))
        return false;
    SetExact(small, value);
    if (number.negative)
        mpq_neg(value.get_mpq_t(), value.get_mpq_t());
    return true;
}

} // namespace

Exact ExactValue(const DecimalNumberText& number) {
    if (Exact value; SmallExactValue(number, value))
        return value;
    std::string digits;
    digits.reserve(number.whole.size() + number.fraction.size());
    digits += number.whole;
    digits += number.fraction;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return Exact(0);
    Exact value;
    value.get_num().set_str(digits.c_str() + first, 10);
    const long long scale =
        static_cast<long long>(number.exponent) - static_cast<long long>(number.fraction.size());
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(scale < 0 ? -scale : scale));
    if (scale >= 0)
        value.get_num() *= power;
    else
        value.get_den() = power;
    value.canonicalize();
    if (number.negative)
        value = -value;
    return value;
}

ReadNumber ReadDecimalNumber(std::string_view text, std::string_view decimalSeparator) {
    const DecimalNumberText number = ReadDecimalNumberText(text, decimalSeparator);
    return {ExtendedValue(number), ExactValue(number)};
}

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the text is the word, its letters A to Z in either case and nothing around it.
bool IsWordInAnyCase(std::string_view text, std::string_view lowerWord) {
    return text.size() == lowerWord.size() &&
           std::equal(text.begin(), text.end(), lowerWord.begin(),
                      [](char c, char lower) { return LowerAscii(c) == lower; });
}

// "evs" or "evens" in any case: evens, the fraction 1/1.
bool IsEvensPrice(std::string_view text) {
    return IsWordInAnyCase(text, "evs") || IsWordInAnyCase(text, "evens");
}

} // namespace

std::optional<Exact> ReadPaidAmount(std::string_view text, std::string_view decimalSeparator) {
    try {
        Exact amount = ExactValue(ReadDecimalNumberText(text, decimalSeparator));
        if (sgn(amount) < 0)
            return std::nullopt;
        return amount;
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

bool IsNonRunnerPrice(std::string_view text) {
    return IsWordInAnyCase(text, "nr");
}

bool ReadWholePriceFraction(std::string_view text, Extended& value, SmallFraction& exact) {
    if (IsEvensPrice(text)) {
        value = 1.0L;
        exact = {1, 1};
        return true;
    }
    // A '/' first, else a '-', splits a fraction of two whole numbers.
    std::size_t p = text.find('/');
    if (p == std::string_view::npos)
        p = text.find('-');
    if (p == std::string_view::npos)
        return false;
    const std::int32_t numerator = ParseWholeNumber(text.substr(0, p));
    const std::int32_t denominator = ParseWholeNumber(text.substr(p + 1));
    if (denominator == 0)
        Reject("zero denominator");
    value = static_cast<Extended>(numerator) / static_cast<Extended>(denominator);
    // A price pays at least the stake back: a fraction below zero ("-5/2", "5/-2", or a
    // hexadecimal number beyond 7FFFFFFF, which reads as a negative one) is no price. -0 is
    // not below zero; of the rest, the magnitudes are the fraction.
    if (value < 0.0L)
        Reject("negative price");
    exact = ReducedFraction(static_cast<std::uint64_t>(std::abs(static_cast<long long>(numerator))),
                            static_cast<std::uint64_t>(std::abs(static_cast<long long>(denominator))));
    return true;
}

ReadNumber ReadPriceFraction(std::string_view text, std::string_view decimalSeparator) {
    ReadNumber fraction;
    if (SmallFraction exact; ReadWholePriceFraction(text, fraction.value, exact)) {
        SetExact(exact, fraction.exact);
        return fraction;
    }
    fraction = ReadDecimalNumber(text, decimalSeparator);
    // As a fraction of whole numbers, a decimal price below zero is no price.
    if (fraction.value < 0.0L)
        Reject("negative price");
    return fraction;
}

std::variant<ReadNumber, Rule> ReadDecimalOddsFraction(std::string_view text,
                                                       std::string_view decimalSeparator) {
    ReadNumber odds;
    try {
        odds = ReadDecimalNumber(text, decimalSeparator);
    } catch (const TooManyDigitsError&) {
        return Rule::TooManyDigits;
    } catch (const ConversionError&) {
        return Rule::Unreadable;
    }
    if (!(odds.value >= 1.0L))
        return Rule::BelowOne;
    odds.value -= 1.0L;
    odds.exact -= 1;
    return odds;
}

std::variant<ReadNumber, Rule> ReadAmericanOddsFraction(std::string_view text) {
    bool negative = false;
    std::string_view digits = text;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits[0] < '0' || digits[0] > '9')
        return Rule::Unreadable;
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (end != digits.data() + digits.size())
        return Rule::Unreadable;
    if (error == std::errc::result_out_of_range)
        return Rule::TooLarge;
    if (error != std::errc() || magnitude < 100)
        return Rule::Unreadable;
    const auto value = static_cast<Extended>(magnitude);
    ReadNumber odds;
    odds.value = negative ? 100.0L / value : value / 100.0L;
    mpz_class whole;
    mpz_import(whole.get_mpz_t(), 1, 1, sizeof magnitude, 0, 0, &magnitude);
    odds.exact = negative ? Exact(mpz_class(100), whole) : Exact(whole, mpz_class(100));
    odds.exact.canonicalize();
    return odds;
}

PriceReading ReadPrice(std::string_view text, PriceFormat format, std::string_view decimalSeparator,
                       Exact& exactFraction) {
    PriceReading read;
    std::variant<ReadNumber, Rule> reading = Rule::Unreadable;
    switch (format) {
    case PriceFormat::Fractional:
        if (IsNonRunnerPrice(text)) {
            read.nonRunner = true;
            return read;
        }
        try {
            if (Extended value = 0.0L; ReadWholePriceFraction(text, value, read.smallFraction)) {
                read.fraction = value;
                read.small = true;
                return read;
            }
            reading = ReadPriceFraction(text, decimalSeparator);
        } catch (const TooManyDigitsError&) {
            reading = Rule::TooManyDigits;
        } catch (...) {
            // Whatever went wrong, the calculator names the one price problem.
        }
        break;
    case PriceFormat::Decimal:
        reading = ReadDecimalOddsFraction(text, decimalSeparator);
        break;
    case PriceFormat::American:
        reading = ReadAmericanOddsFraction(text);
        break;
    }
    if (ReadNumber* fraction = std::get_if<ReadNumber>(&reading)) {
        read.fraction = fraction->value;
        exactFraction = std::move(fraction->exact);
    } else {
        read.failure = std::get<Rule>(reading);
    }
    return read;
}

std::string DefaultStake(std::string_view decimalSeparator) {
    std::string stake = "0";
    stake += decimalSeparator;
    stake += "50";
    return stake;
}

} // namespace tallimo
