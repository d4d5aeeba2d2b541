/*
 * Entry point. It picks a display-less platform for options that need no display, builds the
 * application and names it. It then parses the command line and hands the chosen options to
 * runQuorvel, whose return value becomes the exit code.
 */
#include "app/Startup.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[]) {
    // A smoke test and the help text must work on a machine without a display.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        const bool needsNoDisplay = argument == "--smoke-test" || argument == "--help" ||
                                    argument == "-h" || argument == "--help-all";
        // A platform set in the environment by the user is kept. The variable must be set before
        // QApplication is constructed, since the platform is chosen there.
        if (needsNoDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral("4.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Planned maintenance for a ship's equipment."));
    parser.addHelpOption();
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Keep the database and settings in <dir> instead of the usual place."),
        QStringLiteral("dir"));
    const QCommandLineOption smokeTest(
        QStringLiteral("smoke-test"),
        QStringLiteral("Start, then quit at once; exit code 0 when start-up succeeded."));
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Open the demo vessel, kept apart from the vessel's own register."));
    parser.addOption(dataDir);
    parser.addOption(smokeTest);
    parser.addOption(demo);
    // process prints the help and exits for --help. An unknown option ends the program with an
    // error message.
    parser.process(app);

    StartupOptions options;
    // Empty when --data-dir is not given.
    options.dataDir = parser.value(dataDir);
    options.smokeTest = parser.isSet(smokeTest);
    options.demo = parser.isSet(demo);
    return runQuorvel(options);
}
