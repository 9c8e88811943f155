// Tallimo: names the application, creates the hidden results window and the calculator
// window (the main window), shows the main window and runs the loop until the end request
// or the main window's closing. The exit status is 0 however the program ends; --help and
// --version print and end with 0, an option not understood ends with 1.
#include "ui/CalculatorWindow.h"
#include "ui/Resources.h"
#include "ui/ResultsWindow.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

// The program's own options. -V, as tallimo-cli has it: Qt's own version option is -v.
struct Options {
    QCommandLineParser parser;
    QCommandLineOption version{{QStringLiteral("V"), QStringLiteral("version")},
                               QStringLiteral("Print the version and exit.")};
    QCommandLineOption help;
    QCommandLineOption helpAll{QStringLiteral("help-all")};

    Options()
        : help(parser.addHelpOption()) {
        parser.setApplicationDescription(QStringLiteral("Works out the returns of multiple bets."));
        parser.addOption(version);
    }
};

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a save's write fails and is reported as a failed save, instead of
    // ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    // The help and the version need no display: they are answered before the window system
    // is reached, with the core application alone. The arguments are read again once the
    // whole application has taken its own (-platform, -display, ...) out of them. Started
    // without options, as from the desktop, there is nothing to answer and no time spent.
    const bool optionsGiven = std::any_of(argv + std::min(argc, 1), argv + argc,
                                          [](const char* argument) { return argument[0] == '-'; });
    if (optionsGiven) {
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("tallimo"));
        Options options;
        if (options.parser.parse(QCoreApplication::arguments())) {
            if (options.parser.isSet(options.version)) {
                std::fputs("tallimo " TALLIMO_VERSION "\n", stdout);
                return std::fflush(stdout) == 0 ? 0 : 1;
            }
            if (options.parser.isSet(options.help))
                options.parser.showHelp(0);
        }
        // The options of every Qt program are known to the whole application only; it is
        // started on no display, since it prints them and ends.
        if (options.parser.isSet(options.helpAll))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallimo"));
    QGuiApplication::setDesktopFileName(QStringLiteral(TALLIMO_APP_ID));
    QApplication::setWindowIcon(tallimo::ApplicationIcon());
    {
        Options options;
        // Shows the help with every Qt option for --help-all; ends with 1 and the parser's
        // message for an option not understood.
        options.parser.process(app);
    }

    // Only the main window's closing ends the program; the results window merely hides.
    tallimo::ResultsWindow results;
    tallimo::CalculatorWindow calculator(results);

    calculator.show();
    QApplication::exec();
    return 0;
}
