// The calculator window's behaviour: its start state, the Calculate toggle, the messages a
// press can bring and what the keyboard presses.
#include "AppTestSupport.h"

#include <QApplication>
#include <QTest>

#include <array>

namespace tallimo::test {
namespace {

using CalculatorWindow = WindowsFixture;

constexpr std::array kPriceEdits = {"P1Edit1", "P1Edit2", "P2Edit1", "P2Edit2",
                                    "P3Edit1", "P3Edit2", "P4Edit1", "P4Edit2"};

TEST_F(CalculatorWindow, StartsEmptyWithHalfStakeWonOneFifthWinOnlyAndCalculateFocused) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(edit(kPriceEdits[static_cast<std::size_t>(n - 1)])->text(), QString());
        EXPECT_EQ(group(QStringLiteral("RGpWp%1").arg(n).toLatin1())->itemIndex(), 0);
        EXPECT_EQ(group(QStringLiteral("RGpEw%1").arg(n).toLatin1())->itemIndex(), 1);
    }
    EXPECT_EQ(edit("StkEdit")->text(), QStringLiteral("0.50"));
    EXPECT_EQ(group("RGpWinEach")->itemIndex(), 0);
    EXPECT_EQ(group("RGpWinEach")->items(),
              (QStringList{QStringLiteral("Win Only"), QStringLiteral("Each Way")}));
    EXPECT_EQ(group("RGpWp1")->items(), (QStringList{QStringLiteral("Won"), QStringLiteral("Placed")}));
    EXPECT_EQ(group("RGpEw1")->items(), (QStringList{QStringLiteral("1/4"), QStringLiteral("1/5")}));

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>("CalcBtn"));
    EXPECT_FALSE(display.isVisible());
}

TEST_F(CalculatorWindow, CalculateShowsThenHidesWithoutReadingThenCalculatesAfresh) {
    edit("P1Edit1")->setText(QStringLiteral("5/2"));
    pressCalculate();
    ASSERT_TRUE(display.isVisible());
    EXPECT_TRUE(report().contains(QStringLiteral("1.75"))); // 3.5 x 0.50

    // The hiding press reads nothing, so a stake it cannot read brings no message.
    edit("StkEdit")->setText(QStringLiteral("abc"));
    pressCalculate();
    EXPECT_FALSE(display.isVisible());
    EXPECT_TRUE(dialogs.prompts.isEmpty());

    edit("StkEdit")->setText(QStringLiteral("2"));
    edit("P1Edit1")->setText(QStringLiteral("6/4"));
    pressCalculate();
    EXPECT_TRUE(display.isVisible());
    EXPECT_TRUE(report().contains(QStringLiteral("5.00"))); // 2.5 x 2
    EXPECT_FALSE(report().contains(QStringLiteral("1.75")));
    EXPECT_TRUE(dialogs.prompts.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(CalculatorWindow, ResultsClosedByTheirOwnButtonComeBackInOnePress) {
    edit("P1Edit1")->setText(QStringLiteral("1/1"));
    pressCalculate();
    ASSERT_TRUE(display.isVisible());
    display.closeButton()->click();
    ASSERT_FALSE(display.isVisible());
    pressCalculate();
    EXPECT_TRUE(display.isVisible());
}

TEST_F(CalculatorWindow, WorkedExampleShowsItsReport) {
    enterWorkedExample();
    pressCalculate();
    ASSERT_TRUE(display.isVisible());
    // The money amounts follow the user's currency format; the returns do not.
    const QStringList expected = {
        "RETURNS",
        "",
        "Singles (1)",
        "4.00",
        "Total value of Win Singles: ",
        "",
        "Total Win Return: ",
        "",
        "Singles (2)",
        "1.75 + 1.25",
        "Total value of Place Singles: ",
        "",
        "Doubles (1)",
        "2.19",
        "Total value of Place Doubles: ",
        "",
        "Total Place Return: ",
        "",
        "Grand Total: ",
    };
    const QStringList lines = report().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), expected.size()) << report().toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        if (expected[i].endsWith(QLatin1String(": ")))
            EXPECT_TRUE(lines[i].startsWith(expected[i])) << lines[i].toStdString();
        else
            EXPECT_EQ(lines[i], expected[i]);
    }
    EXPECT_TRUE(lines[18].contains(QLatin1Char('9'))) << lines[18].toStdString();
    EXPECT_TRUE(dialogs.prompts.isEmpty());
}

