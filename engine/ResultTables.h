#pragma once

#include "engine/Slip.h"

#include <array>
#include <cstddef>
#include <span>

namespace tallimo {

// The number of entries of each fold size's table, singles to the 8-fold: the returns of
// eight selections, C(8, k).
inline constexpr std::array<std::size_t, kMaxSelections> kTableCapacities{8, 28, 56, 70, 56, 28, 8, 1};

// The entries of a pass's stakes-about table: both ways round of every pair of eight
// selections.
inline constexpr std::size_t kStakesAboutCapacity = std::size_t{kMaxSelections} * (kMaxSelections - 1);

// The returns of one settlement: for each fold size a table of the win pass and one of the
// place pass, each in the order the bet's lines come, and for the stakes-about lines one of
// each pass. A table's live entries are its leading entries above zero; the entries past the
// returns written stay 0.
class ResultTables {
    static constexpr std::array<std::size_t, kMaxSelections + 1> kOffsets = [] {
        std::array<std::size_t, kMaxSelections + 1> offsets{};
        for (std::size_t k = 0; k < kTableCapacities.size(); ++k)
            offsets[k + 1] = offsets[k] + kTableCapacities[k];
        return offsets;
    }();
    using Storage = std::array<double, kOffsets.back()>;

public:
    // The table of the k-fold's returns in the pass, k from 1 (singles) to 8.
    std::span<double> table(Pass pass, int k) {
        return std::span(pass == Pass::Win ? m_win : m_place).subspan(Offset(k), Capacity(k));
    }
    std::span<const double> table(Pass pass, int k) const {
        return std::span(pass == Pass::Win ? m_win : m_place).subspan(Offset(k), Capacity(k));
    }
    std::span<const double> winTable(int k) const { return table(Pass::Win, k); }
    std::span<const double> placeTable(int k) const { return table(Pass::Place, k); }

    // The returns of the pass's stakes-about lines that return anything, in the bet's order.
    std::span<double> stakesAboutTable(Pass pass) { return pass == Pass::Win ? m_winAbout : m_placeAbout; }
    std::span<const double> stakesAboutTable(Pass pass) const {
        return pass == Pass::Win ? m_winAbout : m_placeAbout;
    }

private:
    static std::size_t Offset(int k) { return kOffsets[static_cast<std::size_t>(k - 1)]; }
    static std::size_t Capacity(int k) { return kTableCapacities[static_cast<std::size_t>(k - 1)]; }

    Storage m_win{};
    Storage m_place{};
    std::array<double, kStakesAboutCapacity> m_winAbout{};
    std::array<double, kStakesAboutCapacity> m_placeAbout{};
};

// The number of leading entries of the table that are strictly above zero: the returns a
// fold size's section lists.
int CountLiveReturns(std::span<const double> table);

} // namespace tallimo
