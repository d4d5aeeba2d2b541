#pragma once

#include "reports/PageModel.h"

class QPainter;

namespace report {

// Draws one page on any painter whose device starts at the sheet's top-left corner
// (a printer in full-page mode, a PDF writer without margins, an image). Reads the page
// only.
void paintPage(QPainter& painter, const Page& page);

} // namespace report
