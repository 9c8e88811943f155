#pragma once

#include "cli/CliError.h"
#include "engine/PriceParsing.h"
#include "engine/Problem.h"
#include "engine/Slip.h"
#include "report/Messages.h"

#include <span>
#include <string>
#include <vector>

namespace tallimo::cli {

inline constexpr std::string_view kOverflowMessage = "Floating point overflow.";

// The calculator's message for a fractional price it cannot read, without the end of the
// program that the window's message announces: tallimo-cli goes on with the next slip.
inline constexpr std::string_view kCliPriceMessage = kPriceMessage.substr(0, kPriceMessage.find(" - "));
static_assert(kCliPriceMessage.ends_with("or 1.50"));

// tallimo-cli's message for a problem that Settle found in the slip, quoting the slip's
// values where it names them: "selection 2: rule4 must be a number of pence from 0 to 90".
// A stake and a fractional price get the calculator window's own texts.
std::string DescribeProblem(const Problem& problem, const Slip& slip);

// Whether the problem is the slip's own misuse of a field (a usage error, exit 2) rather
// than a bet the calculator itself refuses: a stake or a fractional price it cannot read,
// and returns beyond range, reject the slip (exit 1).
bool IsUsageProblem(const Problem& problem, const Slip& slip);

// The stable code of the problem: of its field, "overflow" for a value beyond range.
ErrorCode ProblemCode(const Problem& problem);

// Appends the message of each problem to `messages`, each message once, in the order the
// problems were found; gives whether any of them is a usage problem, and with `code` the code
// of the first.
bool DescribeProblems(std::span<const Problem> problems, const Slip& slip, std::vector<std::string>& messages,
                      ErrorCode* code = nullptr);

// The messages on one line, joined by "; ".
std::string JoinMessages(std::span<const std::string> messages);

} // namespace tallimo::cli
