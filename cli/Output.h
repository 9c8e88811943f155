#pragma once

#include "cli/Settlement.h"
#include "report/Document.h"

#include <string>
#include <string_view>

namespace tallimo::cli {

// The outputs of tallimo-cli. The RTF output is WriteRtf's document, as Save writes it.

// The report's lines, each followed by a line break.
std::string WriteTextOutput(const Document& report);

// The whole result as one line of JSON, without a line break: the counts, the returns of
// each bet type, the totals (null where the report writes none) and the report's lines.
std::string WriteJsonOutput(const Returns& returns);

// {"error": message} as one line of JSON, without a line break.
std::string WriteJsonError(std::string_view message);

} // namespace tallimo::cli
