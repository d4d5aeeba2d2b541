#pragma once

#include "changelog/ChangeLog.h"
#include "data/Progress.h"
#include "reports/BandLayout.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportTemplate.h"

// The change log on paper: one line per change, newest first, for the surveyor's file.
namespace changelog {

struct ReportRow {
    QString when;
    QString user;
    QString what;
};

class ChangeLogReport : public ReportTemplate<ReportRow> {
public:
    ChangeLogReport(std::vector<ReportRow> rows, QString printDate, QString heading)
        : ReportTemplate(std::move(rows), std::move(printDate)), m_heading(std::move(heading)) {}

    report::Document layOut(const Progress& progress = {}) const;

private:
    QString m_heading; // the period and the user asked for
};

// "From 01.02.2027 to 28.02.2027 user Kari jobs only": what the filter asked, as the heading
// says it.
QString filterHeading(const Filter& filter);

// The log of `filter` laid out; the empty message when no change passes it.
ReportOutcome buildReport(const QSqlDatabase& db, const Filter& filter, const QString& printDate,
                          const Progress& progress = {});

} // namespace changelog
