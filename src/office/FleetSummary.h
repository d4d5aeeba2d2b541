#pragma once

#include "office/OfficeUsers.h"

#include <QDate>

// One row of the fleet page per vessel.
namespace office {

struct VesselSummary {
    int id = 0;
    QString name;
    qint64 overdue = 0, dueSoon = 0, certificates = 0;
    QString lastPackageAt;             // ISO 8601 UTC; "" when nothing came
    bool silent = false;               // nothing came for kSilentDays
    std::optional<bool> chainVerified; // nothing: never checked
};

inline constexpr int kSilentDays = 7;

// The vessels `user` sees, worst first: most overdue jobs, then certificates expiring,
// then jobs due soon, on `today` from the counts kept of each vessel.
Result<QList<VesselSummary>> fleetSummary(pg::Connection& db, const OfficeUser& user,
                                          const QDate& today);

} // namespace office
