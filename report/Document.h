#pragma once

#include "report/TextFormat.h"

#include <string>
#include <vector>

namespace tallimo {

// Styled text as paragraphs of runs: what a view holds and what the RTF writer saves.
struct TextRun {
    std::string text; // UTF-8
    TextFormat format;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// One line of the view.
struct Paragraph {
    Alignment alignment = Alignment::Left;
    std::vector<TextRun> runs;
    friend bool operator==(const Paragraph&, const Paragraph&) = default;

    std::string text() const;
};

struct Document {
    std::string fontFamily{kBaseFontFamily};
    std::vector<Paragraph> paragraphs;
    friend bool operator==(const Document&, const Document&) = default;
};

} // namespace tallimo
