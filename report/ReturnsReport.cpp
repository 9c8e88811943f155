#include "report/ReturnsReport.h"

#include "engine/Errors.h"
#include "engine/NumberText.h"
#include "engine/ResultTables.h"
#include "report/NumberFormat.h"
#include "report/RichTextView.h"

#include <array>
#include <cmath>
#include <string>

namespace tallimo {

namespace {

constexpr int kTotalsPixels = 16;
constexpr int kAfterWinTotalPixels = 14;

// A sum of returns beyond a double's range is an overflow, as in any other calculation.
double Add(double total, double amount) {
    const double sum = total + amount;
    if (std::isinf(sum))
        throw FloatingPointOverflow();
    return sum;
}

// The sections of one pass, the rows of its fold sizes, and the pass total summed in row
// order.
double ReportPass(RichTextView& view, const RegionalSettings& region, std::string_view passLabel,
                  FoldRange folds, auto tableOfRow) {
    std::array<double, 8> rowTotals{};
    for (int k = 1; k <= 8; ++k) {
        if (folds.contains(k))
            rowTotals[static_cast<std::size_t>(k - 1)] = WriteBetTypeSection(
                view, region, passLabel, kBetTypeLabels[static_cast<std::size_t>(k - 1)], 0.0, tableOfRow(k));
    }
    double total = 0.0;
    for (double rowTotal : rowTotals)
        total = Add(total, rowTotal);
    return total;
}

} // namespace

double WriteBetTypeSection(RichTextView& view, const RegionalSettings& region, std::string_view passLabel,
                           std::string_view betTypeLabel, double startTotal, std::span<const double> table) {
    const int n = CountLiveReturns(table);
    std::string list;
    double total = startTotal;
    for (int i = 0; i < n; ++i) {
        const double value = table[static_cast<std::size_t>(i)];
        list += FormatFixed(value, region);
        if (i != n - 1)
            list += " + ";
        total = Add(total, value);
    }

    view.setColour(kRed);
    std::string header(betTypeLabel);
    header += " (";
    AppendWholeNumber(header, n);
    header += ")";
    view.appendLine(header);

    view.setColour(kBlue);
    view.appendLine(list);

    view.setColour(kRed);
    std::string totalLine = "Total value of ";
    totalLine += passLabel;
    totalLine += " ";
    totalLine += betTypeLabel;
    totalLine += ": ";
    totalLine += FormatMoney(total, region);
    view.appendLine(totalLine);
    view.appendLine("");
    return total;
}

ReportTotals WriteReturnsReport(RichTextView& view, const ResultTables& tables,
                                const RegionalSettings& region, int placeCount, int winCount) {
    return WriteReturnsReport(view, tables, region, FoldRange{1, placeCount}, FoldRange{1, winCount});
}

ReportTotals WriteReturnsReport(RichTextView& view, const ResultTables& tables,
                                const RegionalSettings& region, FoldRange placeFolds, FoldRange winFolds) {
    const bool winSettled = !winFolds.empty();
    const bool placeSettled = !placeFolds.empty();
    view.clear();
    view.setAlignment(Alignment::Centre);
    view.setColour(kBlack);
    view.appendLine("RETURNS");
    view.appendLine("");

    const double winTotal =
        ReportPass(view, region, kWinPassLabel, winFolds, [&](int k) { return tables.winTable(k); });
    if (winSettled) {
        view.setColour(kGreen);
        view.setHeightPixels(kTotalsPixels);
        view.appendLine("Total Win Return: " + FormatMoney(winTotal, region));
        view.setHeightPixels(kAfterWinTotalPixels);
        view.appendLine("");
    }

    const double placeTotal =
        ReportPass(view, region, kPlacePassLabel, placeFolds, [&](int k) { return tables.workingTable(k); });
    if (placeSettled) {
        view.setColour(kGreen);
        view.setHeightPixels(kTotalsPixels);
        view.appendLine("Total Place Return: " + FormatMoney(placeTotal, region));
        // The height stays at 16 pixels for the empty line and the grand total.
        view.appendLine("");
    }

    ReportTotals totals{.win = winTotal, .place = placeTotal, .grand = std::nullopt};
    if (winSettled && placeSettled) {
        totals.grand = Add(winTotal, placeTotal);
        view.appendLine("Grand Total: " + FormatMoney(*totals.grand, region));
        view.setStyle(TextStyle{});
    }
    return totals;
}

} // namespace tallimo
