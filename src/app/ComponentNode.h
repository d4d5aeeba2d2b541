#pragma once

#include "components/TData.h"

#include <QString>
#include <QTreeWidgetItem>

// A tree node carrying its TData directly, so building large trees needs no variants.
class ComponentNode : public QTreeWidgetItem {
public:
    static constexpr int NodeType = QTreeWidgetItem::UserType + 1;

    ComponentNode(TData data, const QString& text, const QIcon& icon);

    TData tdata;
};

// The node's data, or null for an item that is no component node.
TData* nodeData(QTreeWidgetItem* item);

// Node texts: as built from the stored rows, and as set by a command during the run.
QString mainNodeText(const QString& number, const QString& name);
QString subNodeText(const QString& number, const QString& name);
QString editedNodeText(const QString& number, const QString& name);
