#include "backup/ArchiveVolumes.h"

#include "backup/ArchivePaths.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

fs::path pathOf(const QString& file) {
    return fs::path(QFile::encodeName(file).toStdString());
}

QString volumeOf(const QString& archive, int volume) {
    return QFile::decodeName(QByteArray::fromStdString(
        quorvel::backup::volumeFileName(pathOf(archive), volume).string()));
}

} // namespace

QStringList archiveVolumeFiles(const QString& archive) {
    QStringList files;
    if (!QFileInfo::exists(archive))
        return files;
    files << archive;
    for (int volume = 2; volume <= 999; ++volume) {
        const QString file = volumeOf(archive, volume);
        if (!QFileInfo::exists(file))
            break;
        files << file;
    }
    return files;
}

bool removeArchiveFiles(const QString& archive) {
    bool removed = true;
    for (const QString& file : archiveVolumeFiles(archive))
        removed = QFile::remove(file) && removed;
    return removed;
}

bool moveArchiveFiles(const QString& from, const QString& to, QString* error) {
    const QStringList files = archiveVolumeFiles(from);
    if (files.isEmpty()) {
        *error = QStringLiteral("The archive \"%1\" was not written.").arg(from);
        return false;
    }
    const QStringList old = archiveVolumeFiles(to);
    for (qsizetype volume = files.size() + 1; volume <= old.size(); ++volume)
        QFile::remove(volumeOf(to, int(volume)));
    std::error_code code;
    for (qsizetype volume = files.size(); volume >= 1; --volume) {
        const QString target = volume == 1 ? to : volumeOf(to, int(volume));
        fs::rename(pathOf(files[volume - 1]), pathOf(target), code);
        if (code) {
            *error = QStringLiteral("\"%1\" cannot be renamed to \"%2\": %3")
                         .arg(files[volume - 1], target, QString::fromStdString(code.message()));
            return false;
        }
    }
    return true;
}
