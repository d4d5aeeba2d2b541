#pragma once

#include "reports/PageModel.h"

class QWidget;

// The print preview of a laid-out report, maximised, with zoom, page navigation, Print
// and "Export PDF...". Modal: returns when the user closes it.
void previewReport(QWidget* parent, const report::Document& document);
