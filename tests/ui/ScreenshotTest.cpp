// Writes pictures of the windows with the worked example's report to the build folder, for
// a person to look at: calculator-window.png, results-window.png (both as the program builds
// them), the same two on a dark theme (calculator-window-dark.png, results-window-dark.png)
// and results-window-alone.png (the results window built on its own).
#include "tests/support/Contrast.h"
#include "tests/support/DarkPalette.h"
#include "tests/support/WindowsFixture.h"
#include "tests/support/WorkedExample.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <iostream>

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
    // The classic blue links on the light button face.
    const QImage picture(calculatorFile);
    for (const char* name : {"siteLink", "helpLink"}) {
        const QWidget* link = control<QWidget>(name);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(ReadLinkInk(picture.copy(QRect(link->mapTo(&calculator, QPoint(0, 0)), link->size()))).ink,
                  QColor(Qt::blue))
            << name;
    }
}

// The dark theme is the desktop's before the program starts: it comes before the windows.
struct OnADarkTheme {
    DarkTheme theme;
};

class DarkScreenshots : public OnADarkTheme, public WindowsFixture {};

TEST_F(DarkScreenshots, BothWindowsWithTheWorkedExampleOnADarkTheme) {
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    enterWorkedExample();
    pressCalculate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&results));

    const QImage calculatorPicture = calculator.grab().toImage();
    const QImage resultsPicture = results.grab().toImage();
    EXPECT_TRUE(calculatorPicture.save(OutputFile("calculator-window-dark.png")));
    EXPECT_TRUE(resultsPicture.save(OutputFile("results-window-dark.png")));
    // The report's paper stays white; the window around it is the theme's.
    const qreal ratio = resultsPicture.devicePixelRatio();
    EXPECT_EQ(resultsPicture.pixelColor(QPoint(300, 440) * ratio), QColor(Qt::white));
    EXPECT_EQ(resultsPicture.pixelColor(QPoint(660, 300) * ratio), DarkPalette().color(QPalette::Button));
    // The links stand out from the dark button face as text must.
    const double contrast = LeastLinkContrast(calculator, calculatorPicture);
    RecordProperty("least_link_contrast", QString::number(contrast, 'f', 2).toStdString());
    std::cout << "Least link contrast on the dark palette: " << contrast << " to 1\n";
    EXPECT_GE(contrast, 4.5);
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
