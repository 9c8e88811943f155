#include "engine/CalculationDriver.h"

#include "engine/Combinations.h"
#include "engine/Errors.h"
#include "engine/Extended.h"
#include "engine/PriceParsing.h"
#include "engine/PromptSink.h"

#include <algorithm>
#include <cstddef>

namespace tallimo {

namespace {

using FoldOperation = void (*)(ResultTables&, int, double);

constexpr std::array<FoldOperation, kMaxSelections - 1> kFolds{
    CalcSingles, CalcDoubles, CalcTrebles, CalcFourFolds, CalcFiveFolds, CalcSixFolds, CalcSevenFolds};

double PlaceTermsOf(int index) {
    return index == 0 ? kQuarterOdds : kFifthOdds;
}

// Converts the odds of the selections that count in this pass into Odds, in selection
// order, fills the working tables for every bet type the count allows, and returns the
// count. A rejected price is counted with the 0 that ParseOdds gives after its message.
int RunPass(ResultTables& tables, const CalcInputs& inputs, bool placePass, double stake,
            std::string_view decimalSeparator, PromptSink& prompts) {
    int n = 0;
    for (std::size_t i = 0; i < kMaxSelections; ++i) {
        const std::string& price = inputs.prices[i];
        if (price.empty())
            continue;
        if (!placePass && inputs.wonPlaced[i] != 0)
            continue;
        const double terms = placePass ? PlaceTermsOf(inputs.placeTerms[i]) : kWinOdds;
        tables.Odds[static_cast<std::size_t>(n)] = ParseOdds(price, terms, decimalSeparator, prompts);
        ++n;
    }
    for (int k = 1; k < kMaxSelections; ++k) {
        if (n >= k)
            kFolds[static_cast<std::size_t>(k - 1)](tables, n, stake);
    }
    if (n == kMaxSelections)
        CalcEightFold(tables, stake);
    return n;
}

void CopyWorkingToWin(ResultTables& tables) {
    for (int k = 1; k <= kMaxSelections; ++k) {
        const std::span<const double> working = tables.workingTable(k);
        std::ranges::copy(working, tables.winTable(k).begin());
    }
}

} // namespace

std::optional<PassCounts> RunCalculation(ResultTables& tables, const CalcInputs& inputs,
                                         std::string_view decimalSeparator, PromptSink& prompts) {
    tables.EightFold[0] = 0.0;

    Extended stakeValue = 0.0L;
    try {
        stakeValue = ParseDecimalNumber(inputs.stake, decimalSeparator);
    } catch (const ConversionError&) {
        prompts.showMessage(kStakeMessage);
        return std::nullopt;
    }
    // Beyond a double's range this throws FloatingPointOverflow, which ends the calculation.
    const double stake = StoreAsDouble(stakeValue);

    PassCounts counts;
    counts.winCount = RunPass(tables, inputs, false, stake, decimalSeparator, prompts);
    CopyWorkingToWin(tables);
    if (inputs.mode == 1)
        counts.placeCount = RunPass(tables, inputs, true, stake, decimalSeparator, prompts);
    return counts;
}

} // namespace tallimo
