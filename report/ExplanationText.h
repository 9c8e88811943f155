#pragma once

// An explanation of a paid amount and the range of a slip still running, in words: the lines
// that end the report in the results window and the settlement panel, and tallimo-cli's text
// section; and each convention's stable name, as the JSON and CSV outputs give it.

#include "engine/Explain.h"
#include "engine/Slip.h"

#include <string>
#include <string_view>
#include <vector>

namespace tallimo {

struct RegionalSettings;

// A convention's name and value in JSON: {"rounding": "down"}, {"free_bet": true},
// {"places": 4}. `text` holds a string's text, empty for a boolean or a number.
struct ConventionName {
    std::string_view key;
    std::string text;
    bool isTrue = false; // the boolean true
    int number = 0;      // with an empty text and not isTrue, a number
};

ConventionName NameOf(Convention convention, const ConventionSet& set);

// "rounding=down-each-part", the names of a set joined by "+"; "as-written" for the slip as
// written.
std::string JoinedNames(const ConventionSet& set);

// "£33.64 is this slip with the fractions of a penny dropped from each part (rounding each
// part down)." for a match; for a closest set the same with how far it lies: "£33.65, 1p more
// than was paid, is this slip as written."
std::string ExplainedLine(const ExplainedReturns& returns, const RegionalSettings& region, bool match);

// The explanation's lines: the amount paid, then each match, or without one the closest.
std::vector<std::string> ExplanationLines(const Explanation& explanation, const RegionalSettings& region);

// "Still to run: 2 selections. Returns from £4.00 to £61.50; £61.50 if all win." Amounts
// rounded as the slip's money is.
std::string PendingLine(const PendingRange& range, const RegionalSettings& region, Rounding rounding);

} // namespace tallimo
