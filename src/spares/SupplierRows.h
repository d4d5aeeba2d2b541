#pragma once

#include "spares/SupplierStore.h"

#include <QList>

class QTreeWidget;

// The suppliers a keyed list shows, one per row, and the supplier behind its selected row.
class SupplierRows {
public:
    // `cells` gives each column's value.
    SupplierRows(QTreeWidget* list, QList<QString SupplierEntry::*> cells);

    void show(const QList<Supplier>& suppliers);
    int count() const { return int(m_suppliers.size()); }
    // Nothing when no row is selected.
    const Supplier* selected() const;
    int selectedRow() const;
    bool select(qint64 id);
    bool selectRow(int row);

private:
    QTreeWidget* m_list;
    QList<QString SupplierEntry::*> m_cells;
    QList<Supplier> m_suppliers;
};
