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

QString TRunningHourFinder::FindCounterNr(const QString& number) const {
    return FindCounterNr(number, [this](const QString& n) { return CounterExists(n); });
}

bool TRunningHourFinder::CounterExists(const QString& number) const {
    return sql::count(m_db,
                      QStringLiteral("SELECT count(*) AS Antall FROM Gangtimer WHERE CompNr = ?"),
                      {number}) > 0;
}

std::optional<int> TRunningHourFinder::CounterHours(const QString& key) const {
    const QVariant hours = sql::scalar(
        m_db, QStringLiteral("SELECT max(Idag) FROM Gangtimer WHERE CompNr = ?"), {key});
    if (!hours.isValid() || hours.isNull())
        return std::nullopt;
    return hours.toInt();
}

std::function<QString(const QString&)> TRunningHourFinder::snapshotLookup(const QSqlDatabase& db) {
    return counters::snapshotLookup(db);
}
