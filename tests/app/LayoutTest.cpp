// The calculator window's layout: where each control sits, its settings, and the tab order.
#include "AppTestSupport.h"

#include "ui/LinkTargets.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTest>

#include <vector>

namespace tallimo::test {
namespace {

struct Placement {
    QString name;
    QString parent;
    QRect geometry;
};

// Labels whose width follows their text (the table gives it in the original face).
bool SizedToText(const QString& name) {
    static const QStringList labels = {"StkLbl",    "P1Lbl1",    "P1Lbl2",   "Label1",  "Label4",
                                       "Label5",    "Label8",    "Label9",   "Label12", "Lbl13",
                                       "AffilLbl1", "AffilLbl2", "AffilLbl3"};
    return labels.contains(name);
}

// Every control, in its parent, at its position and size.
std::vector<Placement> LayoutTable() {
    std::vector<Placement> table = {
        {"HelpLbl", "TForm1", {456, 384, 73, 33}}, {"BtnPnl", "TForm1", {441, 1, 107, 376}},
        {"StkLbl", "BtnPnl", {26, 172, 56, 13}},   {"AffilLbl1", "BtnPnl", {4, 98, 88, 16}},
        {"AffilLbl2", "BtnPnl", {4, 120, 90, 16}}, {"AffilLbl3", "BtnPnl", {4, 142, 99, 16}},
        {"CalcBtn", "BtnPnl", {16, 24, 75, 25}},   {"StkEdit", "BtnPnl", {26, 190, 49, 21}},
        {"CloseBtn", "BtnPnl", {16, 62, 75, 25}},  {"RGpWinEach", "BtnPnl", {18, 218, 82, 65}},
        {"Pnl1", "TForm1", {0, 24, 442, 89}},      {"HelpPnl", "TForm1", {0, 0, 442, 25}},
        {"Lbl13", "HelpPnl", {1, 4, 160, 16}},     {"Panel1", "TForm1", {0, 112, 442, 89}},
        {"Panel2", "TForm1", {0, 200, 442, 89}},   {"Panel3", "TForm1", {0, 288, 442, 89}},
        {"Panel4", "TForm1", {0, 376, 442, 67}},   {"ImgBan", "Panel4", {2, 2, 438, 63}},
    };
    // The selection panels: the odd selection in the left half, the even one in the right.
    const char* panels[] = {"Pnl1", "Panel1", "Panel2", "Panel3"};
    const char* labels[] = {"P1Lbl1", "P1Lbl2", "Label1", "Label4", "Label5", "Label8", "Label9", "Label12"};
    const char* edits[] = {"P1Edit1", "P1Edit2", "P2Edit1", "P2Edit2",
                           "P3Edit1", "P3Edit2", "P4Edit1", "P4Edit2"};
    for (int n = 1; n <= 8; ++n) {
        const QString panel = QString::fromLatin1(panels[(n - 1) / 2]);
        const bool right = n % 2 == 0;
        const int text = right ? 384 : 144;
        const int groups = right ? 240 : 8;
        table.push_back({QString::fromLatin1(labels[n - 1]), panel, {text, 16, 47, 13}});
        table.push_back({QString::fromLatin1(edits[n - 1]), panel, {text, 34, 49, 21}});
        table.push_back({QStringLiteral("RGpWp%1").arg(n), panel, {groups, 8, 121, 33}});
        table.push_back({QStringLiteral("RGpEw%1").arg(n), panel, {groups, 48, 121, 33}});
    }
    return table;
}

using CalculatorLayout = WindowsFixture;

TEST_F(CalculatorLayout, EveryControlSitsInItsParentAtItsPlaceAndSize) {
    for (const Placement& placement : LayoutTable()) {
        SCOPED_TRACE(placement.name.toStdString());
        auto* widget = form.findChild<QWidget*>(placement.name);
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->parentWidget(), nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), placement.parent);
        if (SizedToText(placement.name)) {
            auto* label = qobject_cast<QLabel*>(widget);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(widget->pos(), placement.geometry.topLeft());
            EXPECT_EQ(widget->height(), placement.geometry.height());
            EXPECT_GE(widget->width(), label->fontMetrics().horizontalAdvance(label->text()));
        } else {
            EXPECT_EQ(widget->geometry(), placement.geometry);
        }
    }
}

TEST_F(CalculatorLayout, WindowHasItsCaptionAFixedClientAreaAndOnlyTheCloseBox) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Parlivo - Tallimo"));
    EXPECT_EQ(form.size(), QSize(549, 443));
    EXPECT_EQ(form.minimumSize(), QSize(549, 443));
    EXPECT_EQ(form.maximumSize(), QSize(549, 443));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.backgroundRole(), QPalette::Button);
    for (const char* button : {"CalcBtn", "CloseBtn"}) {
        SCOPED_TRACE(button);
        EXPECT_FALSE(control<QPushButton>(button)->isDefault());
    }
    EXPECT_EQ(control<QPushButton>("CalcBtn")->text(), QStringLiteral("C&alculate"));
    EXPECT_EQ(control<QPushButton>("CloseBtn")->text(), QStringLiteral("&Close"));
}

