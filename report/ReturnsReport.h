#pragma once

#include "engine/NamedBets.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace tallimo {

class RichTextView;
struct RegionalSettings;
class ResultTables;

// Labels of the bet types, singles to the 8-fold.
inline constexpr std::array<std::string_view, 8> kBetTypeLabels = {"Singles", "Doubles", "Trebles", "4Folds",
                                                                   "5Folds",  "6Folds",  "7Folds",  "8Fold"};
inline constexpr std::string_view kWinPassLabel = "Win";
inline constexpr std::string_view kPlacePassLabel = "Place";

// Writes one bet type's section of one pass (header, list of returns, total, empty line)
// from the live entries of the table, and returns startTotal plus the section's returns.
double WriteBetTypeSection(RichTextView& view, const RegionalSettings& region, std::string_view passLabel,
                           std::string_view betTypeLabel, double startTotal, std::span<const double> table);

// The totals as the report writes them: each pass's, 0 for a pass that counted nothing, and
// the grand total, which the report writes only when both passes counted.
struct ReportTotals {
    double win = 0.0;
    double place = 0.0;
    std::optional<double> grand;
};

// Replaces the view's text with the whole report: the win sections from the win copies,
// up to the win count, and the place sections from the working tables, up to the place
// count, with the pass totals and, when both passes counted, the grand total. A total
// beyond a double's range throws FloatingPointOverflow.
ReportTotals WriteReturnsReport(RichTextView& view, const ResultTables& tables,
                                const RegionalSettings& region, int placeCount, int winCount);

// The same report of a named bet, whose passes settled only the given fold sizes: each pass
// writes the sections of its fold sizes, and its total when it settled any; the grand total
// comes when both passes settled some. With folds 1 to the pass's count this is the report
// above.
ReportTotals WriteReturnsReport(RichTextView& view, const ResultTables& tables,
                                const RegionalSettings& region, FoldRange placeFolds, FoldRange winFolds);

} // namespace tallimo
