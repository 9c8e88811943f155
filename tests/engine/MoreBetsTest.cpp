// The bets beyond the full covers (doubles, trebles, stakes about, Round Robin, Flag, Super
// Flag, Alphabet, Lucky 127 and 255), settled through Settle.
#include "engine/Bets.h"
#include "engine/Errors.h"
#include "engine/ExactMoney.h"
#include "engine/PriceParsing.h"
#include "engine/Settle.h"
#include "engine/SettlementTerms.h"
#include "tests/engine/SlipTesting.h"
#include "tests/support/Readings.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tallimo {
namespace {

Selection Runner(std::string_view price, Result result = Result::Won, PlaceTerms terms = PlaceTerms::Fifth) {
    Selection selection;
    selection.price = price;
    selection.result = result;
    selection.terms = terms;
    return selection;
}

Selection Decimal(std::string_view odds, Result result = Result::Won) {
    Selection selection = Runner(odds, result);
    selection.format = PriceFormat::Decimal;
    return selection;
}

Slip MakeSlip(std::string_view bet, std::string_view stake, std::initializer_list<Selection> selections,
              Mode mode = Mode::WinOnly) {
    Slip slip;
    slip.bet = FindBet(bet);
    EXPECT_NE(slip.bet, nullptr) << bet;
    slip.stake = stake;
    slip.mode = mode;
    std::size_t slot = 0;
    for (const Selection& selection : selections)
        slip.selections[slot++] = selection;
    return slip;
}

// ---------------------------------------------------------------------------------------
// Every bet with its line count: the rows of the table of parts.

struct BetLines {
    const char* name; // the test's name
    const char* bet;
    int selections;
    std::uint64_t lines; // win only; each way doubles it
};

std::ostream& operator<<(std::ostream& out, const BetLines& row) {
    return out << row.name;
}

const BetLines kBetLines[] = {
    {"Singles", "singles", 4, 4},
    {"Accumulator", "accumulator", 6, 1},
    {"Trixie", "trixie", 3, 4},
    {"Patent", "patent", 3, 7},
    {"Yankee", "yankee", 4, 11},
    {"Lucky15", "lucky15", 4, 15},
    {"Canadian", "canadian", 5, 26},
    {"SuperYankee", "super-yankee", 5, 26},
    {"Lucky31", "lucky31", 5, 31},
    {"Heinz", "heinz", 6, 57},
    {"Lucky63", "lucky63", 6, 63},
    {"SuperHeinz", "super-heinz", 7, 120},
    {"Goliath", "goliath", 8, 247},
    {"TwoDoubles", "doubles", 2, 1},
    {"ThreeDoubles", "doubles", 3, 3},
    {"FourDoubles", "doubles", 4, 6},
    {"FiveDoubles", "doubles", 5, 10},
    {"SixDoubles", "doubles", 6, 15},
    {"SevenDoubles", "doubles", 7, 21},
    {"EightDoubles", "doubles", 8, 28},
    {"ThreeTrebles", "trebles", 3, 1},
    {"FourTrebles", "trebles", 4, 4},
    {"FiveTrebles", "trebles", 5, 10},
    {"SixTrebles", "trebles", 6, 20},
    {"SevenTrebles", "trebles", 7, 35},
    {"EightTrebles", "trebles", 8, 56},
    {"StakesAbout", "stakes-about", 2, 2},
    {"RoundRobin", "round-robin", 3, 10},
    {"Flag", "flag", 4, 23},
    {"SuperFlag", "super-flag", 5, 46},
    {"Alphabet", "alphabet", 6, 26},
    {"Lucky127", "lucky127", 7, 127},
    {"Lucky255", "lucky255", 8, 255},
    {"AllOfEight", "all", 8, 255},
};

class EveryBet : public testing::TestWithParam<BetLines> {};

TEST_P(EveryBet, HasItsLineCount) {
    const BetLines& row = GetParam();
    const BetDefinition* bet = FindBet(row.bet);
    ASSERT_NE(bet, nullptr);
    EXPECT_TRUE(TakesSelections(*bet, row.selections));
    EXPECT_EQ(LineCount(*bet, row.selections, false), row.lines);
    EXPECT_EQ(LineCount(*bet, row.selections, true), 2 * row.lines);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryBet, testing::ValuesIn(kBetLines),
                         [](const testing::TestParamInfo<BetLines>& info) { return info.param.name; });

TEST(EveryBet, IsInTheTableOfLineCounts) {
    for (const BetDefinition& bet : Bets()) {
        bool found = false;
        for (const BetLines& row : kBetLines)
            found = found || std::string_view(row.bet) == bet.name;
        EXPECT_TRUE(found) << bet.name;
    }
}

// A bet settled over a number of selections it does not take is the bet's problem.
struct WrongCount {
    const char* name;
    const char* bet;
    int selections;
};

std::ostream& operator<<(std::ostream& out, const WrongCount& row) {
    return out << row.name;
}

class WrongSelectionCounts : public testing::TestWithParam<WrongCount> {};

TEST_P(WrongSelectionCounts, AreTheBetsProblem) {
    const WrongCount& row = GetParam();
    Slip slip;
    slip.bet = FindBet(row.bet);
    ASSERT_NE(slip.bet, nullptr);
    slip.stake = "1";
    for (int i = 0; i < row.selections; ++i)
        slip.selections[static_cast<std::size_t>(i)] = Runner("2/1");
    const Settlement settlement = Settle(slip);
    ASSERT_EQ(settlement.problems.size(), 1u);
    EXPECT_EQ(settlement.problems.front(), (Problem{0, Field::Bet, Rule::WrongSelectionCount}));
}

INSTANTIATE_TEST_SUITE_P(Table, WrongSelectionCounts,
                         testing::Values(WrongCount{"DoublesOfOne", "doubles", 1},
                                         WrongCount{"TreblesOfTwo", "trebles", 2},
                                         WrongCount{"StakesAboutOfThree", "stakes-about", 3},
                                         WrongCount{"RoundRobinOfFour", "round-robin", 4},
                                         WrongCount{"FlagOfFive", "flag", 5},
                                         WrongCount{"SuperFlagOfFour", "super-flag", 4},
                                         WrongCount{"AlphabetOfSeven", "alphabet", 7},
                                         WrongCount{"Lucky127OfEight", "lucky127", 8},
                                         WrongCount{"Lucky255OfSeven", "lucky255", 7}),
                         [](const testing::TestParamInfo<WrongCount>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Settled bets. Where a page gives the slip and its figure, the figure is the page's; where it
// gives the rule only, the figure is worked out by hand here and the working is in the comment.

struct SettledBet {
    const char* name;
    Slip slip;
    double returns;
    std::uint64_t lines;
    double outlay;
};

std::ostream& operator<<(std::ostream& out, const SettledBet& row) {
    return out << row.name;
}

class SettledBets : public testing::TestWithParam<SettledBet> {};

TEST_P(SettledBets, ReturnTheirFigures) {
    const SettledBet& row = GetParam();
    const Settlement settlement = Settle(row.slip);
    ASSERT_TRUE(settlement.problems.empty());
    EXPECT_NEAR(settlement.returned(), row.returns, 1e-9);
    EXPECT_EQ(settlement.bets, row.lines);
    ASSERT_TRUE(settlement.outlay);
    EXPECT_NEAR(*settlement.outlay, row.outlay, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettledBets,
    testing::Values(
        // betcalculator.ltd.uk, "Single Stakes About": £10 at 3/1 then 2/1 returns £60, £30 of
        // the first single's £40 paid and the £10 carried on at 2/1; the other way round, £30
        // less the £10 carried is £20, and £10 at 3/1 returns £40: £120 for both.
        SettledBet{"StakesAboutBothWon", MakeSlip("stakes-about", "10", {Runner("3/1"), Runner("2/1")}),
                   120.0, 2, 20.0},
        // The same each way at 1/5: the place singles at 1.6 and 1.4 give 6 + 14 and 4 + 16,
        // £40, each line on its own; £160 in all.
        SettledBet{"StakesAboutEachWay",
                   MakeSlip("stakes-about", "10", {Runner("3/1"), Runner("2/1")}, Mode::EachWay), 160.0, 4,
                   40.0},
        // The second loses: the first single's £40 pays £30, the £10 carried is lost, and the
        // line from the loser returns nothing.
        SettledBet{"StakesAboutSecondLost",
                   MakeSlip("stakes-about", "10", {Runner("3/1"), Runner("2/1", Result::Lost)}), 30.0, 2,
                   20.0},
        // A dead heat of three for the win at evens returns £2/3 of the £1 stake, less than
        // the stake: all of it goes on, 2/3 x 3 = £2; the other way round the 2/1 winner's
        // £3 pays £2 and carries £1 on to the dead heat, 2/3: £14/3 in all.
        SettledBet{"StakesAboutReturnBelowTheStake",
                   [] {
                       Slip slip = MakeSlip("stakes-about", "1", {Runner("1/1"), Runner("2/1")});
                       slip.selections[0]->deadHeat = DeadHeat{3, 1};
                       return slip;
                   }(),
                   14.0 / 3.0, 2, 2.0},
        // bethq.com, "Round robin bets": £3 on a Round Robin of three 3/1 winners returns a
        // £43.20 profit: £0.30 a line, doubles 3 x 4.80, treble 19.20, six ups and downs of
        // 0.90 + 1.20: £46.20.
        SettledBet{"RoundRobinAtThreeToOne",
                   MakeSlip("round-robin", "0.30", {Runner("3/1"), Runner("3/1"), Runner("3/1")}), 46.2, 10,
                   3.0},
        // horseracingroundrobin.com gives the ten lines and their formulas; €1 at 2.50, 3.00
        // and 4.00, all won: doubles 7.50 + 10 + 12, treble 30, ups and downs 4.50 + 4.50 +
        // 5.50 + 5.50 + 6 + 6: €91.50.
        SettledBet{"RoundRobinAllWon",
                   MakeSlip("round-robin", "1", {Decimal("2.50"), Decimal("3.00"), Decimal("4.00")}), 91.5,
                   10, 10.0},
        // One winner at 2.50: no double, but each line from it pays its 1.50 over the stake.
        SettledBet{"RoundRobinOneWinner",
                   MakeSlip("round-robin", "1",
                            {Decimal("2.50"), Decimal("3.00", Result::Lost), Decimal("4.00", Result::Lost)}),
                   3.0, 10, 10.0},
        // Four 2/1 winners in a £1 Flag: the Yankee 6 x 9 + 4 x 27 + 81 = 243, and twelve ups
        // and downs of 2 + 3: £303.
        SettledBet{"FlagAllWon",
                   MakeSlip("flag", "1", {Runner("2/1"), Runner("2/1"), Runner("2/1"), Runner("2/1")}), 303.0,
                   23, 23.0},
        // Five evens winners in a £1 Super Flag: the Canadian 10 x 4 + 10 x 8 + 5 x 16 + 32 =
        // 232, and twenty ups and downs of 1 + 2: £292.
        SettledBet{"SuperFlagAllWon",
                   MakeSlip("super-flag", "1",
                            {Runner("1/1"), Runner("1/1"), Runner("1/1"), Runner("1/1"), Runner("1/1")}),
                   292.0, 46, 46.0},
        // Six evens winners in a £1 Alphabet: each Patent 3 x 2 + 3 x 4 + 8 = 26, the Yankee
        // on 2 to 5 6 x 4 + 4 x 8 + 16 = 72, the 6-fold 64: £188.
        SettledBet{"AlphabetAllWon",
                   MakeSlip("alphabet", "1",
                            {Runner("1/1"), Runner("1/1"), Runner("1/1"), Runner("1/1"), Runner("1/1"),
                             Runner("1/1")}),
                   188.0, 26, 26.0},
        // The same with the first lost: the first Patent keeps 2 singles at 2 and their double
        // at 4; the rest stands, but the 6-fold is lost: 8 + 26 + 72 = £106.
        SettledBet{"AlphabetFirstLost",
                   MakeSlip("alphabet", "1",
                            {Runner("1/1", Result::Lost), Runner("1/1"), Runner("1/1"), Runner("1/1"),
                             Runner("1/1"), Runner("1/1")}),
                   106.0, 26, 26.0},
        // Every fold of n evens winners at £1: the sum of C(n, k) 2^k, 3^n - 1.
        SettledBet{"Lucky127AllWon",
                   MakeSlip("lucky127", "1",
                            {Runner("1/1"), Runner("1/1"), Runner("1/1"), Runner("1/1"), Runner("1/1"),
                             Runner("1/1"), Runner("1/1")}),
                   2186.0, 127, 127.0},
        SettledBet{"Lucky255AllWon",
                   MakeSlip("lucky255", "1",
                            {Runner("1/1"), Runner("1/1"), Runner("1/1"), Runner("1/1"), Runner("1/1"),
                             Runner("1/1"), Runner("1/1"), Runner("1/1")}),
                   6560.0, 255, 255.0},
        // Four doubles of 2/1, 3/1, 4/1 and a loser: 12 + 15 + 20 = £47 over six lines.
        SettledBet{"DoublesWithALoser",
                   MakeSlip("doubles", "1",
                            {Runner("2/1"), Runner("3/1"), Runner("4/1"), Runner("5/1", Result::Lost)}),
                   47.0, 6, 6.0},
        // Trebles of four: 3 x 4 x 5 + 3 x 4 x 6 + 3 x 5 x 6 + 4 x 5 x 6 = 60 + 72 + 90 + 120.
        SettledBet{"TreblesOfFour",
                   MakeSlip("trebles", "1", {Runner("2/1"), Runner("3/1"), Runner("4/1"), Runner("5/1")}),
                   342.0, 4, 4.0}),
    [](const testing::TestParamInfo<SettledBet>& info) { return std::string(info.param.name); });

TEST(StakesAbout, LinesAreListedInTheirPassInPairOrderAndOnlyWhenTheyReturn) {
    // A to B, B to A, A to C, C to A, B to C, C to B; C lost, so neither line from it pays.
    const Settlement settlement = Settle(
        MakeSlip("round-robin", "1", {Decimal("2.50"), Decimal("3.00"), Decimal("4.00", Result::Lost)}));
    ASSERT_TRUE(settlement.problems.empty());
    const PassSettlement& win = settlement.win;
    EXPECT_TRUE(win.stakesAboutSettled);
    ASSERT_EQ(win.stakesAboutWritten, 4);
    const std::span<const double> table = settlement.tables.stakesAboutTable(Pass::Win);
    EXPECT_EQ(table[0], 4.5);
    EXPECT_EQ(table[1], 4.5);
    EXPECT_EQ(table[2], 1.5);
    EXPECT_EQ(table[3], 2.0);
    EXPECT_EQ(table[4], 0.0);
    EXPECT_EQ(win.stakesAboutTotal, 12.5);
    EXPECT_EQ(win.total, 7.5 + 12.5);
    EXPECT_FALSE(settlement.place.settled());
}

TEST(StakesAbout, AreNotSettledWhereNoneOfTheirSelectionsCounts) {
    const Settlement settlement = Settle(MakeSlip(
        "stakes-about", "1", {Runner("2/1", Result::Lost), Runner("3/1", Result::Placed)}, Mode::EachWay));
    ASSERT_TRUE(settlement.problems.empty());
    EXPECT_FALSE(settlement.win.settled());
    EXPECT_TRUE(settlement.place.stakesAboutSettled);
    EXPECT_FALSE(settlement.grandTotal);
    // Only the placed selection's line pays: 1.6 less the stake carried on to the loser.
    EXPECT_NEAR(settlement.returned(), 0.6, 1e-12);
}

TEST(StakesAbout, AreNoPartOfAnyOtherBet) {
    for (const BetDefinition& bet : Bets()) {
        const std::string_view name = bet.name;
        EXPECT_EQ(bet.hasStakesAbout(),
                  name == "stakes-about" || name == "round-robin" || name == "flag" || name == "super-flag")
            << name;
    }
}

// ---------------------------------------------------------------------------------------
// A total stake split over the lines, and free bets.

Slip WithTotalStake(Slip slip) {
    slip.stakeIs = StakeIs::Total;
    return slip;
}

Slip AsFreeBet(Slip slip) {
    slip.freeBet = true;
    return slip;
}

struct StakedBet {
    const char* name;
    Slip slip;
    double stake; // of each line
    double returns;
    double outlay;
    double profit;
};

std::ostream& operator<<(std::ostream& out, const StakedBet& row) {
    return out << row.name;
}

class StakedBets : public testing::TestWithParam<StakedBet> {};

TEST_P(StakedBets, SplitTheStakeOrPayWithoutIt) {
    const StakedBet& row = GetParam();
    const Settlement settlement = Settle(row.slip);
    ASSERT_TRUE(settlement.problems.empty());
    EXPECT_NEAR(settlement.stake, row.stake, 1e-12);
    EXPECT_NEAR(settlement.returned(), row.returns, 1e-9);
    ASSERT_TRUE(settlement.outlay && settlement.profit);
    EXPECT_NEAR(*settlement.outlay, row.outlay, 1e-12);
    EXPECT_NEAR(*settlement.profit, row.profit, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StakedBets,
    testing::Values(
        // marathonbet.co.uk, bet glossary 9.13 "Yankee": €1 a line at 2.00, 3.50, 4.00 and 1.50
        // returns €156.75; a total of 10 over the eleven lines returns 156.75 x 10 / 11.
        StakedBet{"YankeeTotalStake",
                  WithTotalStake(MakeSlip(
                      "yankee", "10", {Decimal("2.00"), Decimal("3.50"), Decimal("4.00"), Decimal("1.50")})),
                  10.0 / 11.0, 142.5, 10.0, 132.5},
        // bethq.com, "Round robin bets": £3 on a Round Robin of three 3/1 winners, a £43.20
        // profit.
        StakedBet{"RoundRobinTotalStake",
                  WithTotalStake(MakeSlip("round-robin", "3", {Runner("3/1"), Runner("3/1"), Runner("3/1")})),
                  0.3, 46.2, 3.0, 43.2},
        // Each way the total covers both parts: £4 over a 2/1 single each way is £2 a part,
        // 6 + 2 x 1.4.
        StakedBet{"EachWayTotalStake",
                  WithTotalStake(MakeSlip("singles", "4", {Runner("2/1")}, Mode::EachWay)), 2.0, 8.8, 4.0,
                  4.8},
        // A £25 free bet single at 2/1, won: 75 less the 25 not returned.
        StakedBet{"FreeSingle", AsFreeBet(MakeSlip("singles", "25", {Runner("2/1")})), 25.0, 50.0, 0.0, 50.0},
        // boldgambler.com, "How to use a free bet on your betslip": a £10 free bet on a 5/1
        // winner pays the £50 profit.
        StakedBet{"FreeBetAtFiveToOne", AsFreeBet(MakeSlip("singles", "10", {Runner("5/1")})), 10.0, 50.0,
                  0.0, 50.0},
        // walterfootball.com, "How Free Bets Work": £10 free at 3.0 pays £20, not £30.
        StakedBet{"FreeBetAtDecimalThree", AsFreeBet(MakeSlip("singles", "10", {Decimal("3.0")})), 10.0, 20.0,
                  0.0, 20.0},
        // Each line on its own: a free Trixie of 2/1, 3/1 and a loser pays only the double's
        // 12 - 1; the lines with the loser pay nothing, not -1.
        StakedBet{
            "FreeTrixieWithALoser",
            AsFreeBet(MakeSlip("trixie", "1", {Runner("2/1"), Runner("3/1"), Runner("4/1", Result::Lost)})),
            1.0, 11.0, 0.0, 11.0},
        // Each way, the place line of a placed 2/1 at 1/5 pays 1.4 - 1; the win line nothing.
        StakedBet{"FreeEachWayPlaced",
                  AsFreeBet(MakeSlip("singles", "1", {Runner("2/1", Result::Placed)}, Mode::EachWay)), 1.0,
                  0.4, 0.0, 0.4},
        // A free bet of a total stake: £2 over the two stakes-about lines of 3/1 and 2/1 is
        // £1 a line, returning 6 and 6, paying 5 and 5.
        StakedBet{"FreeStakesAboutTotalStake",
                  AsFreeBet(WithTotalStake(MakeSlip("stakes-about", "2", {Runner("3/1"), Runner("2/1")}))),
                  1.0, 10.0, 0.0, 10.0}),
    [](const testing::TestParamInfo<StakedBet>& info) { return std::string(info.param.name); });

TEST(FreeBet, LinesThatReturnNoMoreThanTheirStakeAreLeftOutOfTheTables) {
    // A dead heat of four for the win at evens returns half the stake: it pays nothing, so
    // the singles list only the 2/1 winner's 3 - 1.
    Slip slip = AsFreeBet(MakeSlip("singles", "1", {Runner("1/1"), Runner("2/1")}));
    slip.selections[0]->deadHeat = DeadHeat{4, 1};
    const Settlement settlement = Settle(slip);
    ASSERT_TRUE(settlement.problems.empty());
    EXPECT_EQ(settlement.win.written[0], 1);
    EXPECT_EQ(settlement.tables.winTable(1)[0], 2.0);
    EXPECT_EQ(settlement.tables.winTable(1)[1], 0.0);
    EXPECT_EQ(settlement.win.total, 2.0);
}

// ---------------------------------------------------------------------------------------
// Exact money: one reading of a number gives its extended value and its exact fraction.

struct ExactReading {
    const char* text;
    const char* exact; // as GMP writes a fraction
};

std::ostream& operator<<(std::ostream& out, const ExactReading& row) {
    return out << row.text;
}

class ExactReadings : public testing::TestWithParam<ExactReading> {};

TEST_P(ExactReadings, GiveTheFractionWrittenAndTheExtendedValue) {
    const ExactReading& row = GetParam();
    const ReadNumber read = ReadDecimalNumber(row.text, ".");
    EXPECT_EQ(read.exact, Exact(row.exact)) << read.exact.get_str();
    EXPECT_EQ(read.value, ParseDecimalNumber(row.text, "."));
    // The extended value is the fraction to within the precision of the extended format.
    EXPECT_NEAR(static_cast<double>(read.value), read.exact.get_d(),
                1e-15 * (1 + std::abs(read.exact.get_d())));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExactReadings,
    testing::Values(
        ExactReading{"2.50", "5/2"}, ExactReading{"0.1", "1/10"}, ExactReading{" 1e3 ", "1000"},
        ExactReading{"-0.5", "-1/2"}, ExactReading{".5", "1/2"}, ExactReading{"5.", "5"},
        ExactReading{"1.5e-2", "3/200"}, ExactReading{"+12.275", "491/40"},
        ExactReading{"0.1000000000000000000001", "1000000000000000000001/10000000000000000000000"},
        ExactReading{"000.000", "0"}, ExactReading{"1e", "1"}, ExactReading{"250E-2", "5/2"},
        // Either side of the digits and powers of ten that fit 64 bits.
        ExactReading{"9999999999999999999", "9999999999999999999"},
        ExactReading{"18446744073709551616", "18446744073709551616"},
        ExactReading{"1e19", "10000000000000000000"}, ExactReading{"2e19", "20000000000000000000"},
        ExactReading{"5e-19", "1/2000000000000000000"}, ExactReading{"4e-20", "1/25000000000000000000"},
        ExactReading{"-0.00", "0"}, ExactReading{"-2.50e1", "-25"}));

TEST(ExactReadings, OfPricesAndOddsAreTheirFractions) {
    EXPECT_EQ(ReadPriceFraction("5/2", ".").exact, Exact(5, 2));
    EXPECT_EQ(ReadPriceFraction("6-4", ".").exact, Exact(3, 2));
    EXPECT_EQ(ReadPriceFraction("x10/4", ".").exact, Exact(4));
    EXPECT_EQ(ReadPriceFraction("1,25", ",").exact, Exact(5, 4));
    EXPECT_EQ(ReadPriceFraction("Evens", ",").exact, Exact(1));
    EXPECT_EQ(ReadPriceFraction("evs", ".").value, 1.0L);
    EXPECT_THROW(ReadPriceFraction("5/0", "."), ConversionError);
    EXPECT_THROW(ReadPriceFraction("-5/2", "."), ConversionError);
    EXPECT_EQ(std::get<ReadNumber>(ReadDecimalOddsFraction("3.50", ".")).exact, Exact(5, 2));
    EXPECT_EQ(std::get<ReadNumber>(ReadAmericanOddsFraction("+250")).exact, Exact(5, 2));
    EXPECT_EQ(std::get<ReadNumber>(ReadAmericanOddsFraction("-300")).exact, Exact(1, 3));
}

TEST(ExactOdds, TakeTheTermsRule4AndDeadHeatAsFractions) {
    // 7/4 at 1/5 under a 35p Rule 4: 1 + 7/20 x 65/100.
    EXPECT_EQ(test::ExactAdjusted(Exact(7, 4), test::Factors(Pass::Place, PlaceTerms::Fifth, 35.0, Ratio{})),
              Exact(491, 400));
    // 16/1 at 1/4, a dead heat of two for third with three places: (1 + 4) x 1/2.
    EXPECT_EQ(
        test::ExactAdjusted(Exact(16), test::Factors(Pass::Place, PlaceTerms::Quarter, 0.0, Ratio{1, 2})),
        Exact(5, 2));
    // 3/1 under a 12.5p Rule 4 in a dead heat of four for second of three places, 2/4:
    // (1 + 3 x 87.5/100) x 1/2.
    EXPECT_EQ(test::ExactAdjusted(Exact(3), test::Factors(Pass::Win, PlaceTerms::Fifth, 12.5, Ratio{2, 4})),
              Exact(29, 16));
    EXPECT_EQ(ExactRule4Pence(7.3), Exact(73, 10));
}

// Small odds, which 128-bit integers settle, and odds whose products pass 128 bits or whose
// terms pass 64, which GMP settles: each the sum of every subset's product, by its size.
TEST(SumOfFolds, IsTheSumOfTheProductsOfEveryCombination) {
    const Exact huge(mpz_class("123456789012345678901234567"), mpz_class(7));
    const std::array<std::array<Exact, 4>, 3> oddsSets{{
        {Exact(3), Exact(7, 2), Exact(5, 4), Exact(1)},
        {Exact(4000000001, 3), Exact(7000000003, 2), Exact(5000000007, 4), Exact(9000000011, 5)},
        {huge, Exact(7, 2), Exact(5, 4), Exact(1)},
    }};
    for (const std::array<Exact, 4>& odds : oddsSets) {
        std::array<Exact, 5> bySize{};
        for (unsigned mask = 1; mask < 16; ++mask) {
            Exact product = 1;
            for (std::size_t i = 0; i < 4; ++i) {
                if ((mask & (1u << i)) != 0)
                    product *= odds[i];
            }
            bySize[static_cast<std::size_t>(std::popcount(mask))] += product;
        }
        EXPECT_EQ(SumOfFolds(odds, FoldSizes::Range(1, 4)), bySize[1] + bySize[2] + bySize[3] + bySize[4]);
        EXPECT_EQ(SumOfFolds(odds, FoldSizes::Range(2, 4)), bySize[2] + bySize[3] + bySize[4]);
        EXPECT_EQ(SumOfFolds(odds, FoldSizes::Range(2, 8)), bySize[2] + bySize[3] + bySize[4]);
        EXPECT_EQ(SumOfFolds(odds, FoldSizes::Range(2, 2)), bySize[2]);
        EXPECT_EQ(SumOfFolds(odds, FoldSizes::Range(4, 4)), bySize[4]);
        EXPECT_EQ(SumOfFolds(std::span(odds).first(0), FoldSizes::Range(1, 4)), Exact(0));
    }
    EXPECT_EQ(SumOfFolds(oddsSets[0], FoldSizes::Range(4, 4)), Exact(105, 8));
}

struct Rounded {
    const char* amount;
    int digits;
    const char* nearest;
    const char* down;
};

std::ostream& operator<<(std::ostream& out, const Rounded& row) {
    return out << row.amount << " to " << row.digits;
}

class DecimalTexts : public testing::TestWithParam<Rounded> {};

TEST_P(DecimalTexts, RoundHalvesUpOrDropTheRest) {
    const Rounded& row = GetParam();
    const Exact amount(row.amount);
    EXPECT_EQ(DecimalText(amount, row.digits, Rounding::Nearest), row.nearest);
    EXPECT_EQ(DecimalText(amount, row.digits, Rounding::Down), row.down);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecimalTexts,
    testing::Values(Rounded{"491/40", 2, "12.28", "12.27"},  // 12.275
                    Rounded{"-309/40", 2, "-7.73", "-7.72"}, // -7.725
                    Rounded{"5/2", 0, "3", "2"}, Rounded{"1/250", 2, "0.00", "0.00"},
                    Rounded{"-1/250", 2, "0.00", "0.00"}, Rounded{"2/3", 3, "0.667", "0.666"},
                    Rounded{"100", 2, "100.00", "100.00"}, Rounded{"1/8", 5, "0.12500", "0.12500"},
                    Rounded{"999999/1000", 2, "1000.00", "999.99"},
                    // Beyond 64-bit terms and beyond 18 digits, through GMP.
                    Rounded{"123456789012345678901234567/40", 2, "3086419725308641972530864.18",
                            "3086419725308641972530864.17"},
                    Rounded{"-2/3", 20, "-0.66666666666666666667", "-0.66666666666666666666"}));

// support.betfair.com: £10 each way at 7/4, 1/5 the odds, under a 35p Rule 4. Placed, the
// place line returns 10 x (1 + 7/20 x 0.65) = 12.275 exactly, which no double holds; won, 33.65 less the £20
// outlay is 13.65, which the doubles give as 13.649999999999999.
TEST(ExactMoney, IsWorkedOutAsFractions) {
    Slip placed = MakeSlip("singles", "10", {Runner("7/4", Result::Placed)}, Mode::EachWay);
    placed.selections[0]->rule4Pence = 35.0;
    const Settlement settlement = Settle(placed);
    ASSERT_TRUE(settlement.moneyKnown);
    EXPECT_EQ(settlement.money.place, Exact(491, 40));
    EXPECT_NE(Exact(settlement.place.total), settlement.money.place); // no double is 12.275
    EXPECT_EQ(DecimalText(settlement.money.returns, 2, Rounding::Nearest), "12.28");
    EXPECT_EQ(DecimalText(settlement.money.returns, 2, Rounding::Down), "12.27");

    Slip won = placed;
    won.selections[0]->result = Result::Won;
    const Settlement settledWon = Settle(won);
    EXPECT_EQ(settledWon.money.returns, Exact(673, 20));
    EXPECT_EQ(settledWon.money.outlay, Exact(20));
    EXPECT_EQ(settledWon.money.profit, Exact(273, 20));
    EXPECT_NE(*settledWon.profit, 13.65);
}

TEST(ExactMoney, SplitsATotalStakeExactly) {
    // marathonbet.co.uk's Yankee at a total of 10: 10/11 a line, 156.75 x 10 / 11.
    const Settlement settlement = Settle(WithTotalStake(
        MakeSlip("yankee", "10", {Decimal("2.00"), Decimal("3.50"), Decimal("4.00"), Decimal("1.50")})));
    EXPECT_EQ(settlement.money.returns, Exact(285, 2));
    EXPECT_EQ(settlement.money.outlay, Exact(10));
    EXPECT_EQ(settlement.money.profit, Exact(265, 2));
}

TEST(ExactMoney, OfStakesAboutAndFreeBetsLineByLine) {
    // The dead heat of three at evens returns 2/3 of the stake; all of it goes on at 2/1.
    Slip slip = MakeSlip("stakes-about", "1", {Runner("1/1"), Runner("2/1")});
    slip.selections[0]->deadHeat = DeadHeat{3, 1};
    EXPECT_EQ(Settle(slip).money.returns, Exact(14, 3));
    // As a free bet: 2 - 1 from the first line, 14/3 - 2 - 1 = 5/3 from the second.
    slip.freeBet = true;
    const Settlement free = Settle(slip);
    EXPECT_EQ(free.money.returns, Exact(8, 3));
    EXPECT_EQ(free.money.outlay, Exact(0));
    EXPECT_EQ(free.money.profit, Exact(8, 3));
    // A free Trixie whose dead heat returns less than the stake in its double: lines by hand.
    Slip trixie = AsFreeBet(MakeSlip("trixie", "1", {Runner("1/1"), Runner("2/1"), Runner("3/1")}));
    trixie.selections[0]->deadHeat = DeadHeat{4, 1}; // odds 1/2
    // Doubles 1/2 x 3 = 3/2, 1/2 x 4 = 2, 3 x 4 = 12; treble 6: pays 1/2 + 1 + 11 + 5.
    EXPECT_EQ(Settle(trixie).money.returns, Exact(35, 2));
}

TEST(ExactMoney, AgreesWithTheDoublesOfEveryBet) {
    const std::array<std::string_view, 8> prices{"5/2", "11/8", "1.25", "100/30", "nr", "7/4", "2/9", "13/2"};
    for (const BetDefinition& bet : Bets()) {
        const int n = bet.selections.value_or(kMaxSelections);
        Slip slip;
        slip.bet = &bet;
        slip.stake = "0.37";
        slip.mode = Mode::EachWay;
        for (int i = 0; i < n; ++i) {
            Selection selection =
                Runner(prices[static_cast<std::size_t>(i)], i % 3 == 2 ? Result::Placed : Result::Won);
            selection.rule4Pence = i == 1 ? 15.0 : 0.0;
            slip.selections[static_cast<std::size_t>(i)] = selection;
        }
        const Settlement settlement = Settle(slip);
        ASSERT_TRUE(settlement.problems.empty()) << bet.name;
        ASSERT_TRUE(settlement.moneyKnown);
        EXPECT_NEAR(settlement.money.win.get_d(), settlement.win.total, 1e-9 * (1 + settlement.win.total))
            << bet.name;
        EXPECT_NEAR(settlement.money.place.get_d(), settlement.place.total,
                    1e-9 * (1 + settlement.place.total))
            << bet.name;
        EXPECT_NEAR(settlement.money.outlay.get_d(), *settlement.outlay, 1e-12) << bet.name;
    }
}

// ---------------------------------------------------------------------------------------
// All each way.

Slip AllEachWay(Slip slip) {
    slip.mode = Mode::EachWay;
    slip.eachWayRule = EachWayRule::AllEachWay;
    return slip;
}

struct AllEachWayBet {
    const char* name;
    Slip slip;
    double win;
    double place;
};

std::ostream& operator<<(std::ostream& out, const AllEachWayBet& row) {
    return out << row.name;
}

class AllEachWayBets : public testing::TestWithParam<AllEachWayBet> {};

TEST_P(AllEachWayBets, CarryTheWholeReturnOfEachLegOnEachWay) {
    const AllEachWayBet& row = GetParam();
    const Settlement settlement = Settle(row.slip);
    ASSERT_TRUE(settlement.problems.empty());
    EXPECT_NEAR(settlement.win.total, row.win, 1e-9);
    EXPECT_NEAR(settlement.place.total, row.place, 1e-9);
    EXPECT_NEAR(settlement.money.win.get_d(), row.win, 1e-9);
    EXPECT_NEAR(settlement.money.place.get_d(), row.place, 1e-9);
    EXPECT_EQ(settlement.bets, LineCount(*row.slip.bet, EnteredSelections(row.slip), true));
}

// Gerald Hammond (Routledge, the chapter on each-way multiples): a £1 each-way double on two
// 10/1 shots at 1/5 settled all each way: both winning, £14 from the first goes on as £7 each
// way, 7 x 11 + 7 x 3 = £98 (the chapter prints £91, which leaves out the £7 win stake
// returned; win and place it gives £130, as here); one winner and one placed, £21, whichever
// comes first; both placed, £1.50 each way on the second, £4.50.
INSTANTIATE_TEST_SUITE_P(
    Table, AllEachWayBets,
    testing::Values(
        AllEachWayBet{"DoubleBothWon",
                      AllEachWay(MakeSlip("accumulator", "1", {Runner("10/1"), Runner("10/1")})), 77.0, 21.0},
        AllEachWayBet{
            "DoubleWonThenPlaced",
            AllEachWay(MakeSlip("accumulator", "1", {Runner("10/1"), Runner("10/1", Result::Placed)})), 0.0,
            21.0},
        AllEachWayBet{
            "DoublePlacedThenWon",
            AllEachWay(MakeSlip("accumulator", "1", {Runner("10/1", Result::Placed), Runner("10/1")})), 16.5,
            4.5},
        AllEachWayBet{"DoubleBothPlaced",
                      AllEachWay(MakeSlip("accumulator", "1",
                                          {Runner("10/1", Result::Placed), Runner("10/1", Result::Placed)})),
                      0.0, 4.5},
        // Win and place, the same double returns 121 + 9.
        AllEachWayBet{"DoubleWinAndPlace",
                      MakeSlip("accumulator", "1", {Runner("10/1"), Runner("10/1")}, Mode::EachWay), 121.0,
                      9.0},
        // A treble of 4/1, 4/1 and 4/1 at 1/4 all won: each leg's factor (5 + 2) / 2, so the
        // line returns 2 x 3.5 x 3.5 x 3.5 = 85.75: 3.5 x 3.5 x 5 = 61.25 to win and
        // 3.5 x 3.5 x 2 = 24.50 to place.
        AllEachWayBet{"TrebleAllWon",
                      AllEachWay(MakeSlip("accumulator", "1",
                                          {Runner("4/1", Result::Won, PlaceTerms::Quarter),
                                           Runner("4/1", Result::Won, PlaceTerms::Quarter),
                                           Runner("4/1", Result::Won, PlaceTerms::Quarter)})),
                      61.25, 24.5},
        // A Patent's singles are settled as ever: 3/1 won at 1/5, 4 + 1.6; 2/1 placed, 1.4; a
        // loser. The one double of the two counting legs: 3/1 won, factor 2.8, then 2/1 placed:
        // 2.8 x 1.4 = 3.92 to place; no treble.
        AllEachWayBet{
            "PatentWithALoser",
            AllEachWay(MakeSlip("patent", "1",
                                {Runner("3/1"), Runner("2/1", Result::Placed), Runner("5/1", Result::Lost)})),
            4.0, 1.6 + 1.4 + 3.92},
        // A void leg is a factor of 1: the double is in effect a single, each way, on the
        // winner: 3 + 1.4.
        AllEachWayBet{"DoubleWithAVoidLeg",
                      AllEachWay(MakeSlip("accumulator", "1", {Runner("5/1", Result::Void), Runner("2/1")})),
                      3.0, 1.4}),
    [](const testing::TestParamInfo<AllEachWayBet>& info) { return std::string(info.param.name); });

TEST(AllEachWay, ListsEachLineThatReturnsInItsPassInOrder) {
    // A Trixie of 10/1 won, 10/1 placed and 4/1 won at 1/5: the factors 7, 1.5 and 3.4.
    const Settlement settlement = Settle(
        AllEachWay(MakeSlip("trixie", "1", {Runner("10/1"), Runner("10/1", Result::Placed), Runner("4/1")})));
    ASSERT_TRUE(settlement.problems.empty());
    // Win doubles: the lines whose last leg won: 1-3, 7 x 5, and 2-3, 1.5 x 5; treble 7 x 1.5 x 5.
    ASSERT_EQ(settlement.win.written[1], 2);
    EXPECT_DOUBLE_EQ(settlement.tables.winTable(2)[0], 35.0);
    EXPECT_DOUBLE_EQ(settlement.tables.winTable(2)[1], 7.5);
    EXPECT_DOUBLE_EQ(settlement.tables.winTable(3)[0], 52.5);
    // Place doubles: 1-2, 7 x 3; 1-3, 7 x 1.8; 2-3, 1.5 x 1.8; treble 7 x 1.5 x 1.8.
    ASSERT_EQ(settlement.place.written[1], 3);
    EXPECT_DOUBLE_EQ(settlement.tables.placeTable(2)[0], 21.0);
    EXPECT_DOUBLE_EQ(settlement.tables.placeTable(2)[1], 12.6);
    EXPECT_DOUBLE_EQ(settlement.tables.placeTable(2)[2], 2.7);
    EXPECT_DOUBLE_EQ(settlement.tables.placeTable(3)[0], 18.9);
    // 35 + 7.5 + 52.5 to win, 21 + 12.6 + 2.7 + 18.9 to place: 150.20.
    EXPECT_EQ(settlement.money.returns, Exact(751, 5));
}

TEST(AllEachWay, ChangesNothingWinOnlyOrInSingles) {
    Slip winOnly = MakeSlip("trixie", "1", {Runner("10/1"), Runner("3/1"), Runner("4/1")});
    const Settlement today = Settle(winOnly);
    winOnly.eachWayRule = EachWayRule::AllEachWay;
    EXPECT_EQ(Settle(winOnly).returned(), today.returned());

    Slip singles = MakeSlip("singles", "1", {Runner("10/1"), Runner("3/1", Result::Placed)}, Mode::EachWay);
    const Settlement eachWay = Settle(singles);
    const Settlement allEachWay = Settle(AllEachWay(singles));
    EXPECT_EQ(allEachWay.win.total, eachWay.win.total);
    EXPECT_EQ(allEachWay.place.total, eachWay.place.total);
    EXPECT_EQ(allEachWay.money.returns, eachWay.money.returns);
}

TEST(AllEachWay, AsAFreeBetPaysEachPartLessItsStake) {
    // The double of two 10/1 winners: 77 - 1 to win and 21 - 1 to place.
    const Settlement settlement =
        Settle(AsFreeBet(AllEachWay(MakeSlip("accumulator", "1", {Runner("10/1"), Runner("10/1")}))));
    EXPECT_EQ(settlement.win.total, 76.0);
    EXPECT_EQ(settlement.place.total, 20.0);
    EXPECT_EQ(settlement.money.returns, Exact(96));
    EXPECT_EQ(settlement.money.outlay, Exact(0));
}

// ---------------------------------------------------------------------------------------
// Exact money in 64- and 128-bit integers where it fits, GMP beyond: both ways give the
// same fractions. Each slip is eight selections each way as every fold size, its money
// checked against the sum of every line's product of odds worked out in GMP alone.

struct ExactFoldsCase {
    const char* name;
    const char* stake;
    std::array<const char*, 8> prices;
    double rule4Pence = 0.0;
};

std::ostream& operator<<(std::ostream& out, const ExactFoldsCase& row) {
    return out << row.name;
}

class ExactFolds : public testing::TestWithParam<ExactFoldsCase> {};

TEST_P(ExactFolds, AreTheSumOfEveryLinesExactReturn) {
    const ExactFoldsCase& row = GetParam();
    Slip slip = MakeSlip("all", row.stake, {}, Mode::EachWay);
    for (std::size_t i = 0; i < 8; ++i) {
        slip.selections[i] =
            Runner(row.prices[i], Result::Won, i % 2 ? PlaceTerms::Quarter : PlaceTerms::Fifth);
        slip.selections[i]->rule4Pence = i == 3 ? row.rule4Pence : 0.0;
    }
    const Settlement settlement = Settle(slip);
    ASSERT_TRUE(settlement.moneyKnown);
    const Exact stake = ReadDecimalNumber(row.stake, ".").exact;
    for (const Pass pass : {Pass::Win, Pass::Place}) {
        std::array<Exact, 8> odds;
        for (std::size_t i = 0; i < 8; ++i) {
            const Selection& selection = *slip.selections[i];
            odds[i] = test::ExactAdjusted(ReadPriceFraction(selection.price, ".").exact,
                                          FactorsOf(selection, pass));
        }
        Exact expected;
        for (unsigned mask = 1; mask < 256; ++mask) {
            Exact line = stake;
            for (std::size_t i = 0; i < 8; ++i) {
                if ((mask & (1u << i)) != 0)
                    line *= odds[i];
            }
            expected += line;
        }
        EXPECT_EQ(pass == Pass::Win ? settlement.money.win : settlement.money.place, expected)
            << (pass == Pass::Win ? "win" : "place");
    }
    EXPECT_EQ(settlement.money.outlay, stake * 510);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExactFolds,
    testing::Values(
        // In 128 bits.
        ExactFoldsCase{
            "SmallOddsAndStake", "0.50", {"1/1", "14/2", "8/3", "2/4", "15/1", "9/2", "3/3", "16/4"}},
        ExactFoldsCase{
            "WholePenceRule4", "2.5", {"5/2", "7/4", "11/8", "100/30", "6/5", "1/7", "33/1", "2/9"}, 35.0},
        // A stake beyond 64 bits.
        ExactFoldsCase{"HugeStake",
                       "123456789012345678901234567.89",
                       {"1/1", "14/2", "8/3", "2/4", "15/1", "9/2", "3/3", "16/4"}},
        // A stake within 64 bits whose product with the folds passes 128.
        ExactFoldsCase{"StakeOfManyDecimals",
                       "0.3333333333333333333",
                       {"10/3", "14/9", "8/7", "2/11", "15/13", "9/17", "3/19", "16/23"}},
        // Denominators whose common multiple passes 64 bits.
        ExactFoldsCase{"LargeDenominators",
                       "1",
                       {"2147483646/2147483647", "1/2147483646", "3/2147483645", "2147483647/2147483643",
                        "5/2147483641", "7/2", "9/4", "11/3"}},
        // A price whose own fraction passes 64 bits, and a Rule 4 of a part of a penny.
        ExactFoldsCase{"PriceOfManyDecimals",
                       "1",
                       {"1.0000000000000000000001", "2/1", "3/1", "4/1", "5/1", "6/1", "7/1", "8/1"},
                       12.5},
        // Large whole numerators, whose products pass 128 bits.
        ExactFoldsCase{"LargeNumerators",
                       "1000000",
                       {"2147483647/1", "2147483646/1", "2147483645/1", "2147483644/1", "2147483643/1",
                        "2147483642/1", "2147483641/1", "2147483640/1"}}),
    [](const testing::TestParamInfo<ExactFoldsCase>& info) { return std::string(info.param.name); });

// The 128-bit sum of the folds gives up, leaving the total as it was, where the GMP one
// must take over; where it fits it adds what the GMP sum gives.
TEST(ExactFolds, InIntegersFitOrLeaveTheTotal) {
    const std::array<SmallFraction, 3> small{{{7, 2}, {5, 4}, {3, 1}}};
    const std::array<SmallFraction, 5> large{
        {{1, 4294967291}, {1, 4294967279}, {1, 4294967231}, {1, 4294967197}, {1, 4294967189}}};
    const std::array<Exact, 3> smallExact{Exact(7, 2), Exact(5, 4), Exact(3)};
    Exact total(1, 3);
    ASSERT_TRUE(AddStakedSumOfFolds(small, FoldSizes::Range(1, 3), {1, 2}, total));
    EXPECT_EQ(total, Exact(1, 3) + Exact(1, 2) * SumOfFolds(smallExact, FoldSizes::Range(1, 3)));
    const Exact before = total;
    // The denominators' product passes 128 bits, every fold size or the doubles alone.
    EXPECT_FALSE(AddStakedSumOfFolds(large, FoldSizes::Range(1, 5), {1, 1}, total));
    EXPECT_EQ(total, before);
    EXPECT_FALSE(AddStakedSumOfFolds(large, FoldSizes::Range(2, 2), {1, 1}, total));
    EXPECT_EQ(total, before);
    // The sum fits 128 bits, its product with the stake does not.
    const std::array<SmallFraction, 3> wide{
        {{std::uint64_t{1} << 40, 1}, {std::uint64_t{1} << 40, 1}, {std::uint64_t{1} << 40, 1}}};
    EXPECT_FALSE(AddStakedSumOfFolds(wide, FoldSizes::Range(1, 3), {(std::uint64_t{1} << 63) + 1, 3}, total));
    EXPECT_EQ(total, before);
}

// Odds in 64-bit integers are the exact odds, or give up where those need more or a Rule 4
// of a part of a penny.
TEST(ExactOdds, InIntegersAreTheExactOddsOrGiveUp) {
    struct Row {
        SmallFraction price;
        Pass pass;
        double rule4Pence;
        Ratio deadHeat;
        bool fits;
    };
    const std::array rows{
        Row{{7, 4}, Pass::Place, 35.0, Ratio{}, true},
        Row{{3, 1}, Pass::Win, 10.0, Ratio{2, 4}, true},
        Row{{16, 1}, Pass::Place, 0.0, Ratio{1, 3}, true},
        Row{{3, 1}, Pass::Win, 12.5, Ratio{}, false},
        Row{{std::uint64_t{1} << 62, 1}, Pass::Place, 0.0, Ratio{}, true},
        Row{{1, std::uint64_t{1} << 62}, Pass::Win, 20.0, Ratio{}, false},
        Row{{~std::uint64_t{0}, 1}, Pass::Win, 0.0, Ratio{}, false},
        Row{{std::uint64_t{1} << 62, 1}, Pass::Win, 0.0, Ratio{4, 5}, false},
    };
    for (const Row& row : rows) {
        const OddsFactors factors = test::Factors(row.pass, PlaceTerms::Fifth, row.rule4Pence, row.deadHeat);
        const std::optional<SmallFraction> odds = test::SmallAdjusted(row.price, factors);
        EXPECT_EQ(odds.has_value(), row.fits) << row.price.numerator << "/" << row.price.denominator;
        if (!odds)
            continue;
        Exact exact;
        SetExact(*odds, exact);
        EXPECT_EQ(exact,
                  test::ExactAdjusted(Exact(mpz_class(row.price.numerator), mpz_class(row.price.denominator)),
                                      factors));
    }
}

} // namespace
} // namespace tallimo
