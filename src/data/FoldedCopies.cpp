/*
 * Keeps case-folded copies of the supplier columns the supplier search reads, and tells those
 * copies apart from other columns by name. createFoldedCopies skips each listed column the table
 * lacks, adds a missing TEXT copy for each present one, fills every copy in one UPDATE, then drops
 * and recreates the insert and update triggers that keep the copies current. isFoldedCopy matches
 * against the same list and the same suffix, so both stay in step through supplierFoldedCopies and
 * foldedCopyOf.
 */
#include "data/FoldedCopies.h"

#include "data/Schema.h"
#include "data/Sql.h"

namespace schema {

const FoldedCopies& supplierFoldedCopies() {
    // A function-local static, built once on the first call and shared by every caller after it.
    static const FoldedCopies copies = {QStringLiteral("Leverandoer"),
                                        {QStringLiteral("NAVN"), QStringLiteral("ADRESSE"),
                                         QStringLiteral("PostNr"), QStringLiteral("Kommune"),
                                         QStringLiteral("TELEFON"), QStringLiteral("FAX"),
                                         QStringLiteral("E_POST")}};
    return copies;
}

bool isFoldedCopy(const QString& table, const QString& column) {
    const FoldedCopies& copies = supplierFoldedCopies();
    // Case-blind like SQLite's own names: table "leverandoer" with column "navn_folded" counts as
    // a copy.
    if (table.compare(copies.table, Qt::CaseInsensitive) != 0)
        return false;
    for (const QString& searched : copies.columns) {
        if (column.compare(foldedCopyOf(searched), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString foldedCopyOf(const QString& column) {
    return column + QStringLiteral("_Folded");
}

Status createFoldedCopies(QSqlDatabase& db, const FoldedCopies& copies) {
    QStringList present;
    QStringList assignments;
    for (const QString& column : copies.columns) {
        const Result<bool> has = hasColumn(db, copies.table, column);
        if (!has.ok())
            return has.status();
        // A column the table lacks gets neither a copy nor a trigger assignment, so the triggers
        // never name a column that is not there.
        if (!*has)
            continue;
        const QString copy = foldedCopyOf(column);
        const Result<bool> hasCopy = hasColumn(db, copies.table, copy);
        if (!hasCopy.ok())
            return hasCopy.status();
        // The copy is added only when missing, so a second run does not fail on a duplicate
        // column.
        if (!*hasCopy) {
            if (Status status = sql::run(
                    db,
                    QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(copies.table, copy));
                !status)
                return status;
        }
        present << column;
        // One SET part per present column for the triggers' UPDATE, for example "NAVN_Folded =
        // foldcase(NEW.NAVN)".
        assignments << QStringLiteral("%1 = foldcase(NEW.%2)").arg(copy, column);
    }
    // With no present column nothing is filled and no trigger is dropped or created.
    if (present.isEmpty())
        return Status::success();

    QStringList fills;
    for (const QString& column : present)
        fills << QStringLiteral("%1 = foldcase(%2)").arg(foldedCopyOf(column), column);
    // Fills the copies of the rows already in the table, which the triggers, created only
    // afterwards, never touch.
    if (Status status = sql::run(
            db,
            QStringLiteral("UPDATE %1 SET %2").arg(copies.table, fills.join(QStringLiteral(", "))));
        !status)
        return status;

    // Dropped first, so that a table that gained a column gets triggers naming it.
    const QString refresh = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = NEW.rowid;")
                                .arg(copies.table, assignments.join(QStringLiteral(", ")));
    const QString insertTrigger = copies.table + QStringLiteral("_FoldOnInsert");
    // The update trigger fires only on an update of a source column; the copies are not in its OF
    // list, so its own UPDATE of the copies does not match it.
    const QString updateTrigger = copies.table + QStringLiteral("_FoldOnUpdate");
    for (const QString& statement :
         {QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(insertTrigger),
          QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(updateTrigger),
          QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END")
              .arg(insertTrigger, copies.table, refresh),
          QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN %4 END")
              .arg(updateTrigger, present.join(QStringLiteral(", ")), copies.table, refresh)}) {
        if (Status status = sql::run(db, statement); !status)
            return status;
    }
    return Status::success();
}

} // namespace schema
