// Prints the faces the results window draws in, as this system resolves them, one line per
// font: the window's own font, then the report view's. With "alone" the results window is
// built on its own, as its tests build it; with "after-calculator" the calculator window's
// faces are looked up first, as when that window is built first; with "program" both windows
// are built and shown as the program does it.
#include "ui/CalculatorWindow.h"
#include "ui/Fonts.h"
#include "ui/ResultsWindow.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTextEdit>
#include <QTextStream>

#include <cstdlib>
#include <cstring>

namespace {

QString Describe(const QFont& font) {
    const QFontInfo info(font);
    const int width =
        QFontMetrics(font).horizontalAdvance(QStringLiteral("Total value of Place Doubles: 2.19"));
    return QStringLiteral("%1|%2|%3|%4")
        .arg(info.family(), info.styleName())
        .arg(info.pixelSize())
        .arg(width);
}

void Print(const tallimo::ResultsWindow& results) {
    QTextStream out(stdout);
    out << Describe(results.font()) << '\n';
    out << Describe(results.findChild<QTextEdit*>(QStringLiteral("reportView"))->font()) << '\n';
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    if (std::strcmp(argv[1], "alone") == 0) {
        tallimo::ResultsWindow results;
        results.showResults();
        Print(results);
        return 0;
    }
    if (std::strcmp(argv[1], "after-calculator") == 0) {
        for (const QFont& font :
             {tallimo::fonts::WindowFont(), tallimo::fonts::CaptionFont(), tallimo::fonts::LinkFont()})
            (void)QFontInfo(font).family();
        tallimo::ResultsWindow results;
        results.showResults();
        Print(results);
        return 0;
    }
    if (std::strcmp(argv[1], "program") == 0) {
        tallimo::ResultsWindow results;
        tallimo::CalculatorWindow calculator(results);
        calculator.show();
        QApplication::processEvents();
        results.showResults();
        Print(results);
        return 0;
    }
    return 2;
}
