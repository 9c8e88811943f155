#pragma once

#include "engine/Bets.h"

#include <array>
#include <cstddef>
#include <span>

namespace tallimo {

// Writes the return of every k-fold (k from 1, singles, to 8) of the odds at the start of
// `out`, in lexicographic order of the selections' indexes, and gives the number written,
// C(odds.size(), k). A return is the product of the decimal odds, left to right, times the
// stake, formed in extended precision and rounded once when stored; one beyond a double's
// range throws FloatingPointOverflow at its store. With fewer than k odds, more than 8, k
// outside 1 to 8, or too little room in `out`, nothing is written.
std::size_t CalculateFolds(int k, std::span<const double> odds, double stake, std::span<double> out);

// The returns of every fold size k in `sizes`, each written at the start of out[k - 1] as
// CalculateFolds writes it, bit for bit, with the number written in the result (0 for the
// other sizes, and for one whose table is too small). The product of each set of selections
// is formed once, in extended precision, from the product of the set without its last
// selection (which is how a k-fold's running product comes to it), so the returns of all the
// sizes take one multiplication for each set and one by the stake for each return.
std::array<std::size_t, 8> CalculateFoldSizes(FoldSizes sizes, std::span<const double> odds, double stake,
                                              const std::array<std::span<double>, 8>& out);

} // namespace tallimo
