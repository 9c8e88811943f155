#pragma once

// What the engine's tests share: a selection made in one call, and problems and fold sizes
// printed readably when an expectation fails.

#include "engine/Bets.h"
#include "engine/Problem.h"
#include "engine/SettlementTerms.h"
#include "engine/Slip.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace tallimo {

inline std::string_view FieldName(Field field) {
    switch (field) {
    case Field::Stake:
        return "Stake";
    case Field::Price:
        return "Price";
    case Field::Result:
        return "Result";
    case Field::Terms:
        return "Terms";
    case Field::Places:
        return "Places";
    case Field::Rule4:
        return "Rule4";
    case Field::DeadHeatTied:
        return "DeadHeatTied";
    case Field::DeadHeatPosition:
        return "DeadHeatPosition";
    case Field::Bet:
        return "Bet";
    case Field::Returns:
        return "Returns";
    case Field::StartingPrice:
        return "StartingPrice";
    case Field::Withdrawn:
        return "Withdrawn";
    case Field::Runners:
        return "Runners";
    case Field::MaxPayout:
        return "MaxPayout";
    }
    return "?";
}

inline std::string_view RuleName(Rule rule) {
    switch (rule) {
    case Rule::Unreadable:
        return "Unreadable";
    case Rule::NotPositive:
        return "NotPositive";
    case Rule::BelowOne:
        return "BelowOne";
    case Rule::TooLarge:
        return "TooLarge";
    case Rule::OutOfRange:
        return "OutOfRange";
    case Rule::WinDeadHeatNotWon:
        return "WinDeadHeatNotWon";
    case Rule::PlaceDeadHeatOnWon:
        return "PlaceDeadHeatOnWon";
    case Rule::NeedsPlaces:
        return "NeedsPlaces";
    case Rule::BeyondPlaces:
        return "BeyondPlaces";
    case Rule::WrongSelectionCount:
        return "WrongSelectionCount";
    case Rule::GivenWithRule4:
        return "GivenWithRule4";
    case Rule::TooManyDigits:
        return "TooManyDigits";
    }
    return "?";
}

// Found by the test framework through the argument's namespace.
inline void PrintTo(const Problem& problem, std::ostream* out) {
    *out << "{selection " << problem.selection << ", " << FieldName(problem.field) << ", "
         << RuleName(problem.rule) << ", " << problem.figure << "}";
}

inline void PrintTo(const FoldSizes& sizes, std::ostream* out) {
    *out << "{";
    const char* separator = "";
    for (int k = 1; k <= 8; ++k) {
        if (sizes.contains(k)) {
            *out << separator << k;
            separator = ", ";
        }
    }
    *out << "}";
}

namespace test {

// A selection at the price, read in the format, with the result and the place terms.
inline Selection MakeSelection(std::string price, Result result = Result::Won,
                               PlaceTerms terms = PlaceTerms::Fifth,
                               PriceFormat format = PriceFormat::Fractional) {
    Selection selection;
    selection.price = std::move(price);
    selection.format = format;
    selection.result = result;
    selection.terms = terms;
    return selection;
}

// The one odds rule in each of its arithmetics, for the factors given one by one.
inline OddsFactors Factors(Pass pass, PlaceTerms terms, double rule4Pence, Ratio deadHeat, Ratio boost = {}) {
    return {.pass = pass, .terms = terms, .rule4Pence = rule4Pence, .deadHeat = deadHeat, .boost = boost};
}

inline double ExtendedAdjusted(Extended fraction, const OddsFactors& factors) {
    ExtendedOdds odds(fraction);
    return AdjustOdds(odds, factors).stored();
}

inline Exact ExactAdjusted(const Exact& fraction, const OddsFactors& factors) {
    Exact odds;
    ExactOdds adjusted(fraction, odds);
    AdjustOdds(adjusted, factors).reduced();
    return odds;
}

inline std::optional<SmallFraction> SmallAdjusted(const SmallFraction& fraction, const OddsFactors& factors) {
    SmallOdds odds(fraction);
    if (!AdjustOdds(odds, factors).fits())
        return std::nullopt;
    return odds.reduced();
}

} // namespace test
} // namespace tallimo
