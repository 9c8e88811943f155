#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tallimo {

// The values that format the report's text: alignment, colour, style, size and the base font.

enum class Alignment { Left, Centre, Right };

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kBlue{0, 0, 255};
inline constexpr Colour kGreen{0, 128, 0};
inline constexpr Colour kWindowText = kBlack;

// The colour as "#rrggbb", two lower-case hexadecimal digits a channel: "#008000" for kGreen.
std::string ColourHex(Colour colour);

// The same text in a buffer of its own, for writers that copy it straight on.
struct ColourHexText {
    std::array<char, 7> characters{};
    std::string_view view() const { return {characters.data(), characters.size()}; }
};
inline ColourHexText ColourHexDigits(Colour colour) {
    constexpr std::string_view digits = "0123456789abcdef";
    return {{'#', digits[colour.red >> 4], digits[colour.red & 0xF], digits[colour.green >> 4],
             digits[colour.green & 0xF], digits[colour.blue >> 4], digits[colour.blue & 0xF]}};
}

// The set of text styles; the empty set is plain text.
struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The view's base font, which every line takes until the report sets a format.
inline constexpr std::string_view kBaseFontFamily = "MS Sans Serif";
inline constexpr int kBaseFontPixels = 13;

// Points for a height in pixels on a screen of the given pixels per inch, rounded to the
// nearest whole point, halves upwards: 16 px at 96 ppi is 12 pt, 14 px is 11 pt.
int PixelsToPoints(int pixels, int pixelsPerInch);

// The format of a run of text.
struct TextFormat {
    Colour colour = kWindowText;
    double points = 10;
    TextStyle style{.bold = true};
    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

} // namespace tallimo
