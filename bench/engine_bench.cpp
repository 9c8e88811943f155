// One whole settlement, from the slip to the filled tables and totals: eight selections each
// way, with prices in every form the calculator reads, as the window settles each press of
// Calculate into the one settlement; and the same slip as a Goliath.
#include "engine/Bets.h"
#include "engine/Explain.h"
#include "engine/Rules.h"
#include "engine/Settle.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <optional>

namespace {

tallimo::Slip EightSelectionsEachWay() {
    using tallimo::PlaceTerms;
    tallimo::Slip slip;
    slip.stake = "0.50";
    slip.mode = tallimo::Mode::EachWay;
    constexpr std::array<const char*, 8> kPrices{"5/2", "6-4",  "2.50", "11/10",
                                                 "nr",  "$A/4", " 7/2", "1.375"};
    for (std::size_t i = 0; i < kPrices.size(); ++i) {
        tallimo::Selection& selection = slip.selections[i].emplace();
        selection.price = kPrices[i];
        selection.result = tallimo::Result::Won;
        selection.terms = i % 2 == 0 ? PlaceTerms::Quarter : PlaceTerms::Fifth;
    }
    return slip;
}

void MeasureSettle(benchmark::State& state, const tallimo::Slip& slip) {
    tallimo::Settlement settlement;
    tallimo::Settle(slip, settlement);
    if (!settlement.problems.empty() || settlement.win.count != 8 || settlement.place.count != 8) {
        state.SkipWithError("the slip does not settle all eight selections");
        return;
    }
    for (auto _ : state) {
        tallimo::Settle(slip, settlement);
        benchmark::DoNotOptimize(settlement.grandTotal);
        benchmark::ClobberMemory();
    }
}

void BM_WholeSettlementEightSelectionsEachWay(benchmark::State& state) {
    MeasureSettle(state, EightSelectionsEachWay());
}
BENCHMARK(BM_WholeSettlementEightSelectionsEachWay);

void BM_WholeSettlementGoliathEachWay(benchmark::State& state) {
    tallimo::Slip slip = EightSelectionsEachWay();
    slip.bet = tallimo::FindBet("goliath");
    MeasureSettle(state, slip);
}
BENCHMARK(BM_WholeSettlementGoliathEachWay);

void MeasurePending(benchmark::State& state, const tallimo::Slip& slip) {
    if (!tallimo::SettlePending(slip)) {
        state.SkipWithError("the slip does not settle");
        return;
    }
    for (auto _ : state) {
        std::optional<tallimo::PendingRange> range = tallimo::SettlePending(slip);
        benchmark::DoNotOptimize(range);
    }
}

// A slip still running: eight selections each way, every one pending, 510 lines each way. Its
// least and most are the outcomes of every selection lost and every one won; the goal is under
// 50 ms.
void BM_PendingEightSelectionsEachWay(benchmark::State& state) {
    tallimo::Slip slip = EightSelectionsEachWay();
    for (std::optional<tallimo::Selection>& selection : slip.selections)
        selection->result = tallimo::Result::Pending;
    MeasurePending(state, slip);
}
BENCHMARK(BM_PendingEightSelectionsEachWay)->Unit(benchmark::kMillisecond);

// A Lucky 63 each way with double odds for a lone winner, every selection pending: one winner
// may be paid more than two, so each of its 3^6 = 729 outcomes is settled, the most that a slip
// still running takes.
void BM_PendingLucky63EachWayWithALoneWinnersBonus(benchmark::State& state) {
    tallimo::Slip slip = EightSelectionsEachWay();
    slip.selections[6].reset();
    slip.selections[7].reset();
    slip.selections[4]->price = "9/2";
    for (std::optional<tallimo::Selection>& selection : slip.selections) {
        if (selection)
            selection->result = tallimo::Result::Pending;
    }
    slip.bet = tallimo::FindBet("lucky63");
    slip.rules.luckyBonuses[2].oneWinner = tallimo::Ratio{2, 1};
    MeasurePending(state, slip);
}
BENCHMARK(BM_PendingLucky63EachWayWithALoneWinnersBonus)->Unit(benchmark::kMillisecond);

// A desk's Yankee each way with a paid amount to explain: every convention it makes possible,
// alone and in pairs.
void BM_ExplainYankeeEachWay(benchmark::State& state) {
    tallimo::Slip slip;
    slip.stake = "1";
    slip.mode = tallimo::Mode::EachWay;
    slip.bet = tallimo::FindBet("yankee");
    constexpr std::array<const char*, 4> kPrices{"11/8", "7/2", "9/4", "13/8"};
    for (std::size_t i = 0; i < kPrices.size(); ++i) {
        tallimo::Selection& selection = slip.selections[i].emplace();
        selection.price = kPrices[i];
        selection.rule4Pence = i == 1 ? 15.0 : 0.0;
    }
    const tallimo::Exact paid(4321, 100);
    for (auto _ : state) {
        tallimo::Explanation explanation = tallimo::ExplainPayout(slip, paid, 2);
        benchmark::DoNotOptimize(explanation);
    }
}
BENCHMARK(BM_ExplainYankeeEachWay)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
