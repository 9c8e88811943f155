// Opens a file saved by the results window in LibreOffice: the window's own output, user
// edits included, reads back with the report's text, colours, sizes, bold state and centring.
#include "ui/ResultsWindow.h"

#include "tests/support/FakeDialogs.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/WorkedExample.h"
#include "ui/SaveFile.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallimo {
namespace {

using test::kWorkedExampleLines;

TEST(ResultsWindowInLibreOffice, SavedReportWithAnEditReadsBackWithItsFormats) {
    if (test::FindSoffice().empty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    test::FakeDialogs dialogs;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ResultsWindow window;
    test::ShowWorkedExample(window.reportView());
    window.showResults();
    auto* view = window.findChild<QTextEdit*>(QStringLiteral("reportView"));
    auto* save = window.findChild<QPushButton*>(QStringLiteral("saveButton"));
    ASSERT_TRUE(view != nullptr && save != nullptr);

    // The user adds an italic note to the last line.
    QTextCursor cursor = view->textCursor();
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat italic = cursor.charFormat();
    italic.setFontItalic(true);
    cursor.insertText(QStringLiteral(" (settled)"), italic);

    const QString file = folder.filePath(QStringLiteral("returns.doc"));
    dialogs.saveAnswers.push_back(SaveFileAnswer{file, QString::fromLatin1(kSaveFirstType)});
    save->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();

    const std::vector<test::ConvertedParagraph> read = test::ConvertWithLibreOffice(file.toStdString());
    ASSERT_EQ(read.size(), kWorkedExampleLines.size());
    for (std::size_t i = 0; i < kWorkedExampleLines.size(); ++i) {
        const test::WorkedExampleLine& expected = kWorkedExampleLines[i];
        const std::string text(expected.text);
        SCOPED_TRACE("paragraph " + std::to_string(i + 1) + ": " + text);
        const test::ConvertedParagraph& paragraph = read[i];
        EXPECT_EQ(paragraph.alignment, "center");
        const bool last = i + 1 == kWorkedExampleLines.size();
        EXPECT_EQ(paragraph.text(), last ? text + " (settled)" : text);
        const test::ConvertedFormat& format =
            paragraph.runs.empty() ? paragraph.format : paragraph.runs[0].format;
        EXPECT_EQ(format.colour, ColourHex(expected.colour));
        EXPECT_EQ(format.points, expected.points);
        EXPECT_TRUE(format.bold);
        EXPECT_FALSE(format.italic || format.underline || format.strikeOut);
        if (last) {
            ASSERT_EQ(paragraph.runs.size(), 2u);
            EXPECT_EQ(paragraph.runs[1].text, " (settled)");
            EXPECT_TRUE(paragraph.runs[1].format.italic);
            EXPECT_EQ(paragraph.runs[1].format.colour, ColourHex(expected.colour));
        }
    }
}

} // namespace
} // namespace tallimo
