#pragma once

#include "engine/Extended.h"
#include "engine/Slip.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallimo {

inline constexpr std::string_view kPriceMessage =
    "You must enter the Sp in this format, (e.g. for 6/4) enter: 6/4, "
    "6-4, or 1.50 - The program will now terminate.";

inline constexpr std::string_view kStakeMessage = "You must enter the Stake in the following format: for 50p "
                                                  "enter: 0.50";

// The default stake of 50p, written with the decimal separator that reads it ("0,50" where
// the separator is ",").
std::string DefaultStake(std::string_view decimalSeparator);

// kStakeMessage with its example written with the region's decimal separator ("0,50"), so
// that the stake the message shows is one the calculation reads.
std::string StakeMessage(std::string_view decimalSeparator);

// Reads the whole text as one 32-bit whole number: leading spaces, then a signed decimal
// number or a hexadecimal one after "$", "x", "X", "0x" or "0X". Throws ConversionError.
std::int32_t ParseWholeNumber(std::string_view text);

// Reads the whole text as one decimal number in extended precision. The decimal separator
// is one character, given in UTF-8 (it may take several bytes). Throws ConversionError.
Extended ParseDecimalNumber(std::string_view text, std::string_view decimalSeparator);

// "nr" in any case: the price of a non-runner, odds 1 in both passes.
bool IsNonRunnerPrice(std::string_view text);

// The fraction a price pays, as the calculator reads it: "5/2" or "5-2" (two whole numbers as
// ParseWholeNumber reads them, a '/' taken before a '-') or one decimal number ("2.50") as
// ParseDecimalNumber reads it. Not for "nr" or an empty text. Throws ConversionError.
Extended ReadFractionalPrice(std::string_view text, std::string_view decimalSeparator);

// The decimal odds of one selection in the pass, at its place terms in the place pass: 1
// for a non-runner, 0 for an empty text, nothing for a price that cannot be read or whose
// odds lie beyond a double's range.
std::optional<double> ParseOdds(std::string_view priceText, Pass pass, PlaceTerms terms,
                                std::string_view decimalSeparator);

} // namespace tallimo
