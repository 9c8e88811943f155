#include "report/ComparisonTable.h"

#include "engine/Bets.h"
#include "engine/Compare.h"
#include "engine/NumberText.h"
#include "report/NumberFormat.h"
#include "report/RegionalSettings.h"
#include "report/ReturnsReport.h"

namespace tallimo {

ComparisonCells ComparisonRowCells(const ComparedBet& row, const RegionalSettings& region,
                                   Rounding rounding) {
    MoneyTexts money;
    WriteMoneyTexts(row.money, region.currencyDigits, rounding, money);
    ComparisonCells cells;
    cells[0] = row.bet->name;
    cells[1] = WholeNumberText(static_cast<long long>(row.lines));
    AppendMoneyText(cells[2], money.outlay, region);
    AppendMoneyText(cells[3], money.returns, region);
    AppendMoneyText(cells[4], money.profit, region);
    return cells;
}

} // namespace tallimo
