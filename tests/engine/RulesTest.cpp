#include "engine/Rules.h"
#include "engine/Bets.h"
#include "engine/ExactMoney.h"
#include "engine/Settle.h"
#include "tests/engine/ReferenceRules.h"
#include "tests/engine/SlipTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tallimo {
namespace {

Selection Leg(std::string price, Result result = Result::Won) {
    return test::MakeSelection(std::move(price), result);
}

Slip SlipOf(const char* bet, const char* stake, bool eachWay, const std::vector<Selection>& legs,
            Rules rules = {}) {
    Slip slip;
    slip.stake = stake;
    slip.mode = eachWay ? Mode::EachWay : Mode::WinOnly;
    slip.bet = FindBet(bet);
    EXPECT_NE(slip.bet, nullptr) << bet;
    for (std::size_t i = 0; i < legs.size(); ++i)
        slip.selections[i] = legs[i];
    slip.rules = std::move(rules);
    return slip;
}

Exact Amount(const char* text) {
    return test::ReferenceDecimal(text);
}

std::vector<AppliedRule::Kind> KindsOf(const Settlement& settlement) {
    std::vector<AppliedRule::Kind> kinds;
    for (const AppliedRule& rule : settlement.rulesApplied)
        kinds.push_back(rule.kind);
    return kinds;
}

// ---------------------------------------------------------------------------------------
// The published figures, each with its page.

struct Published {
    const char* name;
    Slip slip;
    const char* returns;
    std::vector<AppliedRule::Kind> applied;
};

std::ostream& operator<<(std::ostream& out, const Published& row) {
    return out << row.name;
}

Selection Withdrawn(Selection selection, std::vector<std::string> prices) {
    selection.withdrawn = std::move(prices);
    return selection;
}

Selection WithSp(Selection selection, std::string sp) {
    selection.startingPrice = std::move(sp);
    return selection;
}

Selection InField(Selection selection, int runners, bool handicap) {
    selection.runners = runners;
    selection.handicap = handicap;
    return selection;
}

Rules BestOdds() {
    Rules rules;
    rules.bestOdds = true;
    return rules;
}

Rules ByField() {
    Rules rules;
    rules.placeTermsByField = true;
    return rules;
}

using Kind = AppliedRule::Kind;

const std::vector<Published>& PublishedFigures() {
    static const std::vector<Published> rows{
        // allaboutbetting.co.uk/horse-racing/rule-4: £10 at 8/1, the favourite withdrawn at 3/1,
        // a 25p deduction: 10 x 8 x 0.75 + 10 = £70.
        {"EightToOneWithAThreeToOneWithdrawn",
         SlipOf("singles", "10", false, {Withdrawn(Leg("8/1"), {"3/1"})}),
         "70",
         {Kind::Rule4}},
        // juicestorm.com/archive/rule-4-deductions-at-bookmakers: £10 at 9/1, runners at 3/1
        // (25p) and 14/1 (5p) withdrawn, 30p in all: winnings of £63 and returns of £73.
        {"NineToOneWithTwoWithdrawn",
         SlipOf("singles", "10", false, {Withdrawn(Leg("9/1"), {"3/1", "14/1"})}),
         "73",
         {Kind::Rule4}},
        // A bookmaker's help page on Rule 4 for win bets, in decimal odds: £10 at 2.25, a runner at
        // 1.25 (1/4) withdrawn, an 80p deduction: winnings of £2.50 and returns of £12.50.
        {"DecimalOddsWithAQuarterWithdrawn",
         SlipOf("singles", "10", false,
                {Withdrawn(test::MakeSelection("2.25", Result::Won, PlaceTerms::Fifth, PriceFormat::Decimal),
                           {"1.25"})}),
         "12.5",
         {Kind::Rule4}},
        // Best odds guaranteed as sportinglife.com/free-bets/news/best-odds-guaranteed-starting-price/277
        // states it, paid at the better of the price taken and the SP: £10 taken at 3/1 returns
        // £50 at an SP of 4/1, and £40 at an SP of 2/1; £10 taken at 5/1 returns £90 at 8/1.
        {"TakenAtThreeToOneSpFourToOne",
         SlipOf("singles", "10", false, {WithSp(Leg("3/1"), "4/1")}, BestOdds()),
         "50",
         {Kind::BestOdds}},
        {"TakenAtThreeToOneSpTwoToOne",
         SlipOf("singles", "10", false, {WithSp(Leg("3/1"), "2/1")}, BestOdds()),
         "40",
         {}},
        {"TakenAtFiveToOneSpEightToOne",
         SlipOf("singles", "10", false, {WithSp(Leg("5/1"), "8/1")}, BestOdds()),
         "90",
         {Kind::BestOdds}},
        // The standard each-way table (thebetadviser.co.uk/guides/bookmaker-place-terms/): an
        // 8-runner handicap pays 1/5 the odds for 3 places, so £10 each way at 20/1 placed third
        // returns its place part, 10 x (20/5 + 1) = £50; a 6-runner race pays 1/4 for 2 places,
        // so £1 each way at 20/1, won, returns 21 + 6 = £27.
        {"EachWayInAnEightRunnerHandicapPlaced",
         SlipOf("singles", "10", true, {InField(Leg("20/1", Result::Placed), 8, true)}, ByField()),
         "50",
         {Kind::PlaceTerms}},
        {"EachWayInASixRunnerRaceWon",
         SlipOf("singles", "1", true, {InField(Leg("20/1"), 6, false)}, ByField()),
         "27",
         {Kind::PlaceTerms}},
        // In a race of 4 runners or fewer the place stake goes on the win at full odds: £10 each
        // way at 2/1, won, is £20 to win at 2/1, £60; placed second it returns nothing.
        {"EachWayInAFourRunnerRaceWon",
         SlipOf("singles", "10", true, {InField(Leg("2/1"), 4, false)}, ByField()),
         "60",
         {Kind::PlaceTerms}},
        {"EachWayInAFourRunnerRacePlaced",
         SlipOf("singles", "10", true, {InField(Leg("2/1", Result::Placed), 4, false)}, ByField()),
         "0",
         {Kind::PlaceTerms}},
    };
    return rows;
}

class PublishedFigure : public testing::TestWithParam<Published> {};

TEST_P(PublishedFigure, IsTheReturn) {
    const Published& row = GetParam();
    const Settlement settlement = Settle(row.slip);
    ASSERT_TRUE(settlement.problems.empty());
    EXPECT_EQ(settlement.money.returns, Amount(row.returns)) << settlement.money.returns.get_str();
    EXPECT_EQ(KindsOf(settlement), row.applied);
}

INSTANTIATE_TEST_SUITE_P(Rules, PublishedFigure, testing::ValuesIn(PublishedFigures()),
                         [](const testing::TestParamInfo<Published>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// The Rule 4 scale and the field's terms.

struct ScaleCase {
    const char* price;
    int pence;
    int penceReadingTheLargerDeduction;
};

TEST(Rule4Scale, GivesEachBandsDeductionAndPutsAPriceBetweenBandsInOneOfThem) {
    const ScaleCase cases[] = {
        {"1/10", 90, 90},
        {"1/9", 90, 90},
        {"2/17", 85, 85},
        {"2/11", 85, 85},
        {"1/5", 80, 80},
        {"1/4", 80, 80},
        {"2/7", 75, 75},
        {"3/10", 75, 75},
        {"1/3", 70, 70},
        {"2/5", 70, 70},
        {"4/9", 65, 65},
        {"8/15", 65, 65},
        {"4/7", 60, 60},
        {"8/13", 60, 60},
        {"4/6", 55, 55},
        {"4/5", 55, 55},
        {"5/6", 50, 50},
        {"20/21", 50, 50},
        {"1/1", 45, 45},
        {"6/5", 45, 45},
        {"5/4", 40, 40},
        {"6/4", 40, 40},
        {"13/8", 35, 35},
        {"7/4", 35, 35},
        {"15/8", 30, 30},
        {"9/4", 30, 30},
        {"5/2", 25, 25},
        {"3/1", 25, 25},
        {"10/3", 20, 20},
        {"4/1", 20, 20},
        {"9/2", 15, 15},
        {"11/2", 15, 15},
        {"6/1", 10, 10},
        {"9/1", 10, 10},
        {"10/1", 5, 5},
        {"14/1", 5, 5},
        {"29/2", 0, 0},
        {"100/1", 0, 0},
        // Between bands: 3.1/1 between 3/1 and 10/3; 0.115 between 1/9 and 2/17; 19/20 (0.95)
        // is within 20/21 to 5/6; 9.5/1 between 9/1 and 10/1.
        {"31/10", 20, 25},
        {"23/200", 85, 90},
        {"19/20", 50, 50},
        {"19/2", 5, 10},
    };
    for (const ScaleCase& row : cases) {
        const Exact fraction = *test::ReferenceFraction(row.price);
        EXPECT_EQ(Rule4ScalePence(fraction, BetweenBands::SmallerDeduction), row.pence) << row.price;
        EXPECT_EQ(Rule4ScalePence(fraction, BetweenBands::LargerDeduction),
                  row.penceReadingTheLargerDeduction)
            << row.price;
    }
}

TEST(Rule4Scale, SeveralWithdrawalsAreAddedThenWaivedOrCapped) {
    Rules rules;
    EXPECT_EQ(CombineRule4(30, rules).pence, 30);
    EXPECT_EQ(CombineRule4(110, rules).pence, 90);
    EXPECT_TRUE(CombineRule4(110, rules).capped());
    rules.rule4CapPence = 75;
    EXPECT_EQ(CombineRule4(80, rules).pence, 75);
    rules.rule4WaivedBelowPence = 10;
    EXPECT_EQ(CombineRule4(5, rules).pence, 0);
    EXPECT_TRUE(CombineRule4(5, rules).waived);
    EXPECT_EQ(CombineRule4(10, rules).pence, 10);
    EXPECT_FALSE(CombineRule4(0, rules).waived);
}

TEST(FieldTerms, FollowTheStandardEachWayTable) {
    struct Row {
        int runners;
        bool handicap;
        FieldTerms terms;
    };
    const Row rows[] = {
        {2, false, {{1, 1}, 1, true}},        {4, true, {{1, 1}, 1, true}},
        {5, false, {PlaceTerms::Quarter, 2}}, {7, true, {PlaceTerms::Quarter, 2}},
        {8, false, {PlaceTerms::Fifth, 3}},   {11, true, {PlaceTerms::Fifth, 3}},
        {12, false, {PlaceTerms::Fifth, 3}},  {12, true, {PlaceTerms::Quarter, 3}},
        {15, true, {PlaceTerms::Quarter, 3}}, {16, true, {PlaceTerms::Quarter, 4}},
        {30, false, {PlaceTerms::Fifth, 3}},  {30, true, {PlaceTerms::Quarter, 4}},
    };
    for (const Row& row : rows) {
        const FieldTerms terms = PlaceTermsByField(row.runners, row.handicap);
        EXPECT_EQ(terms.terms, row.terms.terms) << row.runners << (row.handicap ? " handicap" : "");
        EXPECT_EQ(terms.places, row.terms.places) << row.runners;
        EXPECT_EQ(terms.winOnly, row.terms.winOnly) << row.runners;
    }
}

TEST(FieldTerms, GivenTermsAndPlacesStillWin) {
    // Enhanced places: 1/5 for 4 places in an 8-runner race, fourth.
    Selection enhanced = InField(Leg("10/1", Result::Placed), 8, false);
    enhanced.places = 4;
    enhanced.terms = PlaceTerms::Fifth;
    enhanced.termsGiven = true;
    enhanced.deadHeat = DeadHeat{2, 4};
    const Settlement settlement = Settle(SlipOf("singles", "10", true, {enhanced}, ByField()));
    ASSERT_TRUE(settlement.problems.empty());
    // Half the place stake at 10/5 + 1: 15.
    EXPECT_EQ(settlement.money.returns, Amount("15"));
}

// ---------------------------------------------------------------------------------------
// Each rule alone and in pairs, against the plain settler: several slips, each settled under
// every rule and every pair of them.

struct RuleChange {
    const char* name;
    std::function<void(Slip&)> apply;
};

const std::vector<RuleChange>& RuleChanges() {
    static const std::vector<RuleChange> changes{
        {"BestOdds",
         [](Slip& slip) {
             slip.rules.bestOdds = true;
             slip.selections[0]->startingPrice = "9/2";
             slip.selections[1]->startingPrice = "1/2";
         }},
        {"Withdrawn",
         [](Slip& slip) {
             slip.selections[0]->withdrawn = {"5/2", "12/1"};
         }},
        {"WithdrawnShortPricesCappedAt75",
         [](Slip& slip) {
             slip.rules.rule4CapPence = 75;
             slip.selections[1]->withdrawn = {"4/6", "1/1"};
         }},
        {"FivePenceWaived",
         [](Slip& slip) {
             slip.rules.rule4WaivedBelowPence = 10;
             slip.selections[2]->withdrawn = {"12/1"};
         }},
        {"ByField",
         [](Slip& slip) {
             slip.rules.placeTermsByField = true;
             slip.selections[0]->runners = 6;
             slip.selections[1]->runners = 16;
             slip.selections[1]->handicap = true;
             slip.selections[2]->runners = 3;
         }},
        {"DoubleOddsForALoneWinner",
         [](Slip& slip) {
             for (LuckyBonus& bonus : slip.rules.luckyBonuses)
                 bonus.oneWinner = Ratio{2, 1};
         }},
        {"TenPercentForAllWinners",
         [](Slip& slip) {
             for (LuckyBonus& bonus : slip.rules.luckyBonuses)
                 bonus.allWinnersPercent = Ratio{10, 1};
         }},
        {"VoidsDoNotCancel",
         [](Slip& slip) {
             slip.rules.bonusVoidCancels = false;
             for (LuckyBonus& bonus : slip.rules.luckyBonuses) {
                 bonus.oneWinner = Ratio{3, 2};
                 bonus.allWinnersPercent = Ratio{25, 2};
             }
         }},
        {"MaxPayout", [](Slip& slip) { slip.rules.maxPayout = "40.50"; }},
        {"FreeBet", [](Slip& slip) { slip.freeBet = true; }},
    };
    return changes;
}

struct BaseSlip {
    const char* name;
    std::function<Slip()> make;
};

const std::vector<BaseSlip>& BaseSlips() {
    static const std::vector<BaseSlip> slips{
        {"Lucky15EachWayOneWinner",
         [] {
             return SlipOf("lucky15", "1", true,
                           {Leg("4/1"), Leg("2/1", Result::Placed), Leg("7/2", Result::Lost),
                            Leg("1/1", Result::Lost)});
         }},
        {"Lucky15AllWinners",
         [] {
             return SlipOf("lucky15", "0.50", false, {Leg("4/1"), Leg("2/1"), Leg("5/4"), Leg("11/10")});
         }},
        {"Lucky31WithAVoid",
         [] {
             return SlipOf("lucky31", "1", true,
                           {Leg("6/1"), Leg("5/2"), Leg("3/1", Result::Void), Leg("9/4"), Leg("evs")});
         }},
        {"YankeeEachWayMixed",
         [] {
             return SlipOf("yankee", "2", true,
                           {Leg("11/4"), Leg("6/4"), Leg("5/1", Result::Placed), Leg("9/1", Result::Placed)});
         }},
        {"TrebleEachWayWithADeadHeat",
         [] {
             Selection heat = Leg("8/1");
             heat.deadHeat = DeadHeat{2, 1};
             heat.places = 3;
             return SlipOf("accumulator", "5", true, {Leg("5/2"), Leg("6/4"), heat});
         }},
    };
    return slips;
}

TEST(RulesAloneAndInPairs, SettleAsThePlainSettlerDoes) {
    const std::vector<RuleChange>& changes = RuleChanges();
    for (const BaseSlip& base : BaseSlips()) {
        for (std::size_t i = 0; i < changes.size(); ++i) {
            for (std::size_t j = i; j < changes.size(); ++j) {
                Slip slip = base.make();
                changes[i].apply(slip);
                if (j != i)
                    changes[j].apply(slip);
                const Settlement settlement = Settle(slip);
                const std::string name = std::string(base.name) + " with " + changes[i].name +
                                         (j != i ? std::string(" and ") + changes[j].name : "");
                ASSERT_TRUE(settlement.problems.empty()) << name;
                ASSERT_TRUE(settlement.moneyKnown) << name;
                EXPECT_EQ(settlement.money.returns, test::ReferenceReturns(slip))
                    << name << ": " << settlement.money.returns.get_str();
                EXPECT_EQ(settlement.money.profit, settlement.money.returns - settlement.money.outlay)
                    << name;
            }
        }
    }
}

// Without any rule the slips settle as the plain settler does too, and say no rule.
TEST(RulesAloneAndInPairs, AtTheirDefaultsChangeNothing) {
    for (const BaseSlip& base : BaseSlips()) {
        const Settlement settlement = Settle(base.make());
        EXPECT_EQ(settlement.money.returns, test::ReferenceReturns(base.make())) << base.name;
        EXPECT_TRUE(settlement.rulesApplied.empty()) << base.name;
    }
}

// ---------------------------------------------------------------------------------------
// What the settlement says of the rules, and what the report's tables hold.

TEST(LoneWinnerBonus, PaysTheWinSingleAtTheMultipleInTheTableAndTheMoney) {
    Slip slip =
        SlipOf("lucky15", "1", false,
               {Leg("2/1", Result::Lost), Leg("5/1"), Leg("3/1", Result::Lost), Leg("4/1", Result::Lost)});
    slip.rules.luckyBonuses[0].oneWinner = Ratio{2, 1};
    const Settlement settlement = Settle(slip);
    ASSERT_EQ(settlement.rulesApplied.size(), 1u);
    const AppliedRule& rule = settlement.rulesApplied.front();
    EXPECT_EQ(rule.kind, Kind::OneWinnerBonus);
    EXPECT_EQ(rule.selection, 2);
    EXPECT_EQ(rule.amount, Amount("5"));
    // The one line that returns: the single at 10/1.
    EXPECT_EQ(settlement.win.written[0], 1);
    EXPECT_EQ(settlement.tables.table(Pass::Win, 1)[0], 11.0);
    EXPECT_EQ(settlement.win.total, 11.0);
    EXPECT_EQ(settlement.money.returns, Amount("11"));
}

TEST(AllWinnersBonus, AddsItsShareOfTheWinPartsWinnings) {
    Slip slip = SlipOf("lucky15", "1", true, {Leg("1/1"), Leg("1/1"), Leg("1/1"), Leg("1/1")});
    slip.rules.luckyBonuses[0].allWinnersPercent = Ratio{10, 1};
    const Settlement settlement = Settle(slip);
    // The win part: 4 x 2 + 6 x 4 + 4 x 8 + 16 = 80 returned on 15 staked: 65 won, 6.50 added.
    ASSERT_EQ(KindsOf(settlement), std::vector{Kind::AllWinnersBonus});
    EXPECT_EQ(settlement.rulesApplied.front().amount, Amount("6.5"));
    EXPECT_EQ(settlement.money.returns, settlement.money.win + settlement.money.place + Amount("6.5"));
}

TEST(Bonuses, AreCancelledByAVoidUnlessTheRulesSayNot) {
    Slip slip = SlipOf("lucky15", "1", false,
                       {Leg("2/1", Result::Lost), Leg("5/1"), Leg("nr"), Leg("4/1", Result::Lost)});
    slip.rules.luckyBonuses[0].oneWinner = Ratio{2, 1};
    EXPECT_TRUE(Settle(slip).rulesApplied.empty());
    slip.rules.bonusVoidCancels = false;
    EXPECT_EQ(KindsOf(Settle(slip)), std::vector{Kind::OneWinnerBonus});
    // A bet that takes no bonus.
    slip.bet = FindBet("yankee");
    EXPECT_TRUE(Settle(slip).rulesApplied.empty());
}

TEST(MaxPayout, CapsTheWinningsAndGivesTheStakeBack) {
    Slip slip = SlipOf("singles", "10", false, {Leg("100/1")});
    slip.rules.maxPayout = "500.00";
    const Settlement settlement = Settle(slip);
    ASSERT_EQ(KindsOf(settlement), std::vector{Kind::MaxPayout});
    EXPECT_EQ(settlement.money.returns, Amount("510"));
    EXPECT_EQ(settlement.money.profit, Amount("500"));
    EXPECT_EQ(settlement.rulesApplied.front().amount, Amount("500"));
    // Winnings under the cap are not touched.
    slip.rules.maxPayout = "1000";
    EXPECT_TRUE(Settle(slip).rulesApplied.empty());
}

TEST(Rule4FromWithdrawn, SaysTheDeductionItTookAndItsCapOrWaiver) {
    Slip slip = SlipOf("singles", "10", false, {Withdrawn(Leg("8/1"), {"1/3", "1/2", "evs"})});
    const Settlement capped = Settle(slip);
    ASSERT_EQ(capped.rulesApplied.size(), 1u);
    // 70 + 65 + 45 = 180, capped at 90.
    EXPECT_EQ(capped.rulesApplied.front().rule4.total, 180);
    EXPECT_EQ(capped.rulesApplied.front().rule4.pence, 90);
    EXPECT_TRUE(capped.rulesApplied.front().rule4.capped());
    EXPECT_EQ(capped.money.returns, Amount("18"));

    slip.selections[0]->withdrawn = {"12/1"};
    slip.rules.rule4WaivedBelowPence = 10;
    const Settlement waived = Settle(slip);
    EXPECT_TRUE(waived.rulesApplied.front().rule4.waived);
    EXPECT_EQ(waived.money.returns, Amount("90"));
}

TEST(Rule4Given, IsCappedByTheRulesAndSaidOnlyWhenTheyChangeIt) {
    Selection given = Leg("4/1");
    given.rule4Pence = 80;
    Slip slip = SlipOf("singles", "10", false, {given});
    EXPECT_TRUE(Settle(slip).rulesApplied.empty());
    slip.rules.rule4CapPence = 75;
    const Settlement settlement = Settle(slip);
    EXPECT_EQ(KindsOf(settlement), std::vector{Kind::Rule4});
    EXPECT_EQ(settlement.money.returns, Amount("20"));
}

TEST(BestOdds, TakesTheSpOnlyWithTheRuleAndAppliesRule4ToThePricePaid) {
    Selection leg = WithSp(Withdrawn(Leg("3/1"), {"4/1"}), "6/1");
    Slip slip = SlipOf("singles", "10", false, {leg});
    // Without best odds the SP is read but not paid: 3/1 less 20p.
    EXPECT_EQ(Settle(slip).money.returns, Amount("34"));
    slip.rules.bestOdds = true;
    const Settlement settlement = Settle(slip);
    EXPECT_EQ(settlement.money.returns, Amount("58"));
    EXPECT_EQ(KindsOf(settlement), (std::vector{Kind::Rule4, Kind::BestOdds}));
}

// ---------------------------------------------------------------------------------------
// What the rules' values cannot be.

struct RuleProblem {
    const char* name;
    std::function<void(Slip&)> apply;
    Problem problem;
};

std::ostream& operator<<(std::ostream& out, const RuleProblem& row) {
    return out << row.name;
}

class RuleProblems : public testing::TestWithParam<RuleProblem> {};

TEST_P(RuleProblems, StopTheSettlement) {
    Slip slip = SlipOf("doubles", "1", true, {Leg("2/1"), Leg("3/1")});
    GetParam().apply(slip);
    const Settlement settlement = Settle(slip);
    EXPECT_EQ(settlement.problems, std::vector{GetParam().problem});
    EXPECT_FALSE(settlement.moneyKnown);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RuleProblems,
    testing::Values(RuleProblem{"OneRunner",
                                [](Slip& slip) { slip.selections[1]->runners = 1; },
                                {2, Field::Runners, Rule::OutOfRange}},
                    RuleProblem{"WithdrawnAndRule4",
                                [](Slip& slip) {
                                    slip.selections[0]->rule4Pence = 10;
                                    slip.selections[0]->withdrawn = {"3/1"};
                                },
                                {1, Field::Withdrawn, Rule::GivenWithRule4}},
                    RuleProblem{"WithdrawnUnreadable",
                                [](Slip& slip) {
                                    slip.selections[1]->withdrawn = {"3/1", "three"};
                                },
                                {2, Field::Withdrawn, Rule::Unreadable, 2}},
                    RuleProblem{"WithdrawnNonRunner",
                                [](Slip& slip) { slip.selections[0]->withdrawn = {"nr"}; },
                                {1, Field::Withdrawn, Rule::Unreadable, 1}},
                    RuleProblem{"SpUnreadable",
                                [](Slip& slip) { slip.selections[0]->startingPrice = "4/0"; },
                                {1, Field::StartingPrice, Rule::Unreadable}},
                    RuleProblem{"SpDecimalBelowOne",
                                [](Slip& slip) {
                                    slip.selections[0]->format = PriceFormat::Decimal;
                                    slip.selections[0]->price = "3.0";
                                    slip.selections[0]->startingPrice = "0.5";
                                },
                                {1, Field::StartingPrice, Rule::BelowOne}},
                    RuleProblem{"MaxPayoutUnreadable",
                                [](Slip& slip) { slip.rules.maxPayout = "lots"; },
                                {0, Field::MaxPayout, Rule::Unreadable}},
                    RuleProblem{"MaxPayoutNegative",
                                [](Slip& slip) { slip.rules.maxPayout = "-1"; },
                                {0, Field::MaxPayout, Rule::OutOfRange}}),
    [](const testing::TestParamInfo<RuleProblem>& info) { return info.param.name; });

} // namespace
} // namespace tallimo
