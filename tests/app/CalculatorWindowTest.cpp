// The calculator window's behaviour: its start state, the Calculate toggle, the messages a
// press can bring and what the keyboard presses.
#include "tests/support/WindowsFixture.h"

#include "engine/Errors.h"
#include "report/Messages.h"
#include "ui/HandlerGuard.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <ostream>

namespace tallimo::test {
namespace {

using CalculatorWindowTest = WindowsFixture;

QString PriceMessage() {
    return FromView(kPriceMessage);
}

QString StakeMessage() {
    return FromView(kStakeMessage);
}

TEST_F(CalculatorWindowTest, StartsEmptyWithHalfStakeWonOneFifthWinOnlyAndCalculateFocused) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(priceEdit(n)->text(), QString());
        EXPECT_EQ(resultGroup(n)->checked(Result::Lost), Result::Won);
        EXPECT_EQ(termsGroup(n)->checkedId(), PlaceTerms::Fifth.denominator);
        EXPECT_EQ(ChoiceTexts(*resultGroup(n)),
                  (QStringList{QStringLiteral("Won"), QStringLiteral("Placed")}));
        EXPECT_EQ(ChoiceTexts(*termsGroup(n)), (QStringList{QStringLiteral("1/4"), QStringLiteral("1/5")}));
    }
    EXPECT_EQ(edit("stakeEdit")->text(), QStringLiteral("0.50"));
    EXPECT_EQ(group("modeGroup")->checked(Mode::EachWay), Mode::WinOnly);
    EXPECT_EQ(ChoiceTexts(*group("modeGroup")),
              (QStringList{QStringLiteral("Win Only"), QStringLiteral("Each Way")}));

    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calculator));
    EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>("calculateButton"));
    EXPECT_FALSE(results.isVisible());
}

