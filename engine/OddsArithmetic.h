#pragma once

// The three arithmetics in which a selection's odds are worked out from the fraction its
// price pays, each with the same few steps: a multiple of the winnings, a Rule 4 deduction
// off them, the stake back and a share of the whole. AdjustOdds (engine/SettlementTerms.h)
// takes the steps in their one order; each arithmetic says how one step is done in it.
//
// - ExtendedOdds: the report's odds, in extended precision and rounded to a double once.
//   Terms multiply as their double and Rule 4 as (100 - r) / 100, the steps the calculator
//   has always taken, so its odds stay the same bit for bit.
// - ExactOdds: the money's odds, a numerator and a denominator of GMP integers, reduced once.
// - SmallOdds: the same in 64-bit integers, giving up (fits() false) at a step that would
//   pass them or at a deduction that is not whole pence; the money then takes ExactOdds.

#include "engine/Exact.h"
#include "engine/Extended.h"
#include "engine/SlipValues.h"
#include "engine/SmallFraction.h"

#include <cstdint>

namespace tallimo {

// Rule 4 takes at most 90 pence in the pound off the winnings.
inline constexpr double kMostRule4Pence = 90.0;

// A factor numerator / denominator of whole numbers above 0 (a dead heat's share of the odds,
// a bonus's multiple of the winnings); 0 / d for a share of nothing.
struct Ratio {
    std::int64_t numerator = 1;
    std::int64_t denominator = 1;

    bool isOne() const { return numerator == denominator; }
    bool isZero() const { return numerator == 0; }
    bool operator==(const Ratio&) const = default;
};

// The exact value of a Rule 4 deduction in pence: whole pence straight, any other value as
// the shortest decimal text that reads back as its double (12.5 for 12.5).
Exact ExactRule4Pence(double rule4Pence);

class ExtendedOdds {
public:
    explicit ExtendedOdds(Extended fraction)
        : m_value(fraction) {}

    void times(Ratio factor) {
        if (factor.numerator != 1)
            m_value *= static_cast<Extended>(factor.numerator);
        m_value /= static_cast<Extended>(factor.denominator);
    }
    void timesTerms(PlaceTerms terms) { m_value *= static_cast<Extended>(terms.value()); }
    // The deduction applied as winnings * (100 - r) / 100, exact wherever the product is.
    void lessRule4(double pence) { m_value = m_value * (100.0L - static_cast<Extended>(pence)) / 100.0L; }
    void addStake() { m_value += 1.0L; }

    // The odds rounded to a double; throws FloatingPointOverflow beyond a double's range.
    double stored() const { return StoreAsDouble(m_value); }

private:
    Extended m_value;
};

class ExactOdds {
public:
    // Works in `odds`, reusing its storage, from the fraction.
    ExactOdds(const Exact& fraction, Exact& odds);

    void times(Ratio factor);
    void timesTerms(PlaceTerms terms);
    // Times (100 - a/b) / 100 = (100b - a) / 100b, for a deduction of a/b pence.
    void lessRule4(double pence);
    void addStake() { m_odds.get_num() += m_odds.get_den(); }

    // The odds in lowest terms.
    const Exact& reduced();

private:
    Exact& m_odds;
};

class SmallOdds {
public:
    explicit SmallOdds(const SmallFraction& fraction)
        : m_numerator(fraction.numerator)
        , m_denominator(fraction.denominator) {}

    void times(Ratio factor) {
        m_fits = m_fits && times(m_numerator, factor.numerator) && times(m_denominator, factor.denominator);
    }
    void timesTerms(PlaceTerms terms) {
        m_fits = m_fits && times(m_numerator, terms.numerator) && times(m_denominator, terms.denominator);
    }
    // Whole pence only, as ExactRule4Pence reads them: times (100 - a) / 100.
    void lessRule4(double pence);
    void addStake() { m_fits = m_fits && !__builtin_add_overflow(m_numerator, m_denominator, &m_numerator); }

    bool fits() const { return m_fits; }
    // The odds in lowest terms, once they fit.
    SmallFraction reduced() const { return ReducedFraction(m_numerator, m_denominator); }

private:
    static bool times(std::uint64_t& value, std::int64_t factor) {
        return factor > 0 && !__builtin_mul_overflow(value, static_cast<std::uint64_t>(factor), &value);
    }

    std::uint64_t m_numerator;
    std::uint64_t m_denominator;
    bool m_fits = true;
};

} // namespace tallimo
