#pragma once

#include <cstddef>
#include <cstdint>

namespace tallimo::cli {

// The shortest text that reads back as the same double, exactly as std::to_chars(first, last,
// value) writes it (the fixed form, or the scientific one where that is shorter), at most
// kMaxShortestLength bytes; gives the end of what it wrote. out needs room for all
// kMaxShortestLength bytes, which it may fill past that end. The doubles of a report's returns
// are written straight from their bits, any other through std::to_chars.
inline constexpr std::size_t kMaxShortestLength = 32;
char* WriteShortest(char* out, double value);

// The shortest decimal of a double of 10^-3 up to 2^53 that reads back as it, digits times
// 10^-scale (scale below 0 for trailing zeros), no trailing zero in digits; not known for any
// other double, which std::to_chars writes.
struct ShortestDecimal {
    std::uint64_t digits = 0;
    int scale = 0;
    bool known = false;
};
ShortestDecimal ShortestOf(double value);

// WriteShortest of the value, from its ShortestOf.
char* WriteShortest(char* out, double value, const ShortestDecimal& decimal);

// The value in hundredths as WriteFixed rounds it (its exact value half up to 18 significant
// digits, then that half up to two decimals), from its ShortestOf, for a value of 1/256 up to
// 2^40: false where the two could differ, for any other value and for a shortest decimal of
// a half cent exactly.
bool CentsOfShortest(double value, const ShortestDecimal& decimal, std::uint64_t& cents);

} // namespace tallimo::cli
