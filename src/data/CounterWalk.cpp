/*
 * Finds which running-hour counter serves a component by testing prefixes of its number, against
 * any callback or against a case-folded snapshot of Gangtimer's counter numbers.
 */
#include "data/CounterWalk.h"

#include "data/CaseFold.h"
#include "data/Sql.h"

#include <QSet>
#include <QSqlQuery>

namespace counters {

QString findCounterNr(const QString& number,
                      const std::function<bool(const QString&)>& counterExists) {
    QString result = QStringLiteral("0");
    QString prefix;
    for (const QChar c : number) {
        // For 12.3.1 with counters 12 and 12.3: at the first dot prefix 12 sets the result, at the
        // second 12.3 replaces it, and since 12.3.1 itself has no counter the answer is 12.3.
        if (c == QLatin1Char('.') && counterExists(prefix))
            result = prefix;
        prefix.append(c);
    }
    return counterExists(number) ? number : result;
}

Result<Lookup> snapshotLookup(const QSqlDatabase& db) {
    // Folded, as the CompNr column compares, so the snapshot finds what a query finds.
    QSet<QString> counters;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (Status status = sql::exec(
            query, QStringLiteral("SELECT CompNr FROM Gangtimer WHERE CompNr IS NOT NULL"));
        !status)
        return status;
    while (query.next())
        counters.insert(foldCase(query.value(0).toString()));
    // The set is captured by value, so the lookup keeps working after the query is gone.
    return Lookup([counters](const QString& number) {
        return findCounterNr(
            number, [&counters](const QString& n) { return counters.contains(foldCase(n)); });
    });
}

} // namespace counters
