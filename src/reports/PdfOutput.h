#pragma once

#include "data/Status.h"
#include "reports/BandLayout.h"
#include "reports/PageModel.h"

class QPagedPaintDevice;

namespace report {

// Sets an A4 portrait sheet with no margins of its own: the pages carry theirs.
void prepareSheet(QPagedPaintDevice& device);

// Draws every page of `document`, a new sheet before each but the first.
Status paintDocument(const Document& document, QPagedPaintDevice& device,
                     const Progress& progress = {});

// Writes the document as a PDF. The file is written under a temporary name and takes
// `path` only when complete, so a failure never leaves a cut PDF behind.
Status writePdf(const Document& document, const QString& path, const Progress& progress = {});

} // namespace report
