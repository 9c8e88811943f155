#pragma once

#include <stdexcept>
#include <string_view>

namespace tallimo::cli {

// What tallimo-cli reports and stops at, with a message that names the problem: arguments
// it cannot take, a slip it cannot read (not JSON, an unknown field, a value of the wrong
// type or out of range), and an input or output that fails. The program exits with
// kExitUsage; a batch writes the message as the line's error instead.
class CliError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a batch line or the program says when memory runs out.
inline constexpr std::string_view kOutOfMemoryMessage = "out of memory";

} // namespace tallimo::cli