TEST_F(CalculatorWindowTest, CalculateShowsThenHidesWithoutReadingThenCalculatesAfresh) {
    priceEdit(1)->setText(QStringLiteral("5/2"));
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
    EXPECT_TRUE(report().contains(QStringLiteral("1.75"))); // 3.5 x 0.50

    // The hiding press reads nothing, so a stake it cannot read brings no message.
    edit("stakeEdit")->setText(QStringLiteral("abc"));
    pressCalculate();
    EXPECT_FALSE(results.isVisible());
    EXPECT_TRUE(dialogs.prompts.isEmpty());

    edit("stakeEdit")->setText(QStringLiteral("2"));
    priceEdit(1)->setText(QStringLiteral("6/4"));
    pressCalculate();
    EXPECT_TRUE(results.isVisible());
    EXPECT_TRUE(report().contains(QStringLiteral("5.00"))); // 2.5 x 2
    EXPECT_FALSE(report().contains(QStringLiteral("1.75")));
    EXPECT_TRUE(dialogs.prompts.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(CalculatorWindowTest, ResultsClosedByTheirOwnButtonComeBackInOnePress) {
    priceEdit(1)->setText(QStringLiteral("1/1"));
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
    Control<QPushButton>(results, QStringLiteral("closeButton"))->click();
    ASSERT_FALSE(results.isVisible());
    pressCalculate();
    EXPECT_TRUE(results.isVisible());
}

// The results window is the calculator window's own dialog when it is first shown and after
// it was closed and shown again; until then it has no native window.
TEST_F(CalculatorWindowTest, ResultsWindowIsTransientForTheCalculatorWindow) {
    auto expectOwned = [this] {
        ASSERT_NE(results.windowHandle(), nullptr);
        ASSERT_NE(calculator.windowHandle(), nullptr);
        EXPECT_EQ(results.windowHandle()->transientParent(), calculator.windowHandle());
        EXPECT_EQ(results.windowType(), Qt::Dialog);
        EXPECT_EQ(results.windowTitle(), QStringLiteral("Display"));
    };
    EXPECT_EQ(results.windowHandle(), nullptr);
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    EXPECT_EQ(results.windowHandle(), nullptr);
    priceEdit(1)->setText(QStringLiteral("1/1"));
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
    expectOwned();
    Control<QPushButton>(results, QStringLiteral("closeButton"))->click();
    ASSERT_FALSE(results.isVisible());
    EXPECT_TRUE(calculator.isVisible());
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
    expectOwned();
    EXPECT_EQ(results.size(), QSize(702, 459));
}

TEST_F(CalculatorWindowTest, WorkedExampleShowsItsReport) {
    enterWorkedExample();
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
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

// A group with no item selected reads as its other item: a selection neither Won nor Placed
// is placed, terms neither 1/4 nor 1/5 are 1/5.
TEST_F(CalculatorWindowTest, NoItemSelectedReadsAsPlacedAtOneFifth) {
    group("modeGroup")->check(Mode::EachWay);
    priceEdit(1)->setText(QStringLiteral("4/1"));
    resultGroup(1)->check(-1);
    termsGroup(1)->check(-1);
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
    const QStringList lines = report().split(QLatin1Char('\n'));
    EXPECT_FALSE(report().contains(QLatin1String("Total Win Return"))) << report().toStdString();
    // 0.50 at 4/1 a fifth the odds: 0.50 * (1 + 4/5).
    EXPECT_TRUE(lines.contains(QStringLiteral("0.90"))) << report().toStdString();
}

// A press that counts nothing shows nothing and says nothing.
struct NothingCountedCase {
    const char* name;
    std::optional<Mode> mode; // nothing checked when empty
    const char* price1;
    std::optional<Result> result1;
};

void PrintTo(const NothingCountedCase& c, std::ostream* out) {
    *out << c.name;
}

class NothingCounted : public WindowsTableFixture<NothingCountedCase> {};

TEST_P(NothingCounted, ShowsNoResultsAndNoMessage) {
    const NothingCountedCase& c = GetParam();
    group("modeGroup")->check(c.mode);
    priceEdit(1)->setText(QString::fromLatin1(c.price1));
    resultGroup(1)->check(c.result1);
    pressCalculate();
    EXPECT_FALSE(results.isVisible());
    EXPECT_TRUE(dialogs.prompts.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_FALSE(EndRequested());
}

INSTANTIATE_TEST_SUITE_P(
    CalculatorWindow, NothingCounted,
    ::testing::Values(NothingCountedCase{"EveryPriceEmptyWinOnly", Mode::WinOnly, "", Result::Won},
                      NothingCountedCase{"EveryPriceEmptyEachWay", Mode::EachWay, "", Result::Won},
                      NothingCountedCase{"WinOnlyTheOneSelectionPlaced", Mode::WinOnly, "5/2",
                                         Result::Placed},
                      NothingCountedCase{"NoModeSelectedIsWinOnly", std::nullopt, "5/2", Result::Placed},
                      NothingCountedCase{"NoResultSelectedIsNotAWinner", Mode::WinOnly, "5/2", std::nullopt}),
    RowName());

struct RejectedStakeCase {
    const char* name;
    const char* stake;
};

void PrintTo(const RejectedStakeCase& c, std::ostream* out) {
    *out << c.name;
}

class RejectedStake : public WindowsTableFixture<RejectedStakeCase> {};

TEST_P(RejectedStake, ShowsOnlyTheStakeMessage) {
    edit("stakeEdit")->setText(QString::fromLatin1(GetParam().stake));
    priceEdit(1)->setText(QStringLiteral("not a price"));
    pressCalculate();
    EXPECT_EQ(dialogs.prompts, QStringList{StakeMessage()});
    EXPECT_FALSE(results.isVisible());
    EXPECT_FALSE(EndRequested());
}

INSTANTIATE_TEST_SUITE_P(CalculatorWindow, RejectedStake,
                         ::testing::Values(RejectedStakeCase{"NotANumber", "abc"},
                                           RejectedStakeCase{"Empty", ""},
                                           // A stake of nothing or less is no bet.
                                           RejectedStakeCase{"Zero", "0"},
                                           RejectedStakeCase{"ZeroWithDecimals", "0.00"},
                                           RejectedStakeCase{"BelowZero", "-1"}),
                         RowName());

TEST_F(CalculatorWindowTest, OverflowShowsTheErrorBoxAndTheWindowCarriesOn) {
    edit("stakeEdit")->setText(QStringLiteral("1e400"));
    priceEdit(1)->setText(QStringLiteral("5/2"));
    pressCalculate();
    EXPECT_EQ(dialogs.errors, QStringList{ErrorBoxText(QString::fromUtf8(FloatingPointOverflow().what()))});
    EXPECT_FALSE(results.isVisible());

    edit("stakeEdit")->setText(QStringLiteral("1"));
    pressCalculate();
    EXPECT_TRUE(results.isVisible());
    EXPECT_EQ(dialogs.errors.size(), 1);
}

// A price that cannot be read is reported once per pass, then the program is asked to end.
struct RejectedPriceCase {
    const char* name;
    Mode mode;
    qsizetype messages;
};

void PrintTo(const RejectedPriceCase& c, std::ostream* out) {
    *out << c.name;
}

class RejectedPrice : public WindowsTableFixture<RejectedPriceCase> {};

TEST_P(RejectedPrice, IsReportedOncePerPassThenTheProgramIsAskedToEnd) {
    const RejectedPriceCase& c = GetParam();
    group("modeGroup")->check(c.mode);
    priceEdit(1)->setText(QStringLiteral("abc"));
    pressCalculate();
    EXPECT_EQ(dialogs.prompts, QStringList(c.messages, PriceMessage()));
    EXPECT_TRUE(EndRequested());
    // The press runs to its end: the report is written and shown.
    EXPECT_TRUE(results.isVisible());
}

INSTANTIATE_TEST_SUITE_P(CalculatorWindow, RejectedPrice,
                         ::testing::Values(RejectedPriceCase{"WinOnly", Mode::WinOnly, 1},
                                           RejectedPriceCase{"EachWay", Mode::EachWay, 2}),
                         RowName());

// Evens, as the usual words write it in any case, is 1/1 in the window's price edits: the
// same report as 1/1, each way, and no message.
TEST_F(CalculatorWindowTest, EvensWordsGiveTheReportOfOneToOne) {
    enterWorkedExample();
    priceEdit(2)->setText(QStringLiteral("1/1"));
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
    const QString oneToOne = reportView()->toHtml();
    for (const char* evens : {"evs", "EVS", "Evens", "eVeNs"}) {
        SCOPED_TRACE(evens);
        pressCalculate();
        ASSERT_FALSE(results.isVisible());
        priceEdit(2)->setText(QString::fromLatin1(evens));
        pressCalculate();
        EXPECT_TRUE(results.isVisible());
        EXPECT_EQ(reportView()->toHtml(), oneToOne);
    }
    EXPECT_TRUE(dialogs.prompts.isEmpty()) << dialogs.prompts.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(EndRequested());
}

TEST_F(CalculatorWindowTest, EnterPressesOnlyTheFocusedButtonAndEscapePressesNone) {
    priceEdit(1)->setText(QStringLiteral("5/2"));
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calculator));

    edit("stakeEdit")->setFocus();
    QTest::keyClick(edit("stakeEdit"), Qt::Key_Return);
    QTest::keyClick(edit("stakeEdit"), Qt::Key_Escape);
    EXPECT_FALSE(results.isVisible());

    auto* calculate = control<QPushButton>("calculateButton");
    calculate->setFocus();
    QTest::keyClick(calculate, Qt::Key_Return);
    EXPECT_TRUE(results.isVisible());
}

TEST_F(CalculatorWindowTest, CloseButtonClosesTheWindow) {
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    control<QPushButton>("closeButton")->click();
    EXPECT_FALSE(calculator.isVisible());
}

} // namespace
} // namespace tallimo::test
