#pragma once

#include "cli/CliError.h"
#include "cli/RuleProfiles.h"
#include "engine/Slip.h"
#include "report/RegionalSettings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tallimo::cli {

// The most currency digits a slip's region may ask for. Past eighteen they are all zeros;
// the bound keeps a slip from asking for an amount of millions of digits.
inline constexpr int kMaxCurrencyDigits = 99;

// The most bytes of a slip's "id" (its text, or a number as written).
inline constexpr std::size_t kMaxIdBytes = 256;

// The most characters of a region's currency symbol (its separators are one character each):
// what keeps a slip's report, which writes it in every amount, from growing without end.
inline constexpr std::size_t kMaxCurrencyCharacters = 16;

// A slip's own id, repeated first in every output of the slip so that a pipeline can join
// results to slips: a JSON string or number.
struct SlipId {
    std::string json; // as it is written back into JSON: the string quoted and escaped, or the number
    std::string text; // the string's own text, or the number as written
};

// What tallimo-cli's options give every slip it reads: the rules of --rules, over which a
// slip's own are laid, and the amount paid of --paid, for a slip that gives none.
struct SlipDefaults {
    std::optional<RuleProfile> rules;
    std::optional<std::string> paid;
    // --ignore-unknown: a field that no table knows, at the top of a slip or in a selection,
    // is passed over with its value, whatever it holds.
    bool ignoreUnknown = false;
};

// One slip as tallimo-cli reads it: the slip to settle, the region that reads its stake
// and prices and formats its report (slip.decimalSeparator is the region's), and its id.
struct SlipInput {
    Slip slip;
    RegionalSettings region;
    std::optional<SlipId> id;
    // The amount the bookmaker paid, as given (a decimal text with a "." point), to explain.
    std::optional<std::string> paid;
};

// A slip that cannot be read, with its code and its id, if the text gives one that can be read.
class SlipError : public CliError {
public:
    SlipError(const std::string& message, std::optional<SlipId> id, ErrorCode code)
        : CliError(message, code)
        , m_id(std::move(id)) {}
    const std::optional<SlipId>& id() const { return m_id; }

private:
    std::optional<SlipId> m_id;
};

// Reads one slip, a JSON object with the optional fields "id", "stake", "mode", "bet",
// "selections" and "region" (SlipFieldsHelp lists them all), each region field the slip
// leaves out taken from environment. Throws CliError, naming the field, for text that is
// not JSON, an unknown field or one given twice, a value of the wrong type, a word or a
// region value that is not one of those allowed, a bet that is unknown, and more than eight
// selections; the error is a SlipError. The values that settle the bet (the stake, the prices, the terms
// against the result and the mode, the bet against the selections) are Settle's to check.
// With the defaults of tallimo-cli's options, the slip's rules start from --rules' profile (a
// slip's own "rules" and fields are laid over them), and a slip that gives no "paid" takes
// --paid's.
SlipInput ReadSlip(std::string_view json, const RegionalSettings& environment, const SlipDefaults& defaults);
SlipInput ReadSlip(std::string_view json, const RegionalSettings& environment);

// ReadSlip through nlohmann's parser alone. ReadSlip reads every slip through simdjson's
// On-Demand reader, and hands a text that it does not take as JSON to the parser, which
// words what is wrong with it: both give the same slip, or the same message, for any text.
// The builder that both feed holds every field's rule.
SlipInput ReadSlipThroughParser(std::string_view json, const RegionalSettings& environment,
                                const SlipDefaults& defaults);
SlipInput ReadSlipThroughParser(std::string_view json, const RegionalSettings& environment);

// A rule profile's text, a JSON object of the fields of a slip's "rules", read by the same
// table. Throws CliError, its message beginning with the label (such as "rules \"standard\"")
// and naming the field, for text that is not JSON, an unknown field, a value of the wrong type
// or out of range.
RuleProfile ReadRuleProfile(std::string_view json, const std::string& label);

// The slip's fields and their values, as --help lists them, from the tables that ReadSlip
// reads by.
std::string SlipFieldsHelp();

// Every field name of a slip, its selections, their dead heats, its region and its rules, one a
// line.
std::string SlipFieldNames();

} // namespace tallimo::cli
