#pragma once

#include "reports/BandLayout.h"
#include "reports/ReportRows.h"
#include "reports/ReportTemplate.h"

// The spare parts, one line per part.
class TResDelerRprt : public ReportTemplate<SparePartRow> {
public:
    using ReportTemplate::ReportTemplate;

    report::Document layOut(const Progress& progress = {}) const;
};
