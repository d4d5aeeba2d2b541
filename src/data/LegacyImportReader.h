#pragma once

#include "data/Status.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

// Column types of an Access (Jet) table, as far as the importer tells them apart.
enum class LegacyType {
    Boolean,
    Byte,
    Integer,     // 16-bit
    LongInteger, // 32-bit
    Single,
    Double,
    Currency,
    Decimal,
    DateTime,
    Text,
    Memo,
    ReplicationId,
    Binary,
    Unsupported, // OLE objects, attachments: nothing of ours stores them
};

struct LegacyColumn {
    QString name;
    LegacyType type = LegacyType::Unsupported;
    // An AutoNumber column, primary key or not: it becomes the table's auto-numbered key,
    // so rows added later get an id.
    bool autoNumber = false;
};

struct LegacyTable {
    QString name;
    QList<LegacyColumn> columns;
    qint64 rowCount = 0;       // as the table's header counts them
    qint64 lastAutoNumber = 0; // the last AutoNumber handed out, deleted rows included
};

// Reads the tables of an Access database (.mdb) through libmdb. The file is opened
// read-only and never written. Values come as QVariant: NULL as an invalid QVariant,
// yes/no as 0 or 1, whole and floating numbers as numbers, binary data as QByteArray,
// and everything else as UTF-8 text in a QByteArray (handed on to SQLite without a
// round trip through QString): text, memo, currency and decimal figures, replication
// ids, and dates as ISO text, "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" when a time of day
// is stored.
class LegacyMdbReader {
public:
    LegacyMdbReader();
    ~LegacyMdbReader();
    LegacyMdbReader(const LegacyMdbReader&) = delete;
    LegacyMdbReader& operator=(const LegacyMdbReader&) = delete;

    // Fails with a sentence naming the file when it is missing, unreadable, not an
    // Access database, or damaged.
    Status open(const QString& path);

    QStringList tableNames() const; // the user tables, system tables left out
    Status describe(const QString& table, LegacyTable* out) const;

    // Hands every row of `table` to `row`, values in column order; stops at the first
    // failure `row` returns. Fails when fewer rows can be read than the table counts.
    using RowSink = std::function<Status(const QVariantList& values)>;
    Status readRows(const LegacyTable& table, const RowSink& row) const;

private:
    struct Handle;
    std::unique_ptr<Handle> d;
    QString m_path;
};
