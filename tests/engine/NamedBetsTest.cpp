#include "engine/NamedBets.h"

#include "engine/Errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace tallimo {
namespace {

// ---------------------------------------------------------------------------------------
// Line counts: the combinations of the bet's fold sizes over all its selections.

struct Lines {
    const char* name; // the test's name
    const char* bet;
    int selections;
    FoldRange sizes;
    std::uint64_t lines; // win only; each way doubles it
};

std::ostream& operator<<(std::ostream& out, const Lines& row) {
    return out << row.name;
}

const Lines kLines[] = {
    {"Trixie", "trixie", 3, {2, 3}, 4},
    {"Patent", "patent", 3, {1, 3}, 7},
    {"Yankee", "yankee", 4, {2, 4}, 11},
    {"Lucky15", "lucky15", 4, {1, 4}, 15},
    {"Canadian", "canadian", 5, {2, 5}, 26},
    {"SuperYankee", "super-yankee", 5, {2, 5}, 26},
    {"Lucky31", "lucky31", 5, {1, 5}, 31},
    {"Heinz", "heinz", 6, {2, 6}, 57},
    {"Lucky63", "lucky63", 6, {1, 6}, 63},
    {"SuperHeinz", "super-heinz", 7, {2, 7}, 120},
    {"Goliath", "goliath", 8, {2, 8}, 247},
    {"OneSingle", "singles", 1, {1, 1}, 1},
    {"FiveSingles", "singles", 5, {1, 1}, 5},
    {"Double", "accumulator", 2, {2, 2}, 1},
    {"EightFold", "accumulator", 8, {8, 8}, 1},
    {"AccumulatorOfOne", "accumulator", 1, {1, 1}, 1},
    {"AllOfOne", "all", 1, {1, 1}, 1},
    {"AllOfThree", "all", 3, {1, 3}, 7},
    {"AllOfEight", "all", 8, {1, 8}, 255},
    {"NoSelections", "all", 0, {1, 0}, 0},
    {"NoSelectionsAccumulator", "accumulator", 0, {1, 0}, 0},
};

class LineCounts : public testing::TestWithParam<Lines> {};

TEST_P(LineCounts, CountEveryCombinationOfTheBetsFoldSizes) {
    const Lines& row = GetParam();
    const BetDefinition* bet = FindBet(row.bet);
    ASSERT_NE(bet, nullptr);
    EXPECT_EQ(FoldSizesOf(*bet, row.selections), row.sizes);
    EXPECT_EQ(LineCount(*bet, row.selections, false), row.lines);
    EXPECT_EQ(LineCount(*bet, row.selections, true), 2 * row.lines);
}

INSTANTIATE_TEST_SUITE_P(NamedBets, LineCounts, testing::ValuesIn(kLines),
                         [](const testing::TestParamInfo<Lines>& info) { return info.param.name; });

TEST(NamedBets, EveryNameIsFoundAndNeedsItsLargestFold) {
    for (const BetDefinition& bet : NamedBets()) {
        EXPECT_EQ(FindBet(bet.name), &bet) << bet.name;
        if (bet.selections) {
            EXPECT_EQ(bet.largestFold, *bet.selections) << bet.name;
        }
    }
    EXPECT_EQ(NamedBets().size(), 14u);
    EXPECT_EQ(DefaultBet().name, "all");
}

TEST(NamedBets, NamesAreExact) {
    for (const char* name : {"Yankee", "YANKEE", "lucky 15", "lucky-15", " yankee", "yankee ", "", "double"})
        EXPECT_EQ(FindBet(name), nullptr) << name;
}

TEST(Combinations, HoldUpToSixtyTwoSelections) {
    EXPECT_EQ(Combinations(8, 4), 70u);
    EXPECT_EQ(Combinations(62, 31), 465428353255261088u);
    EXPECT_EQ(Combinations(5, 6), 0u);
    EXPECT_EQ(Combinations(63, 1), 0u);
    EXPECT_EQ(LineCount(DefaultBet(), 62, true), (std::uint64_t{1} << 63) - 2);
}

// ---------------------------------------------------------------------------------------
// The fold sizes a pass works out over its counting selections.

struct ToSettle {
    const char* name;
    const char* bet;
    int selections;
    int counting;
    FoldRange sizes;
};

std::ostream& operator<<(std::ostream& out, const ToSettle& row) {
    return out << row.name;
}

const ToSettle kToSettle[] = {
    {"YankeeAllCounting", "yankee", 4, 4, {2, 4}},
    {"YankeeOneLoser", "yankee", 4, 3, {2, 3}},
    {"YankeeOneWinner", "yankee", 4, 1, {2, 1}},
    {"YankeeAllLost", "yankee", 4, 0, {2, 0}},
    {"PatentOneLoser", "patent", 3, 2, {1, 2}},
    {"AccumulatorAllCounting", "accumulator", 5, 5, {5, 5}},
    {"AccumulatorWithLoser", "accumulator", 5, 4, {5, 4}},
    {"SinglesWithLosers", "singles", 6, 2, {1, 1}},
    {"AllAsToday", "all", 8, 5, {1, 5}},
    {"GoliathHalfCounting", "goliath", 8, 4, {2, 4}},
};

class FoldsToSettle : public testing::TestWithParam<ToSettle> {};

TEST_P(FoldsToSettle, AreTheBetsFoldSizesUpToTheCountingSelections) {
    const ToSettle& row = GetParam();
    const FoldRange sizes = FoldSizesToSettle(*FindBet(row.bet), row.selections, row.counting);
    EXPECT_EQ(sizes, row.sizes);
    EXPECT_EQ(sizes.empty(), row.sizes.first > row.sizes.last);
}

INSTANTIATE_TEST_SUITE_P(NamedBets, FoldsToSettle, testing::ValuesIn(kToSettle),
                         [](const testing::TestParamInfo<ToSettle>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// The bet's name and its number of selections.

struct BetProblem {
    const char* name;
    const char* bet;
    int selections;
    const char* message; // "" when the bet can be settled
};

std::ostream& operator<<(std::ostream& out, const BetProblem& row) {
    return out << row.name;
}

constexpr const char* kUnknownList = "; must be one of \"singles\", \"accumulator\", \"trixie\", \"patent\", "
                                     "\"yankee\", \"lucky15\", \"canadian\", \"super-yankee\", \"lucky31\", "
                                     "\"heinz\", \"lucky63\", \"super-heinz\", \"goliath\", \"all\"";

const std::string kUnknownDouble = std::string("bet: unknown bet \"double\"") + kUnknownList;
const std::string kUnknownCapital = std::string("bet: unknown bet \"Yankee\"") + kUnknownList;

const BetProblem kBetProblems[] = {
    {"YankeeOfFour", "yankee", 4, ""},
    {"YankeeOfThree", "yankee", 3, "bet: \"yankee\" needs exactly 4 selections, not 3"},
    {"YankeeOfFive", "yankee", 5, "bet: \"yankee\" needs exactly 4 selections, not 5"},
    {"TrixieOfTwo", "trixie", 2, "bet: \"trixie\" needs exactly 3 selections, not 2"},
    {"GoliathOfSeven", "goliath", 7, "bet: \"goliath\" needs exactly 8 selections, not 7"},
    {"SuperYankeeOfFour", "super-yankee", 4, "bet: \"super-yankee\" needs exactly 5 selections, not 4"},
    {"SinglesOfAnyNumber", "singles", 7, ""},
    {"AccumulatorOfAnyNumber", "accumulator", 2, ""},
    {"AllOfAnyNumber", "all", 1, ""},
    {"UnknownBet", "double", 2, kUnknownDouble.c_str()},
    {"NameInCapitals", "Yankee", 4, kUnknownCapital.c_str()},
};

class BetProblems : public testing::TestWithParam<BetProblem> {};

TEST_P(BetProblems, NameTheBetField) {
    const BetProblem& row = GetParam();
    EXPECT_EQ(CheckBet(row.bet, row.selections).value_or(""), row.message);
}

INSTANTIATE_TEST_SUITE_P(NamedBets, BetProblems, testing::ValuesIn(kBetProblems),
                         [](const testing::TestParamInfo<BetProblem>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Outlay and profit.

TEST(Outlay, IsTheStakeTimesTheLines) {
    EXPECT_EQ(Outlay(1.0, LineCount(*FindBet("yankee"), 4, false)), 11.0);
    EXPECT_EQ(Outlay(0.5, LineCount(*FindBet("lucky15"), 4, true)), 15.0);
    EXPECT_THROW(Outlay(std::numeric_limits<double>::max(), 2), FloatingPointOverflow);
}

TEST(Profit, IsTheGrandTotalLessTheOutlay) {
    EXPECT_EQ(Profit(821.0, 11.0), 810.0);
    EXPECT_EQ(Profit(0.0, 11.0), -11.0); // every selection lost: settled, a loss
    EXPECT_THROW(Profit(std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()),
                 FloatingPointOverflow);
}

} // namespace
} // namespace tallimo
