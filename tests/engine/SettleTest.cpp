#include "engine/Settle.h"

#include "engine/Bets.h"
#include "engine/PriceParsing.h"
#include "tests/engine/SlipTesting.h"
#include "tests/support/Readings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace tallimo {
namespace {

constexpr Result kWon = Result::Won;
constexpr Result kPlaced = Result::Placed;
constexpr PlaceTerms kQuarter = PlaceTerms::Quarter;
constexpr PlaceTerms kFifth = PlaceTerms::Fifth;
constexpr Mode kWinOnly = Mode::WinOnly;
constexpr Mode kEachWay = Mode::EachWay;

using Problems = std::vector<Problem>;

class SettleTest : public testing::Test {
protected:
    SettleTest() { slip.stake = "1"; }

    // Enters the selection numbered from 1, in the calculator's order.
    Selection& Select(int number, std::string price, Result result, PlaceTerms terms = kFifth,
                      PriceFormat format = PriceFormat::Fractional) {
        std::optional<Selection>& slot = slip.selections[static_cast<std::size_t>(number - 1)];
        slot = test::MakeSelection(std::move(price), result, terms, format);
        return *slot;
    }

    // Settles into the one settlement, reusing it as the calculator window does.
    const Settlement& Run(std::string separator = ".") {
        slip.decimalSeparator = std::move(separator);
        Settle(slip, settlement);
        return settlement;
    }

    std::span<const double> Win(int k) const { return settlement.tables.winTable(k); }
    std::span<const double> Place(int k) const { return settlement.tables.placeTable(k); }
    static int Count(std::span<const double> table) { return CountLiveReturns(table); }

    void ExpectCounts(int placeCount, int winCount) const {
        EXPECT_EQ(settlement.place.count, placeCount);
        EXPECT_EQ(settlement.win.count, winCount);
    }

