#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Report-style lists whose rows carry the database key of what they show, so the key of
// a row is read from the row itself and never from a second list kept in step.
namespace ui {

struct KeyedRow {
    // A text, or a row id kept as a number: a long list then makes no text per key.
    QVariant key;
    QStringList texts; // one per column
};

struct ListColumn {
    const char* caption;
    int width; // 0: fills the rest
};

// A flat, single-selection list with whole-row selection that keeps its selection
// visible when it loses the focus.
QTreeWidget* makeKeyedList(QWidget* parent, const QString& name,
                           std::initializer_list<ListColumn> columns);

// Replaces every row.
void fillKeyedList(QTreeWidget* list, const QList<KeyedRow>& rows);
// The same with `count` rows that `writeRow` gives their key (setKey) and texts as each
// is made: for long lists made from other rows, with no copy of their texts in between.
void fillKeyedList(QTreeWidget* list, qsizetype count,
                   const std::function<void(qsizetype index, QTreeWidgetItem* row)>& writeRow);
// Appends one row and returns it.
QTreeWidgetItem* addKeyedRow(QTreeWidget* list, const KeyedRow& row);

void setKey(QTreeWidgetItem* item, const QVariant& key);
QString keyOf(const QTreeWidgetItem* item);
// The keys of every row, in row order.
QStringList keys(const QTreeWidget* list);
// The row that is current and selected; -1 when there is none.
int selectedRow(const QTreeWidget* list);
// The key of the current, selected row; nothing when no row is selected.
std::optional<QString> selectedKey(const QTreeWidget* list);
// The same key read as a database id, for lists keyed by row ids.
std::optional<qint64> selectedKeyNumber(const QTreeWidget* list);
// Makes `row` current and selected; false when there is no such row.
bool selectRow(QTreeWidget* list, int row);
// Selects the first row whose key is `key`; false when there is none.
bool selectKey(QTreeWidget* list, const QString& key);
// Leaves no row current or selected.
void clearSelection(QTreeWidget* list);

} // namespace ui
