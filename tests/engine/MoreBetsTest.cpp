// The bets beyond the full covers (doubles, trebles, stakes about, Round Robin, Flag, Super
// Flag, Alphabet, Lucky 127 and 255), settled through Settle.
#include "engine/Bets.h"
#include "engine/Settle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

namespace tallimo {
namespace {

Selection Runner(std::string_view price, Result result = Result::Won) {
    Selection selection;
    selection.price = price;
    selection.result = result;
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

} // namespace
} // namespace tallimo
