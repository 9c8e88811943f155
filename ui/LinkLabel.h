#pragma once

#include <QColor>
#include <QLabel>
#include <QPalette>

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

// The contrast ratio of two colours as WCAG 2 defines it, from 1 (the same) to 21 (black
// and white): the lighter relative luminance plus 0.05 over the darker plus 0.05.
double ContrastRatio(const QColor& first, const QColor& second);

// The colour of a link's text over the palette's colour of the background role: the classic
// blue where that background is light; where it is dark (white text stands out from it more
// than black), the palette's link colour, mixed toward white as far as it takes to stand out
// from the background by 4.5 to 1, the contrast WCAG asks of text.
QColor LinkColour(const QPalette& palette, QPalette::ColorRole background);

// Puts in place the accessibility of every LinkLabel; the first LinkLabel does it, later
// calls do nothing.
void InstallLinkLabelAccessibility();

} // namespace tallimo
