// Tallimo: names the application, creates the calculator window (the main window) and the
// hidden results window, shows the main window and runs the loop until the end request or
// the main window's closing. The exit status is 0 however the program ends.
#include "ui/DisplayUnit.h"
#include "ui/MainUnit.h"
#include "ui/Resources.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallimo"));
    QGuiApplication::setDesktopFileName(QStringLiteral(TALLIMO_APP_ID));
    QApplication::setWindowIcon(tallimo::ApplicationIcon());

    TForm1 Form1;
    TDisplayForm DisplayForm;
    // Only the main window's closing ends the program; the results window merely hides.
    DisplayForm.setAttribute(Qt::WA_QuitOnClose, false);
    Form1.setDisplayForm(&DisplayForm);

    Form1.show();
    QApplication::exec();
    return 0;
}
