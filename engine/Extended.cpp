#include "engine/Extended.h"

#include "engine/Errors.h"

#include <cmath>

namespace tallimo {

double StoreAsDouble(Extended value) {
    const double stored = static_cast<double>(value);
    if (std::isinf(stored))
        throw FloatingPointOverflow();
    return stored;
}

} // namespace tallimo
