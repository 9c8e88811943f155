#include "engine/Explain.h"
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
#include <vector>

namespace tallimo {
namespace {

Selection Leg(std::string price, Result result = Result::Won, PlaceTerms terms = PlaceTerms::Fifth) {
    return test::MakeSelection(std::move(price), result, terms);
}

Slip SlipOf(const char* bet, const char* stake, bool eachWay, const std::vector<Selection>& legs) {
    Slip slip;
    slip.stake = stake;
    slip.mode = eachWay ? Mode::EachWay : Mode::WinOnly;
    slip.bet = FindBet(bet);
    for (std::size_t i = 0; i < legs.size(); ++i)
        slip.selections[i] = legs[i];
    return slip;
}

bool Lists(const std::vector<ExplainedReturns>& list, const ConventionSet& set) {
    return std::ranges::any_of(list,
                               [&](const ExplainedReturns& returns) { return returns.conventions == set; });
}

ConventionSet Set(std::initializer_list<Convention> conventions, int places = 0) {
    ConventionSet set;
    for (const Convention convention : conventions)
        set.items[set.count++] = convention;
    set.places = places;
    return set;
}

// The amount the slip pays under the set, in pence, shown as the set shows it.
Exact PaidUnder(const Slip& slip, const ConventionSet& set) {
    const Settlement settlement = Settle(WithConventions(slip, set));
    EXPECT_TRUE(settlement.problems.empty());
    const ExactMoney& money = settlement.money;
    mpz_class pence;
    if (set.contains(Convention::RoundingDownEachPart))
        pence = RoundToUnits(money.win, 2, Rounding::Down) + RoundToUnits(money.place, 2, Rounding::Down);
    else
        pence = RoundToUnits(money.returns, 2,
                             set.contains(Convention::RoundingDown) ? Rounding::Down : slip.rounding);
    return Exact(pence, 100);
}

// ---------------------------------------------------------------------------------------
// Each convention, and a pair: the slip settled under it pays an amount, and explaining that
// amount on the slip as written lists it among the matches.

struct ConventionCase {
    const char* name;
    std::function<Slip()> slip;
    ConventionSet set;
};

std::ostream& operator<<(std::ostream& out, const ConventionCase& row) {
    return out << row.name;
}

Slip SevenToFourEachWayWithRule4() {
    Selection leg = Leg("7/4");
    leg.rule4Pence = 35;
    leg.places = 3;
    return SlipOf("singles", "10", true, {leg});
}

Slip YankeeEachWay() {
    return SlipOf(
        "yankee", "1", true,
        {Leg("11/8"), Leg("7/2", Result::Placed), Leg("9/4"), Leg("13/8", Result::Won, PlaceTerms::Quarter)});
}

const std::vector<ConventionCase>& ConventionCases() {
    static const std::vector<ConventionCase> cases{
        {"RoundingDown", [] { return SlipOf("singles", "0.50", false, {Leg("21/20")}); },
         Set({Convention::RoundingDown})},
        {"RoundingDownEachPart", SevenToFourEachWayWithRule4, Set({Convention::RoundingDownEachPart})},
        {"NoRule4", SevenToFourEachWayWithRule4, Set({Convention::NoRule4})},
        {"Rule4WinOnly", SevenToFourEachWayWithRule4, Set({Convention::Rule4WinOnly})},
        {"AllEachWay", YankeeEachWay, Set({Convention::AllEachWay})},
        {"FreeBet", [] { return SlipOf("singles", "25", false, {Leg("2/1")}); }, Set({Convention::FreeBet})},
        {"PriceReadAsDecimal",
         [] {
             return SlipOf("doubles", "2", false, {Leg("2.50"), Leg("3/1")});
         },
         Set({Convention::PriceReadAsDecimal})},
        {"PaidAtSp",
         [] {
             Selection leg = Leg("5/1");
             leg.startingPrice = "7/2";
             return SlipOf("singles", "10", false, {leg});
         },
         Set({Convention::PaidAtSp})},
        {"TermsQuarter", YankeeEachWay, Set({Convention::TermsQuarter})},
        {"TermsFifth", YankeeEachWay, Set({Convention::TermsFifth})},
        {"OnePlaceMore",
         [] {
             Selection leg = Leg("12/1", Result::Placed);
             leg.places = 3;
             leg.deadHeat = DeadHeat{2, 3};
             return SlipOf("singles", "10", true, {leg});
         },
         Set({Convention::Places}, 4)},
        {"NoBonus",
         [] {
             Slip slip = SlipOf(
                 "lucky15", "1", false,
                 {Leg("6/1"), Leg("2/1", Result::Lost), Leg("3/1", Result::Lost), Leg("4/1", Result::Lost)});
             slip.rules.luckyBonuses[0].oneWinner = Ratio{2, 1};
             return slip;
         },
         Set({Convention::NoBonus})},
        {"NoDeadHeat",
         [] {
             Selection leg = Leg("8/1");
             leg.deadHeat = DeadHeat{2, 1};
             return SlipOf("singles", "5", false, {leg});
         },
         Set({Convention::NoDeadHeat})},
        {"FreeBetAndTermsQuarter", YankeeEachWay, Set({Convention::FreeBet, Convention::TermsQuarter})},
        {"FreeBetRoundedDownEachPart", SevenToFourEachWayWithRule4,
         Set({Convention::RoundingDownEachPart, Convention::FreeBet})},
    };
    return cases;
}

class EveryConvention : public testing::TestWithParam<ConventionCase> {};

TEST_P(EveryConvention, ExplainsTheAmountItPays) {
    const ConventionCase& row = GetParam();
    const Slip slip = row.slip();
    const Exact paid = PaidUnder(slip, row.set);
    const Explanation explanation = ExplainPayout(slip, paid, 2);
    ASSERT_TRUE(explanation.problems.empty());
    EXPECT_TRUE(Lists(explanation.matches, row.set)) << "paid " << paid.get_str();
    EXPECT_TRUE(explanation.closest.empty());
    // Fewest conventions first.
    for (std::size_t i = 1; i < explanation.matches.size(); ++i)
        EXPECT_LE(explanation.matches[i - 1].conventions.count, explanation.matches[i].conventions.count);
}

INSTANTIATE_TEST_SUITE_P(Explain, EveryConvention, testing::ValuesIn(ConventionCases()),
                         [](const testing::TestParamInfo<ConventionCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Published cases.

TEST(ExplainPayout, SevenToFourEachWayWithA35pRule4) {
    // £10 each way at 7/4, 1/5 the odds for 3 places, a 35p Rule 4, won: the win part 21.375
    // and the place part 12.275, 33.65 in all, as published; 33.64 is each part rounded down on
    // its own, 21.37 + 12.27.
    const Slip slip = SevenToFourEachWayWithRule4();
    const Explanation asPublished = ExplainPayout(slip, test::ReferenceDecimal("33.65"), 2);
    ASSERT_FALSE(asPublished.matches.empty());
    EXPECT_EQ(asPublished.matches.front().conventions, ConventionSet{});
    EXPECT_EQ(asPublished.asWritten.shown, 3365);

    const Explanation eachPartDown = ExplainPayout(slip, test::ReferenceDecimal("33.64"), 2);
    EXPECT_FALSE(Lists(eachPartDown.matches, ConventionSet{}));
    ASSERT_FALSE(eachPartDown.matches.empty());
    EXPECT_EQ(eachPartDown.matches.front().conventions, Set({Convention::RoundingDownEachPart}));
}

TEST(ExplainPayout, TwentyFivePoundsAtTwoToOnePaidFiftyIsAFreeBet) {
    const Slip slip = SlipOf("singles", "25", false, {Leg("2/1")});
    const Explanation explanation = ExplainPayout(slip, Exact(50), 2);
    ASSERT_FALSE(explanation.matches.empty());
    EXPECT_EQ(explanation.matches.front().conventions, Set({Convention::FreeBet}));
}

TEST(ExplainPayout, WithoutAMatchGivesTheThreeClosest) {
    const Slip slip = SlipOf("singles", "10", true, {Leg("3/1")});
    const Explanation explanation = ExplainPayout(slip, test::ReferenceDecimal("58.00"), 2);
    EXPECT_TRUE(explanation.matches.empty());
    ASSERT_EQ(explanation.closest.size(), 3u);
    // 40.00 + 16.00 as written is £2 under; at 1/4 the odds a place, 57.50, 50p under, the
    // closest. Rounding down changes nothing of these whole pennies, and is left out.
    EXPECT_EQ(explanation.closest.front().conventions, Set({Convention::TermsQuarter}));
    EXPECT_EQ(explanation.closest.front().difference, -50);
    EXPECT_EQ(explanation.closest[1].conventions, ConventionSet{});
    EXPECT_EQ(explanation.closest[1].difference, -200);
    for (std::size_t i = 1; i < explanation.closest.size(); ++i)
        EXPECT_LE(abs(explanation.closest[i - 1].difference), abs(explanation.closest[i].difference));
}

TEST(PossibleConventions, AreOnlyThoseTheSlipsFieldsMakePossible) {
    const std::vector<ConventionSet> sets = PossibleConventions(SlipOf("singles", "1", false, {Leg("3/1")}));
    // A win single at a fraction: rounded down, or a free bet, or both.
    EXPECT_EQ(sets, (std::vector{Set({Convention::RoundingDown}), Set({Convention::FreeBet}),
                                 Set({Convention::RoundingDown, Convention::FreeBet})}));
}

// ---------------------------------------------------------------------------------------
// Slips still running: the range against every outcome settled one by one here.

struct PendingCase {
    const char* name;
    std::function<Slip()> slip;
};

std::ostream& operator<<(std::ostream& out, const PendingCase& row) {
    return out << row.name;
}

class PendingSlips : public testing::TestWithParam<PendingCase> {};

TEST_P(PendingSlips, RangeOverEveryOutcome) {
    const Slip slip = GetParam().slip();
    const std::optional<PendingRange> range = SettlePending(slip);
    ASSERT_TRUE(range);
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < slip.selections.size(); ++i) {
        if (slip.selections[i] && slip.selections[i]->result == Result::Pending)
            pending.push_back(i);
    }
    EXPECT_EQ(range->selections, static_cast<int>(pending.size()));
    const std::vector<Result> outcomes = slip.eachWay()
                                             ? std::vector{Result::Won, Result::Placed, Result::Lost}
                                             : std::vector{Result::Won, Result::Lost};
    std::optional<Exact> least;
    std::optional<Exact> most;
    std::size_t combinations = 1;
    for (std::size_t j = 0; j < pending.size(); ++j)
        combinations *= outcomes.size();
    for (std::size_t code = 0; code < combinations; ++code) {
        Slip outcome = slip;
        std::size_t rest = code;
        for (const std::size_t i : pending) {
            outcome.selections[i]->result = outcomes[rest % outcomes.size()];
            rest /= outcomes.size();
        }
        const Exact returns = test::ReferenceReturns(outcome);
        least = least ? std::min(*least, returns) : returns;
        most = most ? std::max(*most, returns) : returns;
    }
    Slip allWin = slip;
    for (const std::size_t i : pending)
        allWin.selections[i]->result = Result::Won;
    EXPECT_EQ(range->least, *least);
    EXPECT_EQ(range->most, *most);
    EXPECT_EQ(range->allWin, test::ReferenceReturns(allWin));
}

INSTANTIATE_TEST_SUITE_P(
    Explain, PendingSlips,
    testing::Values(PendingCase{"YankeeTwoToRun",
                                [] {
                                    return SlipOf("yankee", "1", false,
                                                  {Leg("2/1"), Leg("5/2", Result::Pending), Leg("6/4"),
                                                   Leg("9/1", Result::Pending)});
                                }},
                    PendingCase{"Lucky15EachWayWithAVoidAndARule4",
                                [] {
                                    Selection rule4 = Leg("7/2", Result::Pending);
                                    rule4.rule4Pence = 25;
                                    return SlipOf("lucky15", "0.50", true,
                                                  {Leg("4/1", Result::Void), rule4,
                                                   Leg("11/10", Result::Placed),
                                                   Leg("8/1", Result::Pending)});
                                }},
                    PendingCase{"Lucky15WithABonusAllToRun",
                                [] {
                                    Slip slip =
                                        SlipOf("lucky15", "1", false,
                                               {Leg("2/1", Result::Pending), Leg("20/1", Result::Pending),
                                                Leg("1/10", Result::Pending), Leg("3/1", Result::Pending)});
                                    slip.rules.luckyBonuses[0].oneWinner = Ratio{5, 1};
                                    return slip;
                                }}),
    [](const testing::TestParamInfo<PendingCase>& info) { return info.param.name; });

TEST(PendingSlips, SettleThePendingAsLosersForTheReturnsSoFar) {
    const Slip slip = SlipOf("doubles", "1", false, {Leg("2/1"), Leg("5/2", Result::Pending), Leg("1/1")});
    const Settlement settlement = Settle(slip);
    ASSERT_TRUE(settlement.problems.empty());
    EXPECT_EQ(settlement.money.returns, Exact(6));
    EXPECT_FALSE(SettlePending(SlipOf("singles", "1", false, {Leg("2/1")})));
}

} // namespace
} // namespace tallimo
