#pragma once

#include "data/Result.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A package of the register's changes for the office: one archive of the backup format
// holding manifest.json and either changes.jsonl (journal rows) or snapshot.jsonl (every row
// of every journaled table, or a part of them).
namespace quorvel::sync {

// The most a package may hold compressed, so that one package is one affordable attempt
// on a satellite link; only one transaction that alone is larger goes over it.
inline constexpr qint64 kMaxPackageBytes = 1024 * 1024;

inline constexpr char kChangesKind[] = "changes";
inline constexpr char kSnapshotKind[] = "snapshot";

struct Manifest {
    int format = 1;
    QString kind; // kChangesKind or kSnapshotKind
    QString identity;
    int generation = 0;
    // Changes: the Seq range of the rows. Snapshot: both the journal's last Seq when the
    // snapshot was taken (0 when it had none).
    qint64 firstSeq = 0, lastSeq = 0;
    int part = 1, parts = 1;
    QString chainHead;
    QString programVersion;
    QMap<QString, qint64> rowCounts;
    QString createdAt; // UTC, ISO 8601 with milliseconds
};

// One row of the change journal (Endringslogg).
struct ChangeRow {
    qint64 seq = 0;
    QString at, user;
    qint64 txId = 0;
    QString table, rowKey, op;
    std::optional<QJsonObject> before, after;
    // The same two as JSON text byte for byte, as the ship's journal holds them and its
    // chain hashed them (null: none). Written into the package as they stand; a row made
    // without them is written from the objects.
    QByteArray beforeText, afterText;
};

// The rows of one table in a snapshot: values in column order (text, number or null;
// bytes as {"base64": ...}).
struct TableRows {
    QString table;
    QStringList columns;
    std::vector<QJsonArray> rows;
};

struct Package {
    Manifest manifest;
    std::vector<ChangeRow> changes; // a changes package
    std::vector<TableRows> tables;  // a snapshot
};

Result<QByteArray> writePackage(const Package& package);

// Checks everything it can without a database: the archive intact and holding the two
// files, the manifest complete, its counts agreeing with the rows, Seq contiguous and
// increasing within firstSeq..lastSeq, the tables among the register's journaled tables.
// The reason names what is wrong.
Result<Package> readPackage(const QByteArray& bytes);

// The office's answer to a package, over HTTP or as an acknowledgement file.
inline constexpr char kAckStored[] = "stored";
inline constexpr char kAckGap[] = "gap";
inline constexpr char kAckRefused[] = "refused";

struct Ack {
    QString status; // kAckStored, kAckGap or kAckRefused
    QString identity;
    int generation = 0;
    qint64 lastSeq = 0;
    qint64 needSeq = 0; // a gap: the Seq the office needs next
    QString reason;
};

QByteArray ackToJson(const Ack& ack);
Result<Ack> ackFromJson(const QByteArray& json);

} // namespace quorvel::sync
