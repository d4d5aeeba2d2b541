/*
 * Packs a Package into archive bytes and unpacks such bytes back, using TBackupFile on files in a
 * QTemporaryDir that is removed when each call returns. writePackage writes the manifest and one
 * rows file, chosen as changes or snapshot by the manifest's kind, and archives both under the
 * root by file name. readPackage writes the bytes out, tests the archive and checks its listing
 * with rowsFileOf before anything is restored. It then parses the manifest and rows and requires
 * them to agree.
 */
#include "sync/Package.h"

#include "backup/TBackupFile.h"
#include "sync/PackageJson.h"
#include "sync/PackageParse.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

namespace quorvel::sync {

namespace {

using quorvel::backup::TArchiveEntryInfo;
using quorvel::backup::TBackupFile;

constexpr char kArchiveName[] = "package.bak";
// Inflated, a package holds at most this much: well above what 1 MiB of JSON lines
// compresses from, far below what a forged archive could make a reader write.
constexpr std::uint64_t kMaxInflatedBytes = 256ull * 1024 * 1024;

std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

Status writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return Status::failure(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return Status::success();
}

Result<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return file.readAll();
}

// The archive component reports through its error code; nothing may open a box here.
void quiet(TBackupFile& archive) {
    // Errors are swallowed here and read afterwards through ErrorCode. A request for another disk
    // is answered with continueWork false.
    archive.OnError = [](std::int32_t, const std::string&) {};
    archive.OnNeedDisk = [](std::uint16_t, bool& continueWork) { continueWork = false; };
    archive.SaveFileID = false;
    archive.SyncRestoredFiles = false;
    archive.MaxSize = 0;
}

Status damaged(const QString& what) {
    return Status::failure(QStringLiteral("The package is damaged: %1").arg(what));
}

QString archiveError(const TBackupFile& archive) {
    return QString::fromStdString(quorvel::backup::backupErrorText(archive.ErrorCode()));
}

// A stored name's file part, as a restore takes it.
std::string fileNameOf(const std::string& stored) {
    // Either slash separates: "a/b\c" gives "c", and a name with no slash is returned whole.
    const auto slash = stored.find_last_of("/\\");
    return slash == std::string::npos ? stored : stored.substr(slash + 1);
}

// Exactly the manifest and one file of rows, in this order, of a size worth reading.
Result<QString> rowsFileOf(const std::vector<TArchiveEntryInfo>& entries) {
    if (entries.size() != 2 || fileNameOf(entries[0].storedName) != packagejson::kManifestFile ||
        (fileNameOf(entries[1].storedName) != packagejson::kChangesFile &&
         fileNameOf(entries[1].storedName) != packagejson::kSnapshotFile)) {
        QStringList names;
        for (const TArchiveEntryInfo& entry : entries)
            names << QString::fromStdString(entry.storedName);
        return damaged(QStringLiteral("it holds \"%1\" instead of the manifest and its rows")
                           .arg(names.join(QStringLiteral("\", \""))));
    }
    // The listed sizes are checked before Restore, so an archive over the limit is never unpacked.
    if (entries[0].size + entries[1].size > kMaxInflatedBytes)
        return damaged(QStringLiteral("it unpacks to more than %1 bytes").arg(kMaxInflatedBytes));
    return QString::fromStdString(fileNameOf(entries[1].storedName));
}

} // namespace

