#include "runhours/TRunningHourFinder.h"

#include "data/CaseFold.h"
#include "data/Sql.h"

#include <QSqlQuery>

TRunningHourFinder::TRunningHourFinder(QSqlDatabase db) : m_db(std::move(db)) {}

QString
TRunningHourFinder::FindCounterNr(const QString& number,
                                  const std::function<bool(const QString&)>& counterExists) {
    QString result = QStringLiteral("0");
    QString prefix;
    for (const QChar c : number) {
        if (c == QLatin1Char('.') && counterExists(prefix))
            result = prefix;
        prefix.append(c);
    }
    return counterExists(number) ? number : result;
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
    // Folded, as the CompNr column compares, so the snapshot finds what CounterExists finds.
    QSet<QString> counters;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (sql::exec(query, QStringLiteral("SELECT CompNr FROM Gangtimer WHERE CompNr IS NOT NULL"))) {
        while (query.next())
            counters.insert(foldCase(query.value(0).toString()));
    }
    return [counters](const QString& number) {
        return FindCounterNr(
            number, [&counters](const QString& n) { return counters.contains(foldCase(n)); });
    };
}
