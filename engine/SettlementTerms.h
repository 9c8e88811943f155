#pragma once

// What settles a selection besides its price: its terms, Rule 4 and dead heat, and the
// reading of its decimal and American prices.

#include "engine/Exact.h"
#include "engine/Extended.h"
#include "engine/PriceParsing.h"
#include "engine/Problem.h"
#include "engine/Slip.h"
#include "engine/SmallFraction.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace tallimo {

inline constexpr int kMostTermsDenominator = 10;

// Whether the terms are one of 1/1 to 1/10.
bool IsKnownPlaceTerms(PlaceTerms terms);

// Rule 4 takes at most 90 pence in the pound off the winnings.
inline constexpr double kMostRule4Pence = 90.0;

// A factor numerator / denominator with 0 <= numerator <= denominator, applied to a
// selection's whole odds (its stake is shared): the dead-heat factor.
struct Ratio {
    std::int64_t numerator = 1;
    std::int64_t denominator = 1;

    bool isOne() const { return numerator == denominator; }
    bool isZero() const { return numerator == 0; }
    bool operator==(const Ratio&) const = default;
};

// The dead-heat factor of a selection in a pass; 1 without a dead heat.
// Win pass: 1/tied for a dead heat for position 1; 0 for any lower position (the selection
// did not win). Place pass: min(1, (places - position + 1) / tied), 0 when the position is
// beyond the places paid. Without places (which CheckSelection refuses) the place factor is
// taken as 1.
Ratio DeadHeatFactor(const Selection& selection, Pass pass);

// The adjusted odds k * (1 + f * t * (1 - r/100)) of a selection with fraction f, its place
// terms t in the place pass (none in the win pass), Rule 4 deduction r in pence and
// dead-heat factor k, worked out in extended precision and rounded to a double once.
// Multiplications by exactly 1 are left out, so that with r = 0 and k = 1 the steps and
// their values are those of the calculator's own odds: f + 1 in the win pass, f * t + 1 in
// the place pass, t read as an extended value of its double. The Rule 4 factor is applied
// as winnings * (100 - r) / 100, which is exact wherever the product is. Beyond a double's
// range throws FloatingPointOverflow.
double AdjustedOdds(Extended fraction, Pass pass, PlaceTerms terms, double rule4Pence, Ratio deadHeat);

// The same odds exactly: the fraction, the terms, the Rule 4 deduction (exactly as the
// shortest decimal text that reads back as its double: 35 for 35.0, 12.5 for 12.5) and the
// dead heat are all fractions.
Exact ExactAdjustedOdds(const Exact& fraction, Pass pass, PlaceTerms terms, double rule4Pence,
                        Ratio deadHeat);
// The same, into `odds`, reusing its storage.
void ExactAdjustedOdds(const Exact& fraction, Pass pass, PlaceTerms terms, double rule4Pence, Ratio deadHeat,
                       Exact& odds);

// The same in 64-bit integers, for a fraction and a Rule 4 deduction of whole pence: false,
// with odds as they were, for another deduction or when a step would pass 64 bits.
bool SmallAdjustedOdds(const SmallFraction& fraction, Pass pass, PlaceTerms terms, double rule4Pence,
                       Ratio deadHeat, SmallFraction& odds);

// The shortest decimal text of a Rule 4 deduction, exactly.
Exact ExactRule4Pence(double rule4Pence);

// Whether a selection with this result is among the selections that count in the pass.
bool CountsIn(Result result, Pass pass);

// Decimal odds ("3.50"), read like the stake with the region's decimal separator, as the
// fraction they pay, in extended precision and exactly: the decimal odds less 1. Unreadable
// text, or odds below 1, is the rule broken.
std::variant<ReadNumber, Rule> ReadDecimalOddsFraction(std::string_view text,
                                                       std::string_view decimalSeparator);

// American odds as the fraction they pay, exact in extended precision: "+250" or "250"
// gives 250/100 = 2.5, "-200" gives 100/200 = 0.5. A whole number of magnitude 100 or more
// with an optional sign and nothing else around it; one of more digits than the format
// holds is TooLarge.
std::variant<ReadNumber, Rule> ReadAmericanOddsFraction(std::string_view text);

// Place terms as a slip writes them: exactly "1/1" to "1/10".
std::optional<PlaceTerms> ReadPlaceTerms(std::string_view text);

// The first problem of a selection's terms, or nothing. Range: Rule 4 within 0 to 90, known
// place terms, places of 1 or more, a dead heat of 2 or more runners for position 1 or
// more. Consistency, for a winner or a placed selection: a dead heat for position 1 only on
// a winner and for a lower position only on a placed selection; a dead heat settled in the
// place pass (for position 2 or lower, or any dead heat each way) needs the places paid, and
// its position must be within them. `number` is the selection's, counted from 1.
std::optional<Problem> CheckSelection(const Selection& selection, int number, bool eachWay);

} // namespace tallimo
