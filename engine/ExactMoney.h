#pragma once

// The settlement's money to the penny: worked out exactly, then rounded the way a region's
// money is shown.

#include "engine/Bets.h"
#include "engine/Exact.h"
#include "engine/Slip.h"
#include "engine/SmallFraction.h"

#include <span>
#include <string>

namespace tallimo {

// The outlay, the win and place returns, their sum and the profit, exactly.
struct ExactMoney {
    Exact outlay;
    Exact win;
    Exact place;
    Exact returns;
    Exact profit;
};

// The money as shown with `digits` decimals, in units of the last digit (pence, with two):
// the returns, win and place rounded by `rounding`, the outlay to the nearest, and the profit
// the returns shown less the outlay shown, so that the figures add up as printed.
struct ShownMoney {
    int digits = 2;
    mpz_class outlay;
    mpz_class win;
    mpz_class place;
    mpz_class returns;
    mpz_class profit;
};

void ShowMoney(const ExactMoney& money, int digits, Rounding rounding, ShownMoney& shown);

// The amount in units of its `digits`th decimal (0 or more), rounded: Nearest takes a half
// away from zero, Down drops what lies below the last digit, towards zero.
mpz_class RoundToUnits(const Exact& amount, int digits, Rounding rounding);
// The same into units, reusing its storage.
void RoundToUnits(const Exact& amount, int digits, Rounding rounding, mpz_class& units);

// An amount of units of the `digits`th decimal as a decimal text: "-" when below zero, the
// whole part, and with digits above 0 a "." and exactly that many decimals: "13.65", "-6.00",
// "3".
std::string UnitsText(const mpz_class& units, int digits);

// The sum over the fold sizes of the products of every combination of that many odds: for
// each k, the elementary symmetric polynomial e_k of the odds, in O(n^2) multiplications.
Exact SumOfFolds(std::span<const Exact> odds, FoldSizes sizes);

// Adds stake times SumOfFolds(odds, sizes) to total, worked out in 128-bit integers: false,
// with total as it was, when a step would pass them.
bool AddStakedSumOfFolds(std::span<const SmallFraction> odds, FoldSizes sizes, const SmallFraction& stake,
                         Exact& total);

} // namespace tallimo
