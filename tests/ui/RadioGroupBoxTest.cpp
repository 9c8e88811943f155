// The radio group box: its item index follows the selection, -1 for none; the arrow keys move it.
#include "ui/RadioGroupBox.h"

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include <ostream>

namespace tallimo {
namespace {

class RadioGroupBoxTest : public ::testing::Test {
protected:
    RadioGroupBoxTest() {
        group.setItems({QStringLiteral("Won"), QStringLiteral("Placed")});
        group.setColumns(2);
        group.resize(121, 33);
    }
    RadioGroupBox group;
};

TEST_F(RadioGroupBoxTest, ItemIndexIsTheSelectedItemOrMinusOne) {
    EXPECT_EQ(group.itemIndex(), -1);
    group.setItemIndex(1);
    EXPECT_EQ(group.itemIndex(), 1);
    EXPECT_TRUE(group.button(1)->isChecked());
}

// An index outside the items selects none.
struct OutsideIndex {
    const char* name;
    int index;
};

void PrintTo(const OutsideIndex& c, std::ostream* out) {
    *out << c.name;
}

class RadioGroupBoxOutsideIndex : public RadioGroupBoxTest,
                                  public ::testing::WithParamInterface<OutsideIndex> {};

TEST_P(RadioGroupBoxOutsideIndex, SelectsNone) {
    group.setItemIndex(1);
    group.setItemIndex(GetParam().index);
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_FALSE(group.button(0)->isChecked());
    EXPECT_FALSE(group.button(1)->isChecked());
}

INSTANTIATE_TEST_SUITE_P(RadioGroupBox, RadioGroupBoxOutsideIndex,
                         ::testing::Values(OutsideIndex{"MinusOne", -1}, OutsideIndex{"PastTheLast", 2},
                                           OutsideIndex{"FarOutside", 99}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioGroupBoxTest, ClickingAnItemSelectsItAndGivesTheGroupTheFocus) {
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&group));
    QRadioButton* placed = group.button(1);
    QTest::mouseClick(placed, Qt::LeftButton, {}, QPoint(6, placed->height() / 2));
    EXPECT_EQ(group.itemIndex(), 1);
    EXPECT_TRUE(group.hasFocus());
    EXPECT_EQ(placed->focusPolicy(), Qt::NoFocus);
}

TEST_F(RadioGroupBoxTest, ArrowKeysMoveTheSelectionRoundTheItems) {
    struct Step {
        Qt::Key key;
        int index;
    };
    // From no selection: Down selects the first item; the selection wraps at both ends.
    const Step steps[] = {
        {Qt::Key_Down, 0}, {Qt::Key_Right, 1}, {Qt::Key_Down, 0}, {Qt::Key_Up, 1}, {Qt::Key_Left, 0}};
    for (const Step& step : steps) {
        QTest::keyClick(&group, step.key);
        EXPECT_EQ(group.itemIndex(), step.index);
    }
}

TEST_F(RadioGroupBoxTest, ItemsFillTheColumnsRowByRow) {
    RadioGroupBox single;
    single.setItems({QStringLiteral("Win Only"), QStringLiteral("Each Way")});
    single.setColumns(1);
    single.resize(82, 65);
    single.show();
    group.show();
    EXPECT_EQ(single.button(0)->x(), single.button(1)->x());
    EXPECT_LT(single.button(0)->y(), single.button(1)->y());

    EXPECT_EQ(group.button(0)->y(), group.button(1)->y());
    EXPECT_LT(group.button(0)->x(), group.button(1)->x());
    for (int i : {0, 1})
        EXPECT_TRUE(group.rect().contains(group.button(i)->geometry()));
}

} // namespace
} // namespace tallimo
