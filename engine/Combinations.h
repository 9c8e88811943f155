#pragma once

#include "engine/ResultTables.h"

#include <span>

namespace tallimo {

// Each operation writes the return of every k-fold of the first n entries of tables.Odds
// into its working table, in lexicographic order of the selections' indexes. A return is
// the product of the decimal odds, left to right, times the stake, formed in extended
// precision and rounded once when stored; one beyond a double's range throws
// FloatingPointOverflow at its store. With n < k nothing is written.
void CalcSingles(ResultTables& tables, int n, double stake);
void CalcDoubles(ResultTables& tables, int n, double stake);
void CalcTrebles(ResultTables& tables, int n, double stake);
void CalcFourFolds(ResultTables& tables, int n, double stake);
void CalcFiveFolds(ResultTables& tables, int n, double stake);
void CalcSixFolds(ResultTables& tables, int n, double stake);
void CalcSevenFolds(ResultTables& tables, int n, double stake);
// Always uses all eight entries of Odds.
void CalcEightFold(ResultTables& tables, double stake);

// The number of leading entries of the table, up to and including highIndex, that are
// strictly above zero.
int CountReturns(std::span<const double> table, int highIndex);

} // namespace tallimo
