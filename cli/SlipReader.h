#pragma once

#include "cli/CliError.h"
#include "engine/CalculationDriver.h"
#include "report/RegionalSettings.h"

#include <string_view>

namespace tallimo::cli {

// The most currency digits a slip's region may ask for. Past eighteen they are all zeros;
// the bound keeps a slip from asking for an amount of millions of digits.
inline constexpr int kMaxCurrencyDigits = 99;

// One slip: the calculator's inputs and the region that reads the stake and the prices
// and formats the report.
struct Slip {
    CalcInputs inputs;
    RegionalSettings region;
};

// Reads one slip, a JSON object with the optional fields "stake", "mode", "bet",
// "selections" and "region". A selection holds at most one of "price", "decimal" and
// "american", and optionally "result", "terms", "rule4", "places" and "dead_heat". Each
// region field the slip leaves out is taken from environment. Throws CliError, naming the
// field, for text that is not JSON, an unknown field, a value of the wrong type or out of
// range, terms that do not fit the selection's result or the mode, a bet that is unknown or
// needs another number of selections, and more than eight selections.
Slip ReadSlip(std::string_view json, const RegionalSettings& environment);

// ReadSlip through the whole JSON document, which ReadSlip uses for every slip of an
// uncommon shape (escapes, negative numbers) and every one with a problem in a field or in
// its JSON: the same slip, or the same message, for any text.
Slip ReadSlipFromDocument(std::string_view json, const RegionalSettings& environment);

} // namespace tallimo::cli
