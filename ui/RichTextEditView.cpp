#include "ui/RichTextEditView.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

namespace tallimo {
namespace {

QColor ToQColor(Colour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

Qt::Alignment ToQtAlignment(Alignment alignment) {
    switch (alignment) {
    case Alignment::Centre:
        return Qt::AlignHCenter;
    case Alignment::Right:
        return Qt::AlignRight;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

// The report's lines are not the user's edits: writing them leaves nothing to undo.
class UndoSuspended {
public:
    explicit UndoSuspended(QTextDocument& document)
        : m_document(document)
        , m_was(document.isUndoRedoEnabled()) {
        m_document.setUndoRedoEnabled(false);
    }
    ~UndoSuspended() { m_document.setUndoRedoEnabled(m_was); }
    UndoSuspended(const UndoSuspended&) = delete;
    UndoSuspended& operator=(const UndoSuspended&) = delete;

private:
    QTextDocument& m_document;
    bool m_was;
};

} // namespace

RichTextEditView::RichTextEditView(QTextEdit& edit, int pixelsPerInch)
    : m_edit(edit)
    , m_pixelsPerInch(pixelsPerInch) {
    const int basePoints = PixelsToPoints(kBaseFontPixels, m_pixelsPerInch);
    QFont font(QString::fromUtf8(kBaseFontFamily.data(), static_cast<qsizetype>(kBaseFontFamily.size())));
    font.setPointSize(basePoints);
    font.setBold(true);
    m_edit.setFont(font);
    m_edit.document()->setDefaultFont(font);

    // The report is a document and the view its paper: white, with black default text and
    // links in the colours of a printed page, on every palette and in every colour group, as
    // a word processor's page is. The report's own colours are fixed and would be lost on a
    // dark theme's paper. Roles set here are kept when the application's palette changes.
    QPalette paper = m_edit.palette();
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, ToQColor(kWindowText));
    paper.setColor(QPalette::Link, ToQColor(kBlue));
    paper.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
    m_edit.setPalette(paper);

    m_baseCharFormat.setForeground(ToQColor(kWindowText));
    m_baseCharFormat.setFontPointSize(basePoints);
    m_baseCharFormat.setFontWeight(QFont::Bold);
    m_baseCharFormat.setFontItalic(false);
    m_baseCharFormat.setFontUnderline(false);
    m_baseCharFormat.setFontStrikeOut(false);
    clear();
}

void RichTextEditView::clear() {
    QTextDocument& document = *m_edit.document();
    {
        UndoSuspended suspended(document);
        document.clear();
    }
    m_charFormat = m_baseCharFormat;
    m_blockFormat = QTextBlockFormat();
    m_blockFormat.setAlignment(ToQtAlignment(Alignment::Left));
    m_cursor = QTextCursor(&document);
    m_lines = 0;
    applyToEmptyLine();
}

void RichTextEditView::setAlignment(Alignment alignment) {
    m_blockFormat.setAlignment(ToQtAlignment(alignment));
    applyToEmptyLine();
}

void RichTextEditView::setColour(Colour colour) {
    m_charFormat.setForeground(ToQColor(colour));
    applyToEmptyLine();
}

void RichTextEditView::setHeightPixels(int pixels) {
    m_charFormat.setFontPointSize(PixelsToPoints(pixels, m_pixelsPerInch));
    applyToEmptyLine();
}

void RichTextEditView::setStyle(TextStyle style) {
    m_charFormat.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    m_charFormat.setFontItalic(style.italic);
    m_charFormat.setFontUnderline(style.underline);
    m_charFormat.setFontStrikeOut(style.strikeOut);
    applyToEmptyLine();
}

void RichTextEditView::appendLine(std::string_view text) {
    QTextDocument& document = *m_edit.document();
    UndoSuspended suspended(document);
    m_cursor.movePosition(QTextCursor::End);
    // The first line fills the document's one block; each later line opens a block of its
    // own, so the line break after the last line leaves no empty block behind.
    if (m_lines > 0 || !document.isEmpty())
        m_cursor.insertBlock(m_blockFormat, m_charFormat);
    else {
        m_cursor.setBlockFormat(m_blockFormat);
        m_cursor.setBlockCharFormat(m_charFormat);
    }
    m_cursor.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), m_charFormat);
    ++m_lines;
    // The edit's own cursor moves along with text inserted where it stands; keep it at the
    // top, so the view shows the report from its first line.
    if (m_edit.textCursor().position() != 0)
        m_edit.setTextCursor(QTextCursor(&document));
}

void RichTextEditView::applyToEmptyLine() {
    if (m_lines > 0 || !m_edit.document()->isEmpty())
        return;
    UndoSuspended suspended(*m_edit.document());
    m_cursor.movePosition(QTextCursor::End);
    m_cursor.setBlockFormat(m_blockFormat);
    m_cursor.setBlockCharFormat(m_charFormat);
    m_cursor.setCharFormat(m_charFormat);
}

namespace {

Alignment ReadAlignment(const QTextBlockFormat& format) {
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        return Alignment::Centre;
    if (horizontal & Qt::AlignRight)
        return Alignment::Right;
    return Alignment::Left;
}

TextFormat ReadFormat(const QTextCharFormat& format, const QFont& base) {
    TextFormat read;
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
        const QColor colour = format.foreground().color().toRgb();
        read.colour =
            Colour{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                   static_cast<std::uint8_t>(colour.blue())};
    } else {
        read.colour = kWindowText;
    }
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        read.points = format.fontPointSize();
    else if (base.pointSizeF() > 0)
        read.points = base.pointSizeF();
    const bool bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                                  : base.weight() >= QFont::DemiBold;
    read.style.bold = bold;
    read.style.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : base.italic();
    read.style.underline =
        format.hasProperty(QTextFormat::FontUnderline) || format.hasProperty(QTextFormat::TextUnderlineStyle)
            ? format.fontUnderline()
            : base.underline();
    read.style.strikeOut =
        format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut() : base.strikeOut();
    return read;
}

// A fragment's characters as they are saved: a line break within a line as "\n", and the
// document's own markers (frames, images) left out, since they are not text.
std::string ReadText(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            kept += QLatin1Char('\n');
        else if (c == QChar::ObjectReplacementCharacter || c == QChar(0xFDD0) || c == QChar(0xFDD1))
            continue;
        else
            kept += c;
    }
    return kept.toStdString();
}

} // namespace

Document ReadDocument(const QTextDocument& document) {
    Document read;
    // An empty view holds no line, though the document always keeps one empty block.
    if (document.isEmpty())
        return read;
    const QFont base = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        Paragraph paragraph;
        paragraph.alignment = ReadAlignment(block.blockFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            std::string text = ReadText(fragment.text());
            if (text.empty())
                continue;
            const TextFormat format = ReadFormat(fragment.charFormat(), base);
            if (!paragraph.runs.empty() && paragraph.runs.back().format == format)
                paragraph.runs.back().text += text;
            else
                paragraph.runs.push_back(TextRun{std::move(text), format});
        }
        if (paragraph.runs.empty())
            paragraph.runs.push_back(TextRun{{}, ReadFormat(block.charFormat(), base)});
        read.paragraphs.push_back(std::move(paragraph));
    }
    return read;
}

} // namespace tallimo
