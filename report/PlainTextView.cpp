#include "report/PlainTextView.h"

#include <iterator>
#include <utility>

namespace tallimo {

PlainTextView::PlainTextView(int pixelsPerInch)
    : m_pixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : 96)
    , m_base(BaseFormat(m_pixelsPerInch))
    , m_current(m_base) {}

TextFormat PlainTextView::BaseFormat(int pixelsPerInch) {
    TextFormat base;
    base.colour = kWindowText;
    base.points = PixelsToPoints(kBaseFontPixels, pixelsPerInch > 0 ? pixelsPerInch : 96);
    base.style = TextStyle{.bold = true};
    return base;
}

void PlainTextView::clear() {
    // Back to the base format too, so a report never inherits the last one's height or style.
    std::vector<Paragraph>& paragraphs = m_document.paragraphs;
    m_spare.insert(m_spare.end(), std::make_move_iterator(paragraphs.rbegin()),
                   std::make_move_iterator(paragraphs.rend()));
    paragraphs.clear();
    m_current = m_base;
    m_alignment = Alignment::Left;
}

void PlainTextView::setAlignment(Alignment alignment) {
    m_alignment = alignment;
}

void PlainTextView::setColour(Colour colour) {
    m_current.colour = colour;
}

void PlainTextView::setHeightPixels(int pixels) {
    m_current.points = PixelsToPoints(pixels, m_pixelsPerInch);
}

void PlainTextView::setStyle(TextStyle style) {
    m_current.style = style;
}

void PlainTextView::appendLine(std::string_view text) {
    // An empty line is a paragraph with one empty run, which keeps the format the line took.
    if (m_spare.empty()) {
        Paragraph paragraph;
        paragraph.alignment = m_alignment;
        paragraph.runs.push_back(TextRun{std::string(text), m_current});
        m_document.paragraphs.push_back(std::move(paragraph));
        return;
    }
    Paragraph& paragraph = m_document.paragraphs.emplace_back(std::move(m_spare.back()));
    m_spare.pop_back();
    paragraph.alignment = m_alignment;
    paragraph.runs.resize(1);
    paragraph.runs.front().text.assign(text);
    paragraph.runs.front().format = m_current;
}

void PlainTextView::swapDocument(Document& other) {
    std::swap(m_document, other);
}

} // namespace tallimo
