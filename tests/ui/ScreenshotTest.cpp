// Writes pictures of the windows with the worked example's report to the build folder, for
// a person to look at: calculator-window.png, results-window.png (both as the program builds
// them) and results-window-alone.png (the results window built on its own).
#include "tests/support/WindowsFixture.h"
#include "tests/support/WorkedExample.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTest>

namespace tallimo::test {
namespace {

QString OutputFile(const char* name) {
    return QDir(QStringLiteral(TALLIMO_UI_TEST_OUTPUT_DIR)).filePath(QString::fromLatin1(name));
}

using Screenshots = WindowsFixture;

TEST_F(Screenshots, BothWindowsWithTheWorkedExample) {
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    enterWorkedExample();
    pressCalculate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&results));

    const QString calculatorFile = OutputFile("calculator-window.png");
    const QString resultsFile = OutputFile("results-window.png");
    EXPECT_TRUE(calculator.grab().save(calculatorFile));
    EXPECT_TRUE(results.grab().save(resultsFile));
    EXPECT_EQ(QImage(calculatorFile).size(), QSize(549, 443));
    EXPECT_FALSE(QImage(resultsFile).isNull());
}

TEST(ResultsWindowScreenshot, AloneWithTheWorkedExample) {
    FakeDialogs dialogs;
    ResultsWindow window;
    ShowWorkedExample(window.reportView());
    window.showResults();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QImage picture = window.grab().toImage();
    EXPECT_EQ(picture.size(), QSize(702, 459) * picture.devicePixelRatio());
    EXPECT_TRUE(picture.save(OutputFile("results-window-alone.png")));
    // The view is white, the window around it the button face.
    EXPECT_EQ(picture.pixelColor(300, 440), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(660, 300), window.palette().color(QPalette::Button));
    auto* view = Control<QTextEdit>(window, QStringLiteral("reportView"));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
}

} // namespace
} // namespace tallimo::test
