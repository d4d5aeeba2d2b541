#pragma once

#include "data/Result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The one read of the main components (HovedComp) that the tree, the component dialogs
// and the running-hour list share.
namespace component {

struct MainComponent {
    QString number;
    // Null when the row has no name; some boxes list such a row differently.
    QString name;
};

// Every main component in number order, rows of one number in the order stored. Read
// straight from SQLite as texts, since the tree reads it on every rebuild.
Result<QList<MainComponent>> mainComponents(const QSqlDatabase& db);

} // namespace component
