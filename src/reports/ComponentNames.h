#pragma once

#include "data/Status.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

// `ComponentNameOf`: the name the reports print for a component number. The names are
// read once per report, so a report of thousands of rows asks the database twice.
class ComponentNames {
public:
    Status load(const QSqlDatabase& db);

    // A number without "." names a main component (compared as a number), one with "."
    // a sub component; when there is no such component the number itself.
    QString ComponentNameOf(const QString& number) const;

private:
    QHash<qint64, QString> m_main;
    QHash<QString, QString> m_sub;
};
