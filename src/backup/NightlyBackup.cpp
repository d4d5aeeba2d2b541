/*
 * Keeps the nightly backup's last outcome in an INI file in the data folder and turns it into the
 * status bar's note. recordNightlyRun writes the success time, or the failure time with its
 * reason, under fixed keys. readNightlyStamp reads them back as ISO dates. nightlyBackupNote
 * compares the two times with the clock to choose between a failure note, an overdue note and
 * nothing. nightlyTimerEnabled only checks whether the timer's link exists under the user's config
 * folder.
 */
#include "backup/NightlyBackup.h"

#include "data/Dates.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString kSuccess = QStringLiteral("LastSuccess");
const QString kFailure = QStringLiteral("LastFailure");
const QString kReason = QStringLiteral("FailureReason");

// The date in the program's own text form, a space, then the 24-hour time, e.g. a run at 02:05
// shows its date followed by 02:05.
QString shown(const QDateTime& when) {
    return dates::toText(when.date()) + u' ' + when.toString(QStringLiteral("HH:mm"));
}

} // namespace

QString nightlyStampFile(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("QuorvelBackup.stamp"));
}

bool nightlyTimerEnabled() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QFileInfo::exists(
        config + QStringLiteral("/systemd/user/timers.target.wants/quorvel-backup.timer"));
}

NightlyStamp readNightlyStamp(const QString& dataFolder) {
    const QSettings file(nightlyStampFile(dataFolder), QSettings::IniFormat);
    NightlyStamp stamp;
    // An absent key reads as an empty string, which fromString turns into an invalid QDateTime;
    // that invalid time is what marks none yet.
    stamp.lastSuccess = QDateTime::fromString(file.value(kSuccess).toString(), Qt::ISODate);
    stamp.lastFailure = QDateTime::fromString(file.value(kFailure).toString(), Qt::ISODate);
    stamp.failure = file.value(kReason).toString();
    return stamp;
}

Status recordNightlyRun(const QString& dataFolder, const QDateTime& when, const Status& outcome) {
    QSettings file(nightlyStampFile(dataFolder), QSettings::IniFormat);
    const QString time = when.toString(Qt::ISODate);
    // A success leaves the last failure and its reason in place; nightlyBackupNote tells which is
    // current by comparing the two times.
    if (outcome.ok()) {
        file.setValue(kSuccess, time);
    } else {
        file.setValue(kFailure, time);
        file.setValue(kReason, outcome.message());
    }
    // sync writes now, so status() reports this write's error and not one found later when the
    // object is destroyed.
    file.sync();
    if (file.status() != QSettings::NoError)
        return Status::failure(
            QStringLiteral("The file %1 could not be written.").arg(file.fileName()));
    return Status::success();
}

QString nightlyBackupNote(const NightlyStamp& stamp, const QDateTime& now) {
    const QString look = QStringLiteral(" (systemctl --user status quorvel-backup)");
    // A failure counts only when no success was ever recorded or it is newer than the last
    // success.
    const bool failedLast = stamp.lastFailure.isValid() &&
                            (!stamp.lastSuccess.isValid() || stamp.lastFailure > stamp.lastSuccess);
    if (failedLast)
        return QStringLiteral("The nightly backup failed on %1: %2")
                   .arg(shown(stamp.lastFailure), stamp.failure) +
               look;
    // Overdue once more than kNightlyIntervalSeconds have passed: a success 25 hours before now
    // gives 90000 > 86400 and a note. With neither time valid, nothing is shown.
    if (stamp.lastSuccess.isValid() && stamp.lastSuccess.secsTo(now) > kNightlyIntervalSeconds)
        return QStringLiteral("The last nightly backup was made on %1.")
                   .arg(shown(stamp.lastSuccess)) +
               look;
    return {};
}
