#pragma once

#include "data/Result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// One place on board where a spare part is kept. The row names its part by the part's
// ID written as decimal text.
struct StoragePlace {
    qint64 id = 0;
    QString lagerHvor;
};

namespace storageplaces {

// The places of one part in stored order.
Result<QList<StoragePlace>> of(const QSqlDatabase& db, qint64 partId);
// Returns the new place's ID.
Result<qint64> add(const QSqlDatabase& db, qint64 partId, const QString& place);
Status remove(const QSqlDatabase& db, qint64 placeId);

} // namespace storageplaces
