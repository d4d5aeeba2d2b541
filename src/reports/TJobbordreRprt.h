#pragma once

#include "reports/BandLayout.h"
#include "reports/ReportRows.h"
#include "reports/ReportTemplate.h"

// The job orders the crew takes into the engine room: one block per job, with lines to sign on.
class TJobbordreRprt : public ReportTemplate<JobOrderRow> {
public:
    using ReportTemplate::ReportTemplate;

    report::Document layOut(const Progress& progress = {}) const;
};
