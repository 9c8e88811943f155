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
void Folds(ResultTables& tables, int n, double stake) {
    if (n < K || n > kMaxSelections)
        return;
    double* slot = tables.workingTable(K).data();
    Fold<0, K>(tables.odds, n, 0, 1.0L, stake, slot);
}

} // namespace

void CalculateFolds(int k, ResultTables& tables, int n, double stake) {
    switch (k) {
    case 1:
        return Folds<1>(tables, n, stake);
    case 2:
        return Folds<2>(tables, n, stake);
    case 3:
        return Folds<3>(tables, n, stake);
    case 4:
        return Folds<4>(tables, n, stake);
    case 5:
        return Folds<5>(tables, n, stake);
    case 6:
        return Folds<6>(tables, n, stake);
    case 7:
        return Folds<7>(tables, n, stake);
    case 8:
        return Folds<8>(tables, n, stake);
    default:
        return;
    }
}

} // namespace tallimo
