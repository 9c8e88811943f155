#pragma once

#include "cli/Settler.h"
#include "engine/Compare.h"
#include "report/Document.h"
#include "report/RegionalSettings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallimo::cli {

// What tallimo-cli writes: a slip's report as text, JSON or RTF; or each slip's result alone
// as a line of JSON ("totals") or a CSV row, for a settlement desk.
enum class OutputFormat { Text, Json, Rtf, Totals, Csv };

// What a slip is settled for to be written in the format.
SettledFor SettledForFormat(OutputFormat format);

// The first line of CSV output, before the rows.
inline constexpr std::string_view kCsvHeader =
    "id,bet,bets,outlay,win,place,returns,profit,paid,explained_by,error_code,error\n";

// The outputs of tallimo-cli. The RTF output is WriteRtf's document, as Save writes it.

// The report's lines, each followed by a line break.
std::string WriteTextOutput(const Document& report);

// The whole result as one line of JSON, without a line break: the counts, the returns of
// each bet type, the totals (null where the report writes none) and the report's lines,
// with the bet settled, its line count and in the totals its outlay and profit (null beyond
// a double's range). A named bet's totals are all numbers. Append writes it at the end of out, as a batch
// does into its one output buffer.
// With an id, it comes first.
void AppendJsonOutput(std::string& out, const SettledSlip& settled, const std::optional<SlipId>& id = {});
// The same with what the slip adds after "money", where it has them: "rules_applied" (the rules
// that changed its settlement), "explanation" (of its amount paid) and "pending" (the range of a
// slip still running).
void AppendJsonOutput(std::string& out, const SettledSlip& settled, const std::optional<SlipId>& id,
                      const SlipInput* input);
std::string WriteJsonOutput(const SettledSlip& settled, const std::optional<SlipId>& id = {});

// {"error_code": code, "error": message} as one line of JSON, without a line break; with an
// id, it comes first.
void AppendJsonError(std::string& out, std::string_view message, const std::optional<SlipId>& id = {},
                     ErrorCode code = ErrorCode::Usage);
std::string WriteJsonError(std::string_view message, ErrorCode code = ErrorCode::Usage);

// The slip's result alone as one line of JSON, without a line break: its id, the bet, the
// lines, the counts, the totals and the money, as the JSON output gives them.
void AppendTotalsOutput(std::string& out, const SettledSlip& settled, const std::optional<SlipId>& id);
// The same with the slip's "rules_applied", "explanation" and "pending", as the JSON output.
void AppendTotalsOutput(std::string& out, const SettledSlip& settled, const std::optional<SlipId>& id,
                        const SlipInput* input);

// The slip's CSV row, without a line break: its id, the bet, the lines, and its outlay, win,
// place, returns and profit from the exact money, with the region's currency digits after a
// "." (no grouping, no symbol) and the slip's rounding; with an amount paid, that amount and
// the names of the first set of conventions that explain it ("rounding=down+free_bet=true",
// "as-written"; empty without one); fields quoted as RFC 4180 says. A text field that a
// spreadsheet would take for a formula (it begins with "=", "+", "-", "@", a tab or a carriage
// return) is written after a "'", and bytes that are not UTF-8 as U+FFFD.
void AppendCsvRow(std::string& out, const SettledSlip& settled, const SlipInput& input);
// The row of a slip that was rejected or could not be read: its code and its error filled, the
// amounts empty.
void AppendCsvError(std::string& out, std::string_view message, const std::optional<SlipId>& id,
                    ErrorCode code = ErrorCode::Usage);

// The comparison (--compare) as a table: a header, then one row a bet, its name, its lines and
// its outlay, returns and profit in the region's money format (the money as shown, rounded as
// `rounding` says), each line ending in a line break.
std::string WriteComparisonText(const std::vector<ComparedBet>& rows, const RegionalSettings& region,
                                Rounding rounding);

// The comparison as one JSON array, without a line break: for each bet an object of the slip's
// "id" where it has one, "bet", "bets", "outlay", "returns", "profit" (numbers, as the totals
// give them) and "money" (with `digits` decimals, rounded as `rounding` says).
std::string WriteComparisonJson(const std::vector<ComparedBet>& rows, int digits, Rounding rounding,
                                const std::optional<SlipId>& id = {});

// One line of a batch in the format (Json, Totals or Csv), without a line break: the
// result, or the error.
void AppendResultLine(std::string& out, OutputFormat format, const SettledSlip& settled,
                      const SlipInput& input);
void AppendErrorLine(std::string& out, OutputFormat format, std::string_view message,
                     const std::optional<SlipId>& id, ErrorCode code);

} // namespace tallimo::cli
