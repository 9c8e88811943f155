#include "engine/CalculationDriver.h"

#include "engine/Combinations.h"
#include "engine/Errors.h"
#include "engine/Extended.h"
#include "engine/PriceParsing.h"
#include "engine/PromptSink.h"

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <utility>

namespace tallimo {

namespace {

// The fraction the price pays, read as its format says; throws ConversionError when it
// cannot be read.
Extended ReadFraction(std::string_view price, PriceFormat format, std::string_view decimalSeparator) {
    Reading<Extended> reading;
    switch (format) {
    case PriceFormat::Fractional:
        return ReadFractionalPrice(price, decimalSeparator);
    case PriceFormat::Decimal:
        reading = ReadDecimalOdds(price, decimalSeparator, "decimal");
        break;
    case PriceFormat::American:
        reading = ReadAmericanOdds(price, "american");
        break;
    }
    if (!reading)
        throw ConversionError(reading.message);
    return *reading.value;
}

// The odds with which selection i counts in the pass, or nothing when it does not count
// there. A window price with no Rule 4 and no dead heat goes through ParseOdds exactly as
// the window's calculation does; any other price is read and adjusted the same way, and
// one that cannot be read (or whose odds lie beyond a double's range) shows kPriceMessage,
// makes the end request and counts with odds 0, as ParseOdds does.
std::optional<double> SelectionOdds(const CalcInputs& inputs, std::size_t i, Pass pass,
                                    std::string_view decimalSeparator, PromptSink& prompts) {
    const SelectionTerms terms = TermsOf(inputs, i);
    if (terms.result == Result::Void)
        return 1.0;
    if (!CountsIn(terms.result, pass))
        return std::nullopt;
    const Ratio deadHeat = DeadHeatFactor(terms, pass);
    if (deadHeat.isZero())
        return std::nullopt;
    prompts.readingPrice(static_cast<int>(i));

    const std::string& price = inputs.prices[i];
    const PriceFormat format = inputs.priceFormats[i];
    const double placeTerms = pass == Pass::Win ? kWinOdds : terms.terms.value();
    if (format == PriceFormat::Fractional &&
        (IsNonRunnerPrice(price) || (terms.rule4Pence == 0.0 && deadHeat.isOne())))
        return ParseOdds(price, placeTerms, decimalSeparator, prompts);
    try {
        return AdjustedOdds(ReadFraction(price, format, decimalSeparator), placeTerms, terms.rule4Pence,
                            deadHeat);
    } catch (...) {
        // As in ParseOdds, the user sees the one price message.
    }
    prompts.showMessage(kPriceMessage);
    prompts.requestEnd();
    return 0.0;
}

// Converts the odds of the selections that count in this pass into Odds, in selection
// order, fills the working tables of the bet's fold sizes over them, and returns the count
// and the fold sizes settled.
std::pair<int, FoldRange> RunPass(ResultTables& tables, const CalcInputs& inputs, Pass pass, double stake,
                                  std::string_view decimalSeparator, PromptSink& prompts) {
    int n = 0;
    for (std::size_t i = 0; i < kMaxSelections; ++i) {
        if (inputs.prices[i].empty())
            continue;
        const std::optional<double> odds = SelectionOdds(inputs, i, pass, decimalSeparator, prompts);
        if (!odds)
            continue;
        tables.odds[static_cast<std::size_t>(n)] = *odds;
        ++n;
    }
    const FoldRange folds = FoldSizesToSettle(BetOf(inputs), EnteredSelections(inputs), n);
    for (int k = folds.first; k <= folds.last; ++k)
        CalculateFolds(k, tables, n, stake);
    return {n, folds};
}

void CopyWorkingToWin(ResultTables& tables) {
    for (int k = 1; k <= kMaxSelections; ++k) {
        const std::span<const double> working = tables.workingTable(k);
        std::ranges::copy(working, tables.winTable(k).begin());
    }
}

} // namespace

int EnteredSelections(const CalcInputs& inputs) {
    return static_cast<int>(
        std::ranges::count_if(inputs.prices, [](const std::string& price) { return !price.empty(); }));
}

SelectionTerms TermsOf(const CalcInputs& inputs, std::size_t i) {
    return {.result = inputs.results[i],
            .terms = inputs.placeTerms[i],
            .rule4Pence = inputs.rule4Pence[i],
            .places = inputs.places[i],
            .deadHeat = inputs.deadHeats[i]};
}

const BetDefinition& BetOf(const CalcInputs& inputs) {
    return inputs.bet != nullptr ? *inputs.bet : DefaultBet();
}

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
    std::tie(counts.winCount, counts.winFolds) =
        RunPass(tables, inputs, Pass::Win, stake, decimalSeparator, prompts);
    CopyWorkingToWin(tables);
    if (inputs.mode == Mode::EachWay)
        std::tie(counts.placeCount, counts.placeFolds) =
            RunPass(tables, inputs, Pass::Place, stake, decimalSeparator, prompts);
    return counts;
}

} // namespace tallimo
