#pragma once

// Exact arithmetic: the prices, terms, Rule 4 deductions, dead heats and stakes of a slip are
// all fractions, and so is every return and total made of them. GMP's rationals hold them.

#include <gmpxx.h>

namespace tallimo {

using Exact = mpq_class;

} // namespace tallimo
