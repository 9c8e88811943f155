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

// "doubles" and "trebles": every fold of one size over 2 to 8, or 3 to 8, selections.
constexpr BetDefinition EveryFold(std::string_view name, std::string_view title, int size) {
    BetDefinition bet = Cover(name, title, std::nullopt, size, size);
    bet.fewestSelections = size;
    return bet;
}

constexpr BetPart Folds(SelectionSet selections, int smallestFold, int largestFold) {
    return {.selections = selections,
            .smallestFold = smallestFold,
            .largestFold = largestFold,
            .kind = LineKind::Folds};
}

constexpr BetPart StakesAbout(SelectionSet selections = kEverySelection) {
    return {.selections = selections, .smallestFold = 2, .largestFold = 2, .kind = LineKind::StakesAbout};
}

// A bet of several parts over exactly `selections` selections.
template <std::size_t N>
constexpr BetDefinition Parts(std::string_view name, std::string_view title, int selections,
                              const BetPart (&parts)[N]) {
    static_assert(N <= kMostParts);
    BetDefinition bet{.name = name, .title = title, .selections = selections};
    for (std::size_t i = 0; i < N; ++i)
        bet.partTable[i] = parts[i];
    bet.partCount = N;
    return bet;
}

// The selections from the first to the last, counted from 1.
constexpr SelectionSet Span(int first, int last) {
    unsigned bits = 0;
    for (int i = first; i <= last; ++i)
        bits |= 1u << (i - 1);
    return static_cast<SelectionSet>(bits);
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
    EveryFold("doubles", "Doubles", 2),
    EveryFold("trebles", "Trebles", 3),
    Parts("stakes-about", "Stakes About", 2, {StakesAbout()}),
    // The three doubles and the treble, and the three pairs stakes about.
    Parts("round-robin", "Round Robin", 3, {Folds(kEverySelection, 2, 3), StakesAbout()}),
    // A Yankee and the six pairs stakes about.
    Parts("flag", "Flag", 4, {Folds(kEverySelection, 2, 4), StakesAbout()}),
    // A Canadian and the ten pairs stakes about.
    Parts("super-flag", "Super Flag", 5, {Folds(kEverySelection, 2, 5), StakesAbout()}),
    // Patents on selections 1 to 3 and 4 to 6, a Yankee on 2 to 5 and the 6-fold.
    Parts("alphabet", "Alphabet", 6,
          {Folds(Span(1, 3), 1, 3), Folds(Span(4, 6), 1, 3), Folds(Span(2, 5), 2, 4),
           Folds(kEverySelection, 6, 6)}),
    Cover("lucky127", "Lucky 127", 7, 1, 7),
    Cover("lucky255", "Lucky 255", 8, 1, 8),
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

bool BetDefinition::hasStakesAbout() const {
    return std::ranges::any_of(parts(),
                               [](const BetPart& part) { return part.kind == LineKind::StakesAbout; });
}

std::uint64_t StakesAboutLines(int partSize) {
    return 2 * Combinations(partSize, 2);
}

std::uint64_t LineCount(const BetDefinition& bet, int selectionCount, bool eachWay) {
    std::uint64_t lines = 0;
    for (const BetPart& part : bet.parts()) {
        const int size = PartSize(part, selectionCount);
        if (part.kind == LineKind::StakesAbout) {
            lines += StakesAboutLines(size);
            continue;
        }
        const FoldSizes sizes = PartFoldSizes(part, size, size);
        for (int k = 1; k <= 8; ++k) {
            if (sizes.contains(k))
                lines += Combinations(size, k);
        }
    }
    return eachWay ? 2 * lines : lines;
}

bool TakesSelections(const BetDefinition& bet, int selectionCount) {
    if (bet.selections)
        return *bet.selections == selectionCount;
    return selectionCount >= bet.fewestSelections;
}

} // namespace tallimo
