#pragma once

#include "data/Progress.h"
#include "postpone/PostponedJobs.h"
#include "reports/BandLayout.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportTemplate.h"

// The postponed jobs on paper, for the auditor: each job with its due value before and after,
// how often it was put off, who allowed it, when and why.
namespace approval {

class PostponedReport : public ReportTemplate<postpone::PostponedJob> {
public:
    using ReportTemplate::ReportTemplate;
    report::Document layOut(const Progress& progress = {}) const;
};

// The postponed jobs laid out; the empty message when there are none.
ReportOutcome buildPostponedReport(const QSqlDatabase& db, const QString& printDate,
                                   const Progress& progress = {});

} // namespace approval
