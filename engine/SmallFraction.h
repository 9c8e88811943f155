#pragma once

// Most of a slip's exact values are small: odds and stakes whose numerators and denominators
// fit 64 bits. Worked out in 64- and 128-bit integers they need none of GMP's allocations;
// every step checks for overflow, and a value that does not fit takes GMP's way instead.

#include "engine/Exact.h"

#include <cstdint>

namespace tallimo {

// A fraction of at least 0 in lowest terms, its parts within 64 bits.
struct SmallFraction {
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 1;

    bool operator==(const SmallFraction&) const = default;
};

// The value as a SmallFraction: false when it is below 0 or a part passes 64 bits.
bool ToSmallFraction(const Exact& value, SmallFraction& small);

// The SmallFraction as an Exact, reusing its storage.
void SetExact(const SmallFraction& small, Exact& value);

// The fraction numerator / denominator in lowest terms, for a denominator above 0.
SmallFraction ReducedFraction(std::uint64_t numerator, std::uint64_t denominator);

} // namespace tallimo
