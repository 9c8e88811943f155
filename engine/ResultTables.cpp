#include "engine/ResultTables.h"

namespace tallimo {

int CountLiveReturns(std::span<const double> table) {
    int count = 0;
    while (static_cast<std::size_t>(count) < table.size() && table[static_cast<std::size_t>(count)] > 0.0)
        ++count;
    return count;
}

} // namespace tallimo
