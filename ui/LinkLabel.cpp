#include "ui/LinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>

namespace tallimo {
namespace {

// What assistive technology is told of a link: the link role, the label's text as its name
// (unless it has an accessible name of its own), and a press action that follows the link.
// The description is the widget's accessible description, or its hint when it has none.
class LinkLabelAccessible final : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel* label)
        : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = label()->text();
        return text;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction())
            Q_EMIT label()->clicked();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    LinkLabel* label() const { return static_cast<LinkLabel*>(widget()); }
};

QAccessibleInterface* LinkLabelAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(LinkLabel::staticMetaObject.className()))
        return nullptr;
    auto* label = qobject_cast<LinkLabel*>(object);
    return label != nullptr ? new LinkLabelAccessible(label) : nullptr;
}

} // namespace

void InstallLinkLabelAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&LinkLabelAccessibleFactory);
        return true;
    }();
    (void)installed;
}

LinkLabel::LinkLabel(QWidget* parent)
    : QLabel(parent) {
    InstallLinkLabelAccessibility();
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}

} // namespace tallimo
