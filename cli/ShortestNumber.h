#pragma once

#include <cstddef>

namespace tallimo::cli {

// The shortest text that reads back as the same double, exactly as std::to_chars(first, last,
// value) writes it (the fixed form, or the scientific one where that is shorter), at most
// kMaxShortestLength bytes; gives the end of what it wrote. out needs room for all
// kMaxShortestLength bytes, which it may fill past that end. The doubles of a report's returns
// are written straight from their bits, any other through std::to_chars.
inline constexpr std::size_t kMaxShortestLength = 32;
char* WriteShortest(char* out, double value);

} // namespace tallimo::cli
