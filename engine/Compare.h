#pragma once

// The comparison of bets: a slip's selections, with their results, settled as every bet that
// fits their number, in the order of the bets. tallimo-cli's --compare writes it; the
// calculator window's settlement panel shows it after each Calculate.

#include "engine/ExactMoney.h"
#include "engine/Problem.h"
#include "engine/Slip.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tallimo {

// One bet of a comparison: the bet, its lines (doubled each way), its outlay, returns and
// profit as the settlement's totals give them, and its money worked out exactly.
struct ComparedBet {
    const BetDefinition* bet = nullptr;
    std::uint64_t lines = 0;
    std::optional<double> outlay;
    double returns = 0.0;
    std::optional<double> profit;
    ExactMoney money;
};

struct Comparison {
    // One row a bet that fits the selections entered, in the order of Bets().
    std::vector<ComparedBet> rows;
    // The first bet that the settlement refused, and the problems it found settling the slip
    // as that bet; the comparison stops there, with no rows.
    const BetDefinition* refusedBet = nullptr;
    std::vector<Problem> problems;

    bool refused() const { return !problems.empty(); }
};

// Settles the slip as each bet that takes its number of selections, whatever bet it names;
// everything else of the slip (stake, stake mode, free bet, each-way rule, selections) as
// it is. A slip with no selection entered gives no rows.
Comparison CompareBets(const Slip& slip);

} // namespace tallimo
