/*
 * Decides at start-up which database to open: the existing one in the data folder, else one
 * imported from the older file, else a new empty one. Each path records its source in
 * StartupOutcome, and the import and creation paths also leave a sentence for the user.
 * openWithReport carries over a layout step that failed while the register still opened.
 */
#include "data/StartupDatabase.h"

#include "data/DataFolder.h"
#include "data/LegacyImport.h"
#include "data/RegisterOpen.h"
#include "data/TDataForm.h"

#include <QDir>
#include <QFileInfo>

namespace {

Status openWithReport(TDataForm& data, const QString& path, StartupOutcome* outcome,
                      const QString& event = {}) {
    RegisterOpening opening;
    // openRegister reports a failed layout step apart from its own status; copying it into
    // `outcome` keeps it even when opening succeeds.
    const Status status = openRegister(data, path, &opening, event);
    outcome->upgrade = opening.upgrade;
    return status;
}

// The crew's register comes over from the earlier program's Access file; opening it brings
// an older release's layout up to date, and the journal starts with the import.
Status importLegacy(TDataForm& data, const QString& mdb, const QString& path,
                    StartupOutcome* outcome, const Progress& progress) {
    const QString mdbName = QFileInfo(mdb).fileName();
    // Turns the importer's progress into a message naming the file and, when known, the table.
    // With no callback it returns true; otherwise the callback's answer goes back to the importer.
    const auto reading = [&progress, &mdbName](qint64 done, qint64 total, const QString& table) {
        return !progress ||
               progress(done, total,
                        table.isEmpty()
                            ? QStringLiteral("Importing %1...").arg(mdbName)
                            : QStringLiteral("Importing %1 (%2)...").arg(mdbName, table));
    };
    LegacyImportSummary summary;
    if (Status status = importLegacyDatabase(mdb, path, &summary, reading); !status)
        return status;
    // Only set once the import has succeeded, so a failed import leaves the outcome's source
    // untouched.
    outcome->source = StartupOutcome::Source::Imported;
    outcome->notice =
        QStringLiteral("%1 was imported into %2: %3 components, %4 jobs and %5 history rows "
                       "were taken over.")
            .arg(QDir::toNativeSeparators(mdb), QDir::toNativeSeparators(path))
            .arg(summary.rows(QStringLiteral("HovedComp")) +
                 summary.rows(QStringLiteral("UnderComp")))
            .arg(summary.rows(QStringLiteral("Jobber")))
            .arg(summary.rows(QStringLiteral("Historikk")));
    return openWithReport(data, path, outcome, QStringLiteral("import of %1").arg(mdbName));
}

} // namespace

Status openStartupDatabase(TDataForm& data, const QString& dataFolder, StartupOutcome* outcome,
                           const Progress& progress, const QString& legacySource) {
    const QString path = databaseFile(dataFolder);
    // An existing database wins, even when a legacy source was given explicitly.
    if (QFileInfo::exists(path)) {
        outcome->source = StartupOutcome::Source::Existing;
        return openWithReport(data, path, outcome);
    }
    const QString mdb = legacySource.isEmpty() ? legacyDatabaseFile(dataFolder) : legacySource;
    if (QFileInfo::exists(mdb))
        return importLegacy(data, mdb, path, outcome, progress);
    outcome->source = StartupOutcome::Source::Created;
    outcome->notice = QStringLiteral("A new, empty database was created in %1.").arg(path);
    return data.create(path);
}
