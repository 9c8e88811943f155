#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tallimo {

struct RegionalSettings;

// The number formats write at the end of the caller's text, so that a report of hundreds of
// returns builds each line in one buffer; the Format functions give the text on its own.

// "%f": two decimals, no grouping; 1E18 and up in the scientific form. WriteFixed writes it
// at out, at most MaxFixedLength bytes, and gives the end of what it wrote.
char* WriteFixed(char* out, double value, const RegionalSettings& region);
std::size_t MaxFixedLength(const RegionalSettings& region);
// An amount of at least 0 in hundredths, as WriteFixed writes it.
char* WriteCents(char* out, std::uint64_t cents, const RegionalSettings& region);
void AppendFixed(std::string& out, double value, const RegionalSettings& region);
std::string FormatFixed(double value, const RegionalSettings& region);

// "%m": the currency digits, grouping and currency layout of the region; 1E18 and up in
// the scientific form, without the symbol.
void AppendMoney(std::string& out, double value, const RegionalSettings& region);
std::string FormatMoney(double value, const RegionalSettings& region);

// A decimal text ("-1234.50", "3": digits, a "." before the decimals, a leading "-" when
// negative) in the region's money format, as it is: its grouping, decimal separator and
// currency layout, every digit kept, no scientific form. "-0.00" shows no sign.
void AppendMoneyText(std::string& out, std::string_view decimal, const RegionalSettings& region);

} // namespace tallimo
