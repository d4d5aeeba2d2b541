// quorvel-generate: writes a new database holding a generated register of a chosen size,
// for demos and benchmarks.
#include "DemoCrew.h"
#include "RegisterGenerator.h"
#include "data/TDataForm.h"
#include "users/DemoUsers.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// Returns true and leaves `target` untouched when the option is absent. A value that is not a
// whole number, or is negative, prints a message and returns false, and the caller then exits with
// 2.
bool readCount(const QCommandLineParser& parser, const QString& name, int* target) {
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < 0) {
        std::fprintf(stderr, "--%s wants a whole number of 0 or more, not \"%s\".\n",
                     qPrintable(name), qPrintable(parser.value(name)));
        return false;
    }
    *target = value;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-generate"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a new database with a generated register."));
    parser.addHelpOption();
    const QStringList counts = {"components", "jobs",        "history",
                                "counters",   "spare-parts", "suppliers"};
    for (const QString& name : counts)
        parser.addOption({name, QStringLiteral("Number of %1.").arg(name), QStringLiteral("N")});
    parser.addOption({"seed", QStringLiteral("Seed of the generator."), QStringLiteral("N")});
    const QCommandLineOption crew(
        QStringLiteral("crew"),
        QStringLiteral("Add the demo vessel's crew: the users %1 (chief engineer) and %2"
                       " (engineer), password \"%3\", with postponed jobs and signed history.")
            .arg(QString::fromLatin1(users::demo::kChiefEngineer),
                 QString::fromLatin1(users::demo::kEngineer),
                 QString::fromLatin1(users::demo::kPassword)));
    parser.addOption(crew);
    parser.addPositionalArgument(QStringLiteral("TARGET.db"),
                                 QStringLiteral("The database to write; must not exist."));
    parser.process(app);
    // Exactly one target must be given; showHelp prints the help and exits with 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    RegisterSize size;
    // Only a component count given: keep the proportions of a real vessel.
    if (parser.isSet("components") && readCount(parser, "components", &size.components)) {
        size.jobs = size.components * 5;
        size.history = size.components * 15;
        size.spareParts = size.components * 3 / 2;
    }
    // The seed is read through an int like the counts, so only 0 up to the largest int is
    // accepted.
    int seed = static_cast<int>(size.seed);
    // components is read a second time here, which reports a bad value that the proportions step
    // above passed over.
    const bool countsRead =
        readCount(parser, "components", &size.components) &&
        readCount(parser, "jobs", &size.jobs) && readCount(parser, "history", &size.history) &&
        readCount(parser, "counters", &size.counters) &&
        readCount(parser, "spare-parts", &size.spareParts) &&
        readCount(parser, "suppliers", &size.suppliers) && readCount(parser, "seed", &seed);
    if (!countsRead)
        return 2;
    size.seed = static_cast<quint32>(seed);

    const QString target = parser.positionalArguments().constFirst();
    // The clock starts before the database is created, so the printed time includes creating it.
    QElapsedTimer clock;
    clock.start();
    // A dangling link is refused too: exists() follows the link and finds nothing, while
    // isSymLink() still sees it.
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
        std::fprintf(stderr, "quorvel-generate: \"%s\" already exists.\n", qPrintable(target));
        return 2;
    }
    TDataForm data;
    if (Status status = data.create(target); !status) {
        std::fprintf(stderr, "%s\n", qPrintable(status.message()));
        return 1;
    }
    QSqlDatabase db = data.db();
    Status status = generateRegister(db, size);
    // The crew is added only to a register that was generated without error.
    if (status && parser.isSet(crew))
        status = demo::addCrew(db);
    if (!status) {
        std::fprintf(stderr, "Generating the register failed: %s\n", qPrintable(status.message()));
        // The database is closed before the half-written file is removed.
        data.LukkDatabaser();
        QFile::remove(target);
        return 1;
    }
    std::printf("%s: %d components, %d jobs, %d history rows in %.1f s\n", qPrintable(target),
                size.components, size.jobs, size.history, clock.elapsed() / 1000.0);
    return 0;
}