TEST_F(CalculatorWindow, NothingCountedShowsNothingInEitherMode) {
    struct Case {
        const char* what;
        int mode;
        const char* price1;
        int wonPlaced1;
    };
    const Case cases[] = {
        {"every price empty, win only", 0, "", 0},
        {"every price empty, each way", 1, "", 0},
        {"win only, the one selection placed", 0, "5/2", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        group("RGpWinEach")->setItemIndex(c.mode);
        edit("P1Edit1")->setText(QString::fromLatin1(c.price1));
        group("RGpWp1")->setItemIndex(c.wonPlaced1);
        pressCalculate();
        EXPECT_FALSE(display.isVisible());
        EXPECT_TRUE(dialogs.prompts.isEmpty());
        EXPECT_TRUE(dialogs.errors.isEmpty());
        EXPECT_FALSE(EndRequested());
    }
}

TEST_F(CalculatorWindow, RejectedStakeShowsOnlyTheStakeMessage) {
    for (const char* stake : {"abc", ""}) {
        SCOPED_TRACE(stake);
        dialogs.prompts.clear();
        edit("StkEdit")->setText(QString::fromLatin1(stake));
        edit("P1Edit1")->setText(QStringLiteral("not a price"));
        pressCalculate();
        EXPECT_EQ(dialogs.prompts, QStringList{QString::fromLatin1(kStakeMessageText)});
        EXPECT_FALSE(display.isVisible());
        EXPECT_FALSE(EndRequested());
    }
}

TEST_F(CalculatorWindow, OverflowShowsTheErrorBoxAndTheWindowCarriesOn) {
    edit("StkEdit")->setText(QStringLiteral("1e400"));
    edit("P1Edit1")->setText(QStringLiteral("5/2"));
    pressCalculate();
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("Floating point overflow.")});
    EXPECT_FALSE(display.isVisible());

    edit("StkEdit")->setText(QStringLiteral("1"));
    pressCalculate();
    EXPECT_TRUE(display.isVisible());
    EXPECT_EQ(dialogs.errors.size(), 1);
}

TEST_F(CalculatorWindow, RejectedPriceIsReportedOncePerPassThenTheProgramIsAskedToEnd) {
    struct Case {
        const char* what;
        int mode;
        qsizetype messages;
    };
    for (const Case& c : {Case{"win only", 0, 1}, Case{"each way", 1, 2}}) {
        SCOPED_TRACE(c.what);
        ForgetEndRequest();
        dialogs.prompts.clear();
        display.hide();
        group("RGpWinEach")->setItemIndex(c.mode);
        edit("P1Edit1")->setText(QStringLiteral("abc"));
        pressCalculate();
        EXPECT_EQ(dialogs.prompts, QStringList(c.messages, QString::fromLatin1(kPriceMessage)));
        EXPECT_TRUE(EndRequested());
        // The press runs to its end: the report is written and shown.
        EXPECT_TRUE(display.isVisible());
        ForgetEndRequest();
    }
}

TEST_F(CalculatorWindow, EnterPressesOnlyTheFocusedButtonAndEscapePressesNone) {
    edit("P1Edit1")->setText(QStringLiteral("5/2"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    edit("StkEdit")->setFocus();
    QTest::keyClick(edit("StkEdit"), Qt::Key_Return);
    QTest::keyClick(edit("StkEdit"), Qt::Key_Escape);
    EXPECT_FALSE(display.isVisible());

    auto* calculate = control<QPushButton>("CalcBtn");
    calculate->setFocus();
    QTest::keyClick(calculate, Qt::Key_Return);
    EXPECT_TRUE(display.isVisible());
}

TEST_F(CalculatorWindow, CloseButtonClosesTheWindow) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    control<QPushButton>("CloseBtn")->click();
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace tallimo::test
