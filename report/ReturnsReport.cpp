#include "report/ReturnsReport.h"

#include "engine/ExactMoney.h"
#include "engine/NumberText.h"
#include "engine/ResultTables.h"
#include "engine/Settle.h"
#include "engine/WideMoney.h"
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

// A section's header, the line of its returns, its total and an empty line; the returns line
// and the total's amount as given.
void WriteSection(RichTextView& view, std::string_view passLabel, std::string_view betTypeLabel, int count,
                  const auto& writeReturnsLine, const auto& appendTotal) {
    std::string line;
    view.setColour(kRed);
    line += betTypeLabel;
    line += " (";
    AppendWholeNumber(line, count);
    line += ")";
    view.appendLine(line);

    view.setColour(kBlue);
    writeReturnsLine();

    view.setColour(kRed);
    line.clear();
    line += "Total value of ";
    line += passLabel;
    line += " ";
    line += betTypeLabel;
    line += ": ";
    appendTotal(line);
    view.appendLine(line);
    view.appendLine("");
}

// ---------------------------------------------------------------------------------------
// A named bet's report from the exact money: each line's return and each total rounded to the
// region's currency digits by the slip's rounding, the returns with the region's decimal
// separator and nothing else, the totals in its money format.

class ExactReport {
public:
    ExactReport(const Settlement& settlement, const RegionalSettings& region)
        : m_settlement(settlement)
        , m_region(region)
        , m_digits(region.currencyDigits)
        , m_rounding(settlement.rounding) {}

    void write(RichTextView& view) {
        const ExactMoney& money = m_settlement.money;
        writePass(view, kWinPassLabel, m_settlement.win, Pass::Win);
        if (m_settlement.win.settled()) {
            view.setColour(kGreen);
            view.setHeightPixels(kTotalsPixels);
            view.appendLine(totalLine("Total Win Return: ", money.win));
            view.setHeightPixels(kAfterWinTotalPixels);
            view.appendLine("");
        }
        writePass(view, kPlacePassLabel, m_settlement.place, Pass::Place);
        if (m_settlement.place.settled()) {
            view.setColour(kGreen);
            view.setHeightPixels(kTotalsPixels);
            view.appendLine(totalLine("Total Place Return: ", money.place));
            view.appendLine("");
        }
        if (m_settlement.grandTotal) {
            m_sum = money.win;
            m_sum += money.place;
            view.appendLine(totalLine("Grand Total: ", m_sum));
            view.setStyle(TextStyle{});
        }
    }

private:
    void writePass(RichTextView& view, std::string_view passLabel, const PassSettlement& pass, Pass which) {
        const ResultTables& tables = m_settlement.tables;
        const ExactLineReturns& lines = m_settlement.lineMoney;
        for (int k = 1; k <= kMaxSelections; ++k) {
            if (!pass.folds.contains(k))
                continue;
            const std::string_view betTypeLabel = kBetTypeLabels[static_cast<std::size_t>(k - 1)];
            const WideLines* wide = lines.wideTable(which, k);
            if (wide == nullptr ||
                !writeWideSection(view, passLabel, betTypeLabel, tables.table(which, k), *wide))
                writeSection(view, passLabel, betTypeLabel, tables.table(which, k),
                             exactLines(lines, which, k));
        }
        if (pass.stakesAboutSettled)
            writeSection(view, passLabel, kStakesAboutLabel, tables.stakesAboutTable(which),
                         lines.stakesAboutTable(which));
    }

    // The section lists the lines the classic report lists: the table's live entries.
    void writeSection(RichTextView& view, std::string_view passLabel, std::string_view betTypeLabel,
                      std::span<const double> table, const std::vector<Exact>& exact) {
        const int count = CountLiveReturns(table);
        m_sum = 0;
        m_line.clear();
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            if (i != 0)
                m_line += " + ";
            m_sum += exact[i];
            RoundToUnits(exact[i], m_digits, m_rounding, m_units);
            appendNumberText(m_line, UnitsText(m_units, m_digits));
        }
        WriteSection(
            view, passLabel, betTypeLabel, count, [&] { view.appendLine(m_line); },
            [&](std::string& line) { appendAmount(line, m_sum); });
    }

    // The table's lines as Exact values: those kept in 128 bits made Exact in scratch storage.
    const std::vector<Exact>& exactLines(const ExactLineReturns& lines, Pass which, int k) {
        const WideLines* wide = lines.wideTable(which, k);
        if (wide == nullptr)
            return lines.exactTable(which, k);
        SetExact(*wide, m_wideAsExact);
        return m_wideAsExact;
    }

    // The section from lines kept in 128 bits, each rounded and summed without GMP: false, with
    // nothing written, where a sum or a line's units would pass 128 bits.
    bool writeWideSection(RichTextView& view, std::string_view passLabel, std::string_view betTypeLabel,
                          std::span<const double> table, const WideLines& wide) {
        const int count = CountLiveReturns(table);
        Wide sum = 0;
        m_line.clear();
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            if (i != 0)
                m_line += " + ";
            const Wide numerator = wide.numerators[i];
            Wide units = 0;
            if (__builtin_add_overflow(sum, numerator, &sum) ||
                !WideUnits({numerator, wide.denominator}, m_digits, m_rounding, units))
                return false;
            WideUnitsText(units, m_digits, m_unitsText);
            appendNumberText(m_line, m_unitsText);
        }
        SetExact(Reduced(sum, wide.denominator), m_sum);
        WriteSection(
            view, passLabel, betTypeLabel, count, [&] { view.appendLine(m_line); },
            [&](std::string& line) { appendAmount(line, m_sum); });
        return true;
    }

    // The decimal text with the region's decimal separator: no grouping, no symbol.
    void appendNumberText(std::string& out, std::string_view decimal) const {
        const std::size_t point = decimal.find('.');
        out += decimal.substr(0, point);
        if (point != std::string_view::npos) {
            out += m_region.decimalSeparator;
            out += decimal.substr(point + 1);
        }
    }

    void appendAmount(std::string& out, const Exact& amount) {
        RoundToUnits(amount, m_digits, m_rounding, m_units);
        AppendMoneyText(out, UnitsText(m_units, m_digits), m_region);
    }

    std::string totalLine(std::string_view caption, const Exact& amount) {
        std::string line(caption);
        appendAmount(line, amount);
        return line;
    }

    const Settlement& m_settlement;
    const RegionalSettings& m_region;
    int m_digits;
    Rounding m_rounding;
    Exact m_sum;
    mpz_class m_units;
    std::string m_unitsText;
    std::string m_line;
    std::vector<Exact> m_wideAsExact;
};

// Whether the report of the settlement is written from the exact money: a named bet settled
// with each line's exact return.
bool FromExactMoney(const Settlement& settlement) {
    return settlement.betNamed && settlement.lineMoneyKnown && settlement.moneyKnown &&
           !settlement.moneyIsWide;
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
    WriteSection(
        view, passLabel, betTypeLabel, n,
        [&] { view.appendReturnsLine(table.first(static_cast<std::size_t>(n)), region); },
        [&](std::string& line) { AppendMoney(line, total, region); });
}

void WriteReturnsReport(RichTextView& view, const Settlement& settlement, const RegionalSettings& region) {
    view.clear();
    view.setAlignment(Alignment::Centre);
    view.setColour(kBlack);
    view.appendLine("RETURNS");
    view.appendLine("");

    if (FromExactMoney(settlement)) {
        ExactReport(settlement, region).write(view);
        return;
    }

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
        line += "  Returns: ";
        AppendMoneyText(line, money.returns, region);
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
