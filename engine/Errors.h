#pragma once

#include <stdexcept>

namespace tallimo {

// A text that ParseWholeNumber or ParseDecimalNumber rejects.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number of more digits than kMaxNumberDigits: refused before any work is done with it, so
// that no slip's number makes its exact money grow without end.
class TooManyDigitsError : public ConversionError {
public:
    TooManyDigitsError()
        : ConversionError("too many digits") {}
};

// A value beyond a double's range: a stake, a price's odds, a return or a total. The engine's
// own arithmetic throws it where the value arises, and Settle catches it there: a settlement
// never throws it, but gives it back as a problem (the stake or the price too large, or the
// returns, Field::Returns), which each front end words as it words any other problem.
class FloatingPointOverflow : public std::runtime_error {
public:
    FloatingPointOverflow()
        : std::runtime_error("Floating point overflow") {}
};

} // namespace tallimo
