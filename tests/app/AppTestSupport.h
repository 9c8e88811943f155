#pragma once

#include "tests/support/FakeDialogs.h"
#include "ui/DisplayUnit.h"
#include "ui/EndRequest.h"
#include "ui/MainUnit.h"
#include "ui/RadioGroup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace tallimo::test {

inline constexpr char kPriceMessage[] =
    "You must enter the Sp in this format, (e.g. for 6/4) enter: 6/4, 6-4, or 1.50 - "
    "The program will now terminate.";
inline constexpr char kStakeMessageText[] =
    "You must enter the Stake in the following format: for 50p enter: 0.50";

// Both windows as start-up creates them, with every box recorded instead of shown. Presses
// run in-process; an end request is forgotten before the test's own events run.
class WindowsFixture : public ::testing::Test {
protected:
    WindowsFixture() {
        ForgetEndRequest();
        display.setAttribute(Qt::WA_QuitOnClose, false);
        form.setDisplayForm(&display);
    }
    ~WindowsFixture() override { ForgetEndRequest(); }

    template <class Widget>
    Widget* control(const char* name) {
        auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr)
            ADD_FAILURE() << "no control " << name;
        return widget;
    }

    QLineEdit* edit(const char* name) { return control<QLineEdit>(name); }
    RadioGroup* group(const char* name) { return control<RadioGroup>(name); }
    void pressCalculate() { control<QPushButton>("CalcBtn")->click(); }
    QString report() const { return const_cast<TDisplayForm&>(display).richEdit()->toPlainText(); }

    // Each way, stake 1; selection 1 at 3/1 Won, selection 2 at 1/1 Placed, both at 1/4.
    void enterWorkedExample() {
        edit("StkEdit")->setText(QStringLiteral("1"));
        group("RGpWinEach")->setItemIndex(1);
        edit("P1Edit1")->setText(QStringLiteral("3/1"));
        group("RGpEw1")->setItemIndex(0);
        edit("P1Edit2")->setText(QStringLiteral("1/1"));
        group("RGpWp2")->setItemIndex(1);
        group("RGpEw2")->setItemIndex(0);
    }

    FakeDialogs dialogs;
    TForm1 form;
    TDisplayForm display;
};

} // namespace tallimo::test
