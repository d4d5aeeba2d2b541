#include "app/ComponentTreeBuilder.h"

#include "app/ComponentNode.h"
#include "components/ComponentTreeRows.h"
#include "data/CaseFold.h"
#include "data/ComponentNumber.h"

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

namespace {

struct Frame {
    QList<QTreeWidgetItem*> children;
    qsizetype next = 0;
    QString key; // the node's ChildKey, folded
};

// The nodes of the tree by their folded ChildKey; the first node of a key wins, as the
// first row of a number names it everywhere.
class NodesByKey {
public:
    void add(QTreeWidgetItem* item) {
        std::vector<QTreeWidgetItem*> open{item};
        while (!open.empty()) {
            QTreeWidgetItem* node = open.back();
            open.pop_back();
            const QString key = foldCase(nodeData(node)->ChildKey);
            if (!m_nodes.contains(key))
                m_nodes.insert(key, node);
            for (int child = node->childCount() - 1; child >= 0; --child)
                open.push_back(node->child(child));
        }
    }
    QTreeWidgetItem* find(const QString& number) const {
        return m_nodes.value(foldCase(number), nullptr);
    }

private:
    QHash<QString, QTreeWidgetItem*> m_nodes;
};

// The node that shows a component whose parent is missing: its nearest ancestor by
// number (601.7 for 601.7.1.3, then 601), else its main component; null when none is
// in the tree.
QTreeWidgetItem* nearestAncestor(const NodesByKey& nodes, const component::SubComponent& row) {
    for (QString up = component::parentNr(row.number.trimmed()); !up.isEmpty();
         up = component::parentNr(up)) {
        if (QTreeWidgetItem* node = nodes.find(up))
            return node;
    }
    return nodes.find(row.mainNr);
}

// Marks a node shown away from its parent, which does not exist.
void markOutOfPlace(QTreeWidgetItem* node, const QString& parent) {
    node->setForeground(0, QBrush(Qt::darkRed));
    QFont font = node->font(0);
    font.setItalic(true);
    node->setFont(0, font);
    node->setToolTip(0, QStringLiteral("Its parent component %1 does not exist; it is shown under "
                                       "its nearest existing component.")
                            .arg(parent.trimmed()));
}

// Puts `child` among the children of `parent` in the text order of their numbers.
void insertInOrder(QTreeWidgetItem* parent, QTreeWidgetItem* child) {
    const QString key = foldCase(nodeData(child)->SubNr);
    int place = parent->childCount();
    while (place > 0 && foldCase(nodeData(parent->child(place - 1))->SubNr) > key)
        --place;
    parent->insertChild(place, child);
}

} // namespace

ComponentTreeBuilder::ComponentTreeBuilder(QSqlDatabase db, QIcon mainPicture, QIcon subPicture)
    : m_db(std::move(db)), m_mainPicture(std::move(mainPicture)),
      m_subPicture(std::move(subPicture)) {}

Status ComponentTreeBuilder::fill(QTreeWidget* tree) const {
    tree->setUpdatesEnabled(false);
    tree->clear();
    const Result<component::ComponentTreeRows> read = component::ComponentTreeRows::read(m_db);
    if (!read) {
        tree->setUpdatesEnabled(true);
        return read.status();
    }
    const component::ComponentTreeRows& stored = *read;

    QList<QTreeWidgetItem*> tops;
    tops.reserve(stored.mains().size());
    for (const component::MainComponent& main : stored.mains())
        tops.append(new ComponentNode({main.number, QString(), main.name, main.number},
                                      mainNodeText(main.number, main.name), m_mainPicture));

    std::vector<bool> shown(std::size_t(stored.size()), false);
    // The nodes are linked while they are still detached from the tree, which is much
    // cheaper than inserting into a live model. The stack holds the open ancestors of a
    // node; a number that repeats one of theirs is not descended into again.
    auto openNode = [&](QTreeWidgetItem* item, std::vector<Frame>& stack) {
        TData* data = nodeData(item);
        if (data->ChildKey.isEmpty())
            data->ChildKey = data->MainNr;
        const QString key = foldCase(data->ChildKey);
        const auto repeats = [&key](const Frame& ancestor) { return ancestor.key == key; };
        if (std::any_of(stack.cbegin(), stack.cend(), repeats))
            return;
        Frame frame;
        frame.key = key;
        if (const QList<int>* rows = stored.childrenOf(key)) {
            frame.children.reserve(rows->size());
            for (int index : *rows) {
                const component::SubComponent& row = stored.row(index);
                shown[std::size_t(index)] = true;
                frame.children.append(
                    new ComponentNode({row.mainNr, row.number, row.name, row.number},
                                      subNodeText(row.number, row.name), m_subPicture));
            }
            item->addChildren(frame.children);
        }
        stack.push_back(std::move(frame));
    };

    // Opens `item` and every node below it; `stack` holds the item's ancestors.
    auto openBranch = [&](QTreeWidgetItem* item, std::vector<Frame>& stack) {
        const std::size_t base = stack.size();
        openNode(item, stack);
        while (stack.size() > base) {
            Frame& frame = stack.back();
            if (frame.next == frame.children.size()) {
                stack.pop_back();
                continue;
            }
            openNode(frame.children[frame.next++], stack);
        }
    };

    std::vector<Frame> stack;
    for (QTreeWidgetItem* top : std::as_const(tops))
        openBranch(top, stack);

    // Rows whose parent is in no branch would be out of reach: each is shown under its
    // nearest existing ancestor, marked, or at the top when it has none. In number order,
    // so that a parent placed this way takes its own children along.
    QList<int> unplaced;
    for (int index = 0; index < stored.size(); ++index)
        if (!shown[std::size_t(index)])
            unplaced.append(index);
    if (!unplaced.isEmpty()) {
        std::stable_sort(unplaced.begin(), unplaced.end(),
                         [&stored](int a, int b) { return stored.folded(a) < stored.folded(b); });
        NodesByKey nodes;
        for (QTreeWidgetItem* top : std::as_const(tops))
            nodes.add(top);
        for (int index : std::as_const(unplaced)) {
            if (shown[std::size_t(index)])
                continue;
            shown[std::size_t(index)] = true;
            const component::SubComponent& row = stored.row(index);
            auto* node = new ComponentNode({row.mainNr, row.number, row.name, row.number},
                                           subNodeText(row.number, row.name), m_subPicture);
            markOutOfPlace(node, row.parent);
            // The ancestors' numbers stop a branch that leads back to one of them.
            std::vector<Frame> ancestors;
            QTreeWidgetItem* anchor = nearestAncestor(nodes, row);
            for (QTreeWidgetItem* up = anchor; up; up = up->parent())
                ancestors.insert(ancestors.begin(), Frame{{}, 0, foldCase(nodeData(up)->ChildKey)});
            if (anchor)
                insertInOrder(anchor, node);
            else
                tops.append(node);
            openBranch(node, ancestors);
            nodes.add(node);
        }
    }

    tree->addTopLevelItems(tops);
    tree->setUpdatesEnabled(true);
    return Status::success();
}
