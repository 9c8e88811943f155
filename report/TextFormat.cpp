#include "report/TextFormat.h"

namespace tallimo {

std::string ColourHex(Colour colour) {
    return std::string(ColourHexDigits(colour).view());
}

int PixelsToPoints(int pixels, int pixelsPerInch) {
    // pixels * 72 / ppi, halves rounding up, in whole numbers so nothing is lost to rounding.
    const long long twice = 2LL * pixels * 72;
    const long long ppi = pixelsPerInch;
    return static_cast<int>((twice + ppi) / (2 * ppi));
}

} // namespace tallimo
