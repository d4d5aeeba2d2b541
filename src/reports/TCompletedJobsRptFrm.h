#pragma once

#include "reports/BandLayout.h"
#include "reports/ReportRows.h"
#include "reports/ReportTemplate.h"

// The completed jobs of a period, grouped by component.
class TCompletedJobsRptFrm : public ReportTemplate<HistoryRow> {
public:
    using ReportTemplate::ReportTemplate;

    report::Document layOut(const Progress& progress = {}) const;
};
