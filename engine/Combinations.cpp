#include "engine/Combinations.h"

#include "engine/Bets.h"
#include "engine/Errors.h"
#include "engine/Extended.h"
#include "engine/Slip.h"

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
void Fold(const double* odds, int n, int first, Extended product, double stake, double*& slot) {
    for (int i = first; i <= n - K + Depth; ++i) {
        const Extended factor = odds[i];
        const Extended running = Depth == 0 ? factor : product * factor;
        if constexpr (Depth + 1 == K)
            *slot++ = StoreReturn(running * static_cast<Extended>(stake));
        else
            Fold<Depth + 1, K>(odds, n, i + 1, running, stake, slot);
    }
}

template <int K>
std::size_t Folds(std::span<const double> odds, double stake, std::span<double> out) {
    const auto n = static_cast<int>(odds.size());
    if (n < K || n > kMaxSelections || out.size() < Combinations(n, K))
        return 0;
    double* slot = out.data();
    Fold<0, K>(odds.data(), n, 0, 1.0L, stake, slot);
    return static_cast<std::size_t>(slot - out.data());
}

} // namespace

std::size_t CalculateFolds(int k, std::span<const double> odds, double stake, std::span<double> out) {
    switch (k) {
    case 1:
        return Folds<1>(odds, stake, out);
    case 2:
        return Folds<2>(odds, stake, out);
    case 3:
        return Folds<3>(odds, stake, out);
    case 4:
        return Folds<4>(odds, stake, out);
    case 5:
        return Folds<5>(odds, stake, out);
    case 6:
        return Folds<6>(odds, stake, out);
    case 7:
        return Folds<7>(odds, stake, out);
    case 8:
        return Folds<8>(odds, stake, out);
    default:
        return 0;
    }
}

} // namespace tallimo
