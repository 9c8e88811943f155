// The calculator window's layout as drawn: every text fits its box in the face that stands
// in, no control overlaps another, the settings the code gives, and the tab order.
#include "tests/support/LayoutChecks.h"
#include "tests/support/WindowsFixture.h"

#include "ui/LinkTargets.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTest>

namespace tallimo::test {
namespace {

using CalculatorLayout = WindowsFixture;

TEST_F(CalculatorLayout, EveryTextFitsItsBoxInTheDrawnFace) {
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    ExpectTextsFitTheirBoxes(calculator);
}

TEST_F(CalculatorLayout, NoControlOverlapsAnotherAndEachLiesInsideItsParent) {
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    ExpectNoOverlaps(calculator);
}

TEST_F(CalculatorLayout, WindowHasItsCaptionAFixedClientAreaAndOnlyTheCloseBox) {
    EXPECT_EQ(calculator.windowTitle(), QStringLiteral("Parlivo - Tallimo"));
    EXPECT_EQ(calculator.size(), QSize(549, 443));
    EXPECT_EQ(calculator.minimumSize(), QSize(549, 443));
    EXPECT_EQ(calculator.maximumSize(), QSize(549, 443));
    const Qt::WindowFlags flags = calculator.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(calculator.backgroundRole(), QPalette::Button);
    for (const char* button : {"calculateButton", "closeButton"}) {
        SCOPED_TRACE(button);
        EXPECT_FALSE(control<QPushButton>(button)->isDefault());
    }
    EXPECT_EQ(control<QPushButton>("calculateButton")->text(), QStringLiteral("C&alculate"));
    EXPECT_EQ(control<QPushButton>("closeButton")->text(), QStringLiteral("&Close"));
}

TEST_F(CalculatorLayout, PanelsHaveTheirBevels) {
    for (const char* name :
         {"selectionRow1", "selectionRow2", "selectionRow3", "selectionRow4", "helpPanel", "bannerPanel"}) {
        SCOPED_TRACE(name);
        auto* panel = control<QFrame>(name);
        // A lowered line outside a raised one, a pixel each.
        EXPECT_EQ(panel->frameShape(), QFrame::Box);
        EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
        EXPECT_EQ(panel->frameWidth(), 2);
    }
    EXPECT_EQ(control<QFrame>("controlPanel")->frameShape(), QFrame::NoFrame);
}

TEST_F(CalculatorLayout, LabelsHaveTheirCaptionsFontsCursorsAndHints) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        auto* label = control<QLabel>(QStringLiteral("priceCaption%1").arg(n));
        EXPECT_EQ(label->text(), QStringLiteral("Enter Sp%1").arg(n));
        EXPECT_EQ(label->font().pixelSize(), 11);
    }
    EXPECT_EQ(control<QLabel>("stakeLabel")->text(), QStringLiteral("Enter Stake"));
    EXPECT_EQ(control<QLabel>("stakeLabel")->font().pixelSize(), 11);
    EXPECT_LE(QFontMetrics(calculator.font()).height(), 11);

    struct Link {
        const char* name;
        QString caption;
        QString hint;
        Qt::CursorShape cursor;
    };
    const QString connectTo = QString::fromLatin1(links::kConnectHint);
    const Link links[] = {
        {"siteLink", QString::fromUtf8(links::kSiteAddress), {}, Qt::PointingHandCursor},
        {"partnerLink1", QString::fromUtf8(links::kPartner1Caption),
         connectTo + QString::fromUtf8(links::kPartner1Site), Qt::PointingHandCursor},
        {"partnerLink2", QString::fromUtf8(links::kPartner2Caption),
         connectTo + QString::fromUtf8(links::kPartner2Site), Qt::PointingHandCursor},
        {"partnerLink3", QString::fromUtf8(links::kPartner3Caption),
         connectTo + QString::fromUtf8(links::kPartner3Site), Qt::PointingHandCursor},
        {"helpLink", QStringLiteral("Click Here for Help"), {}, Qt::ArrowCursor},
    };
    for (const Link& link : links) {
        SCOPED_TRACE(link.name);
        auto* label = control<QLabel>(link.name);
        EXPECT_EQ(label->text(), link.caption);
        EXPECT_EQ(label->toolTip(), link.hint);
        EXPECT_EQ(label->cursor().shape(), link.cursor);
        EXPECT_EQ(label->font().pixelSize(), 13);
        EXPECT_TRUE(label->font().bold());
        EXPECT_TRUE(label->font().underline());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
    }
    EXPECT_TRUE(control<QLabel>("helpLink")->wordWrap());

    auto* banner = control<QWidget>("banner");
    EXPECT_EQ(banner->toolTip(), QStringLiteral("Click to connect to Parlivo Casino"));
    EXPECT_EQ(banner->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(CalculatorLayout, OnlyTheFirstPriceEditShowsItsHint) {
    EXPECT_EQ(priceEdit(1)->toolTip(),
              QStringLiteral("Enter the S/p in this format, (e.g. for 5/2) enter: 5/2, 5-2, or 2.50 - For a "
                             "non-runner, enter: nr"));
    for (int n = 2; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(priceEdit(n)->toolTip().isEmpty());
    }
    EXPECT_TRUE(edit("stakeEdit")->toolTip().isEmpty());
}

TEST_F(CalculatorLayout, TabVisitsButtonsEditsAndGroupsInOrderAndComesBackToCalculate) {
    // Row by row: both prices, then the groups of the left selection and of the right one;
    // the Settle button after them all.
    QStringList expected = {"calculateButton", "stakeEdit", "closeButton", "modeGroup"};
    for (int row = 0; row < 4; ++row) {
        const int left = 2 * row + 1;
        const int right = left + 1;
        expected << QStringLiteral("priceEdit%1").arg(left) << QStringLiteral("priceEdit%1").arg(right)
                 << QStringLiteral("resultGroup%1").arg(left) << QStringLiteral("termsGroup%1").arg(left)
                 << QStringLiteral("resultGroup%1").arg(right) << QStringLiteral("termsGroup%1").arg(right);
    }
    expected << QStringLiteral("settleButton") << QStringLiteral("calculateButton");

    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calculator));
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        visited << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(visited, expected);
}

} // namespace
} // namespace tallimo::test
