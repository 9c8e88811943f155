#pragma once

#include "report/Document.h"
#include "report/RichTextView.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

class QTextDocument;
class QTextEdit;

namespace tallimo {

// The results window's text view as the report sees it: each operation works at the
// insertion point, the end of the text, through the cursor's character and block formats.
// Every line is one block of the document, so the view holds exactly one paragraph per
// appended line. The base format is "MS Sans Serif", 13 pixels in points of the given
// pixels per inch, bold, in the window-text colour.
class RichTextEditView final : public RichTextView {
public:
    // Sets the edit's font to the base font, gives it white paper and black default text on
    // every palette, and empties it. The edit must outlive the view.
    RichTextEditView(QTextEdit& edit, int pixelsPerInch);

    void clear() override;
    void setAlignment(Alignment alignment) override;
    void setColour(Colour colour) override;
    void setHeightPixels(int pixels) override;
    void setStyle(TextStyle style) override;
    void appendLine(std::string_view text) override;

    int pixelsPerInch() const { return m_pixelsPerInch; }

private:
    // An empty view shows the current format in its one empty line.
    void applyToEmptyLine();

    QTextEdit& m_edit;
    int m_pixelsPerInch;
    QTextCharFormat m_baseCharFormat;
    QTextCharFormat m_charFormat;
    QTextBlockFormat m_blockFormat;
    QTextCursor m_cursor;
    int m_lines = 0;
};

// The document's text as paragraphs of runs, as the RTF writer takes them: one paragraph
// per block, one run per stretch of text in one format. A property that a fragment leaves
// unset takes the document's default font (and the window-text colour); an empty block
// keeps its format in one empty run; an empty document has no paragraph.
Document ReadDocument(const QTextDocument& document);

} // namespace tallimo
