#pragma once

#include <array>
#include <span>

namespace tallimo {

inline constexpr int kMaxSelections = 8;

// The returns of one calculation: for each bet type a working table, which every pass
// writes, and a win copy, which keeps the win pass's returns while the place pass reuses
// the working table. A table's live entries are its leading entries above zero.
struct ResultTables {
    std::array<double, 72> WinTrebles{};
    std::array<double, 72> Trebles{};
    std::array<double, 72> WinFourFolds{};
    std::array<double, 72> FourFolds{};
    std::array<double, 72> WinFiveFolds{};
    std::array<double, 72> FiveFolds{};
    std::array<double, 30> WinDoubles{};
    std::array<double, 30> Doubles{};
    std::array<double, 30> WinSixFolds{};
    std::array<double, 30> SixFolds{};
    std::array<double, 9> WinEightFold{};
    std::array<double, 9> EightFold{};
    std::array<double, 9> WinSingles{};
    std::array<double, 9> Singles{};
    std::array<double, 9> WinSevenFolds{};
    std::array<double, 9> SevenFolds{};
    // The decimal odds of the selections counted in the current pass, in selection order.
    std::array<double, kMaxSelections> Odds{};

    // Zeroes Singles to SevenFolds (not EightFold, the win copies or Odds), as every press
    // of Calculate does first.
    void ClearWorkingTables();

    // The working table and the win copy of the k-fold, k from 1 (singles) to 8.
    std::span<double> workingTable(int k);
    std::span<const double> workingTable(int k) const;
    std::span<double> winTable(int k);
    std::span<const double> winTable(int k) const;
};

} // namespace tallimo