    Slip slip;
    Settlement settlement;
};

TEST_F(SettleTest, WinOnlyCountsTheWonSelectionsIntoTheWinTables) {
    Select(1, "5/2", kWon);
    Select(2, "1/1", kWon);
    Select(3, "2.0", kWon);
    Select(4, "10/1", kPlaced);
    slip.stake = "0.50";
    Run();
    ExpectCounts(0, 3);
    EXPECT_EQ(Count(Win(1)), 3);
    EXPECT_EQ(Count(Win(2)), 3);
    EXPECT_EQ(Count(Win(3)), 1);
    EXPECT_EQ(Count(Win(4)), 0);
    EXPECT_EQ(Win(1)[0], 1.75);
    EXPECT_EQ(Win(2)[0], 3.5);
    EXPECT_EQ(Win(3)[0], 3.5 * 2 * 3 * 0.5);
    EXPECT_TRUE(settlement.problems.empty());

    EXPECT_EQ(settlement.win.folds, FoldSizes::Range(1, 3));
    EXPECT_EQ(settlement.win.written, (std::array<int, kMaxSelections>{3, 3, 1}));
    // Singles 1.75 + 1 + 1.5, doubles 3.5 + 5.25 + 3, treble 10.5: binary fractions, exact.
    EXPECT_EQ(settlement.win.foldTotals, (std::array<double, kMaxSelections>{4.25, 11.75, 10.5}));
    EXPECT_EQ(settlement.win.total, 26.5);
    EXPECT_FALSE(settlement.place.settled());
    EXPECT_FALSE(settlement.grandTotal.has_value());
    EXPECT_EQ(settlement.returned(), 26.5);
    // "all" over the four selections entered, the placed one among them: 15 lines.
    EXPECT_FALSE(settlement.betNamed);
    EXPECT_EQ(settlement.bet, &DefaultBet());
    EXPECT_EQ(settlement.bets, 15u);
    EXPECT_EQ(settlement.stake, 0.5);
    EXPECT_EQ(settlement.outlay, 7.5);
    EXPECT_EQ(settlement.profit, 19.0);
}

TEST_F(SettleTest, EachWayPlacePassCountsEveryEnteredSelectionAtItsTerms) {
    slip.mode = kEachWay;
    Select(1, "5/2", kWon, kQuarter);
    Select(3, "6/4", kPlaced, kFifth);
    Run();
    ExpectCounts(2, 1);
    EXPECT_EQ(Win(1)[0], 3.5);
    EXPECT_EQ(Count(Win(1)), 1);
    EXPECT_EQ(Count(Win(2)), 0);
    // At a stake of 1 the singles are the place odds themselves.
    EXPECT_EQ(Place(1)[0], 1.625);
    EXPECT_EQ(Place(1)[1], 1.3);
    EXPECT_EQ(Count(Place(1)), 2);
    EXPECT_EQ(Count(Place(2)), 1);
    EXPECT_EQ(Place(2)[0], static_cast<double>(static_cast<long double>(1.625) * 1.3));
    EXPECT_EQ(settlement.grandTotal, settlement.win.total + settlement.place.total);
}

TEST_F(SettleTest, PlaceTermsTakeAQuarterOrAFifthOfTheOdds) {
    slip.mode = kEachWay;
    Select(1, "5/2", kPlaced, kQuarter);
    Select(2, "5/2", kPlaced, kFifth);
    Run();
    ExpectCounts(2, 0);
    EXPECT_EQ(Place(1)[0], 1.625);
    EXPECT_EQ(Place(1)[1], 1.5);
}

TEST_F(SettleTest, OnlyEachWayAddsThePlacePass) {
    Select(1, "5/2", kWon);
    Select(2, "5/2", kPlaced);
    slip.mode = kWinOnly;
    Run();
    ExpectCounts(0, 1);
    slip.mode = kEachWay;
    Run();
    ExpectCounts(2, 1);
}

TEST_F(SettleTest, NothingCountedGivesZeroCountsWithoutAProblem) {
    // No selection entered, in either mode.
    for (const Mode mode : {kWinOnly, kEachWay}) {
        slip.mode = mode;
        Run();
        ExpectCounts(0, 0);
        EXPECT_TRUE(settlement.problems.empty());
        EXPECT_FALSE(settlement.hasReport());
    }
    // Win only, every entered selection placed (a bad price among them is never read).
    slip.mode = kWinOnly;
    Select(1, "5/2", kPlaced);
    Select(2, "abc", kPlaced);
    Run();
    ExpectCounts(0, 0);
    EXPECT_TRUE(settlement.problems.empty());
    EXPECT_FALSE(settlement.hasReport());
}

TEST_F(SettleTest, NonRunnerCountsOnlyWhenMarkedWon) {
    Select(1, "nr", kPlaced);
    Run();
    ExpectCounts(0, 0);
    Select(1, "NR", kWon);
    Run();
    ExpectCounts(0, 1);
    EXPECT_EQ(Win(1)[0], 1.0);
}

// A stake that no bet is made of, named for the test's name.
struct StakeCase {
    const char* name;
    const char* stake;
    Rule rule;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StakeCase& c, std::ostream* os) {
    *os << c.name;
}

class RejectedStakeTest : public SettleTest, public testing::WithParamInterface<StakeCase> {};

TEST_P(RejectedStakeTest, IsTheOneProblemAndSettlesNothing) {
    Select(1, "abc", kWon);
    Select(2, "5/0", kWon);
    slip.mode = kEachWay;
    // What an earlier settlement left.
    settlement.tables.table(Pass::Win, 1)[0] = 7.0;
    settlement.tables.table(Pass::Place, 8)[0] = 5.0;
    settlement.problems = {Problem{3, Field::Price, Rule::Unreadable}};
    slip.stake = GetParam().stake;
    Run();
    EXPECT_EQ(settlement.problems, (Problems{{0, Field::Stake, GetParam().rule}}));
    ExpectCounts(0, 0);
    EXPECT_FALSE(settlement.win.settled());
    EXPECT_FALSE(settlement.place.settled());
    EXPECT_EQ(Win(1)[0], 0.0);
    EXPECT_EQ(Place(8)[0], 0.0);
    EXPECT_FALSE(settlement.outlay.has_value());
    EXPECT_FALSE(settlement.hasReport());
}

INSTANTIATE_TEST_SUITE_P(
    Stakes, RejectedStakeTest,
    testing::Values(StakeCase{"Letters", "abc", Rule::Unreadable}, StakeCase{"Empty", "", Rule::Unreadable},
                    StakeCase{"Blank", " ", Rule::Unreadable},
                    StakeCase{"CommaWhereThePointIs", "0,50", Rule::Unreadable},
                    StakeCase{"BeyondTheExtendedRange", "1e5000", Rule::Unreadable},
                    StakeCase{"BeyondADouble", "1e400", Rule::TooLarge},
                    StakeCase{"JustAboveTheLargestDouble", "1.8e308", Rule::TooLarge},
                    StakeCase{"Zero", "0", Rule::NotPositive},
                    StakeCase{"ZeroPointZero", "0.00", Rule::NotPositive},
                    StakeCase{"NegativeZero", "-0", Rule::NotPositive},
                    StakeCase{"Negative", "-0.50", Rule::NotPositive},
                    StakeCase{"NegativeBeyondADouble", "-1e400", Rule::NotPositive},
                    StakeCase{"TooSmallForTheExtendedFormat", "1e-4999", Rule::NotPositive},
                    StakeCase{"RoundsToZeroAsADouble", "1e-400", Rule::NotPositive}),
    [](const testing::TestParamInfo<StakeCase>& info) { return std::string(info.param.name); });

// The stake, each way, past the largest double when doubled: the returns are settled and the
// outlay and the profit, beyond range, are left out.
TEST_F(SettleTest, OutlayBeyondADoublesRangeIsLeftOutAndTheReturnsSettled) {
    slip.stake = "1e308";
    slip.mode = kEachWay;
    Select(1, "1.50", kPlaced);
    Run();
    EXPECT_TRUE(settlement.problems.empty());
    ExpectCounts(1, 0);
    EXPECT_NEAR(settlement.stake / 1e308, 1.0, 1e-15);
    EXPECT_EQ(settlement.bets, 2u);
    const double placeReturn =
        static_cast<double>(static_cast<long double>(1.3) * static_cast<long double>(settlement.stake));
    EXPECT_EQ(Place(1)[0], placeReturn);
    EXPECT_NEAR(placeReturn / 1.3e308, 1.0, 1e-15);
    EXPECT_EQ(settlement.place.total, placeReturn);
    EXPECT_EQ(settlement.returned(), placeReturn);
    EXPECT_FALSE(settlement.grandTotal.has_value());
    EXPECT_FALSE(settlement.outlay.has_value());
    EXPECT_FALSE(settlement.profit.has_value());
    EXPECT_TRUE(settlement.hasReport());
}

TEST_F(SettleTest, ReturnBeyondADoubleIsAProblemOfTheReturns) {
    Select(1, "1e200", kWon);
    Select(2, "1e200", kWon);
    Run();
    EXPECT_EQ(settlement.problems, (Problems{{0, Field::Returns, Rule::TooLarge}}));
    // The settlement stopped at the double, the singles before it written.
    EXPECT_EQ(Win(1)[0], static_cast<double>(ParseDecimalNumber("1e200", ".") + 1.0L));
    EXPECT_FALSE(settlement.outlay.has_value());
}

TEST_F(SettleTest, TotalBeyondADoubleIsAProblemOfTheReturns) {
    // Two singles of 1E308 each: every return stands, their total does not.
    slip.bet = FindBet("singles");
    Select(1, "1e308", kWon);
    Select(2, "1e308", kWon);
    Run();
    EXPECT_EQ(settlement.problems, (Problems{{0, Field::Returns, Rule::TooLarge}}));
    EXPECT_EQ(Count(Win(1)), 2);
}

TEST_F(SettleTest, GrandTotalBeyondADoubleIsAProblemOfTheReturns) {
    // Win 1.6E308 and place 3.2E307 each stand; together they are beyond a double.
    slip.mode = kEachWay;
    Select(1, "1.6e308", kWon);
    Run();
    EXPECT_EQ(settlement.problems, (Problems{{0, Field::Returns, Rule::TooLarge}}));
    EXPECT_FALSE(settlement.grandTotal.has_value());
}

// A price that cannot be read, in selection 2 beside a good one in selection 1.
struct RejectedPriceCase {
    const char* name;
    Mode mode;
    Result result;
    int placeCount;
    int winCount;
    std::size_t problems;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RejectedPriceCase& c, std::ostream* os) {
    *os << c.name;
}

class RejectedPriceInThePassesTest : public SettleTest,
                                     public testing::WithParamInterface<RejectedPriceCase> {};

TEST_P(RejectedPriceInThePassesTest, CountsAsZeroWithAProblemInEachPassThatReadsIt) {
    const RejectedPriceCase& c = GetParam();
    slip.mode = c.mode;
    Select(1, "5/2", kWon);
    Select(2, "abc", c.result);
    Run();
    ExpectCounts(c.placeCount, c.winCount);
    EXPECT_EQ(settlement.problems, Problems(c.problems, Problem{2, Field::Price, Rule::Unreadable}));
    if (c.result == kWon) {
        EXPECT_EQ(Win(1)[1], 0.0);
        EXPECT_EQ(Count(Win(1)), 1);
        EXPECT_EQ(Count(Win(2)), 0);
    }
    if (c.mode == kEachWay) {
        EXPECT_EQ(Place(1)[1], 0.0);
        EXPECT_EQ(Count(Place(1)), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, RejectedPriceInThePassesTest,
                         testing::Values(RejectedPriceCase{"WinOnlyWon", kWinOnly, kWon, 0, 2, 1},
                                         RejectedPriceCase{"EachWayWon", kEachWay, kWon, 2, 2, 2},
                                         RejectedPriceCase{"EachWayPlaced", kEachWay, kPlaced, 2, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettleTest, FractionalPriceBeyondADoubleIsUnreadableInEachPass) {
    slip.mode = kEachWay;
    Select(1, "1e309", kWon);
    Run();
    ExpectCounts(1, 1);
    EXPECT_EQ(settlement.problems, Problems(2, Problem{1, Field::Price, Rule::Unreadable}));
    EXPECT_EQ(Win(1)[0], 0.0);
}

// Selections are numbered from 1 in the calculator's order, whatever is entered before them.
TEST_F(SettleTest, ProblemsNumberTheSelectionFromOne) {
    slip.mode = kEachWay;
    Select(2, "abc", kWon);
    Select(5, "5/2", kPlaced);
    Run();
    ExpectCounts(2, 1);
    EXPECT_EQ(settlement.problems, Problems(2, Problem{2, Field::Price, Rule::Unreadable}));

    slip.selections[4]->rule4Pence = 95.0;
    Run();
    EXPECT_EQ(settlement.problems, (Problems{{5, Field::Rule4, Rule::OutOfRange}}));

    slip.selections[4]->rule4Pence = 0.0;
    Select(8, "0.5", kWon, kFifth, PriceFormat::Decimal);
    Run();
    EXPECT_EQ(settlement.problems, (Problems{{8, Field::Price, Rule::BelowOne}}));
}

TEST_F(SettleTest, BlankPriceIsEnteredAndRejected) {
    Select(1, " ", kWon);
    Run();
    ExpectCounts(0, 1);
    EXPECT_EQ(settlement.problems, (Problems{{1, Field::Price, Rule::Unreadable}}));
    EXPECT_EQ(Count(Win(1)), 0);
}

// A problem of a selection's terms, of a decimal or American price, of the bet or of the
// stake stops the settlement before the passes: the first found is the only one, the
// selections checked first, one by one, then the bet, then the stake.
TEST_F(SettleTest, TheFirstProblemBeforeThePassesIsTheOnlyOne) {
    slip.stake = "abc";
    slip.bet = FindBet("yankee");
    Select(1, "abc", kWon);
    Select(2, "1/1", kWon).rule4Pence = -1.0;
    Select(3, "x", kWon, kFifth, PriceFormat::American);
    Run();
    EXPECT_EQ(settlement.problems, (Problems{{2, Field::Rule4, Rule::OutOfRange}}));
    slip.selections[1]->rule4Pence = 0.0;
    Run();
    EXPECT_EQ(settlement.problems, (Problems{{3, Field::Price, Rule::Unreadable}}));
    slip.selections[2]->format = PriceFormat::Fractional;
    Run();
    EXPECT_EQ(settlement.problems, (Problems{{0, Field::Bet, Rule::WrongSelectionCount}}));
    Select(4, "2/1", kWon);
    Run();
    EXPECT_EQ(settlement.problems, (Problems{{0, Field::Stake, Rule::Unreadable}}));
    ExpectCounts(0, 0);
}

struct OtherFormatCase {
    const char* name;
    const char* decimal;
    const char* american;
    const char* fractional; // the same price
};

void PrintTo(const OtherFormatCase& c, std::ostream* os) {
    *os << c.name;
}

class OtherPriceFormatTest : public SettleTest, public testing::WithParamInterface<OtherFormatCase> {};

// Decimal and American odds that pay an exact fraction settle bit for bit as its fractional
// price does, in both passes.
TEST_P(OtherPriceFormatTest, SettlesAsTheSameFractionalPrice) {
    const OtherFormatCase& c = GetParam();
    slip.mode = kEachWay;
    slip.stake = "0.30";
    Select(1, c.fractional, kWon, kQuarter);
    Select(2, "11/10", kWon);
    Run();
    ASSERT_TRUE(settlement.problems.empty());
    const Settlement fractional = settlement;
    for (const PriceFormat format : {PriceFormat::Decimal, PriceFormat::American}) {
        SCOPED_TRACE(format == PriceFormat::Decimal ? "decimal" : "american");
        Select(1, format == PriceFormat::Decimal ? c.decimal : c.american, kWon, kQuarter, format);
        Run();
        ASSERT_TRUE(settlement.problems.empty());
        for (int k = 1; k <= 2; ++k) {
            EXPECT_TRUE(std::ranges::equal(Win(k), fractional.tables.winTable(k))) << k;
            EXPECT_TRUE(std::ranges::equal(Place(k), fractional.tables.placeTable(k))) << k;
        }
        EXPECT_EQ(settlement.grandTotal, fractional.grandTotal);
    }
}

INSTANTIATE_TEST_SUITE_P(Prices, OtherPriceFormatTest,
                         testing::Values(OtherFormatCase{"FiveToTwo", "3.50", "+250", "5/2"},
                                         OtherFormatCase{"Evens", "2", "+100", "1/1"},
                                         OtherFormatCase{"OneToTwo", "1.5", "-200", "1/2"},
                                         OtherFormatCase{"OneToFour", "1.25", "-400", "1/4"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Evens, written as the usual words, settles bit for bit and penny for penny as 1/1 does, in
// both passes and in a named bet's exact money.
TEST_F(SettleTest, EvensWordsSettleAsOneToOne) {
    slip.mode = kEachWay;
    slip.stake = "0.30";
    slip.bet = FindBet("patent");
    Select(1, "1/1", kWon, kQuarter);
    Select(2, "11/10", kPlaced);
    Select(3, "4/6", kWon);
    Run();
    ASSERT_TRUE(settlement.problems.empty());
    const Settlement oneToOne = settlement;
    for (const char* evens : {"evs", "EVS", "Evens", "evens"}) {
        SCOPED_TRACE(evens);
        Select(1, evens, kWon, kQuarter);
        Run();
        ASSERT_TRUE(settlement.problems.empty());
        for (int k = 1; k <= 3; ++k) {
            EXPECT_TRUE(std::ranges::equal(Win(k), oneToOne.tables.winTable(k))) << k;
            EXPECT_TRUE(std::ranges::equal(Place(k), oneToOne.tables.placeTable(k))) << k;
        }
        EXPECT_EQ(settlement.grandTotal, oneToOne.grandTotal);
        ASSERT_TRUE(settlement.moneyKnown);
        EXPECT_EQ(settlement.money.returns, oneToOne.money.returns);
        EXPECT_EQ(settlement.money.profit, oneToOne.money.profit);
    }
}

struct OtherFormatProblem {
    const char* name;
    PriceFormat format;
    const char* price;
    Rule rule;
};

void PrintTo(const OtherFormatProblem& c, std::ostream* os) {
    *os << c.name;
}

class OtherPriceFormatProblemTest : public SettleTest,
                                    public testing::WithParamInterface<OtherFormatProblem> {};

TEST_P(OtherPriceFormatProblemTest, StopsTheSettlementBeforeThePasses) {
    const OtherFormatProblem& c = GetParam();
    slip.mode = kEachWay;
    Select(1, "5/2", kWon);
    Select(3, c.price, kWon, kFifth, c.format);
    Run();
    EXPECT_EQ(settlement.problems, (Problems{{3, Field::Price, c.rule}}));
    EXPECT_FALSE(settlement.win.settled());
    EXPECT_FALSE(settlement.place.settled());
    EXPECT_EQ(Win(1)[0], 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Prices, OtherPriceFormatProblemTest,
    testing::Values(OtherFormatProblem{"DecimalUnreadable", PriceFormat::Decimal, "5/2", Rule::Unreadable},
                    OtherFormatProblem{"DecimalBelowOne", PriceFormat::Decimal, "0.99", Rule::BelowOne},
                    OtherFormatProblem{"DecimalBeyondADouble", PriceFormat::Decimal, "1e309", Rule::TooLarge},
                    OtherFormatProblem{"AmericanUnreadable", PriceFormat::American, "+99", Rule::Unreadable},
                    // Evens is a word of fractional prices only.
                    OtherFormatProblem{"DecimalEvens", PriceFormat::Decimal, "evs", Rule::Unreadable},
                    OtherFormatProblem{"AmericanEvens", PriceFormat::American, "Evens", Rule::Unreadable},
                    OtherFormatProblem{"AmericanTooManyDigits", PriceFormat::American,
                                       "+99999999999999999999", Rule::TooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettleTest, EightSelectionsEachWayKeepBothEightFolds) {
    slip.mode = kEachWay;
    const char* prices[] = {"5/2", "6-4", "2.50", "11/10", "nr", "$A/4", "1", "7/2"};
    for (int s = 1; s <= 8; ++s)
        Select(s, prices[s - 1], kWon, s % 2 == 0 ? kQuarter : kFifth);
    Run();
    ExpectCounts(8, 8);

    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        const auto most = static_cast<int>(Combinations(8, k));
        EXPECT_EQ(Count(Win(k)), most);
        EXPECT_EQ(Count(Place(k)), most);
        EXPECT_EQ(settlement.win.written[static_cast<std::size_t>(k - 1)], most);
        EXPECT_EQ(settlement.place.written[static_cast<std::size_t>(k - 1)], most);
    }
    // 3.5 * 2.5 * 3.5 * 2.1 * 1 * 3.5 * 2 * 4.5, exact in a double but for the 2.1, whose
    // error is too small to move it.
    EXPECT_EQ(Win(8)[0], 2025.84375);
    // 1.5 * 1.375 * 1.5 * 1.275 * 1 * 1.625 * 1.2 * 1.875 = 2953665 / 204800, not a binary fraction.
    EXPECT_DOUBLE_EQ(Place(8)[0], 2953665.0 / 204800.0);
    EXPECT_TRUE(settlement.problems.empty());
    EXPECT_EQ(settlement.bets, 510u);
}

// A settlement settled into again is overwritten whole: no return, count or problem of the
// one before is left, and the tables are those of a settlement of its own.
TEST_F(SettleTest, ASettlementSettledIntoAgainIsOverwrittenWhole) {
    for (int k = 1; k <= 8; ++k) {
        for (const Pass pass : {Pass::Win, Pass::Place})
            std::ranges::fill(settlement.tables.table(pass, k), 9.0);
    }
    settlement.win.count = 5;
    settlement.win.written.fill(3);
    settlement.grandTotal = 1.0;
    settlement.problems = {Problem{1, Field::Price, Rule::Unreadable}};
    Select(1, "5/2", kWon);
    Select(2, "5/2", kWon);
    Run();
    const Settlement fresh = Settle(slip);
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(std::ranges::equal(Win(k), fresh.tables.winTable(k)));
        EXPECT_TRUE(std::ranges::equal(Place(k), fresh.tables.placeTable(k)));
    }
    ExpectCounts(0, 2);
    EXPECT_EQ(settlement.win.written, fresh.win.written);
    EXPECT_EQ(Count(Win(2)), 1);
    EXPECT_EQ(Win(8)[0], 0.0);
    EXPECT_FALSE(settlement.grandTotal.has_value());
    EXPECT_TRUE(settlement.problems.empty());
}

// One settlement after another on the thread, the same text in a selection's place is read
// again wherever its format says to read it another way.
TEST_F(SettleTest, APriceTextIsReadInEachSlipsOwnFormat) {
    struct Case {
        const char* price;
        PriceFormat format;
        std::optional<double> returns;
    };
    const Case cases[] = {
        {"5", PriceFormat::Fractional, 6.0},         {"5", PriceFormat::Decimal, 5.0},
        {"5", PriceFormat::Fractional, 6.0},         {"5/2", PriceFormat::Fractional, 3.5},
        {"5/2", PriceFormat::Decimal, std::nullopt}, {"5/2", PriceFormat::Fractional, 3.5},
    };
    for (const SettleMode mode : {SettleMode::Report, SettleMode::Totals}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.price) +
                         (c.format == PriceFormat::Decimal ? " decimal" : " fractional"));
            Select(1, c.price, kWon, kFifth, c.format);
            Settle(slip, settlement, mode);
            if (!c.returns) {
                EXPECT_EQ(settlement.problems, (Problems{{1, Field::Price, Rule::Unreadable}}));
                continue;
            }
            EXPECT_TRUE(settlement.problems.empty());
            EXPECT_EQ(settlement.returned(), *c.returns);
        }
    }
}

TEST_F(SettleTest, EightFoldsAreClearedByEverySettlement) {
    slip.mode = kEachWay;
    for (int s = 1; s <= 8; ++s)
        Select(s, "1/1", kWon);
    Run();
    ExpectCounts(8, 8);
    EXPECT_EQ(Win(8)[0], 256.0);
    EXPECT_GT(Place(8)[0], 1.0);
    slip.selections[7].reset();
    Run();
    ExpectCounts(7, 7);
    EXPECT_EQ(Win(8)[0], 0.0);
    EXPECT_EQ(Place(8)[0], 0.0);
}

TEST_F(SettleTest, RegionalSeparatorAppliesToStakeAndPrices) {
    slip.stake = "0,50";
    Select(1, "2,50", kWon);
    Run(",");
    ExpectCounts(0, 1);
    EXPECT_EQ(Win(1)[0], 1.75);
    EXPECT_TRUE(settlement.problems.empty());
}

// Where the region writes "0,50", the point is refused and the default stake written with the
// region's separator reads.
TEST_F(SettleTest, DefaultStakeIsWrittenWithTheRegionalSeparator) {
    slip.stake = "0.50";
    Select(1, "1/1", kWon);
    Run(",");
    EXPECT_EQ(settlement.problems, (Problems{{0, Field::Stake, Rule::Unreadable}}));
    EXPECT_EQ(DefaultStake("."), "0.50");

    slip.stake = DefaultStake(",");
    Run(",");
    ExpectCounts(0, 1);
    EXPECT_EQ(Win(1)[0], 1.0);
    EXPECT_TRUE(settlement.problems.empty());
}

// ---------------------------------------------------------------------------------------
// Named bets: their lines, outlay and profit.

TEST_F(SettleTest, NamedBetOverAnotherNumberOfSelectionsIsAProblemOfTheBet) {
    slip.bet = FindBet("yankee");
    for (int s = 1; s <= 3; ++s)
        Select(s, "2/1", kWon);
    Run();
    EXPECT_EQ(settlement.problems, (Problems{{0, Field::Bet, Rule::WrongSelectionCount}}));
    EXPECT_TRUE(settlement.betNamed);
    EXPECT_EQ(settlement.bet, FindBet("yankee"));
    ExpectCounts(0, 0);
    EXPECT_EQ(settlement.bets, 0u);
}

TEST_F(SettleTest, OutlayIsTheStakeTimesTheLines) {
    slip.bet = FindBet("yankee");
    for (int s = 1; s <= 4; ++s)
        Select(s, "1/1", kWon);
    Run();
    EXPECT_EQ(settlement.bets, 11u);
    EXPECT_EQ(settlement.outlay, 11.0);
    // Doubles 6 x 4, trebles 4 x 8, the four-fold 16.
    EXPECT_EQ(settlement.profit, 72.0 - 11.0);

    slip.bet = FindBet("lucky15");
    slip.stake = "0.5";
    slip.mode = kEachWay;
    Run();
    EXPECT_EQ(settlement.bets, 30u);
    EXPECT_EQ(settlement.outlay, 15.0);
}

TEST_F(SettleTest, NamedBetOfLosersIsSettledAsALoss) {
    slip.bet = FindBet("yankee");
    for (int s = 1; s <= 4; ++s)
        Select(s, "2/1", Result::Lost);
    Run();
    EXPECT_TRUE(settlement.problems.empty());
    ExpectCounts(0, 0);
    EXPECT_FALSE(settlement.win.settled());
    EXPECT_TRUE(settlement.hasReport()); // the bet is named
    EXPECT_EQ(settlement.returned(), 0.0);
    EXPECT_EQ(settlement.outlay, 11.0);
    EXPECT_EQ(settlement.profit, -11.0);
}

} // namespace
} // namespace tallimo
