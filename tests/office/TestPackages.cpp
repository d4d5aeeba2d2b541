/*
 * Builds the packages and change rows that the office's tests send to the server, and turns them
 * into bytes. Every change row starts from one helper that fixes the time, the user and the table,
 * and sets the transaction id equal to the sequence number. snapshot and changes take the
 * manifest's sequence range and per-table row counts from the rows they hold. chained reads a
 * package's bytes back and hashes its rows, in order, onto a previous head.
 */
#include "TestPackages.h"

#include "data/ChainHash.h"
#include "sync/ChainedRow.h"

#include <QJsonArray>
#include <QJsonObject>

namespace testpackages {

namespace {

// The version and creation time are fixed, so two packages built with the same arguments differ
// only in their rows.
quorvel::sync::Manifest manifest(const QString& kind, const QString& identity, int generation) {
    quorvel::sync::Manifest m;
    m.kind = kind;
    m.identity = identity;
    m.generation = generation;
    m.programVersion = QStringLiteral("0.1");
    m.createdAt = QStringLiteral("2026-12-17T08:00:00.000Z");
    return m;
}

QJsonObject job(qint64 id, const QString& order) {
    return {{"ID", id}, {"Jobbordre", order}, {"IsDateJob", 1}, {"ForfDato", "2026-12-01"}};
}

// txId equals seq, so each change stands as its own transaction; rowKey is the ID as text, e.g. id
// 7 gives "7".
ChangeRow row(qint64 seq, const QString& op, qint64 id) {
    ChangeRow change;
    change.seq = seq;
    change.at = QStringLiteral("2026-12-17T07:00:00.000Z");
    change.user = QStringLiteral("Chief");
    change.txId = seq;
    change.table = QStringLiteral("Jobber");
    change.rowKey = QString::number(id);
    change.op = op;
    return change;
}

} // namespace

// The range is the single sequence lastSeq. The jobs get consecutive IDs: 3 jobs from firstId 5
// give IDs 5, 6 and 7, named "Job 5" to "Job 7", and a Jobber count of 3.
Package snapshot(const QString& identity, int generation, qint64 lastSeq, int jobs, int firstId) {
    Package package;
    package.manifest = manifest(QStringLiteral("snapshot"), identity, generation);
    package.manifest.firstSeq = package.manifest.lastSeq = lastSeq;
    quorvel::sync::TableRows rows{
        QStringLiteral("Jobber"), {"ID", "Jobbordre", "IsDateJob", "ForfDato"}, {}};
    for (int i = 0; i < jobs; ++i)
        rows.rows.push_back(QJsonArray{firstId + i, QStringLiteral("Job %1").arg(firstId + i), 1,
                                       QStringLiteral("2026-12-01")});
    package.tables.push_back(rows);
    package.manifest.rowCounts[QStringLiteral("Jobber")] = jobs;
    return package;
}

// The range runs from the first row's seq to the last row's, so rows must be non-empty and in
// sequence order. A mark row is counted under an empty table name.
Package changes(const QString& identity, int generation, std::vector<ChangeRow> rows) {
    Package package;
    package.manifest = manifest(QStringLiteral("changes"), identity, generation);
    package.manifest.firstSeq = rows.front().seq;
    package.manifest.lastSeq = rows.back().seq;
    for (const ChangeRow& change : rows)
        package.manifest.rowCounts[change.table] += 1;
    package.changes = std::move(rows);
    return package;
}

ChangeRow insertJob(qint64 seq, qint64 id, const QString& order) {
    ChangeRow change = row(seq, QStringLiteral("insert"), id);
    change.after = job(id, order);
    return change;
}

ChangeRow updateJob(qint64 seq, qint64 id, const QString& before, const QString& after) {
    ChangeRow change = row(seq, QStringLiteral("update"), id);
    change.before = QJsonObject{{"Jobbordre", before}};
    change.after = QJsonObject{{"Jobbordre", after}};
    return change;
}

ChangeRow deleteJob(qint64 seq, qint64 id, const QString& order) {
    ChangeRow change = row(seq, QStringLiteral("delete"), id);
    change.before = job(id, order);
    return change;
}

// id 0 only feeds the shared helper; a mark belongs to no table or row once both are cleared.
ChangeRow mark(qint64 seq) {
    ChangeRow change = row(seq, QStringLiteral("mark"), 0);
    change.table.clear();
    change.rowKey.clear();
    change.after = QJsonObject{{"event", "backup restored"}};
    return change;
}

// Seq and ID rise together: firstSeq 20, count 3 and firstId 100 give seqs 20 to 22 for IDs 100 to
// 102.
std::vector<ChangeRow> insertedJobs(qint64 firstSeq, int count, qint64 firstId) {
    std::vector<ChangeRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(
            insertJob(firstSeq + i, firstId + i, QStringLiteral("Job %1").arg(firstId + i)));
    return rows;
}

QByteArray bytesOf(const Package& package) {
    Result<QByteArray> bytes = quorvel::sync::writePackage(package);
    return bytes ? *bytes : QByteArray();
}

Package chained(Package package, const std::optional<QByteArray>& previous) {
    // Read back, so that the rows hash the images the package holds.
    const Result<Package> sent = quorvel::sync::readPackage(bytesOf(package));
    // When the bytes do not read back, the package is returned without a chain head.
    if (!sent)
        return package;
    // Each row hashes onto the head before it. With no rows the head stays `previous`, and an
    // absent head is written as an empty string.
    std::optional<QByteArray> head = previous;
    for (const ChangeRow& row : sent->changes)
        head = journal::chainHash(head, quorvel::sync::chainedRow(row));
    package.manifest.chainHead = QString::fromUtf8(head.value_or(QByteArray()));
    return package;
}

} // namespace testpackages
