#pragma once

// A bookmaker's rules, as data: what decides a payout beyond the slip's own values. A rule
// profile (a file of them, or a slip's "rules") is read into Rules by the front ends; Settle
// applies them, and says in its settlement which of them changed it.
//
// At their defaults the rules change nothing: a slip settles as it always has.

#include "engine/OddsArithmetic.h"
#include "engine/SlipValues.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tallimo {

struct BetDefinition;

// Where a withdrawn runner's price falls between two bands of the Rule 4 scale (a price the
// scale does not print, such as decimal odds of 4.1 between 3/1 and 10/3): in the band of the
// longer prices, with the smaller deduction, as the scale's own "over 14/1" reads; or in the
// band of the shorter prices, with the larger one.
enum class BetweenBands { SmallerDeduction, LargerDeduction };

// The bonuses of a Lucky 15, 31 or 63.
struct LuckyBonus {
    // With a lone winner, its win single is paid at this multiple of its odds (2: double odds).
    std::optional<Ratio> oneWinner;
    // With every selection a winner, this percentage of the win part's winnings (its returns
    // less its stake) is added.
    std::optional<Ratio> allWinnersPercent;

    bool operator==(const LuckyBonus&) const = default;
};

// The bets that take a bonus, in the order of Rules::luckyBonuses.
inline constexpr std::array<std::string_view, 3> kBonusBets = {"lucky15", "lucky31", "lucky63"};

// The most, in pence, that the scale takes for one withdrawn runner and the Rule 4 deductions
// of a selection may add up to.
inline constexpr int kMostRule4CapPence = 90;

struct Rules {
    // A selection with a starting price is paid at the longer of its price and its SP, in both
    // passes.
    bool bestOdds = false;
    // The most the Rule 4 deductions on one selection take, in pence, 0 to 90.
    int rule4CapPence = kMostRule4CapPence;
    // A total deduction under this many pence is not taken, 0 to 90.
    int rule4WaivedBelowPence = 0;
    BetweenBands rule4BetweenBands = BetweenBands::SmallerDeduction;
    // Rule 4 is taken off the win part alone, the place part paid in full.
    bool rule4WinOnly = false;
    // A selection's runners and handicap set its place terms and places, by the standard
    // each-way table, where it gives neither itself.
    bool placeTermsByField = false;
    // The bonuses of each bet of kBonusBets.
    std::array<LuckyBonus, kBonusBets.size()> luckyBonuses{};
    // A void selection or a non-runner cancels the bonuses.
    bool bonusVoidCancels = true;
    // The most the slip can win (its returns less its outlay), as a decimal text with a "."
    // point; empty for no limit. The stake comes back on top.
    std::string maxPayout;
    // The rounding and the each-way rule that a slip takes when it gives none of its own. The
    // front ends put them into the slip; Settle reads the slip's.
    std::optional<Rounding> rounding;
    std::optional<EachWayRule> eachWayRule;

    bool operator==(const Rules&) const = default;
};

// The bonuses of the bet, or nothing for a bet that takes none.
const LuckyBonus* BonusOf(const Rules& rules, const BetDefinition* bet);

// ---------------------------------------------------------------------------------------
// Rule 4 from the withdrawn runners' prices.
//
// The scale of deductions of Tattersalls' Rules on Betting, Rule 4(c), as printed for
// example at https://www.allaboutbetting.co.uk/horse-racing/rule-4 and
// https://www.beginners-betting-guide.com/rule-4-deductions-explained/: a band of prices,
// shortest to longest, and the pence in the pound it takes off the winnings.
struct Rule4Band {
    int pence;
    // The band's shortest and longest printed prices, as the fraction they pay.
    SmallFraction shortest;
    SmallFraction longest;
};

inline constexpr std::array<Rule4Band, 18> kRule4Scale = {{
    {90, {0, 1}, {1, 9}},   // 1/9 or shorter
    {85, {2, 17}, {2, 11}}, // 2/11 to 2/17
    {80, {1, 5}, {1, 4}},   // 1/4 to 1/5
    {75, {2, 7}, {3, 10}},  // 3/10 to 2/7
    {70, {1, 3}, {2, 5}},   // 2/5 to 1/3
    {65, {4, 9}, {8, 15}},  // 8/15 to 4/9
    {60, {4, 7}, {8, 13}},  // 8/13 to 4/7
    {55, {2, 3}, {4, 5}},   // 4/5 to 4/6
    {50, {5, 6}, {20, 21}}, // 20/21 to 5/6
    {45, {1, 1}, {6, 5}},   // evens to 6/5
    {40, {5, 4}, {3, 2}},   // 5/4 to 6/4
    {35, {13, 8}, {7, 4}},  // 13/8 to 7/4
    {30, {15, 8}, {9, 4}},  // 15/8 to 9/4
    {25, {5, 2}, {3, 1}},   // 5/2 to 3/1
    {20, {10, 3}, {4, 1}},  // 10/3 to 4/1
    {15, {9, 2}, {11, 2}},  // 9/2 to 11/2
    {10, {6, 1}, {9, 1}},   // 6/1 to 9/1
    {5, {10, 1}, {14, 1}},  // 10/1 to 14/1; over 14/1 no deduction
}};

// The pence the scale takes for one runner withdrawn at the price that pays `fraction`.
int Rule4ScalePence(const Exact& fraction, BetweenBands betweenBands);

// A selection's Rule 4 deduction from the scale's pence of each withdrawn runner: added up,
// nothing when the total is under the waiver, and at most the cap.
struct Rule4Deduction {
    double total = 0.0; // the pence added up
    double pence = 0.0; // what is taken
    bool waived = false;

    bool capped() const { return !waived && pence < total; }
};

Rule4Deduction CombineRule4(double totalPence, const Rules& rules);

// ---------------------------------------------------------------------------------------
// Each-way terms by the field: the standard table of the runners that started, as published
// for example at https://thebetadviser.co.uk/guides/bookmaker-place-terms/ and
// https://myracing.com/guides/guide-to-racing/many-places-horse-race/:
//   2 to 4 runners: win only (the place part is settled as a win bet at full odds);
//   5 to 7 runners: 1/4 the odds, 2 places;
//   8 or more: 1/5 the odds, 3 places;
//   handicaps of 12 to 15 runners: 1/4 the odds, 3 places;
//   handicaps of 16 or more: 1/4 the odds, 4 places.
struct FieldTerms {
    PlaceTerms terms;
    int places = 0;
    // 4 runners or fewer: the place part is a second win bet, at the full odds and for the
    // winner alone.
    bool winOnly = false;
};

// The fewest runners a selection's race may give.
inline constexpr int kFewestRunners = 2;

FieldTerms PlaceTermsByField(int runners, bool handicap);

} // namespace tallimo
