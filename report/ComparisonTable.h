#pragma once

// The comparison of bets as texts: the cells of each bet's row, as tallimo-cli's --compare
// writes them and the settlement panel's table shows them.

#include "engine/Slip.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tallimo {

struct ComparedBet;
struct RegionalSettings;

inline constexpr std::size_t kComparisonColumns = 5;

// The headings of the columns: the bet, its lines, its outlay, returns and profit.
inline constexpr std::array<std::string_view, kComparisonColumns> kComparisonHeadings = {
    "Bet", "Lines", "Outlay", "Returns", "Profit"};

using ComparisonCells = std::array<std::string, kComparisonColumns>;

// The cells of one bet's row: its name, its lines, and its outlay, returns and profit in the
// region's money format, from its exact money shown with the region's digits and rounded as
// `rounding` says, so that the profit shown is the returns shown less the outlay shown.
ComparisonCells ComparisonRowCells(const ComparedBet& row, const RegionalSettings& region, Rounding rounding);

} // namespace tallimo
