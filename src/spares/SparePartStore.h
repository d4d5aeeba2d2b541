#pragma once

#include "data/Result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// What a spare part holds. `leverandoer` is a copy of a supplier's name, not a link:
// editing or deleting that supplier leaves it as it is.
struct SparePartEntry {
    QString underCompN;
    QString navn;
    QString serieNr;
    QString type;
    QString fabrikat;
    QString leverandoer;
    QString divInfo;
    bool critical = false; // KFSikkerhet
};

struct SparePart {
    qint64 id = 0;
    SparePartEntry entry;
};

namespace spareparts {

Result<std::optional<SparePart>> load(const QSqlDatabase& db, qint64 id);
// The parts of one component in stored order.
Result<QList<SparePart>> ofComponent(const QSqlDatabase& db, const QString& number);
// The part and its storage places, in list order, as one transaction: all or nothing.
// Returns the new part's ID.
Result<qint64> addWithPlaces(const QSqlDatabase& db, const SparePartEntry& entry,
                             const QStringList& places);
// Every column but the component number, which a part keeps.
Status update(const QSqlDatabase& db, qint64 id, const SparePartEntry& entry);
// Only the part's row: its storage places stay in the table.
Status remove(const QSqlDatabase& db, qint64 id);

} // namespace spareparts
