#include "engine/CalculationDriver.h"
#include "engine/Combinations.h"
#include "engine/Errors.h"
#include "engine/PriceParsing.h"
#include "tests/engine/RecordingSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace tallimo {
namespace {

using test::RecordingSink;

constexpr Result kWon = Result::Won;
constexpr Result kPlaced = Result::Placed;
constexpr PlaceTerms kQuarter = PlaceTerms::Quarter;
constexpr PlaceTerms kFifth = PlaceTerms::Fifth;
constexpr Mode kWinOnly = Mode::WinOnly;
constexpr Mode kEachWay = Mode::EachWay;

const std::string kPrice(kPriceMessage);
const std::string kStake(kStakeMessage);

class CalculationDriverTest : public testing::Test {
protected:
    CalculationDriverTest() {
        inputs.stake = "1";
        inputs.results.fill(kPlaced);
    }

    void Select(int selection, std::string price, Result result, PlaceTerms placeTerms = kFifth) {
        const auto i = static_cast<std::size_t>(selection - 1);
        inputs.prices[i] = std::move(price);
        inputs.results[i] = result;
        inputs.placeTerms[i] = placeTerms;
    }

    std::optional<PassCounts> Run(std::string_view separator = ".") {
        tables.clearWorkingTables(); // as every press of Calculate does first
        return RunCalculation(tables, inputs, separator, sink);
    }

