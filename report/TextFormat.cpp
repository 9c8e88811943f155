#include "report/TextFormat.h"

namespace tallimo {

std::string ColourHex(Colour colour) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint8_t channel : {colour.red, colour.green, colour.blue}) {
        text += digits[channel >> 4];
        text += digits[channel & 0xF];
    }
    return text;
}

int PixelsToPoints(int pixels, int pixelsPerInch) {
    // pixels * 72 / ppi, halves rounding up, in whole numbers so nothing is lost to rounding.
    const long long twice = 2LL * pixels * 72;
    const long long ppi = pixelsPerInch;
    return static_cast<int>((twice + ppi) / (2 * ppi));
}

} // namespace tallimo
