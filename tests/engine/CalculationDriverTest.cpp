#include "engine/CalculationDriver.h"
#include "engine/Combinations.h"
#include "engine/Errors.h"
#include "engine/PriceParsing.h"
#include "tests/engine/RecordingSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tallimo {
namespace {

using test::RecordingSink;

constexpr int kWon = 0;
constexpr int kPlaced = 1;
constexpr int kQuarter = 0;
constexpr int kFifth = 1;
constexpr int kWinOnly = 0;
constexpr int kEachWay = 1;

const std::string kPrice(kPriceMessage);
const std::string kStake(kStakeMessage);

class CalculationDriverTest : public testing::Test {
protected:
    CalculationDriverTest() {
        inputs.stake = "1";
        inputs.wonPlaced.fill(kPlaced);
    }

    void Select(int selection, std::string price, int wonPlaced, int placeTerms = kFifth) {
        const auto i = static_cast<std::size_t>(selection - 1);
        inputs.prices[i] = std::move(price);
        inputs.wonPlaced[i] = wonPlaced;
        inputs.placeTerms[i] = placeTerms;
    }

    std::optional<PassCounts> Run(std::string_view separator = ".") {
        tables.ClearWorkingTables(); // as every press of Calculate does first
        return RunCalculation(tables, inputs, separator, sink);
    }

    static int Count(std::span<const double> table) {
        return CountReturns(table, static_cast<int>(table.size()) - 1);
    }

