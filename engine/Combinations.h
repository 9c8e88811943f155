#pragma once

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

} // namespace tallimo