Result<QByteArray> writePackage(const Package& package) {
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return Status::failure(
            QStringLiteral("No scratch folder for the package: %1").arg(scratch.errorString()));
    // Any kind other than the changes kind is written as a snapshot from package.tables.
    const bool changes = package.manifest.kind == QLatin1String(kChangesKind);
    const QDir dir(scratch.path());
    const QString manifest = dir.filePath(QLatin1String(packagejson::kManifestFile));
    const QString rows = dir.filePath(
        QLatin1String(changes ? packagejson::kChangesFile : packagejson::kSnapshotFile));
    if (Status status = writeFile(manifest, packagejson::manifestFile(package.manifest)); !status)
        return status;
    if (Status status = writeFile(rows, changes ? packagejson::changesFile(package.changes)
                                                : packagejson::snapshotFile(package.tables));
        !status)
        return status;

    TBackupFile archive;
    quiet(archive);
    archive.BackupTitle = "Quorvel package";
    // Stored under the root by their file names: the scratch folder means nothing ashore.
    archive.OnStoreFile = [](const std::string& file, std::string& stored) {
        stored = '/' + fileNameOf(file);
    };
    const QString path = dir.filePath(QLatin1String(kArchiveName));
    if (!archive.Backup({nativePath(manifest), nativePath(rows)}, nativePath(path)))
        return Status::failure(
            QStringLiteral("The package could not be written: %1").arg(archiveError(archive)));
    // The archive is read back while scratch still exists; its destructor removes the folder once
    // the call returns.
    return readFile(path);
}

Result<Package> readPackage(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return damaged(QStringLiteral("it is empty"));
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return Status::failure(
            QStringLiteral("No scratch folder for the package: %1").arg(scratch.errorString()));
    const QDir dir(scratch.path());
    const QString path = dir.filePath(QLatin1String(kArchiveName));
    // The bytes go to a file first because Test and Restore work on paths.
    if (Status status = writeFile(path, bytes); !status)
        return status;
    const QString target = dir.filePath(QStringLiteral("content"));
    if (!dir.mkdir(QStringLiteral("content")))
        return Status::failure(QStringLiteral("No scratch folder for the package: %1").arg(target));

    TBackupFile archive;
    quiet(archive);
    archive.Threads = 0;
    Result<QString> rowsFile = Status::failure(QString());
    try {
        std::vector<TArchiveEntryInfo> entries;
        // Test lists the entries without restoring, so the listing is judged before Restore writes
        // anything into content.
        if (!archive.Test(nativePath(path), &entries))
            return damaged(archiveError(archive));
        rowsFile = rowsFileOf(entries);
        if (!rowsFile)
            return rowsFile.status();
        if (!archive.Restore(nativePath(path), nativePath(target)))
            return damaged(archiveError(archive));
    } catch (const quorvel::backup::EBackupError& error) {
        return damaged(QString::fromStdString(error.what()));
    }

    const QDir content(target);
    const Result<QByteArray> manifestText =
        readFile(content.filePath(QLatin1String(packagejson::kManifestFile)));
    if (!manifestText)
        return manifestText.status();
    Result<Manifest> manifest = packageparse::manifest(*manifestText);
    if (!manifest)
        return manifest.status();
    // The rows file name decides the parser, and it must match the manifest's kind: a snapshot
    // file under a changes manifest is refused, and the other way round.
    const bool changes = *rowsFile == QLatin1String(packagejson::kChangesFile);
    if (changes != (manifest->kind == QLatin1String(kChangesKind)))
        return Status::failure(
            QStringLiteral("%1: a %2 package holding %3")
                .arg(QLatin1String(packagejson::kManifestFile), manifest->kind, *rowsFile));
    const Result<QByteArray> rowsText = readFile(content.filePath(*rowsFile));
    if (!rowsText)
        return rowsText.status();

    Package package;
    package.manifest = std::move(*manifest);
    if (changes) {
        Result<std::vector<ChangeRow>> rows = packageparse::changes(*rowsText);
        if (!rows)
            return rows.status();
        package.changes = std::move(*rows);
    } else {
        Result<std::vector<TableRows>> tables = packageparse::snapshot(*rowsText);
        if (!tables)
            return tables.status();
        package.tables = std::move(*tables);
    }
    // The parsed manifest and rows must pass packageparse::agreement before the package is
    // returned.
    if (Status agrees = packageparse::agreement(package); !agrees)
        return agrees;
    return package;
}

} // namespace quorvel::sync
