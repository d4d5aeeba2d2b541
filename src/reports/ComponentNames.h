#pragma once

#include "data/Status.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// `ComponentNameOf`: the name the reports print for a component number. The names are
// read once per report, so a report of thousands of rows asks the database twice.
class ComponentNames {
public:
    // Reads the names of the main and the sub components.
    Status load(const QSqlDatabase& db);
    // Reads the names of the main components only.
    Status loadMains(const QSqlDatabase& db);

    // A number without "." names a main component (compared as a number), one with "."
    // a sub component (compared case-blind); when there is no such component the number
    // itself.
    QString ComponentNameOf(const QString& number) const;
    // The name of main component `mainNr`, compared as a number; null when there is none.
    QString mainNameOf(const QString& mainNr) const;

private:
    QHash<qint64, QString> m_main;
    QHash<QString, QString> m_sub; // by folded number
};
