#include "engine/SettlementTerms.h"

#include "engine/Errors.h"
#include "engine/PriceParsing.h"
#include "tests/engine/RecordingSink.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tallimo {
namespace {

std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// ---------------------------------------------------------------------------------------
// Today's slips: AdjustedOdds with no Rule 4 and no dead heat gives ParseOdds's double, bit
// for bit, at the win odds and at both of today's place terms.

struct TodaysPrice {
    const char* name;
    const char* text;
    const char* separator;
};

std::ostream& operator<<(std::ostream& out, const TodaysPrice& price) {
    return out << price.text;
}

const TodaysPrice kTodaysPrices[] = {
    {"FiveToTwo", "5/2", "."},
    {"SixToFour", "6-4", "."},
    {"ElevenToTen", "11/10", "."},
    {"OneToThree", "1/3", "."},
    {"TwoToSeven", "2/7", "."},
    {"HundredToThirty", "100/30", "."},
    {"ThirteenToEight", "13/8", "."},
    {"OneToNine", "1/9", "."},
    {"FifteenToEight", "15/8", "."},
    {"FortySevenToTwenty", "47/20", "."},
    {"ThirtyThreeToOne", "33/1", "."},
    {"LongFraction", "123456789/7", "."},
    {"HexNumerator", "$A/3", "."},
    {"BothPartsNegative", "-5/-3", "."},
    {"DecimalPoint", "1.50", "."},
    {"DecimalComma", "1,7", ","},
    {"Pi", "3.14159", "."},
    {"Tenth", "0.1", "."},
    {"Exponent", "1e3", "."},
    {"ManyDigits", "0.333333333333333333333", "."},
    {"Zero", "0", "."},
};

class TodaysPrices : public testing::TestWithParam<TodaysPrice> {};

TEST_P(TodaysPrices, AdjustToParseOddsBitForBit) {
    const TodaysPrice& price = GetParam();
    test::RecordingSink sink;
    const Extended fraction = ReadFractionalPrice(price.text, price.separator);

    EXPECT_EQ(Bits(AdjustedOdds(fraction, kWinOdds, 0.0, {})),
              Bits(ParseOdds(price.text, kWinOdds, price.separator, sink)));
    EXPECT_EQ(Bits(AdjustedOdds(fraction, PlaceTerms::Quarter.value(), 0.0, {})),
              Bits(ParseOdds(price.text, kQuarterOdds, price.separator, sink)));
    EXPECT_EQ(Bits(AdjustedOdds(fraction, PlaceTerms::Fifth.value(), 0.0, {})),
              Bits(ParseOdds(price.text, kFifthOdds, price.separator, sink)));

    // And through the selection's terms, as a settlement reads them.
    SelectionTerms terms; // a winner at 1/5
    EXPECT_EQ(Bits(*PassOdds(terms, fraction, Pass::Win)),
              Bits(ParseOdds(price.text, kWinOdds, price.separator, sink)));
    EXPECT_EQ(Bits(*PassOdds(terms, fraction, Pass::Place)),
              Bits(ParseOdds(price.text, kFifthOdds, price.separator, sink)));
    terms.terms = PlaceTerms::Quarter;
    terms.result = Result::Placed;
    EXPECT_EQ(Bits(*PassOdds(terms, fraction, Pass::Place)),
              Bits(ParseOdds(price.text, kQuarterOdds, price.separator, sink)));
    EXPECT_TRUE(sink.events.empty());
}

INSTANTIATE_TEST_SUITE_P(SettlementTerms, TodaysPrices, testing::ValuesIn(kTodaysPrices),
                         [](const testing::TestParamInfo<TodaysPrice>& info) { return info.param.name; });

TEST(TodaysPlaceTerms, AreTheDoublesOfParseOdds) {
    EXPECT_EQ(Bits(PlaceTerms::Quarter.value()), Bits(kQuarterOdds));
    EXPECT_EQ(Bits(PlaceTerms::Fifth.value()), Bits(kFifthOdds));
}

// The table above can tell the double 0.2 from an exact fifth: at some of its prices the
// odds at f / 5 (the fifth in extended precision) round to another double.
TEST(TodaysPlaceTerms, TableTellsTheDoubleFifthFromAnExactFifth) {
    int differing = 0;
    for (const TodaysPrice& price : kTodaysPrices) {
        const Extended fraction = ReadFractionalPrice(price.text, price.separator);
        const double exactFifth = static_cast<double>(fraction / 5.0L + 1.0L);
        if (Bits(exactFifth) != Bits(AdjustedOdds(fraction, kFifthOdds, 0.0, {})))
            ++differing;
    }
    EXPECT_GT(differing, 0);
}

TEST(ReadFractionalPrice, RejectsWhatParseOddsRejects) {
    EXPECT_THROW(ReadFractionalPrice("5/0", "."), ConversionError);
    EXPECT_THROW(ReadFractionalPrice("-2.5", "."), ConversionError); // "-" splits it
    EXPECT_THROW(ReadFractionalPrice("five", "."), ConversionError);
    EXPECT_THROW(ReadFractionalPrice("5/-2", "."), ConversionError);
    EXPECT_THROW(ReadFractionalPrice("$FFFFFFFF/1", "."), ConversionError);
    EXPECT_EQ(ReadFractionalPrice("-0/5", "."), 0.0L);
}

TEST(AdjustedOdds, ThrowsBeyondADouble) {
    EXPECT_THROW(AdjustedOdds(1e308L * 10.0L, kWinOdds, 0.0, {}), FloatingPointOverflow);
}

// ---------------------------------------------------------------------------------------
// Adjusted odds with Rule 4 and dead heats.

struct Adjusted {
    const char* name;
    Extended fraction;
    double placeTerms;
    double rule4;
    Ratio deadHeat;
    double odds;
};

std::ostream& operator<<(std::ostream& out, const Adjusted& row) {
    return out << row.name;
}

const Adjusted kAdjusted[] = {
    {"Rule4TwentyPenceOnFourToOne", 4.0L, kWinOdds, 20.0, {}, 4.2},
    {"Rule4TwentyFivePenceOnEightToOne", 8.0L, kWinOdds, 25.0, {}, 7.0},
    {"Rule4NinetyPence", 9.0L, kWinOdds, 90.0, {}, 1.9},
    {"Rule4OffTheWinningsOnly", 0.0L, kWinOdds, 50.0, {}, 1.0},
    {"Rule4AtAFifth", 1.75L, 0.2, 35.0, {}, 1.2275},
    {"Rule4HalfPenny", 4.0L, kWinOdds, 2.5, {}, 4.9},
    {"WinDeadHeatOfTwo", 10.0L, kWinOdds, 0.0, {1, 2}, 5.5},
    {"WinDeadHeatOfThree", 5.0L, kWinOdds, 0.0, {1, 3}, 2.0},
    {"PlaceDeadHeatTwoOfThreeShares", 5.0L, 0.25, 0.0, {2, 3}, 1.5},
    {"PlaceDeadHeatWithRule4", 16.0L, 0.25, 20.0, {1, 2}, 2.1},
    {"TermsOfAThird", 6.0L, 1.0 / 3.0, 0.0, {}, 3.0},
    {"TermsOfOne", 6.0L, 1.0, 0.0, {}, 7.0},
};

class AdjustedOddsTable : public testing::TestWithParam<Adjusted> {};

TEST_P(AdjustedOddsTable, MatchTheFormula) {
    const Adjusted& row = GetParam();
    EXPECT_DOUBLE_EQ(AdjustedOdds(row.fraction, row.placeTerms, row.rule4, row.deadHeat), row.odds);
}

INSTANTIATE_TEST_SUITE_P(SettlementTerms, AdjustedOddsTable, testing::ValuesIn(kAdjusted),
                         [](const testing::TestParamInfo<Adjusted>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Dead-heat factors and who counts in which pass.

SelectionTerms Terms(Result result, std::optional<DeadHeat> heat = std::nullopt,
                     std::optional<int> places = std::nullopt) {
    SelectionTerms terms;
    terms.result = result;
    terms.deadHeat = heat;
    terms.places = places;
    return terms;
}

struct Factor {
    const char* name;
    SelectionTerms terms;
    Pass pass;
    Ratio factor;
};

std::ostream& operator<<(std::ostream& out, const Factor& row) {
    return out << row.name;
}

const Factor kFactors[] = {
    {"NoDeadHeat", Terms(Result::Won), Pass::Win, {1, 1}},
    {"WinOfTwo", Terms(Result::Won, DeadHeat{2, 1}), Pass::Win, {1, 2}},
    {"WinOfFour", Terms(Result::Won, DeadHeat{4, 1}, 3), Pass::Win, {1, 4}},
    {"LowerPositionDidNotWin", Terms(Result::Placed, DeadHeat{2, 3}, 3), Pass::Win, {0, 1}},
    {"WinOfTwoWithinThePlaces", Terms(Result::Won, DeadHeat{2, 1}, 3), Pass::Place, {1, 1}},
    {"WinOfFourBeyondThreePlaces", Terms(Result::Won, DeadHeat{4, 1}, 3), Pass::Place, {3, 4}},
    {"ThirdOfTwoForThreePlaces", Terms(Result::Placed, DeadHeat{2, 3}, 3), Pass::Place, {1, 2}},
    {"SecondOfThreeForThreePlaces", Terms(Result::Placed, DeadHeat{3, 2}, 3), Pass::Place, {2, 3}},
    {"SecondOfTwoForThreePlaces", Terms(Result::Placed, DeadHeat{2, 2}, 3), Pass::Place, {1, 1}},
    {"FourthOfThreeForFourPlaces", Terms(Result::Placed, DeadHeat{3, 4}, 4), Pass::Place, {1, 3}},
    {"BeyondThePlaces", Terms(Result::Placed, DeadHeat{2, 4}, 3), Pass::Place, {0, 1}},
};

class DeadHeatFactors : public testing::TestWithParam<Factor> {};

TEST_P(DeadHeatFactors, ShareTheStake) {
    const Factor& row = GetParam();
    EXPECT_EQ(DeadHeatFactor(row.terms, row.pass), row.factor);
}

INSTANTIATE_TEST_SUITE_P(SettlementTerms, DeadHeatFactors, testing::ValuesIn(kFactors),
                         [](const testing::TestParamInfo<Factor>& info) { return info.param.name; });

struct Counting {
    const char* name;
    SelectionTerms terms;
    std::optional<double> win;
    std::optional<double> place;
};

std::ostream& operator<<(std::ostream& out, const Counting& row) {
    return out << row.name;
}

SelectionTerms VoidCarryingEverything() {
    SelectionTerms terms = Terms(Result::Void, DeadHeat{3, 1}, 3);
    terms.rule4Pence = 50.0;
    terms.terms = PlaceTerms::Quarter;
    return terms;
}

// All at 4/1, a fifth of the odds unless said otherwise.
const Counting kCounting[] = {
    {"Winner", Terms(Result::Won), 5.0, 1.8},
    {"Placed", Terms(Result::Placed), std::nullopt, 1.8},
    {"Lost", Terms(Result::Lost), std::nullopt, std::nullopt},
    {"Void", Terms(Result::Void), 1.0, 1.0},
    {"VoidWhateverItCarries", VoidCarryingEverything(), 1.0, 1.0},
    {"WinDeadHeat", Terms(Result::Won, DeadHeat{2, 1}, 3), 2.5, 1.8},
    {"PlaceDeadHeat", Terms(Result::Placed, DeadHeat{2, 3}, 3), std::nullopt, 0.9},
    {"PlaceDeadHeatBeyondThePlaces", Terms(Result::Placed, DeadHeat{2, 4}, 3), std::nullopt, std::nullopt},
};

class PassCounting : public testing::TestWithParam<Counting> {};

TEST_P(PassCounting, GivesTheOddsOfTheSelectionsThatCount) {
    const Counting& row = GetParam();
    const std::optional<double> win = PassOdds(row.terms, 4.0L, Pass::Win);
    const std::optional<double> place = PassOdds(row.terms, 4.0L, Pass::Place);
    ASSERT_EQ(win.has_value(), row.win.has_value());
    ASSERT_EQ(place.has_value(), row.place.has_value());
    if (win) {
        EXPECT_DOUBLE_EQ(*win, *row.win);
    }
    if (place) {
        EXPECT_DOUBLE_EQ(*place, *row.place);
    }
}

INSTANTIATE_TEST_SUITE_P(SettlementTerms, PassCounting, testing::ValuesIn(kCounting),
                         [](const testing::TestParamInfo<Counting>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Reading decimal and American odds and place terms.

struct OddsText {
    const char* name;
    const char* text;
    const char* separator; // nullptr: American odds
    std::optional<Extended> fraction;
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const OddsText& row) {
    return out << row.text;
}

constexpr const char* kNotDecimal =
    "selections[1].decimal: must be decimal odds of 1 or more, such as \"3.50\"";
constexpr const char* kBelowOne = "selections[1].decimal: decimal odds below 1";
constexpr const char* kNotAmerican = "selections[1].american: must be American odds of 100 or more with an "
                                     "optional sign, such as \"+250\" or \"-200\"";

const OddsText kOddsTexts[] = {
    {"DecimalThreeFifty", "3.50", ".", 2.5L, ""},
    {"DecimalEvens", "2", ".", 1.0L, ""},
    {"DecimalOne", "1", ".", 0.0L, ""},
    {"DecimalComma", "1,25", ",", 0.25L, ""},
    {"DecimalSpaces", " 4.5 ", ".", 3.5L, ""},
    {"DecimalBelowOne", "0.99", ".", std::nullopt, kBelowOne},
    {"DecimalNegative", "-3", ".", std::nullopt, kBelowOne},
    {"DecimalWrongSeparator", "1.25", ",", std::nullopt, kNotDecimal},
    {"DecimalFraction", "5/2", ".", std::nullopt, kNotDecimal},
    {"DecimalEmpty", "", ".", std::nullopt, kNotDecimal},
    {"AmericanPlus", "+250", nullptr, 2.5L, ""},
    {"AmericanUnsigned", "250", nullptr, 2.5L, ""},
    {"AmericanMinus", "-200", nullptr, 0.5L, ""},
    {"AmericanPlusHundred", "+100", nullptr, 1.0L, ""},
    {"AmericanMinusHundred", "-100", nullptr, 1.0L, ""},
    {"AmericanMinusOneFifty", "-150", nullptr, 100.0L / 150.0L, ""},
    {"AmericanLeadingZeros", "+00110", nullptr, 1.1L, ""},
    {"AmericanBelowHundred", "+99", nullptr, std::nullopt, kNotAmerican},
    {"AmericanMinusBelowHundred", "-0099", nullptr, std::nullopt, kNotAmerican},
    {"AmericanZero", "0", nullptr, std::nullopt, kNotAmerican},
    {"AmericanTwoSigns", "+-200", nullptr, std::nullopt, kNotAmerican},
    {"AmericanSignOnly", "+", nullptr, std::nullopt, kNotAmerican},
    {"AmericanEmpty", "", nullptr, std::nullopt, kNotAmerican},
    {"AmericanSpace", " 250", nullptr, std::nullopt, kNotAmerican},
    {"AmericanTrailing", "250 ", nullptr, std::nullopt, kNotAmerican},
    {"AmericanDecimal", "250.5", nullptr, std::nullopt, kNotAmerican},
    {"AmericanBeyond64Bits", "+99999999999999999999", nullptr, std::nullopt, kNotAmerican},
};

class OddsTexts : public testing::TestWithParam<OddsText> {};

TEST_P(OddsTexts, ReadAsTheirFraction) {
    const OddsText& row = GetParam();
    const Reading<Extended> reading = row.separator != nullptr
                                          ? ReadDecimalOdds(row.text, row.separator, "selections[1].decimal")
                                          : ReadAmericanOdds(row.text, "selections[1].american");
    ASSERT_EQ(reading.value.has_value(), row.fraction.has_value()) << reading.message;
    if (row.fraction) {
        EXPECT_EQ(*reading.value, *row.fraction); // exact in extended precision
    } else {
        EXPECT_EQ(reading.message, row.message);
    }
}

INSTANTIATE_TEST_SUITE_P(SettlementTerms, OddsTexts, testing::ValuesIn(kOddsTexts),
                         [](const testing::TestParamInfo<OddsText>& info) { return info.param.name; });

TEST(ReadPlaceTerms, TakesOneToOneUpToOneToTen) {
    for (int d = 1; d <= 10; ++d) {
        const std::string text = "1/" + std::to_string(d);
        const Reading<PlaceTerms> reading = ReadPlaceTerms(text, "selections[0].terms");
        ASSERT_TRUE(reading) << text;
        EXPECT_EQ(*reading.value, (PlaceTerms{1, d}));
    }
}

TEST(ReadPlaceTerms, RefusesAnythingElse) {
    for (const char* text : {"1/11", "1/0", "2/5", "1/04", " 1/4", "1/4 ", "1-4", "0.25", "", "1/"}) {
        const Reading<PlaceTerms> reading = ReadPlaceTerms(text, "selections[0].terms");
        EXPECT_FALSE(reading) << text;
        EXPECT_EQ(reading.message, "selections[0].terms: must be one of \"1/1\" to \"1/10\"") << text;
    }
}

// ---------------------------------------------------------------------------------------
// Validation of a selection's terms: every message names the selection and the field.

struct Invalid {
    const char* name;
    SelectionTerms terms;
    bool eachWay;
    const char* message; // "" when the terms are fine
};

std::ostream& operator<<(std::ostream& out, const Invalid& row) {
    return out << row.name;
}

SelectionTerms WithRule4(double pence) {
    SelectionTerms terms;
    terms.rule4Pence = pence;
    return terms;
}

SelectionTerms WithTerms(PlaceTerms placeTerms) {
    SelectionTerms terms;
    terms.terms = placeTerms;
    return terms;
}

const Invalid kInvalid[] = {
    {"TodaysSelection", SelectionTerms{}, true, ""},
    {"Rule4Ninety", WithRule4(90.0), true, ""},
    {"Rule4AboveNinety", WithRule4(90.5), false,
     "selections[3].rule4: must be a number of pence from 0 to 90"},
    {"Rule4Negative", WithRule4(-5.0), false, "selections[3].rule4: must be a number of pence from 0 to 90"},
    {"UnknownTerms", WithTerms({1, 11}), true, "selections[3].terms: must be one of \"1/1\" to \"1/10\""},
    {"UnknownTermsNumerator", WithTerms({2, 5}), true,
     "selections[3].terms: must be one of \"1/1\" to \"1/10\""},
    {"NoPlaces", Terms(Result::Placed, std::nullopt, 0), true,
     "selections[3].places: must be a whole number of 1 or more"},
    {"DeadHeatOfOne", Terms(Result::Won, DeadHeat{1, 1}, 3), true,
     "selections[3].dead_heat.tied: a dead heat needs 2 or more runners"},
    {"DeadHeatForPositionZero", Terms(Result::Won, DeadHeat{2, 0}, 3), true,
     "selections[3].dead_heat.position: must be a whole number of 1 or more"},
    {"WinDeadHeatWinOnly", Terms(Result::Won, DeadHeat{2, 1}), false, ""},
    {"WinDeadHeatEachWayWithoutPlaces", Terms(Result::Won, DeadHeat{2, 1}), true,
     "selections[3].places: a dead heat in the place pass needs the places paid"},
    {"PlaceDeadHeatWithoutPlaces", Terms(Result::Placed, DeadHeat{2, 3}), true,
     "selections[3].places: a dead heat in the place pass needs the places paid"},
    {"PlaceDeadHeatWinOnlyWithoutPlaces", Terms(Result::Placed, DeadHeat{2, 3}), false,
     "selections[3].places: a dead heat in the place pass needs the places paid"},
    {"PlaceDeadHeatBeyondThePlaces", Terms(Result::Placed, DeadHeat{2, 4}, 3), true,
     "selections[3].dead_heat.position: position 4 is beyond the 3 places paid"},
    {"PlaceDeadHeatWithinThePlaces", Terms(Result::Placed, DeadHeat{2, 3}, 3), true, ""},
    {"PlacedDeadHeatForTheWin", Terms(Result::Placed, DeadHeat{2, 1}, 3), true,
     "selections[3].dead_heat.position: a dead heat for position 1 is a win, but the selection is marked "
     "\"placed\""},
    {"WinnerDeadHeatForSecond", Terms(Result::Won, DeadHeat{2, 2}, 3), true,
     "selections[3].dead_heat.position: the selection is marked \"won\", so its dead heat must be for "
     "position 1"},
    {"VoidIgnoresItsDeadHeat", Terms(Result::Void, DeadHeat{2, 5}), true, ""},
    {"LoserIgnoresItsDeadHeat", Terms(Result::Lost, DeadHeat{2, 1}), true, ""},
    {"VoidStillInRange", Terms(Result::Void, DeadHeat{1, 1}), true,
     "selections[3].dead_heat.tied: a dead heat needs 2 or more runners"},
};

class InvalidTerms : public testing::TestWithParam<Invalid> {};

TEST_P(InvalidTerms, AreReportedByField) {
    const Invalid& row = GetParam();
    const std::optional<std::string> message = CheckSelectionTerms(row.terms, SelectionPath(3), row.eachWay);
    EXPECT_EQ(message.value_or(""), row.message);
}

INSTANTIATE_TEST_SUITE_P(SettlementTerms, InvalidTerms, testing::ValuesIn(kInvalid),
                         [](const testing::TestParamInfo<Invalid>& info) { return info.param.name; });

TEST(CheckPriceCount, AllowsOnePriceAtMost) {
    EXPECT_EQ(CheckPriceCount(0, "selections[0]"), std::nullopt);
    EXPECT_EQ(CheckPriceCount(1, "selections[0]"), std::nullopt);
    EXPECT_EQ(CheckPriceCount(2, "selections[0]").value_or(""),
              "selections[0]: at most one of \"price\", \"decimal\" and \"american\"");
}

TEST(IsNonRunnerPrice, TakesNrInAnyCase) {
    for (const char* text : {"nr", "NR", "Nr", "nR"})
        EXPECT_TRUE(IsNonRunnerPrice(text)) << text;
    for (const char* text : {"n", "nr ", "non-runner", ""})
        EXPECT_FALSE(IsNonRunnerPrice(text)) << text;
}

} // namespace
} // namespace tallimo
