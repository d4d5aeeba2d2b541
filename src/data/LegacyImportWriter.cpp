/*
 * Writes imported Access tables into a new SQLite file over one connection held inside a single
 * transaction. begin opens the file, turns the journal off and starts the transaction. For each
 * table, startTable creates the table and prepares an INSERT kept in m_insert, with per-column
 * blob flags in m_binary. insert runs that statement once per row, and createIndexes and
 * keepAutoNumberCounter add the schema's indexes and the counter. commit finalizes the INSERT and
 * commits, while the destructor finalizes and closes, dropping any transaction that was not
 * committed.
 */
#include "data/LegacyImportWriter.h"

#include "data/Schema.h"
#include "data/Sql.h"

#include <QByteArray>
#include <QStringList>
#include <sqlite3.h>

namespace {

// Whole-number columns keep a declared type that says so, so the schema upgrade can
// tell the whole-number links of older releases from text.
QString declaredType(const LegacyColumn& column) {
    // The AutoNumber flag wins over the column's type, and AUTOINCREMENT makes SQLite keep the
    // table's counter in sqlite_sequence, which keepAutoNumberCounter later raises.
    if (column.autoNumber)
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    switch (column.type) {
    case LegacyType::Boolean:
    // Yes/no values arrive from the reader as 0 or 1, so they share the whole-number type.
    case LegacyType::LongInteger:
        return QStringLiteral("INTEGER");
    case LegacyType::Integer:
        return QStringLiteral("SMALLINT");
    case LegacyType::Byte:
        return QStringLiteral("TINYINT");
    case LegacyType::Single:
    case LegacyType::Double:
        return QStringLiteral("REAL");
    case LegacyType::Currency:
    case LegacyType::Decimal:
        return QStringLiteral("NUMERIC");
    case LegacyType::Binary:
        return QStringLiteral("BLOB");
    default: // text, memo, ISO dates, replication ids
        return QStringLiteral("TEXT");
    }
}

// Binds values to their parameters in order. Bytes are UTF-8 text unless `binary` says
// the parameter is a blob. The values outlive the statement's run, so SQLite need not
// copy them.
int bind(sqlite3_stmt* statement, const QVariantList& values, const QList<bool>& binary = {}) {
    int rc = SQLITE_OK;
    for (int i = 0; i < values.size() && rc == SQLITE_OK; ++i) {
        const QVariant& value = values.at(i);
        const int parameter = i + 1;
        // An invalid QVariant, the reader's NULL, binds as SQL NULL whatever type it would
        // otherwise report.
        switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(statement, parameter);
            break;
        case QMetaType::QByteArray: {
            const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
            // Flags match values by index, and a value past the end of the flag list binds as
            // text. SQLITE_STATIC leaves the bytes in the QByteArray, so the caller's list must
            // stay alive until the step and reset are done.
            rc = i < binary.size() && binary.at(i)
                     ? sqlite3_bind_blob(statement, parameter, bytes.constData(), int(bytes.size()),
                                         SQLITE_STATIC)
                     : sqlite3_bind_text(statement, parameter, bytes.constData(), int(bytes.size()),
                                         SQLITE_STATIC);
            break;
        }
        case QMetaType::QString: {
            const QString& text = *static_cast<const QString*>(value.constData());
            // The length is in bytes of UTF-16, so "abc" passes 6.
            rc = sqlite3_bind_text16(statement, parameter, text.utf16(), int(text.size() * 2),
                                     SQLITE_STATIC);
            break;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(statement, parameter, value.toDouble());
            break;
        default:
            // Integers, bools and any other type left over are bound through toLongLong.
            rc = sqlite3_bind_int64(statement, parameter, value.toLongLong());
            break;
        }
    }
    return rc;
}

} // namespace

// Unfinalized statements keep sqlite3_close from closing the connection, so the pending INSERT is
// finalized first.
LegacyImportWriter::~LegacyImportWriter() {
    finishInsert();
    // Closing without a commit drops the open transaction.
    sqlite3_close(m_db);
}

