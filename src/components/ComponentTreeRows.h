#pragma once

#include "data/MainComponents.h"
#include "data/Result.h"
#include "data/SubComponents.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace component {

// What the component tree shows, read once: the main components in number order and every
// sub component, grouped by the parent it names, each group in text order of the numbers.
// Numbers are matched and ordered folded, as their columns compare (collation FOLDCASE).
// The rows are read in table order and each group is sorted here: ordering through the
// number index would cost one random table lookup per row.
class ComponentTreeRows {
public:
    static Result<ComponentTreeRows> read(const QSqlDatabase& db);

    const QList<MainComponent>& mains() const { return m_mains; }
    // The sub components whose parent is `folded`, a number passed through foldCase, as
    // indexes for row(); null when there are none.
    // Inline: the tree build asks once per node.
    const QList<int>* childrenOf(const QString& folded) const {
        auto found = m_byParent.constFind(folded);
        return found == m_byParent.cend() ? nullptr : &found.value();
    }
    const SubComponent& row(int index) const { return m_subs.at(index); }
    // The number of row `index` folded.
    const QString& folded(int index) const { return m_folded.at(index); }
    int size() const { return int(m_subs.size()); }

private:
    QList<MainComponent> m_mains;
    QList<SubComponent> m_subs;
    QList<QString> m_folded; // shares its text with the number when there is no letter to fold
    QHash<QString, QList<int>> m_byParent;
};

} // namespace component
