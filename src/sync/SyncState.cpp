/*
 * Keeps what the office acknowledged, per register identity and generation, in a JSON file in the
 * data folder. readEntries loads its "acknowledged" array. acknowledgedSeq takes the Seq from the
 * first entry that matches. recordAcknowledged drops matching entries, appends the new one and
 * writes the whole file again through QSaveFile.
 */
#include "sync/SyncState.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace quorvel::sync {

namespace {

// {"acknowledged": [{"identity": ..., "generation": g, "lastSeq": s}, ...]}
Result<QJsonArray> readEntries(const QString& dataFolder) {
    QFile file(syncStateFile(dataFolder));
    // No file yet means no acknowledgements, not an error.
    if (!file.exists())
        return QJsonArray();
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(
            QStringLiteral("%1 cannot be read: %2")
                .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    // Unparseable content gives an empty object, whose "acknowledged" is not an array, so it is
    // reported as damaged.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonValue entries = document.object().value(QLatin1String("acknowledged"));
    if (!entries.isArray())
        return Status::failure(QStringLiteral("%1 is damaged; remove it, and the next send"
                                              " asks the office what it holds.")
                                   .arg(QDir::toNativeSeparators(file.fileName())));
    return entries.toArray();
}

// Both identity and generation must match; an entry without a generation reads as 0.
bool sameRegister(const QJsonObject& entry, const QString& identity, int generation) {
    return entry.value(QLatin1String("identity")).toString() == identity &&
           entry.value(QLatin1String("generation")).toInt() == generation;
}

} // namespace

QString syncStateFile(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("Quorvel.sync.json"));
}

Result<std::optional<qint64>> acknowledgedSeq(const QString& dataFolder, const QString& identity,
                                              int generation) {
    const Result<QJsonArray> entries = readEntries(dataFolder);
    if (!entries)
        return entries.status();
    for (const QJsonValue& entry : *entries)
        if (sameRegister(entry.toObject(), identity, generation))
            return std::optional<qint64>(
                entry.toObject().value(QLatin1String("lastSeq")).toInteger());
    return std::optional<qint64>();
}

Status recordAcknowledged(const QString& dataFolder, const QString& identity, int generation,
                          qint64 lastSeq) {
    const Result<QJsonArray> read = readEntries(dataFolder);
    if (!read)
        return read.status();
    // Other registers' entries keep their order; every match is dropped and the new entry goes
    // last, so duplicates collapse into one.
    QJsonArray entries;
    for (const QJsonValue& entry : *read)
        if (!sameRegister(entry.toObject(), identity, generation))
            entries.append(entry);
    entries.append(
        QJsonObject{{"identity", identity}, {"generation", generation}, {"lastSeq", lastSeq}});
    // QSaveFile replaces the file only on commit, so a failed or short write leaves the old file
    // as it was.
    QSaveFile file(syncStateFile(dataFolder));
    const QByteArray bytes = QJsonDocument(QJsonObject{{"acknowledged", entries}}).toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Status::failure(
            QStringLiteral("%1 cannot be written: %2")
                .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    return Status::success();
}

} // namespace quorvel::sync
