#pragma once

#include "reports/BandLayout.h"
#include "reports/ReportRows.h"
#include "reports/ReportTemplate.h"

// The running hour main list: every counter with its current hours.
class THovedListRrt : public ReportTemplate<CounterRow> {
public:
    using ReportTemplate::ReportTemplate;

    report::Document layOut(const Progress& progress = {}) const;
};
