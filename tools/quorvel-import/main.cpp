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

enum ExitCode { Imported = 0, Failed = 1, Usage = 2 };

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        err << "Usage: quorvel-import SOURCE.mdb TARGET.db\n"
               "Imports an Access database of the earlier program into a new Quorvel "
               "database. TARGET must not exist yet.\n";
        return Usage;
    }
    const QString& source = args.at(0);
    const QString& target = args.at(1);

    LegacyImportSummary summary;
    if (Status status = importLegacyDatabase(source, target, &summary); !status) {
        err << "quorvel-import: " << status.message() << "\n";
        return Failed;
    }
    // An older release's layout is brought up to date now, so the file is complete.
    TDataForm data;
    RegisterOpening opening;
    if (Status status =
            openRegister(data, target, &opening,
                         QStringLiteral("import of %1").arg(QFileInfo(source).fileName()));
        !status || !opening.upgrade) {
        err << "quorvel-import: " << target << ": "
            << (status ? opening.upgrade.message() : status.message()) << "\n";
        return Failed;
    }
    data.LukkDatabaser();

    out << "Imported " << source << " into " << target << ":\n";
    for (const LegacyImportSummary::TableRows& table : summary.tables)
        out << QStringLiteral("  %1 %2\n").arg(table.table, -16).arg(table.rows, 8);
    out << QStringLiteral("  %1 %2\n")
               .arg(QStringLiteral("Total"), -16)
               .arg(summary.totalRows(), 8);
    return Imported;
}
