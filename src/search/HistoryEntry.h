#pragma once

#include "data/Result.h"
#include "data/Status.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// One history row and the job it belongs to, as "Component history" shows them.
struct HistoryDetails {
    qint64 id = 0;
    QString underCompN;
    QString hvemGJ;
    QString datoUFRT; // in the user's short format
    QString gtUtfoert;
    QString infoHBleG;
    qint64 jobbId = 0;
    bool jobExists = false;
    // The job's columns; empty when the job has been deleted.
    QString jobbordre;
    QString forfDato; // in the user's short format
    QString department;
    QString jobbType;
};

// The texts of the window's job details and running hours, with their rules: "-" for a
// next expiry or running hours that are blank.
struct HistoryDetailTexts {
    QString jobName;
    QString nextExpiration;
    bool nextExpirationEnabled = false;
    QString department;
    QString jobType;
    QString runningHoursCompleted;
};
HistoryDetailTexts historyDetailTexts(const HistoryDetails& details);

namespace history {

// The history row `id` with its job; nothing when the row is gone.
Result<std::optional<HistoryDetails>> loadDetails(const QSqlDatabase& db, qint64 id);
// Deletes the history row `id`.
Status remove(const QSqlDatabase& db, qint64 id);

} // namespace history
