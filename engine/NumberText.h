#pragma once

#include <array>
#include <charconv>
#include <string>

namespace tallimo {

// A whole number in decimal digits, with a leading "-" when negative: never through the
// locale, which Qt sets for the whole process.
inline void AppendWholeNumber(std::string& out, long long value) {
    std::array<char, 24> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

inline std::string WholeNumberText(long long value) {
    std::string text;
    AppendWholeNumber(text, value);
    return text;
}

} // namespace tallimo
