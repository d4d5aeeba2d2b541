/*
 * Groups the case-blind columns that exist in the database by table and rebuilds each table once
 * with all its columns collated FOLDCASE, stopping at the first error.
 */
#include "data/CaseBlindColumns.h"

#include "data/CaseFold.h"
#include "data/Schema.h"
#include "data/TableRebuild.h"

#include <QMap>

Status makeColumnsCaseBlind(QSqlDatabase& db) {
    QMap<QString, QStringList> byTable;
    for (const schema::ColumnName& column : schema::caseBlindColumns()) {
        const Result<bool> has = schema::hasColumn(db, column.table, column.column);
        if (!has.ok())
            return has.status();
        // Columns absent from an older database are skipped; a failed check aborts instead of
        // counting as absent.
        if (*has)
            byTable[column.table] << column.column;
    }
    for (auto table = byTable.cbegin(); table != byTable.cend(); ++table) {
        if (Status status =
                collateColumns(db, table.key(), table.value(), QLatin1String(kFoldCaseCollation));
            !status)
            return status;
    }
    return Status::success();
}
