#include "ui/LinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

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

// WCAG 2's relative luminance of an sRGB colour.
double RelativeLuminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// WCAG's least contrast of text with its background.
constexpr double kTextContrast = 4.5;

} // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor LinkColour(const QPalette& palette, QPalette::ColorRole background) {
    const QColor paper = palette.color(background);
    if (ContrastRatio(Qt::white, paper) <= ContrastRatio(Qt::black, paper))
        return QColor(Qt::blue);
    // Over a dark background white stands out by more than 4.5 to 1 (by more than black,
    // so by at least the square root of 21), so the mix reaches it at the latest at white.
    const QColor link = palette.color(QPalette::Link).toRgb();
    constexpr int kSteps = 64;
    for (int step = 0; step < kSteps; ++step) {
        const double white = static_cast<double>(step) / kSteps;
        const auto toWhite = [white](int channel) {
            return static_cast<int>(std::lround(channel + (255 - channel) * white));
        };
        const QColor mixed(toWhite(link.red()), toWhite(link.green()), toWhite(link.blue()));
        if (ContrastRatio(mixed, paper) >= kTextContrast)
            return mixed;
    }
    return QColor(Qt::white);
}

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
