#pragma once

// The worked example of the returns report: each way, stake 1, selection 1 at 3/1 Won,
// selection 2 at 1/1 Placed, both at 1/4 the odds; pounds with two decimals.

#include "engine/ResultTables.h"
#include "report/RegionalSettings.h"
#include "report/ReturnsReport.h"

namespace tallimo::test {

inline constexpr int kWorkedPlaceCount = 2;
inline constexpr int kWorkedWinCount = 1;

inline ResultTables WorkedExampleTables() {
    ResultTables tables;
    tables.WinSingles[0] = 4.0;
    tables.Singles[0] = 1.75;
    tables.Singles[1] = 1.25;
    tables.Doubles[0] = 1.75 * 1.25;
    return tables;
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
    ShowReturns(view, WorkedExampleTables(), PoundsRegion(), kWorkedPlaceCount, kWorkedWinCount);
}

} // namespace tallimo::test
