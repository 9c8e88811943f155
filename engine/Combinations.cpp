#include "engine/Combinations.h"

#include "engine/Bets.h"
#include "engine/Errors.h"
#include "engine/Extended.h"
#include "engine/Slip.h"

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

// Every set of the selections from `first` on with the sets of the outer loops, in the order
// of a depth-first walk, which reaches the sets of each size in lexicographic order: at depth
// Depth a set of Depth + 1 selections, its product the running product of the outer loops
// times its last selection's odds, in extended precision, kept in a register down the walk.
// A size wanted (bit Depth of `wanted`) gets each set's return at its next slot.
template <int Depth>
void WalkSets(const double* odds, int n, int first, Extended product, Extended unit, unsigned wanted,
              std::array<double*, kMaxSelections>& slots) {
    for (int i = first; i < n; ++i) {
        const Extended factor = odds[i];
        const Extended running = Depth == 0 ? factor : product * factor;
        if ((wanted & (1u << Depth)) != 0)
            *slots[Depth]++ = StoreReturn(running * unit);
        if constexpr (Depth + 1 < kMaxSelections) {
            if ((wanted >> (Depth + 1)) != 0)
                WalkSets<Depth + 1>(odds, n, i + 1, running, unit, wanted, slots);
        }
    }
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

std::array<std::size_t, 8> CalculateFoldSizes(FoldSizes sizes, std::span<const double> odds, double stake,
                                              const std::array<std::span<double>, 8>& out) {
    std::array<std::size_t, 8> written{};
    const auto n = static_cast<int>(odds.size());
    if (n < 1 || n > kMaxSelections)
        return written;
    unsigned wanted = 0;
    std::array<double*, kMaxSelections> slots{};
    for (int k = 1; k <= n; ++k) {
        const auto index = static_cast<std::size_t>(k - 1);
        if (sizes.contains(k) && out[index].size() >= Combinations(n, k)) {
            wanted |= 1u << index;
            slots[index] = out[index].data();
            written[index] = static_cast<std::size_t>(Combinations(n, k));
        }
    }
    if (wanted != 0)
        WalkSets<0>(odds.data(), n, 0, 1.0L, static_cast<Extended>(stake), wanted, slots);
    return written;
}

} // namespace tallimo
