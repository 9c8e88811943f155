#pragma once

#include "engine/Extended.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallimo {

// How a selection's race ended. The calculator window gives Won or Placed (a result group
// with no item selected reads as Placed: it does not count in the win pass); a slip may
// also give Lost and Void.
enum class Result {
    Won,    // counts in the win pass and in the place pass
    Placed, // counts in the place pass only
    Lost,   // counts in neither pass, but still makes up the bet's lines
    Void,   // a non-runner or a void event: odds 1 in both passes, whatever else it carries
};

// The two passes of a settlement: the win pass, and each way the place pass.
enum class Pass { Win, Place };

// The fraction of the odds that a place pays, 1/1 to 1/10. The calculator window offers
// Quarter and Fifth; a window group with no item selected reads as Fifth.
struct PlaceTerms {
    int numerator = 1;
    int denominator = 5;

    static const PlaceTerms Quarter;
    static const PlaceTerms Fifth;

    // The terms as the double that the place pass multiplies by: the one correctly rounded
    // quotient, so 1/4 and 1/5 give exactly kQuarterOdds and kFifthOdds.
    double value() const;
    bool operator==(const PlaceTerms&) const = default;
};

inline constexpr PlaceTerms PlaceTerms::Quarter{1, 4};
inline constexpr PlaceTerms PlaceTerms::Fifth{1, 5};
inline constexpr int kMostTermsDenominator = 10;

// Whether the terms are one of 1/1 to 1/10.
bool IsKnownPlaceTerms(PlaceTerms terms);

// `tied` runners sharing `position` (1 is a dead heat for the win).
struct DeadHeat {
    int tied = 2;
    int position = 1;
    bool operator==(const DeadHeat&) const = default;
};

// Rule 4 takes at most 90 pence in the pound off the winnings.
inline constexpr double kMostRule4Pence = 90.0;

// Everything about a selection that settles it besides its price. The defaults are a
// winner with today's 1/5 terms and nothing else: the settlement of today's slips.
struct SelectionTerms {
    Result result = Result::Won;
    PlaceTerms terms = PlaceTerms::Fifth;
    // Pence in the pound taken off the winnings, 0 to 90, in both passes.
    double rule4Pence = 0.0;
    // Places paid each way; needed only to settle a dead heat in the place pass.
    std::optional<int> places;
    std::optional<DeadHeat> deadHeat;
};

// A factor numerator / denominator with 0 <= numerator <= denominator, applied to a
// selection's whole odds (its stake is shared): the dead-heat factor.
struct Ratio {
    std::int64_t numerator = 1;
    std::int64_t denominator = 1;

    bool isOne() const { return numerator == denominator; }
    bool isZero() const { return numerator == 0; }
    bool operator==(const Ratio&) const = default;
};

// The dead-heat factor k of a selection in a pass; 1 without a dead heat.
// Win pass: 1/tied for a dead heat for position 1; 0 for any lower position (the selection
// did not win). Place pass: min(1, (places - position + 1) / tied), 0 when the position is
// beyond the places paid. Without places (terms that CheckSelectionTerms rejects) the place
// factor is taken as 1.
Ratio DeadHeatFactor(const SelectionTerms& terms, Pass pass);

// The adjusted odds k * (1 + f * t * (1 - r/100)) of a selection with fraction f, place
// terms t (kWinOdds, 0.0, in the win pass, where t is 1), Rule 4 deduction r in pence and
// dead-heat factor k, worked out in extended precision and rounded to a double once.
// Multiplications by exactly 1 are left out, so that with r = 0 and k = 1 the steps and
// their values are exactly those of ParseOdds: f + 1 in the win pass, f * t + 1 in the place
// pass, t read as an extended value of the double. The Rule 4 factor is applied as
// winnings * (100 - r) / 100, which is exact wherever the product is. Beyond a double's
// range throws FloatingPointOverflow, as ParseOdds does.
double AdjustedOdds(Extended fraction, double placeTerms, double rule4Pence, Ratio deadHeat);

// Whether a selection with this result is among the selections that count in the pass.
bool CountsIn(Result result, Pass pass);

// The odds with which a selection counts in the pass, or nothing when it does not count
// there: a loser in either pass, a placed selection in the win pass, a dead heat whose
// factor is 0. A void selection counts with exactly 1, whatever its price and terms.
std::optional<double> PassOdds(const SelectionTerms& terms, Extended fraction, Pass pass);

// ---------------------------------------------------------------------------------------
// Reading prices and terms.

// A value read from the user's text, or the message that says why it could not be.
template <class T>
struct Reading {
    std::optional<T> value;
    std::string message;

    explicit operator bool() const { return value.has_value(); }
};

// Decimal odds ("3.50"), read like the stake with the region's decimal separator, as the
// fraction they pay: the decimal odds less 1. Odds below 1 are refused. `where` names the
// field in the message, e.g. "selections[2].decimal".
Reading<Extended> ReadDecimalOdds(std::string_view text, std::string_view decimalSeparator,
                                  std::string_view where);

// American odds as the fraction they pay, exact in extended precision: "+250" or "250"
// gives 250/100 = 2.5, "-200" gives 100/200 = 0.5. A whole number of magnitude 100 or more
// with an optional sign; nothing else around it.
Reading<Extended> ReadAmericanOdds(std::string_view text, std::string_view where);

// Place terms as typed: exactly "1/1" to "1/10".
Reading<PlaceTerms> ReadPlaceTerms(std::string_view text, std::string_view where);

// ---------------------------------------------------------------------------------------
// Checks. Each gives the message of the first problem it finds, naming the field as
// where + "." + field (where is e.g. "selections[2]"), or nothing when all is well.

// The path of the selection with this index in a slip, "selections[2]" for index 2, as the
// slip reader names it.
std::string SelectionPath(int index);

// Range checks: Rule 4 within 0 to 90, known place terms, places of 1 or more, a dead heat
// of 2 or more runners for position 1 or more. Consistency, for a winner or a placed
// selection: a dead heat for position 1 only on a winner and for a lower position only on a
// placed selection; a dead heat settled in the place pass (for position 2 or lower, or any
// dead heat each way) needs "places", and its position must be within them.
std::optional<std::string> CheckSelectionTerms(const SelectionTerms& terms, std::string_view where,
                                               bool eachWay);

// A selection may carry at most one of "price", "decimal" and "american".
std::optional<std::string> CheckPriceCount(int pricesGiven, std::string_view where);

} // namespace tallimo
