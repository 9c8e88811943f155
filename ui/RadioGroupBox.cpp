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
        const bool marked = isChecked() || (m_group->checkedId() < 0 && m_group->choices().front() == this);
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

QRadioButton* RadioGroupBox::addChoice(const QString& text, int id) {
    auto* button = new GroupButton(text, this);
    m_group->addButton(button, id);
    m_choices.push_back(button);
    button->show();
    layoutButtons();
    return button;
}

void RadioGroupBox::setColumnCount(int columns) {
    m_columnCount = std::max(1, columns);
    layoutButtons();
}

int RadioGroupBox::checkedId() const {
    return m_group->checkedId();
}

void RadioGroupBox::check(int id) {
    if (QRadioButton* chosen = choice(id)) {
        chosen->setChecked(true);
    } else if (QAbstractButton* checked = m_group->checkedButton()) {
        // An exclusive group cannot uncheck its last button.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
    updateButtons();
}

QRadioButton* RadioGroupBox::choice(int id) const {
    // QButtonGroup::button() would take -1 for the first button added without an id.
    return id < 0 ? nullptr : qobject_cast<QRadioButton*>(m_group->button(id));
}

int RadioGroupBox::captionHeight() const {
    return title().isEmpty() ? 0 : fontMetrics().height();
}

void RadioGroupBox::updateButtons() {
    for (QRadioButton* item : m_choices)
        item->update();
}

void RadioGroupBox::layoutButtons() {
    // A hidden group is laid out when it is shown, which brings it its size.
    const int count = static_cast<int>(m_choices.size());
    if (count == 0 || !isVisible())
        return;
    const int rows = (count + m_columnCount - 1) / m_columnCount;
    const int top = title().isEmpty() ? 2 : captionHeight();
    const int rowHeight = std::max(1, (height() - top - 2) / rows);
    const int columnWidth = std::max(1, (width() - kItemLeft - kFrameRight) / m_columnCount);
    // The choices share the font and the style, so one of them tells the height of all.
    const int itemHeight = std::min(rowHeight, m_choices.front()->sizeHint().height());
    for (int i = 0; i < count; ++i) {
        const int row = i / m_columnCount;
        const int column = i % m_columnCount;
        m_choices[static_cast<std::size_t>(i)]->setGeometry(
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
    const int count = static_cast<int>(m_choices.size());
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
    // The arrows go round the choices in the order they were added, whatever their ids.
    const auto checked = std::find(m_choices.begin(), m_choices.end(), m_group->checkedButton());
    const int current = checked == m_choices.end() ? -1 : static_cast<int>(checked - m_choices.begin());
    const int next = current < 0 ? (step > 0 ? 0 : count - 1) : (current + step + count) % count;
    m_choices[static_cast<std::size_t>(next)]->setChecked(true);
    updateButtons();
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
