#include "engine/SettlementTerms.h"

#include "engine/Errors.h"
#include "engine/PriceParsing.h"
#include "engine/Settle.h"
#include "tests/engine/SlipTesting.h"
#include "tests/support/Readings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace tallimo {
namespace {

std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// ---------------------------------------------------------------------------------------
// Today's slips: with no Rule 4 and no dead heat the odds are the calculator's own, bit for
// bit: the fraction plus 1 in the win pass and the fraction times the terms' double plus 1
// in the place pass, each in extended precision and rounded once, from AdjustedOdds, from
// ParseOdds and in the settlement's singles at a stake of 1.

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

// The odds of the price in one pass at a stake of 1, as Settle gives them: its one single.
double SettledOdds(const TodaysPrice& price, Result result, PlaceTerms terms, Pass pass) {
    Slip slip;
    slip.stake = "1";
    slip.mode = Mode::EachWay;
    slip.decimalSeparator = price.separator;
    slip.selections[0] = test::MakeSelection(price.text, result, terms);
    const Settlement settlement = Settle(slip);
    EXPECT_TRUE(settlement.problems.empty());
    return settlement.tables.table(pass, 1)[0];
}

TEST_P(TodaysPrices, AreTheCalculatorsOddsBitForBit) {
    const TodaysPrice& price = GetParam();
    const Extended fraction = ReadFractionalPrice(price.text, price.separator);
    const double win = static_cast<double>(fraction + 1.0L);
    const double quarter = static_cast<double>(fraction * static_cast<Extended>(0.25) + 1.0L);
    const double fifth = static_cast<double>(fraction * static_cast<Extended>(0.2) + 1.0L);

    EXPECT_EQ(Bits(test::ExtendedAdjusted(fraction, test::Factors(Pass::Win, PlaceTerms::Fifth, 0.0, {}))),
              Bits(win));
    EXPECT_EQ(
        Bits(test::ExtendedAdjusted(fraction, test::Factors(Pass::Place, PlaceTerms::Quarter, 0.0, {}))),
        Bits(quarter));
    EXPECT_EQ(Bits(test::ExtendedAdjusted(fraction, test::Factors(Pass::Place, PlaceTerms::Fifth, 0.0, {}))),
              Bits(fifth));

    EXPECT_EQ(Bits(*ParseOdds(price.text, Pass::Win, PlaceTerms::Fifth, price.separator)), Bits(win));
    EXPECT_EQ(Bits(*ParseOdds(price.text, Pass::Place, PlaceTerms::Quarter, price.separator)), Bits(quarter));
    EXPECT_EQ(Bits(*ParseOdds(price.text, Pass::Place, PlaceTerms::Fifth, price.separator)), Bits(fifth));

    EXPECT_EQ(Bits(SettledOdds(price, Result::Won, PlaceTerms::Fifth, Pass::Win)), Bits(win));
    EXPECT_EQ(Bits(SettledOdds(price, Result::Won, PlaceTerms::Fifth, Pass::Place)), Bits(fifth));
    EXPECT_EQ(Bits(SettledOdds(price, Result::Placed, PlaceTerms::Quarter, Pass::Place)), Bits(quarter));
}

INSTANTIATE_TEST_SUITE_P(SettlementTerms, TodaysPrices, testing::ValuesIn(kTodaysPrices),
                         [](const testing::TestParamInfo<TodaysPrice>& info) { return info.param.name; });

TEST(TodaysPlaceTerms, AreTheDoublesNearestAQuarterAndAFifth) {
    EXPECT_EQ(Bits(PlaceTerms::Quarter.value()), Bits(0.25));
    EXPECT_EQ(Bits(PlaceTerms::Fifth.value()), Bits(0.2));
}

// The table above can tell the double 0.2 from an exact fifth: at some of its prices the
// odds at f / 5 (the fifth in extended precision) round to another double.
TEST(TodaysPlaceTerms, TableTellsTheDoubleFifthFromAnExactFifth) {
    int differing = 0;
    for (const TodaysPrice& price : kTodaysPrices) {
        const Extended fraction = ReadFractionalPrice(price.text, price.separator);
        const double exactFifth = static_cast<double>(fraction / 5.0L + 1.0L);
        if (Bits(exactFifth) !=
            Bits(test::ExtendedAdjusted(fraction, test::Factors(Pass::Place, PlaceTerms::Fifth, 0.0, {}))))
            ++differing;
    }
    EXPECT_GT(differing, 0);
}

TEST(ReadFractionalPrice, RejectsWhatParseOddsCannotRead) {
    EXPECT_THROW(ReadFractionalPrice("5/0", "."), ConversionError);
    EXPECT_THROW(ReadFractionalPrice("-2.5", "."), ConversionError); // "-" splits it
    EXPECT_THROW(ReadFractionalPrice("five", "."), ConversionError);
    EXPECT_THROW(ReadFractionalPrice("5/-2", "."), ConversionError);
    EXPECT_THROW(ReadFractionalPrice("$FFFFFFFF/1", "."), ConversionError);
    EXPECT_EQ(ReadFractionalPrice("-0/5", "."), 0.0L);
}

TEST(AdjustedOdds, ThrowsBeyondADouble) {
    EXPECT_THROW(test::ExtendedAdjusted(1e308L * 10.0L, test::Factors(Pass::Win, PlaceTerms::Fifth, 0.0, {})),
                 FloatingPointOverflow);
    // A fifth of it is within range.
    EXPECT_EQ(test::ExtendedAdjusted(1e308L, test::Factors(Pass::Place, PlaceTerms::Fifth, 0.0, {})),
              static_cast<double>(1e308L * static_cast<Extended>(0.2) + 1.0L));
}

// ---------------------------------------------------------------------------------------
// Adjusted odds with Rule 4 and dead heats.

struct Adjusted {
    const char* name;
    Extended fraction;
    Pass pass;
    PlaceTerms terms;
    double rule4;
    Ratio deadHeat;
    double odds;
};

std::ostream& operator<<(std::ostream& out, const Adjusted& row) {
    return out << row.name;
}

constexpr Pass kWin = Pass::Win;
constexpr Pass kPlace = Pass::Place;
constexpr PlaceTerms kFifth = PlaceTerms::Fifth;
constexpr PlaceTerms kQuarter = PlaceTerms::Quarter;

const Adjusted kAdjusted[] = {
    {"Rule4TwentyPenceOnFourToOne", 4.0L, kWin, kFifth, 20.0, {}, 4.2},
    {"Rule4TwentyFivePenceOnEightToOne", 8.0L, kWin, kFifth, 25.0, {}, 7.0},
    {"Rule4NinetyPence", 9.0L, kWin, kFifth, 90.0, {}, 1.9},
    {"Rule4OffTheWinningsOnly", 0.0L, kWin, kFifth, 50.0, {}, 1.0},
    {"Rule4AtAFifth", 1.75L, kPlace, kFifth, 35.0, {}, 1.2275},
    {"Rule4HalfPenny", 4.0L, kWin, kFifth, 2.5, {}, 4.9},
    {"WinDeadHeatOfTwo", 10.0L, kWin, kFifth, 0.0, {1, 2}, 5.5},
    {"WinDeadHeatOfThree", 5.0L, kWin, kFifth, 0.0, {1, 3}, 2.0},
    {"WinTakesNoTerms", 6.0L, kWin, kQuarter, 0.0, {}, 7.0},
    {"PlaceDeadHeatTwoOfThreeShares", 5.0L, kPlace, kQuarter, 0.0, {2, 3}, 1.5},
    {"PlaceDeadHeatWithRule4", 16.0L, kPlace, kQuarter, 20.0, {1, 2}, 2.1},
    {"TermsOfAThird", 6.0L, kPlace, PlaceTerms{1, 3}, 0.0, {}, 3.0},
    {"TermsOfOne", 6.0L, kPlace, PlaceTerms{1, 1}, 0.0, {}, 7.0},
    {"TermsOfATenth", 5.0L, kPlace, PlaceTerms{1, 10}, 0.0, {}, 1.5},
};

class AdjustedOddsTable : public testing::TestWithParam<Adjusted> {};

// The one rule in each of its arithmetics: the report's double, and the money's exact odds in
// GMP's integers and in 64-bit ones, each the formula's value.
TEST_P(AdjustedOddsTable, MatchTheFormulaInEveryArithmetic) {
    const Adjusted& row = GetParam();
    const OddsFactors factors = test::Factors(row.pass, row.terms, row.rule4, row.deadHeat);
    EXPECT_DOUBLE_EQ(test::ExtendedAdjusted(row.fraction, factors), row.odds);
    // Every fraction of the table is a whole number or a quarter, exactly a double.
    const Exact fraction(static_cast<double>(row.fraction));
    const Exact exact = test::ExactAdjusted(fraction, factors);
    EXPECT_DOUBLE_EQ(exact.get_d(), row.odds);
    SmallFraction small;
    ASSERT_TRUE(ToSmallFraction(fraction, small));
    const std::optional<SmallFraction> smallOdds = test::SmallAdjusted(small, factors);
    // Whole pence fit 64 bits; the half penny takes GMP's way.
    ASSERT_EQ(smallOdds.has_value(), row.rule4 == std::floor(row.rule4));
    if (smallOdds) {
        Exact fromSmall;
        SetExact(*smallOdds, fromSmall);
        EXPECT_EQ(fromSmall, exact);
    }
}

INSTANTIATE_TEST_SUITE_P(SettlementTerms, AdjustedOddsTable, testing::ValuesIn(kAdjusted),
                         [](const testing::TestParamInfo<Adjusted>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Dead-heat factors and who counts in which pass.

// A selection at 4/1 and 1/5 terms with the result, dead heat and places.
Selection Terms(Result result, std::optional<DeadHeat> heat = std::nullopt,
                std::optional<int> places = std::nullopt) {
    Selection selection = test::MakeSelection("4/1", result);
    selection.deadHeat = heat;
    selection.places = places;
    return selection;
}

struct Factor {
    const char* name;
    Selection terms;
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
    Selection terms;
    std::optional<double> win;
    std::optional<double> place;
    std::optional<Problem> problem; // that keeps it from counting at all
};

std::ostream& operator<<(std::ostream& out, const Counting& row) {
    return out << row.name;
}

Selection VoidCarryingEverything() {
    Selection selection = Terms(Result::Void, DeadHeat{3, 1}, 3);
    selection.rule4Pence = 50.0;
    selection.terms = PlaceTerms::Quarter;
    selection.price = "five";
    return selection;
}

// All at 4/1, a fifth of the odds unless said otherwise.
const Counting kCounting[] = {
    {"Winner", Terms(Result::Won), 5.0, 1.8, std::nullopt},
    {"Placed", Terms(Result::Placed), std::nullopt, 1.8, std::nullopt},
    {"Lost", Terms(Result::Lost), std::nullopt, std::nullopt, std::nullopt},
    {"Void", Terms(Result::Void), 1.0, 1.0, std::nullopt},
    {"VoidWhateverItCarries", VoidCarryingEverything(), 1.0, 1.0, std::nullopt},
    {"WinDeadHeat", Terms(Result::Won, DeadHeat{2, 1}, 3), 2.5, 1.8, std::nullopt},
    {"PlaceDeadHeat", Terms(Result::Placed, DeadHeat{2, 3}, 3), std::nullopt, 0.9, std::nullopt},
    {"PlaceDeadHeatBeyondThePlaces", Terms(Result::Placed, DeadHeat{2, 4}, 3), std::nullopt, std::nullopt,
     Problem{1, Field::DeadHeatPosition, Rule::BeyondPlaces, 3}},
};

class PassCounting : public testing::TestWithParam<Counting> {};

// Each way at a stake of 1, the selection's single in each pass is its odds there.
TEST_P(PassCounting, GivesTheOddsOfTheSelectionsThatCount) {
    const Counting& row = GetParam();
    Slip slip;
    slip.stake = "1";
    slip.mode = Mode::EachWay;
    slip.selections[0] = row.terms;
    const Settlement settlement = Settle(slip);
    if (row.problem) {
        EXPECT_EQ(settlement.problems, std::vector<Problem>{*row.problem});
    } else {
        EXPECT_TRUE(settlement.problems.empty());
    }
    ASSERT_EQ(settlement.win.count == 1, row.win.has_value());
    ASSERT_EQ(settlement.place.count == 1, row.place.has_value());
    if (row.win) {
        EXPECT_DOUBLE_EQ(settlement.tables.winTable(1)[0], *row.win);
    }
    if (row.place) {
        EXPECT_DOUBLE_EQ(settlement.tables.placeTable(1)[0], *row.place);
    }
}

TEST(CountsIn, TheWinPassTakesWinnersAndVoidsThePlacePassAlsoPlaced) {
    EXPECT_TRUE(CountsIn(Result::Won, Pass::Win));
    EXPECT_TRUE(CountsIn(Result::Void, Pass::Win));
    EXPECT_FALSE(CountsIn(Result::Placed, Pass::Win));
    EXPECT_FALSE(CountsIn(Result::Lost, Pass::Win));
    EXPECT_TRUE(CountsIn(Result::Won, Pass::Place));
    EXPECT_TRUE(CountsIn(Result::Void, Pass::Place));
    EXPECT_TRUE(CountsIn(Result::Placed, Pass::Place));
    EXPECT_FALSE(CountsIn(Result::Lost, Pass::Place));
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
    Rule rule; // when there is no fraction
};

std::ostream& operator<<(std::ostream& out, const OddsText& row) {
    return out << row.text;
}

constexpr Rule kUnreadable = Rule::Unreadable;

const OddsText kOddsTexts[] = {
    {"DecimalThreeFifty", "3.50", ".", 2.5L, kUnreadable},
    {"DecimalEvens", "2", ".", 1.0L, kUnreadable},
    {"DecimalOne", "1", ".", 0.0L, kUnreadable},
    {"DecimalComma", "1,25", ",", 0.25L, kUnreadable},
    {"DecimalSpaces", " 4.5 ", ".", 3.5L, kUnreadable},
    {"DecimalBelowOne", "0.99", ".", std::nullopt, Rule::BelowOne},
    {"DecimalNegative", "-3", ".", std::nullopt, Rule::BelowOne},
    {"DecimalWrongSeparator", "1.25", ",", std::nullopt, kUnreadable},
    {"DecimalFraction", "5/2", ".", std::nullopt, kUnreadable},
    {"DecimalEmpty", "", ".", std::nullopt, kUnreadable},
    {"DecimalBeyondTheExtendedRange", "1e5000", ".", std::nullopt, kUnreadable},
    {"AmericanPlus", "+250", nullptr, 2.5L, kUnreadable},
    {"AmericanUnsigned", "250", nullptr, 2.5L, kUnreadable},
    {"AmericanMinus", "-200", nullptr, 0.5L, kUnreadable},
    {"AmericanPlusHundred", "+100", nullptr, 1.0L, kUnreadable},
    {"AmericanMinusHundred", "-100", nullptr, 1.0L, kUnreadable},
    {"AmericanMinusOneFifty", "-150", nullptr, 100.0L / 150.0L, kUnreadable},
    {"AmericanLeadingZeros", "+00110", nullptr, 1.1L, kUnreadable},
    {"AmericanBelowHundred", "+99", nullptr, std::nullopt, kUnreadable},
    {"AmericanMinusBelowHundred", "-0099", nullptr, std::nullopt, kUnreadable},
    {"AmericanZero", "0", nullptr, std::nullopt, kUnreadable},
    {"AmericanTwoSigns", "+-200", nullptr, std::nullopt, kUnreadable},
    {"AmericanSignOnly", "+", nullptr, std::nullopt, kUnreadable},
    {"AmericanEmpty", "", nullptr, std::nullopt, kUnreadable},
    {"AmericanSpace", " 250", nullptr, std::nullopt, kUnreadable},
    {"AmericanTrailing", "250 ", nullptr, std::nullopt, kUnreadable},
    {"AmericanDecimal", "250.5", nullptr, std::nullopt, kUnreadable},
    {"AmericanDigitsThenLetters", "250x", nullptr, std::nullopt, kUnreadable},
    {"AmericanBeyond64Bits", "+99999999999999999999", nullptr, std::nullopt, Rule::TooLarge},
    {"AmericanBeyond64BitsThenLetters", "+99999999999999999999x", nullptr, std::nullopt, kUnreadable},
};

class OddsTexts : public testing::TestWithParam<OddsText> {};

TEST_P(OddsTexts, ReadAsTheirFraction) {
    const OddsText& row = GetParam();
    const std::variant<Extended, Rule> reading =
        row.separator != nullptr ? ReadDecimalOdds(row.text, row.separator) : ReadAmericanOdds(row.text);
    if (row.fraction) {
        ASSERT_TRUE(std::holds_alternative<Extended>(reading)) << RuleName(std::get<Rule>(reading));
        EXPECT_EQ(std::get<Extended>(reading), *row.fraction); // exact in extended precision
    } else {
        ASSERT_TRUE(std::holds_alternative<Rule>(reading));
        EXPECT_EQ(std::get<Rule>(reading), row.rule) << RuleName(std::get<Rule>(reading));
    }
}

INSTANTIATE_TEST_SUITE_P(SettlementTerms, OddsTexts, testing::ValuesIn(kOddsTexts),
                         [](const testing::TestParamInfo<OddsText>& info) { return info.param.name; });

TEST(ReadPlaceTerms, TakesOneToOneUpToOneToTen) {
    for (int d = 1; d <= 10; ++d) {
        const std::string text = "1/" + std::to_string(d);
        EXPECT_EQ(ReadPlaceTerms(text), (PlaceTerms{1, d})) << text;
        EXPECT_TRUE(IsKnownPlaceTerms(PlaceTerms{1, d})) << text;
    }
}

TEST(ReadPlaceTerms, RefusesAnythingElse) {
    for (const char* text : {"1/11", "1/0", "2/5", "1/04", " 1/4", "1/4 ", "1-4", "0.25", "", "1/", "1/100"})
        EXPECT_EQ(ReadPlaceTerms(text), std::nullopt) << text;
    for (const PlaceTerms terms : {PlaceTerms{1, 0}, PlaceTerms{1, 11}, PlaceTerms{2, 5}, PlaceTerms{1, -4}})
        EXPECT_FALSE(IsKnownPlaceTerms(terms)) << terms.numerator << "/" << terms.denominator;
}

// ---------------------------------------------------------------------------------------
// Validation of a selection's terms: every problem names the selection and the field.

struct Invalid {
    const char* name;
    Selection terms;
    bool eachWay;
    std::optional<Problem> problem; // none when the terms are fine
};

std::ostream& operator<<(std::ostream& out, const Invalid& row) {
    return out << row.name;
}

Selection WithRule4(double pence) {
    Selection selection;
    selection.rule4Pence = pence;
    return selection;
}

Selection WithTerms(PlaceTerms placeTerms) {
    Selection selection;
    selection.terms = placeTerms;
    return selection;
}

// The selection checked is the fourth.
Problem Fourth(Field field, Rule rule) {
    return {4, field, rule};
}

const Invalid kInvalid[] = {
    {"TodaysSelection", Selection{}, true, std::nullopt},
    {"Rule4Ninety", WithRule4(90.0), true, std::nullopt},
    {"Rule4AboveNinety", WithRule4(90.5), false, Fourth(Field::Rule4, Rule::OutOfRange)},
    {"Rule4Negative", WithRule4(-5.0), false, Fourth(Field::Rule4, Rule::OutOfRange)},
    {"Rule4NotANumber", WithRule4(std::numeric_limits<double>::quiet_NaN()), false,
     Fourth(Field::Rule4, Rule::OutOfRange)},
    {"UnknownTerms", WithTerms({1, 11}), true, Fourth(Field::Terms, Rule::OutOfRange)},
    {"UnknownTermsNumerator", WithTerms({2, 5}), true, Fourth(Field::Terms, Rule::OutOfRange)},
    {"NoPlaces", Terms(Result::Placed, std::nullopt, 0), true, Fourth(Field::Places, Rule::OutOfRange)},
    {"DeadHeatOfOne", Terms(Result::Won, DeadHeat{1, 1}, 3), true,
     Fourth(Field::DeadHeatTied, Rule::OutOfRange)},
    {"DeadHeatForPositionZero", Terms(Result::Won, DeadHeat{2, 0}, 3), true,
     Fourth(Field::DeadHeatPosition, Rule::OutOfRange)},
    {"WinDeadHeatWinOnly", Terms(Result::Won, DeadHeat{2, 1}), false, std::nullopt},
    {"WinDeadHeatEachWayWithoutPlaces", Terms(Result::Won, DeadHeat{2, 1}), true,
     Fourth(Field::Places, Rule::NeedsPlaces)},
    {"PlaceDeadHeatWithoutPlaces", Terms(Result::Placed, DeadHeat{2, 3}), true,
     Fourth(Field::Places, Rule::NeedsPlaces)},
    {"PlaceDeadHeatWinOnlyWithoutPlaces", Terms(Result::Placed, DeadHeat{2, 3}), false,
     Fourth(Field::Places, Rule::NeedsPlaces)},
    {"PlaceDeadHeatBeyondThePlaces", Terms(Result::Placed, DeadHeat{2, 4}, 3), true,
     Problem{4, Field::DeadHeatPosition, Rule::BeyondPlaces, 3}},
    {"PlaceDeadHeatWithinThePlaces", Terms(Result::Placed, DeadHeat{2, 3}, 3), true, std::nullopt},
    {"PlacedDeadHeatForTheWin", Terms(Result::Placed, DeadHeat{2, 1}, 3), true,
     Fourth(Field::DeadHeatPosition, Rule::WinDeadHeatNotWon)},
    {"WinnerDeadHeatForSecond", Terms(Result::Won, DeadHeat{2, 2}, 3), true,
     Fourth(Field::DeadHeatPosition, Rule::PlaceDeadHeatOnWon)},
    {"VoidIgnoresItsDeadHeat", Terms(Result::Void, DeadHeat{2, 5}), true, std::nullopt},
    {"LoserIgnoresItsDeadHeat", Terms(Result::Lost, DeadHeat{2, 1}), true, std::nullopt},
    {"VoidStillInRange", Terms(Result::Void, DeadHeat{1, 1}), true,
     Fourth(Field::DeadHeatTied, Rule::OutOfRange)},
};

class InvalidTerms : public testing::TestWithParam<Invalid> {};

TEST_P(InvalidTerms, AreReportedByField) {
    const Invalid& row = GetParam();
    EXPECT_EQ(CheckSelection(row.terms, row.terms.places, 4, row.eachWay), row.problem);
}

INSTANTIATE_TEST_SUITE_P(SettlementTerms, InvalidTerms, testing::ValuesIn(kInvalid),
                         [](const testing::TestParamInfo<Invalid>& info) { return info.param.name; });

TEST(IsNonRunnerPrice, TakesNrInAnyCase) {
    for (const char* text : {"nr", "NR", "Nr", "nR"})
        EXPECT_TRUE(IsNonRunnerPrice(text)) << text;
    for (const char* text : {"n", "nr ", "non-runner", ""})
        EXPECT_FALSE(IsNonRunnerPrice(text)) << text;
}

} // namespace
} // namespace tallimo
