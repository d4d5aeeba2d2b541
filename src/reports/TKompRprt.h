#pragma once

#include "reports/BandLayout.h"
#include "reports/ReportRows.h"
#include "reports/ReportTemplate.h"

// The component list: every sub component under its main component, with the critical flag of its
// specification.
class TKompRprt : public ReportTemplate<ComponentListRow> {
public:
    using ReportTemplate::ReportTemplate;

    report::Document layOut(const Progress& progress = {}) const;
};
