#include "engine/Bets.h"
#include "engine/PriceParsing.h"
#include "engine/Settle.h"
#include "tests/engine/ReferenceSettler.h"
#include "tests/engine/SlipTesting.h"
#include "tests/support/Readings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tallimo {
namespace {

Selection Runner(std::string_view price, Result result, PlaceTerms terms = PlaceTerms::Fifth) {
    return test::MakeSelection(std::string(price), result, terms);
}

Selection Won(std::string_view price, PlaceTerms terms = PlaceTerms::Fifth) {
    return Runner(price, Result::Won, terms);
}
Selection Placed(std::string_view price, PlaceTerms terms = PlaceTerms::Fifth) {
    return Runner(price, Result::Placed, terms);
}
Selection Lost(std::string_view price) {
    return Runner(price, Result::Lost);
}
// Its price does not matter: a void selection is 1 in both passes.
Selection NonRunner(std::string_view price = "10/1") {
    return Runner(price, Result::Void);
}
Selection Rule4(Selection selection, double pence) {
    selection.rule4Pence = pence;
    return selection;
}
Selection DeadHeat(Selection selection, int tied, int position, std::optional<int> places) {
    selection.deadHeat = tallimo::DeadHeat{tied, position};
    selection.places = places;
    return selection;
}

// The slip of a bet over the selections, in the calculator's order from the first.
Slip SlipOf(const char* bet, const char* stake, bool eachWay, const std::vector<Selection>& selections) {
    Slip slip;
    slip.stake = stake;
    slip.mode = eachWay ? Mode::EachWay : Mode::WinOnly;
    slip.bet = FindBet(bet);
    EXPECT_NE(slip.bet, nullptr) << bet;
    for (std::size_t i = 0; i < selections.size(); ++i)
        slip.selections[i] = selections[i];
    return slip;
}

// ---------------------------------------------------------------------------------------
// Published settlement examples. Where a page gives the slip and its figure, the figure is
// the page's; where it gives the rule only, the figure is worked out by hand here and the
// working is in the comment.

struct PublishedExample {
    const char* name;
    const char* bet;
    const char* stake;
    bool eachWay;
    std::vector<Selection> legs;
    double grandTotal;
    std::uint64_t lines;
    double profit;
};

std::ostream& operator<<(std::ostream& out, const PublishedExample& example) {
    return out << example.name;
}

const std::vector<PublishedExample>& Examples() {
    static const std::vector<PublishedExample> examples{
        // oddschecker.com, "Trixie": £1 Trixie, 2-1, 3-1 and 4-1 all winning: doubles £12,
        // £15 and £20, treble £60, £107 for £4.
        {"TrixieAllWinning", "trixie", "1", false, {Won("2/1"), Won("3/1"), Won("4/1")}, 107.0, 4, 103.0},
        // The same Trixie with the 4-1 a non-runner. safebookmakerssites.com, "Non runners in
        // bets": a non-runner is "a winner at no price", so a £1 double of a non-runner and a
        // 2/1 winner returns £3 and all four bets stand. Worked here: doubles 3x4 = 12,
        // 3x1 = 3, 4x1 = 4, treble 3x4x1 = 12; £31.
        {"TrixieWithNonRunner", "trixie", "1", false, {Won("2/1"), Won("3/1"), NonRunner()}, 31.0, 4, 27.0},
        // marathonbet.co.uk, bet glossary 9.13 "Yankee": €1 Yankee at 2.00, 3.50, 4.00 and
        // 1.50 (Evens, 5/2, 3/1 and 1/2): €156.75 all winning, cost €11, profit €145.75 ...
        {"YankeeAllWinning",
         "yankee",
         "1",
         false,
         {Won("1/1"), Won("5/2"), Won("3/1"), Won("1/2")},
         156.75,
         11,
         145.75},
        // ... and €57.00, profit €46.00, when the 1.50 loses.
        {"YankeeWithLoser",
         "yankee",
         "1",
         false,
         {Won("1/1"), Won("5/2"), Won("3/1"), Lost("1/2")},
         57.0,
         11,
         46.0},
        // safebookmakerssites.com, "How to work out your Yankee bet winnings": four winners
        // at 2/1, 3/1, 5/1 and 8/1 return £1,377 in a £1 Yankee and 4x5x7x10 - 1 = £1,399
        // in a £1 Lucky 15.
        {"YankeeFourWinners",
         "yankee",
         "1",
         false,
         {Won("2/1"), Won("3/1"), Won("5/1"), Won("8/1")},
         1377.0,
         11,
         1366.0},
        {"Lucky15FourWinners",
         "lucky15",
         "1",
         false,
         {Won("2/1"), Won("3/1"), Won("5/1"), Won("8/1")},
         1399.0,
         15,
         1384.0},
        // Worked here: £1 Yankee at 2/1, 3/1, 4/1 and 5/1 (odds 3, 4, 5, 6) all winning:
        // doubles 12+15+18+20+24+30 = 119, trebles 60+72+90+120 = 342, four-fold 360; £821.
        {"YankeeTwoToFive",
         "yankee",
         "1",
         false,
         {Won("2/1"), Won("3/1"), Won("4/1"), Won("5/1")},
         821.0,
         11,
         810.0},
        // The same with the 5/1 a non-runner, still 11 lines: doubles 12+15+3+20+4+5 = 59,
        // trebles 60+12+15+20 = 107, four-fold 60; £226.
        {"YankeeWithNonRunner",
         "yankee",
         "1",
         false,
         {Won("2/1"), Won("3/1"), Won("4/1"), NonRunner()},
         226.0,
         11,
         215.0},
        // A spreadsheet of multiple bets on docstoc.com ("bet"): a 30p Yankee with four
        // winners at 3/1 returns £182.40 (96 + 256 + 256 units); a 30p Lucky 15 with three
        // winners at 3/1 and a non-runner returns £74.70 (singles 13, doubles 60, trebles
        // 112, four-fold 64 units).
        {"YankeeFourAtThreeToOne",
         "yankee",
         "0.30",
         false,
         {Won("3/1"), Won("3/1"), Won("3/1"), Won("3/1")},
         182.40,
         11,
         179.10},
        {"Lucky15WithNonRunner",
         "lucky15",
         "0.30",
         false,
         {Won("3/1"), Won("3/1"), Won("3/1"), NonRunner()},
         74.70,
         15,
         70.20},
        // oddsworks.uk, "Settling a Lucky 15 with a Rule 4, a non-runner and a loser": £1
        // Lucky 15, A 3/1 won, B 5/1 won under a 40p Rule 4, C 10/1 a non-runner, D 2/1
        // lost. Worked here: A 4, B 1 + 5x0.6 = 4, C 1; singles 4+4+1 = 9, doubles 16+4+4 =
        // 24, treble 16; £49 for £15.
        {"Lucky15WithRule4NonRunnerAndLoser",
         "lucky15",
         "1",
         false,
         {Won("3/1"), Rule4(Won("5/1"), 40.0), NonRunner("10/1"), Lost("2/1")},
         49.0,
         15,
         34.0},
        // Hammond's chapter on each-way multiples (Taylor & Francis, 10.4324/9781315063324):
        // a £1 each-way double, win to win and place to place, on two 10/1 winners at a fifth
        // of the odds returns £130 (121 win + 9 place), and £9 when one is only placed.
        {"EachWayDoubleBothWon", "accumulator", "1", true, {Won("10/1"), Won("10/1")}, 130.0, 2, 128.0},
        {"EachWayDoubleOnePlaced", "accumulator", "1", true, {Won("10/1"), Placed("10/1")}, 9.0, 2, 7.0},
        // golfbettingsystem.co.uk, "Each way double explained": £10 each way on 20/1 and 40/1
        // at a quarter of the odds: £9,270 when both win (8,610 + 660), £660 when both place.
        {"EachWayDoubleQuarterOdds",
         "accumulator",
         "10",
         true,
         {Won("20/1", PlaceTerms::Quarter), Won("40/1", PlaceTerms::Quarter)},
         9270.0,
         2,
         9250.0},
        {"EachWayDoubleBothPlaced",
         "accumulator",
         "10",
         true,
         {Placed("20/1", PlaceTerms::Quarter), Placed("40/1", PlaceTerms::Quarter)},
         660.0,
         2,
         640.0},
        // An each-way treble is a win treble and a place treble (marathonbet.co.uk, bet
        // glossary 9.4 "Trebles"). Worked here: £1 each way, 2/1, 3/1 and 5/1 all winning at
        // a quarter of the odds: win 3x4x6 = 72, place 1.5x1.75x2.25 = 5.90625; £77.90625.
        {"EachWayTreble",
         "accumulator",
         "1",
         true,
         {Won("2/1", PlaceTerms::Quarter), Won("3/1", PlaceTerms::Quarter), Won("5/1", PlaceTerms::Quarter)},
         77.90625,
         2,
         75.90625},
        // allaboutbetting.co.uk, "Rule 4": £10 at 8/1 under a 25p deduction returns £70.
        {"Rule4OnAWin", "singles", "10", false, {Rule4(Won("8/1"), 25.0)}, 70.0, 1, 60.0},
        // winnersodds.com, "Understanding Rule 4 deductions": £10 at 5/1 under 30p: £50 of
        // winnings less £15, £45 back.
        {"Rule4ThirtyPence", "singles", "10", false, {Rule4(Won("5/1"), 30.0)}, 45.0, 1, 35.0},
        // support.betfair.com, "Each way terms - 3 places at 1/5 odds": £10 each way at 7/4
        // with a 35p Rule 4: winnings 17.50 + 3.50 = 21 less 35% = 13.65, £33.65 with the
        // stakes; placed only, 3.50 becomes 2.275, £12.275.
        {"Rule4EachWayWon", "singles", "10", true, {Rule4(Won("7/4"), 35.0)}, 33.65, 2, 13.65},
        {"Rule4EachWayPlaced", "singles", "10", true, {Rule4(Placed("7/4"), 35.0)}, 12.275, 2, -7.725},
        // helpcenter.paddypower.com, "Dead heat": £10 at 10/1 in a dead heat of two for the
        // win: half the stake at full odds, £55.
        {"WinDeadHeat", "singles", "10", false, {DeadHeat(Won("10/1"), 2, 1, std::nullopt)}, 55.0, 1, 45.0},
        // help.daznbet.com, "Each-way dead heats": £20 each way at 16/1, a quarter of the odds
        // for three places, joint third with one other: the win part loses, the place part
        // is £10 at 4/1, £50 (£100 without the dead heat).
        {"PlaceDeadHeat",
         "singles",
         "20",
         true,
         {DeadHeat(Placed("16/1", PlaceTerms::Quarter), 2, 3, 3)},
         50.0,
         2,
         10.0},
        {"PlaceWithoutDeadHeat",
         "singles",
         "20",
         true,
         {Placed("16/1", PlaceTerms::Quarter)},
         100.0,
         2,
         60.0},
        // Worked here: the same bet under a 20p Rule 4: place winnings 4 x 0.8 = 3.2, odds
        // 4.2 at half the stake: 10 x 4.2 = £42.
        {"PlaceDeadHeatWithRule4",
         "singles",
         "20",
         true,
         {Rule4(DeadHeat(Placed("16/1", PlaceTerms::Quarter), 2, 3, 3), 20.0)},
         42.0,
         2,
         2.0},
    };
    return examples;
}

class PublishedExamples : public testing::TestWithParam<PublishedExample> {};

// The returns of a pass's fold size as its table holds them, in extended precision.
Extended SumOfTable(std::span<const double> table) {
    Extended total = 0.0L;
    for (const double value : table)
        total += value;
    return total;
}

TEST_P(PublishedExamples, SettleToThePublishedFigures) {
    const PublishedExample& example = GetParam();
    const Settlement settled = Settle(SlipOf(example.bet, example.stake, example.eachWay, example.legs));
    ASSERT_TRUE(settled.problems.empty());
    EXPECT_TRUE(settled.betNamed);
    EXPECT_NEAR(settled.returned(), example.grandTotal, 1e-9);
    EXPECT_EQ(settled.bets, example.lines);
    ASSERT_TRUE(settled.outlay.has_value());
    ASSERT_TRUE(settled.profit.has_value());
    EXPECT_NEAR(*settled.outlay, settled.stake * static_cast<double>(example.lines), 1e-9);
    EXPECT_NEAR(*settled.profit, example.profit, 1e-9);
    EXPECT_EQ(settled.grandTotal.has_value(), settled.win.settled() && settled.place.settled());

    // The returns are those of the tables of the fold sizes each pass settled; no table of
    // another fold size is written.
    Extended total = 0.0L;
    for (int k = 1; k <= kMaxSelections; ++k) {
        SCOPED_TRACE(k);
        for (const Pass pass : {Pass::Win, Pass::Place}) {
            const PassSettlement& settledPass = pass == Pass::Win ? settled.win : settled.place;
            const std::span<const double> table = settled.tables.table(pass, k);
            if (settledPass.folds.contains(k))
                total += SumOfTable(table);
            else
                EXPECT_EQ(CountLiveReturns(table), 0) << (pass == Pass::Win ? "win" : "place");
        }
    }
    EXPECT_NEAR(static_cast<double>(total), example.grandTotal, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Settlement, PublishedExamples, testing::ValuesIn(Examples()),
                         [](const testing::TestParamInfo<PublishedExample>& info) {
                             return info.param.name;
                         });

// ---------------------------------------------------------------------------------------
// Losers and voids in a named bet: settling every line of the bet over all its selections
// (a loser's lines returning 0) gives exactly the lines that the engine settles over the
// counting selections, in both passes, return by return and in order.

struct LosersAndVoids {
    const char* name;
    const char* bet;
    std::vector<Selection> legs;
    double winTotal; // £1 a line
};

std::ostream& operator<<(std::ostream& out, const LosersAndVoids& row) {
    return out << row.name;
}

const std::vector<LosersAndVoids>& LoserRows() {
    static const std::vector<LosersAndVoids> rows{
        // Singles 3 + 4, double 12.
        {"PatentWithLoser", "patent", {Won("2/1"), Lost("5/1"), Won("3/1")}, 19.0},
        // Only the double of the winners: 3 x 4.
        {"TrixieWithLoser", "trixie", {Won("2/1"), Won("3/1"), Lost("4/1")}, 12.0},
        // Doubles 3, 4 and 12, treble 12: a void keeps its lines.
        {"TrixieWithVoid", "trixie", {Won("2/1"), Won("3/1"), NonRunner()}, 31.0},
        // Every line of the void pair and the winner: doubles 3 + 1 + 3, treble 3.
        {"TrixieWithTwoVoids", "trixie", {Won("2/1"), NonRunner(), NonRunner()}, 10.0},
        // Doubles 12 + 3 + 4, treble 12, four-fold 0.
        {"YankeeWithVoidAndLoser", "yankee", {Won("2/1"), Won("3/1"), NonRunner(), Lost("4/1")}, 31.0},
        {"YankeeOneWinner", "yankee", {Won("2/1"), Lost("3/1"), Lost("4/1"), Lost("5/1")}, 0.0},
        // Singles 3 + 1, double 3.
        {"Lucky15WinnerVoidTwoLosers", "lucky15", {Won("2/1"), Lost("3/1"), NonRunner(), Lost("5/1")}, 7.0},
        {"AccumulatorWithLoser", "accumulator", {Won("2/1"), Won("3/1"), Lost("4/1")}, 0.0},
        // The one four-fold, a void making it a treble: 3 x 4 x 5.
        {"AccumulatorWithVoid", "accumulator", {Won("2/1"), Won("3/1"), NonRunner(), Won("4/1")}, 60.0},
        {"YankeeAllLost", "yankee", {Lost("2/1"), Lost("3/1"), Lost("4/1"), Lost("5/1")}, 0.0},
        // Winners at odds 3 and 4, a void, two losers: of the 26 lines, the doubles 12 + 3 + 4
        // and the treble 12 pay.
        {"CanadianMixed", "canadian", {Won("2/1"), Lost("9/2"), Won("3/1"), NonRunner(), Lost("7/1")}, 31.0},
        // Singles 3 + 4 + 1, doubles 12 + 3 + 4, treble 12.
        {"AllWithLoser", "all", {Won("2/1"), Won("3/1"), NonRunner(), Lost("4/1")}, 39.0},
        // Placed selections count in the place pass only. Win pass: 3, 1 and 7 count; doubles
        // 3 + 21 + 7, treble 21.
        {"HeinzEachWay",
         "heinz",
         {Won("2/1"), Placed("3/1"), Lost("4/1"), NonRunner(), Won("6/1", PlaceTerms::Quarter),
          Placed("8/1")},
         52.0},
        // Win pass: 3, 1, 7 and 1.5 count; doubles 47.5, trebles 67.5, four-fold 31.5.
        {"GoliathEachWay",
         "goliath",
         {Won("2/1"), Placed("3/1"), Lost("4/1"), NonRunner(), Won("6/1"), Placed("8/1"), Won("1/2"),
          Lost("1/1")},
         146.5},
    };
    return rows;
}

// The odds of a selection in the pass, worked out here: a void 1, a winner the fraction
// plus 1, in the place pass a winner or a placed selection the fraction times its terms
// plus 1; nothing for a selection that does not count.
std::optional<double> ReferenceOdds(const Selection& selection, Pass pass) {
    if (selection.result == Result::Void)
        return 1.0;
    if (selection.result == Result::Lost || (selection.result == Result::Placed && pass == Pass::Win))
        return std::nullopt;
    const Extended fraction = ReadFractionalPrice(selection.price, ".");
    if (pass == Pass::Win)
        return static_cast<double>(fraction + 1.0L);
    return static_cast<double>(fraction * static_cast<Extended>(selection.terms.value()) + 1.0L);
}

class NamedBetLosersAndVoids : public testing::TestWithParam<LosersAndVoids> {};

TEST_P(NamedBetLosersAndVoids, SettleEveryLineThatCanPayAndNoOther) {
    const LosersAndVoids& row = GetParam();
    const Settlement settled = Settle(SlipOf(row.bet, "1", true, row.legs));
    ASSERT_TRUE(settled.problems.empty());
    const BetPart& part = settled.bet->parts()[0];
    const int n = static_cast<int>(row.legs.size());
    const FoldSizes betSizes = PartFoldSizes(part, n, n);
    for (const Pass pass : {Pass::Win, Pass::Place}) {
        SCOPED_TRACE(pass == Pass::Win ? "win pass" : "place pass");
        std::vector<std::optional<double>> odds;
        for (const Selection& selection : row.legs)
            odds.push_back(ReferenceOdds(selection, pass));
        const PassSettlement& settledPass = pass == Pass::Win ? settled.win : settled.place;
        Extended everyLine = 0.0L;
        for (int k = 1; k <= kMaxSelections; ++k) {
            SCOPED_TRACE(k);
            const std::span<const double> table = settled.tables.table(pass, k);
            if (!betSizes.contains(k)) {
                EXPECT_EQ(CountLiveReturns(table), 0);
                continue;
            }
            // The lines that pay, in the order of all the bet's lines: the engine's table.
            std::vector<double> paying;
            for (const double value : test::EveryLineReturn(odds, k, 1.0)) {
                everyLine += value;
                if (value != 0.0)
                    paying.push_back(value);
            }
            const auto written =
                static_cast<std::size_t>(settledPass.written[static_cast<std::size_t>(k - 1)]);
            EXPECT_EQ(
                std::vector<double>(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(written)),
                paying);
            EXPECT_EQ(CountLiveReturns(table), static_cast<int>(paying.size()));
        }
        EXPECT_DOUBLE_EQ(settledPass.total, static_cast<double>(everyLine));
        if (pass == Pass::Win) {
            EXPECT_EQ(settledPass.total, row.winTotal);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Settlement, NamedBetLosersAndVoids, testing::ValuesIn(LoserRows()),
                         [](const testing::TestParamInfo<LosersAndVoids>& info) { return info.param.name; });

// Dropping a void from the counting selections, as if it were a loser, would lose the
// lines it stands in: the Yankee with a non-runner pays 226, not the 107 of the doubles up
// of its three winners.
TEST(NamedBetVoids, StayAmongTheCountingSelections) {
    const Settlement withVoid =
        Settle(SlipOf("yankee", "1", false, {Won("2/1"), Won("3/1"), Won("4/1"), NonRunner()}));
    const Settlement withLoser =
        Settle(SlipOf("yankee", "1", false, {Won("2/1"), Won("3/1"), Won("4/1"), Lost("5/1")}));
    EXPECT_EQ(withVoid.win.total, 226.0);
    EXPECT_EQ(withLoser.win.total, 107.0);
    EXPECT_EQ(withVoid.bets, withLoser.bets);
}

} // namespace
} // namespace tallimo
