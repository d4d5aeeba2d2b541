#include "StartupDatabase.h"

#include "DataFolder.h"
#include "TDataForm.h"

#include <QFileInfo>

Status openStartupDatabase(TDataForm& data, const QString& dataFolder, StartupOutcome* outcome,
                           const StartupProgress& progress) {
    Q_UNUSED(progress);
    const QString path = databaseFile(dataFolder);
    if (QFileInfo::exists(path)) {
        outcome->source = StartupOutcome::Source::Existing;
        return data.open(path);
    }
    if (QFileInfo::exists(legacyDatabaseFile(dataFolder))) {
        return Status::failure(
            QStringLiteral("Reading \"%1\" is not built yet.").arg(legacyDatabaseFile(dataFolder)));
    }
    outcome->source = StartupOutcome::Source::Created;
    outcome->notice = QStringLiteral("A new, empty database was created in %1.").arg(path);
    return data.create(path);
}
