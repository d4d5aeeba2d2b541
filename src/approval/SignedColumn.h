#pragma once

#include "data/Status.h"

#include <QSqlDatabase>
#include <QString>

class QTreeWidget;

namespace approval {

// Fills the History list's "Signed" column (`column`) of component `number` with the
// initials and date of each signed entry, keyed by the rows' history IDs. Without users on
// the register the column is hidden and left empty.
Status showSignatures(QTreeWidget* list, int column, const QSqlDatabase& db, const QString& number);

} // namespace approval
