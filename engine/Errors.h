#pragma once

#include <stdexcept>

namespace tallimo {

// A text that ParseWholeNumber or ParseDecimalNumber rejects.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A stake or a return too large for a double. Nothing in the engine catches it: it ends
// the calculation and reaches the error box.
class FloatingPointOverflow : public std::runtime_error {
public:
    FloatingPointOverflow()
        : std::runtime_error("Floating point overflow") {}
};

} // namespace tallimo
