#include "app/ComponentTreeBuilder.h"

#include "app/ComponentNode.h"
#include "data/CaseFold.h"
#include "data/MainComponents.h"
#include "data/Sql.h"

#include <QHash>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

namespace {

struct SubRow {
    QString mainNr;
    QString number;
    QString name;
    QString folded; // the number folded; shares its text when there is no letter to fold
};

// Every UnderComp row, grouped by the parent it names, each group in number order. Numbers
// are matched and ordered folded, as their columns compare (collation FOLDCASE).
// The rows are read in table order and each group is sorted here: ordering through the
// number index would cost one random table lookup per row.
class SubRows {
public:
    explicit SubRows(const QSqlDatabase& db) {
        // A failed read shows the main components alone, as a tree without sub components.
        sql::forEachTextRow(
            db,
            QStringLiteral("SELECT CompNr, UnderKompNr, Teksten, ParentNodeNr"
                           " FROM UnderComp"),
            4,
            [this](const QString* values) {
                m_byParent[foldCase(values[3])].append(static_cast<int>(m_rows.size()));
                m_rows.push_back({values[0], values[1], values[2], foldCase(values[1])});
            })
            .swallow();
        // Text order of the numbers as the database compares them; equal numbers keep
        // the order in which they were stored.
        for (QList<int>& group : m_byParent) {
            std::stable_sort(group.begin(), group.end(), [this](int a, int b) {
                return m_rows[std::size_t(a)].folded < m_rows[std::size_t(b)].folded;
            });
        }
    }

    // The rows whose parent is `folded`, a number passed through foldCase.
    const QList<int>* childrenOf(const QString& folded) const {
        auto found = m_byParent.constFind(folded);
        return found == m_byParent.cend() ? nullptr : &found.value();
    }
    const SubRow& row(int index) const { return m_rows[std::size_t(index)]; }

private:
    std::vector<SubRow> m_rows;
    QHash<QString, QList<int>> m_byParent;
};

struct Frame {
    QList<QTreeWidgetItem*> children;
    qsizetype next = 0;
    QString key; // the node's ChildKey, folded
};

} // namespace

ComponentTreeBuilder::ComponentTreeBuilder(QSqlDatabase db, QIcon mainPicture, QIcon subPicture)
    : m_db(std::move(db)), m_mainPicture(std::move(mainPicture)),
      m_subPicture(std::move(subPicture)) {}

void ComponentTreeBuilder::fill(QTreeWidget* tree) const {
    tree->setUpdatesEnabled(false);
    tree->clear();

    QList<QTreeWidgetItem*> tops;
    // A failed read shows an empty tree.
    if (const Result<QList<component::MainComponent>> mains = component::mainComponents(m_db)) {
        tops.reserve(mains->size());
        for (const component::MainComponent& main : *mains)
            tops.append(new ComponentNode({main.number, QString(), main.name, main.number},
                                          mainNodeText(main.number, main.name), m_mainPicture));
    }

    const SubRows subs(m_db);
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
        if (const QList<int>* rows = subs.childrenOf(key)) {
            frame.children.reserve(rows->size());
            for (int index : *rows) {
                const SubRow& row = subs.row(index);
                frame.children.append(
                    new ComponentNode({row.mainNr, row.number, row.name, row.number},
                                      subNodeText(row.number, row.name), m_subPicture));
            }
            item->addChildren(frame.children);
        }
        stack.push_back(std::move(frame));
    };

    std::vector<Frame> stack;
    for (QTreeWidgetItem* top : std::as_const(tops)) {
        openNode(top, stack);
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.children.size()) {
                stack.pop_back();
                continue;
            }
            openNode(frame.children[frame.next++], stack);
        }
    }

    tree->addTopLevelItems(tops);
    tree->setUpdatesEnabled(true);
}
