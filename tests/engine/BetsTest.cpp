#include "engine/Bets.h"

#include "tests/engine/SlipTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tallimo {
namespace {

// The fold sizes of the bet over selectionCount selections, all of them counting: every
// part's sizes together.
FoldSizes BetFoldSizes(const BetDefinition& bet, int selectionCount) {
    FoldSizes sizes;
    for (const BetPart& part : bet.parts()) {
        const int size = PartSize(part, selectionCount);
        const FoldSizes partSizes = PartFoldSizes(part, size, size);
        for (int k = 1; k <= 8; ++k) {
            if (partSizes.contains(k))
                sizes.add(k);
        }
    }
    return sizes;
}

// ---------------------------------------------------------------------------------------
// Every bet, in the order the table lists them, with its line count over its own number of
// selections, or over five where it takes any number.

struct BetRow {
    const char* name;
    const char* title;
    std::optional<int> selections;
    const char* alias;
    std::uint64_t lines; // win only; each way doubles it
};

const BetRow kBetRows[] = {
    {"singles", "Singles", std::nullopt, "", 5},
    {"accumulator", "Accumulator", std::nullopt, "", 1},
    {"trixie", "Trixie", 3, "", 4},
    {"patent", "Patent", 3, "", 7},
    {"yankee", "Yankee", 4, "", 11},
    {"lucky15", "Lucky 15", 4, "", 15},
    {"canadian", "Canadian", 5, "super-yankee", 26},
    {"lucky31", "Lucky 31", 5, "", 31},
    {"heinz", "Heinz", 6, "", 57},
    {"lucky63", "Lucky 63", 6, "", 63},
    {"super-heinz", "Super Heinz", 7, "", 120},
    {"goliath", "Goliath", 8, "", 247},
    {"doubles", "Doubles", std::nullopt, "", 10},
    {"trebles", "Trebles", std::nullopt, "", 10},
    {"stakes-about", "Stakes About", 2, "", 2},
    {"round-robin", "Round Robin", 3, "", 10},
    {"flag", "Flag", 4, "", 23},
    {"super-flag", "Super Flag", 5, "", 46},
    {"alphabet", "Alphabet", 6, "", 26},
    {"lucky127", "Lucky 127", 7, "", 127},
    {"lucky255", "Lucky 255", 8, "", 255},
    {"all", "All combinations", std::nullopt, "", 31},
};

TEST(Bets, AreTheRowsOfTheTableInOrder) {
    const std::span<const BetDefinition> bets = Bets();
    ASSERT_EQ(bets.size(), std::size(kBetRows));
    for (std::size_t i = 0; i < bets.size(); ++i) {
        const BetRow& row = kBetRows[i];
        const BetDefinition& bet = bets[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(bet.name, row.name);
        EXPECT_EQ(bet.title, row.title);
        EXPECT_EQ(bet.selections, row.selections);
        EXPECT_EQ(bet.alias, row.alias);
        const int over = row.selections.value_or(5);
        EXPECT_EQ(LineCount(bet, over, false), row.lines);
        EXPECT_EQ(LineCount(bet, over, true), 2 * row.lines);
        EXPECT_TRUE(TakesSelections(bet, over));
    }
    EXPECT_EQ(&DefaultBet(), &bets.back());
    EXPECT_EQ(DefaultBet().name, "all");
}

// ---------------------------------------------------------------------------------------
// Line counts: the combinations of the bet's fold sizes over all its selections.

struct Lines {
    const char* name; // the test's name
    const char* bet;
    int selections;
    FoldSizes sizes;
    std::uint64_t lines; // win only; each way doubles it
};

std::ostream& operator<<(std::ostream& out, const Lines& row) {
    return out << row.name;
}

const Lines kLines[] = {
    {"Trixie", "trixie", 3, FoldSizes::Range(2, 3), 4},
    {"Patent", "patent", 3, FoldSizes::Range(1, 3), 7},
    {"Yankee", "yankee", 4, FoldSizes::Range(2, 4), 11},
    {"Lucky15", "lucky15", 4, FoldSizes::Range(1, 4), 15},
    {"Canadian", "canadian", 5, FoldSizes::Range(2, 5), 26},
    {"SuperYankee", "super-yankee", 5, FoldSizes::Range(2, 5), 26},
    {"Lucky31", "lucky31", 5, FoldSizes::Range(1, 5), 31},
    {"Heinz", "heinz", 6, FoldSizes::Range(2, 6), 57},
    {"Lucky63", "lucky63", 6, FoldSizes::Range(1, 6), 63},
    {"SuperHeinz", "super-heinz", 7, FoldSizes::Range(2, 7), 120},
    {"Goliath", "goliath", 8, FoldSizes::Range(2, 8), 247},
    {"OneSingle", "singles", 1, FoldSizes::Range(1, 1), 1},
    {"FiveSingles", "singles", 5, FoldSizes::Range(1, 1), 5},
    {"EightSingles", "singles", 8, FoldSizes::Range(1, 1), 8},
    {"Double", "accumulator", 2, FoldSizes::Range(2, 2), 1},
    {"EightFold", "accumulator", 8, FoldSizes::Range(8, 8), 1},
    {"AccumulatorOfOne", "accumulator", 1, FoldSizes::Range(1, 1), 1},
    {"AllOfOne", "all", 1, FoldSizes::Range(1, 1), 1},
    {"AllOfThree", "all", 3, FoldSizes::Range(1, 3), 7},
    {"AllOfEight", "all", 8, FoldSizes::Range(1, 8), 255},
    {"NoSelections", "all", 0, FoldSizes{}, 0},
    {"NoSelectionsAccumulator", "accumulator", 0, FoldSizes{}, 0},
};

class LineCounts : public testing::TestWithParam<Lines> {};

TEST_P(LineCounts, CountEveryCombinationOfTheBetsFoldSizes) {
    const Lines& row = GetParam();
    const BetDefinition* bet = FindBet(row.bet);
    ASSERT_NE(bet, nullptr);
    EXPECT_EQ(BetFoldSizes(*bet, row.selections), row.sizes);
    EXPECT_EQ(LineCount(*bet, row.selections, false), row.lines);
    EXPECT_EQ(LineCount(*bet, row.selections, true), 2 * row.lines);
}

INSTANTIATE_TEST_SUITE_P(Bets, LineCounts, testing::ValuesIn(kLines),
                         [](const testing::TestParamInfo<Lines>& info) { return info.param.name; });

TEST(Bets, EveryNameAndAliasIsFoundAndAFullCoverNeedsItsLargestFold) {
    for (const BetDefinition& bet : Bets()) {
        SCOPED_TRACE(bet.name);
        EXPECT_EQ(FindBet(bet.name), &bet);
        if (!bet.alias.empty()) {
            EXPECT_EQ(FindBet(bet.alias), &bet);
        }
        // A full cover is one part of folds over every selection, up to the accumulator.
        if (bet.selections && bet.parts().size() == 1 && bet.parts()[0].kind == LineKind::Folds &&
            bet.parts()[0].selections == kEverySelection) {
            EXPECT_EQ(bet.parts()[0].largestFold, *bet.selections);
        }
    }
    EXPECT_EQ(FindBet("super-yankee"), FindBet("canadian"));
}

TEST(Bets, NamesAreExact) {
    for (const char* name :
         {"Yankee", "YANKEE", "lucky 15", "lucky-15", " yankee", "yankee ", "", "double", "Super-Yankee"})
        EXPECT_EQ(FindBet(name), nullptr) << name;
}

TEST(Combinations, HoldUpToSixtyTwoSelections) {
    EXPECT_EQ(Combinations(8, 4), 70u);
    EXPECT_EQ(Combinations(62, 31), 465428353255261088u);
    EXPECT_EQ(Combinations(5, 6), 0u);
    EXPECT_EQ(Combinations(63, 1), 0u);
}

// A part's selections are eight bits, so a line count goes up to eight selections: every
// combination of them, 2^8 - 1, doubled each way.
TEST(LineCount, GoesUpToEightSelections) {
    EXPECT_EQ(LineCount(DefaultBet(), 8, true), 2 * ((std::uint64_t{1} << 8) - 1));
    EXPECT_EQ(LineCount(*FindBet("singles"), 8, true), 16u);
    EXPECT_EQ(LineCount(*FindBet("goliath"), 8, true), 494u);
}

// ---------------------------------------------------------------------------------------
// The fold sizes a pass works out over its counting selections: the bet's fold sizes up to
// the number that count.

struct ToSettle {
    const char* name;
    const char* bet;
    int selections;
    int counting;
    FoldSizes sizes;
};

std::ostream& operator<<(std::ostream& out, const ToSettle& row) {
    return out << row.name;
}

const ToSettle kToSettle[] = {
    {"YankeeAllCounting", "yankee", 4, 4, FoldSizes::Range(2, 4)},
    {"YankeeOneLoser", "yankee", 4, 3, FoldSizes::Range(2, 3)},
    {"YankeeOneWinner", "yankee", 4, 1, FoldSizes{}},
    {"YankeeAllLost", "yankee", 4, 0, FoldSizes{}},
    {"PatentOneLoser", "patent", 3, 2, FoldSizes::Range(1, 2)},
    {"AccumulatorAllCounting", "accumulator", 5, 5, FoldSizes::Range(5, 5)},
    {"AccumulatorWithLoser", "accumulator", 5, 4, FoldSizes{}},
    {"SinglesWithLosers", "singles", 6, 2, FoldSizes::Range(1, 1)},
    {"AllAsToday", "all", 8, 5, FoldSizes::Range(1, 5)},
    {"GoliathHalfCounting", "goliath", 8, 4, FoldSizes::Range(2, 4)},
};

class FoldsToSettle : public testing::TestWithParam<ToSettle> {};

TEST_P(FoldsToSettle, AreTheBetsFoldSizesUpToTheCountingSelections) {
    const ToSettle& row = GetParam();
    const BetDefinition* bet = FindBet(row.bet);
    ASSERT_NE(bet, nullptr);
    ASSERT_EQ(bet->parts().size(), 1u);
    const BetPart& part = bet->parts()[0];
    const FoldSizes sizes = PartFoldSizes(part, PartSize(part, row.selections), row.counting);
    EXPECT_EQ(sizes, row.sizes);
}

INSTANTIATE_TEST_SUITE_P(Bets, FoldsToSettle, testing::ValuesIn(kToSettle),
                         [](const testing::TestParamInfo<ToSettle>& info) { return info.param.name; });

TEST(FoldSizes, RangeHoldsOneToEightOnly) {
    const FoldSizes sizes = FoldSizes::Range(-3, 12);
    for (int k = 1; k <= 8; ++k)
        EXPECT_TRUE(sizes.contains(k)) << k;
    EXPECT_FALSE(sizes.contains(0));
    EXPECT_FALSE(sizes.contains(9));
    EXPECT_TRUE(FoldSizes::Range(3, 2).empty());
    EXPECT_EQ(FoldSizes::Range(3, 3), FoldSizes::Range(3, 3));
    EXPECT_NE(FoldSizes::Range(3, 3), FoldSizes::Range(3, 4));
}

// A part over some of the bet's selections takes only those entered.
TEST(PartSize, CountsThePartsSelectionsAmongThoseEntered) {
    const BetPart firstThree{.selections = 0b0000'0111};
    EXPECT_EQ(PartSize(firstThree, 8), 3);
    EXPECT_EQ(PartSize(firstThree, 2), 2);
    EXPECT_EQ(PartSize(firstThree, 0), 0);
    const BetPart every{};
    EXPECT_EQ(PartSize(every, 8), 8);
    EXPECT_EQ(PartSize(every, 5), 5);
}

// ---------------------------------------------------------------------------------------
// The bet and its number of selections.

struct Takes {
    const char* name;
    const char* bet;
    int selections;
    bool takes;
};

std::ostream& operator<<(std::ostream& out, const Takes& row) {
    return out << row.name;
}

const Takes kTakes[] = {
    {"YankeeOfFour", "yankee", 4, true},        {"YankeeOfThree", "yankee", 3, false},
    {"YankeeOfFive", "yankee", 5, false},       {"TrixieOfTwo", "trixie", 2, false},
    {"GoliathOfSeven", "goliath", 7, false},    {"SuperYankeeOfFour", "super-yankee", 4, false},
    {"SinglesOfAnyNumber", "singles", 7, true}, {"AccumulatorOfAnyNumber", "accumulator", 2, true},
    {"AllOfAnyNumber", "all", 1, true},
};

class BetSelections : public testing::TestWithParam<Takes> {};

TEST_P(BetSelections, AreTakenOnlyInTheBetsNumber) {
    const Takes& row = GetParam();
    const BetDefinition* bet = FindBet(row.bet);
    ASSERT_NE(bet, nullptr);
    EXPECT_EQ(TakesSelections(*bet, row.selections), row.takes);
}

INSTANTIATE_TEST_SUITE_P(Bets, BetSelections, testing::ValuesIn(kTakes),
                         [](const testing::TestParamInfo<Takes>& info) { return info.param.name; });

} // namespace
} // namespace tallimo
