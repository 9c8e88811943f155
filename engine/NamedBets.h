#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tallimo {

// A fold size bound that stands for the bet's number of selections.
inline constexpr int kAllSelections = 0;

// One bet a slip can name: the selections it needs and the fold sizes it settles, a range
// from smallestFold to largestFold where kAllSelections stands for the number of
// selections (the accumulator is the one n-fold, "all" every fold from 1 to n).
struct BetDefinition {
    std::string_view name;
    std::optional<int> selections; // exactly this many, or any number
    int smallestFold = 1;
    int largestFold = kAllSelections;
};

// Fold sizes first..last; empty when first > last.
struct FoldRange {
    int first = 1;
    int last = 0;

    bool empty() const { return first > last; }
    bool contains(int k) const { return k >= first && k <= last; }
    bool operator==(const FoldRange&) const = default;
};

// "singles", "accumulator", "trixie", "patent", "yankee", "lucky15", "canadian",
// "super-yankee" (the same bet as "canadian"), "lucky31", "heinz", "lucky63", "super-heinz",
// "goliath" and "all", in that order.
std::span<const BetDefinition> NamedBets();

// "all": every fold size, today's settlement and the default of a slip.
const BetDefinition& DefaultBet();

// The bet of that name (exactly as listed, lower case), or nullptr.
const BetDefinition* FindBet(std::string_view name);

// The fold sizes the bet settles over its selectionCount selections (winners, placed, losers
// and voids alike).
FoldRange FoldSizesOf(const BetDefinition& bet, int selectionCount);

// Settling a named bet on the engine's folds.
//
// The engine works out, in each pass, every k-fold of the n selections that count in that
// pass, for k = 1 to n. A line of a named bet is a combination of its selections whose size
// is one of the bet's fold sizes, over all its selections, whatever their results. A line
// with a selection that does not count in the pass (a loser; in the win pass also a placed
// selection) returns 0 in that pass, so the lines that can return anything are exactly the
// combinations of the counting selections whose size is one of the bet's fold sizes: a
// k-fold of the counting selections is part of the bet iff k is among FoldSizesOf(bet,
// selectionCount). The pass therefore settles the folds of sizes FoldSizesToSettle gives
// over the counting selections, and nothing else.
//
// A void selection is not dropped: it stays among the counting selections with odds 1. In a
// Yankee with one void, a double of the void and a winner is in effect a single on the
// winner, but it is still one of the Yankee's doubles, with its own stake; dropping the
// void instead would lose those lines (the Yankee would settle only the doubles up of three
// selections). A loser, on the other hand, drops out of the counting selections: in a Patent
// (singles up) of two winners and a loser the pass settles the two singles and the double of
// the winners, the folds of sizes 1 to 3 of the two counting selections; every line with the
// loser returns 0. An accumulator of n selections with a loser among them settles nothing,
// since no n-fold of fewer than n counting selections exists.
//
// The fold sizes to work out in a pass with countingCount counting selections: the bet's
// fold sizes that are at most countingCount.
FoldRange FoldSizesToSettle(const BetDefinition& bet, int selectionCount, int countingCount);

// The number of combinations C(n, k) of n = selectionCount selections, 0 <= n <= 62.
std::uint64_t Combinations(int selectionCount, int foldSize);

// The bet's line count: the combinations of its fold sizes over all its selections (losers
// and voids included), doubled each way. 0 <= selectionCount <= 62.
std::uint64_t LineCount(const BetDefinition& bet, int selectionCount, bool eachWay);

// The stake times the line count, and the grand total less the outlay, each worked out in
// extended precision and rounded to a double once; beyond a double's range they throw
// FloatingPointOverflow.
double Outlay(double stake, std::uint64_t lines);
double Profit(double grandTotal, double outlay);

// The names of every bet, each quoted, separated by ", ": "\"singles\", \"accumulator\", ...".
std::string BetNameList();

// The message of a bet name that is not known or needs another number of selections,
// naming the "bet" field; nothing when the bet can be settled over selectionCount
// selections.
std::optional<std::string> CheckBet(std::string_view name, int selectionCount);

} // namespace tallimo
