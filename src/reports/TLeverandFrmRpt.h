#pragma once

#include "reports/BandLayout.h"
#include "reports/ReportRows.h"
#include "reports/ReportTemplate.h"

// The supplier list, one line per supplier under one framed heading.
class TLeverandFrmRpt : public ReportTemplate<SupplierRow> {
public:
    using ReportTemplate::ReportTemplate;

    report::Document layOut(const Progress& progress = {}) const;
};
