/*
 * Answers counter questions against the Gangtimer table through the database it holds: whether a
 * counter number exists, a counter's highest reading, and which counter serves a component. The
 * walk itself is delegated to counters::findCounterNr, and the instance overload feeds it a
 * database test of existence, keeping any query failure that test hits.
 */
#include "runhours/TRunningHourFinder.h"

#include "data/CounterWalk.h"
#include "data/Sql.h"

#include <QSqlQuery>

TRunningHourFinder::TRunningHourFinder(QSqlDatabase db) : m_db(std::move(db)) {}

QString
TRunningHourFinder::FindCounterNr(const QString& number,
                                  const std::function<bool(const QString&)>& counterExists) {
    return counters::findCounterNr(number, counterExists);
}

Result<QString> TRunningHourFinder::FindCounterNr(const QString& number) const {
    // The walk's callback can only return bool, so the first failed existence query is kept here
    // and its status replaces the walk's answer; later failures leave it unchanged.
    Status failed = Status::success();
    const QString found = FindCounterNr(number, [&](const QString& n) {
        const Result<bool> exists = CounterExists(n);
        if (!exists.ok() && failed)
            failed = exists.status();
        return exists.valueOr(false);
    });
    if (!failed)
        return failed;
    return found;
}

Result<bool> TRunningHourFinder::CounterExists(const QString& number) const {
    return sql::exists(m_db,
                       QStringLiteral("SELECT count(*) AS Antall FROM Gangtimer WHERE CompNr = ?"),
                       {number});
}

Result<std::optional<int>> TRunningHourFinder::CounterHours(const QString& key) const {
    const Result<QVariant> hours = sql::scalar(
        m_db, QStringLiteral("SELECT max(Idag) FROM Gangtimer WHERE CompNr = ?"), {key});
    if (!hours.ok())
        return hours.status();
    // max() over no rows gives NULL, so a counter with no readings yields an empty optional, not
    // 0.
    if (!hours->isValid() || hours->isNull())
        return std::optional<int>();
    return std::optional<int>(hours->toInt());
}

Result<counters::Lookup> TRunningHourFinder::snapshotLookup(const QSqlDatabase& db) {
    return counters::snapshotLookup(db);
}
