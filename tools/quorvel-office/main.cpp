// quorvel-office: the office's side of the ship link on PostgreSQL. Connects by libpq's
// parameters and environment (PGHOST, PGPORT, PGDATABASE, PGUSER, PGPASSWORD...).
#include "OfficeCommands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

// Prints the message on standard error after the tool's name and returns 2, the exit code for
// wrong usage, so callers can return it directly.
int usage(const char* text) {
    std::fprintf(stderr, "quorvel-office: %s\n", text);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-office"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The office's side of the ship link on PostgreSQL.\n\n"
        "Commands:\n"
        "  init                      make or bring up to date the office's schema\n"
        "  vessel add NAME           add a vessel and print its token (shown only this once)\n"
        "  vessel list               the vessels and what the office holds of each\n"
        "  user add NAME --role superintendent|viewer [--vessel V ...]\n"
        "                            add a user of the fleet pages; the password is read\n"
        "                            from standard input (asked twice at a terminal)\n"
        "  serve --listen HOST:PORT  take packages over HTTP and serve the fleet pages\n"
        "  import [--vessel NAME] FILE...  take package files, writing FILE.ack.json\n"
        "  verify VESSEL             check the journal rows held for a vessel\n\n"
        "The database is reached by libpq's environment (PGHOST, PGPORT, PGDATABASE, PGUSER,\n"
        "PGPASSWORD...) or --db."));
    parser.addHelpOption();
    parser.addOption(
        {"db", QStringLiteral("libpq connection string or URI."), QStringLiteral("CONNINFO")});
    // The default binds the loopback interface, so serve is reachable from other machines only
    // when --listen names another address.
    parser.addOption({"listen", QStringLiteral("Address and port to serve on."),
                      QStringLiteral("HOST:PORT"), QStringLiteral("127.0.0.1:8470")});
    parser.addOption({"workers", QStringLiteral("Requests served at once."), QStringLiteral("N"),
                      QStringLiteral("16")});
    parser.addOption({"vessel",
                      QStringLiteral("The vessel of imported packages (its first); with user add,"
                                     " a vessel the viewer sees (again for more)."),
                      QStringLiteral("NAME")});
    parser.addOption({"role", QStringLiteral("superintendent or viewer."), QStringLiteral("ROLE")});
    parser.addOption({"date-format",
                      QStringLiteral("The company's date format on the fleet pages (Qt's, such"
                                     " as dd.MM.yyyy)."),
                      QStringLiteral("FORMAT"), QStringLiteral("yyyy-MM-dd")});
    parser.addOption(
        {"behind-tls", QStringLiteral("A TLS proxy serves the pages: cookies are sent only over"
                                      " https.")});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("What to do."));
    // process answers --help and refuses unknown options by exiting, before any command runs.
    parser.process(app);

    // Commands are matched on the positional arguments alone, and each branch also checks the
    // exact count, so extra words such as "init now" fall through to the usage error.
    const QStringList args = parser.positionalArguments();
    const QByteArray conninfo = parser.value("db").toUtf8();
    const QString command = args.value(0);
    if (command == QLatin1String("init") && args.size() == 1)
        return officecommands::init(conninfo);
    if (command == QLatin1String("vessel") && args.value(1) == QLatin1String("add") &&
        args.size() == 3)
        return officecommands::addVessel(conninfo, args.at(2));
    if (command == QLatin1String("vessel") && args.value(1) == QLatin1String("list") &&
        args.size() == 2)
        return officecommands::listVessels(conninfo);
    if (command == QLatin1String("serve") && args.size() == 1) {
        bool ok = false;
        // --workers defaults to 16, so this check fails only on a typed value that is not a number
        // or lies outside 1 to 256; for example, "0" or "300" ends with exit code 2.
        const int workers = parser.value("workers").toInt(&ok);
        if (!ok || workers < 1 || workers > 256)
            return usage("--workers wants a number from 1 to 256.");
        // The braces fill ServeOptions in its declaration order: listen, workers, dateFormat,
        // behindTls.
        return officecommands::serve(conninfo,
                                     {parser.value("listen"), workers, parser.value("date-format"),
                                      parser.isSet("behind-tls")});
    }
    if (command == QLatin1String("user") && args.value(1) == QLatin1String("add") &&
        args.size() == 3)
        return officecommands::addUser(conninfo, args.at(2), parser.value("role"),
                                       parser.values("vessel"));
    // Every argument after "import" is taken as a package file, and at least one is required;
    // --vessel applies to all of them.
    if (command == QLatin1String("import") && args.size() >= 2)
        return officecommands::importFiles(conninfo, args.mid(1), parser.value("vessel"));
    if (command == QLatin1String("verify") && args.size() == 2)
        return officecommands::verify(conninfo, args.at(1));
    // A bare invocation shows the full help and exits with code 2, since showHelp does not return;
    // any other mismatch gets the short usage line.
    if (command.isEmpty())
        parser.showHelp(2);
    return usage("unknown command or wrong arguments; see --help.");
}
