#include "office/RegisterLayout.h"

#include "data/FoldedCopies.h"
#include "data/Journal.h"
#include "data/Sql.h"
#include "data/TDataForm.h"

#include <QMutex>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <optional>

namespace office {

namespace {

Result<RegisterLayout> readLayout() {
    // The folder is removed when this returns; the inner block closes the register before that
    // happens.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return Status::failure(QStringLiteral("No scratch folder for the register's layout."));
    RegisterLayout layout;
    {
        TDataForm data;
        if (Status status = data.create(scratch.filePath(QStringLiteral("layout.db"))); !status)
            return status;
        for (const QString& table : journal::journaledTables()) {
            TableLayout entry{table, {}, {}, {}};
            QSqlQuery query(data.db());
            if (Status status = sql::exec(
                    query,
                    QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"),
                    {table});
                !status)
                return status;
            while (query.next()) {
                const QString column = query.value(0).toString();
                // The folded copies are derived on the ship and never journaled.
                if (schema::isFoldedCopy(table, column))
                    continue;
                entry.columns << column;
                // "INTEGER" counts as whole, "TEXT" and an empty declared type do not.
                entry.whole << query.value(1).toString().startsWith(QLatin1String("INT"),
                                                                    Qt::CaseInsensitive);
            }
            // The key is chosen from the columns kept, after the folded copies are left out.
            entry.keyColumn = journal::rowKeyColumn(table, entry.columns);
            layout.tables << entry;
        }
    }
    return layout;
}

} // namespace

int TableLayout::indexOf(const QString& column) const {
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const TableLayout* RegisterLayout::find(const QString& table) const {
    for (const TableLayout& entry : tables) {
        if (entry.table.compare(table, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

// The first result is kept for the life of the process, so a failed read is not tried again; the
// mutex makes concurrent first calls wait for the one read.
Result<RegisterLayout> registerLayout() {
    static QMutex mutex;
    static std::optional<Result<RegisterLayout>> layout;
    const QMutexLocker lock(&mutex);
    if (!layout)
        layout.emplace(readLayout());
    return *layout;
}

} // namespace office
