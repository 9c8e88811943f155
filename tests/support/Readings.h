#pragma once

// The engine's readings of a price, a stake and a money amount in the forms that the tests
// and the fuzzers check them in: the extended value alone, the odds of a price as the
// calculator reads it, and an exact amount's decimal text. The program reads them exactly
// too (ReadDecimalNumber, ReadPriceFraction, the Fraction readings, RoundToUnits).
#include "engine/ExactMoney.h"
#include "engine/PriceParsing.h"
#include "engine/SettlementTerms.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tallimo {

// The whole text as one decimal number in extended precision. Throws ConversionError.
inline Extended ParseDecimalNumber(std::string_view text, std::string_view decimalSeparator) {
    return ExtendedValue(ReadDecimalNumberText(text, decimalSeparator));
}

// The fraction a price pays, in extended precision, as ReadPriceFraction reads it. Throws
// ConversionError.
inline Extended ReadFractionalPrice(std::string_view text, std::string_view decimalSeparator) {
    return ReadPriceFraction(text, decimalSeparator).value;
}

// The decimal odds of one selection in the pass, at its place terms in the place pass: 1
// for a non-runner, 0 for an empty text, nothing for a price that cannot be read or whose
// odds lie beyond a double's range.
inline std::optional<double> ParseOdds(std::string_view priceText, Pass pass, PlaceTerms terms,
                                       std::string_view decimalSeparator) {
    if (IsNonRunnerPrice(priceText))
        return 1.0;
    if (priceText.empty())
        return 0.0;
    try {
        // Both readings give finite values, so the odds are never NaN; odds beyond a
        // double's range throw FloatingPointOverflow here.
        ExtendedOdds odds(ReadFractionalPrice(priceText, decimalSeparator));
        return AdjustOdds(odds, OddsFactors{.pass = pass, .terms = terms}).stored();
    } catch (...) {
        // Whatever went wrong, it is the one problem of a price that cannot be read.
    }
    return std::nullopt;
}

// The fractions of ReadDecimalOddsFraction and ReadAmericanOddsFraction in extended precision.
inline std::variant<Extended, Rule> ExtendedFraction(const std::variant<ReadNumber, Rule>& odds) {
    if (const ReadNumber* read = std::get_if<ReadNumber>(&odds))
        return read->value;
    return std::get<Rule>(odds);
}
inline std::variant<Extended, Rule> ReadDecimalOdds(std::string_view text,
                                                    std::string_view decimalSeparator) {
    return ExtendedFraction(ReadDecimalOddsFraction(text, decimalSeparator));
}
inline std::variant<Extended, Rule> ReadAmericanOdds(std::string_view text) {
    return ExtendedFraction(ReadAmericanOddsFraction(text));
}

// The amount rounded to `digits` decimals as a decimal text.
inline std::string DecimalText(const Exact& amount, int digits, Rounding rounding = Rounding::Nearest) {
    return UnitsText(RoundToUnits(amount, digits, rounding), digits);
}

} // namespace tallimo