TEST_F(CalculatorLayout, PanelsHaveTheirBevels) {
    for (const char* name : {"Pnl1", "Panel1", "Panel2", "Panel3", "HelpPnl", "Panel4"}) {
        SCOPED_TRACE(name);
        auto* panel = control<QFrame>(name);
        // A lowered line outside a raised one, a pixel each.
        EXPECT_EQ(panel->frameShape(), QFrame::Box);
        EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
        EXPECT_EQ(panel->frameWidth(), 2);
    }
    EXPECT_EQ(control<QFrame>("BtnPnl")->frameShape(), QFrame::NoFrame);
}

TEST_F(CalculatorLayout, LabelsHaveTheirCaptionsFontsCursorsAndHints) {
    for (int n = 1; n <= 8; ++n) {
        const char* labels[] = {"P1Lbl1", "P1Lbl2", "Label1", "Label4",
                                "Label5", "Label8", "Label9", "Label12"};
        SCOPED_TRACE(labels[n - 1]);
        auto* label = control<QLabel>(labels[n - 1]);
        EXPECT_EQ(label->text(), QStringLiteral("Enter Sp%1").arg(n));
        EXPECT_EQ(label->font().pixelSize(), 11);
    }
    EXPECT_EQ(control<QLabel>("StkLbl")->text(), QStringLiteral("Enter Stake"));
    EXPECT_EQ(control<QLabel>("StkLbl")->font().pixelSize(), 11);
    EXPECT_LE(QFontMetrics(form.font()).height(), 11);

    struct Link {
        const char* name;
        QString caption;
        QString hint;
        Qt::CursorShape cursor;
    };
    const QString connectTo = QStringLiteral("Click to connect to ");
    const Link links[] = {
        {"Lbl13", QString::fromUtf8(links::kSiteAddress), {}, Qt::PointingHandCursor},
        {"AffilLbl1", QString::fromUtf8(links::kPartner1Caption),
         connectTo + QString::fromUtf8(links::kPartner1Site), Qt::PointingHandCursor},
        {"AffilLbl2", QString::fromUtf8(links::kPartner2Caption),
         connectTo + QString::fromUtf8(links::kPartner2Site), Qt::PointingHandCursor},
        {"AffilLbl3", QString::fromUtf8(links::kPartner3Caption),
         connectTo + QString::fromUtf8(links::kPartner3Site), Qt::PointingHandCursor},
        {"HelpLbl", QStringLiteral("Click Here for Help"), {}, Qt::ArrowCursor},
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
    EXPECT_TRUE(control<QLabel>("HelpLbl")->wordWrap());

    auto* banner = form.findChild<QWidget*>(QStringLiteral("ImgBan"));
    EXPECT_EQ(banner->toolTip(), QStringLiteral("Click to connect to Parlivo Casino"));
    EXPECT_EQ(banner->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(CalculatorLayout, OnlyTheFirstPriceEditShowsItsHint) {
    EXPECT_EQ(edit("P1Edit1")->toolTip(),
              QStringLiteral("Enter the S/p in this format, (e.g. for 5/2) enter: 5/2, 5-2, or 2.50 - For a "
                             "non-runner, enter: nr"));
    for (const TForm1::Selection& selection : form.selections()) {
        if (selection.price == edit("P1Edit1"))
            continue;
        SCOPED_TRACE(selection.price->objectName().toStdString());
        EXPECT_TRUE(selection.price->toolTip().isEmpty());
    }
    EXPECT_TRUE(edit("StkEdit")->toolTip().isEmpty());
}

TEST_F(CalculatorLayout, TabVisitsButtonsEditsAndGroupsInOrderAndComesBackToCalculate) {
    QStringList expected = {"CalcBtn", "StkEdit", "CloseBtn", "RGpWinEach"};
    const char* edits[] = {"P1Edit1", "P1Edit2", "P2Edit1", "P2Edit2",
                           "P3Edit1", "P3Edit2", "P4Edit1", "P4Edit2"};
    for (int panel = 0; panel < 4; ++panel) {
        const int left = 2 * panel + 1;
        const int right = left + 1;
        expected << QString::fromLatin1(edits[2 * panel]) << QString::fromLatin1(edits[2 * panel + 1])
                 << QStringLiteral("RGpWp%1").arg(left) << QStringLiteral("RGpEw%1").arg(left)
                 << QStringLiteral("RGpWp%1").arg(right) << QStringLiteral("RGpEw%1").arg(right);
    }
    expected << QStringLiteral("CalcBtn");

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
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
