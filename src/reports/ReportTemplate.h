#pragma once

#include "reports/BandLayout.h"

#include <QString>
#include <vector>

// What every report template holds: its rows, and the date its page footers print.
template <typename Row> class ReportTemplate {
public:
    ReportTemplate(std::vector<Row> rows, QString printDate)
        : m_rows(std::move(rows)), m_printDate(std::move(printDate)) {}

    const std::vector<Row>& rows() const { return m_rows; }

protected:
    const Row& row(int index) const { return m_rows[std::size_t(index)]; }
    int rowCount() const { return int(m_rows.size()); }
    const QString& printDate() const { return m_printDate; }

private:
    std::vector<Row> m_rows;
    QString m_printDate;
};
