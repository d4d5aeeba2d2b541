/*
 * Tells what a killed run left behind from what a live run still holds, by the process id in each
 * name. removeLeftovers lists the folder and asks isLeftover about each entry, which matches the
 * name against the folder or the file pattern. An entry whose id belongs to no running process is
 * removed, and so is one without an id that is more than a day old.
 */
#include "data/RunScratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>

namespace runscratch {

namespace {

// A run's scratch folder or file: the id of its process (absent in older names), then six
// random letters or digits.
const QRegularExpression& scratchName(bool folder) {
    static const QRegularExpression folders(
        QStringLiteral("^\\.quorvel-(?:backup|restore)-(?:(\\d+)-)?[A-Za-z0-9]{6}$"));
    static const QRegularExpression files(
        QStringLiteral("^.+\\.(?:(\\d+)-)?[A-Za-z0-9]{6}\\.part(?:-wal|-shm|-journal)?$"));
    return folder ? folders : files;
}

bool processRuns(qint64 pid) {
    // Signal 0 only asks whether the process exists; EPERM means it does, under another user.
    return pid == QCoreApplication::applicationPid() || ::kill(pid_t(pid), 0) == 0 ||
           errno == EPERM;
}

bool isLeftover(const QFileInfo& entry, const QDateTime& now) {
    const QRegularExpressionMatch match = scratchName(entry.isDir()).match(entry.fileName());
    if (!match.hasMatch())
        return false;
    // No id was captured, so the name is old-style and is judged by age: more than 86400 seconds
    // since it was last changed.
    if (match.capturedLength(1) == 0)
        return entry.lastModified().secsTo(now) > 24 * 60 * 60;
    bool number = false;
    const qint64 pid = match.captured(1).toLongLong(&number);
    // A captured id that does not convert to a number (too many digits) or is zero is never taken
    // for a leftover.
    return number && pid > 0 && !processRuns(pid);
}

} // namespace

QString pattern(const QString& prefix, const QString& suffix) {
    return prefix + QString::number(QCoreApplication::applicationPid()) +
           QStringLiteral("-XXXXXX") + suffix;
}

QStringList removeLeftovers(const QString& folder, const QDateTime& now) {
    QStringList removed;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!isLeftover(entry, now))
            continue;
        // A failed removal is passed over without error, and the name is left out of the answer.
        const bool gone = entry.isDir() ? QDir(entry.filePath()).removeRecursively()
                                        : QFile::remove(entry.filePath());
        if (gone)
            removed << entry.fileName();
    }
    return removed;
}

} // namespace runscratch
