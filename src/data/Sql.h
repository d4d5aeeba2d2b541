#pragma once

#include "data/Result.h"
#include "data/Status.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <functional>

struct sqlite3_stmt;

namespace sql {

// Prepares `text`, binds `params` in order and executes. The query is left positioned
// before the first row. Returns the driver's reason on failure.
Status exec(QSqlQuery& query, const QString& text, const QVariantList& params = {});

// Runs a statement that returns no rows.
Status run(const QSqlDatabase& db, const QString& text, const QVariantList& params = {});

// The first column of the first row, or an invalid QVariant when there is no row; the
// reason when the statement failed, so a failed read never passes for an empty one.
Result<QVariant> scalar(const QSqlDatabase& db, const QString& text,
                        const QVariantList& params = {});

// Number of rows matching; the usual `select count(*) as Antall ...` existence check.
Result<int> count(const QSqlDatabase& db, const QString& text, const QVariantList& params = {});
// Whether that count is above 0.
Result<bool> exists(const QSqlDatabase& db, const QString& text, const QVariantList& params = {});

// The current row of a statement being read, its values read on demand in the form the
// caller wants: a number without a text in between, a text without a QVariant around it.
class RowReader {
public:
    explicit RowReader(sqlite3_stmt* statement) : m_statement(statement) {}
    bool isNull(int column) const;
    // Stored as an INTEGER: read as one, it needs no conversion.
    bool isInteger(int column) const;
    qint64 integer(int column) const;
    double number(int column) const;
    // NULL as a null QString; a number written as SQLite writes it.
    QString text(int column) const;
    // The stored UTF-8 bytes, valid until the next row: for comparing before converting. A
    // null view for NULL.
    QByteArrayView utf8(int column) const;
    bool isReal(int column) const;
    // Stored as a BLOB, and its bytes.
    bool isBytes(int column) const;
    QByteArray bytes(int column) const;

private:
    sqlite3_stmt* m_statement;
};

// Reads every row of `text`, `params` bound in order as sql::exec binds them, straight
// from SQLite: for reads of tens of thousands of rows.
Status forEachRow(const QSqlDatabase& db, const QString& text, const QVariantList& params,
                  const std::function<void(const RowReader& row)>& row);

// Reads every row of `text` (a statement without parameters) straight from SQLite as
// texts, NULL as a null QString, without a QVariant per value: for reads of tens of
// thousands of rows, such as the component tree. `row` gets `columns` values.
Status forEachTextRow(const QSqlDatabase& db, const QString& text, int columns,
                      const std::function<void(const QString* values)>& row);
// The same for a statement with parameters, `params` bound in order as sql::exec binds
// them (a null value or null string as NULL).
Status forEachTextRow(const QSqlDatabase& db, const QString& text, const QVariantList& params,
                      int columns, const std::function<void(const QString* values)>& row);

// Runs `fn` as one transaction: refuses (runs nothing) when BEGIN fails, commits when
// `fn` succeeds, rolls back when it fails or throws. The first failure is returned.
Status inTransaction(QSqlDatabase db, const std::function<Status()>& fn);

// A table or column name quoted for SQL text, for names read from a database's own
// catalogue (never from the user): odd names from an imported file stay intact.
QString quotedName(const QString& name);

} // namespace sql
