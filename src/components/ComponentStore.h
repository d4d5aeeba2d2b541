#pragma once

#include "data/Status.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Reads and writes of single component rows. Callers decide what the user sees.
namespace components {

bool MainComponentExists(const QSqlDatabase& db, int number);
bool SubComponentExists(const QSqlDatabase& db, const QString& number);

Status InsertMainComponent(const QSqlDatabase& db, int number, const QString& name);
Status InsertSubComponent(const QSqlDatabase& db, const QString& mainNr, const QString& number,
                          const QString& name, const QString& parentKey);

Status RenameMainComponent(const QSqlDatabase& db, const QString& number, const QString& name);
Status RenameSubComponent(const QSqlDatabase& db, const QString& number, const QString& name);

struct MainComponent {
    QString number;
    QString name;
};
// Every main component in number order.
QList<MainComponent> mainComponents(const QSqlDatabase& db);

} // namespace components
