#pragma once

// Layout checks that the .ui files cannot make on their own: how wide a text is depends on
// the face that stands in on this system, and what overlaps shows only once every control
// has its final size.

#include "ui/RadioGroupBox.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallimo::test {

inline std::string Describe(const QWidget* widget) {
    return widget->objectName().isEmpty() ? std::string(widget->metaObject()->className())
                                          : widget->objectName().toStdString();
}

// The widgets placed directly in the parent, as the user sees them.
inline std::vector<QWidget*> PlacedChildren(const QWidget& parent) {
    std::vector<QWidget*> children;
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && !widget->isWindow() && widget->isVisibleTo(&parent))
            children.push_back(widget);
    }
    return children;
}

// The widgets whose children are the window's own controls, not a Qt widget's inner parts.
inline bool HoldsControls(const QWidget* widget) {
    return widget->isWindow() || widget->metaObject() == &QFrame::staticMetaObject ||
           qobject_cast<const RadioGroupBox*>(widget) != nullptr;
}

// Every label's text, every button's caption, every radio group's caption and items and
// every list's items and number box's numbers fit their boxes in the font they are drawn in;
// a label that wraps fits in its lines.
inline void ExpectTextsFitTheirBoxes(const QWidget& window) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        SCOPED_TRACE(Describe(label));
        const QRect box = label->contentsRect();
        const QFontMetrics metrics = label->fontMetrics();
        // A label with a buddy draws its access key's "&" as the line under the key.
        const int mnemonic = label->buddy() != nullptr ? Qt::TextShowMnemonic : 0;
        if (label->wordWrap()) {
            const QRect text = metrics.boundingRect(QRect(0, 0, box.width(), 10000),
                                                    Qt::TextWordWrap | mnemonic, label->text());
            EXPECT_LE(text.width(), box.width());
            EXPECT_LE(text.height(), box.height());
        } else {
            EXPECT_LE(metrics.boundingRect(QRect(), mnemonic, label->text()).width(), box.width());
            EXPECT_LE(metrics.height(), box.height());
        }
    }
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        SCOPED_TRACE(Describe(button));
        const QString caption = QString(button->text()).remove(QLatin1Char('&'));
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(caption) + 2 * margin, button->width());
        EXPECT_LE(button->fontMetrics().height(), button->height());
    }
    // A list as wide as its longest item with its arrow, a number box as its largest number
    // with its buttons.
    for (const QComboBox* list : window.findChildren<QComboBox*>()) {
        SCOPED_TRACE(Describe(list));
        EXPECT_LE(list->sizeHint().width(), list->width());
        EXPECT_LE(list->fontMetrics().height(), list->height());
    }
    for (const QAbstractSpinBox* number : window.findChildren<QAbstractSpinBox*>()) {
        SCOPED_TRACE(Describe(number));
        EXPECT_LE(number->sizeHint().width(), number->width());
        EXPECT_LE(number->fontMetrics().height(), number->height());
    }
    for (const RadioGroupBox* group : window.findChildren<RadioGroupBox*>()) {
        SCOPED_TRACE(Describe(group));
        // The caption is set into the top of the frame, from the items' left margin.
        EXPECT_LE(group->fontMetrics().horizontalAdvance(group->title()) + 2 * 8, group->width());
        for (const QRadioButton* item : group->choices()) {
            SCOPED_TRACE(item->text().toStdString());
            // The indicator, the space after it, then the text.
            const QStyle* style = item->style();
            const int text = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, item) +
                             style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, item) +
                             item->fontMetrics().horizontalAdvance(item->text());
            EXPECT_LE(text, item->width());
            EXPECT_LE(item->fontMetrics().height(), item->height());
        }
    }
}

// No control overlaps a sibling and each lies inside its parent. Neighbouring panels may
// share the line of their bevels, and no more.
inline void ExpectNoOverlaps(const QWidget& window) {
    std::vector<const QWidget*> parents{&window};
    for (const QWidget* widget : window.findChildren<QWidget*>())
        parents.push_back(widget);
    for (const QWidget* parent : parents) {
        if (!HoldsControls(parent) || (parent != &window && !parent->isVisibleTo(&window)))
            continue;
        const std::vector<QWidget*> children = PlacedChildren(*parent);
        for (std::size_t i = 0; i < children.size(); ++i) {
            const QWidget* child = children[i];
            SCOPED_TRACE(Describe(parent) + " / " + Describe(child));
            EXPECT_TRUE(parent->rect().contains(child->geometry()));
            for (std::size_t j = i + 1; j < children.size(); ++j) {
                const QWidget* other = children[j];
                SCOPED_TRACE(Describe(other));
                const QRect shared = child->geometry().intersected(other->geometry());
                const bool panels = child->metaObject() == &QFrame::staticMetaObject &&
                                    other->metaObject() == &QFrame::staticMetaObject;
                if (panels)
                    EXPECT_LE(std::min(shared.width(), shared.height()), 1);
                else
                    EXPECT_TRUE(shared.isEmpty());
            }
        }
    }
}

} // namespace tallimo::test
