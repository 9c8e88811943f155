#pragma once

// What a test enters into the calculator window, its own controls and its settlement panel,
// and the helpers that enter it: the window's own controls are found by object name, the
// panel's inputs by their accessible names, as a screen reader finds them.

#include "engine/Slip.h"
#include "ui/RadioGroupBox.h"

#include <QAbstractSpinBox>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace tallimo::test {

// One selection: its price and groups in the window, then its row of the panel.
struct SelectionEntry {
    const char* price = "";
    bool placed = false;  // the Won/Placed group on "Placed"
    bool quarter = false; // the place-terms group on "1/4"
    const char* outcome = "As marked";
    const char* terms = "As marked";
    int places = 0;
    int rule4 = 0;
    int deadHeat = 0;
    int deadHeatPosition = 1;
    // The Race tab.
    const char* sp = "";
    int runners = 0;
    bool handicap = false;
    const char* withdrawn = "";
};

struct SlipEntry {
    const char* stake = "0.50";
    bool eachWay = false;
    // As the panel's lists give them.
    const char* bet = "All combinations";
    const char* prices = "Fractional";
    const char* stakeIs = "Per line";
    bool freeBet = false;
    const char* eachWayRule = "Win and place";
    // The Rules list's item; nullptr leaves it as it is.
    const char* rules = "None";
    bool bestOdds = false;
    const char* rounding = "To the nearest penny";
    const char* paid = "";
    // From selection 1 on; the rest stay empty.
    std::vector<SelectionEntry> selections{};
};

// The one input of the window with that accessible name; a test failure when there is none
// or more than one.
template <class Widget>
Widget* Input(const QWidget& window, const QString& accessibleName) {
    Widget* found = nullptr;
    int count = 0;
    for (Widget* widget : window.findChildren<Widget*>()) {
        if (widget->accessibleName() == accessibleName) {
            found = widget;
            ++count;
        }
    }
    if (count != 1)
        ADD_FAILURE() << count << " inputs named " << accessibleName.toStdString();
    return count == 1 ? found : nullptr;
}

inline QPushButton* SettleButton(const QWidget& window) {
    return Input<QPushButton>(window, QStringLiteral("Settlement"));
}

// Presses Settle when the panel is not showing: the click a user makes.
inline void OpenSettlementPanel(const QWidget& window) {
    if (QPushButton* settle = SettleButton(window); settle != nullptr && !settle->isChecked())
        settle->click();
}

inline void CloseSettlementPanel(const QWidget& window) {
    if (QPushButton* settle = SettleButton(window); settle != nullptr && settle->isChecked())
        settle->click();
}

// Picks the item of that text in the list of that name.
inline void Choose(const QWidget& window, const QString& list, const QString& item) {
    QComboBox* combo = Input<QComboBox>(window, list);
    if (combo == nullptr)
        return;
    const int index = combo->findText(item);
    if (index < 0)
        ADD_FAILURE() << list.toStdString() << " has no item " << item.toStdString();
    combo->setCurrentIndex(index);
}

inline void SetNumber(const QWidget& window, const QString& name, int value) {
    if (QSpinBox* box = Input<QSpinBox>(window, name); box != nullptr)
        box->setValue(value);
}

