/*
 * Lets callers that hold Qt file names use the path-based archive file functions of
 * quorvel::backup. Each wrapper turns the QString into a filesystem path, calls the backup
 * function with a std::string for the reason, and passes that reason back as a QString only when
 * the call fails.
 */
#include "backup/ArchiveVolumes.h"

#include "backup/ArchiveFiles.h"

#include <QFile>

namespace {

namespace fs = std::filesystem;
namespace backup = quorvel::backup;

// QFile::encodeName gives the same bytes Qt itself would pass to the system for this name.
fs::path pathOf(const QString& file) {
    return fs::path(QFile::encodeName(file).toStdString());
}

QString nameOf(const fs::path& file) {
    return QFile::decodeName(QByteArray::fromStdString(file.string()));
}

// Fills `error` only on failure and only when it was given, then returns `done` unchanged so each
// wrapper can return it directly.
bool answer(bool done, const std::string& reason, QString* error) {
    if (!done && error)
        *error = QString::fromStdString(reason);
    return done;
}

} // namespace

bool removeArchiveFiles(const QString& archive, QString* error) {
    std::string reason;
    return answer(backup::removeArchiveFiles(pathOf(archive), &reason), reason, error);
}

ArchiveReservation reserveArchiveName(const QString& archive, QString* error) {
    std::string reason;
    backup::ReservedArchive reserved = backup::reserveArchiveName(pathOf(archive), &reason);
    // Success is judged by a non-empty reserved path, so the returned flag is not needed here.
    answer(!reserved.path().empty(), reason, error);
    const QString name = reserved.path().empty() ? QString() : nameOf(reserved.path());
    // The reservation is moved into the result so that it lives on with the caller.
    return {std::move(reserved), name};
}

bool commitArchive(const QString& written, const QString& archive, QString* error) {
    std::string reason;
    return answer(backup::commitArchive(pathOf(written), pathOf(archive), &reason), reason, error);
}
