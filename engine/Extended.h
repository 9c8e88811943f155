#pragma once

#include <cfloat>

namespace tallimo {

// Prices, stakes and returns are worked out in the x87 extended format (a 64-bit
// significand) and rounded to double only when they are stored.
using Extended = long double;
static_assert(LDBL_MANT_DIG == 64, "Tallimo needs long double to be the 80-bit extended format");

// Rounds an extended value to the nearest double, raising FloatingPointOverflow when
// the result lies beyond the range of a double.
double StoreAsDouble(Extended value);

} // namespace tallimo
