#pragma once

// The bets a slip can name, each a row of one table: the selections it needs and its parts.
// A part is a set of the bet's selections, the fold sizes it makes of them and the kind of
// line: a Yankee is one part, the doubles up of its four selections; a bet over part of its
// selections is a row with several parts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tallimo {

// A fold size bound that stands for the part's number of selections.
inline constexpr int kAllSelections = 0;

// The bet's selections a part is made of, as bits: bit i is the bet's (i + 1)th selection
// entered, in the calculator's order.
using SelectionSet = std::uint8_t;
inline constexpr SelectionSet kEverySelection = 0xFF;

// The kinds of line a part makes of its selections.
enum class LineKind {
    Folds,       // every combination of each fold size, its returns multiplied out
    StakesAbout, // every pair of the part's selections, a single stakes about each way round:
                 // A to B, then B to A (the fold sizes are not used)
};

struct BetPart {
    SelectionSet selections = kEverySelection;
    // From smallestFold to largestFold, where kAllSelections stands for the part's number of
    // selections (an accumulator is the one n-fold, "all" every fold from 1 to n).
    int smallestFold = 1;
    int largestFold = kAllSelections;
    LineKind kind = LineKind::Folds;
};

inline constexpr std::size_t kMostParts = 4;

// One bet: its name in a slip, its title in the calculator window, the selections it needs
// and its parts. `alias` is a second name a slip may give it.
struct BetDefinition {
    std::string_view name;
    std::string_view title;
    std::optional<int> selections; // exactly this many, or from fewestSelections to 8
    std::array<BetPart, kMostParts> partTable{};
    std::size_t partCount = 1;
    std::string_view alias{};
    // Without `selections`, the fewest the bet takes: 2 for "doubles", 3 for "trebles".
    int fewestSelections = 0;

    std::span<const BetPart> parts() const { return std::span(partTable).first(partCount); }
    // Whether a part of the bet is made of stakes-about lines.
    bool hasStakesAbout() const;
};

// A set of fold sizes, 1 to 8, as bits: bit k is the k-fold.
class FoldSizes {
public:
    constexpr FoldSizes() = default;
    // Fold sizes first to last; none when first > last.
    static constexpr FoldSizes Range(int first, int last) {
        FoldSizes sizes;
        for (int k = first < 1 ? 1 : first; k <= last && k <= 8; ++k)
            sizes.add(k);
        return sizes;
    }
    constexpr void add(int k) { m_bits = static_cast<std::uint16_t>(m_bits | (1u << k)); }
    constexpr bool contains(int k) const { return k >= 1 && k <= 8 && (m_bits & (1u << k)) != 0; }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr bool operator==(const FoldSizes&) const = default;

private:
    std::uint16_t m_bits = 0;
};

// Every bet: "singles", "accumulator", "trixie", "patent", "yankee", "lucky15", "canadian"
// (or "super-yankee"), "lucky31", "heinz", "lucky63", "super-heinz", "goliath", "doubles",
// "trebles", "stakes-about", "round-robin", "flag", "super-flag", "alphabet", "lucky127",
// "lucky255" and, last, "all": every fold size, the default.
std::span<const BetDefinition> Bets();

// "all": every fold size, today's settlement and the default of a slip.
const BetDefinition& DefaultBet();

// The bet of that name or alias (exactly as listed, lower case), or nullptr.
const BetDefinition* FindBet(std::string_view name);

// The number of the bet's selections that a part is made of.
int PartSize(const BetPart& part, int selectionCount);

// The fold sizes of a part of partSize selections, capped at `most` selections.
FoldSizes PartFoldSizes(const BetPart& part, int partSize, int most);

// The number of combinations C(n, k), 0 <= n <= 62.
std::uint64_t Combinations(int n, int k);

// The number of stakes-about lines of a part of partSize selections: two for each pair.
std::uint64_t StakesAboutLines(int partSize);

// The bet's line count over selectionCount selections (losers and voids included), doubled
// each way. 0 <= selectionCount <= 8.
std::uint64_t LineCount(const BetDefinition& bet, int selectionCount, bool eachWay);

// Whether the bet can be settled over that many selections.
bool TakesSelections(const BetDefinition& bet, int selectionCount);

} // namespace tallimo
