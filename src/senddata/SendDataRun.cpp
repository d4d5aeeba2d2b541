/*
 * Runs the simulated send as a fixed sequence over the register's database. It closes the
 * database, archives its file into a package beside it, opens the package to report its size,
 * reopens the database and deletes the package. Each step writes lines through SendDataReport. Any
 * failure before the deletion goes to stop, which removes the package, reopens the database if it
 * is closed and enables OK. Every path out therefore ends with OK enabled.
 */
#include "senddata/SendDataRun.h"

#include "backup/ArchiveVolumes.h"
#include "backup/CreateBackup.h"
#include "backup/DatabaseSwap.h"
#include "backup/TBackupFile.h"
#include "data/TDataForm.h"
#include "sync/PackageSize.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

Status writePackage(const QString& database, const QString& package, const ArchiveHooks& hooks) {
    quorvel::backup::TBackupFile component;
    // One volume for any realistic register, as for a backup.
    component.MaxSize = kBackupMaxSize;
    connectArchiveHooks(component, hooks);
    if (component.Backup({QFile::encodeName(database).toStdString()},
                         QFile::encodeName(package).toStdString()))
        return Status::success();
    // Backup answered false. An error code of 0 means no archive error was recorded, so a plain
    // "not completed" text stands in for the archiver's error text.
    if (component.ErrorCode() == 0)
        return Status::failure(QStringLiteral("the package was not completed."));
    return Status::failure(archiveErrorText(component));
}

// Ends a run at a failed step: says what failed, removes the package, reopens the database
// (the main window goes on reading it) and hands "OK" back to the user.
Status stop(TDataForm& data, const SendDataReport& report, const QString& step,
            const Status& failure) {
    // The message joins the failed step and its cause, and later cleanup failures are appended to
    // it, so the returned status describes everything that went wrong.
    QString text = QStringLiteral("Send data failed: %1 %2").arg(step, failure.message());
    report.line(text);
    const QString package = sendPackagePath(data);
    if (!removeArchiveFiles(package)) {
        const QString line =
            QStringLiteral("The package \"%1\" could not be removed.").arg(package);
        report.line(line);
        text += u' ' + line;
    }
    // The database is reopened only if it is closed at this point, so the main window can go on
    // reading it whichever step failed.
    if (!data.isOpen()) {
        if (Status reopened = data.AapneDB(); !reopened) {
            const QString line = QStringLiteral("The database could not be opened again: %1")
                                     .arg(reopened.message());
            report.line(line);
            text += u' ' + line;
        }
    }
    report.enableOk(true);
    return Status::failure(text);
}

} // namespace

QString sendPackagePath(const TDataForm& data) {
    // The package always lands in the database's folder under one fixed name, so stop can find and
    // remove it without being told where it is.
    return QFileInfo(data.path()).absoluteDir().filePath(QStringLiteral("QvBack.bak"));
}

Status sendData(TDataForm& data, const SendDataReport& report) {
    report.line(QStringLiteral("[Simulation mode]"));
    report.line(QString());
    report.line(QStringLiteral("Please wait.. Trying to connect to server.."));
    // Closed, so that the archiver reads the whole database from its one file.
    if (Status closed = closeDatabaseWhole(data); !closed)
        return stop(data, report, QStringLiteral("the database could not be closed:"), closed);
    report.line(QStringLiteral("Connection OK"));
    report.line(QStringLiteral("Creating package please wait.."));
    // OK stays disabled from here until stop or the success path enables it again.
    report.enableOk(false);

    const QString package = sendPackagePath(data);
    // busy brackets only the archive write, the one long step of the run.
    report.busy(true);
    const Status written = writePackage(data.path(), package, report.hooks);
    report.busy(false);
    if (!written)
        return stop(data, report, QStringLiteral("the package could not be written:"), written);
    // Opening the package confirms it can be read before its size is reported.
    QFile file(package);
    if (!file.open(QIODevice::ReadOnly))
        return stop(data, report, QStringLiteral("the package could not be read:"),
                    Status::failure(file.errorString()));
    report.line(QStringLiteral("Package done."));
    report.line(packageSizeLine(file.size()));
    file.close();

    report.line(QStringLiteral("Trying to send file to server, please wait.."));
    // The database is reopened while the package still exists, so a failed reopen goes through
    // stop, which removes the package.
    if (Status reopened = data.AapneDB(); !reopened)
        return stop(data, report, QStringLiteral("the database could not be opened again:"),
                    reopened);
    report.line(QStringLiteral("Data sent to server was OK."));
    report.enableOk(true);
    // A package that cannot be deleted fails the run, although the database is open again and OK
    // is already enabled.
    if (!removeArchiveFiles(package)) {
        const QString line =
            QStringLiteral("The package \"%1\" could not be deleted.").arg(package);
        report.line(line);
        return Status::failure(line);
    }
    return Status::success();
}
