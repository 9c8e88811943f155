#pragma once

// The worked example of the returns report: each way, stake 1, selection 1 at 3/1 Won,
// selection 2 at 1/1 Placed, both at 1/4 the odds; pounds with two decimals. Plain C++, for
// the tests of every folder: the slip, its settlement and the report's lines.

#include "engine/Settle.h"
#include "engine/Slip.h"
#include "report/RegionalSettings.h"
#include "report/ReturnsReport.h"
#include "report/RichTextView.h"

#include <array>
#include <string_view>

namespace tallimo::test {

// The same bet as a slip for tallimo-cli.
inline constexpr std::string_view kWorkedExampleSlip = R"({"stake": "1", "mode": "each-way",
    "selections": [{"price": "3/1", "result": "won", "terms": "1/4"},
                   {"price": "1/1", "result": "placed", "terms": "1/4"}],
    "region": {"currency": "£", "layout": 0, "digits": 2, "thousands": ",", "decimal": "."}})";

inline constexpr int kWorkedPlaceCount = 2;
inline constexpr int kWorkedWinCount = 1;

// The same bet as the engine's slip.
inline Slip WorkedExampleSlip() {
    Slip slip;
    slip.stake = "1";
    slip.mode = Mode::EachWay;
    slip.selections[0] = Selection{.price = "3/1", .terms = PlaceTerms::Quarter};
    slip.selections[1] = Selection{.price = "1/1", .result = Result::Placed, .terms = PlaceTerms::Quarter};
    return slip;
}

// Its settlement, written out by hand: the win single 4, the place singles 1.75 and 1.25 and
// the place double 2.1875, over the six lines of "all" each way.
inline Settlement WorkedExampleSettlement() {
    Settlement settlement;
    settlement.tables.table(Pass::Win, 1)[0] = 4.0;
    settlement.tables.table(Pass::Place, 1)[0] = 1.75;
    settlement.tables.table(Pass::Place, 1)[1] = 1.25;
    settlement.tables.table(Pass::Place, 2)[0] = 2.1875;
    settlement.win.count = kWorkedWinCount;
    settlement.win.folds = FoldSizes::Range(1, 1);
    settlement.win.written = {1};
    settlement.win.foldTotals = {4.0};
    settlement.win.total = 4.0;
    settlement.place.count = kWorkedPlaceCount;
    settlement.place.folds = FoldSizes::Range(1, 2);
    settlement.place.written = {2, 1};
    settlement.place.foldTotals = {3.0, 2.1875};
    settlement.place.total = 5.1875;
    settlement.grandTotal = 9.1875;
    settlement.bets = 6;
    settlement.stake = 1.0;
    settlement.outlay = 6.0;
    settlement.profit = 3.1875;
    return settlement;
}

inline RegionalSettings PoundsRegion() {
    RegionalSettings region;
    region.decimalSeparator = ".";
    region.thousandsSeparator = ",";
    region.currencySymbol = "\xC2\xA3";
    region.currencyLayout = 0;
    region.currencyDigits = 2;
    return region;
}

inline void ShowWorkedExample(RichTextView& view) {
    WriteReturnsReport(view, WorkedExampleSettlement(), PoundsRegion());
}

// One line of the worked example's report: every line is bold and centred.
struct WorkedExampleLine {
    std::string_view text; // UTF-8
    Colour colour;
    double points;
};

// The report's lines at 96 pixels per inch: the base 13 px is 10 pt, 16 px 12 pt, 14 px 11 pt.
inline constexpr std::array<WorkedExampleLine, 19> kWorkedExampleLines = {{
    {"RETURNS", kBlack, 10},
    {"", kBlack, 10},
    {"Singles (1)", kRed, 10},
    {"4.00", kBlue, 10},
    {"Total value of Win Singles: \u00A34.00", kRed, 10},
    {"", kRed, 10},
    {"Total Win Return: \u00A34.00", kGreen, 12},
    {"", kGreen, 11},
    {"Singles (2)", kRed, 11},
    {"1.75 + 1.25", kBlue, 11},
    {"Total value of Place Singles: \u00A33.00", kRed, 11},
    {"", kRed, 11},
    {"Doubles (1)", kRed, 11},
    {"2.19", kBlue, 11},
    {"Total value of Place Doubles: \u00A32.19", kRed, 11},
    {"", kRed, 11},
    {"Total Place Return: \u00A35.19", kGreen, 12},
    {"", kGreen, 12},
    {"Grand Total: \u00A39.19", kGreen, 12},
}};

} // namespace tallimo::test
