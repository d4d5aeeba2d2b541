/*
 * Builds the packages that bring an office level with this register. pendingPackages reads inside
 * one SQL transaction: from the last Seq and what the office acknowledged, it chooses journal
 * rows, a snapshot, or rows followed by a snapshot. addChanges and addSnapshot fill Package
 * objects while a PackedSize holds a bound on the growing rows' file, and close a package before
 * that bound would pass kRowsLimit. finished serializes each package, and both append to the
 * shared `out` vector in the order the packages are applied.
 */
#include "sync/PendingPackages.h"

#include "data/Journal.h"
#include "data/Sql.h"
#include "sync/PackageJson.h"
#include "sync/PackedSize.h"
#include "sync/RegisterReads.h"

#include <QDateTime>

namespace quorvel::sync {

namespace {

// The archive around the rows' file: its header, the two entries and the manifest, which
// with a count for each table stays well below this.
constexpr qint64 kArchiveReserve = 4096;
// The room left for the rows' file once the archive reserve is taken off; the packers compare
// PackedSize::bound against it, never the package's whole size.
constexpr qint64 kRowsLimit = kMaxPackageBytes - kArchiveReserve;

// Only the register's identity, generation, program version and a UTC creation time with
// milliseconds are set here; the caller fills in the Seq range, chain head, row counts and parts.
Manifest manifestFor(const journal::RegisterIdentity& identity, const char* kind) {
    Manifest m;
    m.kind = QLatin1String(kind);
    m.identity = identity.identity;
    m.generation = identity.generation;
    m.programVersion = QStringLiteral(QUORVEL_VERSION);
    m.createdAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    return m;
}

// writePackage reads the package before its manifest is moved out; a failed write passes its
// status up with no package.
Result<OutgoingPackage> finished(Package package, qint64 rows) {
    Result<QByteArray> bytes = writePackage(package);
    if (!bytes)
        return bytes.status();
    return OutgoingPackage{std::move(package.manifest), rows, std::move(*bytes)};
}

// Journal rows into packages of whole transactions.
Status addChanges(const QSqlDatabase& db, const journal::RegisterIdentity& identity,
                  std::vector<ChangeRow> rows, std::vector<OutgoingPackage>& out) {
    Package package;
    package.manifest = manifestFor(identity, kChangesKind);
    PackedSize size;
    // An empty package is skipped, so the final call after the loop adds nothing when no rows
    // came. The Seq range comes from the first and last rows, which journalRows gives in Seq
    // order. After a package is out, package and size start fresh for the next transaction.
    const auto close = [&]() -> Status {
        if (package.changes.empty())
            return Status::success();
        package.manifest.firstSeq = package.changes.front().seq;
        package.manifest.lastSeq = package.changes.back().seq;
        const Result<QString> head = registerreads::chainHashAt(db, package.manifest.lastSeq);
        if (!head)
            return head.status();
        package.manifest.chainHead = *head;
        for (const ChangeRow& row : package.changes)
            ++package.manifest.rowCounts[row.table];
        const qint64 count = qint64(package.changes.size());
        Result<OutgoingPackage> made = finished(std::move(package), count);
        if (!made)
            return made.status();
        out.push_back(std::move(*made));
        package = Package{manifestFor(identity, kChangesKind), {}, {}};
        size = PackedSize();
        return Status::success();
    };
    // Rows of one transaction are consecutive, so each pass takes the run sharing rows[first].txId
    // and tries it whole on a copy of the size.
    for (size_t first = 0; first < rows.size();) {
        size_t end = first;
        PackedSize trial = size;
        while (end < rows.size() && rows[end].txId == rows[first].txId)
            trial.append(packagejson::changeLine(rows[end++]));
        // Only a package that already holds rows is closed; an empty one takes the transaction
        // however large. Example: package at 0.9 of the limit, the next transaction adds 0.2, so
        // the bound is 1.1 > limit: close, and `first` stays, so the same transaction is tried
        // again on the empty package.
        if (trial.bound() > kRowsLimit && !package.changes.empty()) {
            if (Status closed = close(); !closed)
                return closed;
            continue; // the transaction starts the next package
        }
        // The trial becomes the size only once the transaction is accepted, so a refused trial
        // leaves no trace.
        size = trial;
        for (size_t i = first; i < end; ++i)
            package.changes.push_back(std::move(rows[i]));
        first = end;
    }
    return close();
}

// The whole register at `lastSeq`, in parts of at most the limit. Every table is named in
// the part where its rows begin, empty ones too, and again in each further part its rows
// reach.
Status addSnapshot(const QSqlDatabase& db, const journal::RegisterIdentity& identity,
                   qint64 lastSeq, std::vector<OutgoingPackage>& out) {
    std::vector<Package> parts(1);
    PackedSize size;
    qint64 rows = 0;
    std::vector<qint64> partRows(1, 0);
    const Status read = registerreads::forEachTableRow(
        db,
        [&](const TableRows& table) {
            // A table's header line goes into the current part with no limit check; only rows can
            // open a new part.
            parts.back().tables.push_back(table);
            size.append(packagejson::tableHeaderLine(table));
        },
        [&](const QJsonArray& values) {
            // Rows always belong to the table whose header was pushed last.
            const QString& table = parts.back().tables.back().table;
            PackedSize trial = size;
            trial.append(packagejson::tableRowLine(table, values));
            // A part without rows yet takes the row even past the limit, so no part is left
            // without rows while a single large row still finds a home. A new part starts with the
            // table's header again, columns only, and its size counts that header before the row
            // is tried.
            if (trial.bound() > kRowsLimit && partRows.back() > 0) {
                TableRows header = parts.back().tables.back();
                header.rows.clear();
                parts.emplace_back();
                partRows.push_back(0);
                size = PackedSize();
                size.append(packagejson::tableHeaderLine(header));
                parts.back().tables.push_back(std::move(header));
                trial = size;
                trial.append(packagejson::tableRowLine(table, values));
            }
            size = trial;
            parts.back().tables.back().rows.push_back(values);
            ++partRows.back();
            ++rows;
        });
    if (!read)
        return read;
    // One chain head, at the snapshot's Seq, goes into every part.
    const Result<QString> head = registerreads::chainHashAt(db, lastSeq);
    if (!head)
        return head.status();
    // Example: three parts are numbered 1, 2, 3, each with parts = 3 and firstSeq = lastSeq = the
    // snapshot's Seq.
    const int count = int(parts.size());
    for (int index = 0; index < count; ++index) {
        Package& part = parts[size_t(index)];
        part.manifest = manifestFor(identity, kSnapshotKind);
        part.manifest.firstSeq = part.manifest.lastSeq = lastSeq;
        part.manifest.chainHead = *head;
        part.manifest.part = index + 1;
        part.manifest.parts = count;
        // With +=, a table named in a part but holding no rows still gets a count of 0.
        for (const TableRows& table : part.tables)
            part.manifest.rowCounts[table.table] += qint64(table.rows.size());
        Result<OutgoingPackage> made = finished(std::move(part), partRows[size_t(index)]);
        if (!made)
            return made.status();
        out.push_back(std::move(*made));
    }
    return Status::success();
}

} // namespace

Result<std::vector<OutgoingPackage>> pendingPackages(QSqlDatabase db,
                                                     std::optional<qint64> acknowledged) {
    std::vector<OutgoingPackage> out;
    const Status status = sql::inTransaction(db, [&]() -> Status {
        const journal::RegisterIdentity identity = journal::identityOf(db);
        // Generation 0 means the register keeps no journal, so nothing can be sent.
        if (identity.generation == 0)
            return Status::failure(QStringLiteral("The register has no change journal."));
        const Result<qint64> last = registerreads::lastSeq(db);
        if (!last.ok())
            return last.status();
        // An office that claims more than the journal holds has another history: start it
        // again from the whole register.
        if (acknowledged && *acknowledged > *last)
            acknowledged.reset();
        // An office already level gets nothing, and `out` stays empty.
        if (acknowledged && *acknowledged == *last)
            return Status::success();
        qint64 changesEnd = *last;
        bool snapshot = !acknowledged;
        // Example: acknowledged 100, last 180, a mark at 150: journal rows 101 to 149 go first,
        // then a snapshot at 180. With no mark, rows 101 to 180 go and no snapshot.
        if (acknowledged) {
            const Result<std::optional<qint64>> mark =
                registerreads::firstMarkAfter(db, *acknowledged);
            if (!mark)
                return mark.status();
            if (mark->has_value()) {
                snapshot = true;
                changesEnd = **mark - 1;
            }
            Result<std::vector<ChangeRow>> rows =
                registerreads::journalRows(db, *acknowledged, changesEnd);
            if (!rows)
                return rows.status();
            if (Status added = addChanges(db, identity, std::move(*rows), out); !added)
                return added;
        }
        // A snapshot is always taken at the last Seq, after any change packages.
        return snapshot ? addSnapshot(db, identity, *last, out) : Status::success();
    });
    // On a failure the packages made so far are dropped and only the status returns.
    if (!status)
        return status;
    return out;
}

} // namespace quorvel::sync
