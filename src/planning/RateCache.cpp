#include "planning/RateCache.h"

#include "data/Sql.h"
#include "runhours/ReadingLog.h"
#include "runhours/RunningRate.h"

#include <QHash>

namespace planning {

namespace {

struct CachedRates {
    QString database; // the file and log stamp the rates were worked out for
    QString stamp;
    QHash<QString, std::optional<double>> rates; // by number, day and window
};

CachedRates& cache() {
    static CachedRates rates;
    return rates;
}

} // namespace

Result<QString> logStamp(const QSqlDatabase& db) {
    QString stamp;
    if (Status status = sql::forEachTextRow(
            db,
            // The marked ids come from a partial index of the few marked rows.
            QStringLiteral("SELECT coalesce((SELECT coalesce(Registrert, '') || '#' || Id"
                           " FROM GangtimerLogg ORDER BY Id DESC LIMIT 1), '') || '#'"
                           " || coalesce((SELECT group_concat(Id) FROM GangtimerLogg"
                           " WHERE Feil <> 0), '')"),
            1, [&stamp](const QString* values) { stamp = values[0]; });
        !status)
        return status;
    return stamp;
}

Result<std::optional<double>> cachedRate(const QSqlDatabase& db, const QString& number,
                                         const QDate& today, int rateDays, const QString& stamp) {
    CachedRates& rates = cache();
    // A restored or other database, or a log that has grown: start afresh.
    if (rates.database != db.databaseName() || rates.stamp != stamp) {
        rates.database = db.databaseName();
        rates.stamp = stamp;
        rates.rates.clear();
    }
    const QString key =
        QStringLiteral("%1\n%2\n%3").arg(number).arg(today.toJulianDay()).arg(rateDays);
    if (auto found = rates.rates.constFind(key); found != rates.rates.constEnd())
        return *found;
    const Result<QList<runhours::Reading>> log =
        runhours::readingsSince(db, number, today.addDays(-rateDays));
    if (!log)
        return log.status();
    const std::optional<double> rate = runhours::runningRate(*log, today, rateDays).hoursPerDay;
    rates.rates.insert(key, rate);
    return rate;
}

} // namespace planning
