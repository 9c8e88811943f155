#pragma once

#include <QLabel>

namespace tallimo {

// A label that reports a click of the left button anywhere in its box, on its text or on
// the blank parts around it. Assistive technology sees it as a link (role Link) named by
// its text or its accessible name, with a press action that reports a click.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

// Puts in place the accessibility of every LinkLabel; the first LinkLabel does it, later
// calls do nothing.
void InstallLinkLabelAccessibility();

} // namespace tallimo
