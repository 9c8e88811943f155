#pragma once

#include "engine/Extended.h"

#include <cstdint>
#include <string_view>

namespace tallimo {

class PromptSink;

inline constexpr std::string_view kPriceMessage =
    "You must enter the Sp in this format, (e.g. for 6/4) enter: 6/4, "
    "6-4, or 1.50 - The program will now terminate.";

// Place terms of 0.0 select the win odds.
inline constexpr double kWinOdds = 0.0;
inline constexpr double kQuarterOdds = 0.25;
inline constexpr double kFifthOdds = 0.2;

// Reads the whole text as one 32-bit whole number: leading spaces, then a signed decimal
// number or a hexadecimal one after "$", "x", "X", "0x" or "0X". Throws ConversionError.
std::int32_t ParseWholeNumber(std::string_view text);

// Reads the whole text as one decimal number in extended precision. The decimal separator
// is one character, given in UTF-8 (it may take several bytes). Throws ConversionError.
Extended ParseDecimalNumber(std::string_view text, std::string_view decimalSeparator);

// "nr" in any case: the price of a non-runner, odds 1 in both passes.
bool IsNonRunnerPrice(std::string_view text);

// The fraction a price pays, as ParseOdds reads it: "5/2" or "5-2" (two whole numbers as
// ParseWholeNumber reads them, a '/' taken before a '-') or one decimal number ("2.50") as
// ParseDecimalNumber reads it. Not for "nr" or an empty text. Throws ConversionError.
Extended ReadFractionalPrice(std::string_view text, std::string_view decimalSeparator);

// The decimal odds of one selection at the given place terms (kWinOdds for the win pass):
// 1 for a non-runner, 0 for an empty text. A price that cannot be read shows kPriceMessage
// through the sink, makes the end request and gives exactly 0; nothing is thrown.
double ParseOdds(std::string_view priceText, double placeTerms, std::string_view decimalSeparator,
                 PromptSink& prompts);

} // namespace tallimo
