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

double PlaceTermsOf(PlaceTerms terms) {
    return terms == PlaceTerms::Quarter ? kQuarterOdds : kFifthOdds;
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
        if (!placePass && inputs.results[i] != Result::Won)
            continue;
        const double terms = placePass ? PlaceTermsOf(inputs.placeTerms[i]) : kWinOdds;
        prompts.readingPrice(static_cast<int>(i));
        tables.odds[static_cast<std::size_t>(n)] = ParseOdds(price, terms, decimalSeparator, prompts);
        ++n;
    }
    for (int k = 1; k <= n; ++k)
        CalculateFolds(k, tables, n, stake);
    return n;
}

void CopyWorkingToWin(ResultTables& tables) {
    for (int k = 1; k <= kMaxSelections; ++k) {
        const std::span<const double> working = tables.workingTable(k);
        std::ranges::copy(working, tables.winTable(k).begin());
    }
}

} // namespace

std::string DefaultStake(std::string_view decimalSeparator) {
    std::string stake = "0";
    stake += decimalSeparator;
    stake += "50";
    return stake;
}

std::string StakeMessage(std::string_view decimalSeparator) {
    constexpr std::string_view kExample = "0.50";
    static_assert(kStakeMessage.ends_with(kExample));
    std::string message(kStakeMessage.substr(0, kStakeMessage.size() - kExample.size()));
    message += DefaultStake(decimalSeparator);
    return message;
}

std::optional<PassCounts> RunCalculation(ResultTables& tables, const CalcInputs& inputs,
                                         std::string_view decimalSeparator, PromptSink& prompts) {
    tables.workingTable(kMaxSelections)[0] = 0.0;

    Extended stakeValue = 0.0L;
    try {
        stakeValue = ParseDecimalNumber(inputs.stake, decimalSeparator);
    } catch (const ConversionError&) {
        prompts.showMessage(StakeMessage(decimalSeparator));
        return std::nullopt;
    }
    // Beyond a double's range this throws FloatingPointOverflow, which ends the calculation.
    const double stake = StoreAsDouble(stakeValue);

    PassCounts counts;
    counts.winCount = RunPass(tables, inputs, false, stake, decimalSeparator, prompts);
    CopyWorkingToWin(tables);
    if (inputs.mode == Mode::EachWay)
        counts.placeCount = RunPass(tables, inputs, true, stake, decimalSeparator, prompts);
    return counts;
}

} // namespace tallimo
