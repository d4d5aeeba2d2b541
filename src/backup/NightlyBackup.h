#pragma once

#include "data/Status.h"

#include <QDateTime>
#include <QString>

// What the nightly backup (the systemd user timer) last did, kept in a small file in the
// data folder that only the backup tool writes.
struct NightlyStamp {
    QDateTime lastSuccess; // invalid: none yet
    QDateTime lastFailure; // invalid: none yet
    QString failure;       // the reason of the last failure
};

// The timer runs daily; a last backup older than this is overdue.
constexpr qint64 kNightlyIntervalSeconds = 24 * 60 * 60;

QString nightlyStampFile(const QString& dataFolder); // QuorvelBackup.stamp

// Whether the user switched the timer on: enabling it links the unit into the user's
// timers.target.wants, so a look at the file answers without asking systemd.
bool nightlyTimerEnabled();

// A stamp with neither time set when there is no file: nightly backups are not in use.
NightlyStamp readNightlyStamp(const QString& dataFolder);

// Notes one run: its time and, when it failed, why. Written whole or not at all.
Status recordNightlyRun(const QString& dataFolder, const QDateTime& when, const Status& outcome);

// The status bar's line at start: empty when nightly backups are not in use or the last
// one is recent; else what went wrong and where to look.
QString nightlyBackupNote(const NightlyStamp& stamp, const QDateTime& now);
