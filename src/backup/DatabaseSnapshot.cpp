#include "backup/DatabaseSnapshot.h"

#include "data/Sql.h"

#include <QFileInfo>

Status snapshotDatabase(const QSqlDatabase& db, const QString& target) {
    if (QFileInfo::exists(target))
        return Status::failure(QStringLiteral("The file \"%1\" already exists.").arg(target));
    // VACUUM INTO runs on the program's own connection, which already knows the FOLDCASE
    // collation the schema names, and writes a compact file without a journal.
    if (Status status = sql::run(db, QStringLiteral("VACUUM INTO ?"), {target}); !status)
        return Status::failure(QStringLiteral("The database cannot be copied to \"%1\": %2")
                                   .arg(target, status.message()));
    return Status::success();
}
