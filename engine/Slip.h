#pragma once

// A slip: what a punter hands over to be settled. The calculator window builds one from its
// controls, tallimo-cli from its JSON; Settle (engine/Settle.h) settles it.

#include <array>
#include <optional>
#include <string>

namespace tallimo {

struct BetDefinition;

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
    Won,    // counts in the win pass and in the place pass
    Placed, // counts in the place pass only
    Lost,   // counts in neither pass, but still makes up the bet's lines
    Void,   // a non-runner or a void event: odds 1 in both passes, whatever else it carries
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

// One selection entered on the slip. The defaults are a winner at 1/5 terms with nothing
// else: the selection the calculator window reads when only a price is typed.
struct Selection {
    // Exactly as typed, read in `format`.
    std::string price;
    PriceFormat format = PriceFormat::Fractional;
    Result result = Result::Won;
    PlaceTerms terms = PlaceTerms::Fifth;
    // Places paid each way; needed only to settle a dead heat in the place pass.
    std::optional<int> places{};
    // Pence in the pound taken off the winnings, 0 to 90, in both passes.
    double rule4Pence = 0.0;
    std::optional<DeadHeat> deadHeat{};
};

struct Slip {
    // The stake of every line, or with StakeIs::Total the whole stake, exactly as typed, read
    // with decimalSeparator.
    std::string stake = "0.50";
    StakeIs stakeIs = StakeIs::PerLine;
    // A free bet returns no stake: each line pays its return less its stake, or 0 when its
    // return is no more than its stake; the outlay is 0.
    bool freeBet = false;
    Mode mode = Mode::WinOnly;
    EachWayRule eachWayRule = EachWayRule::WinAndPlace;
    // The bet named; none settles every fold size ("all"), as the calculator window does.
    const BetDefinition* bet = nullptr;
    // In the calculator's order; an empty slot is a selection not entered.
    std::array<std::optional<Selection>, kMaxSelections> selections{};
    // How the front ends round the settlement's exact money to the region's digits.
    Rounding rounding = Rounding::Nearest;
    // The region's decimal separator, one character in UTF-8, with which the stake and
    // fractional and decimal prices read.
    std::string decimalSeparator = ".";

    bool eachWay() const { return mode == Mode::EachWay; }
};

// The number of selections entered: the selections a named bet is made of, whatever their
// results.
int EnteredSelections(const Slip& slip);

} // namespace tallimo
