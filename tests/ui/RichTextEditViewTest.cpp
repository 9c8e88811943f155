#include "ui/RichTextEditView.h"

#include "report/PlainTextView.h"
#include "tests/support/WorkedExample.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tallimo {
namespace {

using test::ShowWorkedExample;

using test::kWorkedExampleLines;

// The format a block's text shows: its one fragment's, or the block's own when it is empty.
QTextCharFormat LineFormat(const QTextBlock& block) {
    std::vector<QTextCharFormat> formats;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        formats.push_back(it.fragment().charFormat());
    EXPECT_LE(formats.size(), 1u) << "a report line is written in one format";
    return formats.empty() ? block.charFormat() : formats.front();
}

class RichTextEditViewTest : public ::testing::Test {
protected:
    QTextEdit edit;
    RichTextEditView view{edit, 96};

    QTextDocument& document() { return *edit.document(); }
};

TEST_F(RichTextEditViewTest, WorkedExampleHasEachLineInItsBlockWithItsFormat) {
    ShowWorkedExample(view);

    ASSERT_EQ(document().blockCount(), static_cast<int>(kWorkedExampleLines.size()));
    QTextBlock block = document().begin();
    for (std::size_t i = 0; i < kWorkedExampleLines.size(); ++i, block = block.next()) {
        const test::WorkedExampleLine& expected = kWorkedExampleLines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + std::string(expected.text));
        const QTextCharFormat format = LineFormat(block);
        EXPECT_EQ(block.text(),
                  QString::fromUtf8(expected.text.data(), static_cast<qsizetype>(expected.text.size())));
        EXPECT_EQ(format.foreground().color(),
                  QColor(expected.colour.red, expected.colour.green, expected.colour.blue));
        EXPECT_EQ(format.fontPointSize(), expected.points);
        EXPECT_EQ(format.fontWeight(), QFont::Bold);
        EXPECT_FALSE(format.fontItalic() || format.fontUnderline() || format.fontStrikeOut());
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }
}

// The window's document, read back, is exactly what the report wrote: the same paragraphs,
// runs and formats as the plain view holds for the same calls.
TEST_F(RichTextEditViewTest, ReadsBackWhatThePlainViewHoldsForTheSameReport) {
    PlainTextView plain(96);
    ShowWorkedExample(plain);
    ShowWorkedExample(view);
    EXPECT_EQ(ReadDocument(document()), plain.document());
}

TEST_F(RichTextEditViewTest, SecondReportAfterOneWithBothPassesLooksTheSame) {
    ShowWorkedExample(view);
    const Document first = ReadDocument(document());
    const QString firstHtml = document().toHtml();
    ShowWorkedExample(view);
    EXPECT_EQ(ReadDocument(document()), first);
    EXPECT_EQ(document().toHtml(), firstHtml);
    EXPECT_EQ(document().blockCount(), static_cast<int>(kWorkedExampleLines.size()));
}

// Every operation, alone and in combination, against the plain view's model.
struct OperationScript {
    const char* name;
    std::function<void(RichTextView&)> run;
};

void PrintTo(const OperationScript& script, std::ostream* out) {
    *out << script.name;
}

class RichTextEditViewScriptTest : public ::testing::TestWithParam<OperationScript> {};

TEST_P(RichTextEditViewScriptTest, MatchesThePlainView) {
    for (const int pixelsPerInch : {96, 120, 144}) {
        SCOPED_TRACE(pixelsPerInch);
        QTextEdit edit;
        RichTextEditView view(edit, pixelsPerInch);
        PlainTextView plain(pixelsPerInch);
        GetParam().run(view);
        GetParam().run(plain);
        EXPECT_EQ(ReadDocument(*edit.document()), plain.document());
    }
}

