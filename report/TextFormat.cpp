#include "report/TextFormat.h"

namespace tallimo {

ColourHexText ColourHexDigits(Colour colour) {
    constexpr std::string_view digits = "0123456789abcdef";
    ColourHexText text;
    text.characters[0] = '#';
    std::size_t next = 1;
    for (const std::uint8_t channel : {colour.red, colour.green, colour.blue}) {
        text.characters[next++] = digits[channel >> 4];
        text.characters[next++] = digits[channel & 0xF];
    }
    return text;
}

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
