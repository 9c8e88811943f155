#pragma once

#include "report/Document.h"
#include "report/RichTextView.h"

namespace tallimo {

// A RichTextView that keeps its text as a Document, for the command-line tool and the
// tests. Its base format is "MS Sans Serif", 13 pixels, bold, in the window-text colour.
class PlainTextView final : public RichTextView {
public:
    explicit PlainTextView(int pixelsPerInch = 96);

    void clear() override;
    void setAlignment(Alignment alignment) override;
    void setColour(Colour colour) override;
    void setHeightPixels(int pixels) override;
    void setStyle(TextStyle style) override;
    void appendLine(std::string_view text) override;

    const Document& document() const { return m_document; }
    // The format the next appended line takes.
    const TextFormat& currentFormat() const { return m_current; }
    Alignment currentAlignment() const { return m_alignment; }

private:
    int m_pixelsPerInch;
    TextFormat m_base;
    TextFormat m_current;
    Alignment m_alignment = Alignment::Left;
    Document m_document;
};

} // namespace tallimo
