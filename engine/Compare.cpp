#include "engine/Compare.h"

#include "engine/Bets.h"
#include "engine/Settle.h"

namespace tallimo {

Comparison CompareBets(const Slip& slip) {
    Comparison comparison;
    const int entered = EnteredSelections(slip);
    if (entered == 0)
        return comparison;
    Slip asBet = slip;
    // One settlement's storage for every bet.
    Settlement settlement;
    for (const BetDefinition& bet : Bets()) {
        if (!TakesSelections(bet, entered))
            continue;
        asBet.bet = &bet;
        Settle(asBet, settlement);
        if (!settlement.problems.empty()) {
            comparison.rows.clear();
            comparison.refusedBet = &bet;
            comparison.problems = std::move(settlement.problems);
            return comparison;
        }
        comparison.rows.push_back({.bet = &bet,
                                   .lines = settlement.bets,
                                   .outlay = settlement.outlay,
                                   .returns = settlement.returned(),
                                   .profit = settlement.profit,
                                   .money = settlement.money});
    }
    return comparison;
}

} // namespace tallimo
