/*
 * Builds and drives flat QTreeWidget lists whose rows hold their key in column 0 under a user data
 * role. makeKeyedList sets the widget up once. fillKeyedList and addKeyedRow create rows through
 * writeRow, which stores the key with setKey before writing the texts. Every selection helper
 * works on top-level items: selectedRow needs the current item also to be selected, and
 * selectedKey, selectedKeyNumber and selectKey build on it or on keyOf.
 */
#include "ui/KeyedList.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace ui {

namespace {

// setKey and keyOf must agree on both this role and column 0.
constexpr int KeyRole = Qt::UserRole;

void writeRow(QTreeWidgetItem* item, const KeyedRow& row) {
    setKey(item, row.key);
    for (int column = 0; column < row.texts.size(); ++column)
        item->setText(column, row.texts[column]);
}

QTreeWidgetItem* itemFor(const KeyedRow& row) {
    auto* item = new QTreeWidgetItem;
    writeRow(item, row);
    return item;
}

} // namespace

QTreeWidget* makeKeyedList(QWidget* parent, const QString& name,
                           std::initializer_list<ListColumn> columns) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    list->header()->setSectionsClickable(false);
    list->header()->setSectionsMovable(false);
    list->header()->setStretchLastSection(true);
    QStringList captions;
    for (const ListColumn& column : columns)
        captions << QString::fromLatin1(column.caption);
    list->setHeaderLabels(captions);
    // Widths are matched to columns by position in the initializer list; a width of 0 keeps the
    // default width, and only the last section stretches to fill the rest.
    int index = 0;
    for (const ListColumn& column : columns) {
        if (column.width > 0)
            list->setColumnWidth(index, column.width);
        ++index;
    }
    // Copies the active highlight colours into the inactive group, so a selected row looks the
    // same after the list loses the focus.
    QPalette colours = list->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    list->setPalette(colours);
    return list;
}

void fillKeyedList(QTreeWidget* list, const QList<KeyedRow>& rows) {
    fillKeyedList(list, rows.size(),
                  [&rows](qsizetype index, QTreeWidgetItem* item) { writeRow(item, rows[index]); });
}

void fillKeyedList(QTreeWidget* list, qsizetype count,
                   const std::function<void(qsizetype index, QTreeWidgetItem* row)>& writeRow) {
    // Painting is off while the list is cleared and rebuilt, and every item goes in through a
    // single addTopLevelItems call rather than one insert per row.
    list->setUpdatesEnabled(false);
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(count);
    for (qsizetype index = 0; index < count; ++index) {
        auto* item = new QTreeWidgetItem;
        writeRow(index, item);
        items.append(item);
    }
    list->addTopLevelItems(items);
    list->setUpdatesEnabled(true);
}

QTreeWidgetItem* addKeyedRow(QTreeWidget* list, const KeyedRow& row) {
    QTreeWidgetItem* item = itemFor(row);
    list->addTopLevelItem(item);
    return item;
}

void setKey(QTreeWidgetItem* item, const QVariant& key) {
    item->setData(0, KeyRole, key);
}

QString keyOf(const QTreeWidgetItem* item) {
    // A null item gives an empty string, as does a row with no key; a numeric key comes back as
    // its decimal text.
    return item ? item->data(0, KeyRole).toString() : QString();
}

QStringList keys(const QTreeWidget* list) {
    QStringList result;
    result.reserve(list->topLevelItemCount());
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        result << keyOf(list->topLevelItem(row));
    return result;
}

int selectedRow(const QTreeWidget* list) {
    QTreeWidgetItem* item = list->currentItem();
    // A current item that is not selected gives -1, so a row the user deselected is not taken as
    // chosen.
    return item && item->isSelected() ? list->indexOfTopLevelItem(item) : -1;
}

std::optional<QString> selectedKey(const QTreeWidget* list) {
    const int row = selectedRow(list);
    if (row < 0)
        return std::nullopt;
    return keyOf(list->topLevelItem(row));
}

std::optional<qint64> selectedKeyNumber(const QTreeWidget* list) {
    const std::optional<QString> key = selectedKey(list);
    // toLongLong gives 0 for text that is not a number, so a text-keyed list answers 0 here rather
    // than nothing.
    return key ? std::optional<qint64>(key->toLongLong()) : std::nullopt;
}

bool selectRow(QTreeWidget* list, int row) {
    // topLevelItem gives null for a negative or too large row, which is the false case.
    QTreeWidgetItem* item = list->topLevelItem(row);
    if (!item)
        return false;
    list->setCurrentItem(item);
    item->setSelected(true);
    return true;
}

bool selectKey(QTreeWidget* list, const QString& key) {
    // A linear search comparing keys as text, so a numeric key 42 matches "42".
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (keyOf(list->topLevelItem(row)) == key)
            return selectRow(list, row);
    }
    return false;
}

void clearSelection(QTreeWidget* list) {
    list->setCurrentItem(nullptr);
    list->clearSelection();
}

} // namespace ui
