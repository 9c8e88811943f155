#include "report/ExplanationText.h"

#include "engine/Bets.h"
#include "tests/support/WorkedExample.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallimo {
namespace {

// £10 each way at 7/4, 1/5 the odds for 3 places, a 35p Rule 4, won.
Slip SevenToFour() {
    Slip slip;
    slip.stake = "10";
    slip.mode = Mode::EachWay;
    slip.bet = FindBet("singles");
    Selection& leg = slip.selections[0].emplace();
    leg.price = "7/4";
    leg.rule4Pence = 35;
    return slip;
}

TEST(ExplanationLines, SayThePaidAmountAndEachSetThatPaysIt) {
    const Explanation explanation = ExplainPayout(SevenToFour(), Exact(3364, 100), 2);
    const std::vector<std::string> lines = ExplanationLines(explanation, test::PoundsRegion());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Paid: £33.64");
    EXPECT_EQ(lines[1], "£33.64 is this slip with the fractions of a penny dropped from each part (rounding "
                        "each part down).");
}

TEST(ExplanationLines, WithoutAMatchGiveTheClosestAndHowFarEachIs) {
    Slip slip = SevenToFour();
    slip.mode = Mode::WinOnly;
    const Explanation explanation = ExplainPayout(slip, Exact(20), 2);
    const std::vector<std::string> lines = ExplanationLines(explanation, test::PoundsRegion());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "No convention, alone or with another, pays that amount; the closest:");
    // 10 x 1.75 x 0.65 + 10 = 21.375: 21.37 rounded down, 21.38 as written; without the Rule 4
    // as a free bet, 17.50.
    EXPECT_EQ(lines[2],
              "£21.37, £1.37 more than was paid, is this slip with the fractions of a penny dropped "
              "(rounding down).");
    EXPECT_EQ(lines[3], "£21.38, £1.38 more than was paid, is this slip as written.");
    EXPECT_EQ(lines[4],
              "£17.50, £2.50 less than was paid, is this slip without its Rule 4 deductions and as a free "
              "bet, its stake not returned (no Rule 4, a free bet).");
}

TEST(ConventionNames, AreStableAndJoinedForCsv) {
    ConventionSet pair;
    pair.items = {Convention::RoundingDownEachPart, Convention::FreeBet};
    pair.count = 2;
    EXPECT_EQ(JoinedNames(pair), "rounding=down-each-part+free_bet=true");
    EXPECT_EQ(JoinedNames(ConventionSet{}), "as-written");
    ConventionSet places;
    places.items[0] = Convention::Places;
    places.count = 1;
    places.places = 4;
    EXPECT_EQ(JoinedNames(places), "places=4");
}

TEST(PendingLine, GivesTheRangeAndTheReturnsIfAllWin) {
    PendingRange range;
    range.selections = 2;
    range.least = Exact(4);
    range.most = Exact(12305, 200);
    range.allWin = Exact(12305, 200);
    EXPECT_EQ(PendingLine(range, test::PoundsRegion(), Rounding::Nearest),
              "Still to run: 2 selections. Returns from £4.00 to £61.53; £61.53 if all win.");
    range.selections = 1;
    EXPECT_EQ(PendingLine(range, test::PoundsRegion(), Rounding::Down),
              "Still to run: 1 selection. Returns from £4.00 to £61.52; £61.52 if all win.");
}

} // namespace
} // namespace tallimo
