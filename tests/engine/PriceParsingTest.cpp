#include "engine/PriceParsing.h"
#include "engine/Errors.h"
#include "tests/support/Readings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace tallimo {
namespace {

constexpr PlaceTerms kQuarter = PlaceTerms::Quarter;
constexpr PlaceTerms kFifth = PlaceTerms::Fifth;

// ---------------------------------------------------------------------------------------
// ParseOdds: accepted prices at the win odds and both place terms.

struct AcceptedPrice {
    const char* text;
    double win;
    double quarter;
    double fifth;
};

// The expected values are the doubles that the extended computation rounds to; where that
// differs from the nearest double of the decimal figure, the literal says so.
const AcceptedPrice kAcceptedPrices[] = {
    {"5/2", 3.5, 1.625, 1.5},
    {"5-2", 3.5, 1.625, 1.5},
    {"2.50", 3.5, 1.625, 1.5},
    {"2.5", 3.5, 1.625, 1.5},
    {" 2.5 ", 3.5, 1.625, 1.5},
    {"+2.5", 3.5, 1.625, 1.5},
    {"+5/+2", 3.5, 1.625, 1.5},
    {" 5/ 2", 3.5, 1.625, 1.5},
    {"6/4", 2.5, 1.375, 1.3},
    {"6-4", 2.5, 1.375, 1.3},
    {"1.50", 2.5, 1.375, 1.3},
    {"1/1", 2.0, 1.25, 1.2},
    {"1", 2.0, 1.25, 1.2},
    {"1.", 2.0, 1.25, 1.2},
    {"01/1", 2.0, 1.25, 1.2},
    {"11/10", 2.1, 1.275, 1.22},
    {"$A/4", 3.5, 1.625, 1.5},
    {"0x0a/4", 3.5, 1.625, 1.5},
    {"X0A/4", 3.5, 1.625, 1.5},
    {"0/5", 1.0, 1.0, 1.0},
    {"0", 1.0, 1.0, 1.0},
    {".", 1.0, 1.0, 1.0},
    {"+.", 1.0, 1.0, 1.0},
    {"nr", 1.0, 1.0, 1.0},
    {"NR", 1.0, 1.0, 1.0},
    {"Nr", 1.0, 1.0, 1.0},
    {"nR", 1.0, 1.0, 1.0},
    // Evens, as the usual words write it, in any case: 1/1.
    {"evs", 2.0, 1.25, 1.2},
    {"EVS", 2.0, 1.25, 1.2},
    {"Evs", 2.0, 1.25, 1.2},
    {"evens", 2.0, 1.25, 1.2},
    {"Evens", 2.0, 1.25, 1.2},
    {"EVENS", 2.0, 1.25, 1.2},
    {"eVeNs", 2.0, 1.25, 1.2},
    // Two negative parts make a positive fraction; a negative zero is zero.
    {"-5/-2", 3.5, 1.625, 1.5},
    {"-0/5", 1.0, 1.0, 1.0},
    {"0/-5", 1.0, 1.0, 1.0},
    {"2e1", 21.0, 6.0, 5.0},
    {"1e", 2.0, 1.25, 1.2},
    {"1E+", 2.0, 1.25, 1.2},
    // The largest numerator; at 1/5 the extended result rounds above 429496730.4.
    {"2147483647/1", 2147483648.0, 536870912.75, 0x1.999999a666667p+28},
    {"$7FFFFFFF/1", 2147483648.0, 536870912.75, 0x1.999999a666667p+28},
    {"$80000000/-1", 2147483649.0, 536870913.0, 429496730.6},
};

void PrintTo(const AcceptedPrice& c, std::ostream* os) {
    *os << '\'' << c.text << '\'';
}

class AcceptedPriceTest : public testing::TestWithParam<AcceptedPrice> {};

TEST_P(AcceptedPriceTest, GivesItsDecimalOddsInEachPass) {
    const AcceptedPrice& price = GetParam();
    // The win pass takes no terms, whatever the selection's are.
    EXPECT_EQ(ParseOdds(price.text, Pass::Win, kFifth, "."), price.win);
    EXPECT_EQ(ParseOdds(price.text, Pass::Win, kQuarter, "."), price.win);
    EXPECT_EQ(ParseOdds(price.text, Pass::Place, kQuarter, "."), price.quarter);
    EXPECT_EQ(ParseOdds(price.text, Pass::Place, kFifth, "."), price.fifth);
}

INSTANTIATE_TEST_SUITE_P(Prices, AcceptedPriceTest, testing::ValuesIn(kAcceptedPrices));

TEST(ParseOddsTest, FifthTermsUseTheDoubleNearestToAFifthInExtendedArithmetic) {
    // 6/4 at 1/5: 1.5 times the double 0.2 plus 1, in extended precision, rounds to the
    // same double as the literal 1.3; 2/3 at 1/5 shows the one rounding at the end.
    const long double expected = 2.0L / 3.0L * static_cast<long double>(0.2) + 1.0L;
    EXPECT_EQ(ParseOdds("2/3", Pass::Place, kFifth, "."), static_cast<double>(expected));
    EXPECT_EQ(ParseOdds("6/4", Pass::Place, kFifth, "."),
              static_cast<double>(1.5L * static_cast<long double>(0.2) + 1.0L));
}

// ---------------------------------------------------------------------------------------
// ParseOdds: rejected prices.

class RejectedPriceTest : public testing::TestWithParam<const char*> {};

TEST_P(RejectedPriceTest, GivesNoOddsInAnyPass) {
    EXPECT_EQ(ParseOdds(GetParam(), Pass::Win, kFifth, "."), std::nullopt);
    EXPECT_EQ(ParseOdds(GetParam(), Pass::Place, kQuarter, "."), std::nullopt);
    EXPECT_EQ(ParseOdds(GetParam(), Pass::Place, kFifth, "."), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Prices, RejectedPriceTest,
    testing::Values(" nr", "nr ", "n r", "n.r.", " ", "   ", "-2.5", "-5-2", "5/0", "0/0", "-0/0", "5/2/1",
                    "5/2-1", "5 /2", "5/2 ", "5/ ", "/2", "5/", "/", "-", "1e-2", "1,000", "2,50",
                    "2147483648/1", "1/$100000000", "-$10/1", "1e400", "1e5000", "1e4933", "\t5/2", "5/2\n",
                    "\xC3\x89vens", "N\xC3\xA9",
                    // Evens takes nothing around it and no other spelling.
                    " evs", "evs ", "evens ", "\tevens", "ev s", "e-v-s", "evs.", "evs/1", "1/evs", "evs-1",
                    "even", "evn", "evns", "evenss", "evensevs", "1evs", "\xC3\x89VS", "ev\xC3\xA9ns",
                    // Below zero, also as hexadecimal numbers beyond 7FFFFFFF.
                    "-5/2", "5/-2", "-1.5", "-1/2147483647", "$80000000/1", "1/$FFFFFFFF", "0xFFFFFFFF/2"));

TEST(ParseOddsTest, EmptyTextGivesZero) {
    EXPECT_EQ(ParseOdds("", Pass::Win, kFifth, "."), 0.0);
    EXPECT_EQ(ParseOdds("", Pass::Place, kFifth, "."), 0.0);
}

TEST(ParseOddsTest, NonRunnerGivesOneWhateverThePlaceTerms) {
    for (const PlaceTerms terms : {kQuarter, kFifth, PlaceTerms{1, 1}, PlaceTerms{1, 10}, PlaceTerms{3, 1}}) {
        EXPECT_EQ(ParseOdds("nR", Pass::Win, terms, ","), 1.0);
        EXPECT_EQ(ParseOdds("nR", Pass::Place, terms, ","), 1.0);
    }
}

TEST(ParseOddsTest, DecimalOddsBeyondTheLargestDoubleGiveNoOdds) {
    // Read as a number in extended precision, but beyond a double once the terms apply.
    EXPECT_EQ(ParseOdds("1.7976931348623159e308", Pass::Win, kFifth, "."), std::nullopt);
    EXPECT_EQ(ParseOdds("1e309", Pass::Place, kQuarter, "."), std::nullopt);
    // Still within a double once multiplied by the place terms.
    const PlaceTerms tiny{1, 1000000000};
    const long double read = ParseDecimalNumber("1e309", ".");
    EXPECT_EQ(ParseOdds("1e309", Pass::Place, tiny, "."),
              static_cast<double>(read * static_cast<long double>(tiny.value()) + 1.0L));
}

// ---------------------------------------------------------------------------------------
// The regional decimal separator.

struct RegionalCase {
    const char* separator;
    const char* text;
    double win; // 0 when it cannot be read
};

const RegionalCase kRegionalCases[] = {
    {",", "2,50", 3.5},
    {",", "2.50", 0.0},
    {",", "5/2", 3.5},
    {",", ",", 1.0},
    {",", "1,", 2.0},
    {"\xC2\xB7",
     "2\xC2\xB7"
     "50",
     3.5}, // middle dot, two bytes
    {"\xC2\xB7", "2.50", 0.0},
    {"\xC2\xB7",
     "2\xC2"
     "50",
     0.0}, // only the first byte of the separator
    {"\xC2\xB7",
     "2\xC2\xB8"
     "50",
     0.0}, // another character with the same first byte
    {"\xD9\xAB",
     "2\xD9\xAB"
     "5",
     3.5}, // Arabic decimal separator
    {"\xD9\xAB", "\xD9\xAB", 1.0},
    {"", "2.50", 3.5},   // no separator in the settings: "."
    {",.", "2,50", 3.5}, // only the first character of the setting counts
    {",.", "2.50", 0.0},
};

void PrintTo(const RegionalCase& c, std::ostream* os) {
    *os << '\'' << c.text << "' with '" << c.separator << '\'';
}

class RegionalSeparatorTest : public testing::TestWithParam<RegionalCase> {};

TEST_P(RegionalSeparatorTest, ReadsOnlyTheRegionalCharacter) {
    const RegionalCase& c = GetParam();
    const std::optional<double> odds = ParseOdds(c.text, Pass::Win, kFifth, c.separator);
    if (c.win == 0.0)
        EXPECT_EQ(odds, std::nullopt);
    else
        EXPECT_EQ(odds, c.win);
}

INSTANTIATE_TEST_SUITE_P(Separators, RegionalSeparatorTest, testing::ValuesIn(kRegionalCases));

// ---------------------------------------------------------------------------------------
// ParseWholeNumber.

struct WholeNumberCase {
    const char* text;
    std::int32_t value;
};

void PrintTo(const WholeNumberCase& c, std::ostream* os) {
    *os << '\'' << c.text << '\'';
}

class AcceptedWholeNumberTest : public testing::TestWithParam<WholeNumberCase> {};

TEST_P(AcceptedWholeNumberTest, ReadsTheValue) {
    EXPECT_EQ(ParseWholeNumber(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    WholeNumbers, AcceptedWholeNumberTest,
    testing::Values(
        WholeNumberCase{"0", 0}, WholeNumberCase{"-0", 0}, WholeNumberCase{"+5", 5},
        WholeNumberCase{"   42", 42}, WholeNumberCase{"0007", 7}, WholeNumberCase{"2147483647", 2147483647},
        WholeNumberCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
        WholeNumberCase{"000000000002147483647", 2147483647}, WholeNumberCase{"$7FFFFFFF", 2147483647},
        WholeNumberCase{"$80000000", std::numeric_limits<std::int32_t>::min()},
        WholeNumberCase{"$FFFFFFFF", -1}, WholeNumberCase{"$ffffffff", -1}, WholeNumberCase{"x1f", 31},
        WholeNumberCase{"X1F", 31}, WholeNumberCase{"0x10", 16}, WholeNumberCase{"0X10", 16},
        WholeNumberCase{" $0000000000FF", 255}, WholeNumberCase{"0x0", 0}));

class RejectedWholeNumberTest : public testing::TestWithParam<const char*> {};

TEST_P(RejectedWholeNumberTest, ThrowsAConversionError) {
    EXPECT_THROW(ParseWholeNumber(GetParam()), ConversionError);
}

INSTANTIATE_TEST_SUITE_P(WholeNumbers, RejectedWholeNumberTest,
                         testing::Values("", "   ", "+", "-", "$", "x", "0x", "0X", "-$10", "+0x5", "- 5",
                                         "5 ", "\t5", "1,000", "1.0", "2147483648", "-2147483649",
                                         "99999999999999999999", "$100000000", "0x1FFFFFFFF", "$G", "0x-5",
                                         "00x5", "5e2", "\xEF\xBC\x95"));

// ---------------------------------------------------------------------------------------
// ParseDecimalNumber.

struct DecimalCase {
    const char* text;
    long double value;
};

void PrintTo(const DecimalCase& c, std::ostream* os) {
    *os << '\'' << c.text << '\'';
}

class AcceptedDecimalTest : public testing::TestWithParam<DecimalCase> {};

TEST_P(AcceptedDecimalTest, ReadsTheExtendedValue) {
    EXPECT_EQ(ParseDecimalNumber(GetParam().text, "."), GetParam().value);
}

// With at most 19 digits and a power of ten up to 27, the value is the correctly rounded
// extended value of the text, which is what the compiler makes of the same literal.
INSTANTIATE_TEST_SUITE_P(
    Decimals, AcceptedDecimalTest,
    testing::Values(DecimalCase{"2.50", 2.5L}, DecimalCase{"5.", 5.0L}, DecimalCase{".5", 0.5L},
                    DecimalCase{".", 0.0L}, DecimalCase{"-.", -0.0L}, DecimalCase{"  +1.5  ", 1.5L},
                    DecimalCase{"-0.1", -0.1L}, DecimalCase{"0.50", 0.5L}, DecimalCase{"1e", 1.0L},
                    DecimalCase{"1E+", 1.0L}, DecimalCase{"1e-2", 0.01L}, DecimalCase{"2E+3", 2000.0L},
                    DecimalCase{"1234567890123456789", 1234567890123456789.0L},
                    DecimalCase{"123456789012345678.9", 123456789012345678.9L},
                    DecimalCase{"0.123456789012345678", 0.123456789012345678L},
                    DecimalCase{"9.999999999999999999e-8", 9.999999999999999999e-8L},
                    DecimalCase{"1e27", 1e27L}, DecimalCase{"1e-27", 1e-27L}, DecimalCase{"0e4999", 0.0L},
                    DecimalCase{"1e-4999", 0.0L}, DecimalCase{".e", 0.0L}));

TEST(ParseDecimalNumberTest, ExponentDigitsAreTakenUntilTheExponentReachesFiveHundred) {
    EXPECT_NEAR(static_cast<double>(ParseDecimalNumber("1e499", ".") / 1e499L), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(ParseDecimalNumber("1e500", ".") / 1e500L), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(ParseDecimalNumber("1e4932", ".") / 1e4932L), 1.0, 1e-15);
    EXPECT_EQ(ParseDecimalNumber("0e4999", "."), 0.0L);
    EXPECT_THROW(ParseDecimalNumber("1e5000", "."), ConversionError);
    EXPECT_THROW(ParseDecimalNumber("0e5000", "."), ConversionError);
    EXPECT_THROW(ParseDecimalNumber("1e-5000", "."), ConversionError);
}

TEST(ParseDecimalNumberTest, ValuesBeyondTheExtendedRangeAreRejected) {
    for (const char* text : {"1e4933", "1e4999", "-1e4933", "12e4931", "1.2e4932"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseDecimalNumber(text, "."), ConversionError);
    }
    // Beyond a double, but within the extended range.
    EXPECT_GT(ParseDecimalNumber("1e400", "."), static_cast<long double>(std::numeric_limits<double>::max()));
}

TEST(ParseDecimalNumberTest, ValuesTooSmallBecomeDenormalOrZeroWithoutError) {
    const long double denormal = ParseDecimalNumber("1e-4940", ".");
    EXPECT_GT(denormal, 0.0L);
    EXPECT_LT(denormal, std::numeric_limits<long double>::min());
    EXPECT_EQ(ParseDecimalNumber("1e-4960", "."), 0.0L);
}

TEST(ParseDecimalNumberTest, LongMantissaBroughtBackIntoRangeByItsExponentIsRead) {
    // 1 followed by 39 zeros, times ten to the -39: one, at the bound of digits.
    const std::string text = "1" + std::string(kMaxNumberDigits - 1, '0') + "e-39";
    EXPECT_NEAR(static_cast<double>(ParseDecimalNumber(text, ".")), 1.0, 1e-15);
    // A mantissa of 5000 digits is refused before any work is done with it, whatever its
    // exponent; its leading zeros do not count.
    EXPECT_THROW(ParseDecimalNumber("1" + std::string(5000, '0') + "e-4999", "."), TooManyDigitsError);
    EXPECT_THROW(ParseDecimalNumber("." + std::string(4999, '0') + "25e4999", "."), TooManyDigitsError);
    EXPECT_NEAR(static_cast<double>(ParseDecimalNumber(std::string(100000, '0') + "2.5", ".")), 2.5, 1e-15);
}

TEST(ParseDecimalNumberTest, RejectsEveryOtherShape) {
    for (const char* text : {"",
                             " ",
                             "+",
                             "-",
                             "+-1",
                             "e5",
                             "E",
                             "1,5",
                             "1.5.",
                             "1..5",
                             "1e5x",
                             "\t1",
                             "1 e5",
                             "1e 5",
                             "1e+-5",
                             "0x10",
                             "$10",
                             "nr",
                             "1 000",
                             "1.5\t",
                             "\xC2\xB7"
                             "5"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseDecimalNumber(text, "."), ConversionError);
    }
}

TEST(ParseDecimalNumberTest, UsesTheRegionalSeparator) {
    EXPECT_EQ(ParseDecimalNumber("0,50", ","), 0.5L);
    EXPECT_EQ(ParseDecimalNumber(" -1,25e1 ", ","), -12.5L);
    EXPECT_THROW(ParseDecimalNumber("0.50", ","), ConversionError);
    EXPECT_EQ(ParseDecimalNumber("0\xD9\xAB"
                                 "5",
                                 "\xD9\xAB"),
              0.5L);
    EXPECT_THROW(ParseDecimalNumber("0.5", "\xD9\xAB"), ConversionError);
}

} // namespace
} // namespace tallimo
