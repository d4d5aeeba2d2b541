#pragma once

#include "office/Pg.h"

#include <QList>
#include <optional>

namespace office {

// What the office holds of a vessel's register.
struct VesselState {
    int id = 0;
    QString name;
    QString identity; // "" until its first snapshot
    int generation = 0;
    qint64 lastSeq = 0;
    QString chainHead;
    QString lastPackageAt; // ISO 8601 UTC, "" when none came
};

// Adds a vessel; answers its token, which is shown once and kept only as a hash.
Result<QByteArray> addVessel(pg::Connection& db, const QString& name);
Result<QList<VesselState>> listVessels(pg::Connection& db);
Result<std::optional<VesselState>> vesselByName(pg::Connection& db, const QString& name);
Result<std::optional<VesselState>> vesselByToken(pg::Connection& db, const QByteArray& token);
// The vessel whose register has `identity`.
Result<std::optional<VesselState>> vesselByIdentity(pg::Connection& db, const QString& identity);

} // namespace office