const OperationScript kScripts[] = {
    {"Nothing", [](RichTextView&) {}},
    {"OneLineInTheBaseFormat", [](RichTextView& v) { v.appendLine("RETURNS"); }},
    {"EmptyLinesKeepTheirFormats",
     [](RichTextView& v) {
         v.appendLine("");
         v.setHeightPixels(16);
         v.setColour(kGreen);
         v.appendLine("");
         v.appendLine("last");
     }},
    {"EveryStyleAndAlignment",
     [](RichTextView& v) {
         v.setAlignment(Alignment::Right);
         v.setStyle(TextStyle{.italic = true});
         v.appendLine("right italic");
         v.setAlignment(Alignment::Centre);
         v.setStyle(TextStyle{.underline = true, .strikeOut = true});
         v.appendLine("centred");
         v.setAlignment(Alignment::Left);
         v.setStyle(TextStyle{.bold = true, .italic = true, .underline = true, .strikeOut = true});
         v.appendLine("left all");
         v.setStyle(TextStyle{});
         v.appendLine("plain");
     }},
    {"ClearReturnsToTheBaseFormat",
     [](RichTextView& v) {
         v.setAlignment(Alignment::Centre);
         v.setColour(kBlue);
         v.setHeightPixels(16);
         v.setStyle(TextStyle{});
         v.appendLine("before");
         v.clear();
         v.appendLine("after");
     }},
    {"FormatsSetAfterTheLastLineChangeNothing",
     [](RichTextView& v) {
         v.appendLine("one");
         v.setColour(kRed);
         v.setHeightPixels(40);
     }},
    {"TextOutsideAsciiAndSpecials",
     [](RichTextView& v) {
         v.appendLine("\xC2\xA3\xE2\x82\xAC caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB2");
         v.appendLine("{braces} \\back\\ \ttab");
     }},
    {"WorkedExample", [](RichTextView& v) { ShowWorkedExample(v); }},
};

INSTANTIATE_TEST_SUITE_P(Operations, RichTextEditViewScriptTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RichTextEditViewTest, HeightsTurnIntoPointsWithTheViewsPixelsPerInch) {
    QTextEdit wide;
    RichTextEditView at120(wide, 120);
    at120.appendLine("base");
    at120.setHeightPixels(16);
    at120.appendLine("sixteen");
    at120.setHeightPixels(14);
    at120.appendLine("fourteen");
    const Document read = ReadDocument(*wide.document());
    ASSERT_EQ(read.paragraphs.size(), 3u);
    EXPECT_EQ(read.paragraphs[0].runs.at(0).format.points, 8);
    EXPECT_EQ(read.paragraphs[1].runs.at(0).format.points, 10);
    EXPECT_EQ(read.paragraphs[2].runs.at(0).format.points, 8);
    EXPECT_EQ(wide.font().pointSize(), 8);
    EXPECT_TRUE(wide.font().bold());
    EXPECT_EQ(wide.font().family(), QStringLiteral("MS Sans Serif"));
}

TEST_F(RichTextEditViewTest, TypedTextIsReadWithTheFormatWhereItWasTyped) {
    ShowWorkedExample(view);
    QTextCursor cursor(&document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" paid"));
    cursor.insertText(QStringLiteral(" in full"), QTextCharFormat());

    const Document read = ReadDocument(document());
    ASSERT_EQ(read.paragraphs.size(), kWorkedExampleLines.size());
    const Paragraph& last = read.paragraphs.back();
    EXPECT_EQ(last.text(), "Grand Total: \xC2\xA3"
                           "9.19 paid in full");
    ASSERT_EQ(last.runs.size(), 2u) << "the typed text in the line's format joins its run";
    EXPECT_EQ(last.runs[0].format.colour, kGreen);
    EXPECT_EQ(last.runs[0].format.points, 12);
    // Text in no format of its own takes the view's base font.
    EXPECT_EQ(last.runs[1].text, " in full");
    EXPECT_EQ(last.runs[1].format, TextFormat{});
}

TEST_F(RichTextEditViewTest, LineBreaksWithinALineAndEmbeddedObjectsAreReadAsText) {
    view.appendLine("one");
    QTextCursor cursor(&document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString(QChar::LineSeparator) + QStringLiteral("two"));
    cursor.insertImage(QStringLiteral("missing.png"));
    const Document read = ReadDocument(document());
    ASSERT_EQ(read.paragraphs.size(), 1u);
    EXPECT_EQ(read.paragraphs[0].text(), "one\ntwo");
}

TEST_F(RichTextEditViewTest, ReportLinesLeaveNothingToUndo) {
    edit.insertPlainText(QStringLiteral("typed"));
    ShowWorkedExample(view);
    EXPECT_FALSE(document().isUndoAvailable());
}

} // namespace
} // namespace tallimo
