/*
 * Serves journal entries to a three-column view and builds the What text lazily. setEntries swaps
 * in a new list inside a model reset and clears the per-row description cache. It also makes a
 * fresh Subjects on the database. data fills a row's cached description the first time its What
 * cell is asked for.
 */
#include "changelog/ChangeLogModel.h"

namespace changelog {

void ChangeLogModel::setEntries(std::vector<Entry> entries, const QSqlDatabase& db) {
    beginResetModel();
    m_entries = std::move(entries);
    // There is one empty slot per entry, so m_what always has as many rows as m_entries.
    m_what.assign(m_entries.size(), std::nullopt);
    // The register may have changed since the last lines were made.
    m_subjects.emplace(db);
    endResetModel();
}

int ChangeLogModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int ChangeLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ChangeLogModel::data(const QModelIndex& index, int role) const {
    // Only display text is given; every other role gets an empty value.
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const Entry& line = entry(index.row());
    switch (index.column()) {
    case When:
        return whenText(line.at);
    case Who:
        return line.user;
    case What: {
        std::optional<QString>& what = m_what[std::size_t(index.row())];
        // m_subjects is always set when rows exist, since rows come only from setEntries.
        if (!what)
            what = describe(line, *m_subjects);
        return *what;
    }
    default:
        return {};
    }
}

QVariant ChangeLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case When:
        return QStringLiteral("When");
    case Who:
        return QStringLiteral("Who");
    case What:
        return QStringLiteral("What");
    default:
        return {};
    }
}

} // namespace changelog
