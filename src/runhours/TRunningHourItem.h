#pragma once

#include <QTreeWidgetItem>

// One row of the running hour list, with what the relink walk needs to know of it.
class TRunningHourItem : public QTreeWidgetItem {
public:
    TRunningHourItem(const QString& rowId, const QString& compNr);

    QString RowId;
    QString MainNr;
    int Level;
};
