#pragma once

#include <array>
#include <span>
#include <string_view>

namespace tallimo {

class RichTextView;
struct RegionalSettings;
struct Settlement;

// Labels of the bet types, singles to the 8-fold.
inline constexpr std::array<std::string_view, 8> kBetTypeLabels = {"Singles", "Doubles", "Trebles", "4Folds",
                                                                   "5Folds",  "6Folds",  "7Folds",  "8Fold"};
// The label of the stakes-about lines' section, after the fold sizes of its pass.
inline constexpr std::string_view kStakesAboutLabel = "Stakes About";
inline constexpr std::string_view kWinPassLabel = "Win";
inline constexpr std::string_view kPlacePassLabel = "Place";

// Writes one fold size's section of one pass (header, list of returns, total, empty line)
// from the live entries of the table, with the total the settlement gave them.
void WriteBetTypeSection(RichTextView& view, const RegionalSettings& region, std::string_view passLabel,
                         std::string_view betTypeLabel, std::span<const double> table, double total);

// Replaces the view's text with the whole report of the settlement: each pass writes the
// sections of the fold sizes it settled, win first, from its tables, then the section of the
// stakes-about lines when it settled them, and its total when it settled any; the grand total
// comes when both passes settled some.
void WriteReturnsReport(RichTextView& view, const Settlement& settlement, const RegionalSettings& region);

} // namespace tallimo
