#pragma once

#include "data/Progress.h"
#include "reports/Band.h"
#include "reports/PageModel.h"

#include <functional>

namespace report {

// A banded report template. The bands that a template lacks stay empty. Row bands are
// asked for by row index; the template keeps its rows.
struct ReportDefinition {
    QString title;
    // Without rows a report prints nothing, unless it prints its bands when empty.
    bool printIfEmpty = false;

    std::function<Band()> titleBand;          // once, at the top of the first page
    std::function<Band()> pageHeader;         // at the top of every page
    std::function<Band()> columnHeader;       // under the title and page header, on every page
    std::function<Band(int page)> pageFooter; // at the foot of every page, counted from 1

    // A group header prints before the first row and whenever the key changes.
    std::function<QString(int row)> groupKey;
    std::function<Band(int row)> groupHeader;
    std::function<Band(int row)> detail;
    std::function<Band(int row)> child;
    std::function<int(int row)> subDetailCount;
    std::function<Band(int row, int index)> subDetail;
};

// Flows the bands over A4 pages with 10 mm margins. A band that does not fit in what is
// left of a page starts the next page; only a band taller than a whole page is cut, and
// then between the lines of its wrapped fields.
Document layOut(const ReportDefinition& report, int rowCount, const Progress& progress = {});

} // namespace report
