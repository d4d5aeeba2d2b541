#pragma once

#include "office/WebPage.h"

namespace office {

// The page `rest` ("", "/overdue", "/component"...) of a vessel the user may see; the
// caller has checked that he may.
PageOut vesselPage(PageContext& page, int vesselId, const QString& vesselName,
                   const QByteArray& rest);

} // namespace office
