#pragma once

#include "cli/CliError.h"
#include "engine/Slip.h"
#include "report/RegionalSettings.h"

#include <string>
#include <string_view>

namespace tallimo::cli {

// The most currency digits a slip's region may ask for. Past eighteen they are all zeros;
// the bound keeps a slip from asking for an amount of millions of digits.
inline constexpr int kMaxCurrencyDigits = 99;

// One slip as tallimo-cli reads it: the slip to settle and the region that reads its stake
// and prices and formats its report. slip.decimalSeparator is the region's.
struct SlipInput {
    Slip slip;
    RegionalSettings region;
};

// Reads one slip, a JSON object with the optional fields "stake", "mode", "bet",
// "selections" and "region" (SlipFieldsHelp lists them all), each region field the slip
// leaves out taken from environment. Throws CliError, naming the field, for text that is
// not JSON, an unknown field or one given twice, a value of the wrong type, a word or a
// region value that is not one of those allowed, a bet that is unknown, and more than eight
// selections. The values that settle the bet (the stake, the prices, the terms against the
// result and the mode, the bet against the selections) are Settle's to check.
SlipInput ReadSlip(std::string_view json, const RegionalSettings& environment);

// The slip's fields and their values, as --help lists them, from the tables that ReadSlip
// reads by.
std::string SlipFieldsHelp();

// Every field name of a slip, its selections, their dead heats and its region, one a line.
std::string SlipFieldNames();

} // namespace tallimo::cli
