#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tallimo::cli {

// The stable code of a rejected slip, beside its message: what a desk's scripts sort the
// rejections by, whatever the message's words.
enum class ErrorCode {
    Json,       // not JSON, or not a JSON object
    TooLong,    // a slip or a batch line beyond the size limit
    Blank,      // a blank batch line: no slip
    Usage,      // an unknown field, a field given twice, a word not allowed, a value of the wrong kind
    Id,         // the slip's "id"
    Stake,      // "stake" or "total_stake"
    Price,      // "price", "decimal" or "american"
    Bet,        // "bet": unknown, or at odds with the selections entered
    Selections, // "selections", or no selection that counts
    Result,     // a selection's "result"
    Terms,      // its "terms"
    Places,     // its "places"
    Rule4,      // its "rule4"
    DeadHeat,   // its "dead_heat"
    Sp,         // its "sp"
    Withdrawn,  // its "withdrawn"
    Runners,    // its "runners"
    Region,     // the slip's "region"
    Rules,      // its "rules", a rule profile or the rules' "max_payout"
    Paid,       // its "paid"
    Overflow,   // a stake, return or total beyond a double's range
    Memory,     // out of memory
};

// Every code, in the order of the enum.
inline constexpr ErrorCode kErrorCodes[] = {
    ErrorCode::Json,      ErrorCode::TooLong, ErrorCode::Blank,  ErrorCode::Usage,      ErrorCode::Id,
    ErrorCode::Stake,     ErrorCode::Price,   ErrorCode::Bet,    ErrorCode::Selections, ErrorCode::Result,
    ErrorCode::Terms,     ErrorCode::Places,  ErrorCode::Rule4,  ErrorCode::DeadHeat,   ErrorCode::Sp,
    ErrorCode::Withdrawn, ErrorCode::Runners, ErrorCode::Region, ErrorCode::Rules,      ErrorCode::Paid,
    ErrorCode::Overflow,  ErrorCode::Memory,
};

// The code as the outputs write it: "json", "too-long", "dead-heat", ...
constexpr std::string_view ErrorCodeName(ErrorCode code) {
    switch (code) {
    case ErrorCode::Json:
        return "json";
    case ErrorCode::TooLong:
        return "too-long";
    case ErrorCode::Blank:
        return "blank";
    case ErrorCode::Usage:
        return "usage";
    case ErrorCode::Id:
        return "id";
    case ErrorCode::Stake:
        return "stake";
    case ErrorCode::Price:
        return "price";
    case ErrorCode::Bet:
        return "bet";
    case ErrorCode::Selections:
        return "selections";
    case ErrorCode::Result:
        return "result";
    case ErrorCode::Terms:
        return "terms";
    case ErrorCode::Places:
        return "places";
    case ErrorCode::Rule4:
        return "rule4";
    case ErrorCode::DeadHeat:
        return "dead-heat";
    case ErrorCode::Sp:
        return "sp";
    case ErrorCode::Withdrawn:
        return "withdrawn";
    case ErrorCode::Runners:
        return "runners";
    case ErrorCode::Region:
        return "region";
    case ErrorCode::Rules:
        return "rules";
    case ErrorCode::Paid:
        return "paid";
    case ErrorCode::Overflow:
        return "overflow";
    case ErrorCode::Memory:
        return "memory";
    }
    return "usage";
}

// What tallimo-cli reports and stops at, with a message that names the problem: arguments
// it cannot take, a slip it cannot read (not JSON, an unknown field, a value of the wrong
// type or out of range), and an input or output that fails. The program exits with
// kExitUsage; a batch writes the message as the line's error instead, with its code: the one
// given, or where none is given, the code of the field whose value the reader was at.
class CliError : public std::runtime_error {
public:
    explicit CliError(const std::string& message, std::optional<ErrorCode> code = std::nullopt)
        : std::runtime_error(message)
        , m_code(code) {}
    const std::optional<ErrorCode>& code() const { return m_code; }

private:
    std::optional<ErrorCode> m_code;
};

// What a batch line or the program says when memory runs out.
inline constexpr std::string_view kOutOfMemoryMessage = "out of memory";

} // namespace tallimo::cli
