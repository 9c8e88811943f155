#include "engine/Combinations.h"

#include "engine/Extended.h"

#include <array>
#include <cstddef>

namespace tallimo {

namespace {

// Writes the return of every k-fold of the first n odds into the k-fold's working table,
// in lexicographic order of the index tuples. Each product runs left to right in extended
// precision, the stake last, and is rounded once when stored.
void CalcFolds(ResultTables& tables, int k, int n, double stake) {
    if (k < 1 || k > kMaxSelections || n < k || n > kMaxSelections)
        return;
    const std::span<double> table = tables.workingTable(k);
    const std::array<double, kMaxSelections>& odds = tables.Odds;

    std::array<int, kMaxSelections> index{};
    for (int d = 0; d < k; ++d)
        index[static_cast<std::size_t>(d)] = d;

    std::size_t slot = 0;
    for (;;) {
        Extended product = odds[static_cast<std::size_t>(index[0])];
        for (int d = 1; d < k; ++d)
            product *= odds[static_cast<std::size_t>(index[static_cast<std::size_t>(d)])];
        product *= stake;
        table[slot++] = StoreAsDouble(product);

        // Advance to the next tuple: the deepest index that can still grow grows by one,
        // and the indexes after it follow on from it.
        int d = k - 1;
        while (d >= 0 && index[static_cast<std::size_t>(d)] == n - k + d)
            --d;
        if (d < 0)
            return;
        ++index[static_cast<std::size_t>(d)];
        for (int e = d + 1; e < k; ++e)
            index[static_cast<std::size_t>(e)] = index[static_cast<std::size_t>(e - 1)] + 1;
    }
}

} // namespace

void CalcSingles(ResultTables& tables, int n, double stake) {
    CalcFolds(tables, 1, n, stake);
}
void CalcDoubles(ResultTables& tables, int n, double stake) {
    CalcFolds(tables, 2, n, stake);
}
void CalcTrebles(ResultTables& tables, int n, double stake) {
    CalcFolds(tables, 3, n, stake);
}
void CalcFourFolds(ResultTables& tables, int n, double stake) {
    CalcFolds(tables, 4, n, stake);
}
void CalcFiveFolds(ResultTables& tables, int n, double stake) {
    CalcFolds(tables, 5, n, stake);
}
void CalcSixFolds(ResultTables& tables, int n, double stake) {
    CalcFolds(tables, 6, n, stake);
}
void CalcSevenFolds(ResultTables& tables, int n, double stake) {
    CalcFolds(tables, 7, n, stake);
}
void CalcEightFold(ResultTables& tables, double stake) {
    CalcFolds(tables, 8, kMaxSelections, stake);
}

int CountReturns(std::span<const double> table, int highIndex) {
    int count = 0;
    while (count <= highIndex && static_cast<std::size_t>(count) < table.size() &&
           table[static_cast<std::size_t>(count)] > 0.0)
        ++count;
    return count;
}

} // namespace tallimo
