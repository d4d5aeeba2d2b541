#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Scratch files and folders that a backup, a restore or an import makes in the data folder
// carry the process id of their run, so that a later run tells what a killed run left
// behind from what a live one still holds.
namespace runscratch {

// A template for QTemporaryDir or QTemporaryFile: `prefix`, this process's id, "-XXXXXX",
// then `suffix` (".quorvel-restore-" gives ".quorvel-restore-4711-XXXXXX").
QString pattern(const QString& prefix, const QString& suffix = {});

// Removes from `folder` what runs that are over left there: ".quorvel-backup-*" and
// ".quorvel-restore-*" folders and "*.part" files with their journals. A name that carries
// the id of a running process is left alone; one without an id (written before ids were
// added) only when it was last changed more than a day before `now`. Answers the names
// removed.
QStringList removeLeftovers(const QString& folder,
                            const QDateTime& now = QDateTime::currentDateTime());

} // namespace runscratch
