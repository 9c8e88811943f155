#pragma once

#include "engine/Extended.h"

#include <functional>
#include <optional>
#include <vector>

namespace tallimo::test {

// A small settler of its own that the engine's settlement is checked against: it multiplies
// the odds over every line of a bet, as the engine's folds do, without using them.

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

// The return of every k-fold line over all the selections, in lexicographic order, as the
// engine stores a return: the product of the odds left to right in extended precision,
// times the stake, rounded to a double once. A line with a selection that does not count in
// the pass (no odds) returns 0.
inline std::vector<double> EveryLineReturn(const std::vector<std::optional<double>>& passOdds, int k,
                                           double stake) {
    std::vector<double> returns;
    ForEachCombination(static_cast<int>(passOdds.size()), k, [&](const std::vector<int>& picks) {
        Extended product = 1.0L;
        for (int i : picks) {
            const std::optional<double>& odds = passOdds[static_cast<std::size_t>(i)];
            product *= odds ? static_cast<Extended>(*odds) : 0.0L;
        }
        returns.push_back(static_cast<double>(product * static_cast<Extended>(stake)));
    });
    return returns;
}

} // namespace tallimo::test
