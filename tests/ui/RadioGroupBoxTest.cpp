// The radio group box: the checked id is the value of the checked choice, -1 for none; the
// arrow keys move the check round the choices in their order, whatever their ids.
#include "ui/RadioGroupBox.h"

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tallimo {
namespace {

enum class Outcome { Won = 7, Placed = 3 };

class RadioGroupBoxTest : public ::testing::Test {
protected:
    RadioGroupBoxTest() {
        won = group.addChoice(QStringLiteral("Won"), Outcome::Won);
        placed = group.addChoice(QStringLiteral("Placed"), Outcome::Placed);
        group.setColumnCount(2);
        group.resize(121, 33);
    }
    RadioGroupBox group;
    QRadioButton* won = nullptr;
    QRadioButton* placed = nullptr;
};

TEST_F(RadioGroupBoxTest, TheCheckedIdIsTheValueOfTheCheckedChoice) {
    EXPECT_EQ(group.checkedId(), -1);
    EXPECT_EQ(group.checked(Outcome::Won), Outcome::Won);
    group.check(Outcome::Placed);
    EXPECT_EQ(group.checkedId(), 3);
    EXPECT_EQ(group.checked(Outcome::Won), Outcome::Placed);
    EXPECT_TRUE(placed->isChecked());
    EXPECT_EQ(group.choice(7), won);
}

// An id of no choice checks none.
struct OtherId {
    const char* name;
    int id;
};

void PrintTo(const OtherId& c, std::ostream* out) {
    *out << c.name;
}

class RadioGroupBoxOtherId : public RadioGroupBoxTest, public ::testing::WithParamInterface<OtherId> {};

TEST_P(RadioGroupBoxOtherId, ChecksNone) {
    group.check(Outcome::Placed);
    group.check(GetParam().id);
    EXPECT_EQ(group.checkedId(), -1);
    EXPECT_FALSE(won->isChecked());
    EXPECT_FALSE(placed->isChecked());
    EXPECT_EQ(group.choice(GetParam().id), nullptr);
}

INSTANTIATE_TEST_SUITE_P(RadioGroupBox, RadioGroupBoxOtherId,
                         // -1 is what QButtonGroup gives a button added without an id.
                         ::testing::Values(OtherId{"MinusOne", -1}, OtherId{"AnIndexNotAnId", 0},
                                           OtherId{"FarOutside", 99}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioGroupBoxTest, ClickingAChoiceChecksItAndGivesTheGroupTheFocus) {
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&group));
    QTest::mouseClick(placed, Qt::LeftButton, {}, QPoint(6, placed->height() / 2));
    EXPECT_EQ(group.checked(Outcome::Won), Outcome::Placed);
    EXPECT_TRUE(group.hasFocus());
    EXPECT_EQ(placed->focusPolicy(), Qt::NoFocus);
}

TEST_F(RadioGroupBoxTest, ArrowKeysMoveTheCheckRoundTheChoicesInTheirOrder) {
    struct Step {
        Qt::Key key;
        std::size_t position; // of the choice then checked
    };
    // From nothing checked: Down checks the first choice; the check wraps at both ends.
    const Step steps[] = {
        {Qt::Key_Down, 0}, {Qt::Key_Right, 1}, {Qt::Key_Down, 0}, {Qt::Key_Up, 1}, {Qt::Key_Left, 0}};
    for (const Step& step : steps) {
        QTest::keyClick(&group, step.key);
        EXPECT_TRUE(group.choices()[step.position]->isChecked()) << step.position;
    }
    RadioGroupBox fresh;
    fresh.addChoice(QStringLiteral("Won"), Outcome::Won);
    QRadioButton* last = fresh.addChoice(QStringLiteral("Placed"), Outcome::Placed);
    QTest::keyClick(&fresh, Qt::Key_Up);
    EXPECT_TRUE(last->isChecked());
}

TEST_F(RadioGroupBoxTest, ChoicesFillTheColumnsRowByRow) {
    RadioGroupBox single;
    QRadioButton* winOnly = single.addChoice(QStringLiteral("Win Only"), 0);
    QRadioButton* eachWay = single.addChoice(QStringLiteral("Each Way"), 1);
    single.setColumnCount(1);
    single.resize(82, 65);
    single.show();
    group.show();
    EXPECT_EQ(winOnly->x(), eachWay->x());
    EXPECT_LT(winOnly->y(), eachWay->y());

    EXPECT_EQ(won->y(), placed->y());
    EXPECT_LT(won->x(), placed->x());
    for (const QRadioButton* choice : group.choices())
        EXPECT_TRUE(group.rect().contains(choice->geometry()));
}

} // namespace
} // namespace tallimo
