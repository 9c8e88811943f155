#include "engine/Combinations.h"

#include "engine/Errors.h"
#include "engine/Extended.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace tallimo {

namespace {

// Rounds a return to the double stored in its table, as StoreAsDouble does; written out
// here so that the hot loop keeps the extended value in a register instead of passing it
// through memory.
inline double StoreReturn(Extended value) {
    const double stored = static_cast<double>(value);
    if (std::isinf(stored))
        throw FloatingPointOverflow();
    return stored;
}

// The loop at depth Depth of the K nested loops: its index runs from `first` up to
// n - K + Depth, in increasing order, so the bets come in lexicographic order of their
// index tuples. `product` is the running product of the factors of the outer loops, held
// in extended precision; each return is that product times the factors of the inner
// loops, left to right, then times the stake, and is rounded once when stored.
template <int Depth, int K>
void Fold(const std::array<double, kMaxSelections>& odds, int n, int first, Extended product, double stake,
          double*& slot) {
    for (int i = first; i <= n - K + Depth; ++i) {
        const Extended factor = odds[static_cast<std::size_t>(i)];
        const Extended running = Depth == 0 ? factor : product * factor;
        if constexpr (Depth + 1 == K)
            *slot++ = StoreReturn(running * static_cast<Extended>(stake));
        else
            Fold<Depth + 1, K>(odds, n, i + 1, running, stake, slot);
    }
}

// Writes the return of every k-fold of the first n odds into the k-fold's working table.
template <int K>
void CalcFolds(ResultTables& tables, int n, double stake) {
    if (n < K || n > kMaxSelections)
        return;
    double* slot = tables.workingTable(K).data();
    Fold<0, K>(tables.Odds, n, 0, 1.0L, stake, slot);
}

} // namespace

void CalcSingles(ResultTables& tables, int n, double stake) {
    CalcFolds<1>(tables, n, stake);
}
void CalcDoubles(ResultTables& tables, int n, double stake) {
    CalcFolds<2>(tables, n, stake);
}
void CalcTrebles(ResultTables& tables, int n, double stake) {
    CalcFolds<3>(tables, n, stake);
}
void CalcFourFolds(ResultTables& tables, int n, double stake) {
    CalcFolds<4>(tables, n, stake);
}
void CalcFiveFolds(ResultTables& tables, int n, double stake) {
    CalcFolds<5>(tables, n, stake);
}
void CalcSixFolds(ResultTables& tables, int n, double stake) {
    CalcFolds<6>(tables, n, stake);
}
void CalcSevenFolds(ResultTables& tables, int n, double stake) {
    CalcFolds<7>(tables, n, stake);
}
void CalcEightFold(ResultTables& tables, double stake) {
    CalcFolds<8>(tables, kMaxSelections, stake);
}

int CountReturns(std::span<const double> table, int highIndex) {
    int count = 0;
    while (count <= highIndex && static_cast<std::size_t>(count) < table.size() &&
           table[static_cast<std::size_t>(count)] > 0.0)
        ++count;
    return count;
}

} // namespace tallimo
