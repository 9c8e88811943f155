// The range of a slip still running against every outcome of its pending selections settled
// one by one: the least and the most returns, and those with every one a winner.
#include "engine/Bets.h"
#include "engine/Explain.h"
#include "engine/Settle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tallimo {
namespace {

struct PendingSlip {
    const char* name;
    const char* bet;
    std::vector<std::string> prices;
    Mode mode = Mode::EachWay;
    EachWayRule rule = EachWayRule::WinAndPlace;
    bool freeBet = false;
    std::string maxPayout{};
    // With a lucky bet: the percentage added when every selection wins, and the multiple of
    // a lone winner's odds.
    std::optional<Ratio> allWinners{};
    std::optional<Ratio> oneWinner{};
    // The first selection's result, the others pending.
    Result settled = Result::Won;
};

void PrintTo(const PendingSlip& slip, std::ostream* out) {
    *out << slip.name;
}

// The slip, its first selection settled and the others pending.
Slip SlipOf(const PendingSlip& pending) {
    Slip slip;
    slip.stake = "0.37";
    slip.bet = FindBet(pending.bet);
    slip.mode = pending.mode;
    slip.eachWayRule = pending.rule;
    slip.freeBet = pending.freeBet;
    slip.rules.maxPayout = pending.maxPayout;
    for (LuckyBonus& bonus : slip.rules.luckyBonuses) {
        bonus.allWinnersPercent = pending.allWinners;
        bonus.oneWinner = pending.oneWinner;
    }
    for (std::size_t i = 0; i < pending.prices.size(); ++i) {
        Selection& selection = slip.selections[i].emplace();
        selection.price = pending.prices[i];
        selection.result = i == 0 ? pending.settled : Result::Pending;
    }
    return slip;
}

class PendingRangeTest : public testing::TestWithParam<PendingSlip> {};

TEST_P(PendingRangeTest, IsTheLeastAndTheMostOfEveryOutcome) {
    const Slip slip = SlipOf(GetParam());
    const std::optional<PendingRange> range = SettlePending(slip);
    ASSERT_TRUE(range.has_value());

    // Every outcome, each pending selection won, placed (each way) or lost.
    const std::vector<Result> results = slip.eachWay()
                                            ? std::vector{Result::Won, Result::Placed, Result::Lost}
                                            : std::vector{Result::Won, Result::Lost};
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < slip.selections.size(); ++i) {
        if (slip.selections[i] && slip.selections[i]->result == Result::Pending)
            pending.push_back(i);
    }
    std::vector<std::size_t> counter(pending.size(), 0);
    std::optional<Exact> least;
    std::optional<Exact> most;
    std::optional<Exact> allWin;
    Slip outcome = slip;
    while (true) {
        bool everyWin = true;
        for (std::size_t j = 0; j < pending.size(); ++j) {
            outcome.selections[pending[j]]->result = results[counter[j]];
            everyWin = everyWin && results[counter[j]] == Result::Won;
        }
        const Settlement settlement = Settle(outcome);
        ASSERT_TRUE(settlement.problems.empty());
        const Exact& returns = settlement.money.returns;
        if (!least || returns < *least)
            least = returns;
        if (!most || returns > *most)
            most = returns;
        if (everyWin)
            allWin = returns;
        std::size_t j = 0;
        while (j < counter.size() && ++counter[j] == results.size())
            counter[j++] = 0;
        if (j == counter.size())
            break;
    }
    // The lone winner's slip is one whose most is not its every-winner outcome.
    if (GetParam().oneWinner) {
        EXPECT_GT(*most, *allWin);
    }
    EXPECT_EQ(range->least, *least);
    EXPECT_EQ(range->most, *most);
    EXPECT_EQ(range->allWin, *allWin);
}

INSTANTIATE_TEST_SUITE_P(
    Slips, PendingRangeTest,
    testing::Values(
        PendingSlip{.name = "YankeeEachWay", .bet = "yankee", .prices = {"5/2", "1/3", "11/4", "evs"}},
        PendingSlip{.name = "YankeeWinOnly",
                    .bet = "yankee",
                    .prices = {"5/2", "1/3", "11/4", "2.05"},
                    .mode = Mode::WinOnly},
        PendingSlip{.name = "Lucky15AllEachWayFreeBet",
                    .bet = "lucky15",
                    .prices = {"6/4", "1/5", "9/2", "3/1"},
                    .rule = EachWayRule::AllEachWay,
                    .freeBet = true},
        PendingSlip{.name = "StakesAbout", .bet = "stakes-about", .prices = {"1/4", "7/2"}},
        PendingSlip{.name = "RoundRobinFreeBet",
                    .bet = "round-robin",
                    .prices = {"1/2", "4/6", "9/1"},
                    .freeBet = true},
        PendingSlip{
            .name = "TrixieCapped", .bet = "trixie", .prices = {"8/1", "10/1", "12/1"}, .maxPayout = "50"},
        PendingSlip{.name = "Lucky31AllWinnersBonus",
                    .bet = "lucky31",
                    .prices = {"2/1", "1/2", "3/1", "evs", "6/5"},
                    .allWinners = Ratio{10, 1}},
        // A lone winner's double odds can pay more than two winners: every outcome is settled.
        PendingSlip{.name = "Lucky15LoneWinnerDoubleOdds",
                    .bet = "lucky15",
                    .prices = {"1/100", "50/1", "1/100", "1/100"},
                    .mode = Mode::WinOnly,
                    .oneWinner = Ratio{100, 1},
                    .settled = Result::Lost},
        PendingSlip{.name = "AllEachWayDoubles",
                    .bet = "doubles",
                    .prices = {"11/4", "7/2", "1/3"},
                    .rule = EachWayRule::AllEachWay}),
    [](const testing::TestParamInfo<PendingSlip>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tallimo
