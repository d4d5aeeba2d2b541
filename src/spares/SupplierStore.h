#pragma once

#include "data/Result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

class QSqlQuery;

// The columns the supplier windows write. PostNr and Kommune are only searched.
struct SupplierEntry {
    QString navn;
    QString adresse;
    QString telefon;
    QString fax;
    QString ePost;
    QString otherInf;
};

struct Supplier {
    qint64 id = 0;
    SupplierEntry entry;
};

namespace suppliers {

// Every supplier in stored order.
Result<QList<Supplier>> all(const QSqlDatabase& db);
Result<std::optional<Supplier>> load(const QSqlDatabase& db, qint64 id);
// Every supplier's name in stored order, for the spare-part dialogs' supplier boxes.
Result<QStringList> names(const QSqlDatabase& db);
// The supplier a spare part names: the first by ID whose name equals `name` without
// regard to letter case; nothing when none does.
Result<std::optional<Supplier>> firstNamed(const QSqlDatabase& db, const QString& name);
// Returns the new supplier's ID.
Result<qint64> add(const QSqlDatabase& db, const SupplierEntry& entry);
Status update(const QSqlDatabase& db, qint64 id, const SupplierEntry& entry);
// Spare parts that name the supplier keep the name.
Status remove(const QSqlDatabase& db, qint64 id);

// The columns every supplier read selects, and the rows of a query that selected them,
// so the search reads its hits the same way.
extern const QString kSelectColumns;
QList<Supplier> readAll(QSqlQuery& query);

} // namespace suppliers
