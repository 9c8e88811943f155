// Tallimo: names the application, creates the hidden results window and the calculator
// window (the main window), shows the main window and runs the loop until the end request
// or the main window's closing. The exit status is 0 however the program ends; --help and
// --version print and end with 0, an option not understood ends with 1 and the usage, and
// so does a window system that cannot be reached, with Qt's reason and a line of the
// program's own.
#include "ui/CalculatorWindow.h"
#include "ui/Resources.h"
#include "ui/ResultsWindow.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QtGlobal>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// The options that Qt's window system takes out of the command line itself (its core, its
// GUI, its widgets and its X11 platform): those that take a value, then those that take
// none. The first reading, which comes before the window system is reached, knows them, so
// that they pass there; they stay out of --help, which --help-all extends with Qt's own list.
constexpr const char* kQtValueOptions[] = {
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "geometry",
    "qwindowicon",     "icon",
    "qwindowtitle",    "title",
    "session",         "qmljsdebugger",
    "style",           "stylesheet",
    "display",         "name",
    "visual",
};
constexpr const char* kQtFlagOptions[] = {"reverse", "testability", "widgetcount", "qdebug",
                                          "qdevel",  "nograb",      "dograb"};

// The status of an option not understood, and of a window system that cannot be reached.
constexpr int kCannotStart = 1;

// The user guide as the program is installed: in the documents of the prefix the program
// stands in (TALLIMO_GUIDE_FROM_BINARY is its path from the program's folder), as the build
// folder holds it too.
QString GuidePath() {
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TALLIMO_GUIDE_FROM_BINARY)));
}

// The program's own options. -V, as tallimo-cli has it: Qt's own version option is -v.
struct Options {
    QCommandLineParser parser;
    QCommandLineOption version{{QStringLiteral("V"), QStringLiteral("version")},
                               QStringLiteral("Print the version and exit.")};
    QCommandLineOption help;
    QCommandLineOption helpAll{QStringLiteral("help-all")};

    Options()
        : help(parser.addHelpOption()) {
        parser.setApplicationDescription(
            QStringLiteral("Works out the returns of multiple bets.\n"
                           "The user guide, a page to read in a web browser without the network:\n") +
            GuidePath());
        parser.addOption(version);
    }

    // Qt's options as well, read the way Qt reads them: "-platform xcb" is one option with
    // its value, not seven one-letter options.
    void acceptQtOptions() {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        auto accept = [this](const char* name, bool takesValue) {
            QCommandLineOption option(QString::fromLatin1(name));
            if (takesValue)
                option.setValueName(QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        };
        for (const char* name : kQtValueOptions)
            accept(name, true);
        for (const char* name : kQtFlagOptions)
            accept(name, false);
    }
};

// Qt's message handler as it was before the window system is reached.
QtMessageHandler qtHandler = nullptr;

// While the window system is reached: every message goes on to Qt's handler, so Qt's reason
// for a window system that cannot be reached is printed as Qt prints it. That reason is a
// fatal message, after which Qt would abort; the program says what it means instead, and
// ends with the status of a program that cannot start.
void EndIfNoWindowSystem(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    qtHandler(type, context, message);
    if (type != QtFatalMsg)
        return;
    std::fputs("tallimo: the calculator window cannot be opened without a display to show it on (Qt's "
               "reason is above); tallimo-cli settles slips without one.\n",
               stderr);
    std::fflush(stderr);
    std::_Exit(kCannotStart);
}

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a save's write fails and is reported as a failed save, instead of
    // ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    // The options are read before the window system is reached, with the core application
    // alone: the help, the version and an option not understood need no display. Started
    // without options, as from the desktop, there is nothing to read and no time spent.
    const bool optionsGiven = std::any_of(argv + std::min(argc, 1), argv + argc,
                                          [](const char* argument) { return argument[0] == '-'; });
    bool helpAll = false;
    if (optionsGiven) {
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("tallimo"));
        Options options;
        options.acceptQtOptions();
        if (!options.parser.parse(QCoreApplication::arguments())) {
            const QString message = QCoreApplication::applicationName() + QStringLiteral(": ") +
                                    options.parser.errorText() + QLatin1Char('\n') +
                                    options.parser.helpText();
            std::fputs(message.toLocal8Bit().constData(), stderr);
            return kCannotStart;
        }
        if (options.parser.isSet(options.version)) {
            std::fputs("tallimo " TALLIMO_VERSION "\n", stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (options.parser.isSet(options.help))
            options.parser.showHelp(0);
        // The options of every Qt program are known to the whole application only; it is
        // started on no display, since it prints them and ends.
        helpAll = options.parser.isSet(options.helpAll);
        if (helpAll)
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    qtHandler = qInstallMessageHandler(EndIfNoWindowSystem);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    if (helpAll) {
        // Shows the help with every Qt option and ends with 0.
        Options options;
        options.parser.process(app);
    }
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
