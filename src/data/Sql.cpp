/*
 * Wraps database access in two layers. exec, run, scalar, count and exists use Qt's SQL classes,
 * each building on the one before and turning a driver error into a failed Status. forEachRow and
 * forEachTextRow bypass the driver: they prepare, bind and step on SQLite's own connection and
 * hand the callback a RowReader per row. inTransaction brackets a callback between BEGIN and
 * COMMIT or ROLLBACK, and quotedName escapes identifiers.
 */
#include "data/Sql.h"

#include "data/SqliteHandle.h"

#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>
#include <vector>

namespace sql {

Status exec(QSqlQuery& query, const QString& text, const QVariantList& params) {
    // A closed connection refuses to prepare without giving a reason.
    if (!query.driver() || !query.driver()->isOpen())
        return Status::failure(QStringLiteral("The database is not open."));
    if (!query.prepare(text))
        return Status::failure(query.lastError().text());
    // Bound positionally in list order, so `params` must follow the order of the placeholders in
    // `text`.
    for (const QVariant& value : params)
        query.addBindValue(value);
    if (!query.exec())
        return Status::failure(query.lastError().text());
    return Status::success();
}

Status run(const QSqlDatabase& db, const QString& text, const QVariantList& params) {
    QSqlQuery query(db);
    return exec(query, text, params);
}

Result<QVariant> scalar(const QSqlDatabase& db, const QString& text, const QVariantList& params) {
    QSqlQuery query(db);
    if (Status status = exec(query, text, params); !status)
        return status;
    // Having no row means either an empty result or an error while stepping; lastError tells the
    // two apart, so a failed read does not come back as an empty QVariant.
    if (!query.next())
        return query.lastError().isValid() ? Status::failure(query.lastError().text())
                                           : Result<QVariant>(QVariant());
    return query.value(0);
}

Result<int> count(const QSqlDatabase& db, const QString& text, const QVariantList& params) {
    const Result<QVariant> value = scalar(db, text, params);
    if (!value.ok())
        return value.status();
    // An empty result gives an invalid QVariant, which converts to 0, so count reports 0 rows
    // rather than failing.
    return value->toInt();
}

Result<bool> exists(const QSqlDatabase& db, const QString& text, const QVariantList& params) {
    const Result<int> found = count(db, text, params);
    if (!found.ok())
        return found.status();
    return *found > 0;
}

namespace {

int bindValue(sqlite3_stmt* statement, int index, const QVariant& value) {
    // A null QVariant and a null QString both bind SQL NULL, while an empty but non-null QString
    // binds empty text.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull()))
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // Bool, Int and UInt all fit in 64 bits; a bool binds as 0 or 1.
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    // Every other type binds as its QVariant text in UTF-16, with the length in bytes: "abc" binds
    // 6 bytes. SQLITE_TRANSIENT makes SQLite copy the text, because `text` is destroyed when this
    // function returns.
    default: {
        const QString text = value.toString();
        return sqlite3_bind_text16(statement, index, text.utf16(),
                                   int(text.size() * qsizetype(sizeof(QChar))), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

Status forEachTextRow(const QSqlDatabase& db, const QString& text, int columns,
                      const std::function<void(const QString* values)>& row) {
    return forEachTextRow(db, text, {}, columns, row);
}

Status forEachTextRow(const QSqlDatabase& db, const QString& text, const QVariantList& params,
                      int columns, const std::function<void(const QString* values)>& row) {
    // One buffer is reused for every row, so the pointer handed to `row` is valid only during that
    // call. max keeps a negative column count from sizing the vector.
    std::vector<QString> values(std::size_t(std::max(columns, 0)));
    return forEachRow(db, text, params, [&](const RowReader& reader) {
        for (int column = 0; column < columns; ++column)
            values[std::size_t(column)] = reader.text(column);
        row(values.data());
    });
}

bool RowReader::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

bool RowReader::isInteger(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_INTEGER;
}

qint64 RowReader::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double RowReader::number(int column) const {
    return sqlite3_column_double(m_statement, column);
}

// The stored UTF-8 read as is: asking SQLite for UTF-16 would make it convert and allocate
// every value a second time. SQLite gives no text for NULL, and writes numbers itself.
QString RowReader::text(int column) const {
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return chars ? QString::fromUtf8(chars, sqlite3_column_bytes(m_statement, column)) : QString();
}

bool RowReader::isReal(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_FLOAT;
}

bool RowReader::isBytes(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_BLOB;
}

QByteArray RowReader::bytes(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    // SQLite gives a null pointer for an empty or NULL blob, and the length is read after the blob
    // pointer as SQLite requires, so either case yields an empty QByteArray.
    return QByteArray(data, sqlite3_column_bytes(m_statement, column));
}

QByteArrayView RowReader::utf8(int column) const {
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // The length is read after the text pointer, so it counts the UTF-8 bytes of the value just
    // fetched.
    return QByteArrayView(chars, sqlite3_column_bytes(m_statement, column));
}

Status forEachRow(const QSqlDatabase& db, const QString& text, const QVariantList& params,
                  const std::function<void(const RowReader& row)>& row) {
    sqlite3* connection = connectionOf(db);
    if (!connection)
        return Status::failure(QStringLiteral("The database is not open."));
    sqlite3_stmt* statement = nullptr;
    // A length of -1 makes SQLite read the UTF-16 text up to its terminating zero.
    if (sqlite3_prepare16_v2(connection, text.utf16(), -1, &statement, nullptr) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(connection));
        sqlite3_finalize(statement);
        return Status::failure(reason);
    }
    // Checked before binding, because SQLite treats an unbound parameter as NULL instead of
    // failing: two placeholders with one value would silently compare against NULL.
    if (sqlite3_bind_parameter_count(statement) != params.size()) {
        sqlite3_finalize(statement);
        return Status::failure(QStringLiteral("Parameter count mismatch"));
    }
    for (int index = 0; index < params.size(); ++index) {
        // SQLite numbers parameters from 1, hence index + 1.
        if (bindValue(statement, index + 1, params[index]) != SQLITE_OK) {
            const QString reason = QString::fromUtf8(sqlite3_errmsg(connection));
            sqlite3_finalize(statement);
            return Status::failure(reason);
        }
    }
    // One reader serves every row, since it always reads whatever row the statement currently
    // stands on.
    const RowReader reader(statement);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        row(reader);
    // The message is taken before finalize releases the statement. Only SQLITE_DONE means every
    // row was read; any other code returns failure, although rows already passed to `row` stay
    // delivered.
    const QString reason = QString::fromUtf8(sqlite3_errmsg(connection));
    sqlite3_finalize(statement);
    return step == SQLITE_DONE ? Status::success() : Status::failure(reason);
}

Status inTransaction(QSqlDatabase db, const std::function<Status()>& fn) {
    // When BEGIN fails, fn never runs.
    if (!db.transaction())
        return Status::failure(db.lastError().text());
    Status result = Status::success();
    try {
        result = fn();
    } catch (...) {
        // An exception from fn rolls back and is rethrown unchanged.
        db.rollback();
        throw;
    }
    // Success is returned only when the commit also succeeds. A failed commit becomes a failure
    // carrying the driver's reason, while a failure from fn keeps fn's own reason; both kinds roll
    // back.
    if (result && db.commit())
        return result;
    if (result)
        result = Status::failure(db.lastError().text());
    db.rollback();
    return result;
}

QString quotedName(const QString& name) {
    // Each embedded double quote is doubled and the whole name is wrapped in quotes, so my"tab
    // becomes "my""tab". The copy is needed because replace changes the string in place.
    QString inner = name;
    return QLatin1Char('"') + inner.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace sql
