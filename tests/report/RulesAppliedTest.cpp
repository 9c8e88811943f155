#include "report/RulesApplied.h"

#include "engine/Bets.h"
#include "engine/Settle.h"
#include "report/PlainTextView.h"
#include "tests/support/WorkedExample.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tallimo {
namespace {

Selection Leg(std::string price, Result result = Result::Won) {
    Selection selection;
    selection.price = std::move(price);
    selection.result = result;
    return selection;
}

struct Worded {
    const char* name;
    std::function<Slip()> slip;
    std::vector<std::string> lines;
};

std::ostream& operator<<(std::ostream& out, const Worded& row) {
    return out << row.name;
}

Slip Single(Selection leg, bool eachWay = false) {
    Slip slip;
    slip.stake = "10";
    slip.bet = FindBet("singles");
    slip.mode = eachWay ? Mode::EachWay : Mode::WinOnly;
    slip.selections[0] = std::move(leg);
    return slip;
}

const std::vector<Worded>& WordedRules() {
    static const std::vector<Worded> rows{
        {"Rule4FromOneWithdrawn",
         [] {
             Selection leg = Leg("8/1");
             leg.withdrawn = {"3/1"};
             return Single(leg);
         },
         {"Rule 4: selection 1, 25p (3/1 withdrawn)"}},
        {"Rule4FromSeveralCapped",
         [] {
             Selection leg = Leg("8/1");
             leg.withdrawn = {"1/3", "1/2", "1/1"};
             return Single(leg);
         },
         {"Rule 4: selection 1, 90p, capped from 180p (1/3, 1/2, 1/1 withdrawn)"}},
        {"Rule4Waived",
         [] {
             Selection leg = Leg("8/1");
             leg.withdrawn = {"12/1"};
             Slip slip = Single(leg);
             slip.rules.rule4WaivedBelowPence = 10;
             return slip;
         },
         {"Rule 4: selection 1, 5p waived (12/1 withdrawn)"}},
        {"Rule4GivenAndCapped",
         [] {
             Selection leg = Leg("8/1");
             leg.rule4Pence = 82.5;
             Slip slip = Single(leg);
             slip.rules.rule4CapPence = 75;
             return slip;
         },
         {"Rule 4: selection 1, 75p, capped from 82.5p"}},
        {"BestOdds",
         [] {
             Selection leg = Leg("3/1");
             leg.startingPrice = "4/1";
             Slip slip = Single(leg);
             slip.rules.bestOdds = true;
             return slip;
         },
         {"Best odds: selection 1 paid at the SP 4/1"}},
        {"PlaceTermsOfAHandicap",
         [] {
             Selection leg = Leg("20/1", Result::Placed);
             leg.runners = 16;
             leg.handicap = true;
             Slip slip = Single(leg, true);
             slip.rules.placeTermsByField = true;
             return slip;
         },
         {"Place terms: selection 1, 1/4 the odds for 4 places (16 runners, a handicap)"}},
        {"PlaceTermsOfASmallField",
         [] {
             Selection leg = Leg("2/1");
             leg.runners = 4;
             Slip slip = Single(leg, true);
             slip.rules.placeTermsByField = true;
             return slip;
         },
         {"Place terms: selection 1, win only, the place part on the win at full odds (4 runners)"}},
        {"LoneWinnerAndCap",
         [] {
             Slip slip;
             slip.stake = "200";
             slip.bet = FindBet("lucky15");
             slip.selections[0] = Leg("2/1", Result::Lost);
             slip.selections[1] = Leg("2/1", Result::Lost);
             slip.selections[2] = Leg("50/1");
             slip.selections[3] = Leg("2/1", Result::Lost);
             slip.rules.luckyBonuses[0].oneWinner = Ratio{2, 1};
             slip.rules.maxPayout = "10000";
             return slip;
         },
         {"Bonus: double odds on the lone winner (selection 3)",
          "Capped at the maximum payout of £10,000.00"}},
        {"OddMultipleOnTheLoneWinner",
         [] {
             Slip slip;
             slip.stake = "1";
             slip.bet = FindBet("lucky15");
             slip.selections[0] = Leg("2/1", Result::Lost);
             slip.selections[1] = Leg("2/1");
             slip.selections[2] = Leg("2/1", Result::Lost);
             slip.selections[3] = Leg("2/1", Result::Lost);
             slip.rules.luckyBonuses[0].oneWinner = Ratio{3, 2};
             return slip;
         },
         {"Bonus: 1.5 times the odds on the lone winner (selection 2)"}},
        {"AllWinners",
         [] {
             Slip slip;
             slip.stake = "1";
             slip.bet = FindBet("lucky15");
             for (std::size_t i = 0; i < 4; ++i)
                 slip.selections[i] = Leg("1/1");
             slip.rules.luckyBonuses[0].allWinnersPercent = Ratio{10, 1};
             return slip;
         },
         {"Bonus: 10% of the win part's winnings for all winners, £6.50"}},
    };
    return rows;
}

class WordedRulesApplied : public testing::TestWithParam<Worded> {};

TEST_P(WordedRulesApplied, SayEachRuleThatChangedTheSettlement) {
    const Slip slip = GetParam().slip();
    const Settlement settlement = Settle(slip);
    ASSERT_TRUE(settlement.problems.empty());
    EXPECT_EQ(RulesAppliedLines(settlement, slip, test::PoundsRegion()), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Report, WordedRulesApplied, testing::ValuesIn(WordedRules()),
                         [](const testing::TestParamInfo<Worded>& info) { return info.param.name; });

TEST(RulesApplied, FollowTheReportAsBlackLinesAndAddNothingWithoutARule) {
    Selection leg = Leg("8/1");
    leg.withdrawn = {"3/1"};
    const Slip slip = Single(leg);
    const Settlement settlement = Settle(slip);
    PlainTextView view;
    view.appendLine("RETURNS");
    AppendRulesApplied(view, settlement, slip, test::PoundsRegion());
    ASSERT_EQ(view.document().paragraphs.size(), 2u);
    const Paragraph& line = view.document().paragraphs.back();
    EXPECT_EQ(line.text(), "Rule 4: selection 1, 25p (3/1 withdrawn)");
    ASSERT_FALSE(line.runs.empty());
    EXPECT_EQ(line.runs.front().format.colour, kBlack);

    const Slip plain = Single(Leg("8/1"));
    PlainTextView untouched;
    AppendRulesApplied(untouched, Settle(plain), plain, test::PoundsRegion());
    EXPECT_TRUE(untouched.document().paragraphs.empty());
}

} // namespace
} // namespace tallimo
