#include "engine/NamedBets.h"

#include "engine/Extended.h"
#include "engine/NumberText.h"

#include <algorithm>
#include <array>

namespace tallimo {

namespace {

constexpr std::array<BetDefinition, 14> kBets{{
    {"singles", std::nullopt, 1, 1},
    {"accumulator", std::nullopt, kAllSelections, kAllSelections},
    {"trixie", 3, 2, 3},
    {"patent", 3, 1, 3},
    {"yankee", 4, 2, 4},
    {"lucky15", 4, 1, 4},
    {"canadian", 5, 2, 5},
    {"super-yankee", 5, 2, 5},
    {"lucky31", 5, 1, 5},
    {"heinz", 6, 2, 6},
    {"lucky63", 6, 1, 6},
    {"super-heinz", 7, 2, 7},
    {"goliath", 8, 2, 8},
    {"all", std::nullopt, 1, kAllSelections},
}};

constexpr int kMostCountedSelections = 62;

int Resolve(int bound, int selectionCount) {
    return bound == kAllSelections ? selectionCount : bound;
}

} // namespace

std::span<const BetDefinition> NamedBets() {
    return kBets;
}

const BetDefinition& DefaultBet() {
    return kBets.back();
}

const BetDefinition* FindBet(std::string_view name) {
    const auto found = std::ranges::find(kBets, name, &BetDefinition::name);
    return found == kBets.end() ? nullptr : &*found;
}

FoldRange FoldSizesOf(const BetDefinition& bet, int selectionCount) {
    if (selectionCount < 1)
        return {1, 0};
    return {Resolve(bet.smallestFold, selectionCount),
            std::min(Resolve(bet.largestFold, selectionCount), selectionCount)};
}

FoldRange FoldSizesToSettle(const BetDefinition& bet, int selectionCount, int countingCount) {
    const FoldRange sizes = FoldSizesOf(bet, selectionCount);
    return {sizes.first, std::min(sizes.last, countingCount)};
}

std::uint64_t Combinations(int selectionCount, int foldSize) {
    if (selectionCount < 0 || selectionCount > kMostCountedSelections || foldSize < 0 ||
        foldSize > selectionCount)
        return 0;
    // One row of Pascal's triangle; every entry is below 2^62.
    std::array<std::uint64_t, kMostCountedSelections + 1> row{};
    row[0] = 1;
    for (int n = 1; n <= selectionCount; ++n) {
        for (int k = n; k > 0; --k)
            row[static_cast<std::size_t>(k)] += row[static_cast<std::size_t>(k - 1)];
    }
    return row[static_cast<std::size_t>(foldSize)];
}

std::uint64_t LineCount(const BetDefinition& bet, int selectionCount, bool eachWay) {
    const FoldRange sizes = FoldSizesOf(bet, selectionCount);
    std::uint64_t lines = 0;
    for (int k = sizes.first; k <= sizes.last; ++k)
        lines += Combinations(selectionCount, k);
    return eachWay ? 2 * lines : lines;
}

double Outlay(double stake, std::uint64_t lines) {
    return StoreAsDouble(static_cast<Extended>(stake) * static_cast<Extended>(lines));
}

double Profit(double grandTotal, double outlay) {
    return StoreAsDouble(static_cast<Extended>(grandTotal) - static_cast<Extended>(outlay));
}

std::string BetNameList() {
    std::string list;
    for (const BetDefinition& bet : kBets) {
        if (!list.empty())
            list += ", ";
        list += '"';
        list += bet.name;
        list += '"';
    }
    return list;
}

std::optional<std::string> CheckBet(std::string_view name, int selectionCount) {
    const BetDefinition* bet = FindBet(name);
    if (bet == nullptr)
        return "bet: unknown bet \"" + std::string(name) + "\"; must be one of " + BetNameList();
    if (bet->selections && *bet->selections != selectionCount)
        return "bet: \"" + std::string(bet->name) + "\" needs exactly " + WholeNumberText(*bet->selections) +
               " selections, not " + WholeNumberText(selectionCount);
    return std::nullopt;
}

} // namespace tallimo