Status LegacyImportWriter::failure() const {
    return Status::failure(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void LegacyImportWriter::finishInsert() {
    sqlite3_finalize(m_insert);
    m_insert = nullptr;
}

// A one-off statement: it is prepared, bound, stepped until it stops returning SQLITE_OK or a row,
// and finalized, with rows it returns ignored. A failed bind skips the steps, and only SQLITE_DONE
// counts as success.
Status LegacyImportWriter::run(const QString& statement, const QVariantList& values) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(m_db, statement.toUtf8().constData(), -1, &prepared, nullptr) !=
        SQLITE_OK)
        return failure();
    int rc = bind(prepared, values);
    while (rc == SQLITE_OK || rc == SQLITE_ROW)
        rc = sqlite3_step(prepared);
    sqlite3_finalize(prepared);
    return rc == SQLITE_DONE ? Status::success() : failure();
}

// A negative cache_size is counted in KiB, so -131072 asks for 128 MiB. BEGIN keeps every table
// and row in one transaction until commit.
Status LegacyImportWriter::begin(const QString& path) {
    // One thread uses the connection, so it needs no locking of its own.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return failure();
    // The scratch file is thrown away on any failure, so it needs no rollback journal;
    // the commit still syncs it to disk. The cache holds a large register whole.
    for (const char* statement :
         {"PRAGMA journal_mode=OFF", "PRAGMA cache_size=-131072", "BEGIN"}) {
        if (Status status = run(QLatin1String(statement)); !status)
            return status;
    }
    return Status::success();
}

Status LegacyImportWriter::commit() {
    finishInsert();
    return run(QStringLiteral("COMMIT"));
}

// Finalizing first keeps only one prepared INSERT at a time, and m_binary is rebuilt in the
// table's column order. For example, two columns give an INSERT ending in VALUES (?,?).
Status LegacyImportWriter::startTable(const LegacyTable& table) {
    finishInsert();
    QStringList definitions;
    QStringList names;
    m_binary.clear();
    for (const LegacyColumn& column : table.columns) {
        m_binary << (column.type == LegacyType::Binary);
        definitions << sql::quotedName(column.name) + QLatin1Char(' ') + declaredType(column);
        names << sql::quotedName(column.name);
    }
    const QString name = sql::quotedName(table.name);
    if (Status status = run(QStringLiteral("CREATE TABLE %1 (%2)")
                                .arg(name, definitions.join(QStringLiteral(", "))));
        !status)
        return status;
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(name, names.join(QLatin1Char(',')),
                 QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    if (sqlite3_prepare_v2(m_db, insert.toUtf8().constData(), -1, &m_insert, nullptr) != SQLITE_OK)
        return failure();
    return Status::success();
}

// The statement is reset after every step, failed ones included, so it can run again for the next
// row.
Status LegacyImportWriter::insert(const QVariantList& values) {
    int rc = bind(m_insert, values, m_binary);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(m_insert);
    sqlite3_reset(m_insert);
    return rc == SQLITE_DONE ? Status::success() : failure();
}

// An index from the schema's list is created only when its table and all of its columns exist
// here, with names compared case-insensitively. Definitions for tables or columns this .mdb lacks
// are skipped.
Status LegacyImportWriter::createIndexes(const LegacyTable& table) {
    const auto sameName = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    };
    for (const schema::IndexDefinition& index : schema::indexDefinitions()) {
        const QStringList columns = index.columns();
        const bool present =
            sameName(index.table, table.name) &&
            std::all_of(columns.begin(), columns.end(), [&](const QString& name) {
                return std::any_of(table.columns.begin(), table.columns.end(),
                                   [&](const LegacyColumn& c) { return sameName(c.name, name); });
            });
        if (!present)
            continue;
        if (Status status = run(index.createStatement()); !status)
            return status;
    }
    return Status::success();
}

// Raises SQLite's counter to the last AutoNumber Access handed out, so ids of deleted rows are not
// reused. For example, with rows up to id 100 and lastAutoNumber 120, seq becomes 120 and the next
// row gets 121. max() keeps a seq that is already higher.
Status LegacyImportWriter::keepAutoNumberCounter(const LegacyTable& table) {
    const bool autoNumbered = std::any_of(table.columns.begin(), table.columns.end(),
                                          [](const LegacyColumn& c) { return c.autoNumber; });
    if (!autoNumbered || table.lastAutoNumber <= 0)
        return Status::success();
    // An empty table has no counter row yet.
    if (Status status = run(QStringLiteral("INSERT INTO sqlite_sequence (name, seq)"
                                           " SELECT ?, 0 WHERE NOT EXISTS"
                                           " (SELECT 1 FROM sqlite_sequence WHERE name = ?)"),
                            {table.name, table.name});
        !status)
        return status;
    return run(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
               {table.lastAutoNumber, table.name});
}