    ResultTables tables;
    CalcInputs inputs;
    RecordingSink sink;
};

void ExpectCounts(const std::optional<PassCounts>& counts, int placeCount, int winCount) {
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(counts->placeCount, placeCount);
    EXPECT_EQ(counts->winCount, winCount);
}

TEST_F(CalculationDriverTest, WinOnlyCountsTheWonSelectionsIntoTheWinCopies) {
    Select(1, "5/2", kWon);
    Select(2, "1/1", kWon);
    Select(3, "2.0", kWon);
    Select(4, "10/1", kPlaced);
    inputs.stake = "0.50";
    ExpectCounts(Run(), 0, 3);
    EXPECT_EQ(Count(tables.WinSingles), 3);
    EXPECT_EQ(Count(tables.WinDoubles), 3);
    EXPECT_EQ(Count(tables.WinTrebles), 1);
    EXPECT_EQ(Count(tables.WinFourFolds), 0);
    EXPECT_EQ(tables.WinSingles[0], 1.75);
    EXPECT_EQ(tables.WinDoubles[0], 3.5);
    EXPECT_EQ(tables.WinTrebles[0], 3.5 * 2 * 3 * 0.5);
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(CalculationDriverTest, EachWayPlacePassCountsEveryEnteredSelectionAtItsTerms) {
    inputs.mode = kEachWay;
    Select(1, "5/2", kWon, kQuarter);
    Select(3, "6/4", kPlaced, kFifth);
    ExpectCounts(Run(), 2, 1);
    EXPECT_EQ(tables.WinSingles[0], 3.5);
    EXPECT_EQ(Count(tables.WinSingles), 1);
    EXPECT_EQ(Count(tables.WinDoubles), 0);
    EXPECT_EQ(tables.Odds[0], 1.625);
    EXPECT_EQ(tables.Odds[1], 1.3);
    EXPECT_EQ(Count(tables.Singles), 2);
    EXPECT_EQ(Count(tables.Doubles), 1);
    EXPECT_EQ(tables.Doubles[0], static_cast<double>(static_cast<long double>(1.625) * 1.3));
}

TEST_F(CalculationDriverTest, PlaceTermsOtherThanTheFirstItemMeanAFifth) {
    inputs.mode = kEachWay;
    Select(1, "5/2", kPlaced, kQuarter);
    Select(2, "5/2", kPlaced, kFifth);
    Select(3, "5/2", kPlaced, -1);
    ExpectCounts(Run(), 3, 0);
    EXPECT_EQ(tables.Singles[0], 1.625);
    EXPECT_EQ(tables.Singles[1], 1.5);
    EXPECT_EQ(tables.Singles[2], 1.5);
}

TEST_F(CalculationDriverTest, OnlyModeIndexOneIsEachWay) {
    Select(1, "5/2", kWon);
    Select(2, "5/2", kPlaced);
    for (const int mode : {-1, 0, 2}) {
        SCOPED_TRACE(mode);
        inputs.mode = mode;
        ExpectCounts(Run(), 0, 1);
    }
    inputs.mode = kEachWay;
    ExpectCounts(Run(), 2, 1);
}

TEST_F(CalculationDriverTest, NothingCountedGivesZeroCountsWithoutAMessage) {
    // Every price edit empty, in either mode.
    for (const int mode : {kWinOnly, kEachWay}) {
        inputs.mode = mode;
        ExpectCounts(Run(), 0, 0);
    }
    // Win only, every entered selection placed (a bad price among them is never read).
    inputs.mode = kWinOnly;
    Select(1, "5/2", kPlaced);
    Select(2, "evens", kPlaced);
    ExpectCounts(Run(), 0, 0);
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(CalculationDriverTest, NonRunnerCountsOnlyWhenMarkedWon) {
    Select(1, "nr", kPlaced);
    ExpectCounts(Run(), 0, 0);
    Select(1, "NR", kWon);
    ExpectCounts(Run(), 0, 1);
    EXPECT_EQ(tables.WinSingles[0], 1.0);
}

TEST_F(CalculationDriverTest, RejectedStakeShowsOnlyTheStakeMessageAndReadsNothingElse) {
    Select(1, "evens", kWon);
    Select(2, "5/0", kWon);
    inputs.mode = kEachWay;
    tables.WinSingles[0] = 7.0;
    tables.Odds[0] = 9.0;
    tables.EightFold[0] = 5.0;
    for (const char* stake : {"abc", "", " ", "0,50", "1e5000"}) {
        SCOPED_TRACE(stake);
        sink.events.clear();
        inputs.stake = stake;
        EXPECT_FALSE(Run().has_value());
        EXPECT_EQ(sink.events, std::vector<std::string>{kStake});
        EXPECT_EQ(tables.WinSingles[0], 7.0);
        EXPECT_EQ(tables.Odds[0], 9.0);
        EXPECT_EQ(tables.EightFold[0], 0.0);
        EXPECT_EQ(Count(tables.Singles), 0);
    }
}

TEST_F(CalculationDriverTest, StakeBeyondADoubleOverflowsBeforeAnyPriceIsRead) {
    Select(1, "evens", kWon);
    for (const char* stake : {"1e400", "-1e400", "1.8e308"}) {
        SCOPED_TRACE(stake);
        inputs.stake = stake;
        EXPECT_THROW(Run(), FloatingPointOverflow);
        EXPECT_TRUE(sink.events.empty());
    }
}

TEST_F(CalculationDriverTest, ReturnBeyondADoubleOverflows) {
    Select(1, "1e200", kWon);
    Select(2, "1e200", kWon);
    EXPECT_THROW(Run(), FloatingPointOverflow);
    EXPECT_EQ(tables.Singles[0], static_cast<double>(ParseDecimalNumber("1e200", ".") + 1.0L));
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(CalculationDriverTest, RejectedPriceCountsAsZeroOnceInEachPassThatConvertsIt) {
    struct Case {
        int mode;
        int wonPlaced;
        int placeCount;
        int winCount;
        std::size_t messages;
    };
    const Case cases[] = {
        {kWinOnly, kWon, 0, 2, 1},
        {kEachWay, kWon, 2, 2, 2},
        {kEachWay, kPlaced, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " won/placed " << c.wonPlaced);
        sink.events.clear();
        inputs.mode = c.mode;
        Select(1, "5/2", kWon);
        Select(2, "evens", c.wonPlaced);
        ExpectCounts(Run(), c.placeCount, c.winCount);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < c.messages; ++i) {
            expected.push_back(kPrice);
            expected.push_back(RecordingSink::kEnd);
        }
        EXPECT_EQ(sink.events, expected);
        if (c.wonPlaced == kWon) {
            EXPECT_EQ(tables.WinSingles[1], 0.0);
            EXPECT_EQ(Count(tables.WinSingles), 1);
            EXPECT_EQ(Count(tables.WinDoubles), 0);
        }
        if (c.mode == kEachWay) {
            EXPECT_EQ(tables.Odds[1], 0.0);
            EXPECT_EQ(Count(tables.Singles), 1);
        }
    }
}

TEST_F(CalculationDriverTest, BlankPriceIsEnteredAndRejected) {
    Select(1, " ", kWon);
    ExpectCounts(Run(), 0, 1);
    EXPECT_EQ(sink.events, (std::vector<std::string>{kPrice, RecordingSink::kEnd}));
}

TEST_F(CalculationDriverTest, EightSelectionsEachWayKeepBothEightFolds) {
    inputs.mode = kEachWay;
    const char* prices[] = {"5/2", "6-4", "2.50", "11/10", "nr", "$A/4", "1", "7/2"};
    for (int s = 1; s <= 8; ++s)
        Select(s, prices[s - 1], kWon, s % 2 == 0 ? kQuarter : kFifth);
    ExpectCounts(Run(), 8, 8);

    const std::array<int, 9> most{0, 8, 28, 56, 70, 56, 28, 8, 1};
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Count(tables.winTable(k)), most[static_cast<std::size_t>(k)]);
        EXPECT_EQ(Count(tables.workingTable(k)), most[static_cast<std::size_t>(k)]);
    }
    long double win = 1.0L;
    long double place = 1.0L;
    for (int s = 1; s <= 8; ++s) {
        win *= ParseOdds(prices[s - 1], kWinOdds, ".", sink);
        place *= ParseOdds(prices[s - 1], s % 2 == 0 ? kQuarterOdds : kFifthOdds, ".", sink);
    }
    EXPECT_EQ(tables.WinEightFold[0], static_cast<double>(win));
    EXPECT_EQ(tables.EightFold[0], static_cast<double>(place));
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(CalculationDriverTest, WinCopiesAreOverwrittenWhole) {
    for (int k = 1; k <= 8; ++k) {
        const auto win = tables.winTable(k);
        std::fill(win.begin(), win.end(), 9.0);
    }
    Select(1, "5/2", kWon);
    Select(2, "5/2", kWon);
    ExpectCounts(Run(), 0, 2);
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        const auto win = tables.winTable(k);
        const auto working = tables.workingTable(k);
        EXPECT_TRUE(std::equal(win.begin(), win.end(), working.begin(), working.end()));
    }
    EXPECT_EQ(Count(tables.WinDoubles), 1);
    EXPECT_EQ(tables.WinEightFold[0], 0.0);
}

TEST_F(CalculationDriverTest, EightFoldIsClearedByEveryCalculation) {
    for (int s = 1; s <= 8; ++s)
        Select(s, "1/1", kWon);
    ExpectCounts(Run(), 0, 8);
    EXPECT_EQ(tables.EightFold[0], 256.0);
    inputs.prices[7].clear();
    ExpectCounts(Run(), 0, 7);
    EXPECT_EQ(tables.EightFold[0], 0.0);
    EXPECT_EQ(tables.WinEightFold[0], 0.0);
}

TEST_F(CalculationDriverTest, ZeroStakeStillCountsTheSelections) {
    inputs.stake = "0";
    Select(1, "5/2", kWon);
    ExpectCounts(Run(), 0, 1);
    EXPECT_EQ(Count(tables.WinSingles), 0);
}

TEST_F(CalculationDriverTest, RegionalSeparatorAppliesToStakeAndPrices) {
    inputs.stake = "0,50";
    Select(1, "2,50", kWon);
    ExpectCounts(Run(","), 0, 1);
    EXPECT_EQ(tables.WinSingles[0], 1.75);
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(CalculationDriverTest, ReturnsAreFormedInExtendedPrecision) {
    // In doubles, step by step, this double would come to 0x1.7ffffffffffffp+0.
    inputs.stake = "0.7";
    Select(1, "1/2", kWon);
    Select(2, "3/7", kWon);
    ExpectCounts(Run(), 0, 2);
    EXPECT_EQ(tables.WinDoubles[0], 0x1.8p+0);
}

} // namespace
} // namespace tallimo
