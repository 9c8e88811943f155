// Tallimo: names the application, creates the calculator window (the main window) and the
// hidden results window, shows the main window and runs the loop until the end request or
// the main window's closing. The exit status is 0 however the program ends.
#include "ui/DisplayUnit.h"
#include "ui/MainUnit.h"
#include "ui/Resources.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <clocale>
#include <thread>

int main(int argc, char** argv) {
    // The first text the calculator window lays out makes fontconfig read its configuration,
    // a few milliseconds of XML. A second thread reads it while this one connects to the
    // display; the windows are created once it is done. The locale is set as Qt would set it,
    // before the thread starts, so that the parsing never sees it change.
    std::setlocale(LC_ALL, "");
    std::jthread fontConfiguration([] { FcInit(); });

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallimo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tallimo"));
    QApplication::setWindowIcon(tallimo::ApplicationIcon());

    fontConfiguration.join();
    TForm1 Form1;
    TDisplayForm DisplayForm;
    // Only the main window's closing ends the program; the results window merely hides.
    DisplayForm.setAttribute(Qt::WA_QuitOnClose, false);
    Form1.setDisplayForm(&DisplayForm);

    Form1.show();
    QApplication::exec();
    return 0;
}
