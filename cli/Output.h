#pragma once

#include "cli/Settlement.h"
#include "report/Document.h"
#include "report/RegionalSettings.h"

#include <string>
#include <string_view>

namespace tallimo::cli {

// The outputs of tallimo-cli. The RTF output is WriteRtf's document, as Save writes it.

// The report's lines, each followed by a line break.
std::string WriteTextOutput(const Document& report);

// "Bets: N  Outlay: X  Profit: Y", the amounts in the region's money format, a loss with its
// minus sign first, an amount beyond a double's range left out: the line the text output
// adds after the report of a named bet.
std::string WriteBetsLine(const Settlement& settlement, const RegionalSettings& region);

// The whole result as one line of JSON, without a line break: the counts, the returns of
// each bet type, the totals (null where the report writes none) and the report's lines,
// with the bet settled, its line count and in the totals its outlay and profit (null beyond
// a double's range). A named bet's totals are all numbers. Append writes it at the end of out, as a batch
// does into its one output buffer.
void AppendJsonOutput(std::string& out, const SettledSlip& settled);
std::string WriteJsonOutput(const SettledSlip& settled);

// {"error": message} as one line of JSON, without a line break.
void AppendJsonError(std::string& out, std::string_view message);
std::string WriteJsonError(std::string_view message);

} // namespace tallimo::cli
