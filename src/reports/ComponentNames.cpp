#include "reports/ComponentNames.h"

#include "data/Sql.h"

Status ComponentNames::load(const QSqlDatabase& db) {
    m_main.clear();
    m_sub.clear();
    // The first row of a number wins, as a filter positioned on it would show.
    if (Status status = sql::forEachTextRow(
            db, QStringLiteral("SELECT CompNr, Navnet FROM HovedComp ORDER BY rowid"), 2,
            [this](const QString* row) {
                bool ok = false;
                const qint64 number = row[0].toLongLong(&ok);
                if (ok && !m_main.contains(number))
                    m_main.insert(number, row[1]);
            });
        !status)
        return status;
    return sql::forEachTextRow(
        db, QStringLiteral("SELECT UnderKompNr, Teksten FROM UnderComp ORDER BY rowid"), 2,
        [this](const QString* row) {
            if (!m_sub.contains(row[0]))
                m_sub.insert(row[0], row[1]);
        });
}

QString ComponentNames::ComponentNameOf(const QString& number) const {
    if (number.contains(QLatin1Char('.')))
        return m_sub.value(number, number);
    bool ok = false;
    const qint64 main = number.trimmed().toLongLong(&ok);
    if (!ok)
        return number;
    const auto found = m_main.constFind(main);
    return found == m_main.constEnd() ? number : *found;
}
