#pragma once

// "Was I paid right?": the conventions under which a slip returns the amount a bookmaker paid,
// and the range of returns of a slip whose races are still to be run.
//
// The conventions are the reasons a payout differs from the punter's own working that the
// bookmakers' help pages give: the rounding, the each-way rule, Rule 4, a dead heat, a free
// bet, how the prices read, the price paid, the place terms and places, a bonus. Only those
// that the slip's own fields make possible are tried: a Rule 4 to leave out needs a Rule 4, a
// place part's terms need a bet each way.

#include "engine/Exact.h"
#include "engine/Problem.h"
#include "engine/Slip.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace tallimo {

enum class Convention {
    RoundingDown,         // the fractions of a penny dropped from the returns
    RoundingDownEachPart, // ... from the win part and the place part, each on its own
    NoRule4,              // no Rule 4 taken
    Rule4WinOnly,         // Rule 4 taken off the win part only
    AllEachWay,           // each-way multiples settled all each way
    FreeBet,              // the stake not returned
    PriceReadAsDecimal,   // a fractional price written as one number ("2.50") read as decimal odds
    PaidAtSp,             // the starting price paid instead of the price taken
    TermsQuarter,         // every selection at 1/4 the odds a place
    TermsFifth,           // every selection at 1/5 the odds a place
    Places,               // one place more or fewer (ConventionSet::places)
    NoBonus,              // no bonus paid
    NoDeadHeat,           // no dead heat settled
};

// One or two conventions, or none (the slip as written).
struct ConventionSet {
    std::array<Convention, 2> items{};
    std::size_t count = 0;
    // With Convention::Places, the places paid.
    int places = 0;

    std::span<const Convention> conventions() const { return std::span(items).first(count); }
    bool contains(Convention convention) const;
    bool operator==(const ConventionSet&) const = default;
};

// The slip's returns under a set of conventions, in units of the region's last digit as they
// are shown, with the rounding the set gives (the slip's own, unless the set
// changes it); and how far they lie from the amount paid, in units, above 0 where they are more.
struct ExplainedReturns {
    ConventionSet conventions;
    mpz_class shown;
    mpz_class difference;
};

struct Explanation {
    // The amount paid, in units of the last digit (pence), rounded to them.
    mpz_class paid;
    // The slip as written.
    ExplainedReturns asWritten;
    // Every set whose returns are the amount paid, fewest conventions first; a set is left out
    // where a set of fewer of its conventions shows the same amount, as its others change
    // nothing.
    std::vector<ExplainedReturns> matches;
    // Without a match, the three sets whose returns lie closest to it, closest first.
    std::vector<ExplainedReturns> closest;
    // What stopped the slip as written from settling; nothing is explained then.
    std::vector<Problem> problems;
};

// The sets of conventions that the slip's fields make possible, singles then pairs.
std::vector<ConventionSet> PossibleConventions(const Slip& slip);

// The slip with the conventions of the set applied (the rounding ones change only how the
// returns are shown, and are left to ExplainPayout).
Slip WithConventions(const Slip& slip, const ConventionSet& set);
// The same into a slip, which holds the slip's values to begin with.
void ApplyConventions(Slip& slip, const ConventionSet& set);

// Explains the amount paid (at least 0) by the slip's conventions, with `digits` decimals of
// money.
Explanation ExplainPayout(const Slip& slip, const Exact& paid, int digits);

// ---------------------------------------------------------------------------------------
// A slip still running: every way its pending selections can end (won or lost, and placed too
// each way), settled one by one.

struct PendingRange {
    int selections = 0; // pending
    Exact least;
    Exact most;
    Exact allWin;
};

// The range of the slip's returns, or nothing when no selection is pending. Problems of the slip
// as written are found by Settle itself; an outcome that is refused leaves the range out.
std::optional<PendingRange> SettlePending(const Slip& slip);

} // namespace tallimo
