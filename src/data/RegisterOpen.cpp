/*
 * Opens register files through TDataForm and brings them up to date. openRegister records the
 * layout version before and after the TUpdateDBForm upgrade and may write a journal mark.
 * openRegisterToRead falls back to a read-only open, which needs a current layout.
 * prepareRestoredRegister opens a restored file the same way and then starts its new generation.
 */
#include "data/RegisterOpen.h"

#include "data/Journal.h"
#include "data/SchemaSteps.h"
#include "data/TDataForm.h"
#include "data/TUpdateDBForm.h"

#include <QFileInfo>

Status openRegister(TDataForm& data, const QString& path, RegisterOpening* opening,
                    const QString& event) {
    RegisterOpening done;
    if (Status status = data.open(path); !status)
        return status;
    QSqlDatabase db = data.db();
    done.fromVersion = schema::version(db);
    // A failed upgrade is kept in done rather than returned, so the register still opens; each
    // caller decides through opening what that means.
    done.upgrade = TUpdateDBForm(data).Upgrade();
    done.toVersion = schema::version(db);
    if (opening)
        *opening = done;
    if (event.isEmpty())
        return Status::success();
    const Result<bool> journaled = journal::exists(db);
    if (!journaled.ok())
        return journaled.status();
    // A mark needs a journal to go into. The message gives the upgrade's failure when there was
    // one, and otherwise says the layout is too old.
    if (!*journaled)
        return Status::failure(QStringLiteral("The register \"%1\" has no change journal: %2")
                                   .arg(path, done.upgrade
                                                  ? QStringLiteral("its layout is too old.")
                                                  : done.upgrade.message()));
    return journal::mark(db, event);
}

Status openRegisterToRead(TDataForm& data, const QString& path) {
    const QFileInfo file(path);
    // Only when both the file and its folder are writable does the writing open, with its upgrade,
    // run; otherwise the file is opened read-only.
    if (file.isWritable() && QFileInfo(file.absolutePath()).isWritable())
        return openRegister(data, path);
    if (Status status = data.open(path, TDataForm::Access::ReadOnly); !status)
        return status;
    const int version = schema::version(data.db());
    if (version == schema::currentVersion())
        return Status::success();
    // A read-only connection cannot take the layout steps, so an outdated file is closed again and
    // refused.
    data.LukkDatabaser();
    return Status::failure(
        QStringLiteral("The register \"%1\" has an older layout (version %2), which only the "
                       "program or a tool that may write its folder brings up to date.")
            .arg(path)
            .arg(version));
}

Status prepareRestoredRegister(const QSqlDatabase& current, const QString& restoredPath,
                               const QString& archive) {
    // Read first, since the restored file's generation must be moved above this one.
    const int replaced = journal::identityOf(current).generation;
    TDataForm restored;
    // The restore's mark names who restored, as the current register's rows do.
    restored.setUserName(journal::userName(current));
    RegisterOpening opening;
    if (Status status = openRegister(restored, restoredPath, &opening); !status)
        return status;
    // Here a failed upgrade step fails the whole preparation, so the current register is left as
    // it was.
    if (!opening.upgrade)
        return opening.upgrade;
    QSqlDatabase db = restored.db();
    return journal::startGeneration(
        db, replaced, QStringLiteral("restore of %1").arg(QFileInfo(archive).fileName()));
}
