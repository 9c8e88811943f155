#pragma once

#include "engine/Exact.h"
#include "engine/Extended.h"
#include "engine/Problem.h"
#include "engine/Slip.h"
#include "engine/SmallFraction.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tallimo {

// The default stake of 50p, written with the decimal separator that reads it ("0,50" where
// the separator is ",").
std::string DefaultStake(std::string_view decimalSeparator);

// Reads the whole text as one 32-bit whole number: leading spaces, then a signed decimal
// number or a hexadecimal one after "$", "x", "X", "0x" or "0X". Throws ConversionError.
std::int32_t ParseWholeNumber(std::string_view text);

// A decimal number's text, read once: its sign, its digits before and after the decimal
// separator, and the exponent written after "e" or "E"; the views are into the text.
struct DecimalNumberText {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
    int exponent = 0;
};

// The most digits, before and after the decimal separator together and leading zeros aside, of
// a decimal number that a stake, a price or an amount is read from: far beyond any real one,
// and few enough that the exact money of any slip takes milliseconds.
inline constexpr std::size_t kMaxNumberDigits = 40;

// Reads the whole text as one decimal number: leading and trailing spaces, an optional sign,
// digits with at most one decimal separator among them (at least one of the two, at most
// kMaxNumberDigits in all), and an optional exponent. The decimal separator is one character,
// given in UTF-8 (it may take several bytes). Throws ConversionError, TooManyDigitsError for
// more digits than kMaxNumberDigits.
DecimalNumberText ReadDecimalNumberText(std::string_view text, std::string_view decimalSeparator);

// The number in extended precision; throws ConversionError beyond the extended range.
Extended ExtendedValue(const DecimalNumberText& number);

// The number exactly, as a fraction.
Exact ExactValue(const DecimalNumberText& number);

// The number's magnitude exactly, without GMP, when its digits and its power of ten each fit
// 64 bits: false when they do not.
bool SmallDecimalValue(const DecimalNumberText& number, SmallFraction& value);

// A number read once, in extended precision and exactly.
struct ReadNumber {
    Extended value = 0.0L;
    Exact exact;
};

// Reads the whole text as one decimal number, in extended precision and exactly. Throws
// ConversionError.
ReadNumber ReadDecimalNumber(std::string_view text, std::string_view decimalSeparator);

// An amount of money paid, such as "33.64": a decimal number of 0 or more, read exactly as
// ReadDecimalNumber reads it; nothing for any other text.
std::optional<Exact> ReadPaidAmount(std::string_view text, std::string_view decimalSeparator);

// "nr" in any case: the price of a non-runner, odds 1 in both passes.
bool IsNonRunnerPrice(std::string_view text);

// The fraction a price pays, as the calculator reads it: "5/2" or "5-2" (two whole numbers as
// ParseWholeNumber reads them, a '/' taken before a '-'), "evs" or "evens" in any case and
// with nothing around it (1/1), or one decimal number ("2.50") as ReadDecimalNumber reads it,
// in extended precision and exactly (5/2, or the decimal number as written). Not for "nr" or
// an empty text. Throws ConversionError.
ReadNumber ReadPriceFraction(std::string_view text, std::string_view decimalSeparator);

// ReadPriceFraction of a fraction of two whole numbers, "5/2" or "5-2", or of evens, without
// GMP: false, with nothing read, for any other text without a '/' or a '-', which
// ReadPriceFraction reads as a decimal number. Throws ConversionError as ReadPriceFraction
// does.
bool ReadWholePriceFraction(std::string_view text, Extended& value, SmallFraction& exact);

// Decimal odds ("3.50"), read like the stake with the region's decimal separator, as the
// fraction they pay, in extended precision and exactly: the decimal odds less 1. Unreadable
// text, more digits than kMaxNumberDigits, or odds below 1, is the rule broken.
std::variant<ReadNumber, Rule> ReadDecimalOddsFraction(std::string_view text,
                                                       std::string_view decimalSeparator);

// American odds as the fraction they pay, exact in extended precision: "+250" or "250"
// gives 250/100 = 2.5, "-200" gives 100/200 = 0.5. A whole number of magnitude 100 or more
// with an optional sign and nothing else around it; one of more digits than the format
// holds is TooLarge.
std::variant<ReadNumber, Rule> ReadAmericanOddsFraction(std::string_view text);

// A price as read once, in its format: the fraction it pays in extended precision and exactly
// (a SmallFraction for a fraction of whole numbers, whose exact value is not set; otherwise the
// exact value given to ReadPrice), odds 1 for a non-runner, or the rule it broke.
struct PriceReading {
    std::optional<Extended> fraction;
    SmallFraction smallFraction;
    bool small = false;
    bool nonRunner = false;
    Rule failure = Rule::Unreadable;
};

// Reads a price in its format: fractional as the calculator reads it ("nr" a non-runner, a
// number of more than kMaxNumberDigits digits TooManyDigits, and any other text it cannot read
// Unreadable), decimal or American odds as their readers say.
PriceReading ReadPrice(std::string_view text, PriceFormat format, std::string_view decimalSeparator,
                       Exact& exactFraction);

} // namespace tallimo