// Enters the slip: the stake, the bet mode and each selection's price and groups into the
// window's own controls, the bet, the prices, the stake's choices and each selection's row
// into the panel. The panel is left as it is, shown or not.
inline void Enter(const QWidget& window, const SlipEntry& slip) {
    const auto control = [&window](const QString& name) { return window.findChild<QWidget*>(name); };
    const auto edit = [&control](const QString& name) { return qobject_cast<QLineEdit*>(control(name)); };
    const auto group = [&control](const QString& name) {
        return qobject_cast<RadioGroupBox*>(control(name));
    };
    ASSERT_NE(edit(QStringLiteral("stakeEdit")), nullptr);
    edit(QStringLiteral("stakeEdit"))->setText(QString::fromUtf8(slip.stake));
    group(QStringLiteral("modeGroup"))->check(slip.eachWay ? Mode::EachWay : Mode::WinOnly);
    // A window whose panel was never opened has no panel yet: its part of the slip is
    // left out, and it settles as the panel's defaults do.
    const bool panelBuilt = window.findChild<QWidget*>(QStringLiteral("settlementPanel")) != nullptr;
    if (panelBuilt) {
        Choose(window, QStringLiteral("Bet"), QString::fromUtf8(slip.bet));
        Choose(window, QStringLiteral("Prices"), QString::fromUtf8(slip.prices));
        Choose(window, QStringLiteral("Stake is"), QString::fromUtf8(slip.stakeIs));
        if (QCheckBox* freeBet = Input<QCheckBox>(window, QStringLiteral("Free bet")); freeBet != nullptr)
            freeBet->setChecked(slip.freeBet);
        Choose(window, QStringLiteral("Each-way rule"), QString::fromUtf8(slip.eachWayRule));
        // Left as it is for none.
        if (slip.rules != nullptr)
            Choose(window, QStringLiteral("Rules"), QString::fromUtf8(slip.rules));
        if (QCheckBox* best = Input<QCheckBox>(window, QStringLiteral("Best odds guaranteed"));
            best != nullptr)
            best->setChecked(slip.bestOdds);
        Choose(window, QStringLiteral("Rounding"), QString::fromUtf8(slip.rounding));
        if (QLineEdit* paid = Input<QLineEdit>(window, QStringLiteral("Paid")); paid != nullptr)
            paid->setText(QString::fromUtf8(slip.paid));
    }
    for (std::size_t i = 0; i < slip.selections.size(); ++i) {
        const SelectionEntry& entry = slip.selections[i];
        const QString n = QString::number(i + 1);
        edit(QStringLiteral("priceEdit") + n)->setText(QString::fromUtf8(entry.price));
        group(QStringLiteral("resultGroup") + n)->check(entry.placed ? Result::Placed : Result::Won);
        group(QStringLiteral("termsGroup") + n)
            ->check(entry.quarter ? PlaceTerms::Quarter.denominator : PlaceTerms::Fifth.denominator);
        if (!panelBuilt)
            continue;
        const QString selection = QStringLiteral("Selection %1 ").arg(n);
        Choose(window, selection + QStringLiteral("outcome"), QString::fromUtf8(entry.outcome));
        Choose(window, selection + QStringLiteral("terms"), QString::fromUtf8(entry.terms));
        SetNumber(window, selection + QStringLiteral("places"), entry.places);
        SetNumber(window, selection + QStringLiteral("Rule 4"), entry.rule4);
        SetNumber(window, selection + QStringLiteral("dead heat"), entry.deadHeat);
        SetNumber(window, selection + QStringLiteral("dead heat position"), entry.deadHeatPosition);
        if (QLineEdit* sp = Input<QLineEdit>(window, selection + QStringLiteral("SP")); sp != nullptr)
            sp->setText(QString::fromUtf8(entry.sp));
        SetNumber(window, selection + QStringLiteral("runners"), entry.runners);
        if (QCheckBox* handicap = Input<QCheckBox>(window, selection + QStringLiteral("handicap"));
            handicap != nullptr)
            handicap->setChecked(entry.handicap);
        if (QLineEdit* withdrawn = Input<QLineEdit>(window, selection + QStringLiteral("withdrawn"));
            withdrawn != nullptr)
            withdrawn->setText(QString::fromUtf8(entry.withdrawn));
    }
}

// What every input of the window holds, the window's own and the panel's, one "name: value"
// a line in the order they were made: each edit's text, each group's checked choice, each
// list's current item, each number, each check box and the Settle button.
inline QStringList InputValues(const QWidget& window) {
    QStringList values;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        const QWidget* parent = widget->parentWidget();
        // An edit inside a list or a number box is part of it, a choice part of its group.
        if (parent != nullptr && (qobject_cast<const QComboBox*>(parent) != nullptr ||
                                  qobject_cast<const QAbstractSpinBox*>(parent) != nullptr ||
                                  qobject_cast<const RadioGroupBox*>(parent) != nullptr))
            continue;
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            values << name + QStringLiteral(": ") + edit->text();
        else if (const auto* group = qobject_cast<const RadioGroupBox*>(widget))
            values << name + QStringLiteral(": ") + QString::number(group->checkedId());
        else if (const auto* list = qobject_cast<const QComboBox*>(widget))
            values << name + QStringLiteral(": ") + list->currentText();
        else if (const auto* number = qobject_cast<const QSpinBox*>(widget))
            values << name + QStringLiteral(": ") + QString::number(number->value());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
                 button && button->isCheckable())
            values << name + QStringLiteral(": ") +
                          (button->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
    }
    return values;
}

} // namespace tallimo::test
