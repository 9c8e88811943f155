#pragma once

// What settles a selection besides its price: its terms, Rule 4 and dead heat, and the one
// rule that turns its price into its odds in a pass.

#include "engine/Exact.h"
#include "engine/Extended.h"
#include "engine/OddsArithmetic.h"
#include "engine/Problem.h"
#include "engine/Slip.h"
#include "engine/SmallFraction.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tallimo {

inline constexpr int kMostTermsDenominator = 10;

// Whether the terms are one of 1/1 to 1/10.
bool IsKnownPlaceTerms(PlaceTerms terms);

// The dead-heat factor of a selection in a pass; 1 without a dead heat.
// Win pass: 1/tied for a dead heat for position 1; 0 for any lower position (the selection
// did not win). Place pass: min(1, (places - position + 1) / tied), 0 when the position is
// beyond the places paid. Without places (which CheckSelection refuses) the place factor is
// taken as 1. `places` are those paid, the selection's own or those the rules set.
Ratio DeadHeatFactor(const std::optional<DeadHeat>& deadHeat, std::optional<int> places, Pass pass);
// The factor of the selection as written.
Ratio DeadHeatFactor(const Selection& selection, Pass pass);

// What turns the fraction f that a selection's price pays into its odds in a pass: a bonus's
// multiple b of the winnings, the place terms t in the place pass (none in the win pass), a
// Rule 4 deduction of r pence and the dead-heat factor k.
struct OddsFactors {
    Pass pass = Pass::Win;
    PlaceTerms terms = PlaceTerms::Fifth;
    double rule4Pence = 0.0;
    Ratio deadHeat{};
    Ratio boost{};
};

// The factors of the selection as written, in the pass.
OddsFactors FactorsOf(const Selection& selection, Pass pass);

// The adjusted odds k * (1 + b * f * t * (1 - r/100)), worked out in the arithmetic of
// `odds` (engine/OddsArithmetic.h), which holds f to begin with. Multiplications by exactly 1
// are left out, so that with no bonus, no Rule 4 and no dead heat the steps are those of the
// calculator's own odds: f + 1 in the win pass, f * t + 1 in the place pass.
template <typename Odds>
Odds& AdjustOdds(Odds& odds, const OddsFactors& factors) {
    if (!factors.boost.isOne())
        odds.times(factors.boost);
    if (factors.pass == Pass::Place)
        odds.timesTerms(factors.terms);
    if (factors.rule4Pence != 0.0)
        odds.lessRule4(factors.rule4Pence);
    odds.addStake();
    if (!factors.deadHeat.isOne())
        odds.times(factors.deadHeat);
    return odds;
}

// Whether a selection with this result is among the selections that count in the pass.
bool CountsIn(Result result, Pass pass);

// Place terms as a slip writes them: exactly "1/1" to "1/10".
std::optional<PlaceTerms> ReadPlaceTerms(std::string_view text);

// The first problem of a selection's terms, or nothing. Range: Rule 4 within 0 to 90, known
// place terms, places of 1 or more, a dead heat of 2 or more runners for position 1 or
// more. Consistency, for a winner or a placed selection: a dead heat for position 1 only on
// a winner and for a lower position only on a placed selection; a dead heat settled in the
// place pass (for position 2 or lower, or any dead heat each way) needs the places paid, and
// its position must be within them. `number` is the selection's, counted from 1.
// `places` are those paid, the selection's own or those the rules set.
std::optional<Problem> CheckSelection(const Selection& selection, std::optional<int> places, int number,
                                      bool eachWay);

} // namespace tallimo
