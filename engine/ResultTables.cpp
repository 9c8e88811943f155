#include "engine/ResultTables.h"

#include <algorithm>
#include <cassert>

namespace tallimo {

void ResultTables::clearWorkingTables() {
    // The 8-fold's table is the last: the calculation clears its one entry itself.
    std::fill(m_working.begin(),
              m_working.begin() + static_cast<std::ptrdiff_t>(kOffsets[kMaxSelections - 1]), 0.0);
}

std::span<double> ResultTables::table(Storage& storage, int k) {
    if (k < 1 || k > kMaxSelections) {
        assert(false && "bet type out of range");
        return {};
    }
    const auto index = static_cast<std::size_t>(k - 1);
    return std::span<double>(storage).subspan(kOffsets[index], kTableSizes[index]);
}

std::span<const double> ResultTables::table(const Storage& storage, int k) {
    if (k < 1 || k > kMaxSelections) {
        assert(false && "bet type out of range");
        return {};
    }
    const auto index = static_cast<std::size_t>(k - 1);
    return std::span<const double>(storage).subspan(kOffsets[index], kTableSizes[index]);
}

int CountLiveReturns(std::span<const double> table, int highIndex) {
    int count = 0;
    while (count <= highIndex && static_cast<std::size_t>(count) < table.size() &&
           table[static_cast<std::size_t>(count)] > 0.0)
        ++count;
    return count;
}

int CountLiveReturns(std::span<const double> table) {
    return CountLiveReturns(table, static_cast<int>(table.size()) - 1);
}

} // namespace tallimo
