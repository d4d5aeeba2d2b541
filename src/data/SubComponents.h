#pragma once

#include "data/Result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The one read of the sub components (UnderComp) that the tree, the component dialogs,
// the running-hour list and the reports share.
namespace component {

struct SubComponent {
    QString mainNr; // CompNr: the main component it is filed under
    QString number; // UnderKompNr
    QString name;   // Teksten
    QString parent; // ParentNodeNr: the main or sub component the tree shows it under
};

// Every sub component in stored order. Read straight from SQLite as texts, since the tree
// reads it on every rebuild.
Result<QList<SubComponent>> subComponents(const QSqlDatabase& db);
// The sub components filed under main component `mainNr`, in stored order.
Result<QList<SubComponent>> subComponentsOf(const QSqlDatabase& db, const QString& mainNr);

} // namespace component
