#pragma once

#include <string>

namespace tallimo {

struct RegionalSettings;

// "%f": two decimals, no grouping; 1E18 and up in the scientific form.
std::string FormatFixed(double value, const RegionalSettings& region);

// "%m": the currency digits, grouping and currency layout of the region; 1E18 and up in
// the scientific form, without the symbol.
std::string FormatMoney(double value, const RegionalSettings& region);

} // namespace tallimo
