#pragma once

#include "engine/PriceParsing.h"
#include "tests/support/FakeDialogs.h"
#include "ui/CalculatorWindow.h"
#include "ui/EndRequest.h"
#include "ui/RadioGroupBox.h"
#include "ui/ResultsWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tallimo::test {

inline QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A control of a window by its object name; a test failure when there is none.
template <class Widget>
Widget* Control(const QWidget& window, const QString& name) {
    auto* widget = window.findChild<Widget*>(name);
    if (widget == nullptr)
        ADD_FAILURE() << "no control " << name.toStdString();
    return widget;
}

// Both windows as start-up creates them, with every box recorded instead of shown. Presses
// run in-process; an end request is forgotten before the test's own events run.
// The texts of a group's choices, in their order.
inline QStringList ChoiceTexts(const RadioGroupBox& group) {
    QStringList texts;
    for (const QRadioButton* choice : group.choices())
        texts << choice->text();
    return texts;
}

class WindowsFixture : public ::testing::Test {
protected:
    WindowsFixture() { ForgetEndRequest(); }
    ~WindowsFixture() override { ForgetEndRequest(); }

    template <class Widget>
    Widget* control(const QString& name) {
        return Control<Widget>(calculator, name);
    }
    template <class Widget>
    Widget* control(const char* name) {
        return control<Widget>(QString::fromLatin1(name));
    }

    QLineEdit* edit(const QString& name) { return control<QLineEdit>(name); }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(name); }
    RadioGroupBox* group(const QString& name) { return control<RadioGroupBox>(name); }
    RadioGroupBox* group(const char* name) { return control<RadioGroupBox>(name); }
    // The price edit, the Won/Placed group and the place terms of selection n (1 to 8).
    QLineEdit* priceEdit(int n) { return edit(QStringLiteral("priceEdit%1").arg(n)); }
    RadioGroupBox* resultGroup(int n) { return group(QStringLiteral("resultGroup%1").arg(n)); }
    RadioGroupBox* termsGroup(int n) { return group(QStringLiteral("termsGroup%1").arg(n)); }

    void pressCalculate() { control<QPushButton>("calculateButton")->click(); }
    QTextEdit* reportView() { return Control<QTextEdit>(results, QStringLiteral("reportView")); }
    QString report() { return reportView()->toPlainText(); }

    // Each way, stake 1; selection 1 at 3/1 Won, selection 2 at 1/1 Placed, both at 1/4.
    void enterWorkedExample() {
        edit("stakeEdit")->setText(QStringLiteral("1"));
        group("modeGroup")->check(Mode::EachWay);
        priceEdit(1)->setText(QStringLiteral("3/1"));
        termsGroup(1)->check(PlaceTerms::Quarter.denominator);
        priceEdit(2)->setText(QStringLiteral("1/1"));
        resultGroup(2)->check(Result::Placed);
        termsGroup(2)->check(PlaceTerms::Quarter.denominator);
    }

    FakeDialogs dialogs;
    ResultsWindow results;
    CalculatorWindow calculator{results};
};

// The fixture for a named table of cases over both windows, one test per row.
template <class Param>
class WindowsTableFixture : public WindowsFixture, public ::testing::WithParamInterface<Param> {};

// Names each instantiated test after its row's `name` member.
struct RowName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return std::string(info.param.name);
    }
};

} // namespace tallimo::test