    static int Count(std::span<const double> table) { return CountLiveReturns(table); }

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
    EXPECT_EQ(Count(tables.winTable(1)), 3);
    EXPECT_EQ(Count(tables.winTable(2)), 3);
    EXPECT_EQ(Count(tables.winTable(3)), 1);
    EXPECT_EQ(Count(tables.winTable(4)), 0);
    EXPECT_EQ(tables.winTable(1)[0], 1.75);
    EXPECT_EQ(tables.winTable(2)[0], 3.5);
    EXPECT_EQ(tables.winTable(3)[0], 3.5 * 2 * 3 * 0.5);
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(CalculationDriverTest, EachWayPlacePassCountsEveryEnteredSelectionAtItsTerms) {
    inputs.mode = kEachWay;
    Select(1, "5/2", kWon, kQuarter);
    Select(3, "6/4", kPlaced, kFifth);
    ExpectCounts(Run(), 2, 1);
    EXPECT_EQ(tables.winTable(1)[0], 3.5);
    EXPECT_EQ(Count(tables.winTable(1)), 1);
    EXPECT_EQ(Count(tables.winTable(2)), 0);
    EXPECT_EQ(tables.odds[0], 1.625);
    EXPECT_EQ(tables.odds[1], 1.3);
    EXPECT_EQ(Count(tables.workingTable(1)), 2);
    EXPECT_EQ(Count(tables.workingTable(2)), 1);
    EXPECT_EQ(tables.workingTable(2)[0], static_cast<double>(static_cast<long double>(1.625) * 1.3));
}

TEST_F(CalculationDriverTest, PlaceTermsTakeAQuarterOrAFifthOfTheOdds) {
    inputs.mode = kEachWay;
    Select(1, "5/2", kPlaced, kQuarter);
    Select(2, "5/2", kPlaced, kFifth);
    ExpectCounts(Run(), 2, 0);
    EXPECT_EQ(tables.workingTable(1)[0], 1.625);
    EXPECT_EQ(tables.workingTable(1)[1], 1.5);
}

TEST_F(CalculationDriverTest, OnlyEachWayAddsThePlacePass) {
    Select(1, "5/2", kWon);
    Select(2, "5/2", kPlaced);
    inputs.mode = kWinOnly;
    ExpectCounts(Run(), 0, 1);
    inputs.mode = kEachWay;
    ExpectCounts(Run(), 2, 1);
}

TEST_F(CalculationDriverTest, NothingCountedGivesZeroCountsWithoutAMessage) {
    // Every price edit empty, in either mode.
    for (const Mode mode : {kWinOnly, kEachWay}) {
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
    EXPECT_EQ(tables.winTable(1)[0], 1.0);
}

// A stake, named for the test's name.
struct StakeCase {
    const char* name;
    const char* stake;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StakeCase& c, std::ostream* os) {
    *os << c.name;
}

std::string StakeName(const testing::TestParamInfo<StakeCase>& info) {
    return info.param.name;
}

class RejectedStakeTest : public CalculationDriverTest, public testing::WithParamInterface<StakeCase> {};

TEST_P(RejectedStakeTest, ShowsOnlyTheStakeMessageAndReadsNothingElse) {
    Select(1, "evens", kWon);
    Select(2, "5/0", kWon);
    inputs.mode = kEachWay;
    tables.winTable(1)[0] = 7.0;
    tables.odds[0] = 9.0;
    tables.workingTable(8)[0] = 5.0;
    inputs.stake = GetParam().stake;
    EXPECT_FALSE(Run().has_value());
    EXPECT_EQ(sink.events, std::vector<std::string>{kStake});
    EXPECT_EQ(tables.winTable(1)[0], 7.0);
    EXPECT_EQ(tables.odds[0], 9.0);
    EXPECT_EQ(tables.workingTable(8)[0], 0.0);
    EXPECT_EQ(Count(tables.workingTable(1)), 0);
}

INSTANTIATE_TEST_SUITE_P(Stakes, RejectedStakeTest,
                         testing::Values(StakeCase{"Letters", "abc"}, StakeCase{"Empty", ""},
                                         StakeCase{"Blank", " "}, StakeCase{"CommaWhereThePointIs", "0,50"},
                                         StakeCase{"BeyondTheExtendedRange", "1e5000"}),
                         StakeName);

class StakeBeyondADoubleTest : public CalculationDriverTest, public testing::WithParamInterface<StakeCase> {};

TEST_P(StakeBeyondADoubleTest, OverflowsBeforeAnyPriceIsRead) {
    Select(1, "evens", kWon);
    inputs.stake = GetParam().stake;
    EXPECT_THROW(Run(), FloatingPointOverflow);
    EXPECT_TRUE(sink.events.empty());
}

INSTANTIATE_TEST_SUITE_P(Stakes, StakeBeyondADoubleTest,
                         testing::Values(StakeCase{"Positive", "1e400"}, StakeCase{"Negative", "-1e400"},
                                         StakeCase{"JustAboveTheLargestDouble", "1.8e308"}),
                         StakeName);

TEST_F(CalculationDriverTest, ReturnBeyondADoubleOverflows) {
    Select(1, "1e200", kWon);
    Select(2, "1e200", kWon);
    EXPECT_THROW(Run(), FloatingPointOverflow);
    EXPECT_EQ(tables.workingTable(1)[0], static_cast<double>(ParseDecimalNumber("1e200", ".") + 1.0L));
    EXPECT_TRUE(sink.events.empty());
}

// A price that cannot be read, in selection 2 beside a good one in selection 1.
struct RejectedPriceCase {
    const char* name;
    Mode mode;
    Result result;
    int placeCount;
    int winCount;
    std::size_t messages;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RejectedPriceCase& c, std::ostream* os) {
    *os << c.name;
}

class RejectedPriceInThePassesTest : public CalculationDriverTest,
                                     public testing::WithParamInterface<RejectedPriceCase> {};

TEST_P(RejectedPriceInThePassesTest, CountsAsZeroOnceInEachPassThatConvertsIt) {
    const RejectedPriceCase& c = GetParam();
    inputs.mode = c.mode;
    Select(1, "5/2", kWon);
    Select(2, "evens", c.result);
    ExpectCounts(Run(), c.placeCount, c.winCount);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < c.messages; ++i) {
        expected.push_back(kPrice);
        expected.push_back(RecordingSink::kEnd);
    }
    EXPECT_EQ(sink.events, expected);
    if (c.result == kWon) {
        EXPECT_EQ(tables.winTable(1)[1], 0.0);
        EXPECT_EQ(Count(tables.winTable(1)), 1);
        EXPECT_EQ(Count(tables.winTable(2)), 0);
    }
    if (c.mode == kEachWay) {
        EXPECT_EQ(tables.odds[1], 0.0);
        EXPECT_EQ(Count(tables.workingTable(1)), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, RejectedPriceInThePassesTest,
                         testing::Values(RejectedPriceCase{"WinOnlyWon", kWinOnly, kWon, 0, 2, 1},
                                         RejectedPriceCase{"EachWayWon", kEachWay, kWon, 2, 2, 2},
                                         RejectedPriceCase{"EachWayPlaced", kEachWay, kPlaced, 2, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalculationDriverTest, NamesTheSelectionBeforeEachPriceItReads) {
    // Records the selection each message follows, as the command-line tool's sink does.
    struct NamingSink final : RecordingSink {
        void readingPrice(int selection) override { events.push_back("<" + std::to_string(selection) + ">"); }
    } naming;
    inputs.mode = kEachWay;
    Select(2, "evens", kWon);
    Select(5, "5/2", kPlaced);
    tables.clearWorkingTables();
    ExpectCounts(RunCalculation(tables, inputs, ".", naming), 2, 1);
    const std::vector<std::string> expected{
        "<1>", kPrice, RecordingSink::kEnd, "<1>", kPrice, RecordingSink::kEnd, "<4>"};
    EXPECT_EQ(naming.events, expected);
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
    // 3.5 * 2.5 * 3.5 * 2.1 * 1 * 3.5 * 2 * 4.5, exact in a double but for the 2.1, whose
    // error is too small to move it.
    EXPECT_EQ(tables.winTable(8)[0], 2025.84375);
    // 1.5 * 1.375 * 1.5 * 1.275 * 1 * 1.625 * 1.2 * 1.875 = 2953665 / 204800, not a binary fraction.
    EXPECT_DOUBLE_EQ(tables.workingTable(8)[0], 2953665.0 / 204800.0);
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
    EXPECT_EQ(Count(tables.winTable(2)), 1);
    EXPECT_EQ(tables.winTable(8)[0], 0.0);
}

TEST_F(CalculationDriverTest, EightFoldIsClearedByEveryCalculation) {
    for (int s = 1; s <= 8; ++s)
        Select(s, "1/1", kWon);
    ExpectCounts(Run(), 0, 8);
    EXPECT_EQ(tables.workingTable(8)[0], 256.0);
    inputs.prices[7].clear();
    ExpectCounts(Run(), 0, 7);
    EXPECT_EQ(tables.workingTable(8)[0], 0.0);
    EXPECT_EQ(tables.winTable(8)[0], 0.0);
}

TEST_F(CalculationDriverTest, ZeroStakeStillCountsTheSelections) {
    inputs.stake = "0";
    Select(1, "5/2", kWon);
    ExpectCounts(Run(), 0, 1);
    EXPECT_EQ(Count(tables.winTable(1)), 0);
}

TEST_F(CalculationDriverTest, RegionalSeparatorAppliesToStakeAndPrices) {
    inputs.stake = "0,50";
    Select(1, "2,50", kWon);
    ExpectCounts(Run(","), 0, 1);
    EXPECT_EQ(tables.winTable(1)[0], 1.75);
    EXPECT_TRUE(sink.events.empty());
}

// Where the region writes "0,50", the point the message would otherwise show is refused: the
// example is written with the separator that reads the stake, and that example reads.
TEST_F(CalculationDriverTest, StakeMessageShowsItsExampleWithTheRegionalSeparator) {
    inputs.stake = "0.50";
    Select(1, "1/1", kWon);
    EXPECT_FALSE(Run(",").has_value());
    const std::string commaMessage = "You must enter the Stake in the following format: for 50p enter: 0,50";
    EXPECT_EQ(sink.events, std::vector<std::string>{commaMessage});
    EXPECT_EQ(StakeMessage(","), commaMessage);
    EXPECT_EQ(StakeMessage("."), kStake);
    EXPECT_EQ(DefaultStake("."), "0.50");

    sink.events.clear();
    inputs.stake = DefaultStake(",");
    ExpectCounts(Run(","), 0, 1);
    EXPECT_EQ(tables.winTable(1)[0], 1.0);
    EXPECT_TRUE(sink.events.empty());
}

} // namespace
} // namespace tallimo
