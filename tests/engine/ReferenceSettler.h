#pragma once

#include "engine/Extended.h"
#include "engine/NamedBets.h"
#include "engine/SettlementTerms.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tallimo::test {

// A small settler of its own that the settlement rules are checked against: it multiplies
// adjusted odds over combinations, as the engine's folds do, without using them.

// Calls visit with every k-subset of {0, ..., n-1}, in lexicographic order.
inline void ForEachCombination(int n, int k, const std::function<void(const std::vector<int>&)>& visit) {
    if (k < 1 || k > n)
        return;
    std::vector<int> picks(static_cast<std::size_t>(k));
    std::function<void(int, int)> fill = [&](int slot, int from) {
        if (slot == k) {
            visit(picks);
            return;
        }
        for (int i = from; i <= n - (k - slot); ++i) {
            picks[static_cast<std::size_t>(slot)] = i;
            fill(slot + 1, i + 1);
        }
    };
    fill(0, 0);
}

// One line's return as the engine stores it: the product of the odds left to right in
// extended precision, times the stake, rounded to a double once.
inline double LineReturn(const std::vector<double>& odds, const std::vector<int>& picks, double stake) {
    Extended product = 1.0L;
    for (int i : picks)
        product *= static_cast<Extended>(odds[static_cast<std::size_t>(i)]);
    return static_cast<double>(product * static_cast<Extended>(stake));
}

// The pass settled the long way: every line of the given fold sizes over all the
// selections; a line with a selection that does not count in the pass returns 0.
inline Extended SettleEveryLine(const std::vector<std::optional<double>>& passOdds, FoldRange sizes,
                                double stake) {
    const int n = static_cast<int>(passOdds.size());
    Extended total = 0.0L;
    for (int k = sizes.first; k <= sizes.last; ++k) {
        ForEachCombination(n, k, [&](const std::vector<int>& picks) {
            Extended product = 1.0L;
            for (int i : picks) {
                const std::optional<double>& odds = passOdds[static_cast<std::size_t>(i)];
                product *= odds ? static_cast<Extended>(*odds) : 0.0L;
            }
            total += static_cast<double>(product * static_cast<Extended>(stake));
        });
    }
    return total;
}

// The pass settled the engine's way: only the counting selections, at the fold sizes that
// FoldSizesToSettle gives.
inline Extended SettleCountingFolds(const std::vector<std::optional<double>>& passOdds,
                                    const BetDefinition& bet, double stake) {
    std::vector<double> counting;
    for (const std::optional<double>& odds : passOdds) {
        if (odds)
            counting.push_back(*odds);
    }
    const int n = static_cast<int>(counting.size());
    const FoldRange sizes = FoldSizesToSettle(bet, static_cast<int>(passOdds.size()), n);
    Extended total = 0.0L;
    for (int k = sizes.first; k <= sizes.last; ++k)
        ForEachCombination(
            n, k, [&](const std::vector<int>& picks) { total += LineReturn(counting, picks, stake); });
    return total;
}

// One selection of a slip: its price as typed, the fraction it reads as, and its settlement
// terms.
struct Leg {
    std::string price;
    Extended fraction = 0.0L;
    SelectionTerms terms;
};

inline std::vector<std::optional<double>> OddsInPass(const std::vector<Leg>& legs, Pass pass) {
    std::vector<std::optional<double>> odds;
    for (const Leg& leg : legs)
        odds.push_back(PassOdds(leg.terms, leg.fraction, pass));
    return odds;
}

struct BetSettlement {
    Extended winTotal = 0.0L;
    Extended placeTotal = 0.0L;
    std::uint64_t lines = 0;
    double outlay = 0.0;
    double profit = 0.0;

    Extended grandTotal() const { return winTotal + placeTotal; }
};

// Settles a bet the engine's way: each pass over its counting selections.
inline BetSettlement SettleBet(const BetDefinition& bet, const std::vector<Leg>& legs, double stake,
                               bool eachWay) {
    BetSettlement settled;
    settled.winTotal = SettleCountingFolds(OddsInPass(legs, Pass::Win), bet, stake);
    if (eachWay)
        settled.placeTotal = SettleCountingFolds(OddsInPass(legs, Pass::Place), bet, stake);
    settled.lines = LineCount(bet, static_cast<int>(legs.size()), eachWay);
    settled.outlay = Outlay(stake, settled.lines);
    settled.profit = Profit(static_cast<double>(settled.grandTotal()), settled.outlay);
    return settled;
}

} // namespace tallimo::test
