#pragma once

#include <QSqlDatabase>
#include <QtGlobal>
#include <optional>

namespace sql {

// Which register a connection reads, and how far it has changed, told without a
// statement: for caches of what was read from it. Two equal versions mean the same
// connection to the same file with no change in between; a change by this connection or
// another, a reopened connection or a file put in the place of the old (a restore) each
// give another version.
struct DataVersion {
    quintptr connection = 0;
    quint32 changes = 0; // SQLite's data version of the main database
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modifiedNs = 0;

    bool operator==(const DataVersion&) const = default;
};

// Nothing when the connection is not open or the file cannot be looked at; a cache then
// keeps nothing. Changes by other connections show once this one has read since.
std::optional<DataVersion> dataVersion(const QSqlDatabase& db);

} // namespace sql
