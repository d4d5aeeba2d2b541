#pragma once

#include "changelog/ChangeLog.h"
#include "changelog/ChangeWords.h"

#include <QAbstractTableModel>
#include <optional>

// The lines of the change log for a view: when, who and what, newest first. A year of a busy
// ship's journal holds tens of thousands of rows, so a line's words are made only when the
// view first shows it, and kept.
namespace changelog {

class ChangeLogModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { When, Who, What, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every line with `entries` read from `db`, where their subjects are looked up.
    void setEntries(std::vector<Entry> entries, const QSqlDatabase& db);
    const Entry& entry(int row) const { return m_entries.at(std::size_t(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<Entry> m_entries;
    // Made on first sight; the subjects they name are looked up once per record.
    mutable std::vector<std::optional<QString>> m_what;
    mutable std::optional<Subjects> m_subjects;
};

} // namespace changelog
