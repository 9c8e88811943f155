#pragma once

// A dark desktop theme for the windows' tests: light text on dark grey, as a dark style gives
// every role. Set for the whole application while the object lives; the palette before is
// given back at its end.

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace tallimo::test {

inline QPalette DarkPalette() {
    const QColor face(53, 53, 53);
    const QColor paper(30, 30, 30);
    const QColor ink(235, 235, 235);
    QPalette palette(face);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                           QPalette::BrightText, QPalette::ToolTipText})
        palette.setColor(role, ink);
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::Base, paper);
    palette.setColor(QPalette::AlternateBase, face);
    palette.setColor(QPalette::ToolTipBase, paper);
    palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, QColor(100, 170, 255));
    palette.setColor(QPalette::LinkVisited, QColor(190, 140, 255));
    return palette;
}

class DarkTheme {
public:
    DarkTheme()
        : m_before(QApplication::palette()) {
        QApplication::setPalette(DarkPalette());
    }
    ~DarkTheme() { QApplication::setPalette(m_before); }
    DarkTheme(const DarkTheme&) = delete;
    DarkTheme& operator=(const DarkTheme&) = delete;

private:
    QPalette m_before;
};

} // namespace tallimo::test
