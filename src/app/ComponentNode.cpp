/*
 * Makes tree nodes that carry a component's TData and builds their texts. nodeData checks the item
 * type before casting, so any other QTreeWidgetItem gives null. Main and edited texts join with
 * two spaces and trim the name; sub texts use one space and no trimming.
 */
#include "app/ComponentNode.h"

ComponentNode::ComponentNode(TData data, const QString& text, const QIcon& icon)
    : QTreeWidgetItem(NodeType), tdata(std::move(data)) {
    setText(0, text);
    setIcon(0, icon);
}

TData* nodeData(QTreeWidgetItem* item) {
    // The type check is what makes the static_cast valid; plain items such as the placeholder from
    // showBuilding fail it.
    if (!item || item->type() != ComponentNode::NodeType)
        return nullptr;
    return &static_cast<ComponentNode*>(item)->tdata;
}

QString mainNodeText(const QString& number, const QString& name) {
    return number + QStringLiteral("  ") + name.trimmed();
}

QString subNodeText(const QString& number, const QString& name) {
    // One allocation: the tree build makes tens of thousands of these.
    QString text;
    text.reserve(number.size() + 1 + name.size());
    text.append(number).append(QLatin1Char(' ')).append(name);
    return text;
}

QString editedNodeText(const QString& number, const QString& name) {
    return number.trimmed() + QStringLiteral("  ") + name.trimmed();
}
