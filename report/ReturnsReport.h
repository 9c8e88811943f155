#pragma once

#include "engine/Slip.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallimo {

class RichTextView;
struct ExactMoney;
struct RegionalSettings;
struct Settlement;

// Labels of the bet types, singles to the 8-fold.
inline constexpr std::array<std::string_view, 8> kBetTypeLabels = {"Singles", "Doubles", "Trebles", "4Folds",
                                                                   "5Folds",  "6Folds",  "7Folds",  "8Fold"};
// The label of the stakes-about lines' section, after the fold sizes of its pass.
inline constexpr std::string_view kStakesAboutLabel = "Stakes About";
inline constexpr std::string_view kWinPassLabel = "Win";
inline constexpr std::string_view kPlacePassLabel = "Place";

// The line of a section's returns: each in the region's "%f" (WriteFixed), joined by " + ".
void WriteReturnsLine(std::string& line, std::span<const double> returns, const RegionalSettings& region);

// Writes one fold size's section of one pass (header, list of returns, total, empty line)
// from the live entries of the table, with the total the settlement gave them.
void WriteBetTypeSection(RichTextView& view, const RegionalSettings& region, std::string_view passLabel,
                         std::string_view betTypeLabel, std::span<const double> table, double total);

// Replaces the view's text with the whole report of the settlement: each pass writes the
// sections of the fold sizes it settled, win first, from its tables, then the section of the
// stakes-about lines when it settled them, and its total when it settled any; the grand total
// comes when both passes settled some.
// A named bet settled with each line's exact return (SettleMode::ExactReport) is written from
// the exact money: each line's return, each total and the grand total (the win and place
// returns added) are the exact amounts rounded to the region's currency digits by the slip's
// rounding, as its bets line, the JSON's "money" and the CSV give them; the lines listed are
// those the tables list. Any other report is the classic one, from the tables' doubles.
void WriteReturnsReport(RichTextView& view, const Settlement& settlement, const RegionalSettings& region);

// "Bets: N  Outlay: X  Returns: R  Profit: Y", the amounts in the region's money format from
// the exact money (ShowMoney), a loss with its minus sign first, the amounts left out where the
// money is not known: the line that follows the report of a named bet.
std::string WriteBetsLine(const Settlement& settlement, const RegionalSettings& region,
                          Rounding rounding = Rounding::Nearest);

// Appends the bets line to the report of a named bet that WriteReturnsReport wrote into the
// view, after one empty line: the report's own when it ends on one (it does unless it closes
// with the grand total), else one added. Both lines are black, bold, at the totals' height.
void AppendBetsLine(RichTextView& view, const Settlement& settlement, const RegionalSettings& region,
                    Rounding rounding = Rounding::Nearest);

// The whole report as the results window shows it and tallimo-cli's text and RTF write it: the
// returns report, a named bet's bets line rounded as `rounding` says, then the notes (the rules
// that changed the settlement, an explanation, the range of a slip still running) as
// AppendReportNotes writes them.
void WriteSettlementReport(RichTextView& view, const Settlement& settlement, const RegionalSettings& region,
                           Rounding rounding, const std::vector<std::string>& notes);

// The settlement's exact money as decimal texts with the region's digits, rounded as the slip
// asks: what the JSON's "money" gives and the bets line shows.
struct MoneyTexts {
    std::string outlay;
    std::string returns;
    std::string profit;
    std::string win;
    std::string place;
};

// The texts of the settlement's money (ShowMoney), with `digits` decimals; all empty when the
// settlement did not get through its passes.
void WriteMoneyTexts(const Settlement& settlement, int digits, Rounding rounding, MoneyTexts& texts);

// The texts of exact money, shown as ShowMoney shows it.
void WriteMoneyTexts(const ExactMoney& money, int digits, Rounding rounding, MoneyTexts& texts);

} // namespace tallimo
