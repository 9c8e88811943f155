#pragma once

// A common slip's money in 128-bit fractions, without GMP: what the totals and the CSV rows
// of a batch take. Every step checks for overflow; a value that does not fit takes GMP's way.

#include "engine/Exact.h"
#include "engine/ExactMoney.h"
#include "engine/Slip.h"
#include "engine/SmallFraction.h"

#include <cstdint>
#include <span>
#include <string>

namespace tallimo {

__extension__ using Wide = unsigned __int128;

// A fraction of at least 0 in lowest terms, its parts within 128 bits.
struct WideFraction {
    Wide numerator = 0;
    Wide denominator = 1;

    bool operator==(const WideFraction&) const = default;
};

// The greatest common divisor of two 128-bit numbers, not both 0.
Wide WideGcd(Wide a, Wide b);

// The fraction numerator / denominator, the denominator above 0, in lowest terms.
WideFraction Reduced(Wide numerator, Wide denominator);

// The whole number into value, reusing its storage.
void SetWide(mpz_class& value, Wide wide);

// The sum over the fold sizes of the products of every combination of that many odds
// (SumOfFolds) in 128 bits, in lowest terms: false when a step would pass them.
bool SumOfFoldsWide(std::span<const SmallFraction> odds, FoldSizes sizes, WideFraction& sum);

// total + amount into total: false, with total as it was, when it passes 128 bits.
bool AddWide(WideFraction& total, const WideFraction& amount);

// amount times factor into amount, in lowest terms: false, with amount as it was, when it
// passes 128 bits.
bool MultiplyWide(WideFraction& amount, const WideFraction& factor);

// amount times whole: false, with amount as it was, when it passes 128 bits.
bool MultiplyWide(WideFraction& amount, std::uint64_t whole);

// stake times the sum over the fold sizes of the products of every combination of that many
// odds (SumOfFolds): false when a step would pass 128 bits.
bool StakedSumOfFolds(std::span<const SmallFraction> odds, FoldSizes sizes, const SmallFraction& stake,
                      WideFraction& amount);

// A free bet's lines, where every line returns at least its stake (every odds at least 1):
// stake times the sum over the fold sizes of the products less one for each line. False when a
// step would pass 128 bits.
bool FreeStakedSumOfFolds(std::span<const SmallFraction> odds, FoldSizes sizes, const SmallFraction& stake,
                          WideFraction& amount);

// The double nearest to the fraction, halves to even.
double NearestDouble(const WideFraction& value);
// The double nearest to the exact value, halves to even; beyond a double's range, infinite.
double NearestDouble(const Exact& value);

// The same value as an Exact.
void SetExact(const WideFraction& value, Exact& exact);

// The amount, a fraction in lowest terms or not, in units of its `digits`th decimal, rounded
// as RoundToUnits rounds: false where digits passes 18 or a step passes 128 bits.
bool WideUnits(const WideFraction& amount, int digits, Rounding rounding, Wide& units);

// The units as UnitsText writes them ("12.34" for 1234 units of 2 digits), into text.
void WideUnitsText(Wide units, int digits, std::string& text);

// The money of ExactMoney in 128-bit fractions, the profit as its sign and its magnitude.
struct WideMoney {
    WideFraction outlay;
    WideFraction win;
    WideFraction place;
    WideFraction returns;
    WideFraction profit;
    bool profitNegative = false;
};

// The money as ExactMoney.
void SetExact(const WideMoney& money, ExactMoney& exact);

// The money's five texts as ShowMoney and UnitsText give them for the same money exactly:
// false, with the texts as they were, where the units pass 128 bits or digits passes 18.
bool WideMoneyTexts(const WideMoney& money, int digits, Rounding rounding, std::string& outlay,
                    std::string& returns, std::string& profit, std::string& win, std::string& place);

} // namespace tallimo
