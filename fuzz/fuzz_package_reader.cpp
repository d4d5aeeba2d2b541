// Feeds arbitrary bytes to the office package reader. A crash, a sanitizer report, or a
// package the reader accepts that does not write back into one it reads the same, is a
// finding. `fuzz_package_reader --write-seeds=DIR` writes a changes package and a snapshot
// package into DIR for the corpus and exits.

#include "backup/TBackupFile.h"
#include "sync/Package.h"
#include "sync/PackageJson.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace quorvel::sync;

namespace {

// Flattens a package into the bytes of its manifest, changes and snapshot files, so two packages
// are compared by what they would write.
QByteArray content(const Package& package) {
    return packagejson::manifestFile(package.manifest) + packagejson::changesFile(package.changes) +
           packagejson::snapshotFile(package.tables);
}

// The seed manifests differ only in kind and sequence range.
Manifest seedManifest(const char* kind, qint64 first, qint64 last) {
    Manifest m;
    m.kind = QLatin1String(kind);
    m.identity = QStringLiteral("seed-identity");
    m.generation = 1;
    m.firstSeq = first;
    m.lastSeq = last;
    m.programVersion = QStringLiteral("0.1");
    m.createdAt = QStringLiteral("2026-03-15T10:00:00.000Z");
    return m;
}

void writeSeeds(const QString& folder) {
    Package changes;
    changes.manifest = seedManifest(kChangesKind, 5, 7);
    // Three rows numbered 5 to 7 to match the manifest's range: an insert with no before image, an
    // update with both images, and a mark row with an empty table name and a null key.
    changes.changes = {{5, "2026-03-15T10:00:00.000Z", "kari", 3, "HovedComp", "601", "insert",
                        std::nullopt, QJsonObject{{"CompNr", 601}, {"Navnet", "Main engine"}}},
                       {6, "2026-03-15T10:00:00.000Z", "kari", 3, "Jobber", "12", "update",
                        QJsonObject{{"Beskrivelse", "a"}}, QJsonObject{{"Beskrivelse", "b"}}},
                       {7, "2026-03-15T10:00:01.000Z", "", 4, "", QString(), "mark", std::nullopt,
                        QJsonObject{{"event", "restore"}}}};
    // The mark row is counted under the empty table name.
    changes.manifest.rowCounts = {{"HovedComp", 1}, {"Jobber", 1}, {"", 1}};
    Package snapshot;
    snapshot.manifest = seedManifest(kSnapshotKind, 7, 7);
    TableRows table{"HovedComp", {"ID", "CompNr", "Navnet", "Bilde"}, {}};
    table.rows.push_back({1, 601, "Main engine", QJsonObject{{"base64", "AAE="}}});
    // The two rows mix value types across the columns: integer, fractional, null, object and
    // string.
    table.rows.push_back({2, 602.5, QJsonValue::Null, "x"});
    snapshot.tables = {table};
    snapshot.manifest.rowCounts = {{"HovedComp", 2}};
    // The same packages with their pieces stored as they are, so that mutations reach the
    // JSON and the checks behind the archive's checksums.
    for (const auto& [name, package] :
         {std::pair{"changes-stored.pkg", changes}, {"snapshot-stored.pkg", snapshot}}) {
        // The manifest and rows go into temporary files in the seed folder, are archived
        // uncompressed without a file-ID list, and are then deleted, so only the .pkg file is
        // left.
        const QDir dir(folder);
        const QString manifest = dir.filePath(QStringLiteral("manifest.json"));
        // A package without changes is written as a snapshot.
        const QString rows =
            dir.filePath(package.changes.empty() ? QStringLiteral("snapshot.jsonl")
                                                 : QStringLiteral("changes.jsonl"));
        QFile m(manifest), r(rows);
        // Any failure while writing seeds aborts, since a seed corpus written only in part would
        // go unnoticed.
        if (!m.open(QIODevice::WriteOnly) || !r.open(QIODevice::WriteOnly))
            std::abort();
        m.write(packagejson::manifestFile(package.manifest));
        r.write(package.changes.empty() ? packagejson::snapshotFile(package.tables)
                                        : packagejson::changesFile(package.changes));
        m.close();
        r.close();
        quorvel::backup::TBackupFile archive;
        archive.CompressionLevel = quorvel::backup::TCompressionLevel::clNone;
        archive.SaveFileID = false;
        archive.MaxSize = 0;
        if (!archive.Backup({manifest.toStdString(), rows.toStdString()},
                            dir.filePath(QLatin1String(name)).toStdString()))
            std::abort();
        QFile::remove(manifest);
        QFile::remove(rows);
    }
    for (const auto& [name, package] :
         {std::pair{"changes.pkg", changes}, {"snapshot.pkg", snapshot}}) {
        // The same two packages, this time written by writePackage itself.
        const Result<QByteArray> bytes = writePackage(package);
        QFile file(QDir(folder).filePath(QLatin1String(name)));
        // A short write counts as a failure as well.
        if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
            std::abort();
    }
}

} // namespace

// Before fuzzing starts, an argument with the --write-seeds= prefix writes the seeds into the
// folder after the prefix and exits with 0. Without it, the arguments are left as they were.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    constexpr const char* kOption = "--write-seeds=";
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], kOption, std::strlen(kOption)) == 0) {
            writeSeeds(QString::fromLocal8Bit((*argv)[i] + std::strlen(kOption)));
            std::exit(0);
        }
    }
    return 0;
}

// Inputs the reader refuses are ignored. Anything it accepts must write again, and the written
// bytes must read back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Result<Package> read =
        readPackage(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!read)
        return 0;
    const Result<QByteArray> again = writePackage(*read);
    if (!again)
        std::abort();
    const Result<Package> reread = readPackage(*again);
    // Contents are compared rather than the input bytes, because an arbitrary input that reads
    // well need not be the exact bytes writePackage makes.
    if (!reread || content(*reread) != content(*read))
        std::abort();
    return 0;
}
