#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tallimo {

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

// A styled text view, as the returns report writes into it. Each appended line takes the
// colour, height, style and alignment current when it is appended; they stay in force
// until changed.
class RichTextView {
public:
    virtual ~RichTextView() = default;

    // Removes all text and returns the current format to the view's base format.
    virtual void clear() = 0;
    virtual void setAlignment(Alignment alignment) = 0;
    virtual void setColour(Colour colour) = 0;
    virtual void setHeightPixels(int pixels) = 0;
    virtual void setStyle(TextStyle style) = 0;
    // Adds the text (UTF-8) as a new last line, followed by a line break.
    virtual void appendLine(std::string_view text) = 0;
};

} // namespace tallimo
