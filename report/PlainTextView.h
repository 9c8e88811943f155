#pragma once

#include "report/Document.h"
#include "report/RichTextView.h"

namespace tallimo {

// A RichTextView that keeps its text as a Document, for the command-line tool and the
// tests. Its base format is "MS Sans Serif", 13 pixels, bold, in the window-text colour.
class PlainTextView final : public RichTextView {
public:
    explicit PlainTextView(int pixelsPerInch = 96);

    // The base format at that many pixels per inch.
    static TextFormat BaseFormat(int pixelsPerInch = 96);

    void clear() override;
    void setAlignment(Alignment alignment) override;
    void setColour(Colour colour) override;
    void setHeightPixels(int pixels) override;
    void setStyle(TextStyle style) override;
    void appendLine(std::string_view text) override;

    const Document& document() const { return m_document; }
    // Exchanges the view's document with other, without copying either: a caller that writes
    // report after report hands each one out this way and gives the view the last one back,
    // whose storage the next clear() keeps for reuse.
    void swapDocument(Document& other);
    // The format the next appended line takes.
    const TextFormat& currentFormat() const { return m_current; }
    Alignment currentAlignment() const { return m_alignment; }

private:
    int m_pixelsPerInch;
    TextFormat m_base;
    TextFormat m_current;
    Alignment m_alignment = Alignment::Left;
    Document m_document;
    // The paragraphs of the text cleared, last line first, whose runs and strings the next
    // lines reuse: a report of the same shape as the last allocates nothing.
    std::vector<Paragraph> m_spare;
};

} // namespace tallimo
