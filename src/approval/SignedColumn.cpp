/*
 * Fills the Signed column of the History list from the stored signatures. The column is hidden
 * when the user register is empty or cannot be read.
 */
#include "approval/SignedColumn.h"

#include "approval/HistorySigning.h"
#include "ui/KeyedList.h"
#include "users/UserStore.h"

#include <QTreeWidget>

namespace approval {

Status showSignatures(QTreeWidget* list, int column, const QSqlDatabase& db,
                      const QString& number) {
    const Result<QList<users::User>> registered = users::readUsers(db);
    const bool withUsers = registered && !registered->isEmpty();
    // Hiding happens before the error return, so a failed read also leaves the column hidden.
    list->setColumnHidden(column, !withUsers);
    if (!registered)
        return registered.status();
    if (!withUsers)
        return Status::success();
    const Result<QHash<qint64, QString>> signatures = signaturesOf(db, number);
    if (!signatures)
        return signatures.status();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        // Rows without a signature get empty text, because value() returns an empty string for a
        // missing key.
        row->setText(column, signatures->value(ui::keyOf(row).toLongLong()));
    }
    return Status::success();
}

} // namespace approval
