#include "components/ComponentTreeRows.h"

#include "data/CaseFold.h"

#include <algorithm>

namespace component {

// Reads all main and sub components once and stops at the first failed read. It then files each
// sub component's index under its folded parent and sorts every group by folded number.
Result<ComponentTreeRows> ComponentTreeRows::read(const QSqlDatabase& db) {
    ComponentTreeRows rows;
    Result<QList<MainComponent>> mains = mainComponents(db);
    if (!mains)
        return mains.status();
    Result<QList<SubComponent>> subs = subComponents(db);
    if (!subs)
        return subs.status();
    rows.m_mains = std::move(*mains);
    rows.m_subs = std::move(*subs);
    rows.m_folded.reserve(rows.m_subs.size());
    for (const SubComponent& sub : std::as_const(rows.m_subs)) {
        // The appended index is the sub component's position in m_subs, because m_folded grows in
        // step with it. row(i) and folded(i) therefore always describe the same sub component.
        rows.m_byParent[foldCase(sub.parent)].append(int(rows.m_folded.size()));
        rows.m_folded.append(foldCase(sub.number));
    }
    // Equal numbers keep the order in which they were stored.
    for (QList<int>& group : rows.m_byParent) {
        std::stable_sort(group.begin(), group.end(), [&rows](int a, int b) {
            return rows.m_folded.at(a) < rows.m_folded.at(b);
        });
    }
    return rows;
}

} // namespace component
