#pragma once

#include "engine/ResultTables.h"

namespace tallimo {

// Writes the return of every k-fold (k from 1, singles, to 8) of the first n entries of
// tables.odds into its working table, in lexicographic order of the selections' indexes.
// A return is the product of the decimal odds, left to right, times the stake, formed in
// extended precision and rounded once when stored; one beyond a double's range throws
// FloatingPointOverflow at its store. With n < k, or k outside 1 to 8, nothing is written.
void CalculateFolds(int k, ResultTables& tables, int n, double stake);

} // namespace tallimo
