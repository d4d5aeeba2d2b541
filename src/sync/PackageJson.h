#pragma once

#include "sync/Package.h"

#include <QByteArray>
#include <QJsonObject>

// The JSON of a package's files, written one object to a line.
namespace quorvel::sync::packagejson {

inline constexpr char kManifestFile[] = "manifest.json";
inline constexpr char kChangesFile[] = "changes.jsonl";
inline constexpr char kSnapshotFile[] = "snapshot.jsonl";

QByteArray manifestFile(const Manifest& manifest);
QByteArray changeLine(const ChangeRow& row);
QByteArray tableHeaderLine(const TableRows& table);
QByteArray tableRowLine(const QString& table, const QJsonArray& values);

QByteArray changesFile(const std::vector<ChangeRow>& rows);
QByteArray snapshotFile(const std::vector<TableRows>& tables);

} // namespace quorvel::sync::packagejson
