#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace tallimo {

inline constexpr int kMaxSelections = 8;

// The number of entries of each bet type's table, singles to the 8-fold. Each holds at least
// the bets of eight selections (8, 28, 56, 70, 56, 28, 8, 1); the entries past them stay 0.
inline constexpr std::array<std::size_t, kMaxSelections> kTableSizes{9, 30, 72, 72, 72, 30, 9, 9};

// The returns of one calculation: for each bet type a working table, which every pass
// writes, and a win copy, which keeps the win pass's returns while the place pass reuses
// the working table. A table's live entries are its leading entries above zero.
class ResultTables {
public:
    // The decimal odds of the selections counted in the current pass, in selection order.
    std::array<double, kMaxSelections> odds{};

    // Zeroes the working tables of singles to 7-folds (not the 8-fold's, the win copies or
    // the odds), as every press of Calculate does first.
    void clearWorkingTables();

    // The working table and the win copy of the k-fold, k from 1 (singles) to 8.
    std::span<double> workingTable(int k) { return table(m_working, k); }
    std::span<const double> workingTable(int k) const { return table(m_working, k); }
    std::span<double> winTable(int k) { return table(m_win, k); }
    std::span<const double> winTable(int k) const { return table(m_win, k); }

private:
    static constexpr std::array<std::size_t, kMaxSelections + 1> kOffsets = [] {
        std::array<std::size_t, kMaxSelections + 1> offsets{};
        for (std::size_t k = 0; k < kTableSizes.size(); ++k)
            offsets[k + 1] = offsets[k] + kTableSizes[k];
        return offsets;
    }();
    using Storage = std::array<double, kOffsets.back()>;

    static std::span<double> table(Storage& storage, int k);
    static std::span<const double> table(const Storage& storage, int k);

    // Every bet type's table, singles first, each kTableSizes long.
    Storage m_working{};
    Storage m_win{};
};

// The number of leading entries of the table, up to and including highIndex, that are
// strictly above zero: the returns a bet type's section lists.
int CountLiveReturns(std::span<const double> table, int highIndex);
// The same over the whole table.
int CountLiveReturns(std::span<const double> table);

} // namespace tallimo
