// Tallimo: names the application, creates the hidden results window and the calculator
// window (the main window), shows the main window and runs the loop until the end request
// or the main window's closing. The exit status is 0 however the program ends.
#include "ui/CalculatorWindow.h"
#include "ui/Resources.h"
#include "ui/ResultsWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallimo"));
    QGuiApplication::setDesktopFileName(QStringLiteral(TALLIMO_APP_ID));
    QApplication::setWindowIcon(tallimo::ApplicationIcon());

    // Only the main window's closing ends the program; the results window merely hides.
    tallimo::ResultsWindow results;
    tallimo::CalculatorWindow calculator(results);

    calculator.show();
    QApplication::exec();
    return 0;
}
