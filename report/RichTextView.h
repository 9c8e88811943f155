#pragma once

#include "report/TextFormat.h"

#include <span>
#include <string_view>

namespace tallimo {

struct RegionalSettings;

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
    // Adds the line of a section's returns, each in the region's "%f", joined by " + ":
    // WriteReturnsLine's text, which a view may write by itself.
    virtual void appendReturnsLine(std::span<const double> returns, const RegionalSettings& region);
};

} // namespace tallimo
