#include "ui/RadioGroupBox.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <qdrawutil.h>

#include <algorithm>

namespace tallimo {
namespace {

// The group, not its buttons, takes the focus; the selected button (or the first, when none
// is selected) shows the focus mark while the group has it.
class GroupButton final : public QRadioButton {
public:
    GroupButton(const QString& text, RadioGroupBox* group)
        : QRadioButton(text, group)
        , m_group(group) {
        // Auto-exclusive, as a radio button is: the button group alone decides, and assistive
        // technology sees a radio button, not a check box.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void initStyleOption(QStyleOptionButton* option) const override {
        QRadioButton::initStyleOption(option);
        const bool marked = isChecked() || (m_group->itemIndex() < 0 && m_group->button(0) == this);
        if (m_group->hasFocus() && marked)
            option->state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    }

private:
    RadioGroupBox* m_group;
};

constexpr int kItemLeft = 8;   // the items' left margin inside the frame
constexpr int kFrameRight = 2; // what the frame takes on the right

} // namespace

RadioGroupBox::RadioGroupBox(QWidget* parent)
    : QGroupBox(parent)
    , m_group(new QButtonGroup(this)) {
    m_group->setExclusive(true);
    setFocusPolicy(Qt::StrongFocus);
    // A click on an item moves the focus to the group, as the keyboard would.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int) { setFocus(Qt::MouseFocusReason); });
}

RadioGroupBox::~RadioGroupBox() = default;

QStringList RadioGroupBox::items() const {
    QStringList texts;
    for (const QRadioButton* button : m_buttons)
        texts << button->text();
    return texts;
}

void RadioGroupBox::setItems(const QStringList& items) {
    for (QRadioButton* button : m_buttons)
        delete button;
    m_buttons.clear();
    for (const QString& text : items) {
        auto* button = new GroupButton(text, this);
        m_group->addButton(button, static_cast<int>(m_buttons.size()));
        m_buttons.push_back(button);
        button->show();
    }
    layoutButtons();
}

void RadioGroupBox::setColumns(int columns) {
    m_columns = std::max(1, columns);
    layoutButtons();
}

int RadioGroupBox::itemIndex() const {
    return m_group->checkedId();
}

void RadioGroupBox::setItemIndex(int index) {
    if (QRadioButton* selected = button(index)) {
        selected->setChecked(true);
    } else if (QAbstractButton* checked = m_group->checkedButton()) {
        // An exclusive group cannot uncheck its last button.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
    updateButtons();
}

QRadioButton* RadioGroupBox::button(int index) const {
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
        return nullptr;
    return m_buttons[static_cast<std::size_t>(index)];
}

int RadioGroupBox::captionHeight() const {
    return title().isEmpty() ? 0 : fontMetrics().height();
}

void RadioGroupBox::updateButtons() {
    for (QRadioButton* item : m_buttons)
        item->update();
}

void RadioGroupBox::layoutButtons() {
    // A hidden group is laid out when it is shown, which brings it its size.
    const int count = static_cast<int>(m_buttons.size());
    if (count == 0 || !isVisible())
        return;
    const int rows = (count + m_columns - 1) / m_columns;
    const int top = title().isEmpty() ? 2 : captionHeight();
    const int rowHeight = std::max(1, (height() - top - 2) / rows);
    const int columnWidth = std::max(1, (width() - kItemLeft - kFrameRight) / m_columns);
    // The items share the font and the style, so one of them tells the height of all.
    const int itemHeight = std::min(rowHeight, m_buttons.front()->sizeHint().height());
    for (int i = 0; i < count; ++i) {
        const int row = i / m_columns;
        const int column = i % m_columns;
        m_buttons[static_cast<std::size_t>(i)]->setGeometry(
            kItemLeft + column * columnWidth, top + row * rowHeight + (rowHeight - itemHeight) / 2,
            columnWidth - 2, itemHeight);
    }
}

void RadioGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QString caption = title();
    const int frameTop = captionHeight() / 2;
    // An etched frame: a lowered line outside a raised one.
    qDrawShadeRect(&painter, 0, frameTop, width(), height() - frameTop, palette(), true, 1, 0);
    if (!caption.isEmpty()) {
        const QFontMetrics metrics = fontMetrics();
        const QRect text(kItemLeft, 0, metrics.horizontalAdvance(caption) + 2, metrics.height());
        painter.fillRect(text, palette().window());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(text.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
    }
}

void RadioGroupBox::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    layoutButtons();
}

void RadioGroupBox::showEvent(QShowEvent* event) {
    QGroupBox::showEvent(event);
    layoutButtons();
}

void RadioGroupBox::keyPressEvent(QKeyEvent* event) {
    const int count = static_cast<int>(m_buttons.size());
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    default:
        QGroupBox::keyPressEvent(event);
        return;
    }
    if (count == 0)
        return;
    const int current = itemIndex();
    const int next = current < 0 ? (step > 0 ? 0 : count - 1) : (current + step + count) % count;
    setItemIndex(next);
}

void RadioGroupBox::focusInEvent(QFocusEvent* event) {
    QGroupBox::focusInEvent(event);
    updateButtons();
}

void RadioGroupBox::focusOutEvent(QFocusEvent* event) {
    QGroupBox::focusOutEvent(event);
    updateButtons();
}

void RadioGroupBox::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        layoutButtons();
}

} // namespace tallimo
