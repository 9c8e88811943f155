// Writes pictures of the calculator window with its settlement panel open and of the
// results of a settled Lucky 15 to the build folder, on a light and on a dark palette, for a
// person to look at: calculator-settlement-light.png, results-lucky15-light.png (the top of
// the report), results-lucky15-end-light.png (its end), calculator-comparison-light.png (the
// panel's comparison of bets after the press), calculator-race-light.png (the Race tab of a
// slip settled by its rules, with an amount paid explained and a selection still to run) and
// the same with -dark.
#include "tests/support/ApplicationPalette.h"
#include "tests/support/Contrast.h"
#include "tests/support/DarkPalette.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/SettlementEntry.h"
#include "tests/support/WindowsFixture.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <iostream>
#include <ostream>

namespace tallimo::test {
namespace {

QString OutputFile(const QString& name) {
    return QDir(QStringLiteral(TALLIMO_UI_TEST_OUTPUT_DIR)).filePath(name);
}

struct PaletteCase {
    const char* name;
    QPalette (*make)();
};

void PrintTo(const PaletteCase& c, std::ostream* out) {
    *out << c.name;
}

class SettlementScreenshots : public ::testing::WithParamInterface<PaletteCase>,
                              public ApplicationPalette,
                              public WindowsFixture {
protected:
    SettlementScreenshots()
        : ApplicationPalette(GetParam().make()) {}
};

// Each way, £1 a line: a loser, a non-runner and a Rule 4 among the four.
const SlipEntry kLucky15 = {
    .stake = "1",
    .eachWay = true,
    .bet = "Lucky 15",
    .prices = "Fractional",
    .selections = {{.price = "2/1", .quarter = true},
                   {.price = "3/1", .outcome = "Lost"},
                   {.price = "nr"},
                   {.price = "5/2", .terms = "1/3", .places = 3, .rule4 = 15}},
};

TEST_P(SettlementScreenshots, PanelOpenAndTheResultsOfALucky15) {
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    OpenSettlementPanel(calculator);
    Enter(calculator, kLucky15);
    QTest::qWait(50);

    const QString suffix = QString::fromLatin1(GetParam().name);
    const QImage window = calculator.grab().toImage();
    EXPECT_TRUE(window.save(OutputFile(QStringLiteral("calculator-settlement-%1.png").arg(suffix))));
    auto* panel = control<QWidget>("settlementPanel");
    ASSERT_NE(panel, nullptr);
    // The panel is the whole of what the window gained, beside the window's own 549 pixels.
    EXPECT_EQ(window.size(), QSize(549 + panel->width(), 443) * window.devicePixelRatio());
    EXPECT_EQ(panel->geometry(), QRect(549, 0, panel->width(), 443));
    ExpectTextsFitTheirBoxes(calculator);
    ExpectNoOverlaps(calculator);
    // Links readable on either palette: the classic blue stands out from the light face by
    // more than 4.5 to 1 as well.
    const double contrast = LeastLinkContrast(calculator, window);
    std::cout << "Least link contrast, " << GetParam().name << ": " << contrast << " to 1\n";
    EXPECT_GE(contrast, 4.5);

    pressCalculate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&results));
    EXPECT_TRUE(dialogs.prompts.isEmpty()) << dialogs.prompts.join(QLatin1Char('\n')).toStdString();
    // Each way, fifteen lines a pass.
    EXPECT_TRUE(report().split(QLatin1Char('\n')).last().startsWith(QStringLiteral("Bets: 30  Outlay: ")))
        << report().toStdString();
    EXPECT_TRUE(results.grab().save(OutputFile(QStringLiteral("results-lucky15-%1.png").arg(suffix))));
    // And scrolled down to its end, the totals and the bets line.
    QScrollBar* scroll = reportView()->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    EXPECT_TRUE(results.grab().save(OutputFile(QStringLiteral("results-lucky15-end-%1.png").arg(suffix))));
    // The panel's comparison of the bets of four selections, filled by the press.
    EXPECT_TRUE(
        calculator.grab().save(OutputFile(QStringLiteral("calculator-comparison-%1.png").arg(suffix))));
}

// A Yankee each way by the standard profile: best odds, a withdrawn runner, the field's terms,
// an amount paid and a selection still to run.
TEST_P(SettlementScreenshots, TheRaceTabOfASlipByItsRulesWithAnAmountPaidAndOneToRun) {
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    OpenSettlementPanel(calculator);
    Enter(calculator,
          {.stake = "1",
           .eachWay = true,
           .bet = "Yankee",
           .rules = "standard",
           .bestOdds = true,
           .paid = "45.10",
           .selections = {{.price = "9/4", .sp = "5/2", .runners = 9},
                          {.price = "6/1", .placed = true, .runners = 16, .handicap = true},
                          {.price = "11/8", .runners = 6, .withdrawn = "3/1, 12/1"},
                          {.price = "4/1", .outcome = "Pending", .runners = 12, .handicap = true}}});
    control<QTabWidget>("selectionTabs")->setCurrentIndex(1);
    pressCalculate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&results));
    EXPECT_TRUE(dialogs.prompts.isEmpty()) << dialogs.prompts.join(QLatin1Char('\n')).toStdString();
    QTest::qWait(50);
    ExpectTextsFitTheirBoxes(calculator);
    ExpectNoOverlaps(calculator);
    const QString suffix = QString::fromLatin1(GetParam().name);
    EXPECT_TRUE(calculator.grab().save(OutputFile(QStringLiteral("calculator-race-%1.png").arg(suffix))));
    QScrollBar* scroll = reportView()->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    EXPECT_TRUE(results.grab().save(OutputFile(QStringLiteral("results-rules-end-%1.png").arg(suffix))));
}

INSTANTIATE_TEST_SUITE_P(Screenshots, SettlementScreenshots,
                         ::testing::Values(PaletteCase{"light", [] { return QApplication::palette(); }},
                                           PaletteCase{"dark", [] { return DarkPalette(); }}),
                         RowName());

} // namespace
} // namespace tallimo::test
