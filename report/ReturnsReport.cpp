#include "report/ReturnsReport.h"

#include "engine/ExactMoney.h"
#include "engine/NumberText.h"
#include "engine/ResultTables.h"
#include "engine/Settle.h"
#include "report/NumberFormat.h"
#include "report/RegionalSettings.h"
#include "report/RichTextView.h"
#include "report/RulesApplied.h"

#include <algorithm>
#include <string>

namespace tallimo {

namespace {

constexpr int kTotalsPixels = 16;
constexpr int kAfterWinTotalPixels = 14;

// The sections of one pass, of its fold sizes in order.
void ReportPass(RichTextView& view, const RegionalSettings& region, std::string_view passLabel,
                const PassSettlement& pass, const ResultTables& tables, Pass which) {
    for (int k = 1; k <= kMaxSelections; ++k) {
        const auto index = static_cast<std::size_t>(k - 1);
        if (pass.folds.contains(k))
            WriteBetTypeSection(view, region, passLabel, kBetTypeLabels[index], tables.table(which, k),
                                pass.foldTotals[index]);
    }
    if (pass.stakesAboutSettled)
        WriteBetTypeSection(view, region, passLabel, kStakesAboutLabel, tables.stakesAboutTable(which),
                            pass.stakesAboutTotal);
}

std::string TotalLine(std::string_view caption, double total, const RegionalSettings& region) {
    std::string line(caption);
    AppendMoney(line, total, region);
    return line;
}

} // namespace

void WriteReturnsLine(std::string& line, std::span<const double> returns, const RegionalSettings& region) {
    // Written into the line at its longest first.
    line.resize(returns.size() * (MaxFixedLength(region) + 3));
    char* next = line.data();
    for (std::size_t i = 0; i < returns.size(); ++i) {
        if (i != 0)
            next = std::copy_n(" + ", 3, next);
        next = WriteFixed(next, returns[i], region);
    }
    line.resize(static_cast<std::size_t>(next - line.data()));
}

void RichTextView::appendReturnsLine(std::span<const double> returns, const RegionalSettings& region) {
    thread_local std::string line;
    WriteReturnsLine(line, returns, region);
    appendLine(line);
}

void WriteBetTypeSection(RichTextView& view, const RegionalSettings& region, std::string_view passLabel,
                         std::string_view betTypeLabel, std::span<const double> table, double total) {
    const int n = CountLiveReturns(table);
    std::string line;
    view.setColour(kRed);
    line += betTypeLabel;
    line += " (";
    AppendWholeNumber(line, n);
    line += ")";
    view.appendLine(line);

    view.setColour(kBlue);
    view.appendReturnsLine(table.first(static_cast<std::size_t>(n)), region);

    view.setColour(kRed);
    line.clear();
    line += "Total value of ";
    line += passLabel;
    line += " ";
    line += betTypeLabel;
    line += ": ";
    AppendMoney(line, total, region);
    view.appendLine(line);
    view.appendLine("");
}

void WriteReturnsReport(RichTextView& view, const Settlement& settlement, const RegionalSettings& region) {
    view.clear();
    view.setAlignment(Alignment::Centre);
    view.setColour(kBlack);
    view.appendLine("RETURNS");
    view.appendLine("");

    ReportPass(view, region, kWinPassLabel, settlement.win, settlement.tables, Pass::Win);
    if (settlement.win.settled()) {
        view.setColour(kGreen);
        view.setHeightPixels(kTotalsPixels);
        view.appendLine(TotalLine("Total Win Return: ", settlement.win.total, region));
        view.setHeightPixels(kAfterWinTotalPixels);
        view.appendLine("");
    }

    ReportPass(view, region, kPlacePassLabel, settlement.place, settlement.tables, Pass::Place);
    if (settlement.place.settled()) {
        view.setColour(kGreen);
        view.setHeightPixels(kTotalsPixels);
        view.appendLine(TotalLine("Total Place Return: ", settlement.place.total, region));
        // The height stays at 16 pixels for the empty line and the grand total.
        view.appendLine("");
    }

    if (settlement.grandTotal) {
        view.appendLine(TotalLine("Grand Total: ", *settlement.grandTotal, region));
        view.setStyle(TextStyle{});
    }
}

void WriteSettlementReport(RichTextView& view, const Settlement& settlement, const RegionalSettings& region,
                           Rounding rounding, const std::vector<std::string>& notes) {
    WriteReturnsReport(view, settlement, region);
    if (settlement.betNamed)
        AppendBetsLine(view, settlement, region, rounding);
    AppendReportNotes(view, notes);
}

void WriteMoneyTexts(const Settlement& settlement, int digits, Rounding rounding, MoneyTexts& texts) {
    if (!settlement.moneyKnown) {
        texts = {};
        return;
    }
    if (settlement.moneyIsWide) {
        if (WideMoneyTexts(settlement.wideMoney, digits, rounding, texts.outlay, texts.returns, texts.profit,
                           texts.win, texts.place))
            return;
        thread_local ExactMoney exact;
        SetExact(settlement.wideMoney, exact);
        WriteMoneyTexts(exact, digits, rounding, texts);
        return;
    }
    WriteMoneyTexts(settlement.money, digits, rounding, texts);
}

void WriteMoneyTexts(const ExactMoney& money, int digits, Rounding rounding, MoneyTexts& texts) {
    thread_local ShownMoney shown;
    ShowMoney(money, digits, rounding, shown);
    texts.outlay = UnitsText(shown.outlay, digits);
    texts.returns = UnitsText(shown.returns, digits);
    texts.profit = UnitsText(shown.profit, digits);
    texts.win = UnitsText(shown.win, digits);
    texts.place = UnitsText(shown.place, digits);
}

std::string WriteBetsLine(const Settlement& settlement, const RegionalSettings& region, Rounding rounding) {
    std::string line = "Bets: ";
    AppendWholeNumber(line, static_cast<long long>(settlement.bets));
    // The exact money as shown, so that the profit is the returns shown less the outlay shown;
    // none when the settlement did not get through its passes.
    if (settlement.moneyKnown) {
        MoneyTexts money;
        WriteMoneyTexts(settlement, region.currencyDigits, rounding, money);
        line += "  Outlay: ";
        AppendMoneyText(line, money.outlay, region);
        line += "  Profit: ";
        AppendMoneyText(line, money.profit, region);
    }
    return line;
}

void AppendBetsLine(RichTextView& view, const Settlement& settlement, const RegionalSettings& region,
                    Rounding rounding) {
    view.setColour(kBlack);
    view.setHeightPixels(kTotalsPixels);
    view.setStyle(TextStyle{.bold = true});
    // Every report ends on an empty line but the one that closes with the grand total.
    if (settlement.grandTotal)
        view.appendLine("");
    view.appendLine(WriteBetsLine(settlement, region, rounding));
}

} // namespace tallimo
