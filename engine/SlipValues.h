#pragma once

// The values a slip and a bookmaker's rules are written in: its modes, results and terms.

namespace tallimo {

inline constexpr int kMaxSelections = 8;

// Win only, or each way: each way adds the place pass.
enum class Mode { WinOnly, EachWay };

// How each-way multiples are settled: the win lines and the place lines each on their own
// ("win and place"); or all each way, as in the north of England and Scotland: the whole
// return of a leg goes on equally to win and to place on the next, a leg only placed
// returning through its place part alone. Singles are settled the same either way.
enum class EachWayRule { WinAndPlace, AllEachWay };

// How money is rounded to the region's digits: to the nearest, halves up, as the exchanges
// show it; or down, fractions of a penny in the returns dropped, as bookmakers pay.
enum class Rounding { Nearest, Down };

// What the slip's stake is: the stake of every line, or the total split exactly over the
// lines (each way, over both parts of each line).
enum class StakeIs { PerLine, Total };

// How a selection's price text reads: as the calculator window's price ("5/2", "5-2",
// "2.50" for 5/2, "nr"), as decimal odds ("3.50" for 5/2) or as American odds ("+250").
enum class PriceFormat { Fractional, Decimal, American };

// How a selection's race ended. The calculator window gives Won or Placed (a result group
// with no item selected reads as Placed: it does not count in the win pass); a slip may
// also give Lost and Void.
enum class Result {
    Won,     // counts in the win pass and in the place pass
    Placed,  // counts in the place pass only
    Lost,    // counts in neither pass, but still makes up the bet's lines
    Void,    // a non-runner or a void event: odds 1 in both passes, whatever else it carries
    Pending, // a race still to be run: settled as a loser, the returns so far
};

// The two passes of a settlement: the win pass, and each way the place pass.
enum class Pass { Win, Place };

// The fraction of the odds that a place pays. The calculator window offers Quarter and
// Fifth (a group with no item selected reads as Fifth); a slip may give 1/1 to 1/10.
struct PlaceTerms {
    int numerator = 1;
    int denominator = 5;

    static const PlaceTerms Quarter;
    static const PlaceTerms Fifth;

    // The terms as the double that the place pass multiplies by: the one correctly rounded
    // quotient, so 1/4 and 1/5 give exactly 0.25 and the double nearest to 0.2.
    double value() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }
    bool operator==(const PlaceTerms&) const = default;
};

inline constexpr PlaceTerms PlaceTerms::Quarter{1, 4};
inline constexpr PlaceTerms PlaceTerms::Fifth{1, 5};

// `tied` runners sharing `position` (1 is a dead heat for the win).
struct DeadHeat {
    int tied = 2;
    int position = 1;
    bool operator==(const DeadHeat&) const = default;
};

} // namespace tallimo
