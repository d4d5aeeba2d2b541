#pragma once

#include "reports/BandLayout.h"
#include "reports/ReportRows.h"
#include "reports/ReportTemplate.h"

// The certificates: each sub component of main component 112 with its certificate jobs.
class TSertfkListeRprt : public ReportTemplate<CertificateRow> {
public:
    using ReportTemplate::ReportTemplate;

    report::Document layOut(const Progress& progress = {}) const;
};
