/*
 * Keeps a copy of the suppliers shown in a keyed tree list, so that a selected row maps back to
 * its Supplier by position. Each row's key is the supplier's ID as decimal text, and select(id)
 * looks up that same text.
 */
#include "spares/SupplierRows.h"

#include "ui/KeyedList.h"

SupplierRows::SupplierRows(QTreeWidget* list, QList<QString SupplierEntry::*> cells)
    : m_list(list), m_cells(std::move(cells)) {}

void SupplierRows::show(const QList<Supplier>& suppliers) {
    m_suppliers = suppliers;
    QList<ui::KeyedRow> rows;
    rows.reserve(suppliers.size());
    for (const Supplier& supplier : suppliers) {
        QStringList texts;
        for (const auto cell : m_cells)
            texts << supplier.entry.*cell;
        rows.append({QString::number(supplier.id), texts});
    }
    ui::fillKeyedList(m_list, rows);
}

int SupplierRows::selectedRow() const {
    return ui::selectedRow(m_list);
}

const Supplier* SupplierRows::selected() const {
    const int row = selectedRow();
    // Returns null for no selection (-1) or for a row outside the copied list.
    return row >= 0 && row < m_suppliers.size() ? &m_suppliers[row] : nullptr;
}

bool SupplierRows::select(qint64 id) {
    return ui::selectKey(m_list, QString::number(id));
}

bool SupplierRows::selectRow(int row) {
    return ui::selectRow(m_list, row);
}
