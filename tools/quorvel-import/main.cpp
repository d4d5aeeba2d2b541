// quorvel-import SOURCE.mdb TARGET.db: takes an Access database of the earlier Windows
// program over into a new Quorvel database, brought to the current layout, and prints
// the rows taken over per table.

#include "data/LegacyImport.h"
#include "data/RegisterOpen.h"
#include "data/TDataForm.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

enum ExitCode { Imported = 0, Failed = 1, Usage = 2, Missing = 3 };

const char* const kUsage =
    "Usage: quorvel-import SOURCE.mdb TARGET.db\n"
    "Imports an Access database of the earlier program into a new Quorvel database. TARGET "
    "must not exist yet.\n"
    "Exit codes: 0 done, 1 failed, 2 wrong usage or TARGET exists, 3 SOURCE is missing.\n";

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << kUsage;
        return Imported;
    }
    if (args.size() != 2) {
        err << kUsage;
        return Usage;
    }
    const QString& source = args.at(0);
    const QString& target = args.at(1);
    if (!QFileInfo(source).isFile()) {
        err << "quorvel-import: \"" << source << "\" does not exist\n";
        return Missing;
    }
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
        err << "quorvel-import: \"" << target << "\" already exists; nothing was imported\n";
        return Usage;
    }

    // An older release's layout is brought up to date before the file takes its name, so
    // the target is complete or absent and a failed run can be repeated.
    const auto upgrade = [&source, &target](const QString& imported) {
        TDataForm data;
        RegisterOpening opening;
        if (Status status =
                openRegister(data, imported, &opening,
                             QStringLiteral("import of %1").arg(QFileInfo(source).fileName()));
            !status)
            return Status::failure(QStringLiteral("%1: %2").arg(target, status.message()));
        if (!opening.upgrade)
            return Status::failure(QStringLiteral("%1: %2").arg(target, opening.upgrade.message()));
        data.LukkDatabaser();
        return Status::success();
    };
    LegacyImportSummary summary;
    if (Status status = importLegacyDatabase(source, target, &summary, {}, upgrade); !status) {
        err << "quorvel-import: " << status.message() << "\n";
        return Failed;
    }

    out << "Imported " << source << " into " << target << ":\n";
    for (const LegacyImportSummary::TableRows& table : summary.tables)
        out << QStringLiteral("  %1 %2\n").arg(table.table, -16).arg(table.rows, 8);
    out << QStringLiteral("  %1 %2\n")
               .arg(QStringLiteral("Total"), -16)
               .arg(summary.totalRows(), 8);
    return Imported;
}
