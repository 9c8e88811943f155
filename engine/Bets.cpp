#include "engine/Bets.h"

#include <algorithm>
#include <bit>

namespace tallimo {

namespace {

constexpr std::size_t kMostCombined = 62;

// A bet of one part over all its selections.
constexpr BetDefinition Cover(std::string_view name, std::string_view title, std::optional<int> selections,
                              int smallestFold, int largestFold, std::string_view alias = {}) {
    return {.name = name,
            .title = title,
            .selections = selections,
            .partTable = {BetPart{.selections = kEverySelection,
                                  .smallestFold = smallestFold,
                                  .largestFold = largestFold,
                                  .kind = LineKind::Folds}},
            .partCount = 1,
            .alias = alias};
}

constexpr std::array kBets{
    Cover("singles", "Singles", std::nullopt, 1, 1),
    Cover("accumulator", "Accumulator", std::nullopt, kAllSelections, kAllSelections),
    Cover("trixie", "Trixie", 3, 2, 3),
    Cover("patent", "Patent", 3, 1, 3),
    Cover("yankee", "Yankee", 4, 2, 4),
    Cover("lucky15", "Lucky 15", 4, 1, 4),
    Cover("canadian", "Canadian", 5, 2, 5, "super-yankee"),
    Cover("lucky31", "Lucky 31", 5, 1, 5),
    Cover("heinz", "Heinz", 6, 2, 6),
    Cover("lucky63", "Lucky 63", 6, 1, 6),
    Cover("super-heinz", "Super Heinz", 7, 2, 7),
    Cover("goliath", "Goliath", 8, 2, 8),
    Cover("all", "All combinations", std::nullopt, 1, kAllSelections),
};

int Resolve(int bound, int size) {
    return bound == kAllSelections ? size : bound;
}

} // namespace

std::span<const BetDefinition> Bets() {
    return kBets;
}

const BetDefinition& DefaultBet() {
    return kBets.back();
}

const BetDefinition* FindBet(std::string_view name) {
    const auto found = std::ranges::find_if(kBets, [name](const BetDefinition& bet) {
        return bet.name == name || (!bet.alias.empty() && bet.alias == name);
    });
    return found == kBets.end() ? nullptr : &*found;
}

int PartSize(const BetPart& part, int selectionCount) {
    const unsigned entered = selectionCount >= 8 ? 0xFFu : (1u << selectionCount) - 1u;
    return std::popcount(static_cast<unsigned>(part.selections) & entered);
}

FoldSizes PartFoldSizes(const BetPart& part, int partSize, int most) {
    if (partSize < 1)
        return {};
    return FoldSizes::Range(Resolve(part.smallestFold, partSize),
                            std::min({Resolve(part.largestFold, partSize), partSize, most}));
}

// Pascal's triangle up to row 62; every entry is below 2^62.
constexpr auto kPascal = [] {
    std::array<std::array<std::uint64_t, kMostCombined + 1>, kMostCombined + 1> rows{};
    for (std::size_t n = 0; n <= kMostCombined; ++n) {
        rows[n][0] = 1;
        for (std::size_t k = 1; k <= n; ++k)
            rows[n][k] = rows[n - 1][k - 1] + (k < n ? rows[n - 1][k] : 0);
    }
    return rows;
}();

std::uint64_t Combinations(int n, int k) {
    if (n < 0 || n > static_cast<int>(kMostCombined) || k < 0 || k > n)
        return 0;
    return kPascal[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
}

std::uint64_t LineCount(const BetDefinition& bet, int selectionCount, bool eachWay) {
    std::uint64_t lines = 0;
    for (const BetPart& part : bet.parts()) {
        const int size = PartSize(part, selectionCount);
        const FoldSizes sizes = PartFoldSizes(part, size, size);
        for (int k = 1; k <= 8; ++k) {
            if (sizes.contains(k))
                lines += Combinations(size, k);
        }
    }
    return eachWay ? 2 * lines : lines;
}

bool TakesSelections(const BetDefinition& bet, int selectionCount) {
    return !bet.selections || *bet.selections == selectionCount;
}

} // namespace tallimo
